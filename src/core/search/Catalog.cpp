#include "core/search/Catalog.h"

#include "core/common/LogCategories.h"
#include "core/platform/Attributes.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FolderWatcher.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/SpecialFolders.h"
#include "core/search/SearchTargets.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

namespace vantorim::search {

using platform::DirectoryWalker;
using platform::EntryKind;
using platform::EntryStat;
using platform::FolderAction;
using platform::WalkEntry;

namespace {

constexpr std::uint8_t kKindMask = 0x03;
constexpr std::uint8_t kReadOnly = 0x04;
constexpr std::uint8_t kHidden = 0x08;
// System and archive as last read, for entries of watched folders (a change
// of them marks the folder, which is then read again without these bits);
// never saved.
constexpr std::uint8_t kDosKnown = 0x10;
constexpr std::uint8_t kSystem = 0x20;
constexpr std::uint8_t kArchive = 0x40;
constexpr std::uint8_t kSavedBits = kKindMask | kReadOnly | kHidden;

constexpr std::uint32_t kDead = 0x1;
constexpr std::uint32_t kDirty = 0x2;
constexpr std::uint32_t kWatched = 0x4;

// A folder changed this close before it was read may change again within the
// same tick of its clock without its change time moving: it is read again at
// the next check.
std::atomic<std::int64_t> g_settleNs{2'000'000'000LL};
constexpr std::int64_t kMustRead = std::numeric_limits<std::int64_t>::min();

constexpr char kMagic[8] = {'V', 'T', 'M', 'C', 'A', 'T', 'L', 'G'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kByteOrder = 0x01020304;
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 4 * 4;
constexpr std::size_t kFolderRecord = 4 * 4 + 8 * 4;
constexpr std::size_t kEntryRecord = 4 + 1 + 8 * 4;

std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::uint8_t kindBits(EntryKind kind, const EntryStat& st) {
  std::uint8_t bits = std::uint8_t(kind);
  if (st.ok && (st.mode & 0222) == 0) bits |= kReadOnly;
  return bits;
}

QString lastComponent(const QString& folder) {
  const qsizetype end = folder.endsWith('/') ? folder.size() - 1 : folder.size();
  const qsizetype slash = folder.lastIndexOf('/', end - 1);
  return folder.mid(slash + 1, end - slash - 1);
}

int threadCount(int wanted) {
  if (wanted > 0) return wanted;
  return std::max(1, QThread::idealThreadCount());
}

template <typename T>
void put(QByteArray& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
template <typename T>
void putArray(QByteArray& out, const std::vector<T>& values) {
  if (!values.empty()) out.append(reinterpret_cast<const char*>(values.data()), qsizetype(values.size() * sizeof(T)));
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
    if (f.startsWith(root)) return root;
  }
  return {};
}

bool Catalog::covers(const TSearchCriteria& criteria) const {
  const TTargetSearch s(criteria);
  if (s.Targets.empty()) return false;
  for (const TTargetFolder& t : s.Targets)
    if (!covers(t.Folder)) return false;
  return true;
}

std::uint64_t Catalog::memoryBytes() const {
  return m_folders.capacity() * sizeof(Folder) + m_roots.capacity() * 4 + m_entryName.capacity() * 4 +
         m_entryKind.capacity() + (m_entrySize.capacity() + m_entryWrite.capacity() + m_entryAccess.capacity() +
                                   m_entryCreated.capacity()) * 8 + m_names.capacity() +
         m_watchToFolder.size() * 2 * sizeof(std::pair<int, std::uint32_t>);
}

std::int64_t Catalog::currentAtNs() const {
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
  for (std::uint32_t f = folder; f != kNone; f = m_folders[f].parent) chain.push_back(f);
  QString path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const char* name = m_names.data() + m_folders[*it].name;
    path += platform::pathFromNative(name, qsizetype(std::strlen(name)));
    if (!path.endsWith('/')) path += '/';
  }
  return path;
}

std::uint32_t Catalog::appendName(const char* bytes, std::size_t size) {
  const std::uint32_t at = std::uint32_t(m_names.size());
  m_names.insert(m_names.end(), bytes, bytes + size);
  m_names.push_back('\0');
  return at;
}

void Catalog::appendEntry(const char* name, std::size_t size, std::uint8_t bits, const EntryStat& st) {
  m_entryName.push_back(appendName(name, size));
  m_entryKind.push_back(bits);
  const EntryKind kind = EntryKind(bits & kKindMask);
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
  f.changeNs = st.ok && st.statusChangeNs < walkStartNs - g_settleNs.load() ? st.statusChangeNs : kMustRead;
  f.checkedNs = walkStartNs;
  f.device = st.device;
  f.inode = st.inode;
  m_folders.push_back(f);
  ++m_liveFolders;
  return std::uint32_t(m_folders.size() - 1);
}

void Catalog::recount() {
  m_liveFolders = 0;
  m_liveEntries = 0;
  for (const Folder& f : m_folders)
    if (!(f.flags & kDead)) {
      ++m_liveFolders;
      m_liveEntries += f.count;
    }
}

// ---------------------------------------------------------------- walking

// Names listed in a folder's ".hidden" file are hidden as well.
static void markHiddenList(const QString& path, std::uint32_t first, std::uint32_t count,
                           const std::vector<std::uint32_t>& names, const std::vector<char>& pool,
                           std::vector<std::uint8_t>& kinds) {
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
  options.cancel = cancel;
  DirectoryWalker walker(options);

  walker.onFolder = [&](const QString& sub, int depth) {
    if (depth == 0) {
      stack.push_back({folder, {}, 0, false});
      m_folders[folder].first = std::uint32_t(m_entryName.size());
      return FolderAction::Enter;
    }
    stack.resize(std::size_t(depth));
    Frame& parent = stack.back();
    const QByteArray name = platform::nativePath(lastComponent(sub));
    for (std::size_t k = parent.scan; k < parent.subs.size(); ++k) {
      const Sub& s = parent.subs[k];
      if (std::strcmp(m_names.data() + m_entryName[s.entry], name.constData()) != 0) continue;
      parent.scan = k + 1;
      const std::uint32_t child = newFolder(parent.folder, m_entryName[s.entry], s.stat, started);
      m_entrySize[s.entry] = child;
      if (progress) progress->folders.fetch_add(1, std::memory_order_relaxed);
      stack.push_back({child, {}, 0, false});
      return FolderAction::Enter;
    }
    return FolderAction::Skip;
  };
  walker.onEntry = [&](const WalkEntry& e) {
    Frame& top = stack.back();
    const char* raw = e.rawName();
    const std::size_t len = std::strlen(raw);
    const EntryStat& st = e.stat();
    std::uint8_t bits = kindBits(e.kind(), st);
    if (raw[0] == '.') bits |= kHidden;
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
  if (covers(path)) return true;
  const EntryStat st = platform::statPathFollowingLinks(path);
  if (!st.ok || st.kind != EntryKind::Folder) {
    if (errors) *errors << path + ": " + platform::systemErrorText(st.ok ? ENOTDIR : st.error);
    return false;
  }
  // Roots inside the new one are taken into it.
  for (const std::uint32_t r : std::vector<std::uint32_t>(m_roots))
    if (folderPath(r).startsWith(path)) drop(r);
  if (m_builtAtNs == 0) m_builtAtNs = nowNs();
  const QByteArray native = platform::nativePath(path);
  const std::uint32_t name = appendName(native.constData(), std::size_t(native.size()));
  const std::uint32_t folder = newFolder(kNone, name, st, nowNs());
  m_roots.push_back(folder);
  if (!walkTree(path, folder, cancel, progress, errors)) {
    drop(folder);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- keeping current

void Catalog::collectSubtree(std::uint32_t folder, std::vector<std::uint32_t>& out) const {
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

void Catalog::drop(std::uint32_t folder) {
  std::vector<std::uint32_t> subtree;
  collectSubtree(folder, subtree);
  for (const std::uint32_t f : subtree) {
    Folder& rec = m_folders[f];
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
  m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), folder), m_roots.end());
  m_changed = true;
}

bool Catalog::reread(std::uint32_t folder) {
  const QString path = folderPath(folder);
  const bool isRoot = m_folders[folder].parent == kNone;
  const EntryStat st = isRoot ? platform::statPathFollowingLinks(path) : platform::statPath(path);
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
    for (std::uint32_t i = p.first; i < p.first + p.count; ++i)
      if (m_entrySize[i] == std::int64_t(folder) && EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder)
        m_entrySize[i] = kNone;
    drop(folder);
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
    if (len == 7 && std::memcmp(raw, ".hidden", 7) == 0) hasHiddenList = true;
    const std::uint32_t index = std::uint32_t(m_entryName.size());
    appendEntry(raw, len, bits, es);
    ++count;
    if (e.isFolder()) {
      const auto it = oldChildren.find(std::string(raw, len));
      if (it != oldChildren.end() && es.ok && m_folders[it->second].inode == es.inode &&
          !(m_folders[it->second].flags & kDead)) {
        m_entrySize[index] = it->second;
        kept.push_back(it->second);
        oldChildren.erase(it);
      } else {
        newSubs.push_back({index, es});
      }
    }
    return true;
  };
  const bool read = walker.walk(path);
  Folder& rec = m_folders[folder];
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
  rec.changeNs = st.statusChangeNs < started - g_settleNs.load() ? st.statusChangeNs : kMustRead;
  rec.checkedNs = started;
  rec.flags &= ~kDirty;
  if (hasHiddenList) markHiddenList(path, first, count, m_entryName, m_names, m_entryKind);
  for (const NewSub& s : newSubs) {
    const char* name = m_names.data() + m_entryName[s.entry];
    const std::uint32_t child = newFolder(folder, m_entryName[s.entry], s.stat, started);
    m_entrySize[s.entry] = child;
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
    const auto parent = rec.parent == kNone ? at.end() : at.find(rec.parent);
    if (parent == at.end()) {
      paths[i] = folderPath(f);
    } else {
      const char* name = m_names.data() + rec.name;
      paths[i] = paths[parent->second] + platform::pathFromNative(name, qsizetype(std::strlen(name))) + '/';
    }
    at.emplace(f, i);
  }
  std::vector<std::uint8_t> changed(folders.size(), 0);
  const std::int64_t checked = nowNs();
  const auto work = [&](std::size_t from, std::size_t step) {
    for (std::size_t i = from; i < folders.size(); i += step) {
      const Folder& rec = m_folders[folders[i]];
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
  const int n = std::min<int>(threadCount(threads), int((folders.size() + 255) / 256));
  std::vector<std::thread> pool;
  for (int t = 1; t < n; ++t) {
    try {
      pool.emplace_back(work, std::size_t(t), std::size_t(n));
    } catch (const std::system_error&) {
      break;
    }
  }
  const std::size_t step = pool.size() + 1;
  work(0, step);
  // Indexes not taken by a thread that could not start.
  for (std::size_t t = step; t < std::size_t(n); ++t) work(t, std::size_t(n));
  for (std::thread& t : pool) t.join();

  std::uint64_t reread = 0;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    Folder& rec = m_folders[folders[i]];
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
  takeEvents();
  std::vector<std::uint32_t> scope;
  if (folders.isEmpty()) {
    for (const std::uint32_t r : m_roots) collectSubtree(r, scope);
  } else {
    for (const QString& f : folders) {
      const std::uint32_t at = locate(f, true);
      if (at != kNone) collectSubtree(at, scope);
    }
  }
  std::vector<std::uint32_t> check;
  for (const std::uint32_t f : scope)
    if (!(m_folders[f].flags & kWatched) || (m_folders[f].flags & kDirty)) check.push_back(f);
  std::sort(check.begin(), check.end());
  check.erase(std::unique(check.begin(), check.end()), check.end());
  const std::uint64_t reread = checkFolders(check, threads);
  compactIfWasteful();
  return reread;
}

void Catalog::compactIfWasteful() {
  if (m_entryName.size() > 2 * m_liveEntries + 4096 || m_folders.size() > 2 * m_liveFolders + 1024) compact();
}

void Catalog::compact() {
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
    if (f.parent == kNone) f.name = copyName(f.name);
    else f.parent = renumber[f.parent];
    const std::uint32_t first = std::uint32_t(names.size());
    for (std::uint32_t i = f.first; i < f.first + f.count; ++i) {
      names.push_back(copyName(m_entryName[i]));
      kinds.push_back(m_entryKind[i]);
      std::int64_t size = m_entrySize[i];
      if (EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder && size != std::int64_t(kNone)) {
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
  for (std::uint32_t& r : m_roots) r = renumber[r];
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

int Catalog::watchDescriptor() const { return m_watcher ? m_watcher->fd() : -1; }

void Catalog::takeEvents() {
  if (!m_watcher) return;
  for (const platform::FolderWatcher::Event& e : m_watcher->readEvents()) {
    if (e.what & platform::FolderWatcher::Overflow) {
      for (Folder& f : m_folders)
        if (!(f.flags & kDead)) f.flags |= kDirty;
      continue;
    }
    const auto it = m_watchToFolder.find(e.watch);
    if (it == m_watchToFolder.end()) continue;
    Folder& rec = m_folders[it->second];
    rec.flags |= kDirty;
    if (e.what & platform::FolderWatcher::FolderGone) {
      rec.flags &= ~kWatched;
      rec.watch = -1;
      m_watchToFolder.erase(it);
      --m_watchedFolders;
      if (rec.parent != kNone) m_folders[rec.parent].flags |= kDirty;
    }
  }
}

// ---------------------------------------------------------------- queries

std::uint32_t Catalog::locate(const QString& folder, bool refreshOnMiss) {
  const QString path = DirectoryWalker::folderPath(folder);
  std::uint32_t at = kNone;
  QString rootPath;
  for (const std::uint32_t r : m_roots) {
    const QString p = folderPath(r);
    if (path.startsWith(p) && p.size() > rootPath.size()) {
      at = r;
      rootPath = p;
    }
  }
  if (at == kNone) return kNone;
  const QStringList parts = path.mid(rootPath.size()).split('/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const QByteArray name = platform::nativePath(part);
    std::uint32_t next = kNone;
    for (int attempt = 0; attempt < 2 && next == kNone; ++attempt) {
      const Folder& rec = m_folders[at];
      for (std::uint32_t i = rec.first; i < rec.first + rec.count; ++i)
        if (EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder && m_entrySize[i] != std::int64_t(kNone) &&
            std::strcmp(m_names.data() + m_entryName[i], name.constData()) == 0) {
          next = std::uint32_t(m_entrySize[i]);
          break;
        }
      if (next != kNone || !refreshOnMiss || attempt > 0) break;
      // Perhaps made since it was read.
      checkFolders({at}, 1);
      if (m_folders[at].flags & kDead) return kNone;
    }
    if (next == kNone) return kNone;
    at = next;
  }
  return at;
}

CatalogQueryResult Catalog::query(const TSearchCriteria& criteria, const std::function<void(TFileInfo&&)>& onMatch,
                                  const CatalogQueryOptions& options, CatalogQueryStats* stats) {
  CatalogQueryStats local;
  CatalogQueryStats& st = stats ? *stats : local;
  st = {};
  const TTargetSearch s(criteria);
  if (s.Targets.empty()) return CatalogQueryResult::NotCovered;
  takeEvents();
  // Folder numbers stay valid from here to the end of the query: space left
  // by folders read again is given back only now, before any is taken.
  compactIfWasteful();
  // Bring the folders to search up to date first.
  std::vector<std::uint32_t> check;
  // With every folder watched and none marked, nothing needs a check.
  bool allCurrent = m_watcher && m_watchedFolders == m_liveFolders;
  for (std::size_t f = 0; allCurrent && f < m_folders.size(); ++f)
    allCurrent = (m_folders[f].flags & (kDirty | kDead)) != kDirty;
  for (const TTargetFolder& t : s.Targets) {
    const std::uint32_t at = locate(t.Folder, true);
    if (at == kNone) return CatalogQueryResult::NotCovered;
    if (allCurrent) continue;
    std::vector<std::uint32_t> scope;
    if (t.Subfolders) collectSubtree(at, scope);
    else scope.push_back(at);
    for (const std::uint32_t f : scope)
      if (!(m_folders[f].flags & kWatched) || (m_folders[f].flags & kDirty)) check.push_back(f);
  }
  std::sort(check.begin(), check.end());
  check.erase(std::unique(check.begin(), check.end()), check.end());
  st.foldersChecked = check.size();
  st.foldersReread = checkFolders(check, options.threads);

  const bool needFacts =
      s.needsSize() || s.needsTimes() || options.details || (s.AttributesToRead & ffReadonly) != 0;
  const bool needDos = (s.AttributesToRead & (ffSystem | ffArchive)) != 0;
  for (const TTargetFolder& target : s.Targets) {
    const std::uint32_t start = locate(target.Folder, false);
    if (start == kNone) return CatalogQueryResult::NotCovered;
    if (target.Masks.empty()) {
      ++st.foldersVisited;
      continue;
    }
    const bool anyName = std::any_of(target.Masks.begin(), target.Masks.end(),
                                     [](const WildcardMask& m) { return m.matchesEverything(); });
    const int maxDepth = target.MaxLevel > 0 ? int(target.MaxLevel) - 1 : -1;
    struct Visit {
      std::uint32_t folder;
      int depth;
    };
    std::vector<Visit> todo{{start, 0}};
    std::vector<Visit> subs;
    while (!todo.empty()) {
      if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return CatalogQueryResult::Cancelled;
      const Visit v = todo.back();
      todo.pop_back();
      // The folder's path is made only when one of its entries needs it.
      QString folderText;
      const auto folderNow = [&]() -> const QString& {
        if (folderText.isEmpty()) folderText = v.folder == start ? target.Folder : folderPath(v.folder);
        return folderText;
      };
      ++st.foldersVisited;
      const Folder rec = m_folders[v.folder];
      const bool reportEntries = v.depth + 1 >= int(target.MinLevel);
      const bool enterSubfolders = target.Subfolders && (maxDepth < 0 || v.depth < maxDepth);
      const bool watched = (rec.flags & kWatched) && !(rec.flags & kDirty);
      subs.clear();
      for (std::uint32_t i = rec.first; i < rec.first + rec.count; ++i) {
        const char* raw = m_names.data() + m_entryName[i];
        const std::uint8_t kindBits = m_entryKind[i];
        const EntryKind kind = EntryKind(kindBits & kKindMask);
        if (enterSubfolders && kind == EntryKind::Folder && m_entrySize[i] != std::int64_t(kNone))
          subs.push_back({std::uint32_t(m_entrySize[i]), v.depth + 1});
        if (!reportEntries) continue;
        if (!anyName) {
          const std::size_t len = std::strlen(raw);
          bool named = false;
          for (const WildcardMask& m : target.Masks)
            if ((named = m.matches(raw, len))) break;
          if (!named) continue;
        }
        std::uint32_t bits = kind == EntryKind::Folder ? std::uint32_t(ffDirectory) : 0;
        if (kind == EntryKind::Other) bits |= ffSystem;
        if (kindBits & kReadOnly) bits |= ffReadonly;
        if (kindBits & kHidden) bits |= ffHidden;
        QString name;
        QString path;
        const auto pathNow = [&]() -> const QString& {
          if (path.isEmpty()) {
            name = platform::pathFromNative(raw, qsizetype(std::strlen(raw)));
            path = folderNow() + name;
          }
          return path;
        };
        const auto dosBits = [&]() -> std::uint32_t {
          const std::uint8_t k = m_entryKind[i];
          if (watched && (k & kDosKnown))
            return ((k & kSystem) ? std::uint32_t(ffSystem) : 0) | ((k & kArchive) ? std::uint32_t(ffArchive) : 0);
          const std::uint32_t read = platform::readDosBits(pathNow()) & (ffSystem | ffArchive);
          if (watched)
            m_entryKind[i] = std::uint8_t((k & kSavedBits) | kDosKnown | ((read & ffSystem) ? kSystem : 0) |
                                          ((read & ffArchive) ? kArchive : 0));
          return read;
        };
        if (needFacts && !watched) {
          // A write into a file or a change of its mode does not change its
          // folder: read the file's facts afresh.
          const EntryStat fresh = platform::statPath(pathNow());
          if (!fresh.ok) continue;  // gone since its folder was read
          m_entrySize[i] = kind == EntryKind::Folder ? m_entrySize[i] : fresh.size;
          m_entryWrite[i] = fresh.lastWriteNs;
          m_entryAccess[i] = fresh.lastAccessNs;
          m_entryCreated[i] = fresh.createdNs();
          const bool readOnly = (fresh.mode & 0222) == 0;
          m_entryKind[i] = std::uint8_t((m_entryKind[i] & ~kReadOnly) | (readOnly ? kReadOnly : 0));
          bits = (bits & ~std::uint32_t(ffReadonly)) | (readOnly ? std::uint32_t(ffReadonly) : 0);
        }
        // The bits held decide first; system and archive are read only for what passed them.
        const std::uint32_t held = bits & (s.AttributesToRead | ffDirectory);
        if (s.Attribute.ExactMatch ? ((held ^ s.Attribute.Attributes) & ~std::uint32_t(ffSystem | ffArchive)) != 0
                                   : !s.attributesPass(held))
          continue;
        const bool dosNow = needDos && !s.readsFiles();
        if (dosNow) {
          bits |= dosBits();
          if (!s.attributesPass(bits & (s.AttributesToRead | ffDirectory))) continue;
        }
        if (s.readsFiles() && kind != EntryKind::File) continue;
        const std::int64_t size = kind == EntryKind::Folder ? 0 : m_entrySize[i];
        if (s.needsSize() && !s.sizePass(kind == EntryKind::Folder, size)) continue;
        if (s.needsTimes() && !s.timesPass(m_entryCreated[i], m_entryWrite[i], m_entryAccess[i])) continue;
        if (!s.Excluded.empty()) {
          pathNow();
          bool excluded = false;
          for (const ExcludedMask& x : s.Excluded)
            if ((excluded = x.matches(folderNow(), name, rec.device))) break;
          if (excluded) continue;
        }
        QString metaValue;
        if (s.readsFiles()) {
          // A file whose kind cannot carry the metadata asked for is never opened.
          if (!s.Metadata.isEmpty() && !s.Metadata.carriedBy(raw, std::strlen(raw))) continue;
          if (needDos) {
            bits |= dosBits();
            if (!s.attributesPass(bits & (s.AttributesToRead | ffDirectory))) continue;
          }
          if (!s.Metadata.isEmpty() && !s.Metadata.matchesFile(pathNow(), &metaValue)) continue;
          if (!s.Content.isEmpty() && !s.Content.matchesFile(pathNow())) continue;
        }
        pathNow();
        // A result with details shows all its attribute bits, as a walk's does.
        if (options.details && options.attributes && !needDos) bits |= dosBits();
        TFileInfo info;
        info.Name = name;
        info.Folder = folderNow();
        info.Path = path;
        info.Kind = kind;
        info.Level = v.depth + 1;
        info.Attributes = bits;
        info.MetaValue = std::move(metaValue);
        if (options.details) {
          info.Size = size;
          info.Created = platform::dateTimeFromNs(m_entryCreated[i]);
          info.LastAccess = platform::dateTimeFromNs(m_entryAccess[i]);
          info.LastWrite = platform::dateTimeFromNs(m_entryWrite[i]);
          info.Device = rec.device;
        }
        ++st.matches;
        onMatch(std::move(info));
      }
      // Subfolders in the order of their entries: the last pushed is taken first.
      for (auto it = subs.rbegin(); it != subs.rend(); ++it) todo.push_back(*it);
    }
  }
  return CatalogQueryResult::Done;
}

// ---------------------------------------------------------------- saving

QByteArray Catalog::serialize() const {
  Catalog copy;
  const Catalog* c = this;
  const bool compactAlready = m_liveFolders == m_folders.size() && m_liveEntries == m_entryName.size();
  if (!compactAlready) {
    copy.m_folders = m_folders;
    copy.m_roots = m_roots;
    copy.m_entryName = m_entryName;
    copy.m_entryKind = m_entryKind;
    copy.m_entrySize = m_entrySize;
    copy.m_entryWrite = m_entryWrite;
    copy.m_entryAccess = m_entryAccess;
    copy.m_entryCreated = m_entryCreated;
    copy.m_names = m_names;
    copy.m_liveFolders = m_liveFolders;
    copy.m_liveEntries = m_liveEntries;
    copy.compact();
    c = &copy;
  }
  QByteArray out;
  out.reserve(qsizetype(kHeaderSize + c->m_roots.size() * 4 + c->m_folders.size() * kFolderRecord +
                        c->m_entryName.size() * kEntryRecord + c->m_names.size() + 8));
  out.append(kMagic, sizeof kMagic);
  put(out, kVersion);
  put(out, kByteOrder);
  put(out, std::int64_t(m_builtAtNs));
  put(out, std::uint32_t(c->m_roots.size()));
  put(out, std::uint32_t(c->m_folders.size()));
  put(out, std::uint32_t(c->m_entryName.size()));
  put(out, std::uint32_t(c->m_names.size()));
  putArray(out, c->m_roots);
  std::vector<std::uint32_t> u32(c->m_folders.size());
  std::vector<std::int64_t> i64(c->m_folders.size());
  const auto field32 = [&](auto get) {
    for (std::size_t i = 0; i < u32.size(); ++i) u32[i] = get(c->m_folders[i]);
    putArray(out, u32);
  };
  const auto field64 = [&](auto get) {
    for (std::size_t i = 0; i < i64.size(); ++i) i64[i] = std::int64_t(get(c->m_folders[i]));
    putArray(out, i64);
  };
  field32([](const Folder& f) { return f.parent; });
  field32([](const Folder& f) { return f.name; });
  field32([](const Folder& f) { return f.first; });
  field32([](const Folder& f) { return f.count; });
  // A folder marked for reading is saved so that it is read at the next check.
  field64([](const Folder& f) { return (f.flags & kDirty) ? kMustRead : f.changeNs; });
  field64([](const Folder& f) { return f.checkedNs; });
  field64([](const Folder& f) { return f.device; });
  field64([](const Folder& f) { return f.inode; });
  putArray(out, c->m_entryName);
  std::vector<std::uint8_t> kinds(c->m_entryKind.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = c->m_entryKind[i] & kSavedBits;
  putArray(out, kinds);
  putArray(out, c->m_entrySize);
  putArray(out, c->m_entryWrite);
  putArray(out, c->m_entryAccess);
  putArray(out, c->m_entryCreated);
  putArray(out, c->m_names);
  put(out, std::uint64_t(XXH3_64bits(out.constData(), std::size_t(out.size()))));
  return out;
}

std::optional<Catalog> Catalog::parse(const QByteArray& bytes, QString* why) {
  const std::size_t size = std::size_t(bytes.size());
  if (size < kHeaderSize + 8 || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) {
    if (why) *why = QStringLiteral("not a catalog");
    return std::nullopt;
  }
  const char* at = bytes.constData() + sizeof kMagic;
  const auto read = [&at](void* into, std::size_t n) {
    if (n) std::memcpy(into, at, n);
    at += n;
    return true;
  };
  const auto checksumOk = [&bytes, size] {
    std::uint64_t sum;
    std::memcpy(&sum, bytes.constData() + size - 8, 8);
    return sum == XXH3_64bits(bytes.constData(), size - 8);
  };
  return decode(read, size, checksumOk, why);
}

std::optional<Catalog> Catalog::decode(const std::function<bool(void*, std::size_t)>& read, std::size_t size,
                                       const std::function<bool()>& checksumOk, QString* why) {
  const auto refuse = [why](const char* reason) -> std::optional<Catalog> {
    if (why) *why = QString::fromLatin1(reason);
    return std::nullopt;
  };
  bool complete = true;
  const auto get32 = [&] {
    std::uint32_t v = 0;
    complete = read(&v, sizeof v) && complete;
    return v;
  };
  if (get32() != kVersion) return refuse("a catalog of another version");
  if (get32() != kByteOrder) return refuse("a catalog of another machine");
  std::int64_t builtAt = 0;
  complete = read(&builtAt, sizeof builtAt) && complete;
  const std::uint64_t rootCount = get32();
  const std::uint64_t folderCount = get32();
  const std::uint64_t entryCount = get32();
  const std::uint64_t nameBytes = get32();
  if (!complete) return refuse("damaged (cut short)");
  const std::uint64_t expected =
      kHeaderSize + rootCount * 4 + folderCount * kFolderRecord + entryCount * kEntryRecord + nameBytes + 8;
  if (expected != size) return refuse("damaged (wrong length)");
  if (folderCount >= kNone || entryCount >= kNone || rootCount > folderCount) return refuse("damaged (counts)");
  const auto getArray = [&](auto& values, std::uint64_t count) {
    values.resize(std::size_t(count));
    complete = read(values.data(), std::size_t(count) * sizeof(values[0])) && complete;
  };

  Catalog c;
  c.m_builtAtNs = builtAt;
  getArray(c.m_roots, rootCount);
  std::vector<std::uint32_t> parent, name, first, count;
  std::vector<std::int64_t> change, checked, device, inode;
  getArray(parent, folderCount);
  getArray(name, folderCount);
  getArray(first, folderCount);
  getArray(count, folderCount);
  getArray(change, folderCount);
  getArray(checked, folderCount);
  getArray(device, folderCount);
  getArray(inode, folderCount);
  getArray(c.m_entryName, entryCount);
  getArray(c.m_entryKind, entryCount);
  getArray(c.m_entrySize, entryCount);
  getArray(c.m_entryWrite, entryCount);
  getArray(c.m_entryAccess, entryCount);
  getArray(c.m_entryCreated, entryCount);
  getArray(c.m_names, nameBytes);
  if (!complete) return refuse("damaged (cut short)");
  if (!checksumOk()) return refuse("damaged (checksum)");
  const std::vector<char>& pool = c.m_names;
  if (!pool.empty() && pool.back() != '\0') return refuse("damaged (names)");

  // A name starts after a NUL, is not empty and holds no '/' (a root: an
  // absolute folder path ending in '/').
  std::vector<std::uint8_t> seen(nameBytes, 0);  // 1 plain name, 2 root path
  const auto validName = [&](std::uint32_t offset, bool root) {
    if (offset >= nameBytes || (offset > 0 && pool[offset - 1] != '\0') || pool[offset] == '\0') return false;
    const std::uint8_t want = root ? 2 : 1;
    if (seen[offset]) return seen[offset] == want;
    const char* n = pool.data() + offset;
    const std::size_t len = std::strlen(n);
    if (root) {
      if (n[0] != '/' || n[len - 1] != '/' || std::strstr(n, "//") || std::strstr(n, "/./") || std::strstr(n, "/../"))
        return false;
    } else if (std::memchr(n, '/', len) || std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) {
      return false;
    }
    seen[offset] = want;
    return true;
  };

  std::vector<std::uint8_t> isRoot(folderCount, 0);
  for (const std::uint32_t root : c.m_roots) {
    if (root >= folderCount || isRoot[root]) return refuse("damaged (roots)");
    isRoot[root] = 1;
  }
  std::vector<std::uint8_t> referenced(folderCount, 0);
  std::uint64_t next = 0;
  c.m_folders.resize(folderCount);
  for (std::uint64_t i = 0; i < folderCount; ++i) {
    Folder& f = c.m_folders[i];
    f.parent = parent[i];
    f.name = name[i];
    f.first = first[i];
    f.count = count[i];
    f.changeNs = change[i];
    f.checkedNs = checked[i];
    f.device = std::uint64_t(device[i]);
    f.inode = std::uint64_t(inode[i]);
    if ((f.parent == kNone) != bool(isRoot[i])) return refuse("damaged (folder tree)");
    if (f.parent != kNone && f.parent >= i) return refuse("damaged (folder tree)");
    if (!validName(f.name, isRoot[i])) return refuse("damaged (folder names)");
    if (f.first != next || std::uint64_t(f.count) > entryCount - next) return refuse("damaged (entry ranges)");
    next += f.count;
    for (std::uint32_t e = f.first; e < f.first + f.count; ++e) {
      if (!validName(c.m_entryName[e], false)) return refuse("damaged (entry names)");
      const std::uint8_t kind = c.m_entryKind[e];
      if (kind & ~kSavedBits) return refuse("damaged (entry kinds)");
      const std::int64_t slot = c.m_entrySize[e];
      if (EntryKind(kind & kKindMask) != EntryKind::Folder) {
        if (slot < 0) return refuse("damaged (sizes)");
        continue;
      }
      if (slot == std::int64_t(kNone)) continue;
      // A subfolder: a later folder whose parent is this one, named as the entry, reached once.
      if (slot < 0 || std::uint64_t(slot) >= folderCount || std::uint64_t(slot) <= i || referenced[std::size_t(slot)] ||
          parent[std::size_t(slot)] != i || name[std::size_t(slot)] != c.m_entryName[e])
        return refuse("damaged (subfolders)");
      referenced[std::size_t(slot)] = 1;
    }
  }
  if (next != entryCount) return refuse("damaged (entry ranges)");
  for (std::uint64_t i = 0; i < folderCount; ++i)
    if (!isRoot[i] && !referenced[i]) return refuse("damaged (folder tree)");
  c.recount();
  c.m_changed = false;
  return c;
}

platform::OpResult Catalog::save(const QString& path) {
  platform::SafeWriteOptions options;
  options.sync = false;  // a lost catalog is built again
  options.newFileMode = 0600;
  const platform::OpResult result = platform::writeFileSafely(path, serialize(), options);
  if (result.ok) m_changed = false;
  else qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "not saved:" << result.error;
  return result;
}

Catalog::LoadState Catalog::load(const QString& path, Catalog& into, QString* why) {
  const EntryStat st = platform::statPath(path);
  if (!st.ok && st.error == ENOENT) return LoadState::Missing;
  QFile file;
  QString error;
  if (!platform::openOwnFileForReading(file, path, &error)) {
    qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "refused:" << error;
    if (why) *why = error;
    return LoadState::Refused;
  }
  // Read straight into the arrays (no copy of the whole file), the checksum
  // taken on the way.
  const std::size_t size = std::size_t(std::max<qint64>(0, file.size()));
  char magic[sizeof kMagic];
  if (size < kHeaderSize + 8 || file.read(magic, sizeof magic) != qint64(sizeof magic) ||
      std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "refused: not a catalog";
    if (why) *why = QStringLiteral("not a catalog");
    return LoadState::Refused;
  }
  std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
  if (!state) {
    if (why) *why = QStringLiteral("out of memory");
    return LoadState::Refused;
  }
  XXH3_64bits_reset(state.get());
  XXH3_64bits_update(state.get(), magic, sizeof magic);
  const auto read = [&file, &state](void* into, std::size_t n) {
    if (n == 0) return true;
    if (file.read(static_cast<char*>(into), qint64(n)) != qint64(n)) return false;
    XXH3_64bits_update(state.get(), into, n);
    return true;
  };
  const auto checksumOk = [&file, &state] {
    std::uint64_t sum = 0;
    return file.read(reinterpret_cast<char*>(&sum), 8) == 8 && sum == XXH3_64bits_digest(state.get());
  };
  QString refusal;
  std::optional<Catalog> parsed = decode(read, size, checksumOk, &refusal);
  if (!parsed) {
    qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "refused:" << refusal;
    if (why) *why = refusal;
    return LoadState::Refused;
  }
  into = std::move(*parsed);
  return LoadState::Loaded;
}

namespace testseam {
void setCatalogSettleTime(std::int64_t ns) { g_settleNs = ns; }
}  // namespace testseam

}  // namespace vantorim::search
