#pragma once
// A series of numbered folders: base name, number from start to end (padded
// with zeros to the width of the end value when asked) and suffix. The plan
// checks every name before anything is made; creation makes missing folders,
// leaves existing ones alone and reports each folder that could not be made.
// Creation is a run of the journal (tool "folder-series"): every folder is on
// record before it is made, and the run can be undone from the journal.

#include "core/common/RunModel.h"

#include <QList>
#include <QString>

#include <cstdint>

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

struct SeriesOutcome {
  std::int64_t created = 0;       // folders of the series made (missing folders above them not counted)
  std::int64_t existed = 0;
  QList<common::ItemFailure> failures;  // oldPath and newPath: the folder
  bool cancelled = false;
  QString refusal;                // the run could not begin (the journal): nothing was made
  bool stoppedByJournal = false;  // the journal could not be written: the run stopped there
  QString journalError;
  qint64 journalRun = 0;          // the run's entry in the journal, 0 when nothing was to be made
};

// Carries the plan out in ascending order as a run of the journal; folders
// missing above the target are made first (and recorded too). A failure never
// stops the run; each folder is made relative to its parent's descriptor
// without following a link another account planted, and nothing is replaced.
// Progress counts every folder of the plan (and the folders above it).
SeriesOutcome createSeries(const QList<SeriesPlanItem>& plan, const common::RunHooks& hooks = {});

}  // namespace vantorim::folders
