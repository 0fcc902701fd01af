#include "core/platform/LogFile.h"

#include "core/platform/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorim::platform {

LogFile::~LogFile() { close(); }

OpResult LogFile::openEmpty(const QString& path) {
  close();
  // O_NOFOLLOW: a link planted at the log's name is never written through;
  // O_NONBLOCK keeps a FIFO from blocking the open, and fstat refuses it.
  const int fd = ::open(nativePath(path).constData(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) return OpResult::failure(QStringLiteral("the log path is a symbolic link"));
    return OpResult::failure(systemErrorText(err));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return OpResult::failure(QStringLiteral("the log path is not a plain file"));
  }
  if (::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    return OpResult::failure(systemErrorText(err));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, (flags & ~O_NONBLOCK) | O_APPEND);
  m_fd = fd;
  return OpResult::success();
}

OpResult LogFile::append(const QByteArray& bytes) {
  if (m_fd < 0) return OpResult::failure(QStringLiteral("the log is not open"));
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(m_fd, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return OpResult::failure(systemErrorText(errno));
    }
    p += n;
    left -= n;
  }
  return OpResult::success();
}

void LogFile::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace vantorim::platform
