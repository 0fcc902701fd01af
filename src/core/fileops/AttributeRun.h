#pragma once
// Changing the attributes and the three time stamps of files or folders, with
// an undo record in the operation log file:
//   line 1   the mode (0..4)
//   line 2   "V 2": the layout below (a record without it has the first layout)
//   then one block per item, in run order:
//     the path, as common::logLine writes it (a name holding a line break is escaped);
//     modes 1..4: for created, last write and last access in turn, the local
//       date-time number as it is shown (DateTimeNumber.h), then
//       "T <seconds>.<nanoseconds>": the exact instant, whole seconds since 1970
//       UTC (floored) and nine digits of nanoseconds; "T -" when it could not be read;
//     modes 0 and 4: the attribute word (read-only 1, hidden 2, system 4,
//       archive 32), then "M <mode>": the whole lstat mode in octal, for
//       example "M 0100664" ("M -" when it could not be read).
// The first layout has neither "T" nor "M" lines: its undo sets the local
// date-time numbers (to the millisecond) and the attribute word; it stays
// readable. Blocks are written in batches, each write checked, before the
// items they name are touched: a run stopped at any point (killed, a full
// volume) leaves a record that undoes everything it did, and a cut last block
// belongs to an item that was never touched.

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
// Local times follow the rules of their own dates. Where a stamp's local time
// does not exist (the hour the clocks skip in spring), the steps from there on
// are taken in real time, so the items of a row keep strictly increasing
// instants; `shifted` tells that the local time shown differs from the one the
// cells and steps name. In the repeated hour of autumn the first one is taken.
struct NewStamps {
  std::optional<QDateTime> created, lastWrite, lastAccess;
  bool impossible = false;
  bool shifted = false;
};
NewStamps computeStamps(const AttributeSettings& settings, qsizetype n, const Stamps& found);

struct AttributeRunOutcome {
  qsizetype done = 0;                 // items carried out (those left unchanged by an impossible date included)
  qsizetype impossibleDates = 0;      // items left unchanged because their date cannot be formed
  qsizetype clockShifted = 0;         // items whose local time was skipped by the clocks: stepped in real time
  QList<common::ItemFailure> failures;
  QStringList notices;                // told once per run (creation time, attributes the file system lacks)
  bool cancelled = false;
  bool logRefused = false;            // the record cannot be written there: nothing was changed
  bool stoppedByLog = false;          // a record write failed: the run stopped there (all done items are on record)
  bool logWritten = false;            // the record holds every done item (undo is possible when done > 0)
  bool journalFailed = false;         // the journal could not be written (refused, or the run stopped there)
  qint64 journalRun = 0;              // the run's entry in the journal, 0 when none was begun
  qsizetype untouched = 0;            // items that could not be read after their turn (counted in done)
  QString logError;
};

// Changes the items in order, as a run of the journal (tool "attributes"):
// one change per item holding its state before and after (AttributeState.h),
// written ahead together with the record's blocks. Progress after every item, cancel polled between items.
AttributeRunOutcome runAttributeChange(const QStringList& items, const AttributeSettings& settings,
                                       const QString& logPath, const common::RunHooks& hooks);

// One time stamp of a block: the instant it had before the run.
struct LoggedStamp {
  bool known = false;   // false: it could not be read before the run (undo leaves it alone)
  platform::FileTime at;
  bool exact = false;   // to the nanosecond ("T" line); else from the local number, to the millisecond
};

// One block of the undo record as it was read.
struct AttributeBlock {
  QString path;
  qsizetype line = 0;                                    // line of the path, from 1
  std::optional<LoggedStamp> created, lastWrite, lastAccess;  // modes 1..4
  std::optional<std::uint32_t> attributes;               // modes 0 and 4
  std::optional<std::uint32_t> mode;                     // the whole lstat mode (newer layout)
  QString fault;  // a value that cannot be applied: the block is one failed item
};
struct AttributeRecord {
  AttributeMode mode = AttributeMode::Attributes;
  int layout = 1;
  QList<AttributeBlock> blocks;
  qsizetype cutLines = 0;     // lines of a cut last block (written when the run stopped): left out
  qsizetype unreadLines = 0;  // lines after a place that is no block: not read
  QString error;              // why reading stopped before the end (unreadLines > 0)
};
// Empty optional (and *error) when the record cannot be read, or holds no
// mode line; a record of whole blocks up to a fault keeps them.
std::optional<AttributeRecord> readAttributeRecord(const QString& logPath, QString* error = nullptr);
// The same from the bytes of a record (lines ended by CR LF, LF or CR).
std::optional<AttributeRecord> parseAttributeRecord(const QByteArray& bytes, QString* error = nullptr);

struct AttributeUndoOutcome {
  bool recordRead = false;
  bool refused = false;        // unreadable, empty or cut to nothing: nothing was changed
  QString refusal;
  qsizetype blocks = 0;        // whole blocks read
  qsizetype restored = 0;      // items put back and checked
  QList<common::ItemFailure> failures;  // one per item not restored
  qsizetype cutLines = 0;      // a cut last block, left out (its item was never touched)
  qsizetype unreadLines = 0;   // lines that could not be read: their items were not restored
  QString recordError;         // why (unreadLines > 0)
  bool cancelled = false;
  QStringList notices;
  // Every item the record names is back.
  bool complete() const { return recordRead && !refused && !cancelled && failures.isEmpty() && unreadLines == 0; }
};
// Writes the logged stamps and attributes back, first block first, and checks
// each item afterwards. A block that cannot be applied is one failed item;
// the others go on.
AttributeUndoOutcome undoAttributeChange(const QString& logPath, const common::RunHooks& hooks = {});

// Collects the items of a recursive run below `folder` (with trailing '/'):
// files that are not system files, folders not entered when hidden, system or
// beginning with "."; for folders the folder itself and every such sub-folder.
QStringList collectRecursive(const QString& folder, bool folders);

}  // namespace vantorim::fileops
