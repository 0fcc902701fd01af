/*
 * Answers a search from the in-memory catalog instead of walking the disk. query() turns the
 * criteria into targets, takes pending watch events and compacts. It then maps each target folder
 * onto a catalog folder with locate() and reads again, through checkFolders(), the folders not
 * known to be current. Next it walks each target's subtree depth first with an explicit stack.
 * scanFolder() filters one folder's entries by name, held attribute bits, fresh facts, size,
 * times, exclusions and finally file reads, and hands each match to the callback in walk order.
 */
#include "core/search/Catalog.h"

#include "core/platform/Attributes.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"
#include "core/search/CatalogInternal.h"
#include "core/search/SearchTargets.h"

#include <algorithm>
#include <cstring>

// Answering a search from the catalog.

namespace vantorim::search {

using platform::DirectoryWalker;
using platform::EntryKind;
using platform::EntryStat;
using platform::FolderAction;
using platform::WalkEntry;
using namespace catalog;

// ---------------------------------------------------------------- queries

struct Catalog::QueryScan {
  // One target's settings, shared by every scanFolder call for that target; the references point
  // at objects owned by query(), which outlives the scan.
  const TTargetSearch& s;
  const TTargetFolder& target;
  const CatalogQueryOptions& options;
  CatalogQueryStats& st;
  const std::function<void(TFileInfo&&)>& onMatch;
  // The catalog folder of the target; its path text is taken from the target instead of being
  // rebuilt from the tree.
  std::uint32_t start;
  // True when some mask matches every name, so names are not compared at all.
  bool anyName;
  // Deepest folder depth entered below start, or -1 for no limit (see query).
  int maxDepth;
  // needFacts: size, times or the read-only bit must be current; needDos: the criteria test system
  // or archive.
  bool needFacts;
  bool needDos;
};

// Maps a folder path onto a catalog folder. The root whose path is the longest prefix wins, so
// with roots /a/ and /a/b/ a folder below /a/b/ is found from /a/b/. Each later path part is then
// looked up among the current folder's folder entries that have a catalog folder. With
// refreshOnMiss, a missing part makes the folder be checked once and searched again, since the
// subfolder may have been made after the read; kNone when it is still missing or the folder is
// gone.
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
  // The rest of the path after the root, split into names; empty parts are skipped, so the root
  // itself yields no parts and the loop returns the root.
  const QStringList parts = path.mid(rootPath.size()).split('/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    // Entry names are held as native bytes, so the part is converted before comparing.
    const QByteArray name = platform::nativePath(part);
    std::uint32_t next = kNone;
    for (int attempt = 0; attempt < 2 && next == kNone; ++attempt) {
      const Folder& rec = m_folders[at];
      for (std::uint32_t i = rec.first; i < rec.first + rec.count; ++i)
        if (EntryKind(m_entryKind[i] & kKindMask) == EntryKind::Folder && m_entrySize[i] != std::int64_t(kNone) &&
            std::strcmp(m_names.data() + m_entryName[i], name.constData()) == 0) {
          // For a folder entry the size slot holds its catalog folder number.
          next = std::uint32_t(m_entrySize[i]);
          break;
        }
      // Only the first miss triggers a check; a second miss ends the search for this part.
      if (next != kNone || !refreshOnMiss || attempt > 0) break;
      // Perhaps made since it was read.
      checkFolders({at}, 1);
      // The check found the folder itself gone.
      if (m_folders[at].flags & kDead) return kNone;
    }
    if (next == kNone) return kNone;
    at = next;
  }
  return at;
}

// Every target is located and its folders made current before any is scanned; the stats are reset
// at the start even when the caller passes its own.
CatalogQueryResult Catalog::query(const TSearchCriteria& criteria, const std::function<void(TFileInfo&&)>& onMatch,
                                  const CatalogQueryOptions& options, CatalogQueryStats* stats) {
  CatalogQueryStats local;
  CatalogQueryStats& st = stats ? *stats : local;
  st = {};
  const TTargetSearch s(criteria);
  // No targets means nothing the catalog can answer; the caller walks.
  if (s.Targets.empty()) return CatalogQueryResult::NotCovered;
  takeEvents();
  // Folder numbers stay valid from here to the end of the query: space left
  // by folders read again is given back only now, before any is taken.
  compactIfWasteful();
  // Bring the folders to search up to date first.
  std::vector<std::uint32_t> check;
  // With every folder watched and none marked, nothing needs a check.
  bool allCurrent = m_watcher && m_watchedFolders == m_liveFolders;
  // The loop stops at the first folder marked dirty without being dead; a dead folder's dirty bit
  // is ignored.
  for (std::size_t f = 0; allCurrent && f < m_folders.size(); ++f)
    allCurrent = (m_folders[f].flags & (kDirty | kDead)) != kDirty;
  // First pass: each target must be located, with a refresh on a miss. The folders it will search
  // that are not watched, or are watched but marked, are queued for a check.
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
  // Targets may overlap (a folder and its subtree), so duplicates are removed before the checks.
  std::sort(check.begin(), check.end());
  check.erase(std::unique(check.begin(), check.end()), check.end());
  st.foldersChecked = check.size();
  st.foldersReread = checkFolders(check, options.threads);

  // With details every match reports size and times, so facts are refreshed even when no criterion
  // uses them.
  const bool needFacts =
      s.needsSize() || s.needsTimes() || options.details || (s.AttributesToRead & ffReadonly) != 0;
  const bool needDos = (s.AttributesToRead & (ffSystem | ffArchive)) != 0;
  for (const TTargetFolder& target : s.Targets) {
    // Second pass, after the checks, which may have read folders again: each target is located
    // again, this time without refresh.
    const std::uint32_t start = locate(target.Folder, false);
    if (start == kNone) return CatalogQueryResult::NotCovered;
    // A target with no masks matches nothing but still counts as a visited folder.
    if (target.Masks.empty()) {
      ++st.foldersVisited;
      continue;
    }
    const bool anyName = std::any_of(target.Masks.begin(), target.Masks.end(),
                                     [](const WildcardMask& m) { return m.matchesEverything(); });
    // MaxLevel counts entry levels from 1. MaxLevel 3 gives maxDepth 2, so folders at depths 0 to
    // 2 are scanned and entries up to level 3 are reported; 0 means no limit.
    const int maxDepth = target.MaxLevel > 0 ? int(target.MaxLevel) - 1 : -1;
    const QueryScan scan{s, target, options, st, onMatch, start, anyName, maxDepth, needFacts, needDos};
    // Depth first with an explicit stack; one subs vector is reused for every folder.
    std::vector<std::pair<std::uint32_t, int>> todo{{start, 0}};
    std::vector<std::pair<std::uint32_t, int>> subs;
    while (!todo.empty()) {
      // Cancellation is checked once per folder, so a folder already started is finished.
      if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return CatalogQueryResult::Cancelled;
      const auto [folder, depth] = todo.back();
      todo.pop_back();
      scanFolder(scan, folder, depth, subs);
      // Subfolders in the order of their entries: the last pushed is taken first.
      for (auto it = subs.rbegin(); it != subs.rend(); ++it) todo.push_back(*it);
    }
  }
  return CatalogQueryResult::Done;
}

// The entries of one folder of a query: matches handed on, the subfolders to
// enter added to `subs` in their order.
void Catalog::scanFolder(const QueryScan& q, std::uint32_t folder, int depth,
                         std::vector<std::pair<std::uint32_t, int>>& subs) {
  const TTargetSearch& s = q.s;
  const TTargetFolder& target = q.target;
  const CatalogQueryOptions& options = q.options;
  CatalogQueryStats& st = q.st;
  const std::uint32_t start = q.start;
  const bool needFacts = q.needFacts;
  const bool needDos = q.needDos;
  const struct {
    std::uint32_t folder;
    int depth;
  } v{folder, depth};
  // The folder's path is made only when one of its entries needs it.
  QString folderText;
  const auto folderNow = [&]() -> const QString& {
    // The start folder keeps the target's own path text, so results below it use the caller's
    // spelling; other folders rebuild their path from the tree.
    if (folderText.isEmpty()) folderText = v.folder == start ? target.Folder : folderPath(v.folder);
    return folderText;
  };
  ++st.foldersVisited;
  const Folder rec = m_folders[v.folder];
  // Entries of a folder at depth d are at level d + 1. With MinLevel 2 the start folder's own
  // entries (level 1) are skipped, but its subfolders are still collected, since that happens
  // before this test.
  const bool reportEntries = v.depth + 1 >= int(target.MinLevel);
  const bool enterSubfolders = target.Subfolders && (q.maxDepth < 0 || v.depth < q.maxDepth);
  // Only a watched folder with no pending mark may trust its held facts and the system and archive
  // bits cached on its entries.
  const bool watched = (rec.flags & kWatched) && !(rec.flags & kDirty);
  subs.clear();
  for (std::uint32_t i = rec.first; i < rec.first + rec.count; ++i) {
    const char* raw = m_names.data() + m_entryName[i];
    const std::uint8_t kindBits = m_entryKind[i];
    const EntryKind kind = EntryKind(kindBits & kKindMask);
    // Unread subfolders (slot kNone) cannot be entered.
    if (enterSubfolders && kind == EntryKind::Folder && m_entrySize[i] != std::int64_t(kNone))
      subs.push_back({std::uint32_t(m_entrySize[i]), v.depth + 1});
    if (!reportEntries) continue;
    if (!q.anyName) {
      const std::size_t len = std::strlen(raw);
      bool named = false;
      for (const WildcardMask& m : target.Masks)
        if ((named = m.matches(raw, len))) break;
      if (!named) continue;
    }
    // Entries that are neither files nor folders are reported with the system bit.
    std::uint32_t bits = kind == EntryKind::Folder ? std::uint32_t(ffDirectory) : 0;
    if (kind == EntryKind::Other) bits |= ffSystem;
    if (kindBits & kReadOnly) bits |= ffReadonly;
    if (kindBits & kHidden) bits |= ffHidden;
    QString name;
    QString path;
    // Name and path are made once and only when needed; pathNow also fills name, which the
    // exclusion test and the result rely on.
    const auto pathNow = [&]() -> const QString& {
      if (path.isEmpty()) {
        name = platform::pathFromNative(raw, qsizetype(std::strlen(raw)));
        path = folderNow() + name;
      }
      return path;
    };
    // System and archive bits come from the cache when it is trusted, else from the file. In a
    // watched folder the read is cached with the saved bits kept, for the next query.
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
      // A folder's size slot holds its catalog folder number and must be kept.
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
    // When files are read anyway, the extended-attribute read waits until the cheaper metadata
    // kind check has passed.
    const bool dosNow = needDos && !s.readsFiles();
    if (dosNow) {
      bits |= dosBits();
      if (!s.attributesPass(bits & (s.AttributesToRead | ffDirectory))) continue;
    }
    // Content and metadata tests apply to files only.
    if (s.readsFiles() && kind != EntryKind::File) continue;
    // Folders report size 0, since their slot is not a size.
    const std::int64_t size = kind == EntryKind::Folder ? 0 : m_entrySize[i];
    if (s.needsSize() && !s.sizePass(kind == EntryKind::Folder, size)) continue;
    if (s.needsTimes() && !s.timesPass(m_entryCreated[i], m_entryWrite[i], m_entryAccess[i])) continue;
    if (!s.Excluded.empty()) {
      // Fills name, which the exclusion masks need together with the folder text and device.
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
    // Makes sure name and path are filled even when no earlier test needed them.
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
    q.onMatch(std::move(info));
  }
}

}  // namespace vantorim::search
