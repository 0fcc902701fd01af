/*
 * Converts file times between a seconds-plus-nanoseconds form and QDateTime, and reads and sets a
 * file's times through statx and utimensat without following a symbolic link at the end of the
 * path. Reading falls back to the status-change time when the file system reports no birth time.
 * Setting leaves an absent time as it is. The creation time is never settable here.
 */
#include "core/platform/FileTimes.h"
#include "core/platform/NativePath.h"

#include <QFile>
#include <QTimeZone>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace vantorim::platform {

QDateTime FileTime::toDateTime() const {
  // Nanoseconds are cut to whole milliseconds, so 1 s and 999999999 ns becomes 1999 ms.
  return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000);
}

FileTime FileTime::fromDateTime(const QDateTime& dt) {
  const qint64 ms = dt.toMSecsSinceEpoch();
  qint64 s = ms / 1000;
  qint64 rest = ms % 1000;
  // C++ division truncates toward zero, so a time before the epoch moves down one second to keep
  // nanoseconds in 0..999999999; -1 ms gives {-1, 999000000}.
  if (rest < 0) {
    rest += 1000;
    --s;
  }
  return {s, static_cast<std::int32_t>(rest * 1000000)};
}

std::optional<FileTimes> readFileTimes(const QString& path, QString* error) {
  const QByteArray native = nativePath(path);
  struct statx sx {};
  if (statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW,
            STATX_BTIME | STATX_MTIME | STATX_ATIME | STATX_CTIME, &sx) != 0) {
    if (error) *error = systemErrorText(errno);
    return std::nullopt;
  }
  FileTimes t;
  t.lastWrite = {sx.stx_mtime.tv_sec, static_cast<std::int32_t>(sx.stx_mtime.tv_nsec)};
  t.lastAccess = {sx.stx_atime.tv_sec, static_cast<std::int32_t>(sx.stx_atime.tv_nsec)};
  // stx_btime is used only when the kernel filled it; otherwise the status-change time stands in
  // and createdIsBirthTime is not set.
  if (sx.stx_mask & STATX_BTIME) {
    t.created = {sx.stx_btime.tv_sec, static_cast<std::int32_t>(sx.stx_btime.tv_nsec)};
    t.createdIsBirthTime = true;
  } else {
    t.created = {sx.stx_ctime.tv_sec, static_cast<std::int32_t>(sx.stx_ctime.tv_nsec)};
  }
  return t;
}

OpResult setFileTimes(const QString& path, std::optional<FileTime> lastWrite,
                      std::optional<FileTime> lastAccess) {
  struct timespec ts[2];
  ts[0].tv_sec = lastAccess ? lastAccess->seconds : 0;
  // UTIME_OMIT makes utimensat leave that time unchanged and ignore its seconds; slot 0 is the
  // access time, slot 1 the modification time.
  ts[0].tv_nsec = lastAccess ? lastAccess->nanoseconds : UTIME_OMIT;
  ts[1].tv_sec = lastWrite ? lastWrite->seconds : 0;
  ts[1].tv_nsec = lastWrite ? lastWrite->nanoseconds : UTIME_OMIT;
  // With neither time given there is nothing to change, so no system call is made.
  if (!lastWrite && !lastAccess) return OpResult::success();
  if (utimensat(AT_FDCWD, nativePath(path).constData(), ts, AT_SYMLINK_NOFOLLOW) != 0)
    return OpResult::systemFailure(errno);
  return OpResult::success();
}

QString creationTimeNotSettableText() {
  return QStringLiteral("The creation time cannot be changed on this system; the other times were set.");
}

OpResult setCreationTime(const QString&, FileTime) {
  return OpResult::failure(ErrorCode::CreationTimeNotSettable, creationTimeNotSettableText());
}

}  // namespace vantorim::platform
