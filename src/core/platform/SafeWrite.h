#pragma once
// The one way files are written: the new content goes into a temporary file
// beside the target (same folder, so the final rename stays on one volume),
// every write and the final flush are checked, and only a complete file is
// renamed into place. On any failure the temporary file is removed, the
// target keeps its old content, and the system's reason is returned.

#include "core/platform/FileOps.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace vantorim::platform {

struct SafeWriteOptions {
  // Replace an existing target (settings, lists); false: a taken name fails
  // and nothing is changed (copies, new files).
  bool replaceExisting = true;
  // Flush the data to the disk before the rename (data that matters); caches
  // may skip it.
  bool sync = true;
  // Permission bits of a new file; an existing target keeps its own.
  unsigned newFileMode = 0666;  // reduced by the umask
};

// Writes a file in pieces. Nothing is visible at the target until commit()
// succeeds; a writer destroyed without commit() leaves no trace.
class SafeFileWriter {
public:
  explicit SafeFileWriter(QString target, SafeWriteOptions options = {});
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Creates the temporary file; fails when the folder is not writable, the
  // target is not a regular file, or (without replaceExisting) it exists.
  // The target is reached without following a link another account could
  // have planted: its folder is opened step by step (openFolderSafely), the
  // temporary file is made there with O_EXCL and O_NOFOLLOW and renamed into
  // place in the same folder. A target that is a symbolic link is followed
  // only when the link belongs to the running user (a settings file kept
  // elsewhere); a target of another user is refused.
  OpResult open();
  // Appends bytes; false once any write has failed (the reason stays in error()).
  bool write(const char* data, qint64 len);
  bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
  // Flushes, closes and renames the temporary file into place.
  OpResult commit();
  // Removes the temporary file; the target stays as it was.
  void discard();

  const QString& target() const { return m_target; }
  QString error() const { return m_error; }
  // The last failure with its code (a system error keeps its errno).
  OpResult failure() const;

private:
  OpResult fail(int err);

  QString m_target;      // as given
  FolderFd m_folder;     // the folder of the file that is replaced (a link's target)
  QByteArray m_name;     // its name in that folder
  QByteArray m_temp;     // the temporary file's name in that folder
  SafeWriteOptions m_options;
  int m_fd = -1;
  std::optional<unsigned> m_keepMode;
  std::optional<std::pair<unsigned, unsigned>> m_keepOwner;  // uid, gid
  QString m_error;
  int m_sysErr = 0;
};

// Writes `bytes` as the whole new content of `path`.
OpResult writeFileSafely(const QString& path, const QByteArray& bytes,
                         const SafeWriteOptions& options = {});

// Replaces `bytes.size()` bytes at `offset` of an existing file in place (the
// file may grow when the range reaches past its end). Only that range is
// touched: on failure the old bytes are written back and the old length
// restored, so the rest of the file (audio data, pictures) is never at risk.
OpResult patchFileInPlace(const QString& path, qint64 offset, const QByteArray& bytes);

// A message for a failed write of `path`: "cannot write <path>: <reason>".
QString writeFailureText(const QString& path, const QString& reason);

// Cuts a regular file (reached without following a link) to `size` bytes,
// which must not be more than it has: takes back bytes appended to it.
OpResult cutFileAt(const QString& path, qint64 size);

// Test seam: makes safe writes fail as a full or broken disk would. Used only
// by tests; the program never sets it.
namespace testseam {
enum class FailAt { Write, Flush };
// Every following write (or flush) of a safe write fails with `error` (for
// example ENOSPC or EIO) until clearWriteFailure().
void failWrites(int error, FailAt where = FailAt::Write);
// Writes go through until `bytes` more bytes have been written, then fail with
// `error` as a volume that fills up would: the write that crosses the limit
// writes its first part only.
void failWritesAfter(qint64 bytes, int error);
void clearWriteFailure();
// For writers outside this file (logs): how many of `len` bytes may be
// written now; sets *error when fewer (or none) may.
qint64 admittedBytes(qint64 len, FailAt stage, int* error);
}  // namespace testseam

}  // namespace vantorim::platform
