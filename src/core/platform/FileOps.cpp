/*
 * Carries out changes to the file system on Linux that refuse to replace an existing entry, with
 * fallbacks for when a kernel or file system lacks renameat2's no-replace flag. Operations on
 * paths become operations on descriptors: openFolderSafely and makePath walk a path one component
 * at a time with O_NOFOLLOW, and follow a symbolic link only when isTrustedLinkOwner accepts its
 * owner. The FolderFd they return then serves later *at calls. EntryProbe answers many existence
 * checks by holding one folder open and, after enough lookups, reading it once into a FolderNames
 * hash set that rules names out. The trash functions write an info file first to reserve a name,
 * then move the item, and later find or restore it; every failure comes back as an OpResult.
 */
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/Volumes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#ifndef RENAME_NOREPLACE
// Used only as the flags argument of the raw renameat2 syscall, for headers that do not define it.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace vantorim::platform {

// The text comes from strerror and is decoded from the local 8-bit encoding, so its wording
// follows the locale.
QString systemErrorText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Keeps the errno in sysErr under ErrorCode::System and leaves path empty.
OpResult OpResult::systemFailure(int err) { return {false, systemErrorText(err), ErrorCode::System, err, {}}; }

namespace {

// Calls renameat2 through syscall() with both paths relative to the working folder. A build
// without SYS_renameat2 reports ENOSYS, which renameExclusive handles the same way as a kernel
// that lacks the call.
int renameat2NoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef SYS_renameat2
  return static_cast<int>(
      ::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

// lstat does not follow the last component, so a dangling symbolic link still counts as existing.
bool existsNoFollow(const QByteArray& path) {
  struct stat st;
  return ::lstat(path.constData(), &st) == 0;
}

// Renames without ever replacing an entry; 0 or the errno of the failure.
int renameExclusive(const QByteArray& f, const QByteArray& t) {
  if (renameat2NoReplace(f, t) == 0) return 0;
  int err = errno;
  // Only these three errnos mean the no-replace flag is unsupported; EEXIST and every other
  // failure are returned as they are.
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
  // The file system cannot rename without replacing. For files a hard link
  // followed by removal of the old name is atomic in refusing a taken name;
  // folders fall back to a check right before the rename.
  struct stat st;
  if (::lstat(f.constData(), &st) != 0) return errno;
  // link() fails with EEXIST when the target is taken, so the name check and the claim happen in
  // one step. When link fails for another reason (no hard links there), control goes on to the
  // check-then-rename path below.
  if (!S_ISDIR(st.st_mode) && ::link(f.constData(), t.constData()) == 0) {
    // Both names now lead to the entry. If the old name cannot be removed, the new link is undone
    // so the entry is left under its old name only.
    if (::unlink(f.constData()) == 0) return 0;
    err = errno;
    ::unlink(t.constData());
    return err;
  }
  // Folders, and files that could not be hard-linked, get only this separate check before the
  // plain rename.
  if (existsNoFollow(t)) return EEXIST;
  if (::rename(f.constData(), t.constData()) == 0) return 0;
  return errno;
}

// Whether the folder lists an entry whose name is exactly `name` (byte for byte).
bool folderListsExactly(const QByteArray& folder, const QByteArray& name) {
  // An empty folder means a bare name, which is looked up in the working folder.
  DIR* d = ::opendir(folder.isEmpty() ? "." : folder.constData());
  if (!d) return true;  // cannot tell: treat the name as taken
  bool found = false;
  while (const dirent* e = ::readdir(d)) {
    // Comparing a QByteArray with a C string compares bytes, so the letter case must match
    // exactly.
    if (name == e->d_name) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// A rename that a case-insensitive file system refuses as "taken": both names
// sit in one folder, differ only in letter case, lead to the same entry (same
// device and inode), and the folder has no entry spelt exactly like the target.
// A hard link spelt like the target is its own entry and stays refused.
bool isCaseOnlyRenameOfOneEntry(const QString& from, const QString& to) {
  // Example: from "/m/Photo.jpg" and to "/m/photo.jpg" give fs = ts = 2 and the same prefix "/m/".
  // The names differ only in case, both lstat to one inode on a case-insensitive volume, and the
  // listing holds "Photo.jpg" but not "photo.jpg", so the result is true.
  const qsizetype fs = from.lastIndexOf(u'/');
  const qsizetype ts = to.lastIndexOf(u'/');
  // The prefixes are compared case-sensitively, so the folder parts must be spelt alike.
  if (fs != ts || QStringView(from).left(fs + 1) != QStringView(to).left(ts + 1)) return false;
  const QString fromName = from.mid(fs + 1);
  const QString toName = to.mid(ts + 1);
  // Identical names, or names that differ in more than letter case, are not a case-only rename.
  if (fromName == toName || fromName.compare(toName, Qt::CaseInsensitive) != 0) return false;
  struct stat a, b;
  if (::lstat(nativePath(from).constData(), &a) != 0) return false;
  if (::lstat(nativePath(to).constData(), &b) != 0) return false;
  // On a case-sensitive file system two names are two entries with different inodes, so the check
  // stops here.
  if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return false;
  // left(fs + 1) keeps the trailing '/'. A path without a slash gives an empty folder, which
  // folderListsExactly reads as ".".
  return !folderListsExactly(nativePath(from.left(fs + 1)), nativePath(toName));
}

// Moves a symbolic link to another volume as a link with the same target.
int moveLinkAcrossVolumes(const QByteArray& f, const QByteArray& t) {
  // readlink does not add a terminator, so at most 4095 bytes are read, leaving room for the '\0'
  // written below.
  std::vector<char> target(4096);
  const ssize_t n = ::readlink(f.constData(), target.data(), target.size() - 1);
  if (n < 0) return errno;
  target[static_cast<size_t>(n)] = '\0';
  if (::symlink(target.data(), t.constData()) != 0) return errno;  // never replaces
  // The new link is removed if the old one stays, so the link never exists in both places.
  if (::unlink(f.constData()) != 0) {
    const int err = errno;
    ::unlink(t.constData());
    return err;
  }
  return 0;
}

}  // namespace

// Example: moving "/m/Photo.jpg" first tries "/m/.vantorim-rename-1234-0.tmp", where 1234 is the
// process id. A path without a slash puts the temporary name in the working folder.
OpResult renameThroughTemporaryName(const QString& from, const QString& to) {
  const QByteArray f = nativePath(from);
  const QByteArray t = nativePath(to);
  const QString folder = from.left(from.lastIndexOf(u'/') + 1);
  QByteArray temp;
  int err = EEXIST;
  // Up to 100 suffixes are tried, and only while the name is taken. Any other error ends the loop
  // at once.
  for (int k = 0; k < 100 && err == EEXIST; ++k) {
    temp = nativePath(folder + QStringLiteral(".vantorim-rename-%1-%2.tmp").arg(::getpid()).arg(k));
    err = renameExclusive(f, temp);
  }
  // Covers both cases: all 100 names taken (still EEXIST) and a failure of the first rename.
  if (err != 0) return OpResult::systemFailure(err);
  // The move to `to` goes through renameExclusive as well, so it fails rather than replace an
  // entry that appeared meanwhile.
  err = renameExclusive(temp, t);
  if (err == 0) return OpResult::success();
  // Put the entry back under its old name.
  if (renameExclusive(temp, f) != 0)
    return OpResult::failure(QStringLiteral("%1; the file was left as %2")
                                 .arg(systemErrorText(err), pathFromNative(temp)));
  return OpResult::systemFailure(err);
}

bool entryExists(const QString& path) { return existsNoFollow(nativePath(path)); }

// Closes only the held folder descriptor. The shared known listing and m_read are released by
// their own members.
EntryProbe::~EntryProbe() {
  if (m_fd >= 0) ::close(m_fd);
}

namespace {
// File systems whose lookups compare names byte by byte, unless a folder is
// marked case-folding (ext4, f2fs and tmpfs can do that per folder).
bool namesAreExactOn(int fd) {
  struct statfs fs;
  // A file system that cannot be identified is treated as not exact, so each of its names gets its
  // own lookup.
  if (::fstatfs(fd, &fs) != 0) return false;
  unsigned flags = 0;
  // FS_IOC_GETFLAGS needs a real open descriptor; O_PATH descriptors do not support ioctl, which
  // is why callers reopen the folder read-only first.
  const bool flagsRead = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (flagsRead && (flags & FS_CASEFOLD_FL) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2/3/4
    case 0xF2F52010:  // f2fs
      // When the flags cannot be read, case folding cannot be ruled out on these, so their names
      // are not trusted as exact.
      return flagsRead;
    case 0x01021994:  // tmpfs: a kernel without the flags has no case folding either
    case 0x9123683EUL:  // btrfs
    case 0x58465342:  // xfs
    case 0x2FC12FC1:  // zfs
      return true;
    // Every other file system, case-insensitive ones included, is left to lookups one name at a
    // time.
    default:
      return false;
  }
}

// Never 0, which marks a free slot.
std::uint32_t nameHash(const char* name, std::size_t length) {
  const std::size_t h = std::hash<std::string_view>{}(std::string_view(name, length));
  // Folds the upper half of the hash into the lower one. Setting the lowest bit keeps 0 free as
  // the empty-slot mark; the colliding pairs this adds only cost extra lookups.
  return std::uint32_t(h ^ (h >> 32)) | 1u;
}
}  // namespace

void FolderNames::add(const char* name, std::size_t length) {
  // Keeps the table at most half full. On an empty table (count + 1) * 2 = 2 > 0, so grow() gives
  // 16 slots. With 8 names in 16 slots, the next add sees 18 > 16 and grows to 32.
  if ((m_count + 1) * 2 > m_slots.size()) grow();
  insert(nameHash(name, length));
}

void FolderNames::insert(std::uint32_t hash) {
  const std::size_t mask = m_slots.size() - 1;
  // Linear probing from hash & mask works because the size is always a power of two. The
  // half-empty rule guarantees a free slot, so the loop ends.
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    // An equal hash (the same name, or a collision) is stored once and m_count stays unchanged.
    if (m_slots[s] == hash) return;
    if (m_slots[s] == 0) {
      m_slots[s] = hash;
      ++m_count;
      return;
    }
  }
}

void FolderNames::reserve(std::size_t count) {
  // Picks the smallest power of two that is at least 16 and at least twice `count`; for count 100
  // that is 256. The table never shrinks.
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  if (size <= m_slots.size()) return;
  // Rehashes every stored hash into the larger table.
  std::vector<std::uint32_t> old = std::move(m_slots);
  m_slots.assign(size, 0);
  for (const std::uint32_t h : old) {
    if (h == 0) continue;
    std::size_t s = h & (size - 1);
    while (m_slots[s] != 0) s = (s + 1) & (size - 1);
    m_slots[s] = h;
  }
}

void FolderNames::addAll(const char* base, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans) {
  // Room is reserved for every span up front, even if some turn out to be duplicates, so the loop
  // below never has to grow the table.
  reserve(m_count + spans.size());
  std::vector<std::uint32_t> hashes;
  hashes.reserve(spans.size());
  for (const auto& [offset, length] : spans) hashes.push_back(nameHash(base + offset, length));
  const std::size_t mask = m_slots.size() - 1;
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = 0; k < hashes.size(); ++k) {
    // Loads the slot of the hash 16 places ahead, so its memory fetch overlaps with the current
    // inserts.
    if (k + kAhead < hashes.size()) __builtin_prefetch(m_slots.data() + (hashes[k + kAhead] & mask));
    insert(hashes[k]);
  }
}

void FolderNames::prefetch(const char* name, std::size_t length) const {
  // The mask is only valid on a non-empty table; an empty one gives no hint.
  if (!m_slots.empty()) __builtin_prefetch(m_slots.data() + (nameHash(name, length) & (m_slots.size() - 1)));
}

void FolderNames::grow() { reserve(std::max<std::size_t>(8, m_count * 2)); }

bool FolderNames::mayHold(const char* name, std::size_t length) const {
  // A table never filled holds nothing. A matching hash may belong to another name; a free slot
  // proves the name absent.
  if (m_slots.empty()) return false;
  const std::size_t mask = m_slots.size() - 1;
  const std::uint32_t h = nameHash(name, length);
  for (std::size_t s = h & mask;; s = (s + 1) & mask) {
    if (m_slots[s] == h) return true;
    if (m_slots[s] == 0) return false;
  }
}

void EntryProbe::openFolder(QStringView folder) {
  // Switching folders resets every per-folder state, including any listing read for the previous
  // folder.
  if (m_fd >= 0) ::close(m_fd);
  m_folder = folder.toString();
  // An O_PATH descriptor is enough for fstatat; reading the folder's entries needs the read-only
  // reopen in tryListing.
  m_fd = ::open(nativePath(m_folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  m_probes = 0;
  m_listing = nullptr;
  m_read = FolderNames();
  // Reading a folder costs about as much as looking up a tenth of its names
  // one by one: it is read once the lookups reach a share of its size (the
  // size of a folder grows with its entries on the file systems listed).
  m_listAfter = 64;
  struct stat st;
  // Example: a folder whose st_size is 1 MiB is read after 1024 lookups. Any folder under 64 KiB
  // is read after 64.
  if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) m_listAfter = std::max<qsizetype>(64, qsizetype(st.st_size / 1024));
  // A given listing of this very folder replaces any reading here (m_listAfter -1). It is used
  // only if the names are exact; otherwise every name is looked up with fstatat.
  if (m_fd >= 0 && m_known && m_known->folder() == m_folder) {
    m_listAfter = -1;
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && namesAreExactOn(fd)) m_listing = m_known.get();
    if (fd >= 0) ::close(fd);
  }
}

void EntryProbe::tryListing() {
  // Set before any check, so a folder that fails is not read again by later lookups.
  m_listAfter = -1;  // one attempt per folder
  const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (!namesAreExactOn(fd)) {
    ::close(fd);
    return;
  }
  // On success fdopendir takes over fd, and closedir below closes it; fd is closed by hand only
  // when fdopendir fails.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  FolderNames names(m_folder);
  // readdir returns null both at the end and on an error, so errno is cleared before each call to
  // tell them apart.
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    names.add(e->d_name, std::strlen(e->d_name));
    errno = 0;
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  // An incomplete listing could miss names and wrongly rule them out, so it is dropped. With
  // m_listAfter already -1, every later name in this folder gets an fstatat.
  if (!complete) return;  // an unreadable listing: names are looked up one by one
  m_read = std::move(names);
  m_listing = &m_read;
}

namespace {
// The bytes of a name in a path. Names of ASCII characters only (the most)
// are copied over as they are, into a buffer here when they fit.
class NameBytes {
public:
  // ASCII names shorter than 256 units are copied as-is, since each UTF-16 unit equals its byte.
  // Any other name is converted by nativePath into m_long.
  explicit NameBytes(QStringView view) : m_length(std::size_t(view.size())) {
    if (view.size() < qsizetype(sizeof m_short) &&
        std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() < 0x80; })) {
      for (std::size_t k = 0; k < m_length; ++k) m_short[k] = char(view[qsizetype(k)].unicode());
      m_short[m_length] = 0;
    } else {
      m_long = nativePath(view.toString());
      m_name = m_long.constData();
      m_length = std::size_t(m_long.size());
    }
  }
  // m_name may point into this object's own m_short, so a copy would point into the wrong object;
  // copying is therefore deleted.
  NameBytes(const NameBytes&) = delete;
  NameBytes& operator=(const NameBytes&) = delete;
  const char* data() const { return m_name; }
  std::size_t size() const { return m_length; }
  // A name with an embedded NUL would be cut short by fstatat and hashed differently, so exists()
  // skips the listing filter for it.
  bool holdsNul() const { return std::memchr(m_name, 0, m_length) != nullptr; }

private:
  // 255 bytes plus the terminator; the constructor admits only names with fewer than 256 units.
  char m_short[256];
  QByteArray m_long;
  // Starts at m_short; the constructor points it at m_long for a converted name.
  const char* m_name = m_short;
  std::size_t m_length;
};
}  // namespace

void EntryProbe::prefetch(const QString& path) const {
  const qsizetype slash = path.lastIndexOf(u'/');
  // A path without a slash gives no folder to check, so no hint is taken.
  if (slash < 0) return;
  prefetch(QStringView(path).left(slash + 1), QStringView(path).mid(slash + 1));
}

void EntryProbe::prefetch(QStringView folder, QStringView name) const {
  // A hint works only on the listing of the folder already open; a const call never opens a
  // folder.
  if (!m_listing || folder != m_folder) return;
  const NameBytes bytes(name);
  m_listing->prefetch(bytes.data(), bytes.size());
}

bool EntryProbe::exists(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  // Without a slash, or with a trailing one (a folder path), the whole path is checked with lstat.
  if (slash < 0 || slash + 1 == path.size()) return entryExists(path);
  return exists(QStringView(path).left(slash + 1), QStringView(path).mid(slash + 1));
}

bool EntryProbe::exists(QStringView folder, QStringView name) {
  if (folder.isEmpty() || name.isEmpty()) return entryExists(folder.toString() + name.toString());
  // A new folder replaces the held descriptor and drops the old listing.
  if (m_fd < 0 || folder != m_folder) openFolder(folder);
  if (m_fd < 0) return entryExists(folder.toString() + name.toString());  // a folder that cannot be opened: the whole path decides
  const NameBytes bytes(name);
  // Lookups are counted only while there is no listing and reading has not been given up. With
  // m_listAfter 64, the 64th lookup reads the folder and is itself answered from it.
  if (!m_listing && m_listAfter >= 0 && ++m_probes >= m_listAfter) tryListing();
  // A name whose hash is not in the listing is answered false without a system call.
  if (m_listing && !bytes.holdsNul() && !m_listing->mayHold(bytes.data(), bytes.size())) return false;
  struct stat st;
  // AT_SYMLINK_NOFOLLOW makes a dangling link count, as in entryExists.
  return ::fstatat(m_fd, bytes.data(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

OpResult renameNoReplace(const QString& from, const QString& to) {
  const QByteArray f = nativePath(from);
  const QByteArray t = nativePath(to);
  int err = renameExclusive(f, t);
  if (err == 0) return OpResult::success();
  // Only a refusal caused by letter case, where both names lead to the same entry, takes the
  // two-step temporary-name route.
  if (err == EEXIST && isCaseOnlyRenameOfOneEntry(from, to)) return renameThroughTemporaryName(from, to);
  if (err == EXDEV) {
    // Another volume: copy, then remove the original (files only); a link
    // stays a link.
    QFileInfo info(from);
    // QFileInfo::isSymLink looks at the link itself, so a link to a folder is moved as a link.
    if (info.isSymLink()) {
      err = moveLinkAcrossVolumes(f, t);
      return err == 0 ? OpResult::success() : OpResult::systemFailure(err);
    }
    // Folders get a code of their own so front ends can word this case.
    if (info.isDir())
      return OpResult::failure(ErrorCode::FolderToOtherVolume, QStringLiteral("cannot move a folder to another volume"));
    OpResult copied = copyNoOverwrite(from, to);
    if (!copied) return copied;
    // If the original cannot be removed, the copy is removed, so the file is not left in two
    // places.
    if (::unlink(f.constData()) != 0) {
      err = errno;
      ::unlink(t.constData());
      return OpResult::systemFailure(err);
    }
    return OpResult::success();
  }
  return OpResult::systemFailure(err);
}

OpResult removeEmptyFolder(const QString& dir) {
  // The parent is opened as by openFolderSafely, so links on the way are checked first.
  // AT_REMOVEDIR then fails on a folder that is not empty.
  const auto [parent, name] = splitLastComponent(dir);
  QString why;
  int folderErr = 0;
  const FolderFd folder = openFolderSafely(parent, &why, &folderErr);
  if (!folder.valid()) return folderFailure(why, folderErr, parent);
  if (::unlinkat(folder.get(), nativePath(name).constData(), AT_REMOVEDIR) != 0)
    return OpResult::systemFailure(errno);
  return OpResult::success();
}

OpResult removeFileAt(int folderFd, const QString& name) {
  // Flag 0 makes unlinkat refuse a folder.
  if (::unlinkat(folderFd, nativePath(name).constData(), 0) != 0) return OpResult::systemFailure(errno);
  return OpResult::success();
}

FolderFd& FolderFd::operator=(FolderFd&& other) noexcept {
  // A self-move must not reset, which would close the descriptor it keeps.
  if (this != &other) {
    reset(other.m_fd);
    other.m_fd = -1;
  }
  return *this;
}

void FolderFd::reset(int fd) {
  // Closes the old descriptor before taking the new one; reset() with no argument just closes.
  if (m_fd >= 0) ::close(m_fd);
  m_fd = fd;
}

// Accepts the system account and the effective user, the one the program's changes run as.
bool isTrustedLinkOwner(unsigned uid) { return uid == 0 || uid == unsigned(::geteuid()); }

std::pair<QString, QString> splitLastComponent(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  const qsizetype slash = p.lastIndexOf(u'/');
  if (slash < 0) return {QStringLiteral("."), p};
  return {slash == 0 ? QStringLiteral("/") : p.left(slash), p.mid(slash + 1)};
}

namespace {

// O_PATH descriptors serve *at lookups even in folders the user cannot list.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// The number of links allowed in one resolution, counted across nested calls through linksLeft.
constexpr int kMaxLinks = 40;

QString linkRefusal(const QByteArray& name) {
  return QStringLiteral("%1 is a symbolic link that belongs to another user; it is not followed")
      .arg(displayPath(pathFromNative(name)));
}

// The folder a path starts from: "/" for an absolute path, else `start`.
int startFolder(int start, const QByteArray& path) {
  // An absolute path ignores `start`. A relative one reopens `start` (AT_FDCWD is the working
  // folder), so the caller keeps ownership of its own descriptor.
  if (path.startsWith('/')) return ::open("/", kFolderFlags);
  return ::openat(start, ".", kFolderFlags);
}

// Opens the folder `path` (relative to `start`) step by step; -1 with *err or
// *why set. A link on the way is followed only when its owner is trusted.
int resolveFolder(int start, const QByteArray& path, int& linksLeft, int* err, QString* why) {
  int cur = startFolder(start, path);
  if (cur < 0) {
    *err = errno;
    return -1;
  }
  // Empty parts (from doubled or leading slashes) and "." are skipped; ".." is opened like any
  // name, reaching the real parent.
  for (const QByteArray& part : path.split('/')) {
    if (part.isEmpty() || part == ".") continue;
    // With O_NOFOLLOW a link at this step fails with ELOOP (or ENOTDIR) instead of being followed.
    int next = ::openat(cur, part.constData(), kFolderFlags | O_NOFOLLOW);
    if (next < 0) {
      const int e = errno;
      struct stat st;
      // Only an entry confirmed as a link is looked at further; any other failure keeps its errno.
      if ((e == ENOTDIR || e == ELOOP) && ::fstatat(cur, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode)) {
        // A refused link sets `why` and leaves err at 0, which openFolderSafely reports as sysErr
        // 0.
        if (!isTrustedLinkOwner(st.st_uid)) {
          *why = linkRefusal(part);
        } else if (--linksLeft < 0) {
          *err = ELOOP;
        } else {
          QByteArray target(4096, '\0');
          const ssize_t n = ::readlinkat(cur, part.constData(), target.data(), size_t(target.size()));
          // A result of 0, or one that fills the buffer and may be cut off, counts as
          // ENAMETOOLONG.
          if (n <= 0 || n >= target.size()) {
            *err = n < 0 ? errno : ENAMETOOLONG;
          } else {
            target.truncate(n);
            // The target is resolved from the folder holding the link, or from "/" when it is
            // absolute, and spends the same link budget.
            next = resolveFolder(cur, target, linksLeft, err, why);
          }
        }
      } else {
        *err = e;
      }
    }
    ::close(cur);
    // cur was closed in every case above; next, when valid, becomes the one descriptor owned.
    if (next < 0) return -1;
    cur = next;
  }
  return cur;
}

QString resolveFailure(int err, const QString& why) { return why.isEmpty() ? systemErrorText(err) : why; }

}  // namespace

FolderFd openFolderSafely(const QString& folder, QString* error, int* sysErr) {
  QByteArray native = nativePath(folder);
  // An empty path resolves to the working folder.
  if (native.isEmpty()) native = ".";
  int linksLeft = kMaxLinks, err = 0;
  QString why;
  const int fd = resolveFolder(AT_FDCWD, native, linksLeft, &err, &why);
  if (fd < 0 && error) *error = resolveFailure(err, why);
  // sysErr is 0 on success and when a refused link stopped the walk, so folderFailure reports the
  // text instead.
  if (sysErr) *sysErr = fd < 0 && why.isEmpty() ? err : 0;
  return FolderFd(fd);
}

FolderFd openFolderSafelyAt(int start, const QByteArray& path, QString* error) {
  int linksLeft = kMaxLinks, err = 0;
  QString why;
  const int fd = resolveFolder(start, path.isEmpty() ? QByteArrayLiteral(".") : path, linksLeft, &err, &why);
  if (fd < 0 && error) *error = resolveFailure(err, why);
  return FolderFd(fd);
}

OpResult makePath(const QString& dir, const MakePathOptions& options) {
  QByteArray native = nativePath(dir);
  while (native.size() > 1 && native.endsWith('/')) native.chop(1);
  if (native.isEmpty()) native = ".";
  const auto failed = [&](const QString& why) {
    return OpResult::failure(QStringLiteral("cannot create folder %1: %2").arg(displayPath(dir), why));
  };
  const auto failedBy = [&](int err) {
    return OpResult::systemFailure(err, QStringLiteral("cannot create folder %1: %2").arg(displayPath(dir), systemErrorText(err)),
                                   dir);
  };
  // The walk starts at "/" or at the working folder, as in resolveFolder.
  FolderFd cur(startFolder(AT_FDCWD, native));
  if (!cur.valid()) return failedBy(errno);
  int linksLeft = kMaxLinks;
  qsizetype pos = 0;
  while (pos < native.size()) {
    qsizetype end = native.indexOf('/', pos);
    if (end < 0) end = native.size();
    const QByteArray part = native.mid(pos, end - pos);
    pos = end + 1;
    if (part.isEmpty() || part == ".") continue;
    // Example: in "a/b", part "a" leaves pos 2 < 3 (not last) and part "b" leaves pos 4 >= 3
    // (last).
    const bool last = pos >= native.size();
    // The path up to and including this part, as passed to beforeMaking and recorded in `made`.
    const QString soFar = pathFromNative(native.left(end));
    bool made = false;
    int next = ::openat(cur.get(), part.constData(), kFolderFlags | O_NOFOLLOW);
    // Only a missing entry is made, and beforeMaking can stop that before mkdirat.
    if (next < 0 && errno == ENOENT) {
      if (options.beforeMaking) {
        if (const OpResult ready = options.beforeMaking(soFar); !ready) return ready;
      }
      if (::mkdirat(cur.get(), part.constData(), mode_t(options.mode)) == 0) {
        made = true;
        if (options.made) options.made->append(soFar);
      } else if (errno != EEXIST) {
        return failedBy(errno);
      }
      // Even a folder just made is reopened with O_NOFOLLOW, so a link put in its place is not
      // followed.
      next = ::openat(cur.get(), part.constData(), kFolderFlags | O_NOFOLLOW);
    }
    if (next < 0) {
      const int e = errno;
      struct stat st;
      // Any failure other than a link at this step ends the call with its errno.
      if ((e != ENOTDIR && e != ELOOP) || ::fstatat(cur.get(), part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISLNK(st.st_mode))
        return failedBy(e);
      if (!isTrustedLinkOwner(st.st_uid))
        return OpResult::failure(ErrorCode::LinkRefused, QStringLiteral("cannot create folder %1: %2").arg(displayPath(dir), linkRefusal(part)), soFar);
      // With ownLastFolder even a trusted link is refused as the last step.
      if (last && options.ownLastFolder)
        return failed(QStringLiteral("it is a symbolic link, not a folder"));
      if (--linksLeft < 0) return failedBy(ELOOP);
      QByteArray target(4096, '\0');
      const ssize_t n = ::readlinkat(cur.get(), part.constData(), target.data(), size_t(target.size()));
      if (n <= 0 || n >= target.size()) return failedBy(n < 0 ? errno : ENAMETOOLONG);
      target.truncate(n);
      int err = 0;
      QString why;
      // A link's target is only resolved: folders are not created beyond a link.
      next = resolveFolder(cur.get(), target, linksLeft, &err, &why);
      if (next < 0) return failed(resolveFailure(err, why));
    }
    // Closes the parent and moves down to the new folder.
    cur.reset(next);
    // Folders made here are the user's own; only a last folder that was already there must belong
    // to the effective user.
    if (last && options.ownLastFolder && !made) {
      struct stat st;
      if (::fstat(cur.get(), &st) != 0) return failedBy(errno);
      if (st.st_uid != ::geteuid()) return failed(QStringLiteral("the folder belongs to another user"));
    }
  }
  // The descriptor is handed over only on success; on failure FolderFd closes it.
  if (options.opened) *options.opened = std::move(cur);
  return OpResult::success();
}

OpResult makeFolder(const QString& dir) {
  const auto [parent, name] = splitLastComponent(dir);
  QString why;
  int folderErr = 0;
  const FolderFd folder = openFolderSafely(parent, &why, &folderErr);
  if (!folder.valid()) return folderFailure(why, folderErr, parent);
  // 0777 is reduced by the umask. mkdirat fails with EEXIST on any entry of that name.
  if (::mkdirat(folder.get(), nativePath(name).constData(), 0777) == 0) return OpResult::success();
  return OpResult::systemFailure(errno);
}

OpResult makeSymbolicLink(const QString& link, const QString& target) {
  const auto [parent, name] = splitLastComponent(link);
  QString why;
  int folderErr = 0;
  const FolderFd folder = openFolderSafely(parent, &why, &folderErr);
  if (!folder.valid()) return folderFailure(why, folderErr, parent);
  // The target is stored as given, neither resolved nor checked.
  if (::symlinkat(nativePath(target).constData(), folder.get(), nativePath(name).constData()) == 0)
    return OpResult::success();
  return OpResult::systemFailure(errno);
}

QString sideFileRefusal(int folderFd, const QByteArray& name, bool* exists) {
  struct stat st;
  if (exists) *exists = false;
  // A missing entry yields empty text with *exists false; any other stat failure yields its system
  // text.
  if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? QString() : systemErrorText(errno);
  // *exists is true for any entry found, even one refused below. The checks run in order: link,
  // not a plain file, owner.
  if (exists) *exists = true;
  if (S_ISLNK(st.st_mode)) return QStringLiteral("it is a symbolic link");
  if (!S_ISREG(st.st_mode)) return QStringLiteral("it is not a plain file");
  if (st.st_uid != ::geteuid()) return QStringLiteral("it belongs to another user");
  return {};
}

OpResult moveIntoFolder(const QString& from, int folderFd, const QString& name, const QString& to) {
#ifdef SYS_renameat2
  const QByteArray f = nativePath(from);
  const QByteArray n = nativePath(name);
  // The name is placed relative to the folder opened beforehand, not looked up again by path.
  if (::syscall(SYS_renameat2, AT_FDCWD, f.constData(), folderFd, n.constData(), RENAME_NOREPLACE) == 0)
    return OpResult::success();
  const int err = errno;
  // Only another volume or an unsupported flag falls back to renameNoReplace; EEXIST and other
  // errors are returned at once.
  if (err != EXDEV && err != EINVAL && err != ENOSYS && err != ENOTSUP) return OpResult::systemFailure(err);
#else
  (void)folderFd;
  (void)name;
#endif
  return renameNoReplace(from, to);
}

namespace {

// Creates a folder of the trash (mode 0700) unless it is there; false when the
// path exists but is no folder of ours (a link, or another user's folder).
bool ensureTrashFolder(const QByteArray& path, FolderFd* opened = nullptr) {
  // ownLastFolder makes an existing folder count only if it is a real folder of the running user.
  MakePathOptions options;
  options.mode = 0700;
  options.ownLastFolder = true;
  options.opened = opened;
  return makePath(pathFromNative(path), options).ok;
}

// The trash for an item on device `device`: the home trash when the item is on
// the home trash's volume, else the volume's own ($topdir/.Trash/$uid when
// the administrator set one up, else $topdir/.Trash-$uid). `topdir` is set for
// the volume trash, whose info files hold paths relative to it.
QByteArray trashFolderFor(const QString& path, dev_t device, QByteArray* topdir) {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // XDG_DATA_HOME is honoured only when absolute; otherwise ~/.local/share is used.
  if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::homePath() + "/.local/share";
  // A missing data folder would otherwise send the item elsewhere.
  (void)makePath(data);
  const QByteArray home = nativePath(data) + "/Trash";
  struct stat st;
  // Compares the item's device with that of the data folder (links followed) to choose the home
  // trash.
  if (::stat(nativePath(data).constData(), &st) == 0 && st.st_dev == device) {
    topdir->clear();
    return home;
  }
  // An item off the home volume needs its volume root; without one there is no trash.
  const QByteArray root = nativePath(volumeRoot(path));
  if (root.isEmpty()) return {};
  const QByteArray base = root.endsWith('/') ? root : root + '/';
  const QByteArray uid = QByteArray::number(::getuid());
  const QByteArray shared = base + ".Trash";
  // The shared .Trash is used only when it is a real folder with the sticky bit and the per-user
  // folder in it can be made or owned. Otherwise .Trash-$uid is used.
  if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
      ensureTrashFolder(shared + '/' + uid)) {
    *topdir = base;
    return shared + '/' + uid;
  }
  const QByteArray own = base + ".Trash-" + uid;
  if (!ensureTrashFolder(own)) return {};
  *topdir = base;
  return own;
}

}  // namespace

OpResult moveToTrash(const QString& path, QString* trashedAs) {
  // absoluteFilePath does not resolve links, and lstat looks at the link itself, so a link is
  // trashed as a link.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QByteArray source = nativePath(absolute);
  struct stat st;
  if (::lstat(source.constData(), &st) != 0) return OpResult::systemFailure(errno);
  QByteArray topdir;
  const QByteArray trash = trashFolderFor(absolute, st.st_dev, &topdir);
  FolderFd filesFolder;
  // The files folder stays open so the item is renamed into it by descriptor.
  if (trash.isEmpty() || !ensureTrashFolder(trash) || !ensureTrashFolder(trash + "/files", &filesFolder) ||
      !ensureTrashFolder(trash + "/info"))
    return OpResult::failure(QStringLiteral("cannot set up the trash for %1").arg(displayPath(path)));
  // The info file names the item's old place; paths on a volume trash are
  // relative to the volume.
  QByteArray original = source;
  // topdir ends in '/', so the recorded path is relative: "/media/usb/" and "/media/usb/a/b.txt"
  // give "a/b.txt".
  if (!topdir.isEmpty() && original.startsWith(topdir)) original = original.mid(topdir.size());
  // '/' is kept unencoded. The local time in ISO form is cut to 19 characters, which ends at the
  // seconds.
  const QByteArray info = "[Trash Info]\nPath=" + original.toPercentEncoding("/") + "\nDeletionDate=" +
                          QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1() + '\n';
  const QByteArray name = source.mid(source.lastIndexOf('/') + 1);
  const qsizetype dot = name.lastIndexOf('.');
  // dot > 0 keeps names such as ".bashrc" whole. "report.pdf" becomes "report.2.pdf" on the second
  // try.
  const QByteArray stem = dot > 0 ? name.left(dot) : name;
  const QByteArray ext = dot > 0 ? name.mid(dot) : QByteArray();
  SafeWriteOptions exclusive;
  exclusive.replaceExisting = false;
  exclusive.newFileMode = 0600;
  for (int n = 1; n < 10000; ++n) {
    const QByteArray entry = n == 1 ? name : stem + '.' + QByteArray::number(n) + ext;
    const QString infoPath = pathFromNative(trash + "/info/" + entry + ".trashinfo");
    // The complete info file reserves the name before the item moves.
    const OpResult written = writeFileSafely(infoPath, info, exclusive);
    if (!written) {
      // An info file already there means the name is taken, so the next number is tried; any other
      // write failure ends the call.
      if (entryExists(infoPath)) continue;  // name taken by an earlier item
      return written.withText(writeFailureText(infoPath, written.error));
    }
    int err = 0;
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, source.constData(), filesFolder.get(), entry.constData(),
                  RENAME_NOREPLACE) != 0)
      err = errno;
    // Falls back to renameExclusive only when the flag is unsupported, so EXDEV ends this attempt.
    // Without SYS_renameat2 the fallback always runs.
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP)
#endif
      err = renameExclusive(source, trash + "/files/" + entry);
    // The info file written above stays as the item's record.
    if (err == 0) {
      if (trashedAs) *trashedAs = pathFromNative(trash + "/files/" + entry);
      return OpResult::success();
    }
    ::unlink(nativePath(infoPath).constData());
    // The info file is removed; a taken name in files/ moves on to the next number, and any other
    // error ends the call.
    if (err != EEXIST) return OpResult::systemFailure(err);
  }
  // All 9999 names were taken.
  return OpResult::systemFailure(EEXIST);
}

QString findInTrash(const QString& original) {
  const QString absolute = QFileInfo(original).absoluteFilePath();
  // Its old folder may have followed it to the trash (empty folders go
  // deepest first): the nearest folder still there names the volume.
  QString folder = absolute;
  struct stat st;
  for (;;) {
    const qsizetype slash = folder.lastIndexOf(u'/');
    if (slash < 0) return {};
    folder = slash == 0 ? QStringLiteral("/") : folder.left(slash);
    if (::stat(nativePath(folder).constData(), &st) == 0) break;
    if (folder == QStringLiteral("/")) return {};
  }
  QByteArray topdir;
  const QByteArray trash = trashFolderFor(absolute, st.st_dev, &topdir);
  if (trash.isEmpty()) return {};
  QByteArray wanted = nativePath(absolute);
  if (!topdir.isEmpty() && wanted.startsWith(topdir)) wanted = wanted.mid(topdir.size());
  // Built the same way as in moveToTrash, so the lines compare byte for byte.
  const QByteArray line = "Path=" + wanted.toPercentEncoding("/");
  // The newest info naming the place: the item trashed last from there.
  QString found;
  QDateTime newest;
  QDir info(pathFromNative(trash + "/info"));
  for (const QFileInfo& entry : info.entryInfoList({QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden)) {
    QFile f(entry.absoluteFilePath());
    // Info files over 64 KiB, and those that cannot be opened, are skipped.
    if (entry.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = f.readAll();
    // Compares whole lines, so "Path=a/b" does not match "Path=a/bc".
    if (!text.split('\n').contains(line)) continue;
    const QString name = entry.fileName().chopped(int(qstrlen(".trashinfo")));
    const QString item = pathFromNative(trash + "/files/") + name;
    // An info file whose item is gone is skipped.
    if (!entryExists(item)) continue;
    // The newest is picked by the info file's modification time; on a tie the first one listed
    // stays.
    if (found.isEmpty() || entry.lastModified() > newest) {
      found = item;
      newest = entry.lastModified();
    }
  }
  return found;
}

OpResult restoreFromTrash(const QString& trashedAs, const QString& original) {
  const QByteArray item = nativePath(trashedAs);
  const qsizetype slash = item.lastIndexOf('/');
  const QByteArray files = item.left(slash);
  // The item must sit directly in a folder named "files".
  if (slash <= 0 || !files.endsWith("/files"))
    return OpResult::failure(ErrorCode::NotInTrash, QStringLiteral("%1 is not in a trash").arg(displayPath(trashedAs)),
                             trashedAs);
  // renameExclusive refuses a taken `original` and does no copy across volumes.
  const int err = renameExclusive(item, nativePath(original));
  if (err != 0) return OpResult::systemFailure(err);
  // Example: "/h/Trash/files/a.txt" drops the 5 letters of "files" and gives
  // "/h/Trash/info/a.txt.trashinfo".
  const QByteArray info = files.left(files.size() - 5) + "info" + item.mid(slash) + ".trashinfo";
  ::unlink(info.constData());
  return OpResult::success();
}

qsizetype countEntriesWithRawNames(const QString& folder) {
  // A folder that cannot be opened counts 0, as the header promises.
  DIR* d = ::opendir(nativePath(folder).constData());
  if (!d) return 0;
  qsizetype count = 0;
  while (const dirent* e = ::readdir(d))
    if (holdsRawBytes(pathFromNative(e->d_name, qsizetype(std::strlen(e->d_name))))) ++count;
  ::closedir(d);
  return count;
}

}  // namespace vantorim::platform
