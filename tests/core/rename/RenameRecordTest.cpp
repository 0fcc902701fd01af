// The rename run and its record under faults: a volume that fills up in the
// middle of a run, a record cut inside its last entry, pairs recorded ahead of
// renames that never happened, names with line breaks, runs that change
// nothing, and records another account could have planted.

#include "core/common/OperationLog.h"
#include "core/platform/SafeWrite.h"
#include "core/rename/RenameRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <atomic>
#include <cerrno>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

QMap<QString, QByteArray> snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(root).entryList(QDir::Files | QDir::Hidden)) files.insert(name, readAll(root + '/' + name));
  return files;
}

// Lets `bytes` more bytes be written, then fails every write as a full volume.
struct VolumeFillsAfter {
  VolumeFillsAfter(qint64 bytes) { platform::testseam::failWritesAfter(bytes, ENOSPC); }
  ~VolumeFillsAfter() { platform::testseam::clearWriteFailure(); }
};

TEST(RenameRecord, FullVolumeStopsTheRunWithEveryRenameOnRecord) {
  TempDir dir;
  const QString folder = dir.mkdir("t");
  rename::RunRequest req;
  for (int k = 0; k < 300; ++k) {
    req.oldPaths << dir.write(QStringLiteral("t/f%1").arg(k, 3, 10, QLatin1Char('0')), QByteArray::number(k));
    req.newPaths << folder + QStringLiteral("/g%1").arg(k, 3, 10, QLatin1Char('0'));
  }
  req.logPath = dir.path("Protokoll.txt");
  const auto before = snapshot(folder);
  // Room for the first batch and half of the second: the second batch's
  // record is cut, so none of its files may be touched.
  qint64 firstBatch = 0;
  for (qsizetype k = 0; k < common::OperationLog::kBatchPairs; ++k)
    firstBatch += common::logLine(req.oldPaths[k]).size() + common::logLine(req.newPaths[k]).size();
  rename::RunResult r;
  {
    const VolumeFillsAfter full(firstBatch + firstBatch / 2 + 7);
    r = rename::runRename(req);
  }
  EXPECT_TRUE(r.stoppedByLog);
  EXPECT_EQ(r.done, common::OperationLog::kBatchPairs);
  EXPECT_FALSE(r.logError.isEmpty());
  for (qsizetype k = 0; k < req.oldPaths.size(); ++k)
    EXPECT_EQ(QFileInfo::exists(req.newPaths[k]), k < common::OperationLog::kBatchPairs) << k;

  // The record could not even be put straight at the end: it holds the done
  // pairs, pairs of the second batch never carried out, and a cut entry.
  const common::UndoOutcome u = rename::undoRename(req.logPath);
  EXPECT_TRUE(u.logRead);
  EXPECT_EQ(u.restored, common::OperationLog::kBatchPairs);
  EXPECT_EQ(u.failed, 0);
  EXPECT_GT(u.notCarriedOut, 0);
  EXPECT_GT(u.cutLines, 0);
  EXPECT_EQ(snapshot(folder), before);
}

TEST(RenameRecord, UndoLeavesOutACutLastEntry) {
  struct Case {
    const char* what;
    QByteArray tail;        // what follows the one complete pair
    qsizetype cutLines;
  };
  const Case cases[] = {
      {"complete", "", 0},
      {"cut inside the new path", "@a2\r\n@b", 2},
      {"cut after the old path", "@a2\r\n", 1},
      {"cut inside the old path", "@a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("b1", "1");
    dir.write("b", "a file whose name is the start of a cut path");
    const QByteArray root = QFile::encodeName(dir.path());
    QByteArray log = root + "/a1\r\n" + root + "/b1\r\n" + QByteArray(c.tail).replace('@', root + "/");
    dir.write("Protokoll.txt", log);
    const common::UndoOutcome u = common::undoLog(dir.path("Protokoll.txt"));
    EXPECT_EQ(u.restored, 1);
    EXPECT_EQ(u.failed, 0);
    EXPECT_EQ(u.cutLines, c.cutLines);
    EXPECT_EQ(readAll(dir.path("a1")), "1");
    EXPECT_TRUE(QFileInfo::exists(dir.path("b")));  // never taken for the cut "b..."
  }
}

TEST(RenameRecord, PairsRecordedAheadOfRenamesThatNeverHappenedAreLeftAlone) {
  TempDir dir;
  dir.write("new1", "done");
  dir.write("old2", "never renamed");
  const QByteArray root = QFile::encodeName(dir.path());
  dir.write("Protokoll.txt", root + "/old1\r\n" + root + "/new1\r\n" + root + "/old2\r\n" + root + "/new2\r\n");
  const common::UndoOutcome u = common::undoLog(dir.path("Protokoll.txt"));
  EXPECT_EQ(u.restored, 1);
  EXPECT_EQ(u.failed, 0);
  EXPECT_EQ(u.notCarriedOut, 1);
  EXPECT_TRUE(u.complete());
  EXPECT_EQ(readAll(dir.path("old1")), "done");
  EXPECT_EQ(readAll(dir.path("old2")), "never renamed");
}

TEST(RenameRecord, NamesWithLineBreaksAreRenamedAndRestored) {
  TempDir dir;
  const QString odd = dir.write("bad\nname\r.txt", "x");
  const QString percent = dir.write("100%\n.txt", "y");
  rename::RunRequest req{{odd, percent}, {dir.path("clean.txt"), dir.path("100.txt")}, rename::TargetMode::Rename,
                         dir.path("Protokoll.txt")};
  const rename::RunResult r = rename::runRename(req);
  ASSERT_EQ(r.done, 2);
  EXPECT_TRUE(r.logWritten);
  // Every record line is one line: the breaks are escaped.
  EXPECT_EQ(readAll(req.logPath).count('\n'), 5);
  EXPECT_TRUE(readAll(req.logPath).endsWith("%end\r\n"));
  EXPECT_TRUE(common::looksLikeOperationLog(readAll(req.logPath)));
  const common::UndoOutcome u = rename::undoRename(req.logPath);
  EXPECT_EQ(u.restored, 2);
  EXPECT_EQ(readAll(odd), "x");
  EXPECT_EQ(readAll(percent), "y");
  EXPECT_EQ(common::pathFromLogLine(common::logLine(odd).chopped(2)), odd);
}

TEST(RenameRecord, RunThatChangesNothingLeavesThePreviousRecord) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  const QByteArray previous = (dir.path("x") + "\r\n" + dir.path("a.txt") + "\r\n").toUtf8();
  dir.write("Protokoll.txt", previous);
  const rename::RunResult same = rename::runRename({{a}, {a}, rename::TargetMode::Rename, dir.path("Protokoll.txt")});
  EXPECT_EQ(same.done, 0);
  std::atomic_bool cancel = true;  // stopped before its first file
  rename::RunRequest stopped{{a}, {dir.path("b.txt")}, rename::TargetMode::Rename, dir.path("Protokoll.txt")};
  stopped.hooks.cancel = &cancel;
  EXPECT_TRUE(rename::runRename(stopped).cancelled);
  EXPECT_EQ(readAll(dir.path("Protokoll.txt")), previous);
}

TEST(RenameRecord, UndoRefusesRecordsThatAreNotTheUsersOwnPlainFile) {
  TempDir dir;
  dir.write("b", "B");
  const QString real = dir.write("elsewhere.txt", (dir.path("a") + "\r\n" + dir.path("b") + "\r\n").toUtf8());
  ASSERT_TRUE(QFile::link(real, dir.path("Protokoll.txt")));
  const common::UndoOutcome u = common::undoLog(dir.path("Protokoll.txt"));
  EXPECT_FALSE(u.logRead);
  EXPECT_FALSE(u.readError.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(dir.path("b")));
}

// A record another account made at the log's name (a shared working folder)
// is neither replaced nor undone.
TEST(RenameRecord, AnotherUsersLogIsNeitherWrittenNorUndone) {
  if (!test::canActAsAnotherUser()) GTEST_SKIP() << "needs root to give a file to another account";
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  dir.write("b", "B");
  const QByteArray planted = (dir.path("victim") + "\r\n" + dir.path("b") + "\r\n").toUtf8();
  const QString log = dir.write("Protokoll.txt", planted);
  ASSERT_TRUE(test::giveToAnotherUser(log));
  const rename::RunResult r = rename::runRename({{a}, {dir.path("x.txt")}, rename::TargetMode::Rename, log});
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(readAll(a), "A");
  EXPECT_EQ(readAll(log), planted);
  const common::UndoOutcome u = common::undoLog(log);
  EXPECT_FALSE(u.logRead);
  EXPECT_EQ(readAll(dir.path("b")), "B");
}

// A folder on the way to the log that another account replaced by a link
// leads the log nowhere: the run is refused and the link's target untouched.
TEST(RenameRecord, LogBehindAnotherAccountsFolderLinkIsRefused) {
  if (!test::canActAsAnotherUser()) GTEST_SKIP() << "needs root to plant a link as another account";
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  const QString elsewhere = dir.mkdir("elsewhere");
  ASSERT_TRUE(test::plantForeignLink(elsewhere, dir.path("work")));
  const rename::RunResult r =
      rename::runRename({{a}, {dir.path("b.txt")}, rename::TargetMode::Rename, dir.path("work/Protokoll.txt")});
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(readAll(a), "A");
  EXPECT_FALSE(QFileInfo::exists(elsewhere + "/Protokoll.txt"));
}

}  // namespace
