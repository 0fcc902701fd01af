#pragma once
// Watches one folder with inotify and reports which of its entries changed:
// added, removed, renamed in or out, written or with new attributes. The
// names come as their bytes, each once however often it changed, so a burst
// of changes (a run renaming thousands of files) is one list to look at; a
// lost event queue asks for a full re-read instead.
//
//   FolderWatcher watcher;
//   watcher.watch("/home/me/Pictures");
//   // when fd() is readable (QSocketNotifier, poll):
//   FolderChanges changes;
//   watcher.take(changes);

#include <QByteArray>
#include <QSet>
#include <QString>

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

  // Watches `folder` instead of the one before; false when it cannot be watched
  // (no inotify, the user's watch limit reached, no such folder).
  bool watch(const QString& folder);
  void stop();
  // Readable when changes wait; -1 when inotify is not available.
  int fd() const { return m_fd; }
  // Adds the changes waiting now to `into`; does not block.
  void take(FolderChanges& into);
  // Waits until changes are waiting, at most `timeoutMs`; true when some are.
  bool wait(int timeoutMs) const;

private:
  int m_fd = -1;
  int m_watch = -1;
};

}  // namespace vantorim::platform
