// A journal written before scans were kept gains their table when opened,
// and keeps its runs.

#include "core/common/Journal.h"
#include "core/common/ScanMemory.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace vantorim;

TEST(JournalSchema, AFirstVersionJournalGainsTheScanTable) {
  test::TempDir dir;
  const QString path = dir.path("journal.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  // A version-1 journal has runs, folders and changes but no scans table.
  const char* firstVersion =
      "CREATE TABLE runs(id INTEGER PRIMARY KEY, tool TEXT NOT NULL, started INTEGER NOT NULL,"
      " ended INTEGER, state INTEGER NOT NULL DEFAULT 0, changes INTEGER NOT NULL DEFAULT 0,"
      " done INTEGER NOT NULL DEFAULT 0, failed INTEGER NOT NULL DEFAULT 0, folders BLOB,"
      " undo_of INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE folders(id INTEGER PRIMARY KEY, path BLOB NOT NULL UNIQUE);"
      "CREATE TABLE changes(id INTEGER PRIMARY KEY, run INTEGER NOT NULL, kind INTEGER NOT NULL,"
      " folder INTEGER NOT NULL, name BLOB NOT NULL, to_folder INTEGER, to_name BLOB, before BLOB, after BLOB,"
      " done INTEGER NOT NULL DEFAULT 0, dev INTEGER, ino INTEGER, size INTEGER, mtime INTEGER);"
      "INSERT INTO runs(tool, started, state) VALUES('rename', 1700000000000, 1);"
      "PRAGMA application_id=1448301642;"
      "PRAGMA user_version=1;";
  ASSERT_EQ(sqlite3_exec(db, firstVersion, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  {
    // The braces end this Journal before compareWithLastScan is handed the same path.
    common::Journal journal;
    ASSERT_TRUE(journal.open(path).ok) << journal.error().toStdString();
    EXPECT_TRUE(journal.setAsideAs().isEmpty());
    ASSERT_EQ(journal.runs().size(), 1);
    EXPECT_EQ(journal.runs().front().tool, "rename");
    // The scan table is expected to exist after opening, and to be empty.
    EXPECT_EQ(journal.scanCount(), 0);
  }
  const common::ScanRecord scan{{}, 10, 1, {{"a", 10, 1}}};
  // With no earlier scan of "/x", the first comparison only has to store the record.
  const common::ScanComparison first = common::compareWithLastScan(common::ScanKind::FillLevels, "/x", scan, path);
  EXPECT_TRUE(first.stored) << first.error.toStdString();
  const common::ScanComparison second = common::compareWithLastScan(common::ScanKind::FillLevels, "/x/", scan, path);
  EXPECT_TRUE(second.earlierFound);  // the same folder, written with a slash
  // The same record compared with itself gives a delta of zero for "a".
  EXPECT_EQ(second.deltas.value("a"), (common::ScanDelta{0, 0, false}));

  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // The version is read straight from the file after all writes: 1 before opening, 3 now.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 3);  // and the done marks kept apart
  sqlite3_finalize(st);
  sqlite3_close(db);
}
