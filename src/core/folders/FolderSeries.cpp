/*
 * Builds the names of a numbered folder series, checks each one against the disk in a plan, and
 * makes the planned folders as a journalled run. planSeries marks each name Create, Exists,
 * Invalid or Blocked. createSeries turns only the Create items into steps and puts steps for the
 * missing folders above the target in front of them. It counts the other items as settled before
 * the run. Step indices put those folders above at 0 to aboveCount - 1 and plan item i at
 * aboveCount + i. The act callback tells them apart by this index. A series folder that appears
 * between the plan and the run ends up counted as existed rather than failed.
 */
#include "core/folders/FolderSeries.h"

#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

namespace vantorim::folders {

QString paddedNumber(std::int64_t number, std::int64_t end, bool padWithZeros) {
  const QString digits = QString::number(number);
  if (!padWithZeros) return digits;
  const qsizetype width = QString::number(end).size();
  // The width is the digit count of end: number 7 with end 120 gives "007", and a number already
  // that wide is left as it is.
  return digits.size() < width ? QString(width - digits.size(), QLatin1Char('0')) + digits : digits;
}

QString seriesName(const FolderSeriesRequest& request, std::int64_t number) {
  return request.base + paddedNumber(number, request.end, request.padWithZeros) + request.suffix;
}

QString seriesPreview(const FolderSeriesRequest& request) {
  if (request.end < request.start) return {};
  // The last name is unpadded because padding end to its own width changes nothing, so it equals
  // seriesName(request, end).
  return seriesName(request, request.start) + QStringLiteral("...") + request.base + QString::number(request.end) + request.suffix;
}

std::int64_t seriesCount(const FolderSeriesRequest& request) {
  // Start 1 and end 12 give 12.
  return request.end < request.start ? 0 : request.end - request.start + 1;
}

namespace {

QString joinTarget(const QString& target, const QString& name) {
  return target.endsWith(QLatin1Char('/')) ? target + name : target + QLatin1Char('/') + name;
}

}  // namespace

QList<SeriesPlanItem> planSeries(const QString& target, const FolderSeriesRequest& request) {
  QList<SeriesPlanItem> plan;
  const std::int64_t count = seriesCount(request);
  plan.reserve(qsizetype(count));
  // The count > 0 test ends the loop at once when end < start.
  for (std::int64_t n = request.start; count > 0 && n <= request.end; ++n) {
    SeriesPlanItem item;
    const QString name = seriesName(request, n);
    item.path = joinTarget(target, name);
    // A name with a slash would make other folders than the series asks for.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
      item.state = SeriesItemState::Invalid;
      item.reason = QStringLiteral("not a valid folder name");
    } else {
      // isDir() follows links, so a link to a folder counts as Exists. A dangling link fails
      // exists() but passes isSymLink(), so it is Blocked.
      const QFileInfo info(item.path);
      if (info.isDir()) {
        item.state = SeriesItemState::Exists;
      } else if (info.exists() || info.isSymLink()) {
        item.state = SeriesItemState::Blocked;
        item.reason = QStringLiteral("a file of that name exists");
      }
    }
    plan.append(item);
    // Without this, ++n would step past the largest int64 value before n <= end could fail.
    if (n == request.end) break;  // end may be the largest number
  }
  return plan;
}

SeriesOutcome createSeries(const QList<SeriesPlanItem>& plan, const common::RunHooks& hooks) {
  SeriesOutcome outcome;
  const auto fail = [&](const QString& path, const QString& reason) {
    // The failing folder goes into both oldPath and newPath, and the hook hears of it at once.
    outcome.failures.append({path, path, reason});
    if (hooks.onFailure) hooks.onFailure(outcome.failures.back());
  };
  // The folders missing above the target go first, parents first.
  QString target;
  // Every item shares the target that planSeries joined, so the first Create item's parent is
  // enough. When there is none, target stays empty and nothing above is added.
  for (const SeriesPlanItem& item : plan)
    if (item.state == SeriesItemState::Create) {
      target = platform::splitLastComponent(item.path).first;
      break;
    }
  QStringList above;
  // This climbs until an entry exists, and prepend keeps parents first. For target "/a/b/c" where
  // only "/a" exists, above becomes ["/a/b", "/a/b/c"].
  for (QString dir = target; !dir.isEmpty() && dir != QLatin1String("/") && dir != QLatin1String(".") &&
                             !platform::entryExists(dir);
       dir = platform::splitLastComponent(dir).first)
    above.prepend(dir);

  common::RunExecution exec;
  const qsizetype aboveCount = above.size();
  for (qsizetype k = 0; k < aboveCount; ++k) {
    common::RunStep step;
    step.kind = common::ChangeKind::CreatedFolder;
    step.from = step.itemFrom = step.itemTo = above[k];
    step.item = k;
    exec.steps.append(step);
  }
  for (qsizetype i = 0; i < plan.size(); ++i) {
    const SeriesPlanItem& item = plan[i];
    switch (item.state) {
      case SeriesItemState::Invalid:
      case SeriesItemState::Blocked:
        fail(item.path, item.reason);
        // itemsBefore counts items settled outside the run, so progress still covers every plan
        // item.
        ++exec.itemsBefore;
        break;
      case SeriesItemState::Exists:
        ++outcome.existed;
        ++exec.itemsBefore;
        break;
      case SeriesItemState::Create: {
        common::RunStep step;
        step.kind = common::ChangeKind::CreatedFolder;
        step.from = step.itemFrom = step.itemTo = item.path;
        step.item = aboveCount + i;
        exec.steps.append(step);
        break;
      }
    }
  }
  // Nothing to make: the journal's history stays clean.
  if (exec.steps.size() == aboveCount) return outcome;

  common::RunRecorder recorder;
  // When the journal cannot begin, nothing has been made and the error is returned as the refusal.
  if (const platform::OpResult begun = recorder.begin(QStringLiteral("folder-series"), {target}); !begun) {
    outcome.refusal = begun.error;
    return outcome;
  }
  // A folder that appeared since the plan stays as it is: it existed.
  QSet<QString> appeared;
  exec.itemCount = aboveCount + plan.size();
  exec.journal = &recorder;
  exec.act = [&](common::RunStep& step) {
    const platform::OpResult made = platform::makeFolder(step.from);
    // Indices from aboveCount on belong to the series, so only those count toward created.
    const bool ofSeries = step.item >= aboveCount;
    if (made) {
      if (ofSeries) ++outcome.created;
      return made;
    }
    // The name is taken (its folder was reached safely): by a folder that
    // appeared since the plan, or by a file.
    if (made.error == platform::systemErrorText(EEXIST)) {
      const platform::EntryStat now = platform::statPath(step.from);
      if (now.ok && now.kind == platform::EntryKind::Folder && ofSeries) {
        appeared.insert(step.from);
        // The failing result is still returned so the run records the step. The path is
        // remembered, its failure is hidden from the caller's hook, and it is counted as existed
        // afterwards.
        return made;
      }
      return platform::OpResult::failure(QStringLiteral("a file of that name exists"));
    }
    return platform::OpResult::failure(made.error.isEmpty() ? QStringLiteral("the folder could not be created")
                                                            : made.error);
  };
  common::RunHooks runHooks = hooks;
  // This wraps the caller's failure hook to drop the folders that turned out to exist.
  runHooks.onFailure = [&](const common::ItemFailure& f) {
    if (!appeared.contains(f.oldPath) && hooks.onFailure) hooks.onFailure(f);
  };
  const LogArea logArea(lcFolders);
  const common::RunOutcome done = common::executeRun(exec, runHooks);
  for (const common::ItemFailure& f : done.failures) {
    // A failure for a folder that appeared becomes existed; all other failures are kept.
    if (appeared.contains(f.oldPath)) ++outcome.existed;
    else outcome.failures.append(f);
  }
  outcome.cancelled = done.cancelled;
  outcome.stoppedByJournal = done.stoppedByLog;
  outcome.journalError = done.logError;
  outcome.journalRun = done.journalRun;
  return outcome;
}

}  // namespace vantorim::folders
