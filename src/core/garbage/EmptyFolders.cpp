#include "core/garbage/EmptyFolders.h"

#include "core/common/LogCategories.h"
#include "core/garbage/GarbageRun.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"
#include "core/platform/FileOps.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace vantorim::garbage {

namespace {

// Walks `root` once and decides for every folder whether it holds data. A file
// is stated only while its folder is not known to hold data yet; a read error
// counts as data. `onEmpty` gets every empty folder below the root (without
// trailing '/'); returns whether the root itself is empty.
bool scanEmptiness(const QString& root, const RunHooks& hooks, qint64& foldersSeen,
                   const std::function<void(const QString& folder)>& onEmpty,
                   std::vector<ItemFailure>& problems) {
  platform::WalkOptions options;
  options.cancel = hooks.cancel;
  options.readAhead = true;
  platform::DirectoryWalker walker(options);
  std::vector<bool> holdsData;  // one flag per folder on the way down
  bool rootHoldsData = true;
  walker.onFolder = [&](const QString&, int) {
    holdsData.push_back(false);
    return platform::FolderAction::Enter;
  };
  walker.onEntry = [&](const platform::WalkEntry& e) {
    if (e.isFolder()) return true;
    if (holdsData.back()) return false;  // decided already: no status read
    if (!e.isFile()) {
      holdsData.back() = true;  // links, devices, pipes, sockets
      return false;
    }
    const platform::EntryStat& st = e.stat();
    if (!st.ok || st.size != 0) holdsData.back() = true;
    return false;
  };
  walker.onError = [&](const QString& folder, const QString&) {
    problems.push_back(
        ItemFailure::ofSystem(folder.endsWith('/') && folder.size() > 1 ? folder.chopped(1) : folder, walker.lastError()));
    qCWarning(lcGarbage) << "not searched:" << platform::displayPath(folder) << ":" << problems.back().reason;
    if (!holdsData.empty()) holdsData.back() = true;
  };
  walker.onFolderDone = [&](const QString& folder, int depth) {
    const bool data = holdsData.back();
    holdsData.pop_back();
    if (depth == 0) {
      rootHoldsData = data;
      return;
    }
    ++foldersSeen;
    if (data)
      holdsData.back() = true;
    else if (onEmpty)
      onEmpty(folder.chopped(1));
  };
  walker.walk(root);
  return !rootHoldsData;
}

}  // namespace

EmptyFolderScan findEmptyFolders(const QStringList& roots, const RunHooks& hooks) {
  EmptyFolderScan scan;
  QStringList folders;
  for (const QString& root : roots) {
    scanEmptiness(
        root, hooks, scan.foldersFound,
        [&](const QString& folder) {
          folders << folder;
          if (folders.size() % 50 == 0) hooks.report(RunStage::GatherFolders, scan.foldersFound, 0, folder);
        },
        scan.problems);
    if (hooks.cancelled()) {
      scan.cancelled = true;
      return scan;
    }
  }
  hooks.report(RunStage::GatherFolders, scan.foldersFound, scan.foldersFound);
  std::sort(folders.begin(), folders.end());
  folders.removeDuplicates();
  scan.foldersTested = scan.foldersFound;
  scan.folders = std::move(folders);
  hooks.report(RunStage::TestFolders, scan.foldersTested, scan.foldersFound);
  return scan;
}

namespace {

// Walks the folder again: true while it holds nothing but empty files and
// folders, and all of it could be read.
bool stillEmpty(const QString& folder, const RunHooks& hooks) {
  qint64 seen = 0;
  std::vector<ItemFailure> problems;
  const bool empty = scanEmptiness(folder, hooks, seen, {}, problems);
  return empty && problems.empty();
}

}  // namespace

EmptyFolderDeletion deleteEmptyFolders(const QStringList& folders, const RunHooks& hooks) {
  EmptyFolderDeletion out;
  if (folders.isEmpty()) return out;  // no run: the journal stays as it is
  // Deepest first: from the last folder to the first, one step each.
  QList<common::RunStep> steps;
  steps.reserve(folders.size());
  for (qsizetype i = folders.size() - 1; i >= 0; --i) {
    common::RunStep s;
    s.kind = common::ChangeKind::Trashed;
    s.from = folders[i];
    s.item = steps.size();
    s.itemFrom = folders[i];
    steps << s;
  }
  // What happened to each folder: trashed, skipped with a reason, or gone
  // already (for example with a parent trashed before), which is no failure.
  enum class Fate { Open, Trashed, Skipped, Gone };
  std::vector<Fate> fate(std::size_t(steps.size()), Fate::Open);
  std::vector<platform::OpResult> reason(std::size_t(steps.size()));
  const auto act = [&](common::RunStep& step) {
    const std::size_t k = std::size_t(step.item);
    const platform::EntryStat st = platform::statPath(step.from);
    if (!st.ok) {
      fate[k] = Fate::Gone;
      return platform::OpResult::failure(platform::ErrorCode::NoLongerThere, QStringLiteral("the folder is gone"), step.from);
    }
    platform::OpResult why;
    if (st.kind != platform::EntryKind::Folder)
      why = platform::OpResult::failure(platform::ErrorCode::NoLongerFolder, QStringLiteral("no longer a folder"), step.from);
    else if (!stillEmpty(step.from, hooks))
      why = platform::OpResult::failure(platform::ErrorCode::FolderNotEmpty, QStringLiteral("the folder is no longer empty"),
                                        step.from);
    if (!why) {
      fate[k] = Fate::Skipped;
      reason[k] = why;
      return why;
    }
    const platform::OpResult r = trashStep(step);
    fate[k] = r ? Fate::Trashed : Fate::Skipped;
    if (!r) reason[k] = r;
    return r;
  };
  out.cancelled = runInJournal(QStringLiteral("empty-folders"), QStringLiteral("not deleted"), steps, act, hooks,
                               RunStage::TrashItems,
                               [&fate, &reason](qsizetype k, const platform::OpResult& why) {
                                 if (fate[std::size_t(k)] != Fate::Open) return;
                                 fate[std::size_t(k)] = Fate::Skipped;
                                 reason[std::size_t(k)] = why;
                               },
                               out.journal)
                      .cancelled;
  for (qsizetype k = 0; k < steps.size(); ++k) {
    if (fate[std::size_t(k)] == Fate::Trashed)
      out.trashed << steps[k].from;
    else if (fate[std::size_t(k)] == Fate::Skipped)
      out.skipped.push_back(ItemFailure::of(steps[k].from, reason[std::size_t(k)]));
  }
  return out;
}

}  // namespace vantorim::garbage
