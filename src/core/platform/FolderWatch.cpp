/*
 * Wraps one non-blocking inotify descriptor that watches many folders. add() registers a folder
 * and returns its watch number, remove() ends a watch, and readEvents() drains every queued event,
 * folding each raw mask into the EntriesChanged, FolderGone and Overflow bits. The descriptor is
 * opened at construction and closed at destruction; if opening failed, add, remove and readEvents
 * return early.
 */
#include "core/platform/FolderWatch.h"

#include "core/platform/NativePath.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace vantorim::platform {

namespace {
// IN_DONT_FOLLOW keeps a link at the folder's path from being watched in its place; IN_EXCL_UNLINK
// drops events for entries already unlinked.
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB |
                                     IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW |
                                     IN_EXCL_UNLINK;
}

FolderWatcher::FolderWatcher() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatcher::~FolderWatcher() {
  if (m_fd >= 0) ::close(m_fd);
}

int FolderWatcher::add(const QString& folder, int* error) {
  if (m_fd < 0) {
    if (error) *error = EBADF;
    return -1;
  }
  const int wd = ::inotify_add_watch(m_fd, nativePath(folder).constData(), kWatchMask);
  if (wd < 0 && error) *error = errno;
  return wd;
}

void FolderWatcher::remove(int watch) {
  if (m_fd >= 0 && watch >= 0) ::inotify_rm_watch(m_fd, watch);
}

std::vector<FolderWatcher::Event> FolderWatcher::readEvents() {
  std::vector<Event> events;
  if (m_fd < 0) return events;
  alignas(struct inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    // On the non-blocking descriptor an empty queue ends the read with EAGAIN, which stops the
    // loop; only an interrupted read is retried.
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    // Each record is a fixed header followed by ev.len bytes of name; the header is copied out
    // before use, and the walk steps over both.
    for (ssize_t at = 0; at + ssize_t(sizeof(struct inotify_event)) <= n;) {
      struct inotify_event ev;
      std::memcpy(&ev, buffer + at, sizeof ev);
      Event e;
      e.watch = ev.wd;
      if (ev.mask & IN_Q_OVERFLOW) e.what |= Overflow;
      if (ev.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) e.what |= FolderGone;
      if (ev.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE))
        e.what |= EntriesChanged;
      // Events of none of the three kinds, such as a close without writing, are not reported.
      if (e.what != 0) events.push_back(e);
      at += ssize_t(sizeof(struct inotify_event)) + ssize_t(ev.len);
    }
  }
  return events;
}

std::uint64_t FolderWatcher::userWatchLimit() {
  QFile f(QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // Unreadable or unparsable contents give 0.
  return f.readAll().trimmed().toULongLong();
}

}  // namespace vantorim::platform
