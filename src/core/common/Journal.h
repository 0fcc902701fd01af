#pragma once
// The journal: the lasting record of every run that changed files, the store
// behind undo and history. One SQLite file in the user's data folder (WAL, a
// busy timeout, so the window and the command line share it). A run has a row
// (tool, start, end, state, counts, folders); each change of a run is written
// in a batch that is committed before its items are touched, and marked done
// with what it left behind (device, inode, size, modification time) in the
// next batch's transaction. So the journal says what happened even after a
// kill or a full disk, and undo can tell a file that was changed since.

#include "core/platform/FileIdentity.h"
#include "core/platform/FileOps.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace vantorim::common {

// What one change did; the values are stored, never renumber them.
enum class ChangeKind : int {
  Moved = 1,          // path -> target (rename or move)
  CreatedFolder = 2,  // path made
  RemovedFolder = 3,  // empty folder path removed
  CreatedFile = 4,    // path made
  Trashed = 5,        // path -> target, the entry in the trash
  Restored = 6,       // target (an entry in the trash) -> path
  Attributes = 7,     // path: state `before` -> `after` (mode, times, hidden, attribute word)
  Bytes = 8,          // path: bytes `before` -> `after` (a tag written in place)
  Copied = 9,         // path copied to target
  Shared = 10,        // path: how its bytes are held, state `before` -> `after` (a file of its own,
                      // a reflink of target, a hard link to target; common/ShareState.h)
};

// Whether a kind names a value the journal knows.
bool isKnownChangeKind(int kind);

using platform::FileIdentity;

struct JournalChange {
  qint64 id = 0;  // assigned when written
  ChangeKind kind = ChangeKind::Moved;
  QString path;
  QString target;
  QByteArray before;
  QByteArray after;
  bool done = false;
  FileIdentity left;  // what the done change left behind
};

// How a run ended. Stored, never renumber.
enum class RunState : int {
  Running = 0,  // under way, or killed (then it never ended)
  Finished = 1,
  Cancelled = 2,
  Stopped = 3,  // its record could not be written: it stopped there
};

struct JournalRun {
  qint64 id = 0;
  QString tool;
  QDateTime started;
  QDateTime ended;  // invalid while running or when killed
  RunState state = RunState::Running;
  qint64 changes = 0;  // recorded
  qint64 done = 0;
  qint64 failed = 0;
  QStringList folders;
  qint64 undoOf = 0;     // the run this one undid
  qint64 undoneBy = 0;   // the newest run that undid this one
};

// A done change found by a search for a name or path, with its run.
struct FoundChange {
  JournalChange change;
  qint64 run = 0;
  QString tool;
  QDateTime when;
};

// A change marked done, with what it left behind and, for a move into the
// trash, the entry it became.
struct DoneMark {
  qint64 id = 0;
  FileIdentity left;
  QString target;  // empty: keep the recorded target
  QByteArray after;  // the state it left (attributes); empty: keep the recorded one
};

// The last scan of one folder as stored: when, its totals and its figures
// (one blob, laid out by the scan's owner).
struct ScanRow {
  qint64 scanned = 0;  // ms since the epoch
  qint64 bytes = 0;
  qint64 files = 0;
  QByteArray figures;
};

class Journal {
public:
  Journal();
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // <user data folder>/journal.sqlite.
  static QString defaultPath();

  // Opens the journal, creating it. A file that is not a journal or is
  // damaged is moved aside (`setAsideAs`) and a new one started; a journal
  // that cannot be opened at all is an error (nothing may be recorded).
  platform::OpResult open(const QString& path = defaultPath());
  bool isOpen() const { return m_db != nullptr; }
  const QString& path() const { return m_path; }
  const QString& setAsideAs() const { return m_setAsideAs; }
  const QString& error() const { return m_error; }

  // A new run; 0 when it cannot be written.
  qint64 beginRun(const QString& tool, const QStringList& folders, qint64 undoOf = 0);
  // Writes `added` (their ids filled in) and the done marks in one
  // transaction and checks the commit; the items of `added` may be touched
  // only after it succeeded.
  platform::OpResult writeBatch(qint64 run, QList<JournalChange>& added, const QList<DoneMark>& done);
  platform::OpResult finishRun(qint64 run, RunState state, qint64 done, qint64 failed);

  // The newest runs first.
  QList<JournalRun> runs(int limit = 1000) const;
  std::optional<JournalRun> run(qint64 id) const;
  // The changes of a run in the order they were recorded.
  QList<JournalChange> changesOf(qint64 run) const;
  // Paths (and targets) of done changes of runs newer than `run`, which a later
  // run may have touched.
  QSet<QString> pathsTouchedAfter(qint64 run) const;
  // Done changes whose path or target holds `text` (case-insensitive for
  // ASCII), newest first.
  QList<FoundChange> findChanges(const QString& text, int limit = 500) const;
  // Removes runs older than `maxAgeDays` and all but the newest `maxRuns`
  // (0: no limit of that kind); the number removed.
  qint64 prune(int maxAgeDays, int maxRuns);

  // The last scan of `folder` (its path bytes) of a kind of scan; none when
  // there is none or it cannot be read (`failed` set, error() says why).
  std::optional<ScanRow> lastScan(int kind, const QByteArray& folder, bool* failed = nullptr) const;
  // Puts `row` in place of the folder's last scan of that kind.
  platform::OpResult storeScan(int kind, const QByteArray& folder, const ScanRow& row);
  // Forgets scans older than `maxAgeDays` and all but the newest `maxScans`
  // (0: no limit of that kind); the number forgotten.
  qint64 pruneScans(int maxAgeDays, int maxScans);
  qint64 scanCount() const;

  // Lets the file grow to `pages` database pages only (as on a full volume).
  void limitPages(int pages);
  // For tests: the size of the journal's files on disk.
  qint64 bytesOnDisk() const;

private:
  platform::OpResult openFile(const QString& path);
  platform::OpResult createSchema();
  bool exec(const char* sql);
  qint64 folderId(const QByteArray& folder);
  // The folder of `path` (its id) and its name as bytes.
  qint64 folderIdOf(const QString& path, QByteArray& name);
  // The batch whose marks row holds change `change`: first and last change.
  std::optional<std::pair<qint64, qint64>> marksRowOf(qint64 change);
  QString pathOf(qint64 folder, const QByteArray& name) const;
  // A statement of the writes, prepared once while the journal is open.
  sqlite3_stmt* prepared(sqlite3_stmt*& slot, const char* sql);
  void close();

  sqlite3* m_db = nullptr;
  // The statements every batch uses (finalized by close()).
  sqlite3_stmt* m_addChange = nullptr;
  sqlite3_stmt* m_markDone = nullptr;
  sqlite3_stmt* m_markDoneTarget = nullptr;
  sqlite3_stmt* m_markAfter = nullptr;
  sqlite3_stmt* m_countChanges = nullptr;
  sqlite3_stmt* m_findFolder = nullptr;
  sqlite3_stmt* m_addFolder = nullptr;
  sqlite3_stmt* m_addMarks = nullptr;
  sqlite3_stmt* m_findMarks = nullptr;
  QString m_path;
  QString m_setAsideAs;
  mutable QString m_error;
  bool m_damaged = false;  // the file is no journal or is damaged (not merely unwritable)
  QHash<QByteArray, qint64> m_folderIds;
  mutable QHash<qint64, QByteArray> m_folderPaths;
  QString m_lastFolder;  // the folder looked up last and its id (0: none)
  qint64 m_lastFolderId = 0;
  QList<std::pair<qint64, qint64>> m_marksRows;  // the marks rows written last (first, last change)
};

// How long runs are kept: the newest `keepRuns` of the last `keepDays` days
// (0: no limit of that kind). The window and the command line set them from
// the settings; every new run prunes by them.
struct JournalLimits {
  int keepDays = 90;
  int keepRuns = 1000;
};
void setJournalLimits(JournalLimits limits);
JournalLimits journalLimits();

}  // namespace vantorim::common
