#include "core/garbage/EmptyFolders.h"

#include "core/platform/DirectoryWalker.h"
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
bool scanEmptiness(const QString& root, const RunControl& control, qint64& foldersSeen,
                   const std::function<void(const QString& folder)>& onEmpty,
                   std::vector<ItemProblem>& problems) {
  platform::WalkOptions options;
  options.cancel = control.cancel;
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
  walker.onError = [&](const QString& folder, const QString& why) {
    problems.push_back({folder.endsWith('/') && folder.size() > 1 ? folder.chopped(1) : folder, why});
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

EmptyFolderScan findEmptyFolders(const QStringList& roots, const RunControl& control) {
  EmptyFolderScan scan;
  QStringList folders;
  for (const QString& root : roots) {
    scanEmptiness(
        root, control, scan.foldersFound,
        [&](const QString& folder) {
          folders << folder;
          if (folders.size() % 50 == 0) control.report(RunStage::GatherFolders, scan.foldersFound, 0, folder);
        },
        scan.problems);
    if (control.cancelled()) {
      scan.cancelled = true;
      return scan;
    }
  }
  control.report(RunStage::GatherFolders, scan.foldersFound, scan.foldersFound);
  std::sort(folders.begin(), folders.end());
  folders.removeDuplicates();
  scan.foldersTested = scan.foldersFound;
  scan.folders = std::move(folders);
  control.report(RunStage::TestFolders, scan.foldersTested, scan.foldersFound);
  return scan;
}

namespace {

// Walks the folder again: true while it holds nothing but empty files and
// folders, and all of it could be read.
bool stillEmpty(const QString& folder, const RunControl& control) {
  qint64 seen = 0;
  std::vector<ItemProblem> problems;
  const bool empty = scanEmptiness(folder, control, seen, {}, problems);
  return empty && problems.empty();
}

}  // namespace

EmptyFolderDeletion deleteEmptyFolders(const QStringList& folders, const RunControl& control) {
  EmptyFolderDeletion out;
  const qint64 total = folders.size();
  for (qint64 i = total - 1; i >= 0; --i) {
    if (control.cancelled()) {
      out.cancelled = true;
      return out;
    }
    const QString& f = folders[i];
    control.report(RunStage::TrashItems, total - i, total, f);
    const platform::EntryStat st = platform::statPath(f);
    if (!st.ok) continue;  // gone already, for example with a parent trashed before
    if (st.kind != platform::EntryKind::Folder) {
      out.skipped.push_back({f, QCoreApplication::translate("vantorim::garbage", "no longer a folder")});
      continue;
    }
    if (!stillEmpty(f, control)) {
      out.skipped.push_back({f, QCoreApplication::translate("vantorim::garbage", "the folder is no longer empty")});
      continue;
    }
    const platform::OpResult r = platform::moveToTrash(f);
    if (r)
      out.trashed << f;
    else
      out.skipped.push_back({f, r.error});
  }
  return out;
}

}  // namespace vantorim::garbage
