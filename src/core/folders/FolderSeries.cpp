#include "core/folders/FolderSeries.h"

#include <QDir>
#include <QFileInfo>

namespace vantorim::folders {

QString paddedNumber(std::int64_t number, std::int64_t end, bool padWithZeros) {
  const QString digits = QString::number(number);
  if (!padWithZeros) return digits;
  const qsizetype width = QString::number(end).size();
  return digits.size() < width ? QString(width - digits.size(), QLatin1Char('0')) + digits : digits;
}

QString seriesName(const FolderSeriesRequest& request, std::int64_t number) {
  return request.base + paddedNumber(number, request.end, request.padWithZeros) + request.suffix;
}

QString seriesPreview(const FolderSeriesRequest& request) {
  if (request.end < request.start) return {};
  return seriesName(request, request.start) + QStringLiteral("...") + request.base + QString::number(request.end) + request.suffix;
}

std::int64_t seriesCount(const FolderSeriesRequest& request) {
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
      const QFileInfo info(item.path);
      if (info.isDir()) {
        item.state = SeriesItemState::Exists;
      } else if (info.exists() || info.isSymLink()) {
        item.state = SeriesItemState::Blocked;
        item.reason = QStringLiteral("a file of that name exists");
      }
    }
    plan.append(item);
    if (n == request.end) break;  // end may be the largest number
  }
  return plan;
}

SeriesOutcome createSeries(const QList<SeriesPlanItem>& plan, const SeriesHooks& hooks) {
  SeriesOutcome outcome;
  const auto fail = [&](const QString& path, const QString& reason) {
    outcome.failures.append({path, reason});
    if (hooks.onFailure) hooks.onFailure(outcome.failures.back());
  };
  std::int64_t done = 0;
  for (const SeriesPlanItem& item : plan) {
    if (hooks.cancel != nullptr && hooks.cancel->load(std::memory_order_relaxed)) {
      outcome.cancelled = true;
      break;
    }
    switch (item.state) {
      case SeriesItemState::Invalid:
      case SeriesItemState::Blocked: fail(item.path, item.reason); break;
      case SeriesItemState::Exists:
      case SeriesItemState::Create: {
        const QFileInfo info(item.path);
        if (info.isDir()) {
          ++outcome.existed;
        } else if (info.exists() || info.isSymLink()) {
          fail(item.path, QStringLiteral("a file of that name exists"));  // appeared after the plan
        } else if (QDir().mkpath(item.path)) {
          ++outcome.created;
        } else {
          fail(item.path, QStringLiteral("the folder could not be created"));
        }
        break;
      }
    }
    ++done;
    if (hooks.onProgress) hooks.onProgress(done, std::int64_t(plan.size()));
  }
  return outcome;
}

}  // namespace vantorim::folders
