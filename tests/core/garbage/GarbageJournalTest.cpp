// The garbage clean-ups as runs in the journal: the trashed copies, the
// trashed empty folders and the moved JPEG files come back from the journal,
// a full journal stops a clean-up before its first unrecorded change, and a
// clean-up killed on the command line is undone from its unfinished run.

#include "core/common/Journal.h"
#include "core/common/RunRecorder.h"
#include "core/fileops/RunUndo.h"
#include "core/garbage/DuplicateFinder.h"
#include "core/garbage/EmptyFolders.h"
#include "core/garbage/JpegTester.h"
#include "support/SignalWhen.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <map>
#include <memory>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// Each test has a journal and a trash of its own.
class GarbageJournal : public test::OwnJournalTest {
protected:
  QString trash(const QString& sub) const { return m_data.path("Trash/" + sub); }
  qsizetype entriesIn(const QString& folder) const {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
  }
  // `copies` files in groups of `perGroup` + 1 of equal bytes below the files
  // folder, each under a name of its own; every file's path and bytes.
  std::map<QString, QByteArray> makeTwins(int copies, int perGroup) {
    std::map<QString, QByteArray> files;
    for (int k = 0; k < copies; ++k) {
      const int group = k / perGroup;
      const QByteArray bytes = "twin content " + QByteArray::number(group) + QByteArray(group % 7, '.');
      if (k % perGroup == 0)
        files[m_files.write(QStringLiteral("keep/g%1.dat").arg(group), bytes)] = bytes;
      files[m_files.write(QStringLiteral("copies/%1/c%2.dat").arg(k / 1000).arg(k), bytes)] = bytes;
    }
    return files;
  }
  garbage::TrashOutcome trashCopies() {
    garbage::DuplicateSearchResult found = garbage::searchDuplicates({m_files.path()}, "*");
    garbage::markDuplicatesForDeletion(found.groups);
    return garbage::deleteMarkedDuplicates(found.groups);
  }
  TempDir m_files;
};


}  // namespace

TEST_F(GarbageJournal, TenThousandTrashedCopiesComeBackFromTheJournal) {
  const std::map<QString, QByteArray> before = makeTwins(10000, 50);
  const garbage::TrashOutcome out = trashCopies();
  ASSERT_EQ(out.trashed.size(), 10000);
  EXPECT_TRUE(out.skipped.empty());
  ASSERT_GT(out.journal.run, 0);
  EXPECT_EQ(entriesIn(trash("info")), 10000);
  for (const QString& f : out.trashed) ASSERT_FALSE(QFileInfo::exists(f)) << f.toStdString();
  {
    const auto j = journal();
    const std::optional<common::JournalRun> run = j->run(out.journal.run);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->tool, "duplicates");
    EXPECT_EQ(run->state, common::RunState::Finished);
    EXPECT_EQ(run->done, 10000);
  }

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(out.journal.run);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, 10000);
  std::map<QString, QByteArray> withFolders = before;
  for (const auto& [path, bytes] : before)
    for (QString f = QFileInfo(path).path(); f != m_files.path(); f = QFileInfo(f).path()) withFolders[f] = "<folder>";
  EXPECT_EQ(test::treeDifferences(withFolders, test::treeWithBytes(m_files.path())), "");
  EXPECT_EQ(entriesIn(trash("info")), 0);
  EXPECT_EQ(entriesIn(trash("files")), 0);
}

TEST_F(GarbageJournal, TrashedEmptyFoldersComeBack) {
  m_files.mkdir("a/b/c");
  m_files.write("a/b/empty.txt", "");
  m_files.mkdir("a/d");
  m_files.mkdir("other/e");
  m_files.write("kept/data.txt", "data");
  const std::map<QString, QByteArray> before = test::treeWithBytes(m_files.path());
  const garbage::EmptyFolderScan scan = garbage::findEmptyFolders({m_files.path()});
  ASSERT_EQ(scan.folders, (QStringList{m_files.path("a"), m_files.path("a/b"), m_files.path("a/b/c"),
                                       m_files.path("a/d"), m_files.path("other"), m_files.path("other/e")}));
  const garbage::EmptyFolderDeletion del = garbage::deleteEmptyFolders(scan.folders);
  EXPECT_EQ(del.trashed.size(), 6);
  EXPECT_TRUE(del.skipped.empty());
  ASSERT_GT(del.journal.run, 0);
  EXPECT_EQ(test::treeWithBytes(m_files.path()).size(), 2u);  // kept/ and its file
  EXPECT_EQ(journal()->run(del.journal.run)->tool, "empty-folders");

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(del.journal.run);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, 6);
  EXPECT_EQ(test::treeDifferences(before, test::treeWithBytes(m_files.path())), "");
  EXPECT_EQ(entriesIn(trash("info")), 0);
}

TEST_F(GarbageJournal, MovedJpegFilesComeBack) {
  QByteArray good(1000, 'g');
  good[998] = '\xFF';
  good[999] = '\xD9';
  const QString bad1 = m_files.write("pics/bad.jpg", QByteArray(1000, 'b'));
  const QString bad2 = m_files.write("pics/deep/small.jpeg", QByteArray(20, 's'));
  m_files.write("pics/good.jpg", good);
  const std::map<QString, QByteArray> before = test::treeWithBytes(m_files.path("pics"));
  garbage::JpegTestOptions o;
  o.mode = garbage::JpegTestOptions::Mode::Move;
  o.workingDirectory = m_files.mkdir("work");
  const garbage::JpegTestResult r = garbage::TestJpegFiles(garbage::collectJpegFiles({m_files.path("pics")}), o);
  ASSERT_EQ(r.damaged.size(), 2u);
  EXPECT_FALSE(QFileInfo::exists(bad1));
  EXPECT_FALSE(QFileInfo::exists(bad2));
  ASSERT_GT(r.journal.run, 0);
  EXPECT_EQ(journal()->run(r.journal.run)->tool, "jpeg-mover");

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journal.run);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, 2);
  EXPECT_EQ(test::treeDifferences(before, test::treeWithBytes(m_files.path("pics"))), "");
  EXPECT_EQ(entriesIn(m_files.path("work/Defekt")), 0);
}

// A journal that fills up stops the clean-up at the batch it cannot write:
// every file that went to the trash is in the journal as done, and every
// other file is where it was.
TEST_F(GarbageJournal, AFullJournalStopsTheCleanUpBeforeItsFirstUnrecordedChange) {
  const std::map<QString, QByteArray> before = makeTwins(3000, 10);
  {
    const auto j = journal();  // made, so that its first pages exist
  }
  common::testseam::limitJournalPages(40);
  const garbage::TrashOutcome out = trashCopies();
  common::testseam::limitJournalPages(0);
  EXPECT_TRUE(out.journal.stoppedByJournal);
  EXPECT_FALSE(out.journal.error.isEmpty());
  ASSERT_GT(out.trashed.size(), 0);
  ASSERT_LT(out.trashed.size(), 3000);
  const auto j = journal();
  QSet<QString> recorded;
  for (const common::JournalChange& c : j->changesOf(out.journal.run))
    if (c.done) {
      EXPECT_EQ(c.kind, common::ChangeKind::Trashed);
      EXPECT_TRUE(QFileInfo::exists(c.target)) << c.target.toStdString();
      recorded << c.path;
    }
  EXPECT_EQ(recorded, QSet<QString>(out.trashed.cbegin(), out.trashed.cend()));
  qsizetype missing = 0;
  for (const auto& [path, bytes] : before) {
    if (recorded.contains(path)) {
      EXPECT_FALSE(QFileInfo::exists(path));
      ++missing;
    } else {
      EXPECT_EQ(readAll(path), bytes) << path.toStdString();
    }
  }
  EXPECT_EQ(missing, out.trashed.size());
  EXPECT_EQ(entriesIn(trash("info")), out.trashed.size());
  EXPECT_EQ(j->run(out.journal.run)->state, common::RunState::Stopped);
}

// The command line killed in the middle of a clean-up: the run never ended,
// and its undo brings back every item that went to the trash, also those
// whose done mark had not reached the journal yet.
TEST_F(GarbageJournal, AKilledCommandLineCleanUpIsUndone) {
  struct Case {
    const char* what;
    std::function<void()> make;
    QStringList args;
  };
  const Case cases[] = {
      {"dupes", [&] { makeTwins(5000, 100); }, {"dupes", m_files.path(), "--trash-copies", "--quiet"}},
      {"empty-folders",
       [&] {
         for (int k = 0; k < 5000; ++k) m_files.mkdir(QStringLiteral("empty/%1/f%2").arg(k / 100).arg(k));
       },
       {"empty-folders", m_files.path(), "--trash", "--quiet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QDir(m_files.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(m_files.path()));
    c.make();
    const std::map<QString, QByteArray> before = test::treeWithBytes(m_files.path());
    QProcess cli;
    cli.start(test::cliPath(), c.args);
    ASSERT_TRUE(cli.waitForStarted());
    // Killed once some items are gone: when the trash holds a few hundred.
    ASSERT_TRUE(test::signalWhen(cli, SIGKILL, [&] { return entriesIn(trash("files")) >= 300; }))
        << "the clean-up ended before it could be killed";
    const std::map<QString, QByteArray> after = test::treeWithBytes(m_files.path());
    qsizetype missing = 0;
    for (const auto& [path, bytes] : before) missing += after.count(path) == 0 ? 1 : 0;
    ASSERT_GT(missing, 0);

    const auto j = journal();
    const QList<common::JournalRun> runs = j->runs();
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_EQ(runs.front().state, common::RunState::Running);
    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(runs.front().id);
    EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
    // Each trashed item is missing on its own: the folders go deepest first.
    EXPECT_EQ(undone.restored, missing);
    EXPECT_EQ(test::treeDifferences(before, test::treeWithBytes(m_files.path())), "");
    // The trash is empty again; a kill between the info file that reserves
    // a name and the move itself may leave that one info file alone.
    EXPECT_EQ(entriesIn(trash("files")), 0);
    const qsizetype orphans = entriesIn(trash("info"));
    EXPECT_LE(orphans, 1);
    if (orphans > 0) {
      ASSERT_TRUE(QDir(trash("info")).removeRecursively());
    }
  }
}
