#pragma once
// A series of numbered folders: base name, number from start to end (padded
// with zeros to the width of the end value when asked) and suffix. The plan
// checks every name before anything is made; creation makes missing folders,
// leaves existing ones alone and reports each folder that could not be made.

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace vantorim::folders {

struct FolderSeriesRequest {
  QString base;
  QString suffix;
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool padWithZeros = false;
};

// A series this long asks before it starts.
inline constexpr std::int64_t kSeriesAskAbove = 10000;

QString paddedNumber(std::int64_t number, std::int64_t end, bool padWithZeros);
QString seriesName(const FolderSeriesRequest& request, std::int64_t number);
// First and last name, "Fotos01...Fotos12"; empty when end < start.
QString seriesPreview(const FolderSeriesRequest& request);
// Number of folders of the series (0 when end < start).
std::int64_t seriesCount(const FolderSeriesRequest& request);

enum class SeriesItemState { Create, Exists, Invalid, Blocked };

struct SeriesPlanItem {
  QString path;  // target + name
  SeriesItemState state = SeriesItemState::Create;
  QString reason;  // for Invalid and Blocked
};

// Checks every folder of the series against the file system: names that are
// not a single folder name, and names taken by something that is not a folder.
QList<SeriesPlanItem> planSeries(const QString& target, const FolderSeriesRequest& request);

struct SeriesFailure {
  QString path;
  QString reason;
};

struct SeriesOutcome {
  std::int64_t created = 0;
  std::int64_t existed = 0;
  QList<SeriesFailure> failures;
  bool cancelled = false;
};

struct SeriesHooks {
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(std::int64_t done, std::int64_t total)> onProgress;
  std::function<void(const SeriesFailure&)> onFailure;
};

// Carries the plan out in ascending order; a failure never stops the run.
SeriesOutcome createSeries(const QList<SeriesPlanItem>& plan, const SeriesHooks& hooks = {});

}  // namespace vantorim::folders
