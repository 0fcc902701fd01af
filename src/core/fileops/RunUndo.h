#pragma once
// Undo of any run in the journal: each done change is checked against what it
// left behind (the same file, not touched by a later run, its old place free)
// and turned back, last change first, as a run of its own in the journal, so
// an undo can be undone again (redo). A change that no longer verifies is
// left alone with its reason.

#include "core/common/Journal.h"
#include "core/common/RunModel.h"

#include <QList>
#include <QString>

namespace vantorim::fileops {

// One done change of a run, and whether it can be turned back now.
struct UndoCheck {
  common::JournalChange change;
  bool possible = false;
  QString reason;  // why not, when not possible (English)
  platform::ErrorCode code = platform::ErrorCode::None;  // the same for the window (common::errorText)
  QString about;  // the entry the reason names
};

struct RunUndoPlan {
  qint64 run = 0;
  bool found = false;
  QList<UndoCheck> items;  // last change first: the order undo takes them
  qsizetype possible = 0;
  qsizetype refused = 0;
};

// Checks every done change of `run` against the file system and the runs
// after it; changes nothing. Of a run that never ended (killed) or stopped
// because its journal could not be written, a change not marked done counts
// as done when the files show it was carried out.
RunUndoPlan planRunUndo(const common::Journal& journal, qint64 run);

struct RunUndoOutcome {
  bool started = false;  // false: the run was not found or the journal could not be written
  QString error;
  qint64 undoRun = 0;    // the journal's run of this undo
  qsizetype restored = 0;
  qsizetype refused = 0;  // did not verify: left alone
  qsizetype failed = 0;   // verified, but turning it back failed
  QList<common::ItemFailure> problems;  // refused and failed, with reasons
  bool cancelled = false;
  bool stoppedByJournal = false;
  bool complete() const { return started && refused == 0 && failed == 0 && !cancelled && !stoppedByJournal; }
};

// Undoes `run` of the journal at `journalPath` (the user's when empty).
RunUndoOutcome undoJournalRun(qint64 run, const common::RunHooks& hooks = {}, const QString& journalPath = {});

// Whether a run of the journal can be undone now, in short (for a history
// list): an undone run says by which run; otherwise the run's changes are
// checked as planRunUndo does, which touches the file system, so ask it for
// the runs shown only.
struct RunUndoSummary {
  enum class Status {
    NothingToUndo,  // the run changed nothing
    Undone,         // undone by `undoneBy`
    Undoable,       // every done change verifies
    Partly,         // `possible` of `total` verify; `firstReason` why not the others
    NotUndoable,    // none verifies; `firstReason` why
  };
  Status status = Status::NothingToUndo;
  qint64 undoneBy = 0;
  qsizetype possible = 0;
  qsizetype total = 0;
  QString firstReason;
  platform::ErrorCode firstCode = platform::ErrorCode::None;  // the same for the window
  QString firstAbout;
};
RunUndoSummary summarizeRunUndo(const common::Journal& journal, const common::JournalRun& run);
// The same from a plan already made.
RunUndoSummary summarizeRunUndo(const common::JournalRun& run, const RunUndoPlan& plan);

// The newest run that changed something (or was killed after recording
// changes) and is not undone, 0 when none.
qint64 newestUndoableRun(const common::Journal& journal);

// The newest run in the journal at `journalPath` (the default journal when
// empty), 0 when there is none or the journal cannot be read.
qint64 newestRunId(const QString& journalPath = {});

}  // namespace vantorim::fileops
