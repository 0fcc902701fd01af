/*
 * Watches folders through one non-blocking inotify descriptor in two modes. Many folders: add()
 * returns a watch number per folder, and readEvents() turns queued events into bits saying which
 * folder changed or went, or that events were lost. One folder: watch() replaces the single
 * m_watch, and take() gathers the changed entry names of that folder into a FolderChanges. Both
 * read through drain(), which empties the whole queue, so records one mode reads are gone for the
 * other; wait() blocks in poll until records are queued.
 */
#include "core/platform/FolderWatcher.h"

#include "core/platform/FileOps.h"
#include "core/platform/LogCategory.h"
#include "core/platform/NativePath.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace vantorim::platform {

namespace {
// IN_IGNORED and IN_UNMOUNT are not in the watch mask because the kernel sends them unasked;
// kFolderGone lists them only for reading.
constexpr std::uint32_t kEntryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;
constexpr std::uint32_t kWatchMask =
    kEntryEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
}  // namespace

FolderWatcher::FolderWatcher() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatcher::~FolderWatcher() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FolderWatcher::wait(int timeoutMs) const {
  if (m_fd < 0) return false;
  struct pollfd p {m_fd, POLLIN, 0};
  for (;;) {
    // A signal interrupting poll retries with the full timeout; a timeout (0) or any other error
    // gives false.
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

int FolderWatcher::add(const QString& folder, int* error) {
  if (m_fd < 0) {
    if (error) *error = EBADF;
    return -1;
  }
  const int wd = ::inotify_add_watch(m_fd, nativePath(folder).constData(), kWatchMask);
  const int err = wd < 0 ? errno : 0;
  if (wd < 0 && error) *error = err;
  // The user's limit of watches is told once; the folders past it are checked by their times.
  static std::atomic_bool toldLimit{false};
  if (err == ENOSPC && !toldLimit.exchange(true))
    qCInfo(lcPlatform) << "folder watches: the user's limit is reached at" << displayPath(folder);
  return wd;
}

void FolderWatcher::remove(int watch) {
  if (m_fd >= 0 && watch >= 0) ::inotify_rm_watch(m_fd, watch);
}

void FolderWatcher::drain(const std::function<void(int, std::uint32_t, const char*)>& onEvent) {
  if (m_fd < 0) return;
  alignas(struct inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    // EINTR retries; 0, or EAGAIN on the non-blocking descriptor, means the queue is empty.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t at = 0; at + ssize_t(sizeof(struct inotify_event)) <= n;) {
      struct inotify_event ev;
      std::memcpy(&ev, buffer + at, sizeof ev);
      // The name follows the header, NUL-padded within ev.len; an event on the folder itself
      // carries no name and gets an empty string. The pointer is into the local buffer, so a
      // callback must copy it before returning.
      const char* name = ev.len > 0 ? buffer + at + sizeof(struct inotify_event) : "";
      onEvent(ev.wd, ev.mask, name);
      at += ssize_t(sizeof(struct inotify_event)) + ssize_t(ev.len);
    }
  }
}

std::vector<FolderWatcher::Event> FolderWatcher::readEvents() {
  std::vector<Event> events;
  drain([&](int watch, std::uint32_t mask, const char*) {
    Event e;
    e.watch = watch;
    // An overflow record has watch number -1, so its Overflow bit names no single folder.
    if (mask & IN_Q_OVERFLOW) e.what |= Overflow;
    if (mask & kFolderGone) e.what |= FolderGone;
    if (mask & kEntryEvents) e.what |= EntriesChanged;
    if (e.what != 0) events.push_back(e);
  });
  return events;
}

std::uint64_t FolderWatcher::userWatchLimit() {
  QFile f(QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().trimmed().toULongLong();
}

bool FolderWatcher::watch(const QString& folder) {
  stop();
  if (m_fd < 0) return false;
  // The folder the user opened may be reached through a link of its own.
  m_watch = ::inotify_add_watch(m_fd, nativePath(folder).constData(), kWatchMask & ~std::uint32_t(IN_DONT_FOLLOW));
  if (m_watch >= 0) return true;
  const int err = errno;
  qCInfo(lcPlatform) << "no watch on" << displayPath(folder) << ":" << systemErrorText(err);
  return false;
}

void FolderWatcher::stop() {
  remove(m_watch);
  m_watch = -1;
  // Events of the folder before are dropped: they name entries of another folder.
  FolderChanges drop;
  // m_watch is already -1, so take() drops every queued record; even a rescan flag set by an
  // overflow is discarded with drop.
  take(drop);
}

void FolderWatcher::take(FolderChanges& into) {
  drain([&](int watch, std::uint32_t mask, const char* name) {
    // Overflow is checked before the watch number because the overflow record carries watch -1 and
    // would otherwise be skipped.
    if (mask & IN_Q_OVERFLOW) {
      into.rescan = true;
      return;
    }
    // Records from a watch ended by stop(), including the IN_IGNORED the kernel sends after
    // removal, are skipped here.
    if (watch != m_watch || m_watch < 0) return;  // a folder watched before
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
      into.folderGone = true;
      return;
    }
    // The names go into a set, so an entry changed many times is listed once, holding its bytes as
    // on disk.
    if (*name != '\0') into.names.insert(QByteArray(name, qsizetype(std::strlen(name))));
  });
}

}  // namespace vantorim::platform
