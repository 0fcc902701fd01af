#include "core/fileops/RunUndo.h"

#include "core/common/LogCategories.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/NativePath.h"

#include <QDir>
#include <QFileInfo>

namespace vantorim::fileops {

using common::ChangeKind;
using common::JournalChange;
using platform::OpResult;

namespace {

QString parentOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool folderIsEmpty(const QString& path) {
  return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Where a done change left its result, which must still be the same file.
QString resultOf(const JournalChange& c) {
  switch (c.kind) {
    case ChangeKind::Moved:
    case ChangeKind::Trashed:
    case ChangeKind::Copied: return c.target;
    default: return c.path;
  }
}

// The file system as undo will find it: changes turned back before (undo
// goes last first) free their results and take their old places, so a swap
// or a chain through a temporary name verifies as a whole.
class UndoState {
public:
  platform::FileIdentity at(const QString& path) const {
    const auto it = m_known.constFind(path);
    return it != m_known.cend() ? *it : platform::identityOf(path);
  }
  bool taken(const QString& path) const {
    const auto it = m_known.constFind(path);
    return it != m_known.cend() ? it->known() : platform::entryExists(path);
  }
  void move(const QString& from, const QString& to) {
    m_known.insert(to, at(from));
    m_known.insert(from, {});
  }
  void remove(const QString& path) { m_known.insert(path, {}); }

private:
  QHash<QString, platform::FileIdentity> m_known;  // an unknown identity: the place is free
};

// Why the change cannot be turned back now; empty when it can.
QString refusal(const JournalChange& c, const QSet<QString>& touchedLater, const UndoState& state) {
  const QString result = resultOf(c);
  if (c.kind != ChangeKind::RemovedFolder && touchedLater.contains(result))
    return QStringLiteral("%1 was changed by a later run").arg(platform::displayPath(result));
  const platform::FileIdentity now = state.at(result);
  const auto gone = [&] { return QStringLiteral("%1 is no longer there").arg(platform::displayPath(result)); };
  const auto other = [&] {
    return QStringLiteral("%1 is not the file the run left there any more").arg(platform::displayPath(result));
  };
  const auto placeTaken = [&](const QString& place) {
    return state.taken(place) ? QStringLiteral("%1 is taken").arg(platform::displayPath(place)) : QString();
  };
  switch (c.kind) {
    case ChangeKind::Moved:
    case ChangeKind::Trashed:
      if (!now.known()) return gone();
      if (!now.sameEntry(c.left)) return other();
      return placeTaken(c.path);
    case ChangeKind::Restored:
      if (!now.known()) return gone();
      if (!now.sameEntry(c.left)) return other();
      return {};
    case ChangeKind::Copied:
    case ChangeKind::CreatedFile:
      if (!now.known()) return gone();
      if (!now.sameContent(c.left)) return QStringLiteral("%1 was changed since").arg(platform::displayPath(result));
      return {};
    case ChangeKind::CreatedFolder:
      if (!now.known()) return gone();
      if (!now.sameEntry(c.left)) return other();
      if (!folderIsEmpty(c.path)) return QStringLiteral("%1 is not empty").arg(platform::displayPath(c.path));
      return {};
    case ChangeKind::RemovedFolder: return placeTaken(c.path);
    case ChangeKind::Attributes:
    case ChangeKind::Bytes: break;
  }
  return QStringLiteral("this kind of change cannot be turned back");
}

// What turning the change back does to the file system, for the changes
// checked after it.
void apply(const JournalChange& c, UndoState& state) {
  switch (c.kind) {
    case ChangeKind::Moved:
    case ChangeKind::Trashed: state.move(c.target, c.path); break;
    case ChangeKind::Restored:
    case ChangeKind::Copied:
    case ChangeKind::CreatedFile:
    case ChangeKind::CreatedFolder: state.remove(resultOf(c)); break;
    default: break;
  }
}

// The step that turns a change back.
common::RunStep inverseStep(const JournalChange& c, qsizetype item) {
  common::RunStep s;
  s.item = item;
  switch (c.kind) {
    case ChangeKind::Moved:
      s.kind = ChangeKind::Moved;
      s.from = c.target;
      s.to = c.path;
      break;
    case ChangeKind::Trashed:
      s.kind = ChangeKind::Restored;
      s.from = c.path;
      s.to = c.target;
      break;
    case ChangeKind::Restored:
    case ChangeKind::Copied:
    case ChangeKind::CreatedFile:
      s.kind = ChangeKind::Trashed;
      s.from = resultOf(c);
      break;
    case ChangeKind::CreatedFolder:
      s.kind = ChangeKind::RemovedFolder;
      s.from = c.path;
      break;
    case ChangeKind::RemovedFolder:
      s.kind = ChangeKind::CreatedFolder;
      s.from = c.path;
      break;
    case ChangeKind::Attributes:
    case ChangeKind::Bytes:
      s.kind = c.kind;
      s.from = c.path;
      s.before = c.after;
      s.after = c.before;
      break;
  }
  s.itemFrom = resultOf(c);
  s.itemTo = c.kind == ChangeKind::Moved || c.kind == ChangeKind::Trashed ? c.path : s.from;
  return s;
}

OpResult carryOut(common::RunStep& s) {
  switch (s.kind) {
    case ChangeKind::Moved:
      if (const QString folder = parentOf(s.to); !QFileInfo::exists(folder))
        if (const OpResult made = platform::makePath(folder); !made) return made;
      return platform::renameNoReplace(s.from, s.to);
    case ChangeKind::Restored:
      if (const QString folder = parentOf(s.from); !QFileInfo::exists(folder))
        if (const OpResult made = platform::makePath(folder); !made) return made;
      return platform::restoreFromTrash(s.to, s.from);
    case ChangeKind::Trashed: {
      QString entry;
      const OpResult trashed = platform::moveToTrash(s.from, &entry);
      if (trashed) s.to = entry;
      return trashed;
    }
    case ChangeKind::RemovedFolder: return platform::removeEmptyFolder(s.from);
    case ChangeKind::CreatedFolder: return platform::makeFolder(s.from);
    default: return OpResult::failure(QStringLiteral("this kind of change cannot be turned back"));
  }
}

// A run that never ended was killed: the done marks of its last steps may not
// have reached the journal. A change recorded after the last one marked done
// is taken as done when the files show it happened (its result there, its old
// place free); a move into the trash learns its entry from the trash. Returns
// whether the change is now known as done.
bool doneByTheFiles(JournalChange& c, const QDateTime& started, QSet<QString>& claimedEntries) {
  if (c.done || platform::entryExists(c.path)) return false;
  switch (c.kind) {
    case ChangeKind::Moved:
      if (c.target.isEmpty() || !platform::entryExists(c.target)) return false;
      break;
    case ChangeKind::Trashed: {
      QStringList entries = platform::trashEntriesOf(c.path, started);
      entries.removeIf([&](const QString& e) { return claimedEntries.contains(e); });
      if (entries.size() != 1) return false;  // none, or which one cannot be told
      c.target = entries.front();
      claimedEntries.insert(c.target);
      break;
    }
    case ChangeKind::RemovedFolder: break;
    default: return false;
  }
  c.done = true;
  c.left = c.kind == ChangeKind::RemovedFolder ? platform::FileIdentity{} : platform::identityOf(c.target);
  return true;
}

}  // namespace

RunUndoPlan planRunUndo(const common::Journal& journal, qint64 run) {
  RunUndoPlan plan;
  plan.run = run;
  plan.found = journal.run(run).has_value();
  if (!plan.found) return plan;
  QList<JournalChange> changes = journal.changesOf(run);
  const QSet<QString> touchedLater = journal.pathsTouchedAfter(run);
  if (const std::optional<common::JournalRun> r = journal.run(run);
      r && r->state == common::RunState::Running && !r->ended.isValid()) {
    qsizetype lastDone = -1;
    QSet<QString> claimed;
    for (qsizetype k = 0; k < changes.size(); ++k)
      if (changes[k].done) {
        lastDone = k;
        if (changes[k].kind == ChangeKind::Trashed) claimed.insert(changes[k].target);
      }
    qsizetype inferred = 0;
    for (qsizetype k = lastDone + 1; k < changes.size(); ++k) inferred += doneByTheFiles(changes[k], r->started, claimed) ? 1 : 0;
    if (inferred > 0)
      qCInfo(lcCommon).nospace() << "run " << run << " never ended: " << inferred
                                 << " change(s) after its last recorded one were found done by the files";
  }
  UndoState state;
  for (qsizetype k = changes.size() - 1; k >= 0; --k) {
    const JournalChange& c = changes[k];
    if (!c.done) continue;
    UndoCheck check{c, false, refusal(c, touchedLater, state)};
    check.possible = check.reason.isEmpty();
    if (check.possible) apply(c, state);
    ++(check.possible ? plan.possible : plan.refused);
    plan.items << std::move(check);
  }
  return plan;
}

RunUndoOutcome undoJournalRun(qint64 run, const common::RunHooks& hooks, const QString& journalPath) {
  RunUndoOutcome out;
  common::RunRecorder recorder;
  common::Journal reader;
  if (const OpResult opened = reader.open(journalPath.isEmpty() ? common::Journal::defaultPath() : journalPath);
      !opened) {
    out.error = opened.error;
    return out;
  }
  const RunUndoPlan plan = planRunUndo(reader, run);
  if (!plan.found) {
    out.error = QStringLiteral("there is no run %1 in the journal").arg(run);
    return out;
  }
  const std::optional<common::JournalRun> undone = reader.run(run);
  if (const OpResult begun = recorder.begin(QStringLiteral("undo"), undone ? undone->folders : QStringList(), run,
                                            reader.path());
      !begun) {
    out.error = begun.error;
    return out;
  }
  out.started = true;
  out.undoRun = recorder.runId();
  common::RunExecution exec;
  for (const UndoCheck& check : plan.items) {
    if (!check.possible) {
      const common::RunStep s = inverseStep(check.change, 0);
      out.problems.append({s.itemFrom, s.itemTo, check.reason});
      ++out.refused;
      if (hooks.onFailure) hooks.onFailure(out.problems.back());
      continue;
    }
    exec.steps.append(inverseStep(check.change, exec.steps.size()));
  }
  exec.itemsBefore = out.refused;
  exec.itemCount = plan.items.size();
  exec.act = carryOut;
  exec.journal = &recorder;
  const common::RunOutcome done = common::executeRun(exec, hooks);
  out.restored = done.done;
  out.failed = done.failures.size();
  out.problems += done.failures;
  out.cancelled = done.cancelled;
  out.stoppedByJournal = done.stoppedByLog;
  if (done.stoppedByLog) out.error = done.logError;
  qCInfo(lcCommon).nospace() << "undo of run " << run << ": " << out.restored << " back, " << out.refused
                             << " left alone, " << out.failed << " failed";
  return out;
}

qint64 newestUndoableRun(const common::Journal& journal) {
  for (const common::JournalRun& r : journal.runs(50))
    if (r.done > 0 && r.undoneBy == 0) return r.id;
  return 0;
}

}  // namespace vantorim::fileops
