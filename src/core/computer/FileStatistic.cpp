/*
 * Counts the regular files under a root folder by extension and total size for the file-type
 * statistic. collectFileStatistic drives one walk of one volume, skips system folders and feeds
 * each file into a FileTypeTable, counting hard-linked files once. The table, sorted largest
 * first, is then used by compareWithLastScan, which fills per-type changes from the scan journal.
 * occupationSlices uses it to build the chart.
 */
#include "core/computer/FileStatistic.h"

#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantorim::computer {

namespace {

constexpr qsizetype kKeyLength = 6;

// The first `count` characters (code points) of `text`.
QString firstCharacters(const QString& text, qsizetype count) {
  qsizetype i = 0;
  for (qsizetype n = 0; n < count && i < text.size(); ++n)
    i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
  return text.left(i);
}

// The key keeps the dot: ".jpeg" stays ".jpeg" and ".backup" becomes ".backu".
QString keyOf(const QString& extension) { return firstCharacters(extension.toLower(), kKeyLength); }

struct FileIdentity {
  std::uint64_t device;
  std::uint64_t inode;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Device and inode together identify one file however many hard links it has.
size_t qHash(const FileIdentity& id, size_t seed = 0) { return qHashMulti(seed, id.device, id.inode); }

// Folders of the running system that hold no files of the volume.
bool isSystemFolder(const QString& folder) {
  // These paths end with a slash, matching the form in which the walker reports folders.
  return folder == QLatin1String("/proc/") || folder == QLatin1String("/sys/") || folder == QLatin1String("/dev/");
}

}  // namespace

QString extensionKey(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // A name without a dot gives an empty key. The last dot wins, so "a.tar.gz" gives ".gz", and
  // ".bashrc" gives ".bashrc".
  return dot < 0 ? QString() : keyOf(fileName.mid(dot));
}

QString extensionKeyOfRaw(const char* rawName) {
  const char* dot = std::strrchr(rawName, '.');
  if (!dot) return {};
  const std::size_t length = std::strlen(dot);
  bool ascii = true;
  for (std::size_t i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(dot[i]) < 0x80;
  // For pure ASCII, cutting six bytes equals cutting six code points, and lowering A–Z matches
  // toLower, so both paths give the same key.
  if (ascii) {
    // The common case without decoding: ASCII letters lowered, cut by bytes.
    char key[kKeyLength];
    const std::size_t n = std::min<std::size_t>(length, kKeyLength);
    for (std::size_t i = 0; i < n; ++i) {
      const char c = dot[i];
      key[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return QString::fromLatin1(key, static_cast<qsizetype>(n));
  }
  // Any byte of 0x80 or above sends the ending through UTF-8 decoding and full lowering.
  return keyOf(QString::fromUtf8(dot, static_cast<qsizetype>(length)));
}

void FileTypeTable::add(const QString& key, std::int64_t size) {
  ++m_files;
  m_bytes += size;
  // m_index maps a key to its position in m_types; a new key is appended, so first-seen order is
  // kept.
  const auto it = m_index.constFind(key);
  if (it != m_index.cend()) {
    FileType& t = m_types[*it];
    ++t.count;
    t.totalBytes += size;
    return;
  }
  m_index.insert(key, m_types.size());
  m_types.push_back({key, 1, size});
}

void FileTypeTable::sortBySize() {
  // The stable sort puts the largest first and keeps first-seen order among equal sizes.
  std::stable_sort(m_types.begin(), m_types.end(),
                   [](const FileType& a, const FileType& b) { return a.totalBytes > b.totalBytes; });
  m_index.clear();
  // Positions have moved, so the index is rebuilt to match them.
  for (qsizetype i = 0; i < m_types.size(); ++i) m_index.insert(m_types[i].extension, i);
}

// The one place that walks the tree; everything the statistic needs comes
// through the entry callback.
FileStatisticResult collectFileStatistic(const QString& root, common::Cancel stop,
                                         FileStatisticProgress* progress) {
  FileStatisticResult result;
  result.root = root;
  FileTypeTable table;
  // Only files with a link count above one go into this set.
  QSet<FileIdentity> linked;  // files with more than one hard link, seen once

  platform::WalkOptions options;
  options.recursive = true;
  options.oneVolume = true;
  options.cancel = stop.flag();
  options.readAhead = true;
  options.statFilesAhead = true;
  platform::DirectoryWalker walker(options);
  walker.onFolder = [&](const QString& folder, int depth) {
    // Depth 0 is the root itself, so a scan started at "/proc/" still runs.
    if (depth > 0 && isSystemFolder(folder)) return platform::FolderAction::Skip;
    ++result.folderCount;
    if (progress) progress->folders.store(result.folderCount, std::memory_order_relaxed);
    return platform::FolderAction::Enter;
  };
  walker.onEntry = [&](const platform::WalkEntry& e) {
    // The callback answers false for a folder whose name starts with a dot and true for any other
    // folder.
    if (e.isFolder()) return e.rawName()[0] != '.';
    if (!e.isFile()) return true;  // links and system files are not counted
    const platform::EntryStat& st = e.stat();
    if (!st.ok || st.kind != platform::EntryKind::File) return true;
    if (st.links > 1) {
      const qsizetype seen = linked.size();
      linked.insert(FileIdentity{st.device, st.inode});
      // If the set did not grow, this device and inode were already counted.
      if (linked.size() == seen) return true;
    }
    table.add(extensionKeyOfRaw(e.rawName()), st.size);
    if (progress) progress->files.store(table.fileCount(), std::memory_order_relaxed);
    return true;
  };
  walker.onError = [&](const QString& folder, const QString& why) {
    qCInfo(lcComputer) << "not counted:" << platform::displayPath(folder) << ":" << why;
    // An unreadable root is flagged separately from other unreadable folders, which are only
    // counted.
    if (folder == platform::DirectoryWalker::folderPath(root)) result.rootReadable = false;
    else ++result.unreadableFolders;
  };
  walker.walk(root);
  result.stopped = walker.brokeOff();
  // Sorting here hands callers the types largest first.
  table.sortBySize();
  result.types = table.types();
  result.fileCount = table.fileCount();
  result.totalBytes = table.totalBytes();
  return result;
}

TypesSince compareWithLastScan(FileStatisticResult& result, const QString& journalPath) {
  common::ScanRecord now;
  now.bytes = result.totalBytes;
  now.files = result.fileCount;
  for (const FileType& t : std::as_const(result.types)) now.figures.append({t.extension, t.totalBytes, t.count});
  const common::ScanComparison compared =
      common::compareWithLastScan(common::ScanKind::FileTypes, result.root, now, journalPath);
  TypesSince since;
  since.earlierFound = compared.earlierFound;
  since.earlier = compared.earlier;
  since.readFailed = compared.readFailed;
  since.stored = compared.stored;
  since.error = compared.error;
  for (FileType& t : result.types) {
    // Old deltas are cleared first, so a type missing from the comparison shows no change.
    t.delta.reset();
    if (const auto it = compared.deltas.constFind(t.extension); it != compared.deltas.cend()) t.delta = *it;
  }
  for (const common::ScanFigure& f : compared.gone) {
    FileType t;
    t.extension = f.key;
    // A type gone since the last scan reports its former bytes and count as negative changes.
    t.delta = common::ScanDelta{-f.bytes, -f.count, false};
    since.gone.append(t);
  }
  return since;
}

// A type grew when it is new or holds more bytes than before; a drop or no change does not count.
bool grewSince(const FileType& type) { return type.delta && (type.delta->isNew || type.delta->bytes > 0); }

QList<TypeSlice> occupationSlices(const QList<FileType>& types) {
  QList<TypeSlice> slices;
  // Fewer than eight types are all shown. From eight on, the six largest are shown plus one
  // unlabelled slice for the rest, so ten types give seven slices.
  const qsizetype shown = types.size() < 8 ? types.size() : 6;
  for (qsizetype i = 0; i < shown; ++i) slices.push_back({types[i].extension, toMegabytes(types[i].totalBytes), false});
  if (types.size() >= 8) {
    std::int64_t rest = 0;
    for (qsizetype i = 6; i < types.size(); ++i) rest += types[i].totalBytes;
    slices.push_back({QString(), toMegabytes(rest), true});
  }
  return slices;
}

// Binary megabytes: 1,048,576 bytes is 1.0.
double toMegabytes(std::int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace vantorim::computer
