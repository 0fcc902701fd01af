/*
 * Opens files and folders for reading through raw descriptors. A path is opened non-blocking,
 * checked with fstat on that same descriptor to be a regular file, then switched to blocking
 * reads. ReadOnlyFile owns such a descriptor for positioned and sequential reads and keeps the
 * errno of its last failure. openForReading and openOwnFileForReading hand the checked descriptor
 * to a QFile that then owns it. FolderHandle shares a duplicated folder descriptor so that names
 * can be opened relative to it later.
 */
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include "core/platform/FileOps.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorim::platform {

namespace {
// Non-blocking, so that a pipe put in place of a file cannot hang the run.
constexpr int kReadFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
}  // namespace

// The duplicate is independent of `folderFd`, so the walker may close its own. This copy closes
// when the last shared_ptr is dropped.
std::shared_ptr<FolderHandle> FolderHandle::duplicate(int folderFd) {
  const int fd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  return std::shared_ptr<FolderHandle>(new FolderHandle(fd));
}

std::shared_ptr<FolderHandle> FolderHandle::open(const QString& folder, QString* error) {
  const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = systemErrorText(errno);
    return nullptr;
  }
  return std::shared_ptr<FolderHandle>(new FolderHandle(fd));
}

FolderHandle::~FolderHandle() {
  if (m_fd >= 0) ::close(m_fd);
}

// With AT_FDCWD, openat resolves a relative name against the working folder and uses an absolute
// name as it is.
int workingFolderFd() { return AT_FDCWD; }

std::uint64_t volumeOfFd(int fd) {
  struct stat st {};
  // Zero doubles as the failure value.
  return ::fstat(fd, &st) == 0 ? std::uint64_t(st.st_dev) : 0;
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    // The descriptor held here is closed before this object takes the other's. The other is left
    // at -1 so its destructor closes nothing.
    close();
    m_fd = other.m_fd;
    m_lastError = other.m_lastError;
    other.m_fd = -1;
  }
  return *this;
}

namespace {
// A descriptor of the regular file at `path`, or -1 with `error` set (and
// `err` to the errno, 0 for an entry that is no regular file).
int openRegularFile(const QString& path, QString* error, int* err = nullptr) {
  // The type is checked on the descriptor already opened, not by a separate lookup, so an entry
  // swapped in after the check cannot be the one read.
  const int fd = ::open(nativePath(path).constData(), kReadFlags);
  if (fd < 0) {
    const int e = errno;
    if (err) *err = e;
    if (error) *error = systemErrorText(e);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A folder is reported as EISDIR so callers can tell it apart. A FIFO, socket or device gives
    // 0.
    const int e = S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (err) *err = e;
    if (error) *error = e != 0 ? systemErrorText(e) : QStringLiteral("not a regular file");
    ::close(fd);
    return -1;
  }
  // Plain blocking reads from here on: a regular file never waits.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
}  // namespace

bool ReadOnlyFile::open(const QString& path, QString* error) {
  close();
  m_fd = openRegularFile(path, error, &m_lastError);
  return m_fd >= 0;
}

bool openForReading(QFile& file, const QString& path, QString* error, int* err) {
  const int fd = openRegularFile(path, error, err);
  if (fd < 0) return false;
  // With AutoCloseHandle, QFile closes the descriptor once it holds it. Until open succeeds, it is
  // still closed here.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (error) *error = file.errorString();
    ::close(fd);
    return false;
  }
  return true;
}

bool openOwnFileForReading(QFile& file, const QString& path, QString* error) {
  // O_NOFOLLOW makes a link in the last step fail with ELOOP, which gets its own text.
  const int fd = ::open(nativePath(path).constData(), kReadFlags | O_NOFOLLOW);
  if (fd < 0) {
    if (error) *error = errno == ELOOP ? QStringLiteral("it is a symbolic link") : systemErrorText(errno);
    return false;
  }
  struct stat st {};
  QString why;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) why = QStringLiteral("not a regular file");
  else if (st.st_uid != ::geteuid()) why = QStringLiteral("it belongs to another user");
  if (why.isEmpty() && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) why = file.errorString();
  if (!why.isEmpty()) {
    if (error) *error = why;
    ::close(fd);
    return false;
  }
  return true;
}

bool ReadOnlyFile::openAt(int folderFd, const char* name) {
  close();
  // No regular-file check is made here; isRegular() can make it afterwards.
  m_fd = ::openat(folderFd, name, kReadFlags | O_NOFOLLOW);
  if (m_fd < 0) m_lastError = errno;
  return m_fd >= 0;
}

bool ReadOnlyFile::openAt(int folderFd, const char* name, QString* error) {
  if (openAt(folderFd, name)) return true;
  if (error) *error = systemErrorText(m_lastError);
  return false;
}

qint64 ReadOnlyFile::readAt(qint64 offset, char* buffer, qint64 len, QString* error) const {
  qint64 got = 0;
  while (got < len) {
    // A short read asks again for the rest. For example, len 100 with a first pread of 60 asks for
    // 40 at offset+60. Zero marks the end, and the count read so far is returned.
    const ssize_t n = ::pread(m_fd, buffer + got, static_cast<size_t>(len - got), offset + got);
    if (n < 0) {
      if (errno == EINTR) continue;
      m_lastError = errno;
      if (error) *error = systemErrorText(m_lastError);
      return -1;
    }
    if (n == 0) break;
    got += n;
  }
  return got;
}

long ReadOnlyFile::readSome(char* buffer, std::size_t size) {
  for (;;) {
    // Only an interrupted read is retried. Any other failure returns -1 with errno left set for
    // the caller.
    const ssize_t r = ::read(m_fd, buffer, size);
    if (r < 0 && errno == EINTR) continue;
    return long(r);
  }
}

qint64 ReadOnlyFile::size() const {
  struct stat st {};
  return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : -1;
}

bool ReadOnlyFile::isRegular() const {
  struct stat st {};
  return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
}

void ReadOnlyFile::close() {
  // Setting -1 makes a second close(), or the destructor after an explicit close, a no-op.
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace vantorim::platform
