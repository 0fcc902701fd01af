/*
 * Turns folder and mount-table notifications into one typed signal per change. start takes a
 * snapshot of each watched folder's entries and records every volume with whether it is removable;
 * folderChanged and mountsChanged later diff a fresh reading against that stored state. Each
 * difference goes through notify, which drops an exact repeat of the previous notification,
 * applies TextCase and emits the signal that matches the code. stop deletes both watchers and
 * clears the snapshots and the volume map; start calls it first, so a second start begins from
 * empty state.
 */
#include "core/app/ChangeNotifier.h"

#include "core/platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <stdexcept>

namespace vantorim::app {

TSHChangeNotify::TSHChangeNotify(QObject* parent) : QObject(parent) {}

TSHChangeNotify::~TSHChangeNotify() { stop(); }

void TSHChangeNotify::setMessageNo(int value) {
  // The check comes before the assignment, so a refused value leaves the previous message number
  // in place.
  if (value < 1024) throw std::invalid_argument("MessageNo must be greater than or equal to 1024");
  m_messageNo = value;
}

void TSHChangeNotify::start(const QStringList& extraFolders) {
  // Without this, a second start would leave the old watchers running and mix the old snapshots
  // and volumes into the new ones.
  stop();
  m_watcher = new QFileSystemWatcher(this);
  connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TSHChangeNotify::folderChanged);
  QStringList folders = extraFolders;
  for (const platform::VolumeInfo& v : platform::listVolumes()) {
    // Every volume is recorded, even one that is not watched, so mountsChanged can later tell
    // media events from drive events. Only roots that pass the HardDriveOnly test join the watched
    // folders.
    m_volumes.insert(v.root, v.mediaType == platform::dtRemovable || v.mediaType == platform::dtCDROM);
    if (!HardDriveOnly || v.mediaType == platform::dtFixed) folders << v.root;
  }
  for (const QString& f : std::as_const(folders)) {
    const QString clean = QDir::cleanPath(f);
    // Cleaning makes "/data/" and "/data" one entry, and non-folders are skipped. The snapshot is
    // taken before addPath so that the first change already has a baseline to diff against.
    if (m_entries.contains(clean) || !QFileInfo(clean).isDir()) continue;
    snapshot(clean);
    m_watcher->addPath(clean);
  }
  m_mounts = new platform::MountTableWatch(this);
  connect(m_mounts, &platform::MountTableWatch::changed, this, &TSHChangeNotify::mountsChanged);
  m_running = true;
}

void TSHChangeNotify::stop() {
  delete m_watcher;
  m_watcher = nullptr;
  delete m_mounts;
  m_mounts = nullptr;
  m_entries.clear();
  m_volumes.clear();
  m_running = false;
}

QString TSHChangeNotify::cased(const QString& path) const {
  switch (TextCase) {
    case TTextCase::tcUppercase: return path.toUpper();
    case TTextCase::tcLowercase: return path.toLower();
    case TTextCase::tcAsIs: break;
  }
  return path;
}

void TSHChangeNotify::notify(std::uint32_t code, const QString& path1, const QString& path2) {
  // The filter sees the paths before casing. A code with no signal below is still accepted and
  // remembered, so it can hide a later identical call while emitting nothing itself.
  if (!m_duplicates.accept(code, path1, path2)) return;
  const QString p1 = cased(path1), p2 = cased(path2);
  switch (code) {
    case change::Create: Q_EMIT OnCreate(code, p1); break;
    case change::Delete: Q_EMIT OnDelete(code, p1); break;
    case change::MkDir: Q_EMIT OnMkDir(code, p1); break;
    case change::RmDir: Q_EMIT OnRmDir(code, p1); break;
    case change::UpdateDir: Q_EMIT OnUpdateDir(code, p1); break;
    case change::DriveAdd: Q_EMIT OnDriveAdd(code, p1); break;
    case change::DriveRemoved: Q_EMIT OnDriveRemoved(code, p1); break;
    case change::MediaInserted: Q_EMIT OnMediaInserted(code, p1); break;
    case change::MediaRemoved: Q_EMIT OnMediaRemoved(code, p1); break;
    case change::RenameItem: Q_EMIT OnRenameItem(code, p1, p2); break;
    default: break;
  }
}

void TSHChangeNotify::snapshot(const QString& folder) {
  QHash<QString, bool> names;
  const QFileInfoList list =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& i : list) names.insert(i.fileName(), i.isDir());
  m_entries.insert(folder, names);
}

void TSHChangeNotify::folderChanged(const QString& folder) {
  // This is a copy because snapshot replaces the stored entry. For a folder that was never
  // snapshotted it is empty, so every entry is reported as created.
  const QHash<QString, bool> before = m_entries.value(folder);
  snapshot(folder);
  const QHash<QString, bool>& after = m_entries[folder];
  const QString base = folder.endsWith('/') ? folder : folder + '/';
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    if (!before.contains(it.key())) notify(it.value() ? change::MkDir : change::Create, base + it.key());
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    if (!after.contains(it.key())) notify(it.value() ? change::RmDir : change::Delete, base + it.key());
  // The counts are compared rather than the contents. For example, before {a, b} and after {a, c}
  // gives Create for c, Delete for b, and then UpdateDir, because both sets hold two entries.
  if (before.size() == after.size()) notify(change::UpdateDir, folder);
}

void TSHChangeNotify::mountsChanged() {
  QHash<QString, bool> now;
  for (const platform::VolumeInfo& v : platform::listVolumes())
    now.insert(v.root, v.mediaType == platform::dtRemovable || v.mediaType == platform::dtCDROM);
  for (auto it = now.cbegin(); it != now.cend(); ++it)
    if (!m_volumes.contains(it.key())) notify(it.value() ? change::MediaInserted : change::DriveAdd, it.key());
  for (auto it = m_volumes.cbegin(); it != m_volumes.cend(); ++it)
    if (!now.contains(it.key())) notify(it.value() ? change::MediaRemoved : change::DriveRemoved, it.key());
  // The map is replaced only after both diffs, so the next call compares against this reading. A
  // root that stays mounted produces no event, even if its media type changed.
  m_volumes = now;
}

}  // namespace vantorim::app
