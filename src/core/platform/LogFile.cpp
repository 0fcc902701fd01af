#include "core/platform/LogFile.h"

#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vantorim::platform {

namespace {

// A plain file of the running user: a file another account made at the
// log's name (in a shared folder) is never written.
OpResult checkOpened(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return OpResult::failure(ErrorCode::NotPlainFile, QStringLiteral("the log path is not a plain file"));
  if (st.st_uid != ::geteuid())
    return OpResult::failure(ErrorCode::ForeignFile, QStringLiteral("the log file belongs to another user"));
  return OpResult::success();
}

// Opens the log's name in its folder, which is reached without following a
// link another account planted on the way; the name itself is never followed.
int openInFolder(const QString& path, int flags, OpResult* failure, FolderFd* folderOut = nullptr) {
  const auto [folder, name] = splitLastComponent(path);
  QString why;
  int folderErr = 0;
  FolderFd dir = openFolderSafely(folder, &why, &folderErr);
  if (!dir.valid()) {
    *failure = folderFailure(why, folderErr, folder);
    return -1;
  }
  // O_NONBLOCK keeps a FIFO from blocking the open; the caller's fstat refuses it.
  const int fd = ::openat(dir.get(), nativePath(name).constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int err = errno;
    *failure = err == ELOOP ? OpResult::failure(ErrorCode::LinkRefused, QStringLiteral("the log path is a symbolic link"), path)
                            : OpResult::systemFailure(err);
    if (folderOut) *folderOut = std::move(dir);
    errno = err;
  }
  return fd;
}

}  // namespace

LogFile::~LogFile() { close(); }

OpResult LogFile::checkWritable(const QString& path) {
  OpResult failure = OpResult::success();
  FolderFd folder;
  const int fd = openInFolder(path, O_WRONLY, &failure, &folder);
  if (fd >= 0) {
    const OpResult fit = checkOpened(fd);
    ::close(fd);
    return fit;
  }
  if (errno != ENOENT || !folder.valid()) return failure;
  // A new log: its folder must take it.
  if (::faccessat(folder.get(), ".", W_OK | X_OK, 0) != 0) return OpResult::systemFailure(errno);
  return OpResult::success();
}

OpResult LogFile::openEmpty(const QString& path) {
  close();
  OpResult failure = OpResult::success();
  const int fd = openInFolder(path, O_WRONLY | O_CREAT, &failure);
  if (fd < 0) return failure;
  if (const OpResult fit = checkOpened(fd); !fit) {
    ::close(fd);
    return fit;
  }
  if (::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    return OpResult::systemFailure(err);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, (flags & ~O_NONBLOCK) | O_APPEND);
  m_fd = fd;
  return OpResult::success();
}

OpResult LogFile::append(const QByteArray& bytes) {
  if (m_fd < 0) return OpResult::failure(QStringLiteral("the log is not open"));
  const char* p = bytes.constData();
  int injected = 0;
  qsizetype left = testseam::admittedBytes(bytes.size(), testseam::FailAt::Write, &injected);
  const bool cut = left < bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(m_fd, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return OpResult::systemFailure(errno);
    }
    p += n;
    left -= n;
  }
  if (cut) return OpResult::systemFailure(injected);
  return OpResult::success();
}

void LogFile::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace vantorim::platform
