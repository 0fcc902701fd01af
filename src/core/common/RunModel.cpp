#include "core/common/RunModel.h"

#include "core/common/LogCategories.h"
#include "core/platform/NativePath.h"

#include <QDir>

#include <algorithm>

namespace vantorim::common {

namespace {

// The journal's batches grow from the log's size up to this many changes, so
// a long run commits few transactions. A batch is written with room for its
// done marks, so they fit later even on a full volume; only a mark with a new
// target or state (a move into the trash, attributes) grows its change's row,
// and batches of such steps stay at the log's size.
constexpr qsizetype kMaxJournalBatch = 1024;

// Whether a step's done mark always fits the room written ahead for it.
bool markFitsAhead(const RunStep& step) {
  switch (step.kind) {
    case ChangeKind::Moved:
    case ChangeKind::Copied:
    case ChangeKind::CreatedFolder:
    case ChangeKind::CreatedFile:
    case ChangeKind::RemovedFolder: return true;
    default: return false;
  }
}

// What a done step left behind, whose identity the journal keeps.
QString leftBehind(const RunStep& step) {
  switch (step.kind) {
    case ChangeKind::Moved:
    case ChangeKind::Trashed:
    case ChangeKind::Copied: return step.to;
    case ChangeKind::RemovedFolder: return {};
    default: return step.from;
  }
}

}  // namespace

QList<RunStep> stepsToMakeFolder(const QString& folder) {
  QList<RunStep> steps;
  for (QString f = QDir::cleanPath(folder); !f.isEmpty() && !platform::entryExists(f);) {
    RunStep step;
    step.kind = ChangeKind::CreatedFolder;
    step.from = step.itemFrom = step.itemTo = f;
    step.item = -1;
    step.lastOfItem = false;
    steps.prepend(step);
    const qsizetype slash = f.lastIndexOf(u'/');
    if (slash <= 0) break;
    f = f.left(slash);
  }
  return steps;
}

// Each failed item once: the step that failed, or a member of its group that
// was brought back with it.
static void reportFailedItems(const QList<RunStep>& steps, const RunStep& step, qsizetype next,
                       const QList<qsizetype>& failedItems, const platform::OpResult& r, const RunHooks& hooks,
                       RunOutcome& out) {
  for (const qsizetype item : failedItems) {
    const RunStep* s = &step;
    for (qsizetype k = next - 1; k >= 0 && steps[k].group == step.group && step.group >= 0; --k)
      if (steps[k].item == item) s = &steps[k];
    ItemFailure failure = ItemFailure::of(s->itemFrom, s->itemTo, r);
    if (item != step.item) {
      failure.reason = QStringLiteral("its group of renames failed: ") + r.error;
      failure.code = platform::ErrorCode::GroupFailed;
    }
    qCWarning(LogArea::current()) << "failed:" << platform::displayPath(failure.oldPath) << "->"
                                  << platform::displayPath(failure.newPath) << ":" << failure.reason;
    if (hooks.onFailure) hooks.onFailure(failure);
    out.failures.append(std::move(failure));
  }
}

RunOutcome executeRun(RunExecution& run, const RunHooks& hooks) {
  RunOutcome out;
  OperationLog* log = run.log && run.logSteps ? run.log : nullptr;
  RunRecorder* journal = run.journal && run.journal->usable() ? run.journal : nullptr;
  QList<RunStep>& steps = run.steps;
  QList<qint64> changeIds(journal ? steps.size() : 0, 0);
  qsizetype settled = run.itemsBefore;
  qsizetype recordedUpTo = 0;  // steps before this index are recorded in the log
  qsizetype journalUpTo = 0;   // steps before this index are written to the journal
  qsizetype journalBatch = OperationLog::kBatchPairs;
  // Done steps of the group under way: reverted when a later one fails.
  QList<qsizetype> groupDone;
  qsizetype i = 0;
  while (i < steps.size()) {
    RunStep& step = steps[i];
    const bool startsItem = groupDone.isEmpty();
    if (startsItem && hooks.cancelled()) {
      out.cancelled = true;
      break;
    }
    // A group (a cycle) is never split between two batches.
    const auto groupGoesOn = [&](qsizetype at) {
      return at > 0 && at < steps.size() && steps[at].group >= 0 && steps[at].group == steps[at - 1].group;
    };
    if (journal && i >= journalUpTo) {
      // Write ahead, in one committed transaction with the done marks of the
      // batch before: a batch that did not reach the journal stops the run
      // before its steps. The journal is always at least as far as the log.
      const qsizetype batchStart = journalUpTo;
      for (qsizetype n = 0; journalUpTo < steps.size() && (n < journalBatch || groupGoesOn(journalUpTo)); ++n) {
        if (n >= OperationLog::kBatchPairs && !markFitsAhead(steps[journalUpTo]) && !groupGoesOn(journalUpTo)) break;
        ++journalUpTo;
      }
      journalBatch = std::min(journalBatch * 2, kMaxJournalBatch);
      QList<JournalChange> changes;
      changes.reserve(journalUpTo - batchStart);
      for (qsizetype k = batchStart; k < journalUpTo; ++k) {
        const RunStep& s = steps[k];
        changes.append({0, s.kind, s.from, s.to, s.before, s.after, false, {}});
      }
      if (!journal->writeAhead(changes)) {
        out.stoppedByLog = true;
        out.journalFailed = true;
        out.logError = journal->error();
        break;
      }
      for (qsizetype k = batchStart; k < journalUpTo; ++k) changeIds[k] = changes[k - batchStart].id;
    }
    if ((log || run.recordAhead) && i >= recordedUpTo) {
      // Write ahead: a killed run leaves pairs for every step it took. A
      // batch that did not reach the file stops the run before its steps.
      qsizetype pairs = 0;
      const qsizetype batchStart = recordedUpTo;
      for (; recordedUpTo < steps.size() && (pairs < OperationLog::kBatchPairs || groupGoesOn(recordedUpTo));
           ++recordedUpTo, ++pairs)
        if (log) log->record(steps[recordedUpTo].from, steps[recordedUpTo].to);
      if (log && (!log->usable() || !log->flush())) {
        out.stoppedByLog = true;
        qCWarning(lcCommon) << "run stopped: the log cannot be written:" << log->error();
        break;
      }
      if (run.recordAhead) {
        if (const platform::OpResult recorded = run.recordAhead(batchStart, recordedUpTo); !recorded) {
          out.stoppedByLog = true;
          out.logError = recorded.error;
          qCWarning(lcCommon) << "run stopped: its record cannot be written:" << recorded.error;
          break;
        }
      }
    }
    const QString plannedTo = step.to;
    const QByteArray plannedAfter = step.after;
    platform::OpResult r = run.act(step);
    if (!r && run.halted) {
      out.stoppedByLog = true;
      out.logError = r.error;
      qCWarning(lcCommon) << "run stopped: its record cannot be written:" << r.error;
      break;
    }
    if (r) {
      if (journal) {
        const QString newTarget = step.to != plannedTo ? step.to : QString();
        const QByteArray newAfter = step.after != plannedAfter ? step.after : QByteArray();
        if (step.left.known() && !leftBehind(step).isEmpty())
          journal->markDone(changeIds[i], step.left, newTarget, newAfter);
        else
          journal->markDone(changeIds[i], leftBehind(step), newTarget, newAfter);
      }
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
          if (journal) journal->unmarkDone(changeIds[groupDone[k]]);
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
    reportFailedItems(steps, step, i, failedItems, r, hooks, out);
    settled += failedItems.size();
    if (hooks.onProgress) hooks.onProgress(settled, run.itemCount);
  }
  if (journal) {
    out.journalRun = journal->runId();
    const RunState state = out.stoppedByLog ? RunState::Stopped : out.cancelled ? RunState::Cancelled : RunState::Finished;
    if (const platform::OpResult ended = journal->finish(state, out.done, out.failures.size()); !ended)
      qCWarning(lcCommon) << "the journal could not record the run's end:" << ended.error;
  }
  if (run.log) {
    const platform::OpResult closed = run.log->finish(out.log);
    out.logWritten = closed.ok;
    if (!run.log->error().isEmpty() || out.logError.isEmpty()) out.logError = run.log->error();
    out.logRefused = run.log->refused();
  }
  return out;
}

}  // namespace vantorim::common
