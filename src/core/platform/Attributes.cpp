/*
 * Maps the five attributes onto Linux: read-only from the write permission bits, hidden from a
 * leading dot or the folder's ".hidden" list, system and archive from the user.DOSATTRIB extended
 * attribute, folder from the file type. Reads use lstat and lgetxattr, which do not follow links;
 * AttributeReader reads the same bits from walk entries through the open folder descriptor and
 * keeps one folder's hidden list. setAttributes changes the mode, then the ".hidden" list, then
 * the extended attribute, and stops at the first failure, so earlier changes stay. The ".hidden"
 * list is read through an opened folder descriptor, capped at kHiddenListLimit, and written whole
 * or removed when it empties.
 */
#include "core/platform/Attributes.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/FileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vantorim::platform {

namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";
constexpr const char* kHiddenFile = ".hidden";

// Bits stored in the extended attribute; 0 when absent or unreadable.
std::uint32_t parseDosAttrib(const char* value, ssize_t length) {
  // Needs the "0x" or "0X" prefix; at most eight hex digits are read, stopping at the first other
  // character, so "0x24" gives 0x24 (system and archive).
  if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  std::uint32_t bits = 0;
  for (ssize_t i = 2; i < length && i < 10; ++i) {
    const char c = value[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    bits = bits * 16 + std::uint32_t(digit);
  }
  return bits;
}

std::uint32_t dosBitsOf(const QByteArray& path) {
  char value[64];
  // A value longer than the buffer makes lgetxattr fail, and like a missing attribute it reads as
  // 0.
  const ssize_t n = ::lgetxattr(path.constData(), kDosAttrib, value, sizeof value);
  return n > 0 ? parseDosAttrib(value, n) : 0;
}

std::uint32_t dosBitsAt(int dirFd, const char* name) {
  // No *at variant for xattrs: go through /proc/self/fd only when needed.
  char path[64];
  // The /proc/self/fd/N/ path names the opened folder, so the name resolves inside it even if the
  // folder's path has changed since it was opened.
  std::snprintf(path, sizeof path, "/proc/self/fd/%d/", dirFd);
  QByteArray full(path);
  full += name;
  return dosBitsOf(full);
}

QSet<QString> parseHiddenList(const QByteArray& bytes) {
  QSet<QString> names;
  for (QByteArray line : bytes.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    // Lines end at "\n", a trailing "\r" is dropped and empty lines are skipped; names are turned
    // from native bytes into paths.
    if (!line.isEmpty()) names.insert(pathFromNative(line));
  }
  return names;
}

std::uint32_t permissionBits(std::uint32_t mode) {
  std::uint32_t bits = 0;
  // Read-only only when no write bit at all is set: 0444 is read-only, 0644 and 0464 are not.
  if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) bits |= AttrReadOnly;
  if (S_ISDIR(mode)) bits |= AttrFolder;
  return bits;
}

// Reads the ".hidden" list of an open folder, at most kHiddenListLimit bytes.
// With `own`, the list must be a plain file of the running user (it is read
// to be changed). False with `why` set when it cannot be read; a missing list
// reads as empty.
bool readHiddenBytes(int folderFd, QByteArray& bytes, QString* why, bool own) {
  bytes.clear();
  // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps a FIFO from blocking the open;
  // fstat then refuses anything that is not a plain file.
  const int fd = ::openat(folderFd, kHiddenFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    if (why) *why = errno == ELOOP ? QStringLiteral("it is a symbolic link") : systemErrorText(errno);
    return false;
  }
  struct stat st {};
  QString refusal;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) refusal = QStringLiteral("it is not a plain file");
  else if (own && st.st_uid != ::geteuid()) refusal = QStringLiteral("it belongs to another user");
  else if (st.st_size > kHiddenListLimit)
    refusal = QStringLiteral("it is larger than %1 bytes").arg(kHiddenListLimit);
  if (refusal.isEmpty()) {
    char buf[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        refusal = systemErrorText(errno);
        break;
      }
      if (n == 0) break;
      // The size was checked before reading, but the file can grow meanwhile; this keeps the limit
      // over the bytes actually read.
      if (bytes.size() + n > kHiddenListLimit) {  // grew while read
        refusal = QStringLiteral("it is larger than %1 bytes").arg(kHiddenListLimit);
        break;
      }
      bytes.append(buf, n);
    }
  }
  ::close(fd);
  if (refusal.isEmpty()) return true;
  // On any refusal the bytes are cleared, so a caller never works on part of a list.
  bytes.clear();
  if (why) *why = refusal;
  return false;
}

OpResult editHiddenList(const QString& path, bool hide) {
  const auto [folder, name] = splitLastComponent(path);
  if (name.startsWith('.')) {
    if (hide) return OpResult::success();
    return OpResult::failure(ErrorCode::DotNameAlwaysHidden,
                             QStringLiteral("\"%1\": a name beginning with \".\" is always hidden").arg(name));
  }
  // A line of the list cannot hold such a name: it can be in no list, so it
  // is never hidden that way and showing it asks for nothing.
  if (name.contains(u'\n') || name.contains(u'\r')) {
    if (!hide) return OpResult::success();
    return OpResult::failure(ErrorCode::LineBreakInName,
                             QStringLiteral("a name holding a line break cannot be listed in %1").arg(kHiddenFile));
  }
  // The list path is built only for messages and writeFileSafely; reading goes through the opened
  // folder descriptor.
  const QString listPath = (folder.endsWith(u'/') ? folder : folder + u'/') + kHiddenFile;
  const auto refused = [&](const QString& why) {
    return OpResult::failure(QStringLiteral("%1: %2; it is left as it is").arg(displayPath(listPath), why));
  };
  QString why;
  int folderErr = 0;
  const FolderFd dir = openFolderSafely(folder, &why, &folderErr);
  if (!dir.valid()) return folderFailure(why, folderErr, folder);
  bool exists = false;
  // A non-empty answer refuses the edit and leaves the list as it is; `exists` says whether there
  // is a list to read.
  if (const QString refusal = sideFileRefusal(dir.get(), kHiddenFile, &exists); !refusal.isEmpty()) return refused(refusal);
  QByteArray old;
  if (exists && !readHiddenBytes(dir.get(), old, &why, true)) return refused(why);
  // Lines are kept as their bytes: names that are not UTF-8 stay as they are.
  const QByteArray entry = nativePath(name);
  QList<QByteArray> lines;
  bool present = false;
  // Rebuilds the list without empty lines and, when showing, without every line equal to the name,
  // duplicates included; "\r\n" endings come out as "\n".
  for (QByteArray line : old.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    if (line == entry) {
      present = true;
      if (!hide) continue;
    }
    lines << line;
  }
  // Nothing to change: hiding a name already listed, or showing one that is not listed, leaves the
  // file untouched.
  if (hide == present) return OpResult::success();
  if (hide) lines << entry;
  // Removing the last name deletes the list rather than writing an empty one; ENOENT counts as
  // done, since the file is gone either way.
  if (lines.isEmpty()) {
    if (::unlinkat(dir.get(), kHiddenFile, 0) != 0 && errno != ENOENT)
      return OpResult::systemFailure(
          errno, QStringLiteral("%1: cannot remove the file: %2").arg(displayPath(listPath), systemErrorText(errno)), listPath);
    return OpResult::success();
  }
  const OpResult written = writeFileSafely(listPath, lines.join('\n') + '\n');
  if (!written) return written.withText(writeFailureText(listPath, written.error));
  return OpResult::success();
}

OpResult setDosBits(const QByteArray& path, std::uint32_t bits, std::uint32_t which) {
  const std::uint32_t old = dosBitsOf(path);
  // Only the bits in `which` change: old 0x20, bits 0x04, which 0x04 gives 0x24.
  const std::uint32_t now = (old & ~which) | (bits & which);
  if (now == old) {
    // Still probe support so a request on a file system without xattrs is reported.
    char probe[8];
    // An unchanged value still probes support, so a request on a file system without extended
    // attributes is reported rather than passing silently.
    if (::lgetxattr(path.constData(), kDosAttrib, probe, sizeof probe) < 0 && (errno == ENOTSUP))
      return OpResult::failure(ErrorCode::NoDosAttributes, QStringLiteral("the file system keeps no system or archive attribute"));
    return OpResult::success();
  }
  int rc;
  // A value of zero removes the attribute; ENODATA means it was already absent, which is the
  // wanted result.
  if (now == 0) {
    rc = ::lremovexattr(path.constData(), kDosAttrib);
    if (rc != 0 && errno == ENODATA) rc = 0;
  } else {
    char value[16];
    // Written as lowercase hex, e.g. "0x24"; the length leaves out the terminating null.
    const int len = std::snprintf(value, sizeof value, "0x%x", now);
    rc = ::lsetxattr(path.constData(), kDosAttrib, value, std::size_t(len), 0);
  }
  if (rc == 0) return OpResult::success();
  if (errno == ENOTSUP || errno == EPERM)
    return OpResult::failure(ErrorCode::NoDosAttributes,
                             QStringLiteral("the file system keeps no system or archive attribute here"));
  return OpResult::systemFailure(errno);
}

}  // namespace

QSet<QString> readHiddenList(const QString& folder) {
  const FolderFd dir = openFolderSafely(folder);
  QByteArray bytes;
  if (!dir.valid() || !readHiddenBytes(dir.get(), bytes, nullptr, false)) return {};
  return parseHiddenList(bytes);
}

std::uint32_t readAttributes(const QString& path, QString* error) {
  const QByteArray native = nativePath(path);
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) {
    if (error) *error = systemErrorText(errno);
    return 0;
  }
  // Only the system and archive bits are taken from the extended attribute, so other bits stored
  // there never show up as read-only, hidden or folder.
  std::uint32_t bits = permissionBits(st.st_mode);
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) bits |= AttrSystem;
  const QFileInfo info(path);
  const QString name = info.fileName();
  // The parent's ".hidden" list is read afresh on each call; AttributeReader is the way to keep it
  // across many entries.
  if (name.startsWith('.') || readHiddenList(info.absolutePath()).contains(name)) bits |= AttrHidden;
  bits |= dosBitsOf(native) & (AttrSystem | AttrArchive);
  return bits;
}

std::uint32_t readDosBits(const QString& path) {
  return dosBitsOf(nativePath(path)) & (AttrSystem | AttrArchive);
}

OpResult setAttributes(const QString& path, std::uint32_t bits, std::uint32_t which) {
  const QByteArray native = nativePath(path);
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) return OpResult::systemFailure(errno, path + ": " + systemErrorText(errno), path);
  if (which & AttrReadOnly) {
    const bool readOnly = bits & AttrReadOnly;
    mode_t mode = st.st_mode & 07777;
    // Setting read-only removes all three write bits (0664 becomes 0444); clearing it adds only
    // the owner's write bit (0444 becomes 0644).
    mode = readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (S_ISLNK(st.st_mode)) {
      // Permissions of a link itself mean nothing on Linux; leave them.
    } else if (mode != (st.st_mode & 07777) && ::chmod(native.constData(), mode) != 0) {
      return OpResult::systemFailure(errno, path + ": " + systemErrorText(errno), path);
    }
  }
  if (which & AttrHidden) {
    OpResult r = editHiddenList(path, bits & AttrHidden);
    if (!r) return r.withText(path + ": " + r.error);
  }
  if (which & (AttrSystem | AttrArchive)) {
    OpResult r = setDosBits(native, bits, which & (AttrSystem | AttrArchive));
    if (!r) return r.withText(path + ": " + r.error);
  }
  return OpResult::success();
}

std::uint32_t AttributeReader::read(const WalkEntry& entry, std::uint32_t wanted) {
  // The folder bit is always reported, whatever `wanted` holds, since the last line keeps it.
  std::uint32_t bits = entry.isFolder() ? std::uint32_t(AttrFolder) : 0;
  if (entry.isOther()) bits |= AttrSystem;  // FIFOs, sockets and devices
  if (wanted & AttrReadOnly) {
    const EntryStat& s = entry.stat();
    if (s.ok) bits |= permissionBits(s.mode) & AttrReadOnly;
  }
  if (wanted & AttrHidden) {
    if (entry.name().startsWith('.')) {
      bits |= AttrHidden;
    } else {
      // The list is read again only when the folder changes; a failed read is kept as an empty
      // set, so it is not tried again for that folder.
      if (!m_loaded || m_folder != entry.folder()) {
        m_folder = entry.folder();
        m_loaded = true;
        m_hidden.clear();
        QByteArray bytes;
        if (readHiddenBytes(entry.folderFd(), bytes, nullptr, false)) m_hidden = parseHiddenList(bytes);
      }
      if (m_hidden.contains(entry.name())) bits |= AttrHidden;
    }
  }
  if (wanted & (AttrSystem | AttrArchive))
    bits |= dosBitsAt(entry.folderFd(), entry.rawName()) & (AttrSystem | AttrArchive) & wanted;
  return bits & (wanted | AttrFolder);
}

}  // namespace vantorim::platform
