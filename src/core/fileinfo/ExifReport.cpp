/*
 * Renders what TImgData read from a picture in two forms: the text lines of the information page
 * and a JSON object. exifReportLines sets the verbosity, reads the file and then appends blocks in
 * a fixed order: sections, EXIF tags, maker notes, thumbnail, comment, IPTC and summaries. In
 * verbose mode each block takes its lines from the trace texts gathered during the read; otherwise
 * it lists the stored tag entries. exifReportJson reads nothing itself and relies on an earlier
 * read into the same object; both functions call readThumbnail before they use the thumbnail tags.
 */
#include "core/fileinfo/ExifReport.h"

#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/TagTables.h"

#include <QJsonArray>

namespace vantorim::fileinfo {

namespace {

// The trace lines begin with "\r\n", so splitting yields a leading empty part; dropping empty
// parts keeps blank lines out of the page.
void appendText(QStringList& lines, const QString& text) {
  // Trace texts hold "\r\n"-separated lines.
  const QStringList parts = text.split("\r\n");
  for (const QString& p : parts)
    if (!p.isEmpty()) lines << p;
}

}  // namespace

QStringList exifReportLines(TImgData& img, const QString& path, bool verbose) {
  QStringList lines;
  // The verbosity is set before the read because the read is what builds the texts shown below.
  img.setVerbose(verbose);
  img.readFile(path);
  if (verbose) {
    lines << " --------------------------- " << "File = " + path
          << "Section count = " + QString::number(img.sections().size());
    int i = 1;
    for (const tSection& s : img.sections())
      lines << "    Section[" + QString::number(i++) + "]" + ".type = $" +
                   QStringLiteral("%1").arg(s.marker, 2, 16, QChar('0')).toUpper() + " - " +
                   jpegMarkerName(s.marker) + " (" + QString::number(s.size) + ")";
  }
  lines << " " << "-- EXIF-Data -------------- " << "ErrStr = " + img.errorText();
  TImageInfo* info = img.exifInfo();
  // The EXIF blocks need either EXIF data or a TIFF file, and in both cases a parsed info object.
  const bool exif = (img.hasExif() || img.tiffFile()) && info;
  if (exif) {
    lines << (info->motorola() ? "Motorola Byte Order" : "Intel Byte Order");
    if (verbose) appendText(lines, info->traceText());
    else
      for (const TTagEntry* e : info->entriesOfKind(0)) lines << e->desc + " = " + e->data;
  }
  if (img.hasMetadata() || exif) {
    if (info && info->hasMakerNotes) {
      lines << " " << " -- Maker Specific Data ---- ";
      if (verbose) appendText(lines, info->makerTrace());
      else
        for (const TTagEntry& e : info->makerTags()) lines << e.desc + " = " + e.data;
    }
    if (img.hasThumbnail()) {
      // The thumbnail tags are filled only by this call, so it has to run before the thumbnail
      // tags are listed.
      img.readThumbnail();
      lines << " " << " -- Thumbnail Data ---- " << "Thumbnail Start = " + QString::number(info->thumbStart)
            << "Thumbnail Length = " + QString::number(info->thumbLength);
      if (verbose) appendText(lines, info->thumbnailTrace());
      else
        for (const TTagEntry& e : info->thumbnailTags()) lines << e.desc + " = " + e.data;
    } else {
      lines << "No Thumbnail";
    }
    if (img.commentSection()) lines << " " << " Comment Segment Available" << img.commentText();
    if (const tSection* s = img.iptcSection()) {
      const QStringList iptc = TIPTCdata::textLines(s->data);
      // The IPTC block appears only when the segment yields at least one text line.
      if (!iptc.isEmpty()) lines << "" << " IPTC Segment Available!" << iptc;
    }
  }
  if (exif) {
    lines << " " << " -- EXIF Summary -(short)--- " << img.shortSummary();
    lines << " " << " -- EXIF Summary -(long)---- ";
    appendText(lines, img.longSummary());
    lines << "";
    // find matches names regardless of case and searches the main tags before the maker tags; the
    // first match supplies the value.
    if (info->find("MaxApertureValue")) lines << " ** Widest Aperture is " + info->value("MaxApertureValue");
    if (info->find("ShutterSpeedValue")) lines << " ** Response Time is " + info->value("ShutterSpeedValue");
    if (info->find("MeteringMode")) lines << " ** Light Meter mode is " + info->value("MeteringMode");
  }
  return lines;
}

// Example of repeated values: a first "A" is stored as the string "A", a second "B" turns it into
// ["A","B"], and a third "C" is appended to give ["A","B","C"]. Values are grouped per object, so
// main, maker and thumbnail tags with the same name do not mix.
void insertKeepingRepeats(QJsonObject& object, const QString& name, const QString& value) {
  const auto it = object.find(name);
  if (it == object.end()) {
    object.insert(name, value);
  } else if (it->isArray()) {
    QJsonArray values = it->toArray();
    values.append(value);
    *it = values;
  } else {
    *it = QJsonArray{it->toString(), value};
  }
}

QJsonObject exifReportJson(TImgData& img) {
  QJsonObject o;
  o["file"] = img.filePath();
  o["error"] = img.errorText();
  TImageInfo* info = img.exifInfo();
  // Without parsed info the object holds only the file and the error text.
  if (!info) return o;
  QJsonObject tags;
  for (const TTagEntry& e : info->tags())
    insertKeepingRepeats(tags, e.name, e.data);
  o["tags"] = tags;
  QJsonObject maker;
  for (const TTagEntry& e : info->makerTags())
    insertKeepingRepeats(maker, e.name, e.data);
  // The "makerNotes" key is present only when maker tags exist, and "thumbnail" only when the
  // picture has a thumbnail.
  if (!maker.isEmpty()) o["makerNotes"] = maker;
  if (img.hasThumbnail()) {
    img.readThumbnail();
    QJsonObject thumb;
    for (const TTagEntry& e : info->thumbnailTags())
      insertKeepingRepeats(thumb, e.name, e.data);
    o["thumbnail"] = thumb;
  }
  QJsonObject cap;
  cap["make"] = info->cameraMake;
  cap["model"] = info->cameraModel;
  cap["pictureDate"] = info->dateTime;
  cap["exifVersion"] = info->exifVersion;
  cap["width"] = info->width;
  cap["height"] = info->height;
  cap["flash"] = info->flashUsed;
  cap["userComment"] = info->comments;
  cap["thumbnailStart"] = double(info->thumbStart);
  cap["thumbnailLength"] = double(info->thumbLength);
  cap["thumbnailCompression"] = info->thumbCompression;
  cap["hasMakerNotes"] = info->hasMakerNotes;
  o["captured"] = cap;
  return o;
}

}  // namespace vantorim::fileinfo
