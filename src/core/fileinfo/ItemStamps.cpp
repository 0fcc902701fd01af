/*
 * Reads and changes the times and the four editable attribute bits of one item. Every change goes
 * through runStampChange: it reads the item's whole attribute state, begins a "stamps" run in the
 * journal, runs the change as a single step, and then stores in that step the state the item
 * really has afterwards in the fields the plan sets. readItemDates turns platform file times into
 * local QDateTime values with whole seconds. writeItemDates compares against those values to
 * report a creation time it cannot set. composeLocalDateTime checks date and time parts typed in
 * by hand.
 */
#include "core/fileinfo/ItemStamps.h"

#include "core/common/LogCategories.h"
#include "core/common/RunModel.h"
#include "core/fileops/AttributeState.h"
#include "core/platform/Attributes.h"
#include "core/platform/NativePath.h"
#include "core/platform/FileTimes.h"

#include <QFileInfo>

#include <functional>

namespace vantorim::fileinfo {

namespace {

// Only the seconds field is used, so a fraction is dropped: 12.7 s becomes 12 s.
QDateTime wholeSeconds(const platform::FileTime& t) {
  return QDateTime::fromSecsSinceEpoch(t.seconds).toLocalTime();
}

}  // namespace

// An empty path or unreadable times give an empty optional, never a partial set of dates.
std::optional<ItemDates> readItemDates(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const auto times = platform::readFileTimes(path);
  if (!times) return std::nullopt;
  return ItemDates{wholeSeconds(times->created), wholeSeconds(times->lastWrite), wholeSeconds(times->lastAccess)};
}

// QDate and QTime first refuse parts that cannot exist, such as day 31 of month 4 or hour 24.
std::optional<QDateTime> composeLocalDateTime(int day, int month, int year, int hour, int minute, int second) {
  const QDate date(year, month, day);
  const QTime time(hour, minute, second);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  QDateTime dt(date, time, Qt::LocalTime);
  // A local time skipped by a clock change does not exist either.
  if (!dt.isValid() || dt.time() != time) return std::nullopt;
  return dt;
}

namespace {

// One change of `path` as a run in the journal ("stamps"): its whole state
// before, the change, and the state it left in the fields `planned` holds,
// so that undo puts back exactly those. The item counts as changed whenever
// it can be read afterwards (a part that failed is in the result).
platform::OpResult runStampChange(const QString& path, const fileops::AttributeState& planned,
                                  const std::function<platform::OpResult()>& change, qint64* journalRun) {
  QString why;
  // The state before is read before the journal is begun, so an unreadable item fails without
  // leaving a run behind.
  const std::optional<fileops::AttributeState> before = fileops::readAttributeState(path, &why);
  if (!before) return platform::OpResult::failure(why);
  common::RunRecorder journal;
  // The run is begun with the part of the path before its last component.
  if (const platform::OpResult begun = journal.begin(QStringLiteral("stamps"), {platform::splitLastComponent(path).first});
      !begun)
    return platform::OpResult::failure(QStringLiteral("The journal cannot be written (%1); %2 was left unchanged.")
                                           .arg(begun.error, platform::displayPath(path)));
  common::RunExecution exec;
  common::RunStep step;
  step.kind = common::ChangeKind::Attributes;
  step.from = path;
  step.itemFrom = step.itemTo = platform::displayPath(path);
  step.before = fileops::encodeAttributeState(*before);
  // This is first the planned state; act replaces it with the state read back after the change.
  step.after = fileops::encodeAttributeState(planned);
  exec.steps << step;
  exec.itemCount = 1;
  exec.journal = &journal;
  platform::OpResult changed;
  // The step succeeds whenever the planned fields can be read again, even if the change failed.
  // The journal then holds the real state, and the change's own failure still reaches the caller
  // through `changed`. If the re-read fails, the step reports the read error when the change
  // worked, or else the change's error.
  exec.act = [&](common::RunStep& s) {
    changed = change();
    QString unread;
    const std::optional<fileops::AttributeState> now = fileops::readAttributeState(s.from, fileops::fieldsOf(planned), &unread);
    if (!now) return platform::OpResult::failure(changed ? unread : changed.error);
    s.after = fileops::encodeAttributeState(*now);
    return platform::OpResult::success();
  };
  const LogArea logArea(lcFileinfo);
  const common::RunOutcome out = common::executeRun(exec, {});
  // The run id is passed out even when the run then fails.
  if (journalRun) *journalRun = out.journalRun;
  if (out.stoppedByLog)
    return platform::OpResult::failure(QStringLiteral("The journal cannot be written (%1); %2 was left unchanged.")
                                           .arg(out.logError, platform::displayPath(path)));
  if (!out.failures.isEmpty()) return platform::OpResult::failure(out.failures.front().reason);
  // The change's own result is returned, so a partial failure still shows although the step
  // counted as done.
  return changed;
}

}  // namespace

DatesWritten writeItemDates(const QString& path, const ItemDates& dates) {
  DatesWritten out;
  // All three dates must be valid, the creation date too, although that date is never written.
  if (!dates.created.isValid() || !dates.lastWrite.isValid() || !dates.lastAccess.isValid()) {
    out.result = platform::OpResult::failure(QStringLiteral("A date is not valid."));
    return out;
  }
  const auto before = readItemDates(path);
  if (!before) {
    out.result = platform::OpResult::failure(QStringLiteral("The times of %1 cannot be read.").arg(path));
    return out;
  }
  fileops::AttributeState planned;
  // The plan holds only last write and last access, so only these two fields are read back and
  // restored on undo.
  planned.lastWrite = platform::FileTime::fromDateTime(dates.lastWrite);
  planned.lastAccess = platform::FileTime::fromDateTime(dates.lastAccess);
  out.result = runStampChange(path, planned, [&] {
    return platform::setFileTimes(path, planned.lastWrite, planned.lastAccess);
  }, &out.journalRun);
  // The flag is checked only after a successful write. It is compared with the whole-second value
  // read before: a stored 10:00:00 against a requested 10:00:05 sets it.
  if (out.result && before->created != dates.created) out.creationNotSet = true;
  return out;
}

platform::OpResult setEditableAttributes(const QString& path, std::uint32_t bits, qint64* journalRun) {
  const QFileInfo info(path);
  // A folder is refused here, although readItemDates accepts folders.
  if (path.isEmpty() || !info.exists() || info.isDir())
    return platform::OpResult::failure(QStringLiteral("Only the attributes of an existing file are changed."));
  fileops::AttributeState planned;
  // Mode and hidden are set in the plan as well, which puts them among the planned fields that are
  // read back after the change.
  planned.mode = 0;
  planned.hidden = false;
  // Bits outside the four are masked off: 0x21 | 0x10 becomes 0x21.
  planned.attributes = bits & kEditableAttributes;
  return runStampChange(path, planned, [&] {
    // The mask limits the change to the four editable bits; every other attribute bit is left as
    // it is.
    return platform::setAttributes(path, bits & kEditableAttributes, kEditableAttributes);
  }, journalRun);
}

}  // namespace vantorim::fileinfo
