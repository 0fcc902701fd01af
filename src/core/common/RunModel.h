#pragma once
// The run model of every run that changes files. A run is planned first: its
// items (one file each), what stops an item before anything happens, and the
// ordered steps that carry the items out (an item may need two steps, through a
// temporary name). Then the steps are executed: progress per item, a cancel
// flag honoured between items, the operation log recorded ahead of every step,
// and one outcome type for every item.

#include "core/common/Journal.h"
#include "core/common/OperationLog.h"
#include "core/common/RunHooks.h"
#include "core/common/RunRecorder.h"
#include "core/platform/FileOps.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace vantorim::common {

// One operation of a run: `from` becomes `to` for item `item`. Steps of the
// same `group` (>= 0) stand or fall together: when one fails, the steps of the
// group already done are reverted, so no file stays under a temporary name.
struct RunStep {
  QString from;
  QString to;
  qsizetype item = 0;
  int group = -1;
  bool lastOfItem = true;  // the item is complete once this step is done
  QString itemFrom;        // the item's own old and new path, for its failure
  QString itemTo;
  // What the step changes, for the journal. A move into the trash learns its
  // target (the trash entry) when it is done: the action sets `to`.
  ChangeKind kind = ChangeKind::Moved;
  QByteArray before;  // the state or bytes before (attributes, bytes written in place)
  QByteArray after;
  // What the step left (a file copied, a folder made), when the action read
  // it from the descriptor it made it through; unknown: the journal reads it
  // by path once the step is done.
  platform::FileIdentity left;
};

// What a run did.
struct RunOutcome {
  QStringList log;                // pairs carried out (before, after, ...) in run order
  QList<ItemFailure> failures;
  qsizetype done = 0;             // items carried out
  bool cancelled = false;
  bool logRefused = false;        // the log path was refused: nothing was changed
  bool stoppedByLog = false;      // the log or the journal could not be written: the run stopped there (all done items are on record)
  bool journalFailed = false;     // it was the journal
  bool logWritten = false;        // the log holds exactly `log`
  QString logError;               // why the log could not be used
  qint64 journalRun = 0;          // the run's entry in the journal, 0 when not journalled
};

using StepAction = std::function<platform::OpResult(RunStep&)>;
using RevertAction = std::function<platform::OpResult(const RunStep&)>;

struct RunExecution {
  QList<RunStep> steps;
  qsizetype itemsBefore = 0;      // items already settled by the plan (counted as progress)
  qsizetype itemCount = 0;        // all items of the run, for progress
  StepAction act;                 // carries a step out
  RevertAction revert;             // undoes a done step of a failed group
  OperationLog* log = nullptr;    // begun by the caller; pairs recorded when logSteps
  bool logSteps = true;           // false for runs that cannot be undone (copies)
  RunRecorder* journal = nullptr; // begun by the caller; every step written ahead, marked done, the run ended
  // A record of the run's own besides the log (an attribute record, a list of
  // folders made), written ahead of each batch of steps [first, end) after
  // the journal and the log; a failure stops the run before the batch.
  std::function<platform::OpResult(qsizetype first, qsizetype end)> recordAhead;
  // Set by an action when something it had to put on record first could not
  // be written: the run stops at that step (not done, not counted as failed).
  bool halted = false;
};

// Steps that make `folder` and those of its parents that are missing, the
// outermost first, each of no item (-1); none when the folder exists.
QList<RunStep> stepsToMakeFolder(const QString& folder);

// Executes the steps in order. Steps are written to the journal and pairs
// recorded in the log before their steps, in batches, and each batch's write
// is checked before its steps are taken: a journal or log that cannot be
// written stops the run there. At the end the log holds exactly the pairs
// done, and the journal marks every done change and the run's end.
RunOutcome executeRun(RunExecution& run, const RunHooks& hooks);

}  // namespace vantorim::common
