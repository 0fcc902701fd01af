/*
 * Shared steps of the garbage clean-ups. runInJournal begins a journal run named after the tool
 * and up to eight folders of the steps, executes the steps through common::executeRun with
 * progress reported under the given stage, and when the journal cannot be begun or stops being
 * writable hands every step's item to notDone with the reason. trashStep is the move to the trash
 * that the step actions call.
 */
#include "core/garbage/GarbageRun.h"

#include "core/common/LogCategories.h"
#include "core/common/RunRecorder.h"

#include "core/platform/FileOps.h"

namespace vantorim::garbage {

// Progress is rewrapped only when a stage or progress callback exists; it then names the path of
// the last finished step, so done = 3 reports item 2.
common::RunHooks hooksFor(const RunHooks& hooks, RunStage stage, std::function<QString(qsizetype)> itemPath) {
  common::RunHooks steps = hooks;
  if (hooks.onStage || hooks.onProgress)
    steps.onProgress = [hooks, stage, itemPath = std::move(itemPath)](qsizetype done, qsizetype total) {
      hooks.report(stage, done, total, itemPath && done > 0 ? itemPath(done - 1) : QString());
    };
  return steps;
}

QStringList runFolders(const QList<common::RunStep>& steps) {
  constexpr qsizetype kShown = 8;
  QStringList folders;
  for (const common::RunStep& s : steps) {
    const qsizetype slash = s.from.lastIndexOf(u'/');
    // "/home/a.txt" gives "/home"; "/a.txt" (slash at 0) and a path without any slash both give
    // "/".
    const QString folder = slash <= 0 ? QStringLiteral("/") : s.from.left(slash);
    if (!folders.contains(folder)) folders << folder;
    if (folders.size() >= kShown) break;
  }
  return folders;
}

platform::OpResult trashStep(common::RunStep& step) {
  QString entry;
  const platform::OpResult trashed = platform::moveToTrash(step.from, &entry);
  // step.to is set only when the move succeeded, to the entry the trash reported.
  if (trashed) step.to = entry;
  return trashed;
}

common::RunOutcome runInJournal(const QString& tool, const QString& what, const QList<common::RunStep>& steps,
                                const common::StepAction& act, const RunHooks& hooks, RunStage stage,
                                const std::function<void(qsizetype item, const platform::OpResult& why)>& notDone,
                                JournalState& state) {
  const auto unreached = [&](platform::ErrorCode code, const QString& error) {
    const platform::OpResult why =
        platform::OpResult::failure(code, QStringLiteral("%1: the journal cannot be written (%2)").arg(what, error));
    // Every step is passed, including ones already acted on; the notDone callbacks in this
    // document leave settled items as they are.
    for (const common::RunStep& s : steps) notDone(s.item, why);
  };
  common::RunRecorder journal;
  if (const platform::OpResult begun = journal.begin(tool, runFolders(steps)); !begun) {
    state.refused = true;
    state.error = begun.error;
    qCWarning(lcGarbage) << tool << "refused:" << begun.error;
    unreached(platform::ErrorCode::JournalRefused, begun.error);
    // An empty RunOutcome: nothing was acted on and cancelled reads false.
    return {};
  }
  common::RunExecution exec;
  exec.steps = steps;
  exec.itemCount = steps.size();
  exec.journal = &journal;
  exec.act = act;
  const LogArea logArea(lcGarbage);
  const common::RunOutcome done = common::executeRun(
      exec, hooksFor(hooks, stage, [&steps](qsizetype k) { return k < steps.size() ? steps[k].from : QString(); }));
  state.run = done.journalRun;
  if (done.stoppedByLog) {
    state.stoppedByJournal = true;
    state.error = done.logError;
    unreached(platform::ErrorCode::JournalUnwritable, done.logError);
  }
  return done;
}

}  // namespace vantorim::garbage

