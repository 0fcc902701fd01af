#pragma once
// IPTC datasets (records 2 and 8) of a picture's Photoshop 3.0 resource block:
// reading, editing, building the block and writing a copy of the picture with it.

#include "core/fileinfo/ImageInfo.h"
#include "core/platform/FileOps.h"

#include <QDateTime>

namespace vantorim::fileinfo {

struct IptcTagRow {
  int record;
  int dataset;
  const char* name;
  const char* description;  // as stored in the table
  int maxLength;
  const char* german;
  const char* english;
};

// The 49 rows; row 0 ("SKIP") is never listed, offered or written.
const std::vector<IptcTagRow>& iptcTagRows();

class TIPTCdata {
public:
  static constexpr int kGerman = 3;
  static constexpr int kEnglish = 1;

  // Clears the list and reads the datasets of an IPTC section (length field
  // included or not) from its IPTC resource (0x0404). Text is UTF-8 when 1:90
  // says so or the bytes are valid UTF-8, else Windows-1252.
  void parse(const QByteArray& section);
  // Table description + " = " + value per recognised dataset, in file order.
  static QStringList textLines(const QByteArray& section);

  int count() const { return int(m_tags.size()); }
  const TTagEntry& at(int index) const { return m_tags.at(size_t(index)); }
  const std::vector<TTagEntry>& tags() const { return m_tags; }
  int indexOf(const QString& name) const;
  QString value(const QString& name, const QString& fallback = {}) const;
  // Every value of a dataset as read, one per dataset (keywords that hold a
  // comma stay whole), from all entries of that name, in file order.
  QStringList values(const QString& name) const;
  void setValue(int index, const QString& value);
  int addTag(const QString& name, const QString& value = {});
  int addToListTag(const QString& name, const QString& value);
  int setTag(const QString& name, const QString& value);
  void removeTag(const QString& name);
  void setLanguage(int language);
  int language() const { return m_language; }
  QDateTime creationDate() const;

  // How the text of the block read last is encoded.
  enum class TextEncoding {
    Ascii,          // no 8-bit text, no coded character set
    Utf8Declared,   // dataset 1:90 names UTF-8
    Utf8,           // 8-bit text that is valid UTF-8, no 1:90
    Windows1252,    // 8-bit text that is not UTF-8: the classic encoding
  };
  TextEncoding sourceEncoding() const { return m_encoding; }

  // The Photoshop 3.0 block with the datasets of the list. Datasets the user
  // did not change are copied byte for byte; changed text is written in the
  // encoding of the source block (UTF-8, with 1:90 added, when 8-bit text goes
  // into a block that has no 8-bit text yet or cannot hold it in Windows-1252).
  QByteArray buildBlock() const;
  // Why the list cannot be written: a changed value longer than its dataset's
  // maximum; empty when it can.
  QString lengthProblem() const;
  // Writes a copy of the JPEG file `source` to `target` with this block as its IPTC section.
  platform::OpResult writeCopy(const QString& target, const QString& source,
                               bool replaceExisting = false, unsigned newFileMode = 0666) const;

private:
  std::vector<TTagEntry> m_tags;  // `raw` holds each entry's datasets as read
  QList<QByteArray> m_envelope;    // record 1 datasets as read (1:90 among them)
  TextEncoding m_encoding = TextEncoding::Ascii;
  int m_language = kGerman;
};

// Copies the JPEG file `source` to `target`, keeping every byte except the first IPTC
// (Photoshop 3.0 APP13) section, whose IPTC resource is replaced by the one of `iptcBlock`
// (its other resources stay); without such a section `iptcBlock` is added after the
// application segments at the start. Written to a temporary name and renamed into place;
// an existing target is only replaced when `replaceExisting` is set. A new target
// gets the permission bits `newFileMode` (less the umask).
platform::OpResult writeJpegWithIptc(const QString& source, const QString& target,
                                     const QByteArray& iptcBlock, bool replaceExisting,
                                     unsigned newFileMode = 0666);

}  // namespace vantorim::fileinfo
