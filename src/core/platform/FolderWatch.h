#pragma once
// Watches folders for changes of their entries (inotify). One watcher holds
// many folders; its events are read without blocking, so a caller drains
// them when it needs a current view (before a query) or when the descriptor
// says there is something to read.
//
// The number of folders one user may watch is limited by the system
// (fs.inotify.max_user_watches); a folder beyond the limit is refused with
// ENOSPC and the caller keeps it up to date another way.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace vantorim::platform {

class FolderWatcher {
public:
  FolderWatcher();
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  bool valid() const { return m_fd >= 0; }
  // The descriptor to wait on for events (readable when some are pending).
  int descriptor() const { return m_fd; }

  // Starts watching a folder (links are not followed). Returns the watch's
  // number, or -1 with the reason in *error (ENOSPC: the user's limit is reached).
  int add(const QString& folder, int* error = nullptr);
  void remove(int watch);

  enum What : std::uint32_t {
    EntriesChanged = 0x1,  // an entry was created, removed, renamed, written or changed its status
    FolderGone = 0x2,      // the folder itself was removed or moved; its watch has ended
    Overflow = 0x4,        // events were lost: every watched folder may have changed
  };
  struct Event {
    int watch = -1;
    std::uint32_t what = 0;
  };
  // The events that are waiting, without blocking.
  std::vector<Event> readEvents();

  // The user's watch limit (fs.inotify.max_user_watches); 0 when unknown.
  static std::uint64_t userWatchLimit();

private:
  int m_fd = -1;
};

}  // namespace vantorim::platform
