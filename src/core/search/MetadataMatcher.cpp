/*
 * Decides whether a file's embedded metadata meets a TMetadataCriteria. The constructor works out
 * which file kinds can carry every field asked for, and which picture parts to read. carriedBy
 * tests a name against those kinds without opening anything. matchesFileAt opens the file, reads
 * its trailing ID3 tag, its font name or its picture facts, and checks each criterion in turn,
 * stopping at the first failure and gathering the values that matched.
 */
#include "core/search/MetadataMatcher.h"

#include "core/fileinfo/PictureFacts.h"
#include "core/formats/ID3Tag.h"
#include "core/formats/TTFInfo.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include <QTimeZone>

#include <algorithm>

#include <cstring>

namespace vantorim::search {

namespace {

// An open file read at any position, for the readers that take a QIODevice.
class FileDevice : public QIODevice {
public:
  // Adapts ReadOnlyFile's positional reads to a random-access QIODevice. It keeps a reference, so
  // the file must outlive the device, as it does in matchesFileAt, where both are locals.
  FileDevice(const platform::ReadOnlyFile& file, qint64 size) : m_file(file), m_size(size) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return false; }
  qint64 size() const override { return m_size; }

protected:
  // Reads at pos(), clamped to the size given at construction; at or past the end it returns 0.
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 left = m_size - pos();
    if (left <= 0) return 0;
    return m_file.readAt(pos(), data, std::min(maxSize, left), nullptr);
  }
  // Writes are refused; the device is opened read-only.
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  const platform::ReadOnlyFile& m_file;
  qint64 m_size;
};

// A wall time compared without a zone: both sides as if in UTC.
QDateTime wallTime(const QDateTime& t) { return QDateTime(t.date(), t.time(), QTimeZone::utc()); }

// Takes the first 19 characters in EXIF's colon-separated form; "2008:05:30 15:56:01" becomes that
// wall time, marked UTC. Text that does not parse gives an invalid time, which fails any
// taken-date criterion.
QDateTime exifTime(const QString& text) {
  const QDateTime t = QDateTime::fromString(text.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
  return t.isValid() ? wallTime(t) : QDateTime();
}

// A bound of 0 means no bound. Example: min 800 and max 0 accept 1024 and reject 640.
bool within(std::uint32_t v, std::uint32_t min, std::uint32_t max) {
  return (min == 0 || v >= min) && (max == 0 || v <= max);
}

bool contains(const QString& field, const QString& needle) {
  return field.contains(needle, Qt::CaseInsensitive);
}

}  // namespace

MetadataMatcher::MetadataMatcher(const TMetadataCriteria& criteria) : m_c(criteria) {
  // With no criterion set the matcher is inactive: matchesFileAt then accepts every file, but
  // carriedBy accepts none.
  m_active = !m_c.isEmpty();
  if (!m_active) return;
  // Each group of criteria intersects the kinds with those that carry it. Example: Camera together
  // with Artist leaves no kind, so carriedBy rejects every name and no file is opened.
  unsigned kinds = kJpeg | kTiff | kMp3 | kFont;
  if (m_c.TakenFrom.isValid() || m_c.TakenTo.isValid() || !m_c.Camera.isEmpty()) {
    kinds &= kJpeg | kTiff;
    // The parts tell the picture reader which sections to parse.
    m_pictureParts |= fileinfo::ppExif;
  }
  if (m_c.MinWidth || m_c.MaxWidth || m_c.MinHeight || m_c.MaxHeight) {
    kinds &= kJpeg | kTiff;
    m_pictureParts |= fileinfo::ppSize;
  }
  if (!m_c.Keyword.isEmpty() || !m_c.Caption.isEmpty() || !m_c.ByLine.isEmpty()) {
    kinds &= kJpeg;
    m_pictureParts |= fileinfo::ppIptc;
  }
  if (!m_c.Artist.isEmpty() || !m_c.Album.isEmpty() || !m_c.Title.isEmpty() || !m_c.Genre.isEmpty() ||
      m_c.YearFrom != 0 || m_c.YearTo != 0)
    kinds &= kMp3;
  if (!m_c.FontFamily.isEmpty()) kinds &= kFont;
  m_kinds = kinds;
  // The bounds become wall times too, so a camera's zone-less time is compared field by field with
  // the bounds as entered.
  if (m_c.TakenFrom.isValid()) m_c.TakenFrom = wallTime(m_c.TakenFrom);
  if (m_c.TakenTo.isValid()) m_c.TakenTo = wallTime(m_c.TakenTo);
}

unsigned MetadataMatcher::kindOf(const char* name, std::size_t length) {
  // Scans back for the last dot; a name with no dot, or with an extension over four bytes, is no
  // known kind. Example: "IMG.JPEG" gives "jpeg", which is kJpeg, and "a." gives an empty
  // extension, which is kNone.
  std::size_t dot = length;
  while (dot > 0 && name[dot - 1] != '.') --dot;
  if (dot == 0 || length - dot > 4) return kNone;
  // The buffer is zero-filled and gets at most four bytes, so it stays NUL-terminated for strcmp;
  // only ASCII A to Z are lowered.
  char ext[5] = {};
  for (std::size_t i = dot; i < length; ++i) {
    const char c = name[i];
    ext[i - dot] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  const auto is = [&ext](const char* e) { return std::strcmp(ext, e) == 0; };
  if (is("jpg") || is("jpeg") || is("jpe")) return kJpeg;
  if (is("tif") || is("tiff")) return kTiff;
  if (is("mp3")) return kMp3;
  if (is("ttf")) return kFont;
  return kNone;
}

bool MetadataMatcher::carriedBy(const char* rawName, std::size_t length) const {
  return m_active && (kindOf(rawName, length) & m_kinds) != 0;
}

bool MetadataMatcher::textPasses(const QString& needle, const QString& field, QStringList& values) const {
  // An empty needle passes without adding a value.
  if (needle.isEmpty()) return true;
  if (!contains(field, needle)) return false;
  values << field;
  return true;
}

bool MetadataMatcher::matchesFile(const QString& path, QString* value) const {
  return matchesFileAt(platform::workingFolderFd(), platform::nativePath(path).constData(), value);
}

bool MetadataMatcher::matchesFileAt(int dirFd, const char* name, QString* value) const {
  if (!m_active) return true;
  const unsigned kind = kindOf(name, std::strlen(name)) & m_kinds;
  if (kind == kNone) return false;
  platform::ReadOnlyFile file;
  // Files that cannot be opened, that are not regular files, or that are empty never match.
  if (!file.openAt(dirFd, name) || !file.isRegular()) return false;
  const qint64 size = file.size();
  if (size <= 0) return false;
  QStringList values;

  if (kind == kMp3) {
    if (size < formats::TID3Tag::kTagSize) return false;
    QByteArray last(formats::TID3Tag::kTagSize, '\0');
    // Reads exactly the last kTagSize bytes. A short read, or a tail without the TAG marker, means
    // no match.
    if (file.readAt(size - last.size(), last.data(), last.size(), nullptr) != last.size()) return false;
    if (!last.startsWith("TAG")) return false;
    formats::TID3Tag tag;
    tag.parse(last);
    if (!textPasses(m_c.Artist, tag.artist(), values) || !textPasses(m_c.Album, tag.album(), values) ||
        !textPasses(m_c.Title, tag.title(), values) || !textPasses(m_c.Genre, tag.genre(), values))
      return false;
    if (m_c.YearFrom != 0 || m_c.YearTo != 0) {
      bool ok = false;
      // A year that does not parse as a number fails whenever a year bound is set.
      const int year = tag.year().trimmed().toInt(&ok);
      if (!ok || (m_c.YearFrom != 0 && year < m_c.YearFrom) || (m_c.YearTo != 0 && year > m_c.YearTo)) return false;
      values << tag.year().trimmed();
    }
  } else if (kind == kFont) {
    FileDevice device(file, size);
    formats::TTTFInfo font;
    if (!font.readFrom(device)) return false;
    if (!textPasses(m_c.FontFamily, font.familyName(), values)) return false;
  } else {
    FileDevice device(file, size);
    fileinfo::PictureFacts facts;
    const bool read = kind == kJpeg ? fileinfo::readJpegFacts(device, m_pictureParts, facts)
                                    : fileinfo::readTiffFacts(device, m_pictureParts, facts);
    if (!read) return false;
    if (m_c.TakenFrom.isValid() || m_c.TakenTo.isValid()) {
      const QDateTime taken = exifTime(facts.taken);
      if (!taken.isValid()) return false;
      if (m_c.TakenFrom.isValid() && taken < m_c.TakenFrom) return false;
      if (m_c.TakenTo.isValid() && taken > m_c.TakenTo) return false;
      values << taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (!m_c.Camera.isEmpty()) {
      if (!contains(facts.make, m_c.Camera) && !contains(facts.model, m_c.Camera)) return false;
      // The model alone is recorded when it already starts with the maker's name or there is no
      // maker. So "Canon" with "Canon EOS 40D" records "Canon EOS 40D", not the maker's name
      // twice.
      values << (facts.model.startsWith(facts.make, Qt::CaseInsensitive) || facts.make.isEmpty()
                     ? facts.model
                     : facts.make + ' ' + facts.model);
    }
    if (m_c.MinWidth || m_c.MaxWidth || m_c.MinHeight || m_c.MaxHeight) {
      // Missing dimensions fail any size bound. The value is recorded as width, U+00D7, height.
      if (facts.width <= 0 || facts.height <= 0) return false;
      if (!within(std::uint32_t(facts.width), m_c.MinWidth, m_c.MaxWidth) ||
          !within(std::uint32_t(facts.height), m_c.MinHeight, m_c.MaxHeight))
        return false;
      values << QString::number(facts.width) + QChar(0x00D7) + QString::number(facts.height);
    }
    // Passes when some entry of a list field contains the needle; every such entry is recorded,
    // joined by commas.
    const auto anyContains = [&values](const QStringList& fields, const QString& needle) {
      if (needle.isEmpty()) return true;
      QStringList hits;
      for (const QString& f : fields)
        if (contains(f, needle)) hits << f;
      if (hits.isEmpty()) return false;
      values << hits.join(QStringLiteral(", "));
      return true;
    };
    if (!anyContains(facts.keywords, m_c.Keyword) || !anyContains(facts.captions, m_c.Caption) ||
        !anyContains(facts.byLines, m_c.ByLine))
      return false;
  }
  // Values follow the order of the checks: a taken-date and a Camera criterion give "2008-05-30
  // 15:56:01; Canon EOS 40D".
  if (value) *value = values.join(QStringLiteral("; "));
  return true;
}

}  // namespace vantorim::search
