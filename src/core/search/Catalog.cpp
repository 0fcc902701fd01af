/*
 * Builds an in-memory catalog of one or more folder trees, with one walk per root. Folders live in
 * m_folders and point to their parent by index. The entries of each folder form one contiguous run
 * starting at Folder::first in parallel arrays (name offset, kind bits, size and three times), and
 * every name is NUL-terminated bytes in the single pool m_names. build resets the catalog and
 * calls addRoot for each root. addRoot drops the roots lying inside the new one, creates its
 * folder and fills it through walkTree, and drops it again when the walk fails.
 */
#include "core/search/Catalog.h"

#include "core/platform/Attributes.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"
#include "core/platform/FolderWatcher.h"
#include "core/platform/NativePath.h"
#include "core/platform/SpecialFolders.h"
#include "core/search/CatalogInternal.h"
#include "core/search/SearchTargets.h"

#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

// The catalog's basics and its build by one walk. Keeping it current and the
// watches are in CatalogUpdate.cpp, queries in CatalogQuery.cpp, the saved
// form in CatalogStore.cpp.

namespace vantorim::search {

namespace catalog {
// Two seconds: newFolder keeps a folder's status-change time only when it is older than this
// before the walk began, and otherwise stores kMustRead.
std::atomic<std::int64_t> g_settleNs{2'000'000'000LL};
}  // namespace catalog

using platform::DirectoryWalker;
using platform::EntryKind;
using platform::EntryStat;
using platform::FolderAction;
using platform::WalkEntry;
using namespace catalog;

namespace {

QString lastComponent(const QString& folder) {
  // A trailing slash is ignored: "/a/b/" and "/a/b" both give "b", and a text without a slash is
  // returned whole.
  const qsizetype end = folder.endsWith('/') ? folder.size() - 1 : folder.size();
  const qsizetype slash = folder.lastIndexOf('/', end - 1);
  return folder.mid(slash + 1, end - slash - 1);
}

}  // namespace

// ---------------------------------------------------------------- basics

Catalog::Catalog() = default;
Catalog::~Catalog() = default;
Catalog::Catalog(Catalog&&) noexcept = default;
Catalog& Catalog::operator=(Catalog&&) noexcept = default;

QString Catalog::defaultPath() { return platform::defaultWorkingDirectory() + QStringLiteral("catalog.bin"); }

QStringList Catalog::roots() const {
  QStringList list;
  for (const std::uint32_t r : m_roots) list << folderPath(r);
  return list;
}

QString Catalog::rootOf(const QString& folder) const {
  const QString f = DirectoryWalker::folderPath(folder);
  for (const std::uint32_t r : m_roots) {
    const QString root = folderPath(r);
    // Root paths from folderPath always end in '/', so the root "/data/" is not a prefix of
    // "/database/"; the first matching root in m_roots order is returned.
    if (f.startsWith(root)) return root;
  }
  return {};
}

bool Catalog::covers(const TSearchCriteria& criteria) const {
  const TTargetSearch s(criteria);
  // An empty target list counts as not covered.
  if (s.Targets.empty()) return false;
  for (const TTargetFolder& t : s.Targets)
    if (!covers(t.Folder)) return false;
  return true;
}

std::uint64_t Catalog::memoryBytes() const {
  // An estimate from vector capacities: 4 bytes per root and name offset, 1 per kind and pool
  // byte, 8 per size and time, and two pairs per watch entry.
  return m_folders.capacity() * sizeof(Folder) + m_roots.capacity() * 4 + m_entryName.capacity() * 4 +
         m_entryKind.capacity() + (m_entrySize.capacity() + m_entryWrite.capacity() + m_entryAccess.capacity() +
                                   m_entryCreated.capacity()) * 8 + m_names.capacity() +
         m_watchToFolder.size() * 2 * sizeof(std::pair<int, std::uint32_t>);
}

std::int64_t Catalog::currentAtNs() const {
  // The result is the oldest check time among live folders that are not both watched and clean;
  // when there are none, it is now while a watcher exists and the build time otherwise.
  std::int64_t oldest = std::numeric_limits<std::int64_t>::max();
  bool any = false;
  for (const Folder& f : m_folders) {
    if (f.flags & kDead) continue;
    if ((f.flags & kWatched) && !(f.flags & kDirty)) continue;
    oldest = std::min(oldest, f.checkedNs);
    any = true;
  }
  if (!any) return m_watcher ? nowNs() : m_builtAtNs;
  return oldest;
}

QString Catalog::folderPath(std::uint32_t folder) const {
  std::vector<std::uint32_t> chain;
  // The chain runs up to kNone and is joined from the root down; the root's name is its full
  // native path, so the result is absolute and ends in '/'.
  for (std::uint32_t f = folder; f != kNone; f = m_folders[f].parent) chain.push_back(f);
  QString path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const char* name = m_names.data() + m_folders[*it].name;
    path += platform::pathFromNative(name, qsizetype(std::strlen(name)));
    // Checked rather than always appended, because the root name already ends in '/'.
    if (!path.endsWith('/')) path += '/';
  }
  return path;
}

std::uint32_t Catalog::appendName(const char* bytes, std::size_t size) {
  const std::uint32_t at = std::uint32_t(m_names.size());
  m_names.insert(m_names.end(), bytes, bytes + size);
  // The NUL after each name lets readers find its end with strlen from the returned offset.
  m_names.push_back('\0');
  return at;
}

void Catalog::appendEntry(const char* name, std::size_t size, std::uint8_t bits, const EntryStat& st) {
  m_entryName.push_back(appendName(name, size));
  m_entryKind.push_back(bits);
  const EntryKind kind = EntryKind(bits & kKindMask);
  // A folder entry holds kNone until walkTree enters that folder and stores the child's folder
  // index here; a file gets its size, or 0 without a stat.
  m_entrySize.push_back(kind == EntryKind::Folder ? std::int64_t(kNone) : (st.ok ? st.size : 0));
  m_entryWrite.push_back(st.ok ? st.lastWriteNs : 0);
  m_entryAccess.push_back(st.ok ? st.lastAccessNs : 0);
  m_entryCreated.push_back(st.ok ? st.createdNs() : 0);
}

std::uint32_t Catalog::newFolder(std::uint32_t parent, std::uint32_t name, const EntryStat& st, std::int64_t walkStartNs) {
  Folder f;
  f.parent = parent;
  f.name = name;
  f.first = std::uint32_t(m_entryName.size());
  // A folder changed within the settle time before the walk, or during it, gets kMustRead instead
  // of its change time.
  f.changeNs = st.ok && st.statusChangeNs < walkStartNs - g_settleNs.load() ? st.statusChangeNs : kMustRead;
  f.checkedNs = walkStartNs;
  f.device = st.device;
  f.inode = st.inode;
  m_folders.push_back(f);
  ++m_liveFolders;
  return std::uint32_t(m_folders.size() - 1);
}

void Catalog::recount() {
  // The counts are rebuilt from the flags, so dead folders and their entries drop out.
  m_liveFolders = 0;
  m_liveEntries = 0;
  for (const Folder& f : m_folders)
    if (!(f.flags & kDead)) {
      ++m_liveFolders;
      m_liveEntries += f.count;
    }
}

// ---------------------------------------------------------------- walking

void catalog::markHiddenList(const QString& path, std::uint32_t first, std::uint32_t count,
                             const std::vector<std::uint32_t>& names, const std::vector<char>& pool,
                             std::vector<std::uint8_t>& kinds) {
  // The names listed in the folder's hidden list are compared as paths converted from the native
  // bytes, and each match gets kHidden.
  const QSet<QString> hidden = platform::readHiddenList(path);
  if (hidden.isEmpty()) return;
  for (std::uint32_t i = first; i < first + count; ++i) {
    const char* n = pool.data() + names[i];
    if (hidden.contains(platform::pathFromNative(n, qsizetype(std::strlen(n))))) kinds[i] |= kHidden;
  }
}

bool Catalog::walkTree(const QString& path, std::uint32_t folder, const std::atomic<bool>* cancel,
                       CatalogProgress* progress, QStringList* errors) {
  struct Sub {
    std::uint32_t entry;
    EntryStat stat;
  };
  // One frame per open folder. subs holds the folder entries in the order they were appended, and
  // scan is where the search for the next sub-folder starts, so a folder reported before an
  // already-matched sibling is not found and is skipped.
  struct Frame {
    std::uint32_t folder;
    std::vector<Sub> subs;
    std::size_t scan = 0;
    bool hasHiddenList = false;
  };
  std::vector<Frame> stack;
  const std::int64_t started = nowNs();
  platform::WalkOptions options;
  options.readAhead = true;
  options.statFilesAhead = true;
  options.statAllAhead = true;
  options.cancel = cancel;
  DirectoryWalker walker(options);

  walker.onFolder = [&](const QString& sub, int depth) {
    if (depth == 0) {
      // The root's frame reuses the folder created by addRoot; its entries start at the current
      // end of the arrays.
      stack.push_back({folder, {}, 0, false});
      m_folders[folder].first = std::uint32_t(m_entryName.size());
      return FolderAction::Enter;
    }
    // Trimming the stack to the depth makes back() the frame of `sub`'s parent.
    stack.resize(std::size_t(depth));
    Frame& parent = stack.back();
    const QByteArray name = platform::nativePath(lastComponent(sub));
    for (std::size_t k = parent.scan; k < parent.subs.size(); ++k) {
      const Sub& s = parent.subs[k];
      if (std::strcmp(m_names.data() + m_entryName[s.entry], name.constData()) != 0) continue;
      parent.scan = k + 1;
      const std::uint32_t child = newFolder(parent.folder, m_entryName[s.entry], s.stat, started);
      // The parent's entry now holds the child's folder index, which links the entry to its
      // folder.
      m_entrySize[s.entry] = child;
      if (progress) progress->folders.fetch_add(1, std::memory_order_relaxed);
      stack.push_back({child, {}, 0, false});
      return FolderAction::Enter;
    }
    // A folder that does not match any entry listed in its parent is not entered.
    return FolderAction::Skip;
  };
  walker.onEntry = [&](const WalkEntry& e) {
    Frame& top = stack.back();
    const char* raw = e.rawName();
    const std::size_t len = std::strlen(raw);
    const EntryStat& st = e.stat();
    std::uint8_t bits = kindBits(e.kind(), st);
    // Names starting with '.' are hidden from the start; the folder's hidden list can add more
    // entries.
    if (raw[0] == '.') bits |= kHidden;
    // The list is only noted here and applied in onFolderDone, because the names it lists may be
    // appended after it.
    if (len == 7 && std::memcmp(raw, ".hidden", 7) == 0) top.hasHiddenList = true;
    const std::uint32_t index = std::uint32_t(m_entryName.size());
    appendEntry(raw, len, bits, st);
    ++m_folders[top.folder].count;
    ++m_liveEntries;
    if (e.isFolder()) top.subs.push_back({index, st});
    if (progress) progress->entries.fetch_add(1, std::memory_order_relaxed);
    return true;
  };
  walker.onFolderDone = [&](const QString& done, int depth) {
    // A skipped folder has no frame of its own, so the parent's frame must not be popped.
    if (stack.size() != std::size_t(depth) + 1) return;  // a folder that was skipped
    const Frame& top = stack.back();
    const Folder& f = m_folders[top.folder];
    if (top.hasHiddenList) markHiddenList(done, f.first, f.count, m_entryName, m_names, m_entryKind);
    if (m_watcher) watchFolder(top.folder);
    stack.pop_back();
  };
  walker.onError = [&](const QString& where, const QString& why) {
    if (errors) *errors << where + ": " + why;
  };
  const bool ok = walker.walk(path);
  // Set even when the walk fails, because entries were appended either way.
  m_changed = true;
  return ok && !walker.brokeOff();
}

bool Catalog::build(const QStringList& roots, const std::atomic<bool>* cancel, CatalogProgress* progress,
                    QStringList* errors) {
  *this = Catalog();
  m_builtAtNs = nowNs();
  bool any = false;
  for (const QString& root : roots) {
    if (!addRoot(root, cancel, progress, errors)) {
      // A cancelled build leaves an empty catalog; any other failed root is skipped while the
      // remaining roots are still added.
      if (cancel && cancel->load()) {
        *this = Catalog();
        return false;
      }
      continue;
    }
    any = true;
  }
  m_changed = true;
  return any;
}

bool Catalog::addRoot(const QString& root, const std::atomic<bool>* cancel, CatalogProgress* progress,
                      QStringList* errors) {
  const QString path = DirectoryWalker::folderPath(root);
  // A path that is already covered needs no walk and counts as success.
  if (covers(path)) return true;
  const EntryStat st = platform::statPathFollowingLinks(path);
  if (!st.ok || st.kind != EntryKind::Folder) {
    // A path that exists but is not a folder is reported with ENOTDIR.
    if (errors) *errors << path + ": " + platform::systemErrorText(st.ok ? ENOTDIR : st.error);
    return false;
  }
  // Roots inside the new one are taken into it.
  for (const std::uint32_t r : std::vector<std::uint32_t>(m_roots))
    if (folderPath(r).startsWith(path)) drop(r);
  // When addRoot is used without build, the first root sets the build time.
  if (m_builtAtNs == 0) m_builtAtNs = nowNs();
  const QByteArray native = platform::nativePath(path);
  // The root's name is its whole native path, which folderPath relies on to produce absolute
  // paths.
  const std::uint32_t name = appendName(native.constData(), std::size_t(native.size()));
  const std::uint32_t folder = newFolder(kNone, name, st, nowNs());
  m_roots.push_back(folder);
  if (!walkTree(path, folder, cancel, progress, errors)) {
    // A failed or cancelled walk removes the root again, with everything it had appended.
    drop(folder);
    return false;
  }
  return true;
}


namespace testseam {
// Sets the settle time read by newFolder, for example 0 so that no status-change time is replaced
// by kMustRead.
void setCatalogSettleTime(std::int64_t ns) { g_settleNs = ns; }
}  // namespace testseam

}  // namespace vantorim::search
