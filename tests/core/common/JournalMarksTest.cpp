// Done marks are written into room kept with their batch: every reader sees
// exactly the changes marked done, with what they left, beside marks kept in
// the change's own row (a new target, and journals written before).

#include "core/common/Journal.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace vantorim;

namespace {

// Builds a Moved change from one path to another; its id is not set here, and the marks below read
// a[k].id and b[k].id only after writeBatch has been given the list.
common::JournalChange moved(const QString& from, const QString& to) {
  common::JournalChange c;
  c.kind = common::ChangeKind::Moved;
  c.path = from;
  c.target = to;
  return c;
}

// Builds a done mark whose left record is derived from the inode alone (device 0x801, size
// inode*10, modifiedNs inode*1000000007), so the checks below can recompute it; for inode 13 that
// is size 130 and modifiedNs 13000000091. An empty target leaves the change's own target in place.
common::DoneMark mark(qint64 id, std::uint64_t inode, const QString& target = {}) {
  return {id, {0x801, inode, qint64(inode * 10), qint64(inode) * 1000000007}, target, {}};
}

}  // namespace

TEST(JournalMarks, EachReaderSeesExactlyTheChangesMarkedDone) {
  test::TempDir dir;
  const QString path = dir.path("journal.sqlite");
  common::Journal journal;
  ASSERT_TRUE(journal.open(path).ok) << journal.error().toStdString();
  // This run holds no changes; it serves as the boundary for pathsTouchedAfter(first), which
  // should then see only what the second run did.
  const qint64 first = journal.beginRun("rename", {"/d"});
  ASSERT_GT(first, 0);
  const qint64 run = journal.beginRun("rename", {"/d"});
  // Two batches: marks of the first go with the second, of the second alone;
  // some changes are never marked (failed or not reached), one is marked with
  // a new target in its row.
  QList<common::JournalChange> a, b, none;
  for (int k = 0; k < 5; ++k) a << moved(QString("/d/a%1").arg(k), QString("/d/x%1").arg(k));
  for (int k = 0; k < 4; ++k) b << moved(QString("/d/b%1").arg(k), QString("/e/y%1").arg(k));
  // The first batch carries no marks, so right after it none of a is done.
  ASSERT_TRUE(journal.writeBatch(run, a, {}).ok) << journal.error().toStdString();
  // Marks for a[0], a[1], a[3] and a[4] travel with batch b; a[2] is never marked, and a[4] gets
  // the target "/t/moved-on" in place of "/d/x4".
  ASSERT_TRUE(journal.writeBatch(run, b, {mark(a[0].id, 10), mark(a[1].id, 11), mark(a[3].id, 13),
                                          mark(a[4].id, 14, "/t/moved-on")})
                  .ok);
  // An empty batch that only carries marks, for b[1] and b[2]; b[0] and b[3] stay unmarked.
  ASSERT_TRUE(journal.writeBatch(run, none, {mark(b[1].id, 21), mark(b[2].id, 22)}).ok);

  const QList<common::JournalChange> changes = journal.changesOf(run);
  // Five changes of a and four of b; the empty batch adds none.
  ASSERT_EQ(changes.size(), 9);
  // Order is a0..a4 then b0..b3, so index 2 is a2 and indices 5 and 8 are b0 and b3, the unmarked
  // ones, whose left inode stays 0.
  const QList<bool> doneExpected{true, true, false, true, true, false, true, true, false};
  const QList<std::uint64_t> inodes{10, 11, 0, 13, 14, 0, 21, 22, 0};
  for (qsizetype k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(changes[k].done, doneExpected[k]);
    EXPECT_EQ(changes[k].left.inode, inodes[k]);
    if (inodes[k] != 0) {
      EXPECT_EQ(changes[k].left.device, 0x801u);
      EXPECT_EQ(changes[k].left.size, qint64(inodes[k] * 10));
      EXPECT_EQ(changes[k].left.modifiedNs, qint64(inodes[k]) * 1000000007);
    }
  }
  // Index 4 is a4, whose mark replaced the target.
  EXPECT_EQ(changes[4].target, "/t/moved-on");
  // Index 6 is b1, marked with an empty target, so it keeps "/e/y1".
  EXPECT_EQ(changes[6].target, "/e/y1");

  // Only done changes count, each with its path and its target; a4 contributes "/t/moved-on" and
  // not "/d/x4", and a2, b0 and b3 contribute nothing.
  const QSet<QString> touched = journal.pathsTouchedAfter(first);
  const QSet<QString> touchedExpected{"/d/a0", "/d/x0", "/d/a1", "/d/x1", "/d/a3", "/d/x3", "/d/a4",
                                      "/t/moved-on", "/d/b1", "/e/y1", "/d/b2", "/e/y2"};
  EXPECT_EQ(touched, touchedExpected);
  // No run was begun after run, so nothing is touched after it.
  EXPECT_TRUE(journal.pathsTouchedAfter(run).isEmpty());

  QStringList found;
  for (const common::FoundChange& f : journal.findChanges("/d/")) found << f.change.path;
  // Only the six done changes are found, listed from the last one back to the first; the b paths
  // match too because they also start with "/d/".
  EXPECT_EQ(found, QStringList({"/d/b2", "/d/b1", "/d/a4", "/d/a3", "/d/a1", "/d/a0"}));

  // The marks go with their run: a later run whose changes are numbered
  // anew finds none of them.
  EXPECT_EQ(journal.prune(0, 1), 1);
  // The test expects prune(0, 1) to report 1 both before and after this run is begun, so neither
  // earlier run is left when next writes its changes.
  const qint64 next = journal.beginRun("rename", {"/d"});
  EXPECT_EQ(journal.prune(0, 1), 1);
  QList<common::JournalChange> c;
  // Nine changes again, as many as the pruned run held, so any mark still keyed to an old id would
  // land on one of these.
  for (int k = 0; k < 9; ++k) c << moved(QString("/d/c%1").arg(k), QString("/d/z%1").arg(k));
  ASSERT_TRUE(journal.writeBatch(next, c, {}).ok);
  ASSERT_EQ(journal.changesOf(next).size(), 9);
  for (const common::JournalChange& change : journal.changesOf(next)) EXPECT_FALSE(change.done);
  // From run 0 on, nothing is done any more: the pruned runs' marks are gone and next marked
  // nothing.
  EXPECT_TRUE(journal.pathsTouchedAfter(0).isEmpty());
}

TEST(JournalMarks, ChangesMarkedInTheirRowsByAnEarlierVersionStayDone) {
  test::TempDir dir;
  const QString path = dir.path("journal.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  // A version-2 journal keeps done, dev, ino, size and mtime in each change's own row; the first
  // change is marked done with inode 99, the second is not.
  const char* secondVersion =
      "CREATE TABLE runs(id INTEGER PRIMARY KEY, tool TEXT NOT NULL, started INTEGER NOT NULL,"
      " ended INTEGER, state INTEGER NOT NULL DEFAULT 0, changes INTEGER NOT NULL DEFAULT 0,"
      " done INTEGER NOT NULL DEFAULT 0, failed INTEGER NOT NULL DEFAULT 0, folders BLOB,"
      " undo_of INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE folders(id INTEGER PRIMARY KEY, path BLOB NOT NULL UNIQUE);"
      "CREATE TABLE changes(id INTEGER PRIMARY KEY, run INTEGER NOT NULL, kind INTEGER NOT NULL,"
      " folder INTEGER NOT NULL, name BLOB NOT NULL, to_folder INTEGER, to_name BLOB, before BLOB, after BLOB,"
      " done INTEGER NOT NULL DEFAULT 0, dev INTEGER, ino INTEGER, size INTEGER, mtime INTEGER);"
      "CREATE TABLE scans(kind INTEGER NOT NULL, folder BLOB NOT NULL, scanned INTEGER NOT NULL,"
      " bytes INTEGER NOT NULL, files INTEGER NOT NULL, figures BLOB, PRIMARY KEY(kind, folder));"
      "INSERT INTO runs(tool, started, state, changes, done) VALUES('rename', 1700000000000, 1, 2, 1);"
      "INSERT INTO folders(id, path) VALUES(1, '/d');"
      "INSERT INTO changes(run, kind, folder, name, to_name, done, dev, ino, size, mtime)"
      " VALUES(1, 1, 1, 'old', 'new', 1, 7, 99, 5, 123);"
      "INSERT INTO changes(run, kind, folder, name, to_name) VALUES(1, 1, 1, 'other', 'next');"
      "PRAGMA application_id=1448301642;"
      "PRAGMA user_version=2;";
  ASSERT_EQ(sqlite3_exec(db, secondVersion, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  common::Journal journal;
  // Opening must read the done marks out of the old rows.
  ASSERT_TRUE(journal.open(path).ok) << journal.error().toStdString();
  const QList<common::JournalChange> changes = journal.changesOf(1);
  ASSERT_EQ(changes.size(), 2);
  EXPECT_TRUE(changes[0].done);
  EXPECT_EQ(changes[0].left.inode, 99u);
  EXPECT_FALSE(changes[1].done);
  // Folder '/d' joins the names 'old' and 'new'; with to_folder NULL the target stays in the same
  // folder. Only the done change counts.
  EXPECT_EQ(journal.pathsTouchedAfter(0), QSet<QString>({"/d/old", "/d/new"}));
  // A run after it marks its changes in their batch's room.
  const qint64 run = journal.beginRun("rename", {"/d"});
  QList<common::JournalChange> added{moved("/d/new", "/d/newer")};
  ASSERT_TRUE(journal.writeBatch(run, added, {}).ok);
  QList<common::JournalChange> none;
  // This later run marks its change through a batch, not through the row.
  ASSERT_TRUE(journal.writeBatch(run, none, {mark(added[0].id, 99)}).ok);
  ASSERT_EQ(journal.changesOf(run).size(), 1);
  EXPECT_TRUE(journal.changesOf(run).front().done);
  // Run 1 is excluded, so only the new run's path and target appear.
  EXPECT_EQ(journal.pathsTouchedAfter(1), QSet<QString>({"/d/new", "/d/newer"}));
}
