#pragma once
// The dates and the four editable attributes of one file or folder, as the file
// information page shows and changes them.

#include "core/platform/FileOps.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace vantorim::fileinfo {

// Local date-times with whole seconds.
struct ItemDates {
  QDateTime created, lastWrite, lastAccess;
};

// The times of `path` (file or folder) in local time, cut to whole seconds.
std::optional<ItemDates> readItemDates(const QString& path);

// A local date-time from its parts; empty when the date or time does not exist.
std::optional<QDateTime> composeLocalDateTime(int day, int month, int year, int hour, int minute, int second);

struct DatesWritten {
  platform::OpResult result;
  // The creation time differed from the item's and could not be set.
  bool creationNotSet = false;
  qint64 journalRun = 0;  // the run in the journal ("stamps"), 0 when none was begun
};

// Sets last write and last access of `path` as a run in the journal
// ("stamps", undone to the nanosecond); the attributes are left as they were.
// The creation time cannot be set here: when `dates.created` differs from the
// item's, that is said in the result, never passed over.
DatesWritten writeItemDates(const QString& path, const ItemDates& dates);

// The four attributes the page edits: read-only, archive, hidden, system.
constexpr std::uint32_t kEditableAttributes = 0x01 | 0x20 | 0x02 | 0x04;

// Sets the four attributes of the file `path` to exactly `bits` (the others are
// left alone) as a run in the journal ("stamps"; `journalRun` receives its id).
// Only an existing file is changed; a folder or a missing path is refused.
// The result says which bit could not be set.
platform::OpResult setEditableAttributes(const QString& path, std::uint32_t bits, qint64* journalRun = nullptr);

}  // namespace vantorim::fileinfo
