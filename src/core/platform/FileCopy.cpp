// Copies of files and the folders a copy of a tree makes: never over an
// existing entry, each made relative to a folder descriptor and never through
// a link, the bytes moved by the kernel where it can (copy_file_range, which
// shares the blocks on file systems that can: btrfs, xfs), and the identity of
// what was made read from the descriptor it was made through.

#include "core/platform/FileCopy.h"
#include "core/platform/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vantorim::platform {

namespace {

// Copies the user extended attributes (system and archive bits among them) from
// one open file to another, as far as the target's file system keeps them.
void copyUserAttributes(int in, int out) {
  const ssize_t size = ::flistxattr(in, nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<size_t>(size));
  const ssize_t got = ::flistxattr(in, names.data(), names.size());
  if (got <= 0) return;
  std::vector<char> value;
  for (const char* name = names.data(); name < names.data() + got; name += std::strlen(name) + 1) {
    if (std::strncmp(name, "user.", 5) != 0) continue;
    const ssize_t len = ::fgetxattr(in, name, nullptr, 0);
    if (len < 0) continue;
    value.resize(static_cast<size_t>(len));
    if (::fgetxattr(in, name, value.data(), value.size()) == len)
      ::fsetxattr(out, name, value.data(), static_cast<size_t>(len), 0);
  }
}

// Whether copy_file_range cannot be used between these two files (another
// file system on an older kernel, a file system without it, a kernel without
// it); nothing was copied then, and read and write take over.
bool rangeCopyUnavailable(int err) {
  return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP || err == EPERM ||
         err == ETXTBSY || err == EBADF;
}

// Copies what `in` holds from its offset on into `out`, until its end or
// until `size` bytes and one more were asked for and fewer came: the file had
// `size` bytes when it was opened, and a copy that gets exactly those is
// complete (a file that grew meanwhile gives more). Returns the bytes copied,
// or -1 with the errno in *err.
off_t copyBytes(int in, int out, off_t size, int* err) {
  off_t copied = 0;
  bool ranges = true;
  while (ranges) {
    const std::size_t ask = std::size_t(std::clamp<off_t>(size - copied + 1, 1, off_t(1) << 30));
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, ask, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (!rangeCopyUnavailable(errno) || copied > 0) {
        *err = errno;
        return -1;
      }
      ranges = false;
    } else if (n == 0) {
      // The end, unless a file that reports no size (a kernel's pseudo-file)
      // holds bytes all the same: read and write find out.
      if (copied > 0 || size > 0) return copied;
      ranges = false;
    } else {
      copied += n;
      if (copied == size && std::size_t(n) < ask) return copied;
    }
  }
  // A buffer as large as the file (up to 1 MiB), not cleared first: a folder
  // of small files is copied without clearing a megabyte for each.
  const std::size_t bufSize = std::size_t(std::clamp<off_t>(size, 4096, off_t(1) << 20));
  const std::unique_ptr<char[]> buf(new char[bufSize]);
  for (;;) {
    const ssize_t n = ::read(in, buf.get(), bufSize);
    if (n == 0) return copied;
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return -1;
    }
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(out, buf.get() + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        *err = errno;
        return -1;
      }
      done += w;
    }
    copied += done;
  }
}

OpResult copyInto(const QString& from, int toFolder, const QString& to, bool followLink, FileIdentity* made) {
  const QByteArray f = nativePath(from);
  const int in = ::open(f.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
  if (in < 0) return OpResult::systemFailure(errno);
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = errno;
    ::close(in);
    return S_ISREG(st.st_mode) ? OpResult::systemFailure(err)
                               : OpResult::failure(ErrorCode::NotPlainFile, QStringLiteral("not a regular file"));
  }
  const QByteArray name = nativePath(splitLastComponent(to).second);
  const int out = ::openat(toFolder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           st.st_mode & 07777);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return OpResult::systemFailure(err);
  }
  int err = 0;
  const off_t copied = copyBytes(in, out, st.st_size, &err);
  bool ok = copied >= 0;
  // The copy holds as many bytes as the original had when it was opened (a
  // file that grew or shrank meanwhile is not taken for copied).
  const bool sizeDiffers = ok && copied != st.st_size;
  if (ok && !sizeDiffers) {
    copyUserAttributes(in, out);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    if (made) *made = identityOfOpen(out);
  }
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  ::close(in);
  if (!ok || sizeDiffers) {
    if (made) *made = {};
    ::unlinkat(toFolder, name.constData(), 0);
    return sizeDiffers ? OpResult::failure(ErrorCode::Other, QStringLiteral("%1 changed its size while it was copied")
                                                                 .arg(displayPath(from)), from)
                       : OpResult::systemFailure(err);
  }
  return OpResult::success();
}

}  // namespace

OpResult copyNoOverwrite(const QString& from, const QString& to) {
  // The new file is made in its folder's descriptor, never through a link.
  QString why;
  const FolderFd folder = openFolderSafely(splitLastComponent(to).first, &why);
  if (!folder.valid()) return OpResult::failure(why);
  return copyInto(from, folder.get(), to, true, nullptr);
}

OpResult copyNoOverwriteAt(const QString& from, int toFolder, const QString& to) {
  return copyInto(from, toFolder, to, false, nullptr);
}

OpResult copyNoOverwriteAt(const QString& from, int toFolder, const QString& to, FileIdentity* made) {
  return copyInto(from, toFolder, to, false, made);
}

OpResult makeFolderAt(int parentFd, const QString& name, FolderFd* opened, FileIdentity* made) {
  const QByteArray n = nativePath(name);
  if (::mkdirat(parentFd, n.constData(), 0777) != 0) return OpResult::systemFailure(errno);
  // What was just made, not whatever took its name since (a link is not followed).
  FolderFd folder(::openat(parentFd, n.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) return OpResult::systemFailure(errno);
  if (made) *made = identityOfOpen(folder.get());
  if (opened) *opened = std::move(folder);
  return OpResult::success();
}

FileIdentity identityOfOpen(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return {};
  return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), qint64(st.st_size),
          qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QByteArray readLinkTarget(const QString& link, int* error) {
  std::vector<char> target(4096);
  const ssize_t n = ::readlink(nativePath(link).constData(), target.data(), target.size());
  if (n < 0 || std::size_t(n) >= target.size()) {
    if (error) *error = n < 0 ? errno : ENAMETOOLONG;
    return {};
  }
  if (error) *error = 0;
  return QByteArray(target.data(), n);
}

}  // namespace vantorim::platform
