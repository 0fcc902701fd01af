#pragma once
// The catalog: every name below some root folders, held in memory, so a name
// search answers without walking the disk.
//
// It keeps the folder tree (each folder knows its parent and its entries) and,
// per entry, the name as bytes (once, in one pool), the kind, two attribute
// bits that cost nothing to know (read-only, hidden), the size and the three
// times. Each field is an array of its own, so an entry takes its name's
// bytes and 37 bytes more.
//
// It is built by one walk of the roots and kept current folder by folder:
// - with watches (`watch()`), a folder whose entries changed is marked by its
//   event and read again before the next query; folders beyond the user's
//   watch limit are checked as below when a query reaches them;
// - without (the command line), a query first compares the change time of
//   every folder it reaches with the one seen when the folder was read (one
//   statx per folder, on all cores) and reads again only the folders that
//   changed; facts of files (size, times) that a query needs are read afresh
//   in folders that are not watched, since a write into a file does not
//   change its folder.
// A query then gives the same entries as a walk by the search engine
// (`TFindFile`) with the same criteria would at that moment. The attribute
// bits the catalog does not hold (system, archive) and contained text are
// read from the files, only for the entries that passed everything else.
//
// The catalog is saved beside the journal (`defaultPath()`), written through
// the safe write; a file that is not a catalog, damaged or of another user is
// refused, and the caller builds a new one.
//
// Not thread-safe: one thread at a time uses a catalog (a build runs on a
// worker on a catalog of its own, handed over when done).

#include "core/platform/FileOps.h"
#include "core/search/FindFile.h"
#include "core/search/SearchCriteria.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantorim::platform {
class FolderWatcher;
}

namespace vantorim::search {

struct CatalogProgress {
  std::atomic<std::uint64_t> folders{0};
  std::atomic<std::uint64_t> entries{0};
};

struct CatalogQueryOptions {
  // Fill size, times and the attribute bits of each match (otherwise name,
  // folder, path, kind and level only).
  bool details = true;
  // With details: the attribute bits not held (system, archive) are read for
  // every match (one extended-attribute read each), as a walk reports them.
  bool attributes = true;
  // Threads for the change-time checks; 0 picks by the machine.
  int threads = 0;
  const std::atomic<bool>* cancel = nullptr;
};

struct CatalogQueryStats {
  std::uint64_t foldersVisited = 0;
  std::uint64_t foldersChecked = 0;  // change time compared
  std::uint64_t foldersReread = 0;
  std::uint64_t matches = 0;
};

enum class CatalogQueryResult { Done, NotCovered, Cancelled };

class Catalog {
public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  Catalog();
  ~Catalog();
  Catalog(Catalog&&) noexcept;
  Catalog& operator=(Catalog&&) noexcept;

  // Walks the roots (absolute folders; one inside another is walked once) and
  // replaces the catalog's content. False when cancelled (the catalog is then
  // empty) or when no root could be read; `errors` gets "folder: reason" lines.
  bool build(const QStringList& roots, const std::atomic<bool>* cancel = nullptr, CatalogProgress* progress = nullptr,
             QStringList* errors = nullptr);
  // Adds a root (a root inside it is taken into it). False when cancelled or unreadable.
  bool addRoot(const QString& root, const std::atomic<bool>* cancel = nullptr, CatalogProgress* progress = nullptr,
               QStringList* errors = nullptr);

  bool isEmpty() const { return m_roots.empty(); }
  QStringList roots() const;  // with trailing '/'
  // The catalogued folder that holds `folder` (a root it lies in), or "".
  QString rootOf(const QString& folder) const;
  bool covers(const QString& folder) const { return !rootOf(folder).isEmpty(); }
  // Whether every folder a search with these criteria walks lies in the catalog.
  bool covers(const TSearchCriteria& criteria) const;

  std::uint64_t folderCount() const { return m_liveFolders; }
  std::uint64_t entryCount() const { return m_liveEntries; }
  // Bytes the catalog holds in memory.
  std::uint64_t memoryBytes() const;
  std::int64_t builtAtNs() const { return m_builtAtNs; }
  // The moment the catalog is known to be current: now for a watched catalog
  // whose folders are all watched, else the oldest check of a folder not
  // watched.
  std::int64_t currentAtNs() const;

  // Watches the catalogued folders (as many as the user's limit allows).
  // Returns the number of folders watched.
  std::uint64_t watch();
  bool watching() const { return m_watcher != nullptr; }
  std::uint64_t watchedFolders() const { return m_watchedFolders; }
  // The descriptor that becomes readable when watched folders changed; -1 without watches.
  int watchDescriptor() const;
  // Reads the pending events and marks their folders (done by every query too).
  void takeEvents();

  // Brings every folder below the given folders (all roots when empty) up to
  // date: changed folders are read again. Returns the folders read again.
  std::uint64_t refresh(const QStringList& folders = {}, int threads = 0);

  // Answers a search. NotCovered when a folder to search lies outside the
  // catalog (the caller walks instead). Matches come in walk order.
  CatalogQueryResult query(const TSearchCriteria& criteria, const std::function<void(TFileInfo&&)>& onMatch,
                           const CatalogQueryOptions& options = {}, CatalogQueryStats* stats = nullptr);

  // Whether something changed since the last save or load.
  bool changed() const { return m_changed; }

  // The saved form, compact; `parse` refuses anything that is not exactly a
  // catalog in that form (reason in *why).
  QByteArray serialize() const;
  static std::optional<Catalog> parse(const QByteArray& bytes, QString* why = nullptr);

  // <working directory>/catalog.bin
  static QString defaultPath();
  platform::OpResult save(const QString& path);
  enum class LoadState { Loaded, Missing, Refused };
  // Reads a saved catalog (the user's own regular file only, never through a link).
  static LoadState load(const QString& path, Catalog& into, QString* why = nullptr);

private:
  struct Folder {
    std::uint32_t parent = kNone;
    std::uint32_t name = 0;   // offset in m_names; a root holds its whole path
    std::uint32_t first = 0;  // its entries: [first, first + count)
    std::uint32_t count = 0;
    std::int64_t changeNs = 0;   // status change time when read; kMustRead forces a new read
    std::int64_t checkedNs = 0;  // when last read or checked
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t flags = 0;
    int watch = -1;
  };
  struct QueryScan;

  // Hands the saved form to `sink` piece by piece; false once the sink failed.
  bool writeOut(const std::function<bool(const char*, std::size_t)>& sink) const;
  static std::optional<Catalog> decode(const std::function<bool(void*, std::size_t)>& read, std::size_t size,
                                       const std::function<bool()>& checksumOk, QString* why);
  std::uint32_t newFolder(std::uint32_t parent, std::uint32_t name, const platform::EntryStat& st, std::int64_t walkStartNs);
  std::uint32_t appendName(const char* bytes, std::size_t size);
  void appendEntry(const char* name, std::size_t size, std::uint8_t kindBits, const platform::EntryStat& st);
  bool walkTree(const QString& path, std::uint32_t folder, const std::atomic<bool>* cancel, CatalogProgress* progress,
                QStringList* errors);
  bool reread(std::uint32_t folder);
  void drop(std::uint32_t folder);
  void compactIfWasteful();
  void compact();
  QString folderPath(std::uint32_t folder) const;
  std::uint32_t locate(const QString& folder, bool refreshOnMiss);
  void scanFolder(const QueryScan& q, std::uint32_t folder, int depth, std::vector<std::pair<std::uint32_t, int>>& subs);
  std::uint64_t checkFolders(const std::vector<std::uint32_t>& folders, int threads);
  void collectSubtree(std::uint32_t folder, std::vector<std::uint32_t>& out) const;
  void watchFolder(std::uint32_t folder);
  void recount();

  std::vector<Folder> m_folders;
  std::vector<std::uint32_t> m_roots;
  // Entries, one field per array.
  std::vector<std::uint32_t> m_entryName;
  std::vector<std::uint8_t> m_entryKind;  // EntryKind in bits 0-1, kReadOnly, kHidden
  std::vector<std::int64_t> m_entrySize;  // for a folder: its catalog folder (kNone when unread)
  std::vector<std::int64_t> m_entryWrite;
  std::vector<std::int64_t> m_entryAccess;
  std::vector<std::int64_t> m_entryCreated;
  std::vector<char> m_names;
  std::int64_t m_builtAtNs = 0;
  std::uint64_t m_liveFolders = 0;
  std::uint64_t m_liveEntries = 0;
  std::uint64_t m_watchedFolders = 0;
  bool m_changed = false;
  std::unique_ptr<platform::FolderWatcher> m_watcher;
  std::unordered_map<int, std::uint32_t> m_watchToFolder;
};

namespace testseam {
// How long before its reading a folder's change makes it "read again at the
// next check" (a change in the same tick of the file system's clock would not
// move its change time). 2 s by default; tests set 0 so that a folder written
// just before the build is trusted.
void setCatalogSettleTime(std::int64_t ns);
}  // namespace testseam

}  // namespace vantorim::search
