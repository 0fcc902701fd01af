/*
 * Replaces a duplicate file by an entry that shares the kept file's data (a reflink clone or a
 * hard link), or by an independent copy of itself. Each replacement opens its files relative to
 * their folders without following a last link and checks them against the identity the caller
 * passes in. It refuses files that another program holds open for writing, and in the shared case
 * compares every byte. The new entry is made under a random name beside the old one, given its
 * owner, mode and times, and renamed over the old name only while that entry is unchanged; on
 * failure the new entry is removed.
 */
#include "core/platform/SharedCopy.h"

#include "core/platform/NativePath.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#ifndef FICLONE
#define FICLONE _IOW(0x94, 9, int)
#endif

namespace vantorim::platform {

namespace {

// A function-local static: testseam::onShareVerified sets it, and replaceBySharedCopy calls it
// once every check has passed and before anything is changed.
std::function<void(const QString&)>& verifiedHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

// Owns one descriptor and closes it on destruction or reset; it cannot be copied, so no descriptor
// is closed twice.
class Fd {
public:
  Fd() = default;
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  void reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

private:
  int m_fd = -1;
};

// Example: 5 seconds and 7 ns give 5000000007.
qint64 nanoseconds(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileIdentity identityFrom(const struct stat& st) {
  return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim)};
}

// The same file, not written to or changed in any way between the two looks.
bool unchanged(const struct stat& a, const struct stat& b) {
  // ctime is compared as well, because any write or metadata change moves it and futimens cannot
  // set it back as it can mtime.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         nanoseconds(a.st_mtim) == nanoseconds(b.st_mtim) && nanoseconds(a.st_ctim) == nanoseconds(b.st_ctim);
}

OpResult failure(ErrorCode code, const QString& text, const QString& path) {
  return OpResult::failure(code, text.arg(displayPath(path)), path);
}

OpResult systemFailure(int err, const QString& path) {
  OpResult r = OpResult::systemFailure(err);
  // The system message gets the display path in front, as "<path>: <reason>".
  r.error = QStringLiteral("%1: %2").arg(displayPath(path), r.error);
  r.path = path;
  return r;
}

// A regular file opened for reading relative to its folder, never through a
// link in its last step, with its status as opened.
struct OpenedFile {
  FolderFd folder;
  QByteArray name;
  Fd fd;
  // The status comes from fstat on the open descriptor, so it describes the file that will be read
  // and not whatever the name points at later.
  struct stat st {};
};

OpResult openRegular(const QString& path, OpenedFile& f) {
  const auto [folder, name] = splitLastComponent(path);
  QString why;
  f.folder = openFolderSafely(folder, &why);
  if (!f.folder.valid()) return OpResult::failure(ErrorCode::Other, why, path);
  f.name = nativePath(name);
  // O_NONBLOCK keeps a FIFO under the name from blocking the open; the type check below rejects
  // it.
  f.fd.reset(::openat(f.folder.get(), f.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!f.fd.valid()) {
    // Under O_NOFOLLOW, a link at the last step makes openat fail with ELOOP, reported as a
    // refused link.
    if (errno == ELOOP) return failure(ErrorCode::LinkRefused, QStringLiteral("%1 is a symbolic link; it is not followed"), path);
    return systemFailure(errno, path);
  }
  if (::fstat(f.fd.get(), &f.st) != 0) return systemFailure(errno, path);
  if (!S_ISREG(f.st.st_mode)) return failure(ErrorCode::NotPlainFile, QStringLiteral("%1 is not a plain file"), path);
  return OpResult::success();
}

// Whether another program holds the file open for writing: a read lease is
// refused then (EAGAIN). The lease is given back at once; should a writer
// open the file in between, the kernel tells the lease holder with SIGURG,
// which is ignored unless handled, instead of the default SIGIO that would
// end the program. A file system or an account that cannot take leases
// cannot tell: the check is passed.
OpResult inUseRefusal(int fd, const QString& path) {
  ::fcntl(fd, F_SETSIG, SIGURG);
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return OpResult::success();
  }
  if (errno == EAGAIN || errno == EBUSY)
    return failure(ErrorCode::InUse, QStringLiteral("%1 is open for writing by another program"), path);
  return OpResult::success();
}

// Whether the two open files hold the same bytes, `size` of them.
OpResult compareBytes(int a, int b, qint64 size, const QString& copyPath) {
  constexpr qsizetype chunk = 1 << 20;
  // The buffers hold at most 1 MiB and at least one byte. Example: a 300-byte file uses two
  // 300-byte buffers, and a 5 MiB file takes five rounds.
  std::vector<char> one(std::size_t(std::min<qint64>(std::max<qint64>(size, 1), chunk)));
  std::vector<char> two(one.size());
  for (qint64 at = 0; at < size;) {
    const std::size_t want = std::size_t(std::min<qint64>(size - at, qint64(one.size())));
    const auto fill = [&](int fd, std::vector<char>& buf) -> ssize_t {
      std::size_t got = 0;
      while (got < want) {
        const ssize_t n = ::pread(fd, buf.data() + got, want - got, off_t(at + qint64(got)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // End of file before want bytes gives a short count, which the caller treats as different
        // content.
        if (n == 0) break;
        got += std::size_t(n);
      }
      return ssize_t(got);
    };
    const ssize_t n1 = fill(a, one);
    if (n1 < 0) return systemFailure(errno, copyPath);
    const ssize_t n2 = fill(b, two);
    if (n2 < 0) return systemFailure(errno, copyPath);
    if (std::size_t(n1) != want || std::size_t(n2) != want || std::memcmp(one.data(), two.data(), want) != 0)
      return failure(ErrorCode::NotSameContent, QStringLiteral("%1 does not hold the same bytes as the kept file"),
                     copyPath);
    at += qint64(want);
  }
  return OpResult::success();
}

// A free name beside the entry for its replacement, made by `make(name)`,
// which returns 0 or the errno (EEXIST: try another name).
OpResult makeBeside(const std::function<int(const QByteArray&)>& make, QByteArray* made, const QString& path) {
  // Names carry the pid and a random 64-bit number in base 36; 32 taken names in a row end in
  // EEXIST.
  for (int attempt = 0; attempt < 32; ++attempt) {
    const QByteArray name = ".vantorim-share-" + QByteArray::number(::getpid()) + '-' +
                            QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const int err = make(name);
    if (err == 0) {
      *made = name;
      return OpResult::success();
    }
    if (err != EEXIST) return systemFailure(err, path);
  }
  return systemFailure(EEXIST, path);
}

// Gives the open new file the owner, mode and times of `keep`.
OpResult giveState(int fd, const CopyState& keep, const QString& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return systemFailure(errno, path);
  // fchown runs only when owner or group differ, so a user's own file needs no privilege; EPERM is
  // reported under OwnerNotKept.
  if ((st.st_uid != keep.uid || st.st_gid != keep.gid) && ::fchown(fd, keep.uid, keep.gid) != 0) {
    if (errno == EPERM)
      return failure(ErrorCode::OwnerNotKept,
                     QStringLiteral("the owner of %1 cannot be kept (another user's file, or a group you are not in)"),
                     path);
    return systemFailure(errno, path);
  }
  // After the owner: a change of owner clears the set-id bits.
  if (::fchmod(fd, keep.mode & 07777) != 0) return systemFailure(errno, path);
  // Index 0 is the access time and index 1 the modification time. Example: 5000000007 ns splits
  // into 5 s and 7 ns.
  const struct timespec times[2] = {{time_t(keep.accessedNs / 1000000000), long(keep.accessedNs % 1000000000)},
                                    {time_t(keep.identity.modifiedNs / 1000000000),
                                     long(keep.identity.modifiedNs % 1000000000)}};
  if (::futimens(fd, times) != 0) return systemFailure(errno, path);
  return OpResult::success();
}

CopyState stateFrom(const struct stat& st) {
  CopyState s;
  s.identity = identityFrom(st);
  s.accessedNs = nanoseconds(st.st_atim);
  s.changedNs = nanoseconds(st.st_ctim);
  s.uid = st.st_uid;
  s.gid = st.st_gid;
  // Only permission and set-id bits are kept; changedNs is recorded, but no call here sets ctime
  // back.
  s.mode = st.st_mode & 07777;
  return s;
}

// Renames the new entry `fresh` over `name` in the open folder, when the
// entry there is still the file `verified`. This is the one intended
// replacement: what it replaces was verified just now and is unchanged.
OpResult putInPlace(const OpenedFile& old, const QByteArray& fresh, const QString& path, FileIdentity* left) {
  struct stat now {};
  // The entry is compared with the status taken at open, so a write, chmod or replacement since
  // then stops the rename.
  if (::fstatat(old.folder.get(), old.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !unchanged(now, old.st))
    return failure(ErrorCode::ChangedWhileCompared, QStringLiteral("%1 changed while it was compared"), path);
  // The old file lives on under any other names it has and through open descriptors.
  if (::renameat(old.folder.get(), fresh.constData(), old.folder.get(), old.name.constData()) != 0)
    return systemFailure(errno, path);
  if (left) {
    struct stat st {};
    *left = ::fstatat(old.folder.get(), old.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? identityFrom(st)
                                                                                             : FileIdentity{};
  }
  return OpResult::success();
}

// Maps statfs's f_type to a name for messages; an unknown type gives nullptr, and the caller then
// prints the number in hex.
const char* fileSystemName(long type) {
  switch (type) {
    case TMPFS_MAGIC: return "tmpfs";
    case EXT4_SUPER_MAGIC: return "ext2/3/4";
    case BTRFS_SUPER_MAGIC: return "btrfs";
    case XFS_SUPER_MAGIC: return "xfs";
    case NFS_SUPER_MAGIC: return "nfs";
    case 0x65735546: return "fuse";
    case 0x4d44: return "vfat";
    case 0x2011BAB0: return "exfat";
    case 0x794c7630: return "overlay";
    default: return nullptr;
  }
}

}  // namespace

OpResult readCopyState(const QString& path, CopyState* state) {
  struct stat st {};
  // lstat looks at the entry itself, so a link is refused rather than its target described.
  if (::lstat(nativePath(path).constData(), &st) != 0) return systemFailure(errno, path);
  if (S_ISLNK(st.st_mode)) return failure(ErrorCode::LinkRefused, QStringLiteral("%1 is a symbolic link; it is not followed"), path);
  if (!S_ISREG(st.st_mode)) return failure(ErrorCode::NotPlainFile, QStringLiteral("%1 is not a plain file"), path);
  *state = stateFrom(st);
  return OpResult::success();
}

OpResult reflinkSupport(const QString& folder) {
  QString why;
  const FolderFd dir = openFolderSafely(folder, &why);
  if (!dir.valid()) return OpResult::failure(ErrorCode::Other, why, folder);
  struct statfs fs {};
  // A failed fstatfs leaves fs zeroed, so the message then shows type 0x0.
  const char* fsName = ::fstatfs(dir.get(), &fs) == 0 ? fileSystemName(long(fs.f_type)) : nullptr;
  const auto unsupported = [&](int err) {
    const QString kind = fsName ? QString::fromLatin1(fsName) : QStringLiteral("type 0x%1").arg(quint64(fs.f_type), 0, 16);
    return OpResult{false,
                    QStringLiteral("the file system of %1 (%2) cannot share data between files (no reflinks: %3)")
                        .arg(displayPath(folder), kind, systemErrorText(err)),
                    ErrorCode::NoReflinks, err, folder};
  };
  // A small file cloned on trial: only the file system knows.
  QByteArray source, clone;
  Fd in, out;
  const OpResult madeSource = makeBeside(
      [&](const QByteArray& name) {
        in.reset(::openat(dir.get(), name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        return in.valid() ? 0 : errno;
      },
      &source, folder);
  if (!madeSource) return madeSource;
  OpResult result = OpResult::success();
  static const char probe[] = "reflink probe\n";
  if (::write(in.get(), probe, sizeof probe - 1) != ssize_t(sizeof probe - 1)) {
    result = systemFailure(errno, folder);
  } else {
    result = makeBeside(
        [&](const QByteArray& name) {
          out.reset(::openat(dir.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
          return out.valid() ? 0 : errno;
        },
        &clone, folder);
    if (result && ::ioctl(out.get(), FICLONE, in.get()) != 0) {
      const int err = errno;
      // These errnos mean the files cannot be cloned here and are reported as NoReflinks; any
      // other errno is a plain system failure.
      result = err == EOPNOTSUPP || err == ENOTTY || err == EINVAL || err == EXDEV || err == ENOSYS
                   ? unsupported(err)
                   : systemFailure(err, folder);
    }
  }
  // Both trial files are removed whatever the result; clone is empty when its creation failed.
  if (!clone.isEmpty()) ::unlinkat(dir.get(), clone.constData(), 0);
  ::unlinkat(dir.get(), source.constData(), 0);
  return result;
}

OpResult replaceBySharedCopy(const QString& kept, const QString& copy, ShareKind kind, const FileIdentity& expected,
                             FileIdentity* left) {
  if (kind == ShareKind::Independent) return OpResult::failure(ErrorCode::Other, QStringLiteral("no sharing asked for"));
  OpenedFile k, c;
  if (const OpResult r = openRegular(kept, k); !r) return r;
  if (const OpResult r = openRegular(copy, c); !r) return r;
  // The copy must still match the identity passed in as expected; a mismatch stops everything
  // before any read.
  if (!identityFrom(c.st).sameContent(expected))
    return failure(ErrorCode::ChangedSince, QStringLiteral("%1 changed since it was compared"), copy);
  // Reflinks and hard links work only within one file system, so the device numbers must match.
  if (c.st.st_dev != k.st.st_dev)
    return failure(ErrorCode::OtherVolume, QStringLiteral("%1 lies on another volume than the kept file"), copy);
  // Same device and inode means the copy already is the kept file, so there is nothing to share.
  if (c.st.st_ino == k.st.st_ino)
    return failure(ErrorCode::NameTaken, QStringLiteral("%1 is the kept file itself"), copy);
  // A hard link gives both names one inode, so the copy's owner, group and mode would be lost; a
  // difference is refused instead.
  if (kind == ShareKind::HardLink && (c.st.st_uid != k.st.st_uid || c.st.st_gid != k.st.st_gid ||
                                      (c.st.st_mode & 07777) != (k.st.st_mode & 07777)))
    return failure(ErrorCode::OwnerDiffers,
                   QStringLiteral("%1 has another owner or other permissions than the kept file; one file under "
                                  "both names cannot keep both"),
                   copy);
  if (const OpResult r = inUseRefusal(c.fd.get(), copy); !r) return r;
  if (const OpResult r = inUseRefusal(k.fd.get(), kept); !r) return r;
  // Sizes are compared first, so files of unequal size are refused without being read.
  if (c.st.st_size != k.st.st_size)
    return failure(ErrorCode::NotSameContent, QStringLiteral("%1 does not hold the same bytes as the kept file"), copy);
  if (const OpResult r = compareBytes(k.fd.get(), c.fd.get(), qint64(c.st.st_size), copy); !r) return r;
  struct stat after {};
  // Both files are checked again after the comparison, since a write during it could change the
  // outcome.
  if (::fstat(k.fd.get(), &after) != 0 || !unchanged(after, k.st))
    return failure(ErrorCode::ChangedWhileCompared, QStringLiteral("%1 changed while it was compared"), kept);
  if (::fstat(c.fd.get(), &after) != 0 || !unchanged(after, c.st))
    return failure(ErrorCode::ChangedWhileCompared, QStringLiteral("%1 changed while it was compared"), copy);

  if (verifiedHook()) verifiedHook()(copy);

  QByteArray fresh;
  // Taken from the copy's status at open, to be given to the entry that takes its place.
  const CopyState keep = stateFrom(c.st);
  if (kind == ShareKind::Reflink) {
    Fd out;
    if (const OpResult made = makeBeside(
            [&](const QByteArray& name) {
              // The new entry is made in the copy's folder, so the final rename stays within one
              // folder.
              out.reset(::openat(c.folder.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 0600));
              return out.valid() ? 0 : errno;
            },
            &fresh, copy);
        !made)
      return made;
    OpResult r = OpResult::success();
    if (::ioctl(out.get(), FICLONE, k.fd.get()) != 0) {
      const int err = errno;
      r = err == EOPNOTSUPP || err == ENOTTY || err == EINVAL || err == EXDEV
              ? OpResult{false,
                         QStringLiteral("the file system of %1 cannot share data between files (no reflinks: %2)")
                             .arg(displayPath(copy), systemErrorText(err)),
                         ErrorCode::NoReflinks, err, copy}
              : systemFailure(err, copy);
    }
    // Each step runs only while r holds success; the first failure skips the rest and the new
    // entry is removed.
    if (r) r = giveState(out.get(), keep, copy);
    if (r) r = putInPlace(c, fresh, copy, left);
    if (!r) ::unlinkat(c.folder.get(), fresh.constData(), 0);
    return r;
  }
  // A hard link to the kept file, made by its name in its folder without
  // following a link; what was linked must be the file compared.
  if (const OpResult made = makeBeside(
          [&](const QByteArray& name) {
            // With flags 0, linkat does not follow a link at k.name; if that name was swapped for
            // a link, the new entry is that link and the inode check below fails.
            return ::linkat(k.folder.get(), k.name.constData(), c.folder.get(), name.constData(), 0) == 0 ? 0 : errno;
          },
          &fresh, copy);
      !made)
    return made;
  struct stat linked {};
  OpResult r = OpResult::success();
  // The name may now hold another file than the one opened, so the linked entry's inode and device
  // must be those compared.
  if (::fstatat(c.folder.get(), fresh.constData(), &linked, AT_SYMLINK_NOFOLLOW) != 0 ||
      linked.st_ino != k.st.st_ino || linked.st_dev != k.st.st_dev)
    r = failure(ErrorCode::ChangedWhileCompared, QStringLiteral("%1 changed while it was compared"), kept);
  if (r) r = putInPlace(c, fresh, copy, left);
  // On failure only the extra link is removed; the kept file is not touched.
  if (!r) ::unlinkat(c.folder.get(), fresh.constData(), 0);
  return r;
}

OpResult replaceByIndependentCopy(const QString& path, const CopyState& keep, const FileIdentity& expected,
                                  FileIdentity* left) {
  OpenedFile old;
  if (const OpResult r = openRegular(path, old); !r) return r;
  if (!identityFrom(old.st).sameContent(expected))
    return failure(ErrorCode::ChangedSince, QStringLiteral("%1 was changed since the run"), path);
  // A file open for writing elsewhere is refused, since its bytes could change while they are
  // copied.
  if (const OpResult r = inUseRefusal(old.fd.get(), path); !r) return r;
  QByteArray fresh;
  Fd out;
  if (const OpResult made = makeBeside(
          [&](const QByteArray& name) {
            out.reset(::openat(old.folder.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               0600));
            return out.valid() ? 0 : errno;
          },
          &fresh, path);
      !made)
    return made;
  OpResult r = OpResult::success();
  // Read and written: every block of the new file is its own.
  std::vector<char> buf(1 << 20);
  // The loop runs while r holds success, and pread at an explicit offset leaves the descriptor's
  // position alone. Example: a 2.5 MiB file takes reads of 1 MiB, 1 MiB and 0.5 MiB, and a fourth
  // read returning 0 ends it.
  for (off_t at = 0; r;) {
    const ssize_t n = ::pread(old.fd.get(), buf.data(), buf.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r = systemFailure(errno, path);
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.get(), buf.data() + done, std::size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        r = systemFailure(errno, path);
        // break leaves only the inner loop; the outer loop then stops because r is now a failure.
        break;
      }
      done += w;
    }
    at += n;
  }
  struct stat written {};
  // The written size must equal the size at open, so a file that grew or shrank while it was
  // copied is refused.
  if (r && (::fstat(out.get(), &written) != 0 || written.st_size != old.st.st_size))
    r = failure(ErrorCode::ChangedWhileCompared, QStringLiteral("%1 changed while it was copied"), path);
  // The data is flushed before the rename replaces the old file.
  if (r && ::fsync(out.get()) != 0) r = systemFailure(errno, path);
  if (r) r = giveState(out.get(), keep, path);
  if (r) r = putInPlace(old, fresh, path, left);
  if (!r) ::unlinkat(old.folder.get(), fresh.constData(), 0);
  return r;
}

namespace testseam {
// Replaces any hook set before; an empty function turns it off.
void onShareVerified(std::function<void(const QString& copy)> hook) { verifiedHook() = std::move(hook); }
}  // namespace testseam

}  // namespace vantorim::platform
