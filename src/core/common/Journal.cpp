/*
 * Records in an SQLite file the runs of tools that change files, each run's changes and which of
 * them were carried out, plus the figures of each folder's last scan. Callers open the file, call
 * beginRun, then writeBatch once or more (each writes a batch of new changes and the done marks of
 * earlier ones in one transaction), then finishRun; runs, run, changesOf, findChanges and
 * pathsTouchedAfter read it back. Paths are stored as a folder id plus a native name, and the
 * folder ids are cached per open file. A done mark lives either in the change's own row or in a
 * zero-filled record of its batch's marks row, which is reserved when the batch is written.
 * Readers merge the two, and a mark in the row wins.
 */
#include "core/common/Journal.h"

#include "core/common/LogCategories.h"
#include "core/platform/NativePath.h"
#include "core/platform/SpecialFolders.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace vantorim::common {

namespace {

// "VSTJ": marks the file as this program's journal.
constexpr int kApplicationId = 0x5653544a;
// Stored as user_version. A file with a higher value is refused, and a lower one is upgraded in
// createSchema.
constexpr int kSchemaVersion = 3;
// Passed to sqlite3_busy_timeout, so a statement waits up to 10 s for a lock held by another
// connection before it fails with SQLITE_BUSY.
constexpr int kBusyMs = 10000;

// A prepared statement, finalized when it goes.
class Statement {
public:
  // m_rc keeps the prepare result, so ok() is false for bad SQL or a null db, and every later call
  // on it is made on a null statement.
  Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
  // A statement prepared once and kept by the journal: reset, not finalized, at the end.
  explicit Statement(sqlite3_stmt* kept) : m_stmt(kept), m_rc(kept ? SQLITE_OK : SQLITE_ERROR), m_kept(true) {}
  // A kept statement is only reset and unbound, so the next use through Journal::prepared starts
  // with no old bindings. The journal finalizes it in close().
  ~Statement() {
    if (!m_kept)
      sqlite3_finalize(m_stmt);
    else if (m_stmt)
      reset();
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Gives the same answer before and after step(), because m_rc holds only the prepare result.
  bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
  void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
  void bindNull(int i) { sqlite3_bind_null(m_stmt, i); }
  // Binds a blob of n zero bytes without building it in memory, which is how a marks row reserves
  // room.
  void bindZeros(int i, qint64 n) { sqlite3_bind_zeroblob64(m_stmt, i, sqlite3_uint64(n)); }
  void bind(int i, const QByteArray& b) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's array may go away before
    // step().
    sqlite3_bind_blob64(m_stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
  }
  void bindText(int i, const QString& s) {
    // The UTF-8 copy `u` dies at the end of this call, which is why the bind uses
    // SQLITE_TRANSIENT.
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text64(m_stmt, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  // Binds bytes as TEXT rather than BLOB. findChanges needs this for its LIKE pattern.
  void bindTextBytes(int i, const QByteArray& b) {
    sqlite3_bind_text64(m_stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  int step() { return sqlite3_step(m_stmt); }
  void reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
  }
  qint64 integer(int c) const { return sqlite3_column_int64(m_stmt, c); }
  bool isNull(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
  // sqlite3_column_blob returns null for NULL and for a zero-length blob, and both become an empty
  // QByteArray.
  QByteArray blob(int c) const {
    const void* p = sqlite3_column_blob(m_stmt, c);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, c)) : QByteArray();
  }
  QString text(int c) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, c)) : QString();
  }

private:
  sqlite3_stmt* m_stmt = nullptr;
  int m_rc = SQLITE_ERROR;
  bool m_kept = false;
};

// With a null handle the open failed for lack of memory, and SQLite has no handle to ask.
QString sqliteError(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }

// Whether the last error says the file is damaged or no database at all.
bool damagedFile(sqlite3* db) {
  // Extended result codes are on (openFile), so masking with 0xff leaves the primary code.
  // SQLITE_CORRUPT_INDEX, for example, reduces to SQLITE_CORRUPT.
  const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Joins the native forms with NUL bytes, so {"/a", "/b"} becomes "/a\0/b". An empty list gives an
// empty blob.
QByteArray foldersBlob(const QStringList& folders) {
  QByteArray out;
  for (const QString& f : folders) {
    if (!out.isEmpty()) out += '\0';
    out += platform::nativePath(f);
  }
  return out;
}

// Inverse of foldersBlob. An empty blob gives an empty list, not one empty folder.
QStringList foldersFromBlob(const QByteArray& blob) {
  QStringList out;
  if (blob.isEmpty()) return out;
  for (const QByteArray& part : blob.split('\0')) out << platform::pathFromNative(part);
  return out;
}

// The last scan of a folder per kind of scan (schema version 2): its figures
// as one blob, so a scan costs one row.
#define SCANS_TABLE                                                                                   \
  "CREATE TABLE IF NOT EXISTS scans(kind INTEGER NOT NULL, folder BLOB NOT NULL, scanned INTEGER NOT NULL," \
  " bytes INTEGER NOT NULL, files INTEGER NOT NULL, figures BLOB, PRIMARY KEY(kind, folder));"        \
  "CREATE INDEX IF NOT EXISTS scans_scanned ON scans(scanned);"

// The done marks of a batch (schema version 3): one row per batch written
// ahead with its changes, holding room for every change of the batch
// [first, last]; a change marked done fills its record in place (incremental
// blob I/O), so a mark never grows the file and costs no UPDATE of its row.
// A record: one byte 1 (done) or 0, then device, inode, size, modification
// time as 8 bytes each, little-endian.
#define MARKS_TABLE                                                                                  \
  "CREATE TABLE IF NOT EXISTS marks(first_id INTEGER PRIMARY KEY, last_id INTEGER NOT NULL, run INTEGER NOT NULL," \
  " identities BLOB NOT NULL);"                                                                      \
  "CREATE INDEX IF NOT EXISTS marks_run ON marks(run);"

// One record: the done byte plus four 8-byte fields, 1 + 4*8 = 33.
constexpr qsizetype kMarkBytes = 33;  // also written out in CHANGE_DONE

// Whether change `c` is done: marked in its row (a mark with a new target or
// state) or in its batch's record.
#define CHANGE_DONE(c)                                                                                    \
  "(" c ".done=1 OR (SELECT CASE WHEN m.last_id>=" c ".id THEN substr(m.identities, (" c ".id-m.first_id)*33+1, 1) END" \
  " FROM marks m WHERE m.first_id<=" c ".id ORDER BY m.first_id DESC LIMIT 1)=x'01')"

// Little-endian: byte k holds bits 8k..8k+7, whatever the host byte order.
void putU64(char* at, std::uint64_t v) {
  for (int k = 0; k < 8; ++k) at[k] = char((v >> (8 * k)) & 0xff);
}
std::uint64_t getU64(const char* at) {
  std::uint64_t v = 0;
  // Walks from the most significant byte at[7] down to at[0], undoing putU64.
  for (int k = 7; k >= 0; --k) v = (v << 8) | std::uint8_t(at[k]);
  return v;
}

// Fills one 33-byte record: done byte 1 at offset 0, then device, inode, size and modification
// time at offsets 1, 9, 17 and 25.
void encodeMark(char* at, const FileIdentity& left) {
  at[0] = 1;
  putU64(at + 1, left.device);
  putU64(at + 9, left.inode);
  putU64(at + 17, std::uint64_t(left.size));
  putU64(at + 25, std::uint64_t(left.modifiedNs));
}

// Reads back what encodeMark wrote. The done byte at offset 0 is checked by the caller.
FileIdentity decodeMark(const char* at) {
  return {getU64(at + 1), getU64(at + 9), qint64(getU64(at + 17)), qint64(getU64(at + 25))};
}

// Zero or negative milliseconds give an invalid QDateTime, which shows that no time is known.
QDateTime fromMs(qint64 ms) { return ms > 0 ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime(); }

}  // namespace

// Accepts every value from Moved through Shared inclusive, so changesOf can map other stored kinds
// to ChangeKind(0).
bool isKnownChangeKind(int kind) { return kind >= int(ChangeKind::Moved) && kind <= int(ChangeKind::Shared); }

Journal::Journal() = default;
Journal::~Journal() { close(); }

// Prepares on first use with SQLITE_PREPARE_PERSISTENT and keeps the statement in `slot`. On
// failure the slot stays null, so the Statement wrapping it reports !ok() and the next call tries
// again.
sqlite3_stmt* Journal::prepared(sqlite3_stmt*& slot, const char* sql) {
  if (!slot && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
    sqlite3_finalize(slot);
    slot = nullptr;
  }
  return slot;
}

// Kept statements are finalized before the database is closed. sqlite3_close_v2 would otherwise
// leave the connection open until they go.
void Journal::close() {
  for (sqlite3_stmt** kept : {&m_addChange, &m_markDone, &m_markDoneTarget, &m_markAfter, &m_countChanges,
                              &m_findFolder, &m_addFolder, &m_addMarks, &m_findMarks}) {
    sqlite3_finalize(*kept);
    *kept = nullptr;
  }
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
  // The caches hold folder ids and marks rows of this file only, so they must not outlive it.
  m_folderIds.clear();
  m_folderPaths.clear();
  m_lastFolderId = 0;
  m_marksRows.clear();
}

QString Journal::defaultPath() { return platform::defaultWorkingDirectory() + QStringLiteral("journal.sqlite"); }

// Runs one or more statements. The first failing one stops the rest, so a failed "BEGIN...COMMIT"
// string leaves the transaction open for the caller's ROLLBACK.
bool Journal::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // Sticky: once a damaged file has been seen, a later, different error does not clear the flag.
  m_damaged = m_damaged || damagedFile(m_db);
  m_error = message ? QString::fromUtf8(message) : sqliteError(m_db);
  sqlite3_free(message);
  return false;
}

// Opens (or creates) the file and sets up or upgrades its schema. On a failed open the handle is
// closed here; a schema failure leaves it open for open() to close.
platform::OpResult Journal::openFile(const QString& path) {
  close();
  // The user's own file only: a link planted in its place is never followed.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
  m_damaged = false;
  if (sqlite3_open_v2(platform::nativePath(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
    m_damaged = damagedFile(m_db);
    m_error = sqliteError(m_db);
    close();
    return platform::OpResult::failure(m_error);
  }
  // Each new connection needs these two settings again, so they are set here rather than in the
  // schema.
  sqlite3_busy_timeout(m_db, kBusyMs);
  sqlite3_extended_result_codes(m_db, 1);
  return createSchema();
}

// Tells a new empty file, a journal of this program and a foreign or damaged file apart from the
// header alone, before writing anything.
platform::OpResult Journal::createSchema() {
  // Reading the header tells a damaged file or one that is no database.
  qint64 id = 0;
  qint64 tableCount = 0;
  {
    const auto failed = [&] {
      m_damaged = damagedFile(m_db);
      return platform::OpResult::failure(m_error = sqliteError(m_db));
    };
    Statement app(m_db, "PRAGMA application_id");
    if (!app.ok() || app.step() != SQLITE_ROW) return failed();
    id = app.integer(0);
    Statement tables(m_db, "SELECT count(*) FROM sqlite_master");
    if (!tables.ok() || tables.step() != SQLITE_ROW) return failed();
    tableCount = tables.integer(0);
  }
  // A database with tables but another application_id belongs to something else. It is flagged as
  // damaged so open() moves it aside rather than writing into it. An empty database with any id
  // becomes a new journal.
  if (id != kApplicationId && tableCount > 0) {
    m_damaged = true;
    return platform::OpResult::failure(m_error = QStringLiteral("the file is not a journal of this program"));
  }
  // WAL lets readers go on while a batch is written. With synchronous=NORMAL a commit may be lost
  // on power failure but the file stays whole.
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec("PRAGMA foreign_keys=OFF"))
    return platform::OpResult::failure(m_error);
  if (id == kApplicationId) {
    qint64 stored = 0;
    {
      Statement version(m_db, "PRAGMA user_version");
      if (!version.ok() || version.step() != SQLITE_ROW) return platform::OpResult::failure(m_error = sqliteError(m_db));
      stored = version.integer(0);
    }
    // m_damaged stays false here, so open() reports the file as unwritable and does not move it
    // aside.
    if (stored > kSchemaVersion)
      return platform::OpResult::failure(m_error = QStringLiteral("the journal was written by a newer version"));
    if (stored < kSchemaVersion) {
      // Version 2 adds the last scan of each folder, version 3 the done marks
      // kept apart; runs and changes stay as they are.
      if (!exec("BEGIN IMMEDIATE;" SCANS_TABLE MARKS_TABLE "PRAGMA user_version=3;COMMIT;")) {
        // ROLLBACK overwrites m_error, so the first error is saved and restored.
        const QString why = m_error;
        exec("ROLLBACK");
        return platform::OpResult::failure(m_error = why);
      }
    }
    return platform::OpResult::success();
  }
  // A new file gets every table, the application id and the current user_version in one
  // transaction, so an interrupted creation leaves a file with no tables that the next open
  // creates again.
  const bool made = exec(
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS runs(id INTEGER PRIMARY KEY, tool TEXT NOT NULL, started INTEGER NOT NULL,"
      " ended INTEGER, state INTEGER NOT NULL DEFAULT 0, changes INTEGER NOT NULL DEFAULT 0,"
      " done INTEGER NOT NULL DEFAULT 0, failed INTEGER NOT NULL DEFAULT 0, folders BLOB,"
      " undo_of INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS folders(id INTEGER PRIMARY KEY, path BLOB NOT NULL UNIQUE);"
      // to_folder NULL: the target lies in the change's own folder.
      "CREATE TABLE IF NOT EXISTS changes(id INTEGER PRIMARY KEY, run INTEGER NOT NULL, kind INTEGER NOT NULL,"
      " folder INTEGER NOT NULL, name BLOB NOT NULL, to_folder INTEGER, to_name BLOB, before BLOB, after BLOB,"
      " done INTEGER NOT NULL DEFAULT 0, dev INTEGER, ino INTEGER, size INTEGER, mtime INTEGER);"
      "CREATE INDEX IF NOT EXISTS changes_run ON changes(run);"
      "CREATE INDEX IF NOT EXISTS runs_undo ON runs(undo_of) WHERE undo_of <> 0;"
      SCANS_TABLE
      MARKS_TABLE
      "PRAGMA application_id=1448301642;"
      "PRAGMA user_version=3;"
      "COMMIT;");
  // Keeps the decimal id in the SQL above tied to kApplicationId, and the user_version literals
  // tied to kSchemaVersion.
  static_assert(kApplicationId == 1448301642);
  static_assert(kSchemaVersion == 3);
  if (!made) {
    const QString why = m_error;
    exec("ROLLBACK");
    m_error = why;
    return platform::OpResult::failure(m_error);
  }
  return platform::OpResult::success();
}

// Refuses a symbolic link or a non-file in place of the journal. An unwritable file is left alone.
// A damaged or foreign file is renamed aside and a new journal is created in its place, and the
// new name is kept in m_setAsideAs.
platform::OpResult Journal::open(const QString& path) {
  m_path = path;
  m_setAsideAs.clear();
  m_error.clear();
  if (const QFileInfo info(path); info.isSymLink() || (info.exists() && !info.isFile())) {
    m_error = QStringLiteral("the journal %1 is not a plain file").arg(platform::displayPath(path));
    return platform::OpResult::failure(m_error);
  }
  platform::OpResult opened = openFile(path);
  if (opened) return opened;
  // close() resets nothing of m_error or m_damaged, but openFile's next call would, so both are
  // taken first.
  const QString why = m_error;
  const bool damaged = m_damaged;
  close();
  if (!damaged) {
    // Unwritable (a full volume, no permission): nothing may be recorded.
    m_error = QStringLiteral("the journal %1 cannot be written: %2").arg(platform::displayPath(path), why);
    return platform::OpResult::failure(m_error);
  }
  // Damaged or not a journal: keep it for the user and start a new one.
  const QString aside = path + QStringLiteral(".damaged-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  // renameNoReplace never overwrites, so an earlier file set aside under the same second name
  // makes this fail instead of losing it. A path that does not exist has nothing to move.
  if (!QFileInfo::exists(path) || !platform::renameNoReplace(path, aside)) {
    m_error = QStringLiteral("the journal %1 cannot be opened: %2").arg(platform::displayPath(path), why);
    return platform::OpResult::failure(m_error);
  }
  // The WAL and shared-memory files follow the set-aside file under the same suffix, so the new
  // journal does not start next to the old file's WAL. A failure here is ignored.
  for (const char* side : {"-wal", "-shm"}) {
    const QString from = path + QLatin1String(side);
    if (QFileInfo::exists(from)) platform::renameNoReplace(from, aside + QLatin1String(side));
  }
  qCWarning(lcCommon) << "journal set aside as" << aside << ":" << why;
  opened = openFile(path);
  if (!opened) {
    m_error = QStringLiteral("the journal %1 cannot be opened: %2").arg(platform::displayPath(path), m_error);
    return opened;
  }
  m_setAsideAs = aside;
  return opened;
}

// Returns the new run's rowid, or 0 when nothing could be written; 0 is never a valid run id here.
// undoOf 0 means the run undoes no other run, which keeps it out of the partial index runs_undo.
qint64 Journal::beginRun(const QString& tool, const QStringList& folders, qint64 undoOf) {
  if (!m_db) return 0;
  Statement st(m_db, "INSERT INTO runs(tool, started, folders, undo_of) VALUES(?,?,?,?)");
  if (!st.ok()) {
    m_error = sqliteError(m_db);
    return 0;
  }
  st.bindText(1, tool);
  st.bind(2, QDateTime::currentMSecsSinceEpoch());
  st.bind(3, foldersBlob(folders));
  st.bind(4, undoOf);
  if (st.step() != SQLITE_DONE) {
    m_error = sqliteError(m_db);
    return 0;
  }
  return sqlite3_last_insert_rowid(m_db);
}

// Maps a folder's native bytes to its row id, inserting the folder on first sight. Returns 0 on
// failure. The cache is rolled back by writeBatch and cleared by prune, because both can
// invalidate ids.
qint64 Journal::folderId(const QByteArray& folder) {
  if (const auto it = m_folderIds.constFind(folder); it != m_folderIds.cend()) return *it;
  Statement find(prepared(m_findFolder, "SELECT id FROM folders WHERE path=?"));
  find.bind(1, folder);
  qint64 id = 0;
  if (find.ok() && find.step() == SQLITE_ROW) {
    id = find.integer(0);
  } else {
    Statement add(prepared(m_addFolder, "INSERT INTO folders(path) VALUES(?)"));
    add.bind(1, folder);
    if (!add.ok() || add.step() != SQLITE_DONE) return 0;
    id = sqlite3_last_insert_rowid(m_db);
  }
  m_folderIds.insert(folder, id);
  return id;
}

// Splits at the last '/': "/data/x.txt" gives folder "/data" and name "x.txt", "/x" gives folder
// "/" (std::max keeps the root's slash), and a path with no '/' gives an empty folder and the
// whole path as name.
qint64 Journal::folderIdOf(const QString& path, QByteArray& name) {
  // A run goes through its folders one after the other: the last folder is
  // known without converting or hashing its path again.
  const qsizetype slash = path.lastIndexOf(u'/');
  const QStringView folder = slash < 0 ? QStringView() : QStringView(path).left(std::max<qsizetype>(slash, 1));
  name = platform::nativePath(path.mid(slash + 1));
  // m_lastFolderId 0 means no folder is remembered. writeBatch's rollback and prune set it so a
  // possibly vanished id is not reused.
  if (m_lastFolderId != 0 && folder == m_lastFolder) return m_lastFolderId;
  const qint64 id = folderId(slash < 0 ? QByteArray() : platform::nativePath(folder.toString()));
  if (id != 0) {
    m_lastFolder = folder.toString();
    m_lastFolderId = id;
  }
  return id;
}

// Finds the marks row (first_id, last_id) whose range holds `change`. It looks first in the rows
// written by this connection, newest first, then in the file. Rows read from the file are not
// cached. No row exists for changes written before schema version 3.
std::optional<std::pair<qint64, qint64>> Journal::marksRowOf(qint64 change) {
  for (auto it = m_marksRows.crbegin(); it != m_marksRows.crend(); ++it)
    if (it->first <= change && change <= it->second) return *it;
  Statement find(prepared(m_findMarks, "SELECT first_id, last_id FROM marks WHERE first_id<=? ORDER BY first_id DESC LIMIT 1"));
  find.bind(1, change);
  if (find.ok() && find.step() == SQLITE_ROW && find.integer(1) >= change)
    return std::pair<qint64, qint64>(find.integer(0), find.integer(1));
  return std::nullopt;
}

// Writes done marks first and new changes second, both in one IMMEDIATE transaction, and fills
// each added change's id. On any failure everything is rolled back together with the in-memory
// caches.
platform::OpResult Journal::writeBatch(qint64 run, QList<JournalChange>& added, const QList<DoneMark>& done) {
  if (!m_db) return platform::OpResult::failure(m_error.isEmpty() ? QStringLiteral("the journal is not open") : m_error);
  if (!exec("BEGIN IMMEDIATE")) return platform::OpResult::failure(m_error);
  // Copies of the caches, so ids and marks rows made inside a rolled-back transaction can be
  // dropped.
  const QHash<QByteArray, qint64> knownFolders = m_folderIds;
  const qsizetype knownRows = m_marksRows.size();
  const auto fail = [&] {
    // Read before ROLLBACK, which would replace the message of the statement that failed.
    m_error = sqliteError(m_db);
    exec("ROLLBACK");
    m_folderIds = knownFolders;  // ids made in the rolled-back transaction are gone
    m_lastFolderId = 0;
    m_marksRows.resize(knownRows);
    m_error = m_error.isEmpty() ? sqliteError(m_db) : m_error;
    return platform::OpResult::failure(m_error);
  };
  // A mark in its row: the old way, for a mark with a new target or state
  // (and a change written before the marks were kept apart).
  const auto markInRow = [&](const DoneMark& d) {
    Statement mark(prepared(m_markDone, "UPDATE changes SET done=1, dev=?, ino=?, size=?, mtime=? WHERE id=?"));
    Statement markTarget(prepared(
        m_markDoneTarget, "UPDATE changes SET done=1, dev=?, ino=?, size=?, mtime=?, to_folder=?, to_name=? WHERE id=?"));
    if (!mark.ok() || !markTarget.ok()) return false;
    Statement& st = d.target.isEmpty() ? mark : markTarget;
    st.bind(1, qint64(d.left.device));
    st.bind(2, qint64(d.left.inode));
    st.bind(3, d.left.size);
    st.bind(4, d.left.modifiedNs);
    // Parameter positions depend on the statement. Without a target the id is ?5; with one, ?5 and
    // ?6 take the target's folder id and name and the id moves to ?7.
    int at = 5;
    if (!d.target.isEmpty()) {
      QByteArray name;
      const qint64 fid = folderIdOf(d.target, name);
      if (fid == 0) return false;
      st.bind(5, fid);
      st.bind(6, name);
      at = 7;
    }
    st.bind(at, d.id);
    if (st.step() != SQLITE_DONE) return false;
    if (!d.after.isEmpty()) {
      Statement after(prepared(m_markAfter, "UPDATE changes SET after=? WHERE id=?"));
      if (!after.ok()) return false;
      after.bind(1, d.after);
      after.bind(2, d.id);
      if (after.step() != SQLITE_DONE) return false;
    }
    return true;
  };
  // A mark that changes the target or the after-state needs an UPDATE of its row, since a marks
  // record holds only the identity.
  const auto inRow = [](const DoneMark& d) { return !d.target.isEmpty() || !d.after.isEmpty(); };
  QByteArray records;
  for (qsizetype k = 0; k < done.size();) {
    const DoneMark& d = done[k];
    // marksRowOf is asked only for marks that can go into a record. A nullopt here sends the mark
    // to its row.
    const std::optional<std::pair<qint64, qint64>> row = inRow(d) ? std::nullopt : marksRowOf(d.id);
    if (!row) {
      if (!markInRow(d)) return fail();
      ++k;
      continue;
    }
    // Consecutive changes of one batch are filled in with one write.
    qsizetype e = k + 1;
    while (e < done.size() && done[e].id == done[e - 1].id + 1 && done[e].id <= row->second && !inRow(done[e])) ++e;
    records.resize((e - k) * kMarkBytes);
    for (qsizetype j = k; j < e; ++j) encodeMark(records.data() + (j - k) * kMarkBytes, done[j].left);
    sqlite3_blob* blob = nullptr;
    // Flag 1 opens the blob for writing. Incremental blob I/O cannot change the blob's size, which
    // is why writeBatch reserves the full room when the batch is written.
    if (sqlite3_blob_open(m_db, "main", "marks", "identities", row->first, 1, &blob) != SQLITE_OK) {
      // The handle is null after a failed open, and closing a null handle does nothing.
      sqlite3_blob_close(blob);
      return fail();
    }
    const int wrote = sqlite3_blob_write(blob, records.constData(), int(records.size()),
                                         int((d.id - row->first) * kMarkBytes));
    // sqlite3_blob_close can report an error of its own, so both results are checked.
    if (sqlite3_blob_close(blob) != SQLITE_OK || wrote != SQLITE_OK) return fail();
    k = e;
  }
  if (!added.isEmpty()) {
    Statement add(prepared(
        m_addChange, "INSERT INTO changes(run, kind, folder, name, to_folder, to_name, before, after) VALUES(?,?,?,?,?,?,?,?)"));
    if (!add.ok()) return fail();
    QByteArray name, toName;
    for (JournalChange& c : added) {
      const qint64 fid = folderIdOf(c.path, name);
      if (fid == 0) return fail();
      add.bind(1, run);
      add.bind(2, qint64(c.kind));
      add.bind(3, fid);
      add.bind(4, name);
      // to_folder stays NULL when the target lies in the same folder, which changesOf and
      // pathsTouchedAfter read back as the change's own folder.
      if (!c.target.isEmpty()) {
        const qint64 tid = folderIdOf(c.target, toName);
        if (tid == 0) return fail();
        if (tid != fid) add.bind(5, tid);
        add.bind(6, toName);
      }
      // A null before or after stays unbound. The reset below clears bindings, so it is stored as
      // NULL rather than carrying the previous change's value.
      if (!c.before.isNull()) add.bind(7, c.before);
      if (!c.after.isNull()) add.bind(8, c.after);
      if (add.step() != SQLITE_DONE) return fail();
      // Fed back to the caller, which passes these ids in later DoneMarks.
      c.id = sqlite3_last_insert_rowid(m_db);
      add.reset();
    }
    Statement count(prepared(m_countChanges, "UPDATE runs SET changes=changes+? WHERE id=?"));
    count.bind(1, added.size());
    count.bind(2, run);
    if (!count.ok() || count.step() != SQLITE_DONE) return fail();
    // Room for the batch's done marks, written with it: marking them later
    // fills it in and needs no more room, even on a full volume.
    const auto [lo, hi] = std::minmax_element(added.cbegin(), added.cend(),
                                              [](const JournalChange& a, const JournalChange& b) { return a.id < b.id; });
    Statement room(prepared(m_addMarks, "INSERT OR REPLACE INTO marks(first_id, last_id, run, identities) VALUES(?,?,?,?)"));
    if (!room.ok()) return fail();
    room.bind(1, lo->id);
    room.bind(2, hi->id);
    room.bind(3, run);
    room.bindZeros(4, (hi->id - lo->id + 1) * kMarkBytes);
    if (room.step() != SQLITE_DONE) return fail();
    m_marksRows.append({lo->id, hi->id});
    // Only the newest eight rows are kept in memory; older ones are found in the file by
    // marksRowOf.
    if (m_marksRows.size() > 8) m_marksRows.remove(0, m_marksRows.size() - 8);
  }
  if (!exec("COMMIT")) return fail();
  return platform::OpResult::success();
}

// Stamps the end time and final counters of a run. Nothing is checked against the run's changes.
platform::OpResult Journal::finishRun(qint64 run, RunState state, qint64 done, qint64 failed) {
  if (!m_db) return platform::OpResult::failure(m_error);
  Statement st(m_db, "UPDATE runs SET ended=?, state=?, done=?, failed=? WHERE id=?");
  st.bind(1, QDateTime::currentMSecsSinceEpoch());
  st.bind(2, qint64(state));
  st.bind(3, done);
  st.bind(4, failed);
  st.bind(5, run);
  if (!st.ok() || st.step() != SQLITE_DONE) return platform::OpResult::failure(m_error = sqliteError(m_db));
  return platform::OpResult::success();
}

namespace {

// undoneBy is the highest-numbered undo run of r that finished at least one change, or NULL when
// there is none.
constexpr char kRunColumns[] =
    "SELECT r.id, r.tool, r.started, r.ended, r.state, r.changes, r.done, r.failed, r.folders, r.undo_of,"
    // "undo_of<>0" lets the partial index of undo runs answer, once per run listed.
    " (SELECT max(u.id) FROM runs u WHERE u.undo_of=r.id AND u.undo_of<>0 AND u.done>0) FROM runs r ";

JournalRun runFrom(const Statement& st) {
  JournalRun r;
  r.id = st.integer(0);
  r.tool = st.text(1);
  r.started = fromMs(st.integer(2));
  r.ended = st.isNull(3) ? QDateTime() : fromMs(st.integer(3));
  const qint64 state = st.integer(4);
  // A state outside 0..3 reads as Running rather than as an undefined enum value.
  r.state = state >= 0 && state <= 3 ? RunState(state) : RunState::Running;
  r.changes = st.integer(5);
  r.done = st.integer(6);
  r.failed = st.integer(7);
  r.folders = foldersFromBlob(st.blob(8));
  r.undoOf = st.integer(9);
  r.undoneBy = st.isNull(10) ? 0 : st.integer(10);
  return r;
}

}  // namespace

// Newest first. A negative limit binds LIMIT -1, which SQLite treats as no limit.
QList<JournalRun> Journal::runs(int limit) const {
  QList<JournalRun> out;
  if (!m_db) return out;
  Statement st(m_db, (QByteArray(kRunColumns) + "ORDER BY r.id DESC LIMIT ?").constData());
  if (!st.ok()) return out;
  st.bind(1, qint64(limit));
  while (st.step() == SQLITE_ROW) out << runFrom(st);
  return out;
}

std::optional<JournalRun> Journal::run(qint64 id) const {
  if (!m_db) return std::nullopt;
  Statement st(m_db, (QByteArray(kRunColumns) + "WHERE r.id=?").constData());
  st.bind(1, id);
  if (!st.ok() || st.step() != SQLITE_ROW) return std::nullopt;
  return runFrom(st);
}

// Caches every folder id's bytes in m_folderPaths, including an empty value for an id with no row.
// A '/' is added only when missing, so folder "/" with name "x" gives "/x", not "//x".
QString Journal::pathOf(qint64 folder, const QByteArray& name) const {
  auto it = m_folderPaths.constFind(folder);
  if (it == m_folderPaths.cend()) {
    Statement st(m_db, "SELECT path FROM folders WHERE id=?");
    st.bind(1, folder);
    it = m_folderPaths.insert(folder, st.ok() && st.step() == SQLITE_ROW ? st.blob(0) : QByteArray());
  }
  QByteArray bytes = *it;
  if (!bytes.endsWith('/')) bytes += '/';
  return platform::pathFromNative(bytes + name);
}

namespace {

constexpr char kChangeColumns[] =
    "SELECT c.id, c.kind, c.folder, c.name, c.to_folder, c.to_name, c.before, c.after, c.done, c.dev, c.ino, c.size,"
    " c.mtime, c.run FROM changes c ";

}  // namespace

QList<JournalChange> Journal::changesOf(qint64 run) const {
  QList<JournalChange> out;
  if (!m_db) return out;
  // Ordered by id, which the lower_bound over the merged marks below requires.
  Statement st(m_db, (QByteArray(kChangeColumns) + "WHERE c.run=? ORDER BY c.id").constData());
  if (!st.ok()) return out;
  st.bind(1, run);
  while (st.step() == SQLITE_ROW) {
    JournalChange c;
    c.id = st.integer(0);
    const qint64 kind = st.integer(1);
    // An unknown stored kind becomes ChangeKind(0) instead of an enum value with no name.
    c.kind = isKnownChangeKind(int(kind)) ? ChangeKind(kind) : ChangeKind(0);
    c.path = pathOf(st.integer(2), st.blob(3));
    if (!st.isNull(5)) c.target = pathOf(st.isNull(4) ? st.integer(2) : st.integer(4), st.blob(5));
    c.before = st.blob(6);
    c.after = st.blob(7);
    c.done = st.integer(8) != 0;
    // A NULL size reads as -1. The other identity fields read NULL as 0.
    c.left = {std::uint64_t(st.integer(9)), std::uint64_t(st.integer(10)), st.isNull(11) ? -1 : st.integer(11),
              st.integer(12)};
    out << c;
  }
  // The done marks kept apart, batch by batch.
  Statement marks(m_db, "SELECT first_id, last_id, identities FROM marks WHERE run=?");
  if (!marks.ok()) return out;
  marks.bind(1, run);
  while (marks.step() == SQLITE_ROW) {
    const qint64 first = marks.integer(0), last = marks.integer(1);
    const QByteArray records = marks.blob(2);
    auto it = std::lower_bound(out.begin(), out.end(), first,
                               [](const JournalChange& c, qint64 id) { return c.id < id; });
    for (; it != out.end() && it->id <= last; ++it) {
      const qsizetype at = (it->id - first) * kMarkBytes;
      // A record past the blob's end or with a done byte other than 1 is skipped. So is a change
      // already done in its row, because that mark is newer and can carry a new target.
      if (at + kMarkBytes > records.size() || records[at] != 1 || it->done) continue;
      it->done = true;
      it->left = decodeMark(records.constData() + at);
    }
  }
  return out;
}

// Every path, source and target, that a done change of a run with a higher id touched.
QSet<QString> Journal::pathsTouchedAfter(qint64 run) const {
  QSet<QString> out;
  if (!m_db) return out;
  Statement st(m_db, "SELECT c.folder, c.name, c.to_folder, c.to_name FROM changes c WHERE c.run>? AND " CHANGE_DONE("c"));
  if (!st.ok()) return out;
  st.bind(1, run);
  while (st.step() == SQLITE_ROW) {
    out.insert(pathOf(st.integer(0), st.blob(1)));
    if (!st.isNull(3)) out.insert(pathOf(st.isNull(2) ? st.integer(0) : st.integer(2), st.blob(3)));
  }
  return out;
}

QList<FoundChange> Journal::findChanges(const QString& text, int limit) const {
  QList<FoundChange> out;
  if (!m_db || text.isEmpty()) return out;
  // Folders are matched once, names per change; a LIKE pattern holds the
  // text with its wildcards escaped.
  QByteArray pattern = platform::nativePath(text);
  // Escapes the backslash first, so the backslashes added for '%' and '_' are not doubled. "a_b"
  // becomes "%a\_b%" and matches only a literal underscore.
  pattern.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
  pattern = '%' + pattern + '%';
  // The joins turn folder ids into paths inside the query, so one LIKE tests both the source path
  // and the target path. For a NULL to_folder, coalesce falls back to the source folder, as in the
  // schema. Only done changes are returned.
  Statement st(m_db, (QByteArray(kChangeColumns) +
                      ", runs r, folders f LEFT JOIN folders t ON t.id=c.to_folder"
                      " WHERE r.id=c.run AND f.id=c.folder AND " CHANGE_DONE("c") " AND ("
                      " CAST(f.path || '/' || c.name AS TEXT) LIKE ?1 ESCAPE '\\'"
                      " OR CAST(coalesce(t.path, f.path) || '/' || c.to_name AS TEXT) LIKE ?1 ESCAPE '\\')"
                      " ORDER BY c.id DESC LIMIT ?2")
                         .constData());
  if (!st.ok()) {
    qCWarning(lcCommon) << "journal search:" << sqliteError(m_db);
    return out;
  }
  st.bindTextBytes(1, pattern);  // a blob pattern would not match text
  st.bind(2, qint64(limit));
  QHash<qint64, JournalRun> runsSeen;
  while (st.step() == SQLITE_ROW) {
    FoundChange f;
    JournalChange& c = f.change;
    c.id = st.integer(0);
    // Unlike changesOf, the stored kind is cast without the isKnownChangeKind check.
    c.kind = ChangeKind(st.integer(1));
    c.path = pathOf(st.integer(2), st.blob(3));
    if (!st.isNull(5)) c.target = pathOf(st.isNull(4) ? st.integer(2) : st.integer(4), st.blob(5));
    // CHANGE_DONE in the query already ensured this.
    c.done = true;
    f.run = st.integer(13);
    // Each run is read once per search. A run that has since gone yields an empty JournalRun, so
    // tool and when are empty.
    if (!runsSeen.contains(f.run)) runsSeen.insert(f.run, run(f.run).value_or(JournalRun{}));
    f.tool = runsSeen[f.run].tool;
    f.when = runsSeen[f.run].started;
    out << f;
  }
  return out;
}

// Deletes the runs started more than maxAgeDays ago together with every run beyond the newest
// maxRuns, along with their changes and marks rows and any folder no change refers to. Returns the
// number of runs removed. A zero or negative limit turns that rule off.
qint64 Journal::prune(int maxAgeDays, int maxRuns) {
  if (!m_db || (maxAgeDays <= 0 && maxRuns <= 0)) return 0;
  const qint64 cutoff =
      maxAgeDays <= 0 ? 0 : QDateTime::currentMSecsSinceEpoch() - qint64(maxAgeDays) * 24 * 3600 * 1000;
  if (!exec("BEGIN IMMEDIATE") || !exec("CREATE TEMP TABLE IF NOT EXISTS gone(id INTEGER PRIMARY KEY);"
                                            "DELETE FROM temp.gone;")) {
    exec("ROLLBACK");
    return 0;
  }
  Statement choose(m_db,
                   "INSERT INTO temp.gone SELECT id FROM runs WHERE started<?1 OR id NOT IN"
                   " (SELECT id FROM runs ORDER BY id DESC LIMIT ?2)");
  choose.bind(1, cutoff);
  // With maxRuns 100 and 150 runs, the 50 lowest ids are chosen, plus any newer run older than the
  // cutoff.
  choose.bind(2, maxRuns <= 0 ? qint64(-1) : qint64(maxRuns));  // LIMIT -1: all
  if (!choose.ok() || choose.step() != SQLITE_DONE) {
    exec("ROLLBACK");
    return 0;
  }
  // Rows inserted into temp.gone, which is the number of runs about to be deleted.
  const qint64 removed = sqlite3_changes(m_db);
  if (removed == 0) {
    exec("COMMIT");
    return 0;
  }
  const bool ok = exec("DELETE FROM changes WHERE run IN (SELECT id FROM temp.gone);"
                       "DELETE FROM marks WHERE run IN (SELECT id FROM temp.gone);"
                       "DELETE FROM runs WHERE id IN (SELECT id FROM temp.gone);"
                       "DELETE FROM folders WHERE id NOT IN (SELECT folder FROM changes)"
                       " AND id NOT IN (SELECT to_folder FROM changes WHERE to_folder IS NOT NULL);"
                       "COMMIT;");
  if (!ok) {
    exec("ROLLBACK");
    return 0;
  }
  // Folder ids may now belong to deleted rows, and the remembered marks rows may be gone, so every
  // cache is dropped.
  m_folderIds.clear();
  m_folderPaths.clear();
  m_lastFolderId = 0;
  m_marksRows.clear();
  return removed;
}

// A nullopt alone does not tell a missing row from an error; *failed does. It is false when no
// scan is stored and true when the query failed, and in that case m_error holds the reason.
std::optional<ScanRow> Journal::lastScan(int kind, const QByteArray& folder, bool* failed) const {
  if (failed) *failed = false;
  const auto fail = [&]() -> std::optional<ScanRow> {
    m_error = sqliteError(m_db);
    if (failed) *failed = true;
    return std::nullopt;
  };
  if (!m_db) return fail();
  Statement st(m_db, "SELECT scanned, bytes, files, figures FROM scans WHERE kind=? AND folder=?");
  if (!st.ok()) return fail();
  st.bind(1, qint64(kind));
  st.bind(2, folder);
  const int rc = st.step();
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) return fail();
  return ScanRow{st.integer(0), st.integer(1), st.integer(2), st.blob(3)};
}

platform::OpResult Journal::storeScan(int kind, const QByteArray& folder, const ScanRow& row) {
  if (!m_db) return platform::OpResult::failure(m_error = QStringLiteral("the journal is not open"));
  // The primary key (kind, folder) keeps one row per folder and kind of scan, so a new scan
  // replaces the old one.
  Statement st(m_db, "INSERT OR REPLACE INTO scans(kind, folder, scanned, bytes, files, figures) VALUES(?,?,?,?,?,?)");
  if (!st.ok()) return platform::OpResult::failure(m_error = sqliteError(m_db));
  st.bind(1, qint64(kind));
  st.bind(2, folder);
  st.bind(3, row.scanned);
  st.bind(4, row.bytes);
  st.bind(5, row.files);
  st.bind(6, row.figures);
  if (st.step() != SQLITE_DONE) return platform::OpResult::failure(m_error = sqliteError(m_db));
  return platform::OpResult::success();
}

// Same rules as prune, applied to scans by their scan time. Returns the number of rows deleted, or
// 0 on any failure.
qint64 Journal::pruneScans(int maxAgeDays, int maxScans) {
  if (!m_db || (maxAgeDays <= 0 && maxScans <= 0)) return 0;
  const qint64 cutoff =
      maxAgeDays <= 0 ? 0 : QDateTime::currentMSecsSinceEpoch() - qint64(maxAgeDays) * 24 * 3600 * 1000;
  Statement st(m_db,
               "DELETE FROM scans WHERE scanned<?1 OR rowid NOT IN"
               " (SELECT rowid FROM scans ORDER BY scanned DESC LIMIT ?2)");
  if (!st.ok()) return 0;
  st.bind(1, cutoff);
  st.bind(2, maxScans <= 0 ? qint64(-1) : qint64(maxScans));
  if (st.step() != SQLITE_DONE) return 0;
  return sqlite3_changes(m_db);
}

qint64 Journal::scanCount() const {
  if (!m_db) return 0;
  Statement st(m_db, "SELECT count(*) FROM scans");
  return st.ok() && st.step() == SQLITE_ROW ? st.integer(0) : 0;
}

// Caps the file at `pages` database pages. Once the cap is reached, writes that need new pages
// fail with SQLITE_FULL. Filling reserved mark records needs no new page, so they still succeed.
void Journal::limitPages(int pages) {
  if (!m_db) return;
  const QByteArray sql = "PRAGMA max_page_count=" + QByteArray::number(pages);
  exec(sql.constData());
}

qint64 Journal::bytesOnDisk() const {
  qint64 total = 0;
  // Adds the WAL file, which can hold recent writes not yet checkpointed into the main file. A
  // missing file counts 0, and the shared-memory file is not counted.
  for (const char* side : {"", "-wal"}) total += QFileInfo(m_path + QLatin1String(side)).size();
  return total;
}

}  // namespace vantorim::common
