/*
 * Reads an entry's mode without following a link and sets permission bits back, then checks that
 * the kernel kept them.
 */
#include "core/platform/FileMode.h"

#include "core/platform/NativePath.h"

#include <cerrno>
#include <sys/stat.h>

namespace vantorim::platform {

std::optional<std::uint32_t> readMode(const QString& path, QString* error) {
  struct stat st {};
  if (::lstat(nativePath(path).constData(), &st) != 0) {
    if (error) *error = systemErrorText(errno);
    return std::nullopt;
  }
  return std::uint32_t(st.st_mode);
}

OpResult restoreMode(const QString& path, std::uint32_t mode) {
  const QByteArray native = nativePath(path);
  // Only permission, set-id and sticky bits are restored; the file type bits are masked off.
  const mode_t wanted = mode_t(mode & 07777);
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) return OpResult::systemFailure(errno);
  // chmod would follow the link to its target, and a link's own bits are not set here.
  if (S_ISLNK(st.st_mode)) return OpResult::success();
  if ((st.st_mode & 07777) != wanted && ::chmod(native.constData(), wanted) != 0)
    return OpResult::systemFailure(errno);
  // The kernel may drop set-group-id without a word (a group the caller is not in).
  if (::lstat(native.constData(), &st) != 0) return OpResult::systemFailure(errno);
  // The failure names both modes as four octal digits, such as 2755 against 0755 when set-group-id
  // was dropped.
  if ((st.st_mode & 07777) != wanted)
    return OpResult::failure(QStringLiteral("its permissions are %1, not %2")
                                 .arg(QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'),
                                      QString::number(wanted, 8).rightJustified(4, u'0')));
  return OpResult::success();
}

}  // namespace vantorim::platform
