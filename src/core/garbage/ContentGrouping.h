#pragma once
// Grouping of files by identical content. The result equals what a full
// byte-by-byte comparison of every pair would give, but each file is read at
// most once and only as far as needed to tell it apart from the others of its
// size: first the first and the last block, then the rest block by block for
// all remaining candidates at once. A fast hash only finds equal blocks
// quickly; the bytes always decide.

#include "core/garbage/RunControl.h"
#include "core/platform/FileAccess.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace vantorim::garbage {

// A file as found by the walk. `device` and `inode` identify the file itself:
// several hard links to one file are one file. `changeTimeNs` is kept so that
// the file can be checked for changes before it is deleted.
struct FileRecord {
  QString path;  // may stay empty when the grouping is given a PathSource
  qint64 size = -1;
  quint64 device = 0;
  quint64 inode = 0;  // 0 when unknown: the path then identifies the file
  qint64 changeTimeNs = 0;
  quint64 locator = 0;  // the caller's key for building the path on demand
};

// Files with identical content, ordered by path; at least two distinct files.
struct ContentGroup {
  qint64 size = 0;
  std::vector<FileRecord> files;
};

struct GroupingStats {
  qint64 candidates = 0;  // distinct files that share their size with another
  qint64 duplicates = 0;  // files beyond the first of each group
  qint64 bytesRead = 0;
};

struct GroupingResult {
  std::vector<ContentGroup> groups;  // by size ascending, then by first path
  GroupingStats stats;
  std::vector<ItemProblem> problems;  // files that could not be read (left out)
  bool cancelled = false;
};

// Builds the path of a record whose path was left empty (from its locator), so
// that a large walk keeps no path per file: a path is made when a file is opened
// and kept only for files that end up in a group.
using PathSource = std::function<QString(const FileRecord&)>;

// Opens a record's file for reading, for example relative to its folder, so that
// the full path need not be looked up again; false with `error` set.
using FileOpener = std::function<bool(const FileRecord&, platform::ReadOnlyFile&, QString* error)>;

// Groups `files` by content. Paths are compared without regard to case for the
// order, as a user expects in lists.
GroupingResult groupIdenticalFiles(std::vector<FileRecord> files, const RunControl& control = {},
                                   const PathSource& pathOf = {}, const FileOpener& opener = {});

// Path order used for the members of a group: case-insensitive, then exact.
bool pathLess(const QString& a, const QString& b);

// Compares two files by content, streaming both in blocks.
class TFileCompare {
public:
  void setFirst(const QString& path) { m_first = path; }
  void setSecond(const QString& path) { m_second = path; }
  // True when both files exist, can be read and hold the same bytes.
  bool compare() const;

private:
  QString m_first;
  QString m_second;
};

}  // namespace vantorim::garbage
