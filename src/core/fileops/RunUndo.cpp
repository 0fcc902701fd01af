#include "core/fileops/RunUndo.h"

#include "core/common/LogCategories.h"
#include "core/common/ShareState.h"
#include "core/common/WholeFileRewrite.h"
#include "core/fileops/AttributeState.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantorim::fileops {

using common::ChangeKind;
using common::JournalChange;
using platform::OpResult;

namespace {

// Bytes written in place: "<offset>:<bytes>"; the bytes before may be empty
// (they were appended).
struct PlacedBytes {
  qint64 offset = -1;
  QByteArray bytes;
};

PlacedBytes placedBytes(const QByteArray& state) {
  const qsizetype colon = state.indexOf(':');
  bool ok = false;
  const qint64 offset = colon > 0 ? state.left(colon).toLongLong(&ok) : -1;
  if (!ok || offset < 0) return {};
  return {offset, state.mid(colon + 1)};
}

// Whether the file holds `expected` at its place, and ends there.
bool holdsAtEnd(const QString& path, const PlacedBytes& expected) {
  QFile f(QFile::decodeName(platform::nativePath(path)));
  if (!f.open(QIODevice::ReadOnly) || f.size() != expected.offset + expected.bytes.size()) return false;
  return f.seek(expected.offset) && f.read(expected.bytes.size()) == expected.bytes;
}

// The entries of a folder as they are now (names as the program carries them).
QStringList entriesOf(const QString& folder) {
  QStringList out;
  platform::WalkOptions options;
  options.maxDepth = 0;
  platform::DirectoryWalker walker(options);
  walker.onEntry = [&](const platform::WalkEntry& e) {
    out << e.path();
    return false;
  };
  walker.walk(folder);
  return out;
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
  // Whether the folder holds nothing once the changes turned back before are:
  // what they took out of it is gone, what they put into it is there.
  bool emptyFolder(const QString& folder) const {
    for (const QString& entry : entriesOf(folder))
      if (taken(entry)) return false;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it)
      if (it->known() && it.key().startsWith(prefix) && it.key().indexOf(u'/', prefix.size()) < 0) return false;
    return true;
  }

private:
  QHash<QString, platform::FileIdentity> m_known;  // an unknown identity: the place is free
};

// Why the change cannot be turned back now; success when it can.
OpResult refusal(const JournalChange& c, const QSet<QString>& touchedLater, const UndoState& state) {
  using platform::ErrorCode;
  const QString result = resultOf(c);
  const auto refuse = [](ErrorCode code, const QString& text, const QString& about) {
    return OpResult::failure(code, text.arg(platform::displayPath(about)), about);
  };
  if (c.kind != ChangeKind::RemovedFolder && touchedLater.contains(result))
    return refuse(ErrorCode::ChangedByLaterRun, QStringLiteral("%1 was changed by a later run"), result);
  const platform::FileIdentity now = state.at(result);
  const auto gone = [&] { return refuse(ErrorCode::NoLongerThere, QStringLiteral("%1 is no longer there"), result); };
  const auto other = [&] {
    return refuse(ErrorCode::NotSameFile, QStringLiteral("%1 is not the file the run left there any more"), result);
  };
  const auto changedSince = [&] { return refuse(ErrorCode::ChangedSince, QStringLiteral("%1 was changed since"), result); };
  const auto placeTaken = [&](const QString& place) {
    return state.taken(place) ? refuse(ErrorCode::NameTaken, QStringLiteral("%1 is taken"), place) : OpResult::success();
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
      return OpResult::success();
    case ChangeKind::Copied:
    case ChangeKind::CreatedFile:
      if (!now.known()) return gone();
      if (!now.sameContent(c.left)) return changedSince();
      return OpResult::success();
    case ChangeKind::CreatedFolder:
      if (!now.known()) return gone();
      if (!now.sameEntry(c.left)) return other();
      // Files the run moved into it go back first (undo goes last first).
      if (!state.emptyFolder(c.path)) return refuse(ErrorCode::FolderNotEmpty, QStringLiteral("%1 is not empty"), c.path);
      return OpResult::success();
    case ChangeKind::RemovedFolder: return placeTaken(c.path);
    case ChangeKind::Bytes: {
      if (!now.known()) return gone();
      if (!now.sameEntry(c.left)) return other();
      const PlacedBytes before = placedBytes(c.before), after = placedBytes(c.after);
      if (before.offset < 0 || before.offset != after.offset)
        return refuse(ErrorCode::RecordDamaged, QStringLiteral("the journal's record of %1 cannot be read"), c.path);
      if (!holdsAtEnd(result, after)) return changedSince();
      return OpResult::success();
    }
    case ChangeKind::Shared: {
      // The entry the replacement left, unchanged; going back to a shared
      // entry (a redo) needs the kept file too.
      if (!now.known()) return gone();
      if (!now.sameContent(c.left)) return changedSince();
      const std::optional<common::ShareState> before = common::decodeShareState(c.before);
      if (!before || !common::decodeShareState(c.after))
        return refuse(ErrorCode::RecordDamaged, QStringLiteral("the journal's record of %1 cannot be read"), c.path);
      if (before->kind != platform::ShareKind::Independent && !state.at(c.target).known())
        return refuse(ErrorCode::NoLongerThere, QStringLiteral("%1 is no longer there"), c.target);
      return OpResult::success();
    }
    case ChangeKind::Attributes: {
      if (!now.known()) return gone();
      if (!now.sameEntry(c.left)) return other();
      const std::optional<AttributeState> after = decodeAttributeState(c.after);
      const std::optional<AttributeState> before = decodeAttributeState(c.before);
      if (!after || !before)
        return refuse(ErrorCode::RecordDamaged, QStringLiteral("the journal's record of %1 cannot be read"), c.path);
      QString why;
      const std::optional<AttributeState> current = readAttributeState(c.path, fieldsOf(*after), &why);
      if (!current) return OpResult::failure(QStringLiteral("%1: %2").arg(platform::displayPath(c.path), why));
      if (const QString diff = stateDifference(*after, *current); !diff.isEmpty())
        return refuse(ErrorCode::ChangedSince, QStringLiteral("%1 was changed since (%2)").arg(QStringLiteral("%1"), diff),
                      c.path);
      return OpResult::success();
    }
  }
  return OpResult::failure(ErrorCode::NotUndoable, QStringLiteral("this kind of change cannot be turned back"));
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
    case ChangeKind::Attributes: {
      // Back to the state before, in the fields the change set.
      s.kind = c.kind;
      s.from = c.path;
      s.before = c.after;
      const std::optional<AttributeState> before = decodeAttributeState(c.before);
      const std::optional<AttributeState> after = decodeAttributeState(c.after);
      s.after = before && after ? encodeAttributeState(restrictedTo(*before, *after)) : c.before;
      break;
    }
    case ChangeKind::Bytes:
      s.kind = c.kind;
      s.from = c.path;
      s.before = c.after;
      s.after = c.before;
      break;
    case ChangeKind::Shared: {
      // Back to how the bytes were held; the entry to replace is the one the
      // change left.
      s.kind = c.kind;
      s.from = c.path;
      s.to = c.target;
      common::ShareState now;
      if (const std::optional<common::ShareState> after = common::decodeShareState(c.after)) now.kind = after->kind;
      now.entry.identity = c.left;
      s.before = common::encodeShareState(now);
      s.after = c.before;
      break;
    }
  }
  s.itemFrom = resultOf(c);
  s.itemTo = c.kind == ChangeKind::Moved || c.kind == ChangeKind::Trashed ? c.path : s.from;
  if (c.kind == ChangeKind::Shared) s.itemTo = c.path;
  return s;
}

OpResult carryOut(common::RunStep& s) {
  switch (s.kind) {
    case ChangeKind::Moved:
      if (const QString folder = platform::splitLastComponent(s.to).first; !QFileInfo::exists(folder))
        if (const OpResult made = platform::makePath(folder); !made) return made;
      return platform::renameNoReplace(s.from, s.to);
    case ChangeKind::Restored:
      if (const QString folder = platform::splitLastComponent(s.from).first; !QFileInfo::exists(folder))
        if (const OpResult made = platform::makePath(folder); !made) return made;
      return platform::restoreFromTrash(s.to, s.from);
    case ChangeKind::Trashed: {
      QString entry;
      const OpResult trashed = platform::moveToTrash(s.from, &entry);
      if (trashed) s.to = entry;
      return trashed;
    }
    case ChangeKind::RemovedFolder: return platform::removeEmptyFolder(s.from);
    case ChangeKind::Bytes: {
      // Turning back: `after` holds the bytes to put back.
      const PlacedBytes back = placedBytes(s.after);
      const OpResult r = back.bytes.isEmpty() ? platform::cutFileAt(s.from, back.offset)
                                              : platform::patchFileInPlace(s.from, back.offset, back.bytes);
      if (!r) return r;
      if (!holdsAtEnd(s.from, back)) return OpResult::failure(QStringLiteral("the bytes did not come back"));
      return r;
    }
    case ChangeKind::CreatedFolder: return platform::makeFolder(s.from);
    case ChangeKind::Shared: return common::carryOutShare(s);
    case ChangeKind::Attributes: {
      const std::optional<AttributeState> wanted = decodeAttributeState(s.after);
      if (!wanted) return OpResult::failure(QStringLiteral("the journal holds no state it can read"));
      // Sets the fields, reads the item back and fails unless every one holds.
      return applyAttributeState(s.from, *wanted);
    }
    default: return OpResult::failure(platform::ErrorCode::NotUndoable, QStringLiteral("this kind of change cannot be turned back"));
  }
}

}  // namespace

namespace {

// A run that never ended was killed: its last changes were carried out but
// not marked done (marks go with the next batch); so may a run that stopped
// because its journal could not be written. A change of such a run
// counts as done when the file system shows it was carried out: a move whose
// target is there and whose old place is free, a folder the run made that is
// there, an item found in the trash by its old place. What it left is what
// is there now.
void markCarriedOut(QList<JournalChange>& changes) {
  QSet<QString> results;
  for (const JournalChange& c : changes)
    if (c.done) results.insert(resultOf(c));
  for (qsizetype i = 0; i < changes.size(); ++i) {
    JournalChange& c = changes[i];
    if (c.done) continue;
    const QString result = resultOf(c);
    if (results.contains(result)) continue;  // marked done under another entry (a name tried again)
    bool carriedOut = false;
    switch (c.kind) {
      case ChangeKind::CreatedFile: {
        // A file made where the run took the old one away (a file rewritten
        // whole) is there only when that happened first, and is not the old file.
        if (!platform::entryExists(c.path)) break;
        const JournalChange* away = nullptr;
        for (qsizetype k = i - 1; k >= 0 && !away; --k)
          if (changes[k].path == c.path && (changes[k].kind == ChangeKind::Trashed || changes[k].kind == ChangeKind::Moved))
            away = &changes[k];
        if (away && !away->done) break;
        if (away && away->kind == ChangeKind::Trashed)
          if (const std::optional<platform::FileIdentity> old = common::decodeRewriteIdentity(away->before);
              old && platform::identityOf(c.path).sameEntry(*old))
            break;
        carriedOut = true;
        break;
      }
      case ChangeKind::Moved:
      case ChangeKind::Copied:
        carriedOut = platform::entryExists(c.target) &&
                     (c.kind == ChangeKind::Copied || !platform::entryExists(c.path));
        break;
      case ChangeKind::CreatedFolder: {
        // A real folder, not a link to one that appeared in its place.
        const platform::EntryStat now = platform::statPath(c.path);
        carriedOut = now.ok && now.kind == platform::EntryKind::Folder;
        break;
      }
      case ChangeKind::Trashed: {
        // Where it went is found by the trash's own record of its old place.
        // A file rewritten whole names the old file: it went when another
        // stands at its place, and the trash holds it.
        const std::optional<platform::FileIdentity> old = common::decodeRewriteIdentity(c.before);
        if (old) {
          if (platform::identityOf(c.path).sameEntry(*old)) break;
          const QString entry = platform::findInTrash(c.path);
          if (entry.isEmpty() || !platform::identityOf(entry).sameEntry(*old)) break;
          c.target = entry;
          carriedOut = true;
          break;
        }
        if (platform::entryExists(c.path)) break;
        c.target = platform::findInTrash(c.path);
        carriedOut = !c.target.isEmpty();
        break;
      }
      case ChangeKind::Attributes: {
        // Only when it shows the state the change meant to leave and not the one before.
        const std::optional<AttributeState> before = decodeAttributeState(c.before);
        const std::optional<AttributeState> after = decodeAttributeState(c.after);
        if (!before || !after || after->isEmpty()) break;
        const std::optional<AttributeState> now = readAttributeState(c.path, fieldsOf(*after));
        carriedOut = now && stateDifference(*after, *now).isEmpty() &&
                     !stateDifference(restrictedTo(*before, *after), *now).isEmpty();
        break;
      }
      case ChangeKind::Shared: {
        // Replaced when another entry stands there than the one before: the
        // kept file itself (a hard link), or a new file of the same size.
        const std::optional<common::ShareState> before = common::decodeShareState(c.before);
        const std::optional<common::ShareState> after = common::decodeShareState(c.after);
        const platform::FileIdentity now = platform::identityOf(c.path);
        if (!before || !after || !now.known() || now.sameEntry(before->entry.identity)) break;
        if (after->kind == platform::ShareKind::HardLink)
          carriedOut = now.sameEntry(platform::identityOf(c.target));
        else
          carriedOut = now.size == before->entry.identity.size;
        break;
      }
      default: break;
    }
    if (!carriedOut) continue;
    c.done = true;
    c.left = platform::identityOf(resultOf(c));
    results.insert(resultOf(c));
  }
}

}  // namespace

RunUndoPlan planRunUndo(const common::Journal& journal, qint64 run) {
  RunUndoPlan plan;
  plan.run = run;
  const std::optional<common::JournalRun> found = journal.run(run);
  plan.found = found.has_value();
  if (!plan.found) return plan;
  QList<JournalChange> changes = journal.changesOf(run);
  // A run that stopped because its journal filled up may have lost the done
  // marks of its last batch as a killed run does.
  if (found->state == common::RunState::Running || found->state == common::RunState::Stopped)
    markCarriedOut(changes);
  const QSet<QString> touchedLater = journal.pathsTouchedAfter(run);
  UndoState state;
  for (qsizetype k = changes.size() - 1; k >= 0; --k) {
    const JournalChange& c = changes[k];
    if (!c.done) continue;
    const OpResult refused = refusal(c, touchedLater, state);
    UndoCheck check{c, refused.ok, refused.error, refused.code, refused.path};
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
      out.problems.append({s.itemFrom, s.itemTo, check.reason, check.code, 0, check.about});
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
  const LogArea logArea(lcFileops);
  const common::RunOutcome done = common::executeRun(exec, hooks);
  out.restored = done.done;
  out.failed = done.failures.size();
  out.problems += done.failures;
  out.cancelled = done.cancelled;
  out.stoppedByJournal = done.stoppedByLog;
  if (done.stoppedByLog) out.error = done.logError;
  qCInfo(lcFileops).nospace() << "undo of run " << run << ": " << out.restored << " back, " << out.refused
                             << " left alone, " << out.failed << " failed";
  return out;
}

qint64 newestRunId(const QString& journalPath) {
  common::Journal journal;
  if (!journal.open(journalPath.isEmpty() ? common::Journal::defaultPath() : journalPath)) return 0;
  const QList<common::JournalRun> newest = journal.runs(1);
  return newest.isEmpty() ? 0 : newest.front().id;
}

RunUndoSummary summarizeRunUndo(const common::JournalRun& run, const RunUndoPlan& plan) {
  using Status = RunUndoSummary::Status;
  RunUndoSummary s;
  s.undoneBy = run.undoneBy;
  if (run.undoneBy != 0) {
    s.status = Status::Undone;
    return s;
  }
  s.possible = plan.possible;
  s.total = plan.items.size();
  for (const UndoCheck& check : plan.items)
    if (!check.possible) {
      s.firstReason = check.reason;
      s.firstCode = check.code;
      s.firstAbout = check.about;
      break;
    }
  if (s.total == 0) s.status = Status::NothingToUndo;
  else if (plan.refused == 0) s.status = Status::Undoable;
  else if (plan.possible == 0) s.status = Status::NotUndoable;
  else s.status = Status::Partly;
  return s;
}

RunUndoSummary summarizeRunUndo(const common::Journal& journal, const common::JournalRun& run) {
  // A run that never ended has no counts, but may have done changes.
  if (run.undoneBy != 0 || (run.done == 0 && run.state != common::RunState::Running))
    return summarizeRunUndo(run, RunUndoPlan{});
  return summarizeRunUndo(run, planRunUndo(journal, run.id));
}

qint64 newestUndoableRun(const common::Journal& journal) {
  for (const common::JournalRun& r : journal.runs(50)) {
    // A killed run never wrote its counts: what it recorded may have been done.
    const bool changed = r.done > 0 || (r.state == common::RunState::Running && r.changes > 0);
    if (changed && r.undoneBy == 0) return r.id;
  }
  return 0;
}

}  // namespace vantorim::fileops
