#include "core/garbage/DuplicateFinder.h"

#include "core/garbage/FileGathering.h"
#include "core/garbage/GarbageRun.h"
#include "core/common/LogCategories.h"
#include "core/platform/FileOps.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/SpecialFolders.h"
#include "core/search/SearchCriteria.h"
#include "core/search/WildcardMask.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace vantorim::garbage {

namespace {

// Where a file is: its locator holds the index of its folder in the folder
// table and the offset of its name's bytes in one shared buffer.
quint64 locatorOf(std::uint32_t folder, std::uint32_t nameOffset) { return (quint64(folder) << 32) | nameOffset; }
std::uint32_t folderOf(quint64 locator) { return std::uint32_t(locator >> 32); }
std::uint32_t nameOffsetOf(quint64 locator) { return std::uint32_t(locator & 0xffffffffu); }

struct WalkedFiles {
  QStringList folders;        // with trailing '/'
  std::vector<char> names;    // NUL-terminated name bytes
  // In chunks: a large walk never holds two copies while the list grows.
  std::deque<FileKey> files;

  const char* nameAt(quint64 locator) const { return names.data() + nameOffsetOf(locator); }
  QString pathOf(quint64 locator) const {
    const char* n = nameAt(locator);
    return folders[qsizetype(folderOf(locator))] + platform::pathFromNative(n, qsizetype(std::strlen(n)));
  }
};

}  // namespace

DuplicateSearchResult searchDuplicates(const QStringList& roots, const QString& masks,
                                       const RunHooks& hooks) {
  DuplicateSearchResult result;
  std::vector<search::WildcardMask> nameMasks;
  bool anyName = false;
  for (const QString& m : search::splitMaskList(masks)) {
    nameMasks.emplace_back(m);
    anyName = anyName || nameMasks.back().matchesEverything();
  }
  if (nameMasks.empty()) return result;  // no masks: nothing can be found

  WalkedFiles walked;
  qint64 found = 0;
  for (const QString& root : roots) {
    platform::WalkOptions options;
    options.cancel = hooks.cancel;
    options.readAhead = true;
    options.statFilesAhead = anyName;  // every file is stat-ed then
    platform::DirectoryWalker walker(options);
    std::uint32_t folderIndex = 0;
    walker.onFolder = [&](const QString& folder, int) {
      folderIndex = std::uint32_t(walked.folders.size());
      walked.folders << folder;
      return platform::FolderAction::Enter;
    };
    walker.onError = [&](const QString& folder, const QString&) {
      result.problems.push_back(ItemFailure::ofSystem(folder, walker.lastError()));
      qCWarning(lcGarbage) << "not searched:" << platform::displayPath(folder) << ":"
                           << result.problems.back().reason;
    };
    walker.onEntry = [&](const platform::WalkEntry& e) {
      if (!e.isFile()) return true;  // links and devices are never compared
      const char* raw = e.rawName();
      const std::size_t len = std::strlen(raw);
      if (!anyName && std::none_of(nameMasks.begin(), nameMasks.end(),
                                   [&](const search::WildcardMask& m) { return m.matches(raw, len); }))
        return true;
      ++found;
      const platform::EntryStat& st = e.stat();
      if (!st.ok) {
        result.problems.push_back(ItemFailure::ofSystem(e.path(), st.error));
        qCWarning(lcGarbage) << "not compared:" << platform::displayPath(e.path()) << ":"
                             << result.problems.back().reason;
        return true;
      }
      if (found % 250 == 0) hooks.report(RunStage::GatherFiles, found, 0);
      if (st.size == 0) {
        ++result.emptyFilesSkipped;
        return true;
      }
      walked.files.push_back({st.size, st.device, st.inode, st.statusChangeNs,
                              locatorOf(folderIndex, std::uint32_t(walked.names.size()))});
      walked.names.insert(walked.names.end(), raw, raw + len + 1);
      return true;
    };
    walker.walk(root);
    if (hooks.cancelled()) {
      result.cancelled = true;
      return result;
    }
  }
  result.filesFound = found;
  hooks.report(RunStage::GatherFiles, result.filesFound, result.filesFound);

  walked.names.shrink_to_fit();

  // Only files that share their size with another can have a twin. None gets a
  // path here: the grouping builds one from the folder table when it opens a
  // file, and keeps it only for files in a group. Within a size the files stay
  // in walk order, folder by folder, so that each folder is opened once per size.
  std::sort(walked.files.begin(), walked.files.end(), [](const FileKey& a, const FileKey& b) {
    return a.size != b.size ? a.size < b.size : a.locator < b.locator;
  });
  // Files alone with their size are dropped in place.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < walked.files.size();) {
    std::size_t j = i + 1;
    while (j < walked.files.size() && walked.files[j].size == walked.files[i].size) ++j;
    if (j - i >= 2)
      for (std::size_t k = i; k < j; ++k) walked.files[kept++] = walked.files[k];
    i = j;
  }
  walked.files.resize(kept);
  walked.files.shrink_to_fit();
  const KeyPath pathOf = [&walked](const FileKey& k) { return walked.pathOf(k.locator); };
  // Each file is opened relative to its folder. Files of one size come in walk
  // order, so a thread keeps its last folder open, in a table of this search
  // that closes them all when the search ends: no folder stays open after it
  // (a volume that was searched can be unmounted at once).
  struct Open {
    std::uint32_t folder = 0;
    std::shared_ptr<platform::FolderHandle> handle;
  };
  std::mutex openMutex;
  std::unordered_map<std::thread::id, Open> openFolders;
  const KeyOpener opener = [&walked, &openMutex, &openFolders](const FileKey& k, platform::ReadOnlyFile& file,
                                                                 QString* error) {
    const std::uint32_t folder = folderOf(k.locator);
    std::shared_ptr<platform::FolderHandle> handle;
    {
      const std::lock_guard<std::mutex> lock(openMutex);
      const Open& last = openFolders[std::this_thread::get_id()];
      if (last.handle && last.folder == folder) handle = last.handle;
    }
    if (!handle) {
      handle = platform::FolderHandle::open(walked.folders[qsizetype(folder)], error);
      if (!handle) return false;
      const std::lock_guard<std::mutex> lock(openMutex);
      openFolders[std::this_thread::get_id()] = {folder, handle};
    }
    return file.openAt(handle->fd(), walked.nameAt(k.locator), error);
  };

  GroupingResult grouped = groupIdenticalKeys(std::move(walked.files), pathOf, opener, hooks);
  result.candidates = grouped.stats.candidates;
  result.duplicates = grouped.stats.duplicates;
  for (ItemFailure& p : grouped.problems) result.problems.push_back(std::move(p));
  result.cancelled = grouped.cancelled;
  for (ContentGroup& g : grouped.groups) {
    DuplicateGroup group;
    for (FileRecord& f : g.files) group.push_back({std::move(f), false});
    result.groups.push_back(std::move(group));
  }
  return result;
}

void markDuplicatesForDeletion(std::vector<DuplicateGroup>& groups) {
  for (DuplicateGroup& g : groups)
    for (std::size_t i = 0; i < g.size(); ++i) g[i].marked = i != 0;
}

MarkSummary summarizeMarks(const std::vector<DuplicateGroup>& groups) {
  MarkSummary s;
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    std::size_t marked = 0;
    for (const DuplicateEntry& e : groups[gi]) {
      if (!e.marked) continue;
      ++marked;
      ++s.files;
      s.bytes += std::max<qint64>(e.file.size, 0);
    }
    if (marked != 0 && marked == groups[gi].size()) s.groupsWithoutKeeper.push_back(gi);
  }
  return s;
}

// Why the file may not go as the copy that was compared; success when it may.
platform::OpResult changedReason(const FileRecord& f) {
  const platform::EntryStat st = platform::statPath(f.path);
  if (!st.ok) return platform::OpResult::failure(platform::ErrorCode::NoLongerThere, QStringLiteral("the file no longer exists"), f.path);
  if (st.kind != platform::EntryKind::File || st.size != f.size ||
      st.statusChangeNs != f.changeTimeNs || (f.inode != 0 && st.inode != f.inode))
    return platform::OpResult::failure(platform::ErrorCode::ChangedSinceCompared,
                                       QStringLiteral("the file changed since it was compared"), f.path);
  return platform::OpResult::success();
}

TrashOutcome deleteMarkedDuplicates(const std::vector<DuplicateGroup>& groups,
                                    const RunHooks& hooks) {
  TrashOutcome out;
  // Every marked file is an item; the ones that may go become a step each.
  struct Item {
    const DuplicateEntry* entry = nullptr;
    std::size_t group = 0;
    platform::OpResult reason;  // why it stays, when it stays
    bool trashed = false;
  };
  std::vector<Item> items;
  QList<common::RunStep> steps;
  for (std::size_t gi = 0; gi < groups.size(); ++gi)
    for (const DuplicateEntry& e : groups[gi]) {
      if (!e.marked) continue;
      Item item{&e, gi, {}, false};
      if (platform::isInProtectedSystemFolder(e.file.path)) {
        item.reason = platform::OpResult::failure(platform::ErrorCode::InProtectedFolder,
                                                  QStringLiteral("inside a protected system folder"));
      } else {
        common::RunStep s;
        s.kind = common::ChangeKind::Trashed;
        s.from = e.file.path;
        s.item = qsizetype(items.size());
        s.itemFrom = e.file.path;
        steps << s;
      }
      items.push_back(std::move(item));
    }
  const auto finishOutcome = [&] {
    for (const Item& item : items) {
      if (item.trashed)
        out.trashed << item.entry->file.path;
      else if (!item.reason)
        out.skipped.push_back(ItemFailure::of(item.entry->file.path, item.reason));
    }
  };
  if (steps.isEmpty()) {  // nothing may go: no run, the journal stays as it is
    finishOutcome();
    return out;
  }

  // A marked file is deleted as a copy only while an unmarked file of its
  // group is still there as it was compared, checked when the group's first
  // file is reached. A group marked whole is the user's explicit choice.
  std::vector<signed char> keeper(groups.size(), -1);
  const auto hasKeeper = [&](std::size_t gi) {
    if (keeper[gi] < 0) {
      keeper[gi] = 1;
      for (const DuplicateEntry& e : groups[gi]) {
        if (e.marked) continue;
        keeper[gi] = 0;
        if (changedReason(e.file)) {
          keeper[gi] = 1;
          break;
        }
      }
    }
    return keeper[gi] == 1;
  };
  const auto act = [&](common::RunStep& step) {
    Item& item = items[std::size_t(step.item)];
    if (!hasKeeper(item.group)) {
      item.reason = platform::OpResult::failure(platform::ErrorCode::KeeperChanged,
                                                QStringLiteral("the kept file of its group is gone or changed"));
      return item.reason;
    }
    if (const platform::OpResult changed = changedReason(item.entry->file); !changed) {
      item.reason = changed;
      return changed;
    }
    const platform::OpResult r = trashStep(step);
    if (r)
      item.trashed = true;
    else
      item.reason = r;
    return r;
  };
  out.cancelled = runInJournal(QStringLiteral("duplicates"), QStringLiteral("not deleted"), steps, act, hooks,
                               RunStage::TrashItems,
                               [&items](qsizetype k, const platform::OpResult& why) {
                                 if (Item& item = items[std::size_t(k)]; !item.trashed && item.reason) item.reason = why;
                               },
                               out.journal)
                      .cancelled;
  finishOutcome();
  return out;
}

}  // namespace vantorim::garbage
