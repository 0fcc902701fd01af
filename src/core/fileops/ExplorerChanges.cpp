#include "core/fileops/ExplorerChanges.h"

#include "core/app/ExplorerRules.h"
#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"


namespace vantorim::fileops {

using common::ChangeKind;
using common::RunStep;
using platform::OpResult;

namespace {

QString withSlash(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString folderPart(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

OpResult carryOut(RunStep& s) {
  switch (s.kind) {
    case ChangeKind::Moved: return platform::renameNoReplace(s.from, s.to);
    case ChangeKind::Copied: return platform::copyNoOverwrite(s.from, s.to);
    case ChangeKind::CreatedFolder: return platform::makeFolder(s.from);
    case ChangeKind::CreatedFile: {
      // A shortcut holds what it points at in `after` (not a path the run touches).
      if (!s.after.isEmpty()) return platform::makeSymbolicLink(s.from, platform::pathFromNative(s.after));
      platform::SafeWriteOptions fresh;
      fresh.replaceExisting = false;
      return platform::writeFileSafely(s.from, {}, fresh);
    }
    case ChangeKind::Trashed: {
      QString entry;
      const OpResult r = platform::moveToTrash(s.from, &entry);
      if (r) s.to = entry;
      return r;
    }
    default: return OpResult::failure(QStringLiteral("not an explorer change"));
  }
}

// A copy made for a move to another volume goes when the original could not
// be put into the trash.
OpResult revert(const RunStep& s) {
  if (s.kind == ChangeKind::Copied) return platform::moveToTrash(s.to);
  return OpResult::failure(QStringLiteral("cannot be turned back"));
}

ExplorerRunResult execute(ExplorerChange change, QList<RunStep> steps, QList<common::ItemFailure> refusedItems,
                          qsizetype itemCount, const QStringList& folders, const common::RunHooks& hooks) {
  ExplorerRunResult result;
  result.failures = std::move(refusedItems);
  for (const common::ItemFailure& f : result.failures)
    if (hooks.onFailure) hooks.onFailure(f);
  if (steps.isEmpty()) return result;
  common::RunRecorder journal;
  if (const OpResult begun = journal.begin(explorerToolName(change), folders); !begun) {
    result.refused = true;
    result.error = begun.error;
    return result;
  }
  common::RunExecution exec;
  exec.steps = std::move(steps);
  exec.itemsBefore = result.failures.size();
  exec.itemCount = itemCount;
  exec.act = carryOut;
  exec.revert = revert;
  exec.journal = &journal;
  const common::RunOutcome out = common::executeRun(exec, hooks);
  result.done = out.done;
  result.failures += out.failures;
  result.cancelled = out.cancelled;
  result.stoppedByJournal = out.stoppedByLog;
  if (out.stoppedByLog) result.error = out.logError;
  result.journalRun = out.journalRun;
  // What the run made and what is there now.
  for (const RunStep& s : exec.steps) {
    const QString made = s.kind == ChangeKind::CreatedFolder || s.kind == ChangeKind::CreatedFile ? s.from
                         : s.kind == ChangeKind::Moved || s.kind == ChangeKind::Copied ? s.to
                                                                                       : QString();
    if (!made.isEmpty() && platform::entryExists(made)) result.madePaths << made;
  }
  return result;
}

RunStep stepFor(ChangeKind kind, const QString& from, const QString& to, qsizetype item) {
  RunStep s;
  s.kind = kind;
  s.from = s.itemFrom = from;
  s.to = s.itemTo = to;
  s.item = item;
  return s;
}

}  // namespace

QString explorerToolName(ExplorerChange change) {
  switch (change) {
    case ExplorerChange::Copy: return QStringLiteral("explorer-copy");
    case ExplorerChange::Move: return QStringLiteral("explorer-move");
    case ExplorerChange::Trash: return QStringLiteral("explorer-trash");
    case ExplorerChange::NewFolder: return QStringLiteral("explorer-new-folder");
    case ExplorerChange::Rename: return QStringLiteral("explorer-rename");
    case ExplorerChange::NewFile: return QStringLiteral("explorer-new-file");
    case ExplorerChange::NewLink: return QStringLiteral("explorer-new-link");
  }
  return {};
}

ExplorerRunResult transferInto(const QStringList& sources, const QString& folder, bool move,
                               const common::RunHooks& hooks) {
  const QString target = withSlash(folder);
  const platform::FileIdentity targetFolder = platform::identityOf(folder);
  QList<RunStep> steps;
  QList<common::ItemFailure> refused;
  QSet<QString> taken;
  int group = 0;
  for (qsizetype item = 0; item < sources.size(); ++item) {
    const QString& from = sources[item];
    const QString to = target + nameOf(from);
    if (from == to) continue;
    // By the path's bytes (a link itself, not followed): names that are not UTF-8 are items like any other.
    const platform::EntryStat info = platform::statPath(from);
    const bool folder = info.ok && info.kind == platform::EntryKind::Folder;
    const bool file = info.ok && info.kind == platform::EntryKind::File;
    const auto refuse = [&](const QString& why) { refused.append({from, to, why}); };
    if (folder && target.startsWith(withSlash(from))) {
      refuse(QStringLiteral("a folder cannot go into itself"));
    } else if (platform::entryExists(to) || taken.contains(to)) {
      refuse(QStringLiteral("%1 exists").arg(platform::displayPath(to)));
    } else if (!move && folder) {
      refuse(QStringLiteral("folders can only be moved"));
    } else if (!move) {
      steps << stepFor(ChangeKind::Copied, from, to, item);
    } else if (file && platform::identityOf(from).device != targetFolder.device) {
      // Another volume: a copy, then the original into the trash; both or neither.
      RunStep copy = stepFor(ChangeKind::Copied, from, to, item);
      copy.group = group;
      copy.lastOfItem = false;
      RunStep trash = stepFor(ChangeKind::Trashed, from, QString(), item);
      trash.group = group++;
      trash.itemTo = to;
      steps << copy << trash;
    } else {
      steps << stepFor(ChangeKind::Moved, from, to, item);
    }
    taken.insert(to);
  }
  QStringList folders{folder};
  if (!sources.isEmpty()) folders.prepend(folderPart(sources.front()));
  return execute(move ? ExplorerChange::Move : ExplorerChange::Copy, steps, refused, sources.size(), folders, hooks);
}

ExplorerRunResult trashItems(const QStringList& paths, const common::RunHooks& hooks) {
  QList<RunStep> steps;
  for (qsizetype item = 0; item < paths.size(); ++item)
    steps << stepFor(ChangeKind::Trashed, paths[item], QString(), item);
  return execute(ExplorerChange::Trash, steps, {}, paths.size(),
                 paths.isEmpty() ? QStringList() : QStringList{folderPart(paths.front())}, hooks);
}

ExplorerRunResult createFolder(const QString& folder, const QString& name) {
  const QString path = withSlash(folder) + name;
  if (!app::isValidItemName(name))
    return {true, QStringLiteral("\"%1\" is not a name for a folder").arg(platform::displayPath(name))};
  if (platform::entryExists(path))
    return execute(ExplorerChange::NewFolder, {}, {{path, path, QStringLiteral("%1 exists").arg(platform::displayPath(path))}},
                   1, {folder}, {});
  return execute(ExplorerChange::NewFolder, {stepFor(ChangeKind::CreatedFolder, path, QString(), 0)}, {}, 1, {folder},
                 {});
}

ExplorerRunResult createFile(const QString& folder, const QString& name) {
  const QString path = withSlash(folder) + name;
  if (!app::isValidItemName(name))
    return {true, QStringLiteral("\"%1\" is not a name for a file").arg(platform::displayPath(name))};
  if (platform::entryExists(path))
    return execute(ExplorerChange::NewFile, {}, {{path, path, QStringLiteral("%1 exists").arg(platform::displayPath(path))}},
                   1, {folder}, {});
  return execute(ExplorerChange::NewFile, {stepFor(ChangeKind::CreatedFile, path, QString(), 0)}, {}, 1, {folder}, {});
}

ExplorerRunResult createLink(const QString& link, const QString& target) {
  if (target.isEmpty()) return {true, QStringLiteral("a shortcut needs an item to point at")};
  if (platform::entryExists(link))
    return execute(ExplorerChange::NewLink, {}, {{link, target, QStringLiteral("%1 exists").arg(platform::displayPath(link))}},
                   1, {folderPart(link)}, {});
  RunStep step = stepFor(ChangeKind::CreatedFile, link, QString(), 0);
  step.itemTo = target;
  step.after = platform::nativePath(target);
  return execute(ExplorerChange::NewLink, {step}, {}, 1, {folderPart(link)}, {});
}

ExplorerRunResult renameItem(const QString& path, const QString& newName) {
  if (!app::isValidItemName(newName))
    return {true, QStringLiteral("\"%1\" is not a name for an item").arg(platform::displayPath(newName))};
  const QString to = withSlash(folderPart(path)) + newName;
  if (to == path) return {};
  // Another entry under the name (not the item itself under another case).
  if (platform::entryExists(to) && !platform::identityOf(to).sameEntry(platform::identityOf(path)))
    return execute(ExplorerChange::Rename, {}, {{path, to, QStringLiteral("%1 exists").arg(platform::displayPath(to))}}, 1,
                   {}, {});
  return execute(ExplorerChange::Rename, {stepFor(ChangeKind::Moved, path, to, 0)}, {}, 1, {folderPart(path)}, {});
}

}  // namespace vantorim::fileops
