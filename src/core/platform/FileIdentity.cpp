/*
 * Reads which entry a path names (device, inode, size and modification time) without following a
 * final link. IdentityReader keeps the last folder open and reads entries relative to it, falling
 * back to a full lookup whenever that is not possible.
 */
#include "core/platform/FileIdentity.h"

#include "core/platform/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorim::platform {

namespace {

// The time becomes one nanosecond count: 2 s and 5 ns give 2000000005.
FileIdentity identityFrom(const struct stat& st) {
  return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), qint64(st.st_size),
          qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

FileIdentity identityOf(const QString& path) {
  struct stat st {};
  if (::lstat(nativePath(path).constData(), &st) != 0) return {};
  return identityFrom(st);
}

IdentityReader::~IdentityReader() { forget(); }

void IdentityReader::forget() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_folder.clear();
}

FileIdentity IdentityReader::of(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  // A name without a slash, or one ending in a slash, is looked up whole.
  if (slash < 0 || slash + 1 >= path.size()) return identityOf(path);
  // For "/etc" the slash is at 0, so the folder is "/".
  const QStringView folder = QStringView(path).left(slash == 0 ? 1 : slash);
  if (m_fd < 0 || folder != m_folder) {
    forget();
    m_fd = ::open(nativePath(folder.toString()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return identityOf(path);
    m_folder = folder.toString();
  }
  struct stat st {};
  // AT_SYMLINK_NOFOLLOW makes this match identityOf's lstat.
  if (::fstatat(m_fd, nativePath(path.mid(slash + 1)).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // Gone, or the folder held open is no longer the one at its path.
    forget();
    return identityOf(path);
  }
  // A folder may be moved together with the one held open, so the next call opens its folder anew.
  if (S_ISDIR(st.st_mode)) forget();
  return identityFrom(st);
}

}  // namespace vantorim::platform
