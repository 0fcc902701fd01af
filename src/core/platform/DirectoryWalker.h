#pragma once
// Walks a folder tree with one directory read per folder.
//
// Every folder is opened relative to its parent (openat), read once with
// getdents64, and its entries are handed to the caller with the kind taken
// from the directory entry itself. Status data (size, times, inode) is read
// only when the caller asks for it, so name-only walks never stat. Symbolic
// links are reported as links and never entered; FIFOs, sockets and device
// nodes are reported as `Other` and never opened.
//
//   DirectoryWalker walker;
//   walker.onEntry = [&](const WalkEntry& e) { if (e.isFile()) total += e.size(); return true; };
//   walker.walk("/home/me/Pictures");

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vantorim::platform {

enum class EntryKind : std::uint8_t { File, Folder, Symlink, Other };

// Status data of one entry (of the entry itself, links not followed).
// Times are nanoseconds since the Unix epoch, UTC.
struct EntryStat {
  bool ok = false;
  int error = 0;                 // errno when !ok
  EntryKind kind = EntryKind::Other;
  std::int64_t size = 0;
  std::uint64_t allocated = 0;   // bytes taken on the volume
  std::int64_t lastWriteNs = 0;
  std::int64_t lastAccessNs = 0;
  std::int64_t statusChangeNs = 0;
  std::int64_t birthNs = 0;      // valid when hasBirthTime
  bool hasBirthTime = false;
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  std::uint64_t links = 0;
  std::uint32_t mode = 0;
  std::uint32_t uid = 0;

  // Birth time where the file system keeps one, else the last status change.
  std::int64_t createdNs() const { return hasBirthTime ? birthNs : statusChangeNs; }
};

// Converts nanoseconds since the epoch to a date-time (UTC, millisecond precision).
QDateTime dateTimeFromNs(std::int64_t ns);

// A copy of everything known about one entry; outlives the walk.
struct EntryInfo {
  QString path;
  QString name;
  EntryKind kind = EntryKind::Other;
  int depth = 0;
  EntryStat stat;
};

// One entry as seen during the walk. Valid only inside the callback.
class WalkEntry {
public:
  const QString& name() const;  // decoded from UTF-8 on first use
  const char* rawName() const { return m_rawName; }     // bytes as on disk
  const QString& folder() const { return *m_folder; }    // containing folder, trailing '/'
  QString path() const { return *m_folder + name(); }
  EntryKind kind() const { return m_kind; }
  bool isFile() const { return m_kind == EntryKind::File; }
  bool isFolder() const { return m_kind == EntryKind::Folder; }
  bool isSymlink() const { return m_kind == EntryKind::Symlink; }
  bool isOther() const { return m_kind == EntryKind::Other; }
  // Depth of the containing folder: 0 for entries directly in the walked root.
  int depth() const { return m_depth; }
  std::uint64_t inodeHint() const { return m_ino; }  // from the directory entry, no stat

  // Status data, read on first use (one statx call, birth time included).
  const EntryStat& stat() const;
  std::int64_t size() const { return stat().size; }
  QDateTime lastWrite() const { return dateTimeFromNs(stat().lastWriteNs); }
  QDateTime lastAccess() const { return dateTimeFromNs(stat().lastAccessNs); }
  QDateTime created() const { return dateTimeFromNs(stat().createdNs()); }

  // Kind of what a symbolic link leads to (the entry's own kind for others);
  // one status read, links followed.
  EntryKind targetKind() const;

  // File descriptor of the containing folder, for *at() calls on this entry.
  int folderFd() const { return m_dirFd; }
  EntryInfo info() const;

private:
  friend class DirectoryWalker;
  mutable QString m_name;
  mutable bool m_nameDone = false;
  const char* m_rawName = nullptr;
  const QString* m_folder = nullptr;
  EntryKind m_kind = EntryKind::Other;
  int m_depth = 0;
  int m_dirFd = -1;
  std::uint64_t m_ino = 0;
  mutable EntryStat m_stat;
  mutable bool m_statDone = false;
};

// Reads status data of one path (links not followed), birth time included.
EntryStat statPath(const QString& path);
// The same with links followed: the data of what the path leads to.
EntryStat statPathFollowingLinks(const QString& path);

// One entry of a folder read for a list (FolderListing): where its name's
// bytes lie in the batch, its kind, and the status data the list's columns
// show (of the entry itself, links not followed).
struct ListedEntry {
  std::uint32_t nameOffset = 0;  // into ListedBatch::names
  std::uint16_t nameLength = 0;  // names are at most 255 bytes
  EntryKind kind = EntryKind::Other;
  bool leadsToFolder = false;    // a folder, or a link to one
  bool statOk = false;
  std::int64_t size = 0;
  std::int64_t lastWriteNs = 0;
  std::uint32_t mode = 0;
};

// Entries of one folder as read in one step; names as their bytes, one after the other.
struct ListedBatch {
  std::vector<char> names;
  std::vector<ListedEntry> entries;
};

// Reads the entries of `folder` (not "." and "..") with getdents64 and one
// statx per entry (type, mode, size and time only), handing them on in
// batches: the first with about `firstBatch` entries, the others with about
// `batchSize`. `onBatch` returning false, or `cancel`, stops the read. Returns
// 0, or the errno of the open or of a read that broke off (the entries before
// it were handed on).
int listFolder(const QString& folder, const std::function<bool(ListedBatch&&)>& onBatch,
               std::size_t firstBatch = 1000, std::size_t batchSize = 16384,
               const std::atomic<bool>* cancel = nullptr);

// The same data for one entry of a folder, by its name's bytes; false when it is gone.
bool listEntry(const QString& folder, const QByteArray& name, ListedEntry& entry);

// The names (bytes) of the subfolders of `folder` and of its links to
// folders, for a folder tree: kinds from the directory entries, one status
// read only for links and entries whose kind the folder does not tell.
// Empty when the folder cannot be read.
std::vector<QByteArray> listSubfolders(const QString& folder);

// Absolute, clean form of a path (no trailing '/' except for "/"), by text alone;
// raw name bytes are kept.
QString absolutePath(const QString& path);

// The path with every link resolved (realpath), raw name bytes kept; empty
// when it does not lead anywhere.
QString canonicalPath(const QString& path);

struct WalkOptions {
  bool recursive = true;      // enter subfolders
  bool oneVolume = false;     // never enter a folder on another volume than the root
  int maxDepth = -1;          // deepest folder depth entered (root 0); -1 without limit
  const std::atomic<bool>* cancel = nullptr;  // polled between entries
  // Folders are opened and read ahead on helper threads (one per core, at
  // most four) while the callbacks run, still one at a time and in the same
  // order on the walking thread. A helper that has read a folder queues its
  // subfolders at once, so the helpers run ahead of the walk through as many
  // levels as it takes, in walk order (up to a bounded number of folders read
  // and not yet reached). For walks that change nothing in the tree: a folder
  // may be read before the callbacks of the folders ahead of it, and folders
  // the walk then keeps out of may have been read for nothing.
  bool readAhead = false;
  // With readAhead: the helpers also read the status data of the regular files
  // (and of entries whose kind the folder does not tell) of the folders they
  // read, for walks that need it for every file (up to a bounded number of
  // entries waiting; beyond it the walk reads them itself).
  bool statFilesAhead = false;
  // With statFilesAhead: the status data of every other entry as well
  // (subfolders, links, special files), for walks that keep it for all.
  bool statAllAhead = false;
};

// What to do with a folder about to be read.
enum class FolderAction : std::uint8_t {
  Enter,           // report its entries and walk its subfolders
  SkipEntries,     // do not report its entries, still walk its subfolders
  SkipSubfolders,  // report its entries, do not walk its subfolders
  Skip,            // neither
};

class DirectoryWalker {
public:
  explicit DirectoryWalker(WalkOptions options = {});

  // Called before a folder is read (the root too, with depth 0); path has a trailing '/'.
  std::function<FolderAction(const QString& folder, int depth)> onFolder;
  // Called for every entry; for a folder entry, returning false keeps the walk out of it.
  std::function<bool(const WalkEntry& entry)> onEntry;
  // Called when a folder cannot be opened or read; the walk goes on.
  std::function<void(const QString& folder, const QString& error)> onError;
  // Called after all entries and subfolders of a folder were handled.
  std::function<void(const QString& folder, int depth)> onFolderDone;

  // Walks `root` (a symbolic link given as root is followed). Returns false when the
  // root itself cannot be read (reported through onError too) or the walk broke off.
  bool walk(const QString& root);

  bool cancelled() const { return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed); }
  // Whether the last walk left entries or folders out because it was
  // cancelled; a cancel that came after the last entry leaves nothing out.
  bool brokeOff() const { return m_brokeOff; }
  // The errno of the error onError is being told about.
  int lastError() const { return m_lastError; }
  const WalkOptions& options() const { return m_options; }

  // Absolute form of a folder path with exactly one trailing '/'.
  static QString folderPath(const QString& path);

  ~DirectoryWalker();
  DirectoryWalker(const DirectoryWalker&) = delete;
  DirectoryWalker& operator=(const DirectoryWalker&) = delete;

  struct Listing;
  class ReadAhead;

private:
  void walkFolder(Listing& listing, const QString& folder, int depth, std::uint64_t rootDevice, FolderAction action);
  void closeListing(Listing& listing);

  WalkOptions m_options;
  std::unique_ptr<ReadAhead> m_readAhead;
  bool m_brokeOff = false;
  int m_lastError = 0;
};

}  // namespace vantorim::platform
