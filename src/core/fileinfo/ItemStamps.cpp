#include "core/fileinfo/ItemStamps.h"

#include "core/platform/Attributes.h"
#include "core/platform/FileTimes.h"

#include <QFileInfo>

namespace vantorim::fileinfo {

namespace {

QDateTime wholeSeconds(const platform::FileTime& t) {
  return QDateTime::fromSecsSinceEpoch(t.seconds).toLocalTime();
}

}  // namespace

std::optional<ItemDates> readItemDates(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const auto times = platform::readFileTimes(path);
  if (!times) return std::nullopt;
  return ItemDates{wholeSeconds(times->created), wholeSeconds(times->lastWrite), wholeSeconds(times->lastAccess)};
}

std::optional<QDateTime> composeLocalDateTime(int day, int month, int year, int hour, int minute, int second) {
  const QDate date(year, month, day);
  const QTime time(hour, minute, second);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  QDateTime dt(date, time, Qt::LocalTime);
  // A local time skipped by a clock change does not exist either.
  if (!dt.isValid() || dt.time() != time) return std::nullopt;
  return dt;
}

DatesWritten writeItemDates(const QString& path, const ItemDates& dates) {
  DatesWritten out;
  if (!dates.created.isValid() || !dates.lastWrite.isValid() || !dates.lastAccess.isValid()) {
    out.result = platform::OpResult::failure(QStringLiteral("A date is not valid."));
    return out;
  }
  const auto before = readItemDates(path);
  if (!before) {
    out.result = platform::OpResult::failure(QStringLiteral("The times of %1 cannot be read.").arg(path));
    return out;
  }
  out.result = platform::setFileTimes(path, platform::FileTime::fromDateTime(dates.lastWrite),
                                      platform::FileTime::fromDateTime(dates.lastAccess));
  if (out.result && before->created != dates.created) out.creationNotSet = true;
  return out;
}

platform::OpResult setEditableAttributes(const QString& path, std::uint32_t bits) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || info.isDir())
    return platform::OpResult::failure(QStringLiteral("Only the attributes of an existing file are changed."));
  return platform::setAttributes(path, bits & kEditableAttributes, kEditableAttributes);
}

}  // namespace vantorim::fileinfo
