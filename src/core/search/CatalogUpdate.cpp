/*
 * Keeps the in-memory catalog in step with the disk. refresh drains watcher events, gathers the
 * folders in scope, keeps those that are unwatched or dirty, and passes them to checkFolders.
 * checkFolders compares each folder's inode and status change time on several threads, then calls
 * reread one folder at a time. reread appends a fresh entry slice for a folder, keeps unchanged
 * subfolders and walks new ones; dropped folders and abandoned slices stay in the arrays until
 * compact rebuilds them with new folder numbers. watch adds one watch per live folder, and
 * takeEvents turns watch events into kDirty flags that the next refresh acts on.
 */
#include "core/search/Catalog.h"

#include "core/platform/DirectoryWalker.h"
#include "core/platform/FolderWatcher.h"
#include "core/platform/NativePath.h"
#include "core/search/CatalogInternal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

// Keeping the catalog current: folders checked by their change time and read
// again, space given back, watches and their events.

namespace vantorim::search {

using platform::DirectoryWalker;
using platform::EntryKind;
using platform::EntryStat;
using platform::FolderAction;
using platform::WalkEntry;
using namespace catalog;

// ---------------------------------------------------------------- keeping current

void Catalog::collectSubtree(std::uint32_t folder, std::vector<std::uint32_t>& out) const {
  // Depth-first with an explicit stack, so out lists each folder before its subfolders. A folder
  // entry's size slot holds the child folder's index, or kNone when it has no child folder record.
  // Entries are scanned backwards so children are popped in entry order.
  std::vector<std::uint32_t> todo{folder};
  while (!todo.empty()) {
    const std::uint32_t f = todo.back();
    todo.pop_back();
    out.push_back(f);
    const Folder& rec = m_folders[f];
    for (std::uint32_t i = rec.first + rec.count; i-- > rec.first;)
      if (EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder && m_entrySize[i] != std::int64_t(kNone))
        todo.push_back(std::uint32_t(m_entrySize[i]));
  }
}

// Marks the whole subtree dead and releases its watches and live counts. Its entries stay in the
// arrays until compact.
void Catalog::drop(std::uint32_t folder) {
  std::vector<std::uint32_t> subtree;
  collectSubtree(folder, subtree);
  for (const std::uint32_t f : subtree) {
    Folder& rec = m_folders[f];
    // A folder already dead is skipped, so counts are never decremented twice for it.
    if (rec.flags & kDead) continue;
    rec.flags |= kDead;
    if (rec.watch >= 0) {
      if (m_watcher) m_watcher->remove(rec.watch);
      m_watchToFolder.erase(rec.watch);
      rec.watch = -1;
      --m_watchedFolders;
    }
    --m_liveFolders;
    m_liveEntries -= rec.count;
  }
  // Only has an effect when the dropped folder is a root.
  m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), folder), m_roots.end());
  m_changed = true;
}

bool Catalog::reread(std::uint32_t folder) {
  const QString path = folderPath(folder);
  const bool isRoot = m_folders[folder].parent == kNone;
  // A root is statted through links, so a root given as a link stays valid; inner folders are
  // statted as they are.
  const EntryStat st = isRoot ? platform::statPathFollowingLinks(path) : platform::statPath(path);
  // Taken before the read, so a change made during the read gives a later change time than the one
  // the read accepts.
  const std::int64_t started = nowNs();
  m_changed = true;
  if (!st.ok || st.kind != EntryKind::Folder || st.inode != m_folders[folder].inode ||
      st.device != m_folders[folder].device) {
    // Gone or replaced: its parent shows the change and reads it anew.
    const std::uint32_t parent = m_folders[folder].parent;
    if (isRoot) {
      // A root replaced by another folder is walked again from scratch.
      drop(folder);
      if (st.ok && st.kind == EntryKind::Folder) addRoot(path);
      return true;
    }
    // Its entry in the parent goes when the parent is read again.
    const Folder& p = m_folders[parent];
    // Clears the parent's pointer so no live entry refers to the dead folder.
    for (std::uint32_t i = p.first; i < p.first + p.count; ++i)
      if (m_entrySize[i] == std::int64_t(folder) && EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder)
        m_entrySize[i] = kNone;
    drop(folder);
    // The second pass of checkFolders rereads a folder marked here.
    m_folders[parent].flags |= kDirty;
    return true;
  }
  // The old subfolders by name, to keep what did not change.
  const Folder old = m_folders[folder];
  std::unordered_map<std::string, std::uint32_t> oldChildren;
  for (std::uint32_t i = old.first; i < old.first + old.count; ++i)
    if (EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder && m_entrySize[i] != std::int64_t(kNone))
      oldChildren.emplace(m_names.data() + m_entryName[i], std::uint32_t(m_entrySize[i]));

  struct NewSub {
    std::uint32_t entry;
    EntryStat stat;
  };
  std::vector<NewSub> newSubs;
  std::vector<std::uint32_t> kept;
  // The new slice is appended at the end; the old slice becomes waste that compactIfWasteful
  // counts.
  const std::uint32_t first = std::uint32_t(m_entryName.size());
  std::uint32_t count = 0;
  bool hasHiddenList = false;
  platform::WalkOptions options;
  options.recursive = false;
  DirectoryWalker walker(options);
  walker.onEntry = [&](const WalkEntry& e) {
    const char* raw = e.rawName();
    const std::size_t len = std::strlen(raw);
    const EntryStat& es = e.stat();
    std::uint8_t bits = kindBits(e.kind(), es);
    if (raw[0] == '.') bits |= kHidden;
    // An exact ".hidden" entry triggers markHiddenList once the read is done.
    if (len == 7 && std::memcmp(raw, ".hidden", 7) == 0) hasHiddenList = true;
    const std::uint32_t index = std::uint32_t(m_entryName.size());
    appendEntry(raw, len, bits, es);
    ++count;
    if (e.isFolder()) {
      const auto it = oldChildren.find(std::string(raw, len));
      // A subfolder is kept only with the same name and inode and while still live. A different
      // folder now under the old name is treated as new.
      if (it != oldChildren.end() && es.ok && m_folders[it->second].inode == es.inode &&
          !(m_folders[it->second].flags & kDead)) {
        m_entrySize[index] = it->second;
        kept.push_back(it->second);
        // Removing the match leaves only vanished subfolders in oldChildren; they are dropped
        // below.
        oldChildren.erase(it);
      } else {
        newSubs.push_back({index, es});
      }
    }
    return true;
  };
  const bool read = walker.walk(path);
  Folder& rec = m_folders[folder];
  // Truncating the arrays back to first discards the partial slice. Every subfolder, kept ones
  // included, is dropped. kMustRead makes the next check read it again.
  if (!read) {
    // Unreadable now: it keeps no entries until it can be read again.
    m_entryName.resize(first);
    m_entryKind.resize(first);
    m_entrySize.resize(first);
    m_entryWrite.resize(first);
    m_entryAccess.resize(first);
    m_entryCreated.resize(first);
    for (const auto& [name, child] : oldChildren) drop(child);
    for (const std::uint32_t child : kept) drop(child);
    m_liveEntries -= rec.count;
    rec.first = first;
    rec.count = 0;
    rec.changeNs = kMustRead;
    rec.checkedNs = started;
    rec.flags &= ~kDirty;
    return true;
  }
  for (const auto& [name, child] : oldChildren) drop(child);
  // Its own entry in its parent shows the folder's new times.
  if (!isRoot) {
    const Folder& p = m_folders[rec.parent];
    for (std::uint32_t i = p.first; i < p.first + p.count; ++i)
      if (m_entrySize[i] == std::int64_t(folder) && EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder) {
        m_entryWrite[i] = st.lastWriteNs;
        m_entryAccess[i] = st.lastAccessNs;
        m_entryCreated[i] = st.createdNs();
        break;
      }
  }
  m_liveEntries += count;
  m_liveEntries -= old.count;
  rec.first = first;
  rec.count = count;
  // A change time within the settle window of the read is not kept, because a later change in that
  // same time step would compare equal in checkFolders. kMustRead forces the next check to read
  // the folder instead.
  rec.changeNs = st.statusChangeNs < started - g_settleNs.load() ? st.statusChangeNs : kMustRead;
  rec.checkedNs = started;
  rec.flags &= ~kDirty;
  if (hasHiddenList) markHiddenList(path, first, count, m_entryName, m_names, m_entryKind);
  for (const NewSub& s : newSubs) {
    const char* name = m_names.data() + m_entryName[s.entry];
    const std::uint32_t child = newFolder(folder, m_entryName[s.entry], s.stat, started);
    m_entrySize[s.entry] = child;
    // New subfolders are walked in full, with the path ending in '/'.
    walkTree(path + platform::pathFromNative(name, qsizetype(std::strlen(name))) + '/', child, nullptr, nullptr,
             nullptr);
  }
  return true;
}

std::uint64_t Catalog::checkFolders(const std::vector<std::uint32_t>& folders, int threads) {
  if (folders.empty()) return 0;
  // Paths first (parents are built before their children), then one status
  // read per folder on every core.
  std::vector<QString> paths(folders.size());
  std::unordered_map<std::uint32_t, std::size_t> at;
  at.reserve(folders.size());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::uint32_t f = folders[i];
    const Folder& rec = m_folders[f];
    // The path comes from the parent's path when the parent appears earlier in the list, otherwise
    // from folderPath. This relies on parents being listed before their children.
    const auto parent = rec.parent == kNone ? at.end() : at.find(rec.parent);
    if (parent == at.end()) {
      paths[i] = folderPath(f);
    } else {
      const char* name = m_names.data() + rec.name;
      paths[i] = paths[parent->second] + platform::pathFromNative(name, qsizetype(std::strlen(name))) + '/';
    }
    at.emplace(f, i);
  }
  // One byte per folder, so threads writing different indexes never share a packed bit.
  std::vector<std::uint8_t> changed(folders.size(), 0);
  const std::int64_t checked = nowNs();
  const auto work = [&](std::size_t from, std::size_t step) {
    for (std::size_t i = from; i < folders.size(); i += step) {
      const Folder& rec = m_folders[folders[i]];
      // Dirty or must-read folders are marked changed without a stat.
      if ((rec.flags & kDirty) || rec.changeNs == kMustRead) {
        changed[i] = 1;
        continue;
      }
      const EntryStat st =
          rec.parent == kNone ? platform::statPathFollowingLinks(paths[i]) : platform::statPath(paths[i]);
      changed[i] = !st.ok || st.kind != EntryKind::Folder || st.inode != rec.inode ||
                   st.statusChangeNs != rec.changeNs;
    }
  };
  // At most one thread per 256 folders. For example, 1000 folders give (1000+255)/256 = 4, so at
  // most four threads.
  const int n = std::min<int>(threadCount(threads), int((folders.size() + 255) / 256));
  std::vector<std::thread> pool;
  for (int t = 1; t < n; ++t) {
    try {
      // Thread t checks indexes t, t+n, t+2n and so on; a failed start stops further threads.
      pool.emplace_back(work, std::size_t(t), std::size_t(n));
    } catch (const std::system_error&) {
      break;
    }
  }
  // The main thread checks with the stride of the threads actually started, then covers the
  // strides of threads that did not start. Every index is checked even when fewer than n threads
  // ran.
  const std::size_t step = pool.size() + 1;
  work(0, step);
  // Indexes not taken by a thread that could not start.
  for (std::size_t t = step; t < std::size_t(n); ++t) work(t, std::size_t(n));
  for (std::thread& t : pool) t.join();

  // reread changes the shared arrays, so it runs on this thread only, after every worker has
  // joined.
  std::uint64_t reread = 0;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    Folder& rec = m_folders[folders[i]];
    // Folders dropped by an earlier reread in this loop are skipped.
    if (rec.flags & kDead) continue;
    if (!changed[i]) {
      rec.checkedNs = checked;
      continue;
    }
    this->reread(folders[i]);
    ++reread;
  }
  // A folder whose parent was found gone marks the parent for reading.
  for (std::size_t i = 0; i < folders.size(); ++i) {
    Folder& rec = m_folders[folders[i]];
    if (!(rec.flags & kDead) && (rec.flags & kDirty)) {
      this->reread(folders[i]);
      ++reread;
    }
  }
  return reread;
}

std::uint64_t Catalog::refresh(const QStringList& folders, int threads) {
  // Taken first, so folders reported by the watcher are already dirty.
  takeEvents();
  std::vector<std::uint32_t> scope;
  if (folders.isEmpty()) {
    for (const std::uint32_t r : m_roots) collectSubtree(r, scope);
  } else {
    for (const QString& f : folders) {
      const std::uint32_t at = locate(f, true);
      // A folder that locate does not find is skipped.
      if (at != kNone) collectSubtree(at, scope);
    }
  }
  std::vector<std::uint32_t> check;
  for (const std::uint32_t f : scope)
    if (!(m_folders[f].flags & kWatched) || (m_folders[f].flags & kDirty)) check.push_back(f);
  std::sort(check.begin(), check.end());
  // Overlapping requested folders would otherwise be checked twice.
  check.erase(std::unique(check.begin(), check.end()), check.end());
  const std::uint64_t reread = checkFolders(check, threads);
  compactIfWasteful();
  return reread;
}

void Catalog::compactIfWasteful() {
  // For example, with 10,000 live entries compaction runs once the entry arrays hold more than
  // 24,096 entries.
  if (m_entryName.size() > 2 * m_liveEntries + 4096 || m_folders.size() > 2 * m_liveFolders + 1024) compact();
}

void Catalog::compact() {
  // Maps old folder numbers to new ones; dead folders map to kNone.
  std::vector<std::uint32_t> renumber(m_folders.size(), kNone);
  std::vector<Folder> folders;
  folders.reserve(m_liveFolders);
  for (std::uint32_t f = 0; f < m_folders.size(); ++f)
    if (!(m_folders[f].flags & kDead)) {
      renumber[f] = std::uint32_t(folders.size());
      folders.push_back(m_folders[f]);
    }
  std::vector<std::uint32_t> names;
  std::vector<std::uint8_t> kinds;
  std::vector<std::int64_t> sizes, writes, accesses, created;
  std::vector<char> pool;
  names.reserve(m_liveEntries);
  kinds.reserve(m_liveEntries);
  sizes.reserve(m_liveEntries);
  writes.reserve(m_liveEntries);
  accesses.reserve(m_liveEntries);
  created.reserve(m_liveEntries);
  const auto copyName = [&](std::uint32_t offset) {
    const char* n = m_names.data() + offset;
    const std::uint32_t at = std::uint32_t(pool.size());
    pool.insert(pool.end(), n, n + std::strlen(n) + 1);
    return at;
  };
  for (Folder& f : folders) {
    // Only roots copy their own name. A non-root gets its name from its parent's entry when that
    // entry is copied, in whatever order the two are processed.
    if (f.parent == kNone) f.name = copyName(f.name);
    else f.parent = renumber[f.parent];
    const std::uint32_t first = std::uint32_t(names.size());
    for (std::uint32_t i = f.first; i < f.first + f.count; ++i) {
      names.push_back(copyName(m_entryName[i]));
      kinds.push_back(m_entryKind[i]);
      std::int64_t size = m_entrySize[i];
      if (EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder && size != std::int64_t(kNone)) {
        // An entry pointing at a dead child becomes kNone.
        const std::uint32_t child = renumber[std::size_t(size)];
        size = child;
        if (child != kNone) folders[child].name = names.back();
      }
      sizes.push_back(size);
      writes.push_back(m_entryWrite[i]);
      accesses.push_back(m_entryAccess[i]);
      created.push_back(m_entryCreated[i]);
    }
    f.first = first;
  }
  // Dead roots were already removed by drop, so every root has a new number.
  for (std::uint32_t& r : m_roots) r = renumber[r];
  // Rebuilt because the watch map holds folder numbers.
  m_watchToFolder.clear();
  for (std::uint32_t f = 0; f < folders.size(); ++f)
    if (folders[f].watch >= 0) m_watchToFolder[folders[f].watch] = f;
  m_folders = std::move(folders);
  m_entryName = std::move(names);
  m_entryKind = std::move(kinds);
  m_entrySize = std::move(sizes);
  m_entryWrite = std::move(writes);
  m_entryAccess = std::move(accesses);
  m_entryCreated = std::move(created);
  m_names = std::move(pool);
  recount();
}

// ---------------------------------------------------------------- watches

void Catalog::watchFolder(std::uint32_t folder) {
  Folder& rec = m_folders[folder];
  if (!m_watcher || rec.watch >= 0 || (rec.flags & kDead)) return;
  // The limit is queried once per process; zero means no limit is applied.
  static const std::uint64_t limit = platform::FolderWatcher::userWatchLimit();
  if (limit != 0 && m_watchedFolders >= limit) return;
  int error = 0;
  const int wd = m_watcher->add(folderPath(folder), &error);
  if (wd < 0) return;
  // The same folder reached twice (a bind mount) shares one watch.
  if (const auto it = m_watchToFolder.find(wd); it != m_watchToFolder.end() && it->second != folder) return;
  rec.watch = wd;
  rec.flags |= kWatched;
  m_watchToFolder[wd] = folder;
  ++m_watchedFolders;
}

// Creates the watcher on first use. If it is not valid, the catalog keeps no watcher and 0 is
// returned.
std::uint64_t Catalog::watch() {
  if (!m_watcher) {
    m_watcher = std::make_unique<platform::FolderWatcher>();
    if (!m_watcher->valid()) {
      m_watcher.reset();
      return 0;
    }
  }
  std::vector<std::uint32_t> all;
  for (const std::uint32_t r : m_roots) collectSubtree(r, all);
  std::sort(all.begin(), all.end());
  for (const std::uint32_t f : all) watchFolder(f);
  // What changed before its watch began is found by its change time.
  checkFolders(all, 0);
  return m_watchedFolders;
}

// Gives the watcher's descriptor, or -1 without a watcher.
int Catalog::watchDescriptor() const { return m_watcher ? m_watcher->fd() : -1; }

void Catalog::takeEvents() {
  if (!m_watcher) return;
  for (const platform::FolderWatcher::Event& e : m_watcher->readEvents()) {
    // Events were lost, so every live folder is marked dirty and checked on the next refresh.
    if (e.what & platform::FolderWatcher::Overflow) {
      for (Folder& f : m_folders)
        if (!(f.flags & kDead)) f.flags |= kDirty;
      continue;
    }
    const auto it = m_watchToFolder.find(e.watch);
    // Events for watches no longer mapped are ignored.
    if (it == m_watchToFolder.end()) continue;
    Folder& rec = m_folders[it->second];
    rec.flags |= kDirty;
    // The watch is forgotten without a remove call. The parent is marked dirty so its reread finds
    // the folder gone.
    if (e.what & platform::FolderWatcher::FolderGone) {
      rec.flags &= ~kWatched;
      rec.watch = -1;
      m_watchToFolder.erase(it);
      --m_watchedFolders;
      if (rec.parent != kNone) m_folders[rec.parent].flags |= kDirty;
    }
  }
}

}  // namespace vantorim::search
