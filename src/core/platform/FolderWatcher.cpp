#include "core/platform/FolderWatcher.h"
#include "core/platform/NativePath.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace vantorim::platform {

FolderWatcher::FolderWatcher() { m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

FolderWatcher::~FolderWatcher() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FolderWatcher::watch(const QString& folder) {
  stop();
  if (m_fd < 0) return false;
  const std::uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY |
                             IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
  m_watch = ::inotify_add_watch(m_fd, nativePath(folder).constData(), mask);
  return m_watch >= 0;
}

void FolderWatcher::stop() {
  if (m_fd >= 0 && m_watch >= 0) ::inotify_rm_watch(m_fd, m_watch);
  m_watch = -1;
  // Events of the folder before are dropped: they name entries of another folder.
  FolderChanges drop;
  take(drop);
}

void FolderWatcher::take(FolderChanges& into) {
  if (m_fd < 0) return;
  alignas(struct inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t pos = 0; pos < n;) {
      const auto* ev = reinterpret_cast<const struct inotify_event*>(buffer + pos);
      pos += ssize_t(sizeof(struct inotify_event) + ev->len);
      if (ev->mask & IN_Q_OVERFLOW) {
        into.rescan = true;
        continue;
      }
      if (ev->wd != m_watch || m_watch < 0) continue;  // a folder watched before
      if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        into.folderGone = true;
        continue;
      }
      if (ev->len > 0) into.names.insert(QByteArray(ev->name, qsizetype(std::strlen(ev->name))));
    }
  }
}

bool FolderWatcher::wait(int timeoutMs) const {
  if (m_fd < 0) return false;
  struct pollfd p {m_fd, POLLIN, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

}  // namespace vantorim::platform
