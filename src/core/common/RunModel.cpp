#include "core/common/RunModel.h"

#include "core/common/LogCategories.h"
#include "core/platform/NativePath.h"

namespace vantorim::common {

RunOutcome executeRun(const RunExecution& run, const RunHooks& hooks) {
  RunOutcome out;
  OperationLog* log = run.log && run.logSteps ? run.log : nullptr;
  const QList<RunStep>& steps = run.steps;
  qsizetype settled = run.itemsBefore;
  qsizetype recordedUpTo = 0;  // steps before this index are recorded in the log
  // Done steps of the group under way: reverted when a later one fails.
  QList<qsizetype> groupDone;
  qsizetype i = 0;
  while (i < steps.size()) {
    const RunStep& step = steps[i];
    const bool startsItem = groupDone.isEmpty();
    if (startsItem && hooks.cancelled()) {
      out.cancelled = true;
      break;
    }
    if (log && i >= recordedUpTo) {
      // Write ahead: a killed run leaves pairs for every step it took. A
      // batch that did not reach the file stops the run before its steps.
      qsizetype pairs = 0;
      // A group (a cycle) is never split between two batches.
      const auto groupGoesOn = [&] {
        return recordedUpTo > 0 && recordedUpTo < steps.size() && steps[recordedUpTo].group >= 0 &&
               steps[recordedUpTo].group == steps[recordedUpTo - 1].group;
      };
      for (; recordedUpTo < steps.size() && (pairs < OperationLog::kBatchPairs || groupGoesOn()); ++recordedUpTo, ++pairs)
        log->record(steps[recordedUpTo].from, steps[recordedUpTo].to);
      if (!log->usable() || !log->flush()) {
        out.stoppedByLog = true;
        qCWarning(lcCommon) << "run stopped: the log cannot be written:" << log->error();
        break;
      }
    }
    platform::OpResult r = run.act(step);
    if (r) {
      if (run.logSteps) out.log << step.from << step.to;
      if (step.group >= 0) groupDone.append(i);
      const bool groupEnds = step.group < 0 || i + 1 >= steps.size() || steps[i + 1].group != step.group;
      if (groupEnds) groupDone.clear();
      if (step.lastOfItem) {
        ++out.done;
        ++settled;
        if (hooks.onProgress && groupEnds) hooks.onProgress(settled, run.itemCount);
      }
      ++i;
      continue;
    }
    // Failure: one item, or a whole group brought back to where it started.
    QList<qsizetype> failedItems{step.item};
    if (step.group >= 0) {
      for (qsizetype k = groupDone.size() - 1; k >= 0; --k) {
        const RunStep& back = steps[groupDone[k]];
        const platform::OpResult undone = run.revert ? run.revert(back) : platform::OpResult::failure({});
        if (undone) {
          out.log.remove(out.log.size() - 2, 2);
          if (back.lastOfItem) --out.done, --settled;
        } else {
          qCCritical(lcCommon) << "could not revert" << platform::displayPath(back.to) << "to"
                               << platform::displayPath(back.from) << ":" << undone.error;
        }
        if (!failedItems.contains(back.item)) failedItems.append(back.item);
      }
      groupDone.clear();
      qsizetype j = i + 1;
      for (; j < steps.size() && steps[j].group == step.group; ++j)
        if (!failedItems.contains(steps[j].item)) failedItems.append(steps[j].item);
      i = j;
    } else {
      ++i;
    }
    for (const qsizetype item : failedItems) {
      const RunStep* s = &step;
      for (qsizetype k = i - 1; k >= 0 && steps[k].group == step.group && step.group >= 0; --k)
        if (steps[k].item == item) s = &steps[k];
      ItemFailure failure{s->itemFrom, s->itemTo,
                          item == step.item ? r.error : QStringLiteral("its group of renames failed: ") + r.error};
      qCWarning(lcCommon) << "failed:" << platform::displayPath(failure.oldPath) << "->"
                          << platform::displayPath(failure.newPath) << ":" << failure.reason;
      if (hooks.onFailure) hooks.onFailure(failure);
      out.failures.append(std::move(failure));
      ++settled;
    }
    if (hooks.onProgress) hooks.onProgress(settled, run.itemCount);
  }
  if (run.log) {
    const platform::OpResult closed = run.log->finish(out.log);
    out.logWritten = closed.ok;
    out.logError = run.log->error();
    out.logRefused = run.log->refused();
  }
  return out;
}

}  // namespace vantorim::common
