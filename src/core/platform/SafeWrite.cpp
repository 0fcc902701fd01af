/*
 * Writes files through a temporary file that is renamed into place, and changes existing files in
 * place. Files are always reached relative to a folder descriptor from openFolderSafely.
 * SafeFileWriter is used as open(), any number of write() calls, then commit(). discard() runs on
 * each failure path and in the destructor, so the temporary file exists only between a successful
 * open() and either commit() or a failure. Three process-wide atomics form the test seam, and
 * writeAll, syncFile and commit consult them before real writes or flushes.
 */
#include "core/platform/SafeWrite.h"
#include "core/platform/NativePath.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
// This is the kernel's flag value, for headers that lack it; it is passed only to the raw
// renameat2 syscall.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace vantorim::platform {

namespace {

// A value of 0 means no failure is armed; g_failAt holds a FailAt value as an int.
std::atomic<int> g_failError{0};
std::atomic<int> g_failAt{0};
std::atomic<qint64> g_budget{-1};  // bytes still written before the failure; -1: no budget

// The error the test seam injects at this stage, or 0.
int injectedError(testseam::FailAt stage) {
  const int err = g_failError.load(std::memory_order_relaxed);
  if (err == 0 || g_failAt.load(std::memory_order_relaxed) != int(stage)) return 0;
  // While a budget is left, the write stage passes, and only a used-up budget fails it.
  if (stage == testseam::FailAt::Write && g_budget.load(std::memory_order_relaxed) > 0) return 0;
  return err;
}

// Writes all of `len` bytes at the current position (or at `offset` when it
// is not negative); 0 or the errno of the failure.
int writeAll(int fd, const char* data, qint64 len, qint64 offset = -1) {
  int injected = 0;
  // admittedBytes returns len unless writes are armed to fail; when they are, it also counts the
  // bytes off the budget.
  const qint64 admitted = testseam::admittedBytes(len, testseam::FailAt::Write, &injected);
  if (admitted < len) {
    if (admitted > 0) (void)writeAll(fd, data, admitted, offset);
    return injected;
  }
  qint64 done = 0;
  while (done < len) {
    // pwrite at offset + done leaves the file position alone, which patchFileInPlace needs, while
    // write advances the position for the streaming writer.
    const ssize_t n = offset < 0 ? ::write(fd, data + done, size_t(len - done))
                                 : ::pwrite(fd, data + done, size_t(len - done), offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes zero bytes while bytes remain would loop forever, so it is reported as
    // EIO.
    if (n == 0) return EIO;
    done += n;
  }
  return 0;
}

int syncFile(int fd) {
  if (const int err = injectedError(testseam::FailAt::Flush)) return err;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Renames `from` to `to` in one folder without replacing anything; 0 or the
// errno of the failure.
int renameNoReplaceAt(int folder, const QByteArray& from, const QByteArray& to) {
#ifdef SYS_renameat2
  // With RENAME_NOREPLACE the kernel checks for a taken name and reports EEXIST. EINVAL, ENOSYS
  // and ENOTSUP mean the flag is not supported, so the fallbacks below are tried.
  if (::syscall(SYS_renameat2, folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // A hard link refuses a taken name atomically.
  if (::linkat(folder, from.constData(), folder, to.constData(), 0) == 0) {
    ::unlinkat(folder, from.constData(), 0);
    return 0;
  }
  // EPERM, ENOTSUP and EOPNOTSUPP mean the file system allows no hard links, so a check followed
  // by a rename is the last way left; any other errno, EEXIST included, is returned.
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
  struct stat st;
  // AT_SYMLINK_NOFOLLOW stats a link itself, so even a dangling link counts as a taken name.
  if (::fstatat(folder, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(folder, from.constData(), folder, to.constData()) == 0 ? 0 : errno;
}

void syncFolder(int folder) {
  // Opening "." relative to the folder descriptor lets the fsync reach the folder entry that the
  // rename changed.
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: some file systems refuse it on folders
  ::close(fd);
}

// A path that names `name` in the open folder without following a last link
// (for the calls that have no *at form).
QByteArray pathInFolder(int folder, const QByteArray& name) {
  // Example: folder descriptor 7 and name "a.conf" give "/proc/self/fd/7/a.conf", which resolves
  // through the open folder and not through its path.
  return "/proc/self/fd/" + QByteArray::number(folder) + '/' + name;
}

// What a replaced file had besides its bytes: its group (and owner, when we may set it)
// and its extended attributes, which also hold its ACLs and security labels. Each is
// carried over as far as the file system allows; a copy that fails does not stop the write.
void keepOwnerAndAttributes(const QByteArray& from, int toFd, uid_t uid, gid_t gid) {
  // When setting the owner is refused, the group alone is tried, and a failure of that is ignored
  // as well.
  if (::fchown(toFd, uid, gid) != 0) (void)!::fchown(toFd, uid_t(-1), gid);
  // With size 0, llistxattr returns the length the name list needs; the second call may return
  // less if attributes vanished in between.
  const ssize_t listSize = ::llistxattr(from.constData(), nullptr, 0);
  if (listSize <= 0) return;
  QByteArray names(listSize, '\0');
  const ssize_t got = ::llistxattr(from.constData(), names.data(), size_t(names.size()));
  if (got <= 0) return;
  names.truncate(got);
  // The list is a run of NUL-terminated names, so split leaves an empty last piece.
  for (const QByteArray& name : names.split('\0')) {
    if (name.isEmpty()) continue;
    const ssize_t valueSize = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
    if (valueSize < 0) continue;
    QByteArray value(valueSize, '\0');
    const ssize_t read = ::lgetxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
    if (read < 0) continue;
    (void)::fsetxattr(toFd, name.constData(), value.constData(), size_t(read), 0);
  }
}

// This matches the kernel's own limit on link chains; a longer chain fails with ELOOP.
constexpr int kMaxLinkHops = 40;

}  // namespace

namespace testseam {
void failWrites(int error, FailAt where) {
  g_failAt.store(int(where));
  g_failError.store(error);
}
// Example: failWritesAfter(100, ENOSPC), then a 60-byte write passes and leaves 40; the next
// 60-byte write is admitted only 40 and reports ENOSPC.
void failWritesAfter(qint64 bytes, int error) {
  g_budget.store(bytes);
  g_failAt.store(int(FailAt::Write));
  g_failError.store(error);
}
// g_failAt is left as it is; with the error at 0, nothing is injected whatever stage it names.
void clearWriteFailure() {
  g_failError.store(0);
  g_budget.store(-1);
}
qint64 admittedBytes(qint64 len, FailAt stage, int* error) {
  const int err = g_failError.load(std::memory_order_relaxed);
  if (err == 0 || g_failAt.load(std::memory_order_relaxed) != int(stage)) return len;
  qint64 budget = g_budget.load(std::memory_order_relaxed);
  // A budget of -1 (from failWrites) counts as none left, so every write at the armed stage is
  // refused whole.
  if (budget < 0) budget = 0;
  const qint64 allowed = std::min(len, budget);
  if (g_budget.load(std::memory_order_relaxed) >= 0) g_budget.store(budget - allowed);
  if (allowed < len && error) *error = err;
  return allowed;
}
}  // namespace testseam

QString writeFailureText(const QString& path, const QString& reason) {
  return QStringLiteral("cannot write %1: %2").arg(displayPath(path), reason);
}

SafeFileWriter::SafeFileWriter(QString target, SafeWriteOptions options)
    : m_target(std::move(target)), m_options(options) {}

SafeFileWriter::~SafeFileWriter() { discard(); }

// The errno is kept beside its text so that failure() can report a system error with the target
// path.
OpResult SafeFileWriter::fail(int err) {
  m_error = systemErrorText(err);
  m_sysErr = err;
  discard();
  return failure();
}

OpResult SafeFileWriter::failure() const {
  // An empty text, from write or commit before any open, falls back to the text for EBADF.
  if (m_sysErr != 0) return OpResult::systemFailure(m_sysErr, m_error, m_target);
  return OpResult::failure(m_error.isEmpty() ? systemErrorText(EBADF) : m_error);
}

OpResult SafeFileWriter::open() {
  // open() may be called again: the old temporary file and the kept mode and owner are dropped
  // first.
  discard();
  m_error.clear();
  m_sysErr = 0;
  m_keepMode.reset();
  m_keepOwner.reset();
  m_folder.reset();
  const auto refuse = [this](const QString& why) {
    m_error = why;
    m_sysErr = 0;
    discard();
    return OpResult::failure(m_error);
  };
  const auto [folder, name] = splitLastComponent(m_target);
  QString why;
  int folderErr = 0;
  m_folder = openFolderSafely(folder, &why, &folderErr);
  if (!m_folder.valid()) {
    // A zero folderErr is treated as a refusal without errno; otherwise the errno goes along with
    // the text.
    if (folderErr == 0) return refuse(why);
    m_error = why;
    m_sysErr = folderErr;
    discard();
    return failure();
  }
  m_name = nativePath(name);
  // Each pass stats the current name in the current folder without following it. A link moves
  // m_folder and m_name to its target and the loop runs again. Example: settings.conf ->
  // ../shared/settings.conf opens ../shared from the current folder and goes on with settings.conf
  // there.
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::fstatat(m_folder.get(), m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return fail(errno);
      break;  // a new file
    }
    // Without replaceExisting, any entry makes the name taken, even a link.
    if (!m_options.replaceExisting) return fail(EEXIST);
    if (S_ISLNK(st.st_mode)) {
      // A link of the user's own (a settings file kept elsewhere) keeps
      // pointing at its file: the file it names is replaced, not the link.
      // A link of another account is never written through.
      if (st.st_uid != ::geteuid())
        return refuse(QStringLiteral("%1 is a symbolic link that belongs to another user; it is not followed")
                          .arg(displayPath(m_target)));
      if (hops >= kMaxLinkHops) return fail(ELOOP);
      QByteArray target(4096, '\0');
      const ssize_t n = ::readlinkat(m_folder.get(), m_name.constData(), target.data(), size_t(target.size()));
      // A result that fills the 4096-byte buffer may have been cut short, so it counts as too
      // long.
      if (n <= 0 || n >= target.size()) return fail(n < 0 ? errno : ENAMETOOLONG);
      target.truncate(n);
      const qsizetype slash = target.lastIndexOf('/');
      if (slash >= 0) {
        // A target of "/x" has its slash at 0, so its folder is "/" rather than an empty string.
        const QByteArray linkFolder = slash == 0 ? QByteArrayLiteral("/") : target.left(slash);
        FolderFd next = openFolderSafelyAt(m_folder.get(), linkFolder, &why);
        if (!next.valid()) return refuse(why);
        m_folder = std::move(next);
        target = target.mid(slash + 1);
      }
      // A target that ends in '/' or names . or .. leaves no file name to write.
      if (target.isEmpty() || target == "." || target == "..") return fail(EISDIR);
      m_name = target;
      continue;
    }
    if (!S_ISREG(st.st_mode))
      return refuse(S_ISDIR(st.st_mode) ? systemErrorText(EISDIR) : QStringLiteral("not a regular file"));
    if (st.st_uid != ::geteuid())
      return refuse(QStringLiteral("%1 belongs to another user; it is left as it is").arg(displayPath(m_target)));
    m_keepMode = unsigned(st.st_mode & 07777);
    m_keepOwner = {st.st_uid, st.st_gid};
    break;
  }
  // Each random name is created with O_EXCL, so EEXIST only means the name is taken; after 100
  // taken names the writer gives up with EEXIST.
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_temp = ".vantorim-" + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
    m_fd = ::openat(m_folder.get(), m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    m_keepMode ? 0600 : m_options.newFileMode);
    if (m_fd >= 0) break;
    if (errno != EEXIST) {
      const int err = errno;
      m_temp.clear();
      return fail(err);
    }
  }
  if (m_fd < 0) {
    m_temp.clear();
    return fail(EEXIST);
  }
  // Owner and attributes are read from the file that will be replaced, found in its own folder,
  // and not from the link that led to it.
  if (m_keepOwner)
    keepOwnerAndAttributes(pathInFolder(m_folder.get(), m_name), m_fd, m_keepOwner->first, m_keepOwner->second);
  // After the owner: a change of owner clears the set-user-ID bits.
  if (m_keepMode && ::fchmod(m_fd, *m_keepMode) != 0) return fail(errno);
  return OpResult::success();
}

bool SafeFileWriter::write(const char* data, qint64 len) {
  if (m_fd < 0) {
    if (m_error.isEmpty()) m_error = systemErrorText(EBADF);
    return false;
  }
  if (len <= 0) return true;
  if (const int err = writeAll(m_fd, data, len)) {
    // fail() closes m_fd and removes the temporary file, so each later write() returns false.
    fail(err);
    return false;
  }
  return true;
}

OpResult SafeFileWriter::commit() {
  if (m_fd < 0) return failure();
  if (m_options.sync) {
    if (const int err = syncFile(m_fd)) return fail(err);
  } else if (const int err = injectedError(testseam::FailAt::Flush)) {
    return fail(err);
  }
  const int fd = m_fd;
  // m_fd is cleared before close so that the discard() inside fail() does not close it again.
  m_fd = -1;
  if (::close(fd) != 0 && errno != EINTR) return fail(errno);
  const int folder = m_folder.get();
  // With replaceExisting, renameat swaps the target in one step; otherwise renameNoReplaceAt
  // leaves an existing target alone and fails with EEXIST.
  const int err = m_options.replaceExisting
                      ? (::renameat(folder, m_temp.constData(), folder, m_name.constData()) == 0 ? 0 : errno)
                      : renameNoReplaceAt(folder, m_temp, m_name);
  if (err != 0) return fail(err);
  // Cleared so that the destructor's discard() does not unlink what is now the target.
  m_temp.clear();
  if (m_options.sync) syncFolder(folder);
  return OpResult::success();
}

void SafeFileWriter::discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temp.isEmpty() && m_folder.valid()) ::unlinkat(m_folder.get(), m_temp.constData(), 0);
  m_temp.clear();
}

OpResult writeFileSafely(const QString& path, const QByteArray& bytes,
                         const SafeWriteOptions& options) {
  SafeFileWriter writer(path, options);
  if (OpResult r = writer.open(); !r) return r;
  if (!writer.write(bytes)) return writer.failure();
  return writer.commit();
}

OpResult cutFileAt(const QString& path, qint64 size) {
  const auto [folderPath, namePath] = splitLastComponent(path);
  QString refusal;
  int folderErr = 0;
  const FolderFd folder = openFolderSafely(folderPath, &refusal, &folderErr);
  if (!folder.valid()) return folderFailure(refusal, folderErr, folderPath);
  // O_NONBLOCK keeps the open of a FIFO or device from blocking before the type check, and
  // O_NOFOLLOW makes a link at the last step fail.
  const int fd = ::openat(folder.get(), nativePath(namePath).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return OpResult::systemFailure(errno);
  struct stat st;
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EINVAL;
  else if (size < 0 || size > st.st_size) err = EINVAL;
  else if (::ftruncate(fd, size) != 0) err = errno;
  ::close(fd);
  return err == 0 ? OpResult::success() : OpResult::systemFailure(err);
}

OpResult patchFileInPlace(const QString& path, qint64 offset, const QByteArray& bytes) {
  const auto [folderPath, namePath] = splitLastComponent(path);
  QString refusal;
  int folderErr = 0;
  const FolderFd folder = openFolderSafely(folderPath, &refusal, &folderErr);
  if (!folder.valid()) return folderFailure(refusal, folderErr, folderPath);
  const QByteArray name = nativePath(namePath);
  struct stat link;
  // A link is refused here only when isTrustedLinkOwner rejects its owner; otherwise the openat
  // below, which has no O_NOFOLLOW, follows it.
  if (::fstatat(folder.get(), name.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode) &&
      !isTrustedLinkOwner(link.st_uid))
    return OpResult::failure(ErrorCode::LinkRefused,
                             QStringLiteral("%1 is a symbolic link that belongs to another user; it is not followed")
                                 .arg(displayPath(path)),
                             path);
  const int fd = ::openat(folder.get(), name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return OpResult::systemFailure(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = errno;
    ::close(fd);
    return S_ISREG(st.st_mode) ? OpResult::systemFailure(err)
                               : OpResult::failure(ErrorCode::NotPlainFile, QStringLiteral("not a regular file"));
  }
  const qint64 oldSize = st.st_size;
  if (offset < 0 || offset > oldSize) {
    ::close(fd);
    return OpResult::systemFailure(EINVAL);
  }
  // The bytes that are overwritten, to put back on failure.
  QByteArray old(std::min<qint64>(bytes.size(), oldSize - offset), Qt::Uninitialized);
  qint64 got = 0;
  while (got < old.size()) {
    const ssize_t n = ::pread(fd, old.data() + got, size_t(old.size() - got), offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      return OpResult::systemFailure(err);
    }
    got += n;
  }
  int err = writeAll(fd, bytes.constData(), bytes.size(), offset);
  // A failing fsync is handled like a failing write and leads to the restore below.
  if (err == 0) err = syncFile(fd);
  if (err == 0) {
    if (::close(fd) != 0 && errno != EINTR) return OpResult::systemFailure(errno);
    return OpResult::success();
  }
  // Put the old bytes and length back (plain writes: the seam only breaks the new ones).
  bool restored = true;
  for (qint64 done = 0; done < old.size();) {
    const ssize_t n = ::pwrite(fd, old.constData() + done, size_t(old.size() - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      restored = false;
      break;
    }
    done += n;
  }
  // A failed truncate or fsync only adds a note to the message; the first error stays the one
  // reported.
  if (::ftruncate(fd, oldSize) != 0) restored = false;
  if (::fsync(fd) != 0) restored = false;
  ::close(fd);
  QString why = systemErrorText(err);
  if (!restored) why += QStringLiteral("; the file could not be restored");
  return OpResult::systemFailure(err, why, path);
}

}  // namespace vantorim::platform
