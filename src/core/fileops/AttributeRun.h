#pragma once
// Changing the attributes and the three time stamps of files or folders, with
// an undo record: line 1 the mode (0..4), then one block per item in run order
// (path; mode 0: the attribute word; modes 1..3: created, last write, last
// access as date-time numbers; mode 4: the three stamps, then the attribute
// word). Each block is written before its item is touched, so a run stopped at
// any point leaves a record that undoes what it did.

#include "core/common/RunModel.h"
#include "core/platform/FileTimes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vantorim::fileops {

enum class AttributeMode : int { Attributes = 0, Date = 1, Time = 2, DateTime = 3, All = 4 };

bool modeSetsAttributes(AttributeMode mode);
bool modeSetsDates(AttributeMode mode);
bool modeSetsTimes(AttributeMode mode);

// One cell of the date/time grid: its value and whether its check box fixes it.
struct Cell {
  int value = 0;
  bool fixed = true;
};
// One increment cell: the step per item and whether it is switched on.
struct Step {
  int value = 0;
  bool on = false;
};

struct DateRow {
  Cell day{1, true}, month{1, true}, year{1980, true};
};
struct TimeRow {
  Cell hour{0, true}, minute{0, true}, second{0, true};  // hour 0..23
  Step hours, minutes, seconds;
};

// The hour of a 12-hour entry: "am" keeps 1..12 (12 am is noon), "pm" gives
// 13..23 for 1..11 and 0 for 12, so every hour of the day has one setting.
int hourOf12HourEntry(int hour, bool pm);

struct AttributeSettings {
  AttributeMode mode = AttributeMode::Attributes;
  std::uint32_t attributes = 0;  // read-only 1, hidden 2, system 4, archive 32
  DateRow createdDate, writeDate, accessDate;
  TimeRow createdTime, writeTime;
};

// The three stamps of an item as local date-times.
struct Stamps {
  QDateTime created, lastWrite, lastAccess;
};

// What item n of a run gets. An empty stamp stays as it is. `impossible` when
// a date cell names a day its month does not have: nothing is changed then.
struct NewStamps {
  std::optional<QDateTime> created, lastWrite, lastAccess;
  bool impossible = false;
};
NewStamps computeStamps(const AttributeSettings& settings, qsizetype n, const Stamps& found);

struct AttributeRunOutcome {
  qsizetype done = 0;                 // items carried out (those left unchanged by an impossible date included)
  qsizetype impossibleDates = 0;      // items left unchanged because their date cannot be formed
  QList<common::ItemFailure> failures;
  QStringList notices;                // told once per run (creation time, attributes the file system lacks)
  bool cancelled = false;
  bool logRefused = false;            // nothing was changed
  bool logWritten = false;
  QString logError;
};

// Changes the items in order. Progress after every item, cancel polled between items.
AttributeRunOutcome runAttributeChange(const QStringList& items, const AttributeSettings& settings,
                                       const QString& logPath, const common::RunHooks& hooks);

// The undo record as it was read.
struct AttributeBlock {
  QString path;
  std::optional<double> created, lastWrite, lastAccess;
  std::optional<std::uint32_t> attributes;
};
struct AttributeRecord {
  AttributeMode mode = AttributeMode::Attributes;
  QList<AttributeBlock> blocks;
  QString error;  // set when the record is not whole: blocks up to the fault are kept
};
std::optional<AttributeRecord> readAttributeRecord(const QString& logPath, QString* error = nullptr);
// The same from the bytes of a record (lines ended by CR LF, LF or CR).
std::optional<AttributeRecord> parseAttributeRecord(const QByteArray& bytes, QString* error = nullptr);

struct AttributeUndoOutcome {
  bool recordRead = false;
  qsizetype restored = 0;
  QList<common::ItemFailure> failures;
  QStringList notices;
};
// Writes the logged stamps and attributes back, first block first.
AttributeUndoOutcome undoAttributeChange(const QString& logPath, const common::RunHooks& hooks = {});

// Collects the items of a recursive run below `folder` (with trailing '/'):
// files that are not system files, folders not entered when hidden, system or
// beginning with "."; for folders the folder itself and every such sub-folder.
QStringList collectRecursive(const QString& folder, bool folders);

}  // namespace vantorim::fileops
