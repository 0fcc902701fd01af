#pragma once
// Watches folders with inotify. Events are read without blocking, so a caller
// drains them when it needs a current view or when the descriptor says there
// is something to read. Two ways to use it:
//
// - many folders (the catalog): add() each, readEvents() says which folder's
//   entries changed, which folder went and whether events were lost;
// - one folder (the explorer's list): watch() it, take() the names of the
//   entries that changed, each once however often it changed, so a burst of
//   changes (a run renaming thousands of files) is one list to look at.
//
// The number of folders one user may watch is limited by the system
// (fs.inotify.max_user_watches); a folder beyond the limit is refused with
// ENOSPC and the caller keeps it up to date another way.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vantorim::platform {

struct FolderChanges {
  QSet<QByteArray> names;  // entries to look at again (bytes as on disk)
  bool rescan = false;     // events were lost: read the whole folder again
  bool folderGone = false; // the watched folder was removed or moved away
  bool empty() const { return names.isEmpty() && !rescan && !folderGone; }
  void clear() { *this = FolderChanges(); }
};

class FolderWatcher {
public:
  FolderWatcher();
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  bool valid() const { return m_fd >= 0; }
  // Readable when events wait; -1 when inotify is not available.
  int fd() const { return m_fd; }
  // Waits until events are waiting, at most `timeoutMs`; true when some are.
  bool wait(int timeoutMs) const;

  // Many folders. Starts watching a folder (links are not followed); the
  // watch's number, or -1 with the reason in *error (ENOSPC: the user's limit).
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

  // One folder. Watches `folder` instead of the one before; false when it
  // cannot be watched (no inotify, the user's watch limit reached, no such folder).
  bool watch(const QString& folder);
  void stop();
  // Adds the changes of the watched folder waiting now to `into`; does not block.
  void take(FolderChanges& into);

private:
  // Reads every waiting event: its watch, its inotify mask and the entry's name.
  void drain(const std::function<void(int watch, std::uint32_t mask, const char* name)>& onEvent);

  int m_fd = -1;
  int m_watch = -1;  // of watch()
};

}  // namespace vantorim::platform
