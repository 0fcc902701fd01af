#include "core/fileops/ExplorerChanges.h"

#include "core/common/ItemName.h"
#include "core/common/LogCategories.h"
#include "core/common/WholeFileRewrite.h"
#include "core/fileops/AttributeState.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileCopy.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/platform/PathText.h"
#include "core/platform/SafeWrite.h"

#include <QRegularExpression>

#include <cerrno>
#include <map>

namespace vantorim::fileops {

using common::ChangeKind;
using common::RunStep;
using platform::OpResult;
using platform::withSlash;

namespace {

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString folderPart(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The folders a copy goes into, each opened once: the target folder (each
// step without following a link), and every folder the run makes, kept open
// from its making (mkdirat in its parent's descriptor, opened without
// following a link) until its times are set after its contents, so that a
// copy of a tree never looks a folder up by its path again. Bounded: past
// kMaxOpen the folders are let go and opened again when needed.
class TargetFolders {
public:
  // The descriptor of `folder`, opened safely when it is not held yet; -1
  // with *failure set when it cannot be opened.
  int get(const QString& folder, OpResult* failure) {
    if (const auto it = m_open.find(folder); it != m_open.end()) return it->second.get();
    QString why;
    int err = 0;
    platform::FolderFd fd = platform::openFolderSafely(folder, &why, &err);
    if (!fd.valid()) {
      *failure = platform::folderFailure(why, err, folder);
      return -1;
    }
    return keep(folder, std::move(fd));
  }
  int keep(const QString& folder, platform::FolderFd fd) {
    if (m_open.size() >= kMaxOpen) m_open.clear();
    return m_open.insert_or_assign(folder, std::move(fd)).first->second.get();
  }
  void release(const QString& folder) { m_open.erase(folder); }
  // `path` moved or went into the trash: it and what lies below are let go.
  void forgetBelow(const QString& path) {
    const QString below = withSlash(path);
    for (auto it = m_open.begin(); it != m_open.end();)
      it = it->first == path || it->first.startsWith(below) ? m_open.erase(it) : std::next(it);
  }

private:
  static constexpr std::size_t kMaxOpen = 128;
  std::map<QString, platform::FolderFd> m_open;
};

OpResult copyInto(RunStep& s, TargetFolders& folders) {
  const QString folder = platform::splitLastComponent(s.to).first;
  OpResult failure;
  const int fd = folders.get(folder, &failure);
  if (fd < 0) return failure;
  return platform::copyNoOverwriteAt(s.from, fd, s.to, &s.left);
}

OpResult makeFolderIn(RunStep& s, TargetFolders& folders) {
  const auto [parent, name] = platform::splitLastComponent(s.from);
  OpResult failure;
  const int fd = folders.get(parent, &failure);
  if (fd < 0) return failure;
  platform::FolderFd made;
  const OpResult r = platform::makeFolderAt(fd, name, &made, &s.left);
  if (r) folders.keep(s.from, std::move(made));
  return r;
}

OpResult carryOut(RunStep& s, TargetFolders& folders) {
  switch (s.kind) {
    case ChangeKind::Moved: {
      folders.forgetBelow(s.from);
      return platform::renameNoReplace(s.from, s.to);
    }
    case ChangeKind::Copied: return copyInto(s, folders);
    case ChangeKind::Attributes: {
      // A copied folder's times, set after its contents were made: nothing
      // more goes into it.
      folders.release(s.from);
      const std::optional<AttributeState> wanted = decodeAttributeState(s.after);
      if (!wanted) return OpResult::failure(QStringLiteral("no state to set"));
      return applyAttributeState(s.from, *wanted);
    }
    case ChangeKind::CreatedFolder: return makeFolderIn(s, folders);
    case ChangeKind::CreatedFile: {
      // A shortcut holds what it points at in `after` (not a path the run touches).
      if (!s.after.isEmpty()) return platform::makeSymbolicLink(s.from, platform::pathFromNative(s.after));
      platform::SafeWriteOptions fresh;
      fresh.replaceExisting = false;
      return platform::writeFileSafely(s.from, {}, fresh);
    }
    case ChangeKind::Trashed: {
      folders.forgetBelow(s.from);
      QString entry;
      const OpResult r = platform::moveToTrash(s.from, &entry);
      if (r) s.to = entry;
      return r;
    }
    default: return OpResult::failure(QStringLiteral("not an explorer change"));
  }
}

// A copy made for a move to another volume goes when the original could not
// be put into the trash; an entry put into the trash to make room comes back
// when the item could not take its place.
OpResult revert(const RunStep& s) {
  if (s.kind == ChangeKind::Copied) return platform::moveToTrash(s.to);
  if (s.kind == ChangeKind::Trashed && !s.to.isEmpty()) return platform::restoreFromTrash(s.to, s.from);
  return OpResult::failure(QStringLiteral("cannot be turned back"));
}

ExplorerRunResult execute(ExplorerChange change, QList<RunStep> steps, QList<common::ItemFailure> refusedItems,
                          qsizetype itemCount, const QStringList& folders, const common::RunHooks& hooks,
                          qsizetype skipped = 0, qsizetype shownItems = -1) {
  ExplorerRunResult result;
  result.failures = std::move(refusedItems);
  result.skipped = skipped;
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
  exec.itemsBefore = result.failures.size() + skipped;
  exec.itemCount = itemCount;
  TargetFolders targets;
  exec.act = [&targets](RunStep& s) { return carryOut(s, targets); };
  exec.revert = revert;
  exec.journal = &journal;
  const LogArea logArea(lcFileops);
  const common::RunOutcome out = common::executeRun(exec, hooks);
  result.done = out.done;
  result.failures += out.failures;
  result.cancelled = out.cancelled;
  result.stoppedByJournal = out.stoppedByLog;
  if (out.stoppedByLog) result.error = out.logError;
  result.journalRun = out.journalRun;
  // What the run made and what is there now.
  // (Of a folder copied whole, the folder: not every entry in it.)
  for (const RunStep& s : exec.steps) {
    if (shownItems >= 0 && s.item >= shownItems) continue;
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

namespace {

// The steps of a copy or move, what stops items before anything is touched,
// and the conflicts met on the way.
struct TransferPlan {
  QList<RunStep> steps;
  QList<common::ItemFailure> refused;
  QList<TransferConflict> conflicts;
  qsizetype skipped = 0;
  qsizetype itemCount = 0;  // the sources and every entry of the folders copied whole
  QString refusal;          // the whole run is refused: nothing happens
  QString refusalAbout;
};

// The steps that copy the contents of the folder `from` into the new folder
// `to` (made by an earlier step), found by one walk that follows no link:
// each folder made before what goes into it, each file copied (mode and times
// kept), each symbolic link made anew with the same target, and each folder's
// times set after its contents. Other kinds (FIFOs, sockets, devices) are not
// copied: each is a failure of its own. Every entry is an item of the run.
void planTreeCopy(const QString& from, const QString& to, qsizetype topItem, TransferPlan& plan) {
  const QString source = withSlash(from);
  QHash<QString, qsizetype> folderItems{{source, topItem}};  // by the source folder, with '/'
  const QString target = withSlash(to);
  const auto targetOf = [&](const QString& path) {
    QString dest = target + path.mid(source.size());
    if (dest.size() > 1 && dest.endsWith(u'/')) dest.chop(1);
    return dest;
  };
  const auto step = [&](ChangeKind kind, const QString& path, const QString& dest) {
    RunStep s;
    s.kind = kind;
    s.item = plan.itemCount++;
    s.itemFrom = path;
    s.itemTo = dest;
    return s;
  };
  const auto refuse = [&](const QString& path, const QString& dest, const OpResult& why) {
    plan.refused.append(common::ItemFailure::of(path, dest, why));
    qCWarning(lcFileops) << "not planned:" << platform::displayPath(path) << ":" << why.error;
    ++plan.itemCount;
  };
  platform::DirectoryWalker walker;
  walker.onEntry = [&](const platform::WalkEntry& e) {
    const QString path = e.path();
    const QString dest = targetOf(path);
    switch (e.kind()) {
      case platform::EntryKind::Folder: {
        RunStep s = step(ChangeKind::CreatedFolder, path, dest);
        s.from = dest;
        folderItems.insert(withSlash(path), s.item);
        plan.steps << s;
        return true;
      }
      case platform::EntryKind::File: {
        RunStep s = step(ChangeKind::Copied, path, dest);
        s.from = path;
        s.to = dest;
        plan.steps << s;
        return true;
      }
      case platform::EntryKind::Symlink: {
        int err = 0;
        const QByteArray pointsAt = platform::readLinkTarget(path, &err);
        if (pointsAt.isEmpty()) {
          refuse(path, dest, OpResult::systemFailure(err ? err : EINVAL));
          return true;
        }
        // The link itself, never what it leads to.
        RunStep s = step(ChangeKind::CreatedFile, path, dest);
        s.from = dest;
        s.after = pointsAt;
        plan.steps << s;
        return true;
      }
      case platform::EntryKind::Other:
        refuse(path, dest,
               OpResult::failure(platform::ErrorCode::SpecialFile,
                                 QStringLiteral("%1 is not copied: it is not a file, folder or link (a FIFO, socket or "
                                                "device)")
                                     .arg(platform::displayPath(path)),
                                 path));
        return true;
    }
    return true;
  };
  walker.onFolderDone = [&](const QString& folder, int) {
    const platform::EntryStat info = platform::statPath(folder.size() > 1 ? folder.chopped(1) : folder);
    if (!info.ok) return;
    AttributeState times;
    times.lastWrite = platform::FileTime{info.lastWriteNs / 1000000000, std::int32_t(info.lastWriteNs % 1000000000)};
    RunStep s;
    s.kind = ChangeKind::Attributes;
    s.from = targetOf(folder);
    s.item = folderItems.value(folder, topItem);
    s.itemFrom = folder;
    s.itemTo = s.from;
    s.lastOfItem = false;
    // The folder is made by the run: its times before are those it is given.
    s.before = s.after = encodeAttributeState(times);
    plan.steps << s;
  };
  walker.onError = [&](const QString& folder, const QString& error) {
    refuse(folder, targetOf(folder), OpResult::failure(platform::ErrorCode::Other, error, folder));
  };
  walker.walk(from);
}

// `withTrees`: the contents of folders copied whole are planned too (not
// needed to find the conflicts, which are met at the top only).
TransferPlan planTransfer(const QStringList& sources, const QString& folder, bool move, const ConflictAnswers& answers,
                          bool withTrees = true) {
  const QString target = withSlash(folder);
  const platform::FileIdentity targetFolder = platform::identityOf(folder);
  TransferPlan plan;
  plan.itemCount = sources.size();
  // The taken names, looked up in the target folder held open (and, for many
  // items, in its listing read once) rather than along each whole path.
  platform::EntryProbe probe;
  QSet<QString> taken;  // the names the run gives in the folder
  int group = 0;
  for (qsizetype item = 0; item < sources.size(); ++item) {
    const QString& from = sources[item];
    QString to = target + nameOf(from);
    if (from == to) continue;
    // By the path's bytes (a link itself, not followed): names that are not UTF-8 are items like any other.
    const platform::EntryStat info = platform::statPath(from);
    const bool isFolder = info.ok && info.kind == platform::EntryKind::Folder;
    const bool isFile = info.ok && info.kind == platform::EntryKind::File;
    const bool isLink = info.ok && info.kind == platform::EntryKind::Symlink;
    const auto refuse = [&](platform::ErrorCode code, const QString& why, const QString& about) {
      plan.refused.append(common::ItemFailure::of(from, to, OpResult::failure(code, why, about)));
      qCWarning(lcFileops) << "not planned:" << platform::displayPath(from) << ":" << why;
    };
    if (!move && isFolder) {
      // Also through links on the way to the target: a copy into itself never ends.
      const QString realFrom = platform::canonicalPath(from);
      if (!realFrom.isEmpty() && withSlash(platform::canonicalPath(folder)).startsWith(withSlash(realFrom))) {
        plan.refusal = QStringLiteral("%1 cannot go into itself or below itself").arg(platform::displayPath(from));
        plan.refusalAbout = from;
        return plan;
      }
    }
    if (isFolder && target.startsWith(withSlash(from))) {
      refuse(platform::ErrorCode::IntoItself, QStringLiteral("a folder cannot go into itself"), from);
      continue;
    }
    QList<RunStep> replaced;  // the entry put into the trash first
    const bool takenByRun = taken.contains(to);
    if (takenByRun || probe.exists(to)) {
      const platform::EntryStat there = platform::statPath(to);
      plan.conflicts.append({item, from, to, takenByRun, there.ok && there.kind == platform::EntryKind::Folder});
      const QString exists = QStringLiteral("%1 exists").arg(platform::displayPath(to));
      switch (answers.forItem(item)) {
        case OnConflict::Report: refuse(platform::ErrorCode::NameTaken, exists, to); continue;
        case OnConflict::Skip: ++plan.skipped; continue;
        case OnConflict::KeepBoth: {
          const QString free = keepBothName(to, taken, isFolder);
          if (free.isEmpty()) {
            refuse(platform::ErrorCode::NameTaken, exists, to);
            continue;
          }
          to = free;
          break;
        }
        case OnConflict::Replace: {
          // Only an entry that stands there now, and never one that holds the item.
          if (takenByRun) {
            refuse(platform::ErrorCode::NameTaken,
                   QStringLiteral("another item of this run goes to %1").arg(platform::displayPath(to)), to);
            continue;
          }
          if (withSlash(from).startsWith(withSlash(to))) {
            refuse(platform::ErrorCode::Other, QStringLiteral("%1 holds the item").arg(platform::displayPath(to)), to);
            continue;
          }
          RunStep trash = stepFor(ChangeKind::Trashed, to, QString(), item);
          trash.itemFrom = from;
          trash.itemTo = to;
          trash.lastOfItem = false;
          trash.before = common::encodeRewriteIdentity(platform::identityOf(to));
          replaced << trash;
          break;
        }
      }
    }
    QList<RunStep> itemSteps = replaced;
    if (!move && isFolder) {
      RunStep made = stepFor(ChangeKind::CreatedFolder, to, QString(), item);
      made.itemFrom = from;
      made.itemTo = to;
      itemSteps << made;
    } else if (!move && isLink) {
      // A link is copied as a link to the same target.
      int err = 0;
      RunStep made = stepFor(ChangeKind::CreatedFile, to, QString(), item);
      made.itemFrom = from;
      made.itemTo = to;
      made.after = platform::readLinkTarget(from, &err);
      if (made.after.isEmpty()) {
        plan.refused.append(common::ItemFailure::of(from, to, OpResult::systemFailure(err ? err : EINVAL)));
        qCWarning(lcFileops) << "not planned:" << platform::displayPath(from) << ":"
                             << plan.refused.back().reason;
        continue;
      }
      itemSteps << made;
    } else if (!move) {
      itemSteps << stepFor(ChangeKind::Copied, from, to, item);
    } else if (isFile && platform::identityOf(from).device != targetFolder.device) {
      // Another volume: a copy, then the original into the trash; both or neither.
      RunStep copy = stepFor(ChangeKind::Copied, from, to, item);
      copy.lastOfItem = false;
      RunStep trash = stepFor(ChangeKind::Trashed, from, QString(), item);
      trash.itemTo = to;
      itemSteps << copy << trash;
    } else {
      itemSteps << stepFor(ChangeKind::Moved, from, to, item);
    }
    if (itemSteps.size() > 1) {
      for (RunStep& s : itemSteps) s.group = group;
      ++group;
    }
    plan.steps << itemSteps;
    if (!move && isFolder && withTrees) planTreeCopy(from, to, item, plan);
    taken.insert(to);
  }
  return plan;
}

}  // namespace

QString keepBothName(const QString& path, const QSet<QString>& taken, bool folder) {
  const QString place = withSlash(folderPart(path));
  const QString name = nameOf(path);
  // The ending stays ("photo.jpg" -> "photo (2).jpg"); a name starting with
  // its only dot has none.
  qsizetype dot = folder ? -1 : name.lastIndexOf(u'.');
  if (dot <= 0) dot = name.size();
  QString stem = name.left(dot);
  const QString ending = name.mid(dot);
  qint64 n = 2;
  static const QRegularExpression numbered(QStringLiteral(" \\(([0-9]{1,6})\\)$"));
  if (const QRegularExpressionMatch m = numbered.match(stem); m.hasMatch() && m.capturedStart() > 0) {
    stem.truncate(m.capturedStart());
    n = m.captured(1).toLongLong() + 1;
  }
  for (const qint64 last = n + 100000; n < last; ++n) {
    const QString candidate = place + stem + QStringLiteral(" (%1)").arg(n) + ending;
    if (!taken.contains(candidate) && !platform::entryExists(candidate)) return candidate;
  }
  return {};
}

QList<TransferConflict> findTransferConflicts(const QStringList& sources, const QString& folder, bool move) {
  // A plan that answers every conflict with "keep both" meets each one
  // (a later item may then meet a name an earlier one took).
  ConflictAnswers keep;
  keep.all = OnConflict::KeepBoth;
  return planTransfer(sources, folder, move, keep, false).conflicts;
}

ExplorerRunResult transferInto(const QStringList& sources, const QString& folder, bool move,
                               const common::RunHooks& hooks, const ConflictAnswers& answers) {
  TransferPlan plan = planTransfer(sources, folder, move, answers);
  if (!plan.refusal.isEmpty()) {
    ExplorerRunResult refused{true, plan.refusal};
    refused.code = platform::ErrorCode::IntoItself;
    refused.about = plan.refusalAbout;
    return refused;
  }
  QStringList folders{folder};
  if (!sources.isEmpty()) folders.prepend(folderPart(sources.front()));
  return execute(move ? ExplorerChange::Move : ExplorerChange::Copy, plan.steps, plan.refused, plan.itemCount, folders,
                 hooks, plan.skipped, sources.size());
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
  if (!common::isValidItemName(name))
    return {true, QStringLiteral("\"%1\" is not a name for a folder").arg(platform::displayPath(name))};
  if (platform::entryExists(path))
    return execute(ExplorerChange::NewFolder, {}, {{path, path, QStringLiteral("%1 exists").arg(platform::displayPath(path))}},
                   1, {folder}, {});
  return execute(ExplorerChange::NewFolder, {stepFor(ChangeKind::CreatedFolder, path, QString(), 0)}, {}, 1, {folder},
                 {});
}

ExplorerRunResult createFile(const QString& folder, const QString& name) {
  const QString path = withSlash(folder) + name;
  if (!common::isValidItemName(name))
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
  if (!common::isValidItemName(newName))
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
