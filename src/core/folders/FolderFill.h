#pragma once
// Fill levels of a folder: one row for the files directly in it, one row per
// subfolder with its total size, files and folders below it; the size texts,
// the pie palette and the pie's slices with an "Others" slice for long lists.

#include "core/common/RunModel.h"
#include "core/common/ScanMemory.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vantorim::folders {

struct FillRow {
  QString name;
  QString path;
  std::uint64_t bytes = 0;
  std::uint64_t files = 0;
  std::uint64_t folders = 0;
  bool isFolderItself = false;  // the first row: files directly in the folder, no counts
  // The change since the folder's last scan (bytes, files); none on a first scan.
  std::optional<common::ScanDelta> delta;
};

// "1.000 GByte" from 1073741824 bytes on, "1024.000 MByte" below, with the
// locale's decimal separator.
QString fillSizeText(std::uint64_t bytes, const QLocale& locale);

// The subfolders the table lists: no names beginning with a dot, in name order.
QStringList fillSubfolders(const QString& folder);

struct FillResult {
  QList<FillRow> rows;
  bool cancelled = false;
  QStringList errors;
};

// One walk per subfolder, staying on the folder's volume; hard links counted
// once per subfolder. A read: of the common hooks it honours the cancel flag
// (between rows and inside a walk) and reports progress in rows, once when the
// rows are known (0 of n) and after every row; `onRow` gets each row as it is done.
FillResult computeFillLevels(const QString& folder, const common::RunHooks& hooks = {},
                             const std::function<void(const FillRow&)>& onRow = {});

// The table's rows against the folder's last complete scan.
struct FillSince {
  bool earlierFound = false;  // false: the first scan, the rows have no deltas
  QDateTime earlier;
  QList<FillRow> gone;  // subfolders of the earlier scan no longer there: no size, delta minus what they held
  bool readFailed = false;  // the journal or the earlier scan could not be read
  bool stored = false;  // this scan is kept for the next comparison
  QString error;        // why the earlier scan could not be read or this one not kept
};

// Sets each row's delta against the last scan of `folder` and keeps `rows` as
// its new last scan. Only for a complete result (not a stopped one).
FillSince compareWithLastScan(const QString& folder, QList<FillRow>& rows, const QString& journalPath = {});

// The key of a row in the stored scan: "/" for the folder's own files, the name otherwise.
QString fillKey(const FillRow& row);

// Whether a row grew or is new since the last scan (the "new since" filter).
bool grewSince(const FillRow& row);

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The pie palette for `entries` rows; family 0 red, 1 green, 2 blue (larger counts as 2).
QList<Rgb> fillPalette(qsizetype entries, int family);

struct PieSlice {
  QString label;
  double megabytes = 0;
  int colour = 0;  // index into the palette
  // The change since the last scan: the row's, or for "Others" the sum of
  // those rows that have one; none when no row in it has one.
  std::optional<common::ScanDelta> delta;
};

// Up to 20 rows: one slice per row in row order. More: the 19 largest rows
// from smaller to larger after one `othersLabel` slice holding all the rest.
QList<PieSlice> fillSlices(const QList<FillRow>& rows, const QString& othersLabel);

}  // namespace vantorim::folders
