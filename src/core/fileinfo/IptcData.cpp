/*
 * Reads and writes IPTC metadata held in a JPEG's APP13 Photoshop block. readDatasets walks the
 * 8BIM resources to the IPTC resource and splits it into datasets. parse turns record-2 and
 * record-8 datasets into TTagEntry items, merging list tags; it keeps record-1 datasets as raw
 * envelope bytes and guesses the text encoding. Each entry keeps its raw bytes, so buildBlock can
 * copy unchanged entries verbatim and re-encode only edited ones as Windows-1252 or UTF-8.
 * writeJpegWithIptc then copies a JPEG: it puts the new IPTC resource into the old Photoshop
 * block, refreshes its digest, and streams everything from the scan on unchanged.
 */
#include "core/fileinfo/IptcData.h"

#include "core/common/TextFile.h"
#include "core/formats/TextCodecs.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStringDecoder>
#include <QFile>
#include <QFileInfo>

namespace vantorim::fileinfo {

// The known datasets, each giving record, dataset number, lookup name, description, maximum value
// length in bytes, then German and English captions. The first row, 2:0, is never added by addTag.
const std::vector<IptcTagRow>& iptcTagRows() {
  static const std::vector<IptcTagRow> rows = {
      {2, 0, "SKIP", "Record Version", 64, "Rekordversion", "Record Version"},
      {2, 3, "ObjectType", "Object Type Ref", 67, "Objekt Typ Hinweis", "Object Type Ref"},
      {2, 4, "ObjectAttr", "Object Attribute Ref", 67, "Objekt Attribut Hinweis", "Object Attribute Ref"},
      {2, 5, "ObjectName", "Object name", 64, "Objekt Name", "Object Name"},
      {2, 7, "EditStatus", "Edit Status", 64, "Bearbeitungsstatus", "Edit Status"},
      {2, 8, "EditorialUpdate", "Editorial Update", 2, "Redaktionelles Update", "Editorial Update"},
      {2, 10, "Urgency", "Urgency", 1, "Dringlichkeit", "Urgency"},
      {2, 12, "SubRef", "Subject Reference", 236, "Betreff", "Subject Reference"},
      {2, 15, "Category", "Category", 3, "Kategorie", "Category"},
      {2, 20, "SuppCategory", "Supplemental category", 32, "Ergänzende Kategorie", "Supplemental Category"},
      {2, 22, "FixtureID", "Fixture ID", 32, "Zubehör ID", "Fixture ID"},
      {2, 25, "Keywords", "Keywords", 64, "Schlüsselwörter", "Keywords"},
      {2, 26, "ContentLocCode", "Content Location Code", 3, "Inhaltpositions Code", "Content Location Code"},
      {2, 27, "ContentLocName", "Content Location Name", 64, "Inhaltpositions Name", "Content Location Name"},
      {2, 30, "ReleaseDate", "Release Date", 8, "Freigabedatum", "Release Date"},
      {2, 35, "ReleaseTime", "Release Time", 11, "Freigabezeit", "Release Time"},
      {2, 37, "ExpireDate", "Expiration Date", 8, "Verfallsdatum", "Expiration Date"},
      {2, 38, "ExpireTime", "Expiration Time", 11, "Verfallszeit", "Expiration Time"},
      {2, 40, "SpecialInstru", "Special Instructions", 256, "Spezielle Anweisungen", "Special Instructions"},
      {2, 42, "ActionAdvised", "Action Advised", 2, "Angeratene Vorgehensweise", "Action Advised"},
      {2, 45, "RefService", "Reference Service", 10, "Bezugsservice", "Reference Service"},
      {2, 47, "RefDate", "Reference Date", 8, "Bezugsdatum", "Reference Date"},
      {2, 50, "RefNumber", "Reference Number", 8, "Bezugsnummer", "Reference Number"},
      {2, 55, "DateCreated", "Date created", 8, "Erstellungsdatum", "Date Created"},
      {2, 60, "TimeCreated", "Time created", 11, "Erstellungszeit", "Time Created"},
      {2, 62, "DigitizeDate", "Digital Creation Date", 8, "Digitales Erstellungsdatum", "Digital Creation Date"},
      {2, 63, "DigitizeTime", "Digital Creation Time", 11, "Digitale Erstellungszeit", "Digital Creation Time"},
      {2, 65, "OriginatingProgram", "Originating Program", 32, "Erstellungsprogramm", "Originating Program"},
      {2, 70, "ProgramVersion", "Program version", 10, "Programm Version", "Program Version"},
      {2, 75, "ObjectCycle", "Object Cycle", 1, "Objekt Zyklus", "Object Cycle"},
      {2, 80, "ByLine", "ByLine", 32, "Kopflinie", "ByLine"},
      {2, 85, "ByLineTitle", "ByLine Title", 32, "Kopflinie Titel", "ByLine Title"},
      {2, 90, "City", "City", 32, "Stadt", "City"},
      {2, 92, "SubLocation", "Sublocation", 32, "Sublocation", "Sublocation"},
      {2, 95, "State", "Province/State", 32, "Provinz/Staat", "Province/State"},
      {2, 100, "LocationCode", "Country/Primary Location Code", 3, "Land/Primärer Positionscode",
       "Country/Primary Location Code"},
      {2, 101, "LocationName", "Country/Primary Location Name", 64, "Land/Primärer Positionsname",
       "Country/Primary Location Name"},
      {2, 103, "TransmissionRef", "Original Transmission Reference", 32, "Original Übermittlungshinweis",
       "Original Transmission Reference"},
      {2, 105, "ImageHeadline", "Image Headline", 256, "Bildüberschrift", "Image Headline"},
      {2, 110, "ImageCredit", "Image Credit", 32, "Bildeinfluss", "Image Credit"},
      {2, 115, "Source", "Source", 32, "Quelle", "Source"},
      {2, 116, "Copyright", "Copyright Notice", 128, "Copyright Notiz", "Copyright Notice"},
      {2, 118, "Contact", "Contact", 128, "Kontakt", "Contact"},
      {2, 120, "ImageCaption", "Image Caption", 2000, "Bilduntertitel", "Image Caption"},
      {2, 122, "ImageCaptionWriter", "Image caption writer", 32, "Schreiber des Bilduntertitels",
       "Image Caption Writer"},
      {2, 130, "ImageType", "Image Type", 2, "Bildtyp", "Image Type"},
      {2, 131, "Orientation", "Image Orientation", 1, "Bildausrichtung", "Image Orientation"},
      {2, 135, "LangID", "Language ID", 3, "Sprachidentifikation", "Language ID"},
      {8, 10, "Subfile", "Subfile", 2, "Unterdatei", "Subfile"},
  };
  return rows;
}

namespace {

// Linear search; returns null for a dataset not in the table.
const IptcTagRow* rowFor(int record, int dataset) {
  for (const auto& r : iptcTagRows())
    if (r.record == record && r.dataset == dataset) return &r;
  return nullptr;
}

// Names match without regard to case, so "keywords" finds the Keywords row.
const IptcTagRow* rowNamed(const QString& name) {
  for (const auto& r : iptcTagRows())
    if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0) return &r;
  return nullptr;
}

// Only these two tags are merged: their repeated datasets become one comma-joined entry.
bool isListTag(const QString& name) {
  return name.compare("SuppCategory", Qt::CaseInsensitive) == 0 ||
         name.compare("Keywords", Qt::CaseInsensitive) == 0;
}

// One dataset as read; value holds only its data bytes.
struct Dataset {
  int record, dataset;
  QByteArray value;
  QByteArray raw;  // the whole dataset: tag marker, numbers, length and value
};

// The data of the IPTC resource (0x0404) of a Photoshop 3.0 block, found by
// walking the resources, so a thumbnail's bytes are never taken for datasets.
// Without the Photoshop identifier the bytes are taken as datasets themselves.
QByteArray iptcResourceData(const QByteArray& section) {
  // The identifier with its terminating zero is 14 bytes; it may sit anywhere in the section.
  const int ps = section.indexOf(QByteArray("Photoshop 3.0\0", 14));
  // Without it, only bytes starting with the 0x1C dataset marker are accepted, which lets an
  // entry's raw dataset bytes be passed back in.
  if (ps < 0) return section.startsWith('\x1C') ? section : QByteArray();
  const auto* d = reinterpret_cast<const uchar*>(section.constData());
  const qint64 size = section.size();
  qint64 pos = ps + 14;
  // Each resource is "8BIM", a two-byte id, a Pascal name padded to even length, a four-byte size
  // and data padded to even length. With an empty name the size sits at pos+8 and the data at
  // pos+12, hence the 12-byte minimum.
  while (pos + 12 <= size && section.mid(pos, 4) == "8BIM") {
    const int id = d[pos + 4] << 8 | d[pos + 5];
    qint64 p = pos + 6;
    const int nameLen = d[p];
    p += 1 + nameLen;
    if ((1 + nameLen) % 2) ++p;  // the name is padded to an even length
    if (p + 4 > size) break;
    const qint64 len = qint64(d[p]) << 24 | d[p + 1] << 16 | d[p + 2] << 8 | d[p + 3];
    p += 4;
    // A size larger than what remains is cut to the bytes present.
    if (id == 0x0404) return section.mid(p, std::min(len, size - p));
    if (len > size - p) break;
    // Skips the data plus one padding byte when the size is odd.
    pos = p + len + (len % 2);
  }
  return {};
}

// The datasets of a section's IPTC resource, in file order.
std::vector<Dataset> readDatasets(const QByteArray& section) {
  std::vector<Dataset> out;
  const QByteArray data = iptcResourceData(section);
  const qint64 size = data.size();
  const auto* d = reinterpret_cast<const uchar*>(data.constData());
  qint64 pos = 0;
  // Stops at the first byte that is not 0x1C or at a truncated dataset; the datasets before it are
  // kept.
  while (pos + 5 <= size && d[pos] == 0x1C) {
    const int record = d[pos + 1], dataset = d[pos + 2];
    qint64 length = d[pos + 3] << 8 | d[pos + 4];
    qint64 header = 5;
    // Example: 1C 02 78 80 02 01 2C has the length field 80 02, so two length bytes follow, giving
    // a 300-byte value behind a 7-byte header.
    if (length & 0x8000) {
      // Extended dataset: the next (length & 0x7FFF) bytes hold the length.
      const int n = int(length & 0x7FFF);
      if (n < 1 || n > 4 || pos + 5 + n > size) break;
      length = 0;
      for (int k = 0; k < n; ++k) length = length << 8 | d[pos + 5 + k];
      header += n;
    }
    // A dataset longer than the data left ends the walk rather than being cut.
    if (length > size - pos - header) break;
    // raw covers header and value, so copying it writes the dataset back byte for byte.
    out.push_back({record, dataset, data.mid(pos + header, length), data.mid(pos, header + length)});
    pos += header + length;
  }
  return out;
}

bool isAscii(const QByteArray& b) {
  for (const char c : b)
    if (uchar(c) >= 0x80) return false;
  return true;
}

bool isValidUtf8(const QByteArray& b) {
  // A stateless decoder, so the error flag reflects only this one buffer.
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = dec.decode(b);  // the decoding happens here
  return !dec.hasError();
}

// The escape sequence of dataset 1:90 that names UTF-8.
const QByteArray kUtf8Escape("\x1B%G", 3);

// A 1:90 dataset naming UTF-8 wins at once. Otherwise only record-2 values are checked: no
// non-ASCII byte gives Ascii, all non-ASCII values being valid UTF-8 gives Utf8, and anything else
// gives Windows1252.
TIPTCdata::TextEncoding encodingOf(const std::vector<Dataset>& sets) {
  bool eightBit = false, allUtf8 = true;
  for (const Dataset& ds : sets) {
    if (ds.record == 1 && ds.dataset == 90 && ds.value == kUtf8Escape)
      return TIPTCdata::TextEncoding::Utf8Declared;
    if (ds.record == 2 && !isAscii(ds.value)) {
      eightBit = true;
      allUtf8 = allUtf8 && isValidUtf8(ds.value);
    }
  }
  if (!eightBit) return TIPTCdata::TextEncoding::Ascii;
  return allUtf8 ? TIPTCdata::TextEncoding::Utf8 : TIPTCdata::TextEncoding::Windows1252;
}

QString decodeValue(const QByteArray& v, TIPTCdata::TextEncoding encoding) {
  // Even in a Windows-1252 block, a value that is valid UTF-8 is read as UTF-8.
  if (encoding == TIPTCdata::TextEncoding::Windows1252 && !isValidUtf8(v))
    return common::decodeWindows1252(v);
  return QString::fromUtf8(v);
}

// True when encoding to CP1252 and decoding back gives the same text, so every character has a
// CP1252 byte.
bool fitsWindows1252(const QString& text) {
  return common::decodeWindows1252(formats::encodeCp1252(text)) == text;
}

TTagEntry entryFor(int record, int dataset) {
  TTagEntry e;
  // The record goes in the high byte and the dataset in the low one: 2:25 gives 0x0219. valuesOf
  // and buildBlock take them apart the same way.
  e.tag = quint16(record << 8 | dataset);
  if (const IptcTagRow* row = rowFor(record, dataset)) {
    e.name = QLatin1String(row->name);
    e.desc = QString::fromUtf8(row->description);
    e.maxLength = row->maxLength;
  } else {
    // Datasets not in the table get a made-up name and a 64-byte limit.
    e.name = e.desc = "Custom_" + QString::number(dataset);
    e.maxLength = 64;
  }
  return e;
}

// The text of an entry as read: its datasets' values, joined by commas.
QString textOfRaw(const QByteArray& raw, TIPTCdata::TextEncoding encoding) {
  QStringList parts;
  // Raw bytes start with 0x1C, so readDatasets takes them directly; the result is compared with an
  // entry's data to see whether it was edited.
  for (const Dataset& ds : readDatasets(raw)) parts << decodeValue(ds.value, encoding);
  return parts.join(',');
}

}  // namespace

// The encoding is decided from all datasets before any value is decoded.
void TIPTCdata::parse(const QByteArray& section) {
  m_tags.clear();
  m_envelope.clear();
  m_tags.reserve(25);
  const std::vector<Dataset> sets = readDatasets(section);
  m_encoding = encodingOf(sets);
  for (const Dataset& ds : sets) {
    // Record-1 datasets are not exposed as entries; buildBlock writes them back unchanged ahead of
    // record 2.
    if (ds.record == 1) {
      m_envelope << ds.raw;
      continue;
    }
    if (ds.record != 2 && ds.record != 8) continue;
    // The record version is dropped because buildBlock always writes its own.
    if (ds.record == 2 && ds.dataset == 0) continue;
    TTagEntry e = entryFor(ds.record, ds.dataset);
    e.data = decodeValue(ds.value, m_encoding);
    e.raw = ds.raw;
    // A repeated Keywords or SuppCategory joins the first entry: "a" then "b" give the data "a,b"
    // and raw holding both datasets.
    if (isListTag(e.name)) {
      const int i = indexOf(e.name);
      if (i >= 0) {
        m_tags[size_t(i)].data += ',' + e.data;
        m_tags[size_t(i)].raw += ds.raw;
        continue;
      }
    }
    m_tags.push_back(std::move(e));
  }
  // Replaces each table description set by entryFor with the caption in the current language.
  setLanguage(m_language);
}

// Unlike parse, keeps no state, does not merge repeated tags and uses the table description.
QStringList TIPTCdata::textLines(const QByteArray& section) {
  QStringList lines;
  const std::vector<Dataset> sets = readDatasets(section);
  const TextEncoding encoding = encodingOf(sets);
  for (const Dataset& ds : sets) {
    if (ds.record != 2 && ds.record != 8) continue;
    if (ds.record == 2 && ds.dataset == 0) continue;
    lines << entryFor(ds.record, ds.dataset).desc + " = " + decodeValue(ds.value, encoding);
  }
  return lines;
}

int TIPTCdata::indexOf(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (m_tags[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TIPTCdata::value(const QString& name, const QString& fallback) const {
  const int i = indexOf(name);
  return i < 0 ? fallback : m_tags[size_t(i)].data;
}

// Read entries give one item per dataset in their raw bytes, so a merged Keywords entry splits
// back into its read words. Entries added by hand give their data as one item.
QStringList TIPTCdata::values(const QString& name) const {
  QStringList out;
  for (const TTagEntry& e : m_tags) {
    if (e.name.compare(name, Qt::CaseInsensitive) != 0) continue;
    const std::vector<Dataset> sets = readDatasets(e.raw);
    if (sets.empty()) {
      out << e.data;  // added by hand, not read
      continue;
    }
    for (const Dataset& ds : sets) out << decodeValue(ds.value, m_encoding);
  }
  return out;
}

// Only data changes and raw stays as read, which makes buildBlock see the entry as edited.
void TIPTCdata::setValue(int index, const QString& value) {
  if (index >= 0 && index < count()) m_tags[size_t(index)].data = value;
}

// An existing entry is overwritten only by a non-empty value; its index is returned either way.
int TIPTCdata::addTag(const QString& name, const QString& value) {
  const int i = indexOf(name);
  if (i >= 0) {
    if (!value.isEmpty()) m_tags[size_t(i)].data = value;
    return i;
  }
  const IptcTagRow* row = rowNamed(name);
  // Unknown names and the record-version row are refused with -1.
  if (!row || row == &iptcTagRows().front()) return -1;
  TTagEntry e = entryFor(row->record, row->dataset);
  e.data = value;
  e.desc = QString::fromUtf8(m_language == kEnglish ? row->english : row->german);
  // The new entry has no raw bytes, so buildBlock always encodes it from data.
  m_tags.push_back(std::move(e));
  return count() - 1;
}

// Appends after a comma, or starts the list when it was empty; adds the tag when it is missing.
int TIPTCdata::addToListTag(const QString& name, const QString& value) {
  const int i = indexOf(name);
  if (i < 0) return addTag(name, value);
  if (!value.isEmpty()) {
    QString& v = m_tags[size_t(i)].data;
    v = v.isEmpty() ? value : v + ',' + value;
  }
  return i;
}

int TIPTCdata::setTag(const QString& name, const QString& value) {
  return isListTag(name) ? addToListTag(name, value) : addTag(name, value);
}

void TIPTCdata::removeTag(const QString& name) {
  const int i = indexOf(name);
  // Removes only the first entry with that name.
  if (i >= 0) m_tags.erase(m_tags.begin() + i);
}

void TIPTCdata::setLanguage(int language) {
  m_language = language;
  for (auto& e : m_tags)
    if (const IptcTagRow* row = rowNamed(e.name))
      e.desc = QString::fromUtf8(language == kEnglish ? row->english : row->german);
}

QDateTime TIPTCdata::creationDate() const {
  // Missing parts default to zeros. The time keeps its first six characters, dropping an offset
  // such as +0100 after HHMMSS. A missing time gives midnight; a missing or malformed date gives a
  // null QDateTime.
  const QString text = value("DateCreated", "00000000") + value("TimeCreated", "000000").left(6);
  QDateTime dt = QDateTime::fromString(text, "yyyyMMddHHmmss");
  return dt.isValid() ? dt : QDateTime();
}

namespace {

// The values a changed entry is written as: list tags split at commas.
QStringList valuesOf(const TTagEntry& e) {
  // Only record-2 list tags are split; every other entry is written as one value.
  const int record = e.tag >> 8;
  if (!(record == 2 && isListTag(e.name))) return {e.data};
  QStringList parts;
  QString rest = e.data;
  // Pieces are trimmed and a trailing comma adds nothing: "red, green ,blue," gives red, green and
  // blue.
  while (!rest.trimmed().isEmpty()) {
    const int comma = rest.indexOf(',');
    parts << (comma < 0 ? rest : rest.left(comma)).trimmed();
    rest = comma < 0 ? QString() : rest.mid(comma + 1);
  }
  return parts;
}

}  // namespace

QString TIPTCdata::lengthProblem() const {
  // Lengths count UTF-8 bytes unless the block is Windows-1252 and the value fits it, where each
  // character is one byte: "Größe" counts 7 bytes in UTF-8 but 5 in Windows-1252.
  const bool utf8 = m_encoding != TextEncoding::Windows1252;
  for (const auto& e : m_tags) {
    // Entries whose raw text still equals their data are skipped, so only edited or added ones are
    // checked.
    if (!e.raw.isEmpty() && textOfRaw(e.raw, m_encoding) == e.data) continue;  // written as read
    for (const QString& v : valuesOf(e)) {
      const qsizetype bytes = utf8 || !fitsWindows1252(v) ? v.toUtf8().size() : v.size();
      // A limit of zero or less means none; the first overlong value is reported.
      if (e.maxLength > 0 && bytes > e.maxLength)
        return QStringLiteral("The value of %1 is %2 bytes long; at most %3 bytes are allowed.")
            .arg(e.name)
            .arg(bytes)
            .arg(e.maxLength);
    }
  }
  return {};
}

QByteArray TIPTCdata::buildBlock() const {
  // Which entries keep their bytes, and the encoding of the changed ones.
  std::vector<bool> unchanged(m_tags.size());
  bool newEightBit = false, keptEightBit = false, fits1252 = true;
  for (size_t i = 0; i < m_tags.size(); ++i) {
    const TTagEntry& e = m_tags[i];
    // An entry counts as unchanged when its raw bytes decode to exactly its data; added entries
    // have no raw bytes and never do.
    unchanged[i] = !e.raw.isEmpty() && textOfRaw(e.raw, m_encoding) == e.data;
    bool ascii = true;
    for (const QChar c : e.data) ascii = ascii && c.unicode() < 0x80;
    // Only entries holding a character at or above 0x80 matter, and fits1252 is tested for edited
    // ones only.
    if (ascii) continue;
    (unchanged[i] ? keptEightBit : newEightBit) = true;
    if (!unchanged[i]) fits1252 = fits1252 && fitsWindows1252(e.data);
  }
  // Windows-1252 stays Windows-1252 as long as the new text fits; otherwise
  // everything becomes UTF-8, announced by 1:90.
  bool windows1252 = m_encoding == TextEncoding::Windows1252 && fits1252;
  // Switching a Windows-1252 block to UTF-8 means kept non-ASCII datasets must be re-encoded, not
  // copied.
  const bool reencodeKept = m_encoding == TextEncoding::Windows1252 && !windows1252 && keptEightBit;
  // 1:90 is added when the output is UTF-8, holds non-ASCII text, and the envelope does not
  // already declare UTF-8. An Ascii block with one new "Größe" gets 1:90 and UTF-8 values.
  const bool declareUtf8 = m_encoding != TextEncoding::Utf8Declared && !windows1252 &&
                           (newEightBit || (keptEightBit && (reencodeKept || m_encoding == TextEncoding::Utf8)));

  QByteArray sets;
  // Writes a 5-byte dataset header with a two-byte length, then the value.
  auto add = [&](int record, int dataset, const QByteArray& v) {
    sets.append(char(0x1C)).append(char(record)).append(char(dataset));
    sets.append(char(v.size() >> 8 & 0xFF)).append(char(v.size() & 0xFF)).append(v);
  };
  // Order: envelope, 1:90 when declared, then the record-2 and record-8 entries in list order.
  for (const QByteArray& ds : m_envelope) sets += ds;
  if (declareUtf8) add(1, 90, kUtf8Escape);
  for (size_t i = 0; i < m_tags.size(); ++i) {
    const TTagEntry& e = m_tags[i];
    const int record = e.tag >> 8, dataset = e.tag & 0xFF;
    // Kept bytes are copied as read unless they need re-encoding; each list item of an edited
    // entry becomes its own dataset.
    if (unchanged[i] && !(reencodeKept && !isAscii(e.raw))) {
      sets += e.raw;
      continue;
    }
    for (const QString& v : valuesOf(e)) add(record, dataset, windows1252 ? formats::encodeCp1252(v) : v.toUtf8());
  }
  // The record version leads record 2; record 1 comes before it.
  qsizetype version = declareUtf8 ? 8 : 0;
  for (const QByteArray& ds : m_envelope) version += ds.size();
  // The 1:90 dataset built here is 8 bytes (a 5-byte header plus 3 escape bytes), so the version
  // lands right after the envelope and the declaration. It is marker, record 2, dataset 0, a
  // length of 2 and a two-byte value.
  sets.insert(version, QByteArray("\x1C\x02\x00\x00\x02\x00\x02", 7));
  // Resource data are padded to an even length.
  if (sets.size() % 2 != 0) sets.append('\0');
  QByteArray block("Photoshop 3.0", 13);
  // Builds the IPTC resource 0x0404 with an empty name: a zero length byte plus one pad byte.
  block.append('\0').append("8BIM").append("\x04\x04\x00\x00", 4);
  // Only the low 16 bits of the size are written; writeJpegWithIptc refuses blocks too long for
  // one section.
  block.append("\x00\x00", 2).append(char(sets.size() >> 8 & 0xFF)).append(char(sets.size() & 0xFF));
  block.append(sets);
  // An empty resource with id 0x040B closes the block.
  block.append("8BIM").append("\x04\x0B\x00\x00\x00\x00\x00\x00", 8);
  return block;
}


namespace {

// One image resource of a Photoshop 3.0 block: its whole bytes (signature to padded data).
struct Resource {
  int id;
  QByteArray bytes;
};

// The resources of a Photoshop 3.0 block (after its 14-byte identifier); false when damaged.
bool splitResources(const QByteArray& block, std::vector<Resource>& out) {
  // Starts after the 14-byte identifier; a block holding only the identifier yields no resources
  // and true.
  qint64 pos = 14;
  const qint64 size = block.size();
  const auto* d = reinterpret_cast<const uchar*>(block.constData());
  while (pos < size) {
    // Every resource must begin with "8BIM"; stray bytes make the whole block count as damaged.
    if (pos + 7 > size || block.mid(pos, 4) != "8BIM") return false;
    const int id = d[pos + 4] << 8 | d[pos + 5];
    qint64 p = pos + 6;
    const int nameLen = d[p];
    p += 1 + nameLen;
    if ((1 + nameLen) % 2) ++p;  // the name is padded to an even length
    if (p + 4 > size) return false;
    const qint64 len = qint64(d[p]) << 24 | d[p + 1] << 16 | d[p + 2] << 8 | d[p + 3];
    p += 4 + len + (len % 2);
    // One byte past the end is allowed, for a last resource missing its padding byte; the end is
    // then clamped.
    if (p > size + 1) return false;
    p = std::min(p, size);
    out.push_back({id, block.mid(pos, p - pos)});
    pos = p;
  }
  return true;
}

// Where a resource's data start: after signature, id, padded name and size.
qsizetype resourceDataStart(const QByteArray& res) {
  const int nameLen = res.size() > 6 ? uchar(res[6]) : 0;
  // With an empty name this is 6 + 1 + 0 + 1 + 4 = 12.
  return 6 + 1 + nameLen + ((1 + nameLen) % 2) + 4;
}

// The IPTC digest resource (0x0425) with the MD5 of the new IPTC data, so
// readers that compare it do not take the new datasets for stale ones.
QByteArray digestResource(const QByteArray& oldDigest, const QByteArray& iptcResource) {
  const qsizetype head = resourceDataStart(oldDigest);
  const qsizetype at = resourceDataStart(iptcResource);
  // A truncated resource leaves the old digest untouched.
  if (head > oldDigest.size() || at > iptcResource.size()) return oldDigest;
  // The IPTC data size is the four bytes just before its data.
  const qsizetype len = qsizetype(uchar(iptcResource[at - 4])) << 24 | qsizetype(uchar(iptcResource[at - 3])) << 16 |
                        qsizetype(uchar(iptcResource[at - 2])) << 8 | uchar(iptcResource[at - 1]);
  const QByteArray md5 = QCryptographicHash::hash(iptcResource.mid(at, len), QCryptographicHash::Md5);
  // Keeps the old signature, id and name, then a size of 16 and the 16-byte MD5, which needs no
  // padding.
  return oldDigest.left(head - 4) + QByteArray("\0\0\0\x10", 4) + md5;
}

// The new block's IPTC resource put into the picture's old Photoshop block in place of
// the old one, so its other resources (resolution, thumbnail, paths...) stay.
QByteArray mergeIntoOldBlock(const QByteArray& oldBlock, const QByteArray& newBlock) {
  std::vector<Resource> oldRes, newRes;
  // When either block cannot be split, the new block replaces the old one entirely.
  if (!splitResources(oldBlock, oldRes) || !splitResources(newBlock, newRes)) return newBlock;
  QByteArray iptc;
  for (const auto& r : newRes)
    if (r.id == 0x0404) iptc = r.bytes;
  QByteArray out = newBlock.left(14);
  bool placed = false;
  // Old resources keep their order. The first IPTC resource takes the new one's place, later ones
  // are dropped and the digest is recomputed. No other resource of the new block is carried over.
  for (const auto& r : oldRes) {
    if (r.id == 0x0404) {
      if (!placed) out += iptc;
      placed = true;
    } else if (r.id == 0x0425 && !iptc.isEmpty()) {
      out += digestResource(r.bytes, iptc);
    } else {
      out += r.bytes;
    }
  }
  // An old block without IPTC gets it at its end.
  if (!placed) out += iptc;
  return out;
}

}  // namespace

platform::OpResult TIPTCdata::writeCopy(const QString& target, const QString& source,
                                        bool replaceExisting, unsigned newFileMode) const {
  // Length limits are checked before anything is opened or written.
  if (const QString problem = lengthProblem(); !problem.isEmpty()) return platform::OpResult::failure(problem);
  return writeJpegWithIptc(source, target, buildBlock(), replaceExisting, newFileMode);
}

platform::OpResult writeJpegWithIptc(const QString& source, const QString& target,
                                     const QByteArray& newBlock, bool replaceExisting, unsigned newFileMode) {
  using platform::OpResult;
  // Checked before reading so an existing target is reported at once; checked again if opening
  // fails.
  if (!replaceExisting && platform::entryExists(target))
    return OpResult::failure("A file with this name already exists: " + platform::displayPath(target));
  QFile in;
  QString why;
  if (!platform::openForReading(in, source, &why)) return OpResult::failure(why);
  // The source must start with FF D8.
  if (in.read(2) != QByteArray("\xFF\xD8", 2)) return OpResult::failure("Not a JPEG picture: " + source);

  // The segments before the scan; everything from the scan on is copied unchanged.
  struct Segment {
    int marker;
    QByteArray bytes;  // FF, marker, length field, payload
  };
  std::vector<Segment> head;
  qint64 scanStart = -1;
  // Collects the segments before the scan. Each must start with FF; a short read or a length below
  // 2 fails the whole copy.
  for (;;) {
    const qint64 at = in.pos();
    const QByteArray m = in.read(2);
    if (m.size() != 2 || uchar(m[0]) != 0xFF) return OpResult::failure("Damaged JPEG picture: " + source);
    const int marker = uchar(m[1]);
    // For FF FF, seeks back one byte so the second FF starts the next marker.
    if (marker == 0xFF) {  // fill byte
      in.seek(at + 1);
      continue;
    }
    // SOS or EOI: its offset is remembered, and everything from there on is copied byte for byte.
    if (marker == 0xDA || marker == 0xD9) {
      scanStart = at;
      break;
    }
    const QByteArray len = in.read(2);
    if (len.size() != 2) return OpResult::failure("Damaged JPEG picture: " + source);
    const int size = uchar(len[0]) << 8 | uchar(len[1]);
    if (size < 2) return OpResult::failure("Damaged JPEG picture: " + source);
    const QByteArray payload = in.read(size - 2);
    if (payload.size() != size - 2) return OpResult::failure("Damaged JPEG picture: " + source);
    head.push_back({marker, m + len + payload});
  }

  int replace = -1, insertAt = 0;
  for (int i = 0; i < int(head.size()); ++i) {
    // Only an APP13 whose payload begins with the Photoshop identifier is replaced, and only the
    // first. The identifier sits at offset 4, after FF ED and the length.
    if (head[i].marker == 0xED && replace < 0 && head[i].bytes.indexOf("Photoshop 3.0") == 4) replace = i;
  }
  // bytes.mid(4) is that segment's payload.
  const QByteArray iptcBlock = replace < 0 ? newBlock : mergeIntoOldBlock(head[replace].bytes.mid(4), newBlock);
  // The two-byte length field counts itself, so the block may hold at most 65533 bytes.
  if (iptcBlock.size() + 2 > 0xFFFF) return OpResult::failure("The IPTC data are too long for one section.");
  QByteArray section("\xFF\xED", 2);
  section.append(char((iptcBlock.size() + 2) >> 8 & 0xFF)).append(char((iptcBlock.size() + 2) & 0xFF));
  section.append(iptcBlock);
  // A new section goes after the leading run of APPn segments (E0 to EF) and before the first
  // other segment; if the first segment is not APPn, it goes first.
  if (replace < 0) {
    while (insertAt < int(head.size()) && head[insertAt].marker >= 0xE0 && head[insertAt].marker <= 0xEF)
      ++insertAt;
  }

  platform::SafeWriteOptions options;
  options.replaceExisting = replaceExisting;
  options.newFileMode = newFileMode;
  platform::SafeFileWriter out(target, options);
  // A failed open is checked again for an existing target, which may have appeared since the first
  // check.
  if (const OpResult r = out.open(); !r) {
    if (!replaceExisting && platform::entryExists(target))
      return OpResult::failure("A file with this name already exists: " + platform::displayPath(target));
    return r.withText(platform::writeFailureText(target, r.error));
  }
  bool ok = out.write("\xFF\xD8", 2);
  // Runs one past the last segment, so a section to be inserted after every segment is still
  // written.
  for (int i = 0; ok && i <= int(head.size()); ++i) {
    if (replace < 0 && i == insertAt) ok = out.write(section);
    if (i == int(head.size())) break;
    ok = ok && out.write(i == replace ? section : head[i].bytes);
  }
  // Everything from the scan on is copied unchanged.
  if (ok && !in.seek(scanStart)) return OpResult::failure(in.errorString());
  while (ok && !in.atEnd()) {
    // The source is read again from the scan marker on, in 1 MiB pieces.
    const QByteArray block = in.read(1 << 20);
    if (block.isEmpty()) {
      // An empty read before the end is a read error.
      if (!in.atEnd()) return OpResult::failure(in.errorString());
      break;
    }
    ok = out.write(block);
  }
  if (!ok) return OpResult::failure(platform::writeFailureText(target, out.error()));
  // Only a successful commit gives success; its error is worded like a write error.
  if (const OpResult r = out.commit(); !r) return r.withText(platform::writeFailureText(target, r.error));
  return OpResult::success();
}

}  // namespace vantorim::fileinfo
