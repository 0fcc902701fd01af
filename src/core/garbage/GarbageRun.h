#pragma once
// What the garbage tools share to carry out their changes as runs of the
// common run model (common::executeRun with a journal entry): the hooks made
// from the caller's, the folders a run names in the journal, and the step that
// moves an item to the trash.

#include "core/common/RunModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantorim::garbage {

using common::ItemFailure;
using common::RunHooks;
using common::RunProgress;
using common::RunStage;

// The hooks of a run of steps within a garbage tool: the caller's cancel flag
// and failure sink, and progress reported as `stage` with the path of the
// item when `itemPath` gives one.
common::RunHooks hooksFor(const RunHooks& hooks, RunStage stage,
                          std::function<QString(qsizetype item)> itemPath = {});

// The first few folders the steps' items lie in, as the journal shows a run.
QStringList runFolders(const QList<common::RunStep>& steps);

// Moves `step.from` to the trash; `step.to` becomes its entry there.
platform::OpResult trashStep(common::RunStep& step);

// How a journalled run ended, for the outcome of a garbage tool.
struct JournalState {
  bool refused = false;           // the journal could not be begun: nothing was touched
  bool stoppedByJournal = false;  // the journal could not be written: the run stopped there
  QString error;                  // why, in either case
  qint64 run = 0;                 // the run's id in the journal, 0 when none was begun
};

// Carries out a clean-up's steps as one run of `tool` in the journal, with
// progress reported as `stage`. When the journal cannot be begun (nothing is
// touched) or fills up (the run stops there), `notDone` gets the item of every
// step the run may not have reached, with the coded reason "`what`: the journal
// cannot be written"; it keeps the reason of an item that is done or already
// has one. `state` says how the journal went.
common::RunOutcome runInJournal(const QString& tool, const QString& what, const QList<common::RunStep>& steps,
                                const common::StepAction& act, const RunHooks& hooks, RunStage stage,
                                const std::function<void(qsizetype item, const platform::OpResult& why)>& notDone,
                                JournalState& state);

}  // namespace vantorim::garbage
