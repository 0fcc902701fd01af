#pragma once
// The file-type statistic of a folder tree or a whole volume: files counted
// and summed per extension, sorted by total size, largest first.

#include "core/common/RunHooks.h"
#include "core/common/ScanMemory.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantorim::computer {

// The key of a file name: the extension from the last '.', with the dot, in lower
// case, cut after 6 characters; empty for names without a dot.
QString extensionKey(const QString& fileName);
// The same from the name's bytes as they are on disk.
QString extensionKeyOfRaw(const char* rawName);

struct FileType {
  QString extension;
  std::int64_t count = 0;
  std::int64_t totalBytes = 0;
  // The change since the last scan of the same root (bytes, files); none on a first scan.
  std::optional<common::ScanDelta> delta;
  friend bool operator==(const FileType&, const FileType&) = default;
};

// Counts files into types; equal keys meet in one entry, kept in order of
// first appearance until sorted.
class FileTypeTable {
public:
  void add(const QString& key, std::int64_t size);
  // Stable sort by total size, largest first: equal sizes keep their first appearance.
  void sortBySize();
  const QList<FileType>& types() const { return m_types; }
  std::int64_t fileCount() const { return m_files; }
  std::int64_t totalBytes() const { return m_bytes; }

private:
  QList<FileType> m_types;
  QHash<QString, qsizetype> m_index;
  std::int64_t m_files = 0;
  std::int64_t m_bytes = 0;
};

struct FileStatisticResult {
  QString root;
  QList<FileType> types;  // sorted by size, largest first
  std::int64_t fileCount = 0;
  std::int64_t totalBytes = 0;
  std::int64_t folderCount = 0;
  std::int64_t unreadableFolders = 0;
  bool stopped = false;  // the stop flag ended the run; the figures are partial
  bool rootReadable = true;
};

// Progress seen from another thread while a statistic runs.
struct FileStatisticProgress {
  std::atomic<std::int64_t> folders{0};
  std::atomic<std::int64_t> files{0};
};

// Walks `root` and counts its files by type. Stays on the root's volume, never
// enters /proc, /sys or /dev, nor hidden folders (name beginning with '.');
// hidden files are counted, FIFOs, sockets, devices and symbolic links are not.
// A file with several hard links is counted once. Ends at once when `stop` is
// set, with what it gathered so far.
FileStatisticResult collectFileStatistic(const QString& root, common::Cancel stop = {},
                                         FileStatisticProgress* progress = nullptr);

// The types against the last complete statistic of the same root.
struct TypesSince {
  bool earlierFound = false;  // false: the first scan, the types have no deltas
  QDateTime earlier;
  QList<FileType> gone;  // types of the earlier scan no longer found: count and size 0, delta minus what they held
  bool readFailed = false;  // the journal or the earlier scan could not be read
  bool stored = false;
  QString error;  // why the earlier scan could not be read or this one not kept
};

// Sets each type's delta against the root's last statistic and keeps this one
// in its place. Only for a complete result (not a stopped one).
TypesSince compareWithLastScan(FileStatisticResult& result, const QString& journalPath = {});

// Whether a type grew or is new since the last scan.
bool grewSince(const FileType& type);

// One slice of the occupation chart.
struct TypeSlice {
  QString label;  // the extension, or empty for the rest ("Other")
  double megabytes = 0;
  bool isRest = false;
};
// Up to 7 types one slice each; with 8 or more the first six and one slice
// holding the rest.
QList<TypeSlice> occupationSlices(const QList<FileType>& types);

double toMegabytes(std::int64_t bytes);

}  // namespace vantorim::computer
