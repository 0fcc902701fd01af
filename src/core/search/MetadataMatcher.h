#pragma once
// Tests the metadata criteria of a search on one file. The kind of a file
// (from its name) decides which fields it carries; a file that cannot carry
// every field asked for is never opened. Of a file that can, only the part
// that holds the fields is read: a JPEG's segments before the picture data, a
// TIFF's first block, the last 128 bytes of an MP3, a font's 'name' table.
// Safe to use from several threads at once.

#include "core/search/SearchCriteria.h"

#include <QString>

#include <cstddef>

namespace vantorim::search {

class MetadataMatcher {
public:
  MetadataMatcher() = default;
  explicit MetadataMatcher(const TMetadataCriteria& criteria);

  bool isEmpty() const { return !m_active; }
  // Whether a file of this name is of a kind that carries every field asked for.
  bool carriedBy(const char* rawName, std::size_t length) const;
  // Reads the regular file `name` in the open folder `dirFd` (links are not
  // followed); true when every criterion matches, with the values that matched
  // in `value` ("Canon EOS 40D; 2008-05-30 15:56:01"). A file that cannot be
  // read does not match.
  bool matchesFileAt(int dirFd, const char* name, QString* value) const;
  bool matchesFile(const QString& path, QString* value) const;

private:
  enum Kind : unsigned { kNone = 0, kJpeg = 1, kTiff = 2, kMp3 = 4, kFont = 8 };
  static unsigned kindOf(const char* name, std::size_t length);
  bool textPasses(const QString& needle, const QString& field, QStringList& values) const;

  TMetadataCriteria m_c;
  bool m_active = false;
  unsigned m_kinds = 0;  // the kinds that carry every field asked for
  int m_pictureParts = 0;
};

}  // namespace vantorim::search
