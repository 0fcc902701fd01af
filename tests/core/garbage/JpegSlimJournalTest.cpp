// The JPEG slimmer as a run in the journal ("jpeg-slim"): a file reduced in
// place is rewritten whole and comes back byte for byte, copies are new files
// that undo removes, a new file changed since the run is left alone by undo,
// a full journal stops the run before its first unrecorded change, and a run
// killed on the command line is undone from its unfinished run.

#include "core/common/Journal.h"
#include "core/common/RunRecorder.h"
#include "core/fileops/RunUndo.h"
#include "core/garbage/JpegTester.h"
#include "support/SignalWhen.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <map>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

QByteArray segment(quint8 code, int length, char fill) {
  QByteArray s;
  s += '\xFF';
  s += static_cast<char>(code);
  s += static_cast<char>(length >> 8);
  s += static_cast<char>(length & 0xFF);
  s += QByteArray(length - 2, fill);
  return s;
}

// A small JPEG with an EXIF segment, a comment and trailing bytes; `n` makes
// its bytes its own.
QByteArray jpeg(int n) {
  return QByteArray("\xFF\xD8") + segment(0xE0, 16, 'J') + segment(0xE1, 200 + n % 50, 'E') +
         segment(0xFE, 20, 'C') + segment(0xDA, 12, '\x01') + QByteArray(300, char('a' + n % 26)) + "\xFF\xD9" +
         QByteArray(30 + n % 7, 'T');
}


class JpegSlimJournal : public test::OwnJournalTest {
protected:
  garbage::JpegReduceOptions options(bool copies = false) {
    garbage::JpegReduceOptions o;
    o.applicationSegments = true;
    o.comments = true;
    o.trailingData = true;
    o.workingDirectory = m_work.path();
    o.reduceCopies = copies;
    if (copies) o.targetFolder = m_work.path("copies/small");
    return o;
  }
  QString trash(const QString& sub) const { return m_data.path("Trash/" + sub); }
  TempDir m_files;
  TempDir m_work;
};

}  // namespace

TEST_F(JpegSlimJournal, FilesReducedInPlaceComeBackByteForByte) {
  QStringList paths;
  for (int k = 0; k < 5; ++k) paths << m_files.write(QStringLiteral("pics/p%1.jpg").arg(k), jpeg(k));
  // Nothing to remove from this one: it is left as it is and not in the journal.
  const QByteArray bare = QByteArray("\xFF\xD8") + segment(0xDA, 12, '\x01') + QByteArray(50, 'x') + "\xFF\xD9";
  paths << m_files.write("pics/bare.jpg", bare);
  ASSERT_TRUE(QFile::setPermissions(paths[0], QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  const std::map<QString, QByteArray> before = test::treeWithBytes(m_files.path());

  const garbage::JpegReduceResult r = garbage::ReduceJpegFiles(paths, options());
  EXPECT_TRUE(r.problems.empty());
  ASSERT_EQ(r.reduced.size(), 6u);
  ASSERT_GT(r.journal.run, 0);
  for (int k = 0; k < 5; ++k) EXPECT_LT(readAll(paths[k]).size(), jpeg(k).size());
  EXPECT_EQ(readAll(paths[5]), bare);
  EXPECT_EQ(QFileInfo(paths[0]).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
  // No file beside them: the fresh files took the old ones' places.
  EXPECT_EQ(QDir(m_files.path("pics")).entryList(QDir::Files | QDir::Hidden).size(), 6);
  {
    const auto j = journal();
    const std::optional<common::JournalRun> run = j->run(r.journal.run);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->tool, "jpeg-slim");
    EXPECT_EQ(run->done, 5);
    const QList<common::JournalChange> changes = j->changesOf(r.journal.run);
    ASSERT_EQ(changes.size(), 10);
    for (qsizetype k = 0; k < changes.size(); ++k) {
      EXPECT_EQ(changes[k].kind, k % 2 == 0 ? common::ChangeKind::Trashed : common::ChangeKind::CreatedFile);
      EXPECT_TRUE(changes[k].done);
    }
  }

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journal.run);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, 10);
  EXPECT_EQ(test::treeDifferences(before, test::treeWithBytes(m_files.path())), "");
  EXPECT_EQ(QFileInfo(paths[0]).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(JpegSlimJournal, CopiesAndTheirFolderGoAgainOnUndo) {
  QStringList paths;
  for (int k = 0; k < 3; ++k) paths << m_files.write(QStringLiteral("p%1.jpg").arg(k), jpeg(k));
  const std::map<QString, QByteArray> before = test::treeWithBytes(m_files.path());
  const garbage::JpegReduceResult r = garbage::ReduceJpegFiles(paths, options(true));
  EXPECT_TRUE(r.problems.empty());
  ASSERT_EQ(r.reduced.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(readAll(m_work.path(QStringLiteral("copies/small/p%1.jpg").arg(k))).size(), jpeg(k).size() - r.reduced[std::size_t(k)].second);
  EXPECT_EQ(test::treeDifferences(before, test::treeWithBytes(m_files.path())), "");

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journal.run);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, 5);  // three copies, two folders
  EXPECT_FALSE(QFileInfo::exists(m_work.path("copies")));
}

// A reduced file changed since the run is left alone, and so is the old one
// in the trash: undo refuses that file with a reason and brings the others back.
TEST_F(JpegSlimJournal, UndoLeavesANewFileChangedSinceAlone) {
  const QString a = m_files.write("a.jpg", jpeg(1));
  const QString b = m_files.write("b.jpg", jpeg(2));
  const garbage::JpegReduceResult r = garbage::ReduceJpegFiles({a, b}, options());
  ASSERT_EQ(r.reduced.size(), 2u);
  const QByteArray edited = readAll(a) + "edited";
  {
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("edited");
  }
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journal.run);
  EXPECT_FALSE(undone.complete());
  EXPECT_EQ(undone.restored, 2);
  EXPECT_EQ(undone.refused, 2);
  ASSERT_FALSE(undone.problems.isEmpty());
  EXPECT_TRUE(undone.problems.front().reason.contains("changed since")) << undone.problems.front().reason.toStdString();
  EXPECT_EQ(readAll(a), edited);
  EXPECT_EQ(readAll(b), jpeg(2));
  EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A journal that fills up stops the run at the batch it cannot write: every
// file changed has both its changes in the journal (the done marks of the
// last batch may not have reached it), every other file has its old bytes,
// none is missing, no fresh file is left beside them, and undo gives every
// file its old bytes back.
TEST_F(JpegSlimJournal, AFullJournalStopsTheRunBeforeItsFirstUnrecordedChange) {
  QStringList paths;
  for (int k = 0; k < 1500; ++k) paths << m_files.write(QStringLiteral("p%1.jpg").arg(k), jpeg(k));
  const std::map<QString, QByteArray> before = test::treeWithBytes(m_files.path());
  {
    const auto j = journal();  // made, so that its first pages exist
  }
  common::testseam::limitJournalPages(40);
  const garbage::JpegReduceResult r = garbage::ReduceJpegFiles(paths, options());
  common::testseam::limitJournalPages(0);
  EXPECT_TRUE(r.journal.stoppedByJournal);
  EXPECT_FALSE(r.journal.error.isEmpty());
  ASSERT_GT(r.reduced.size(), 0u);
  ASSERT_LT(r.reduced.size(), 1500u);
  EXPECT_EQ(r.reduced.size() + r.problems.size(), 1500u);
  {
    const auto j = journal();
    EXPECT_EQ(j->run(r.journal.run)->state, common::RunState::Stopped);
    QSet<QString> trashed, made;
    for (const common::JournalChange& c : j->changesOf(r.journal.run))
      (c.kind == common::ChangeKind::Trashed ? trashed : made) << c.path;
    EXPECT_EQ(trashed, made);
    for (const auto& [path, saved] : r.reduced) EXPECT_TRUE(trashed.contains(path)) << path.toStdString();
    for (int k = 0; k < 1500; ++k) {
      if (!trashed.contains(paths[k])) {
        EXPECT_EQ(readAll(paths[k]), jpeg(k)) << paths[k].toStdString();
      }
    }
  }
  EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden).size(), 1500);

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journal.run);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, 2 * qsizetype(r.reduced.size()));
  EXPECT_EQ(test::treeDifferences(before, test::treeWithBytes(m_files.path())), "");
}

// The command line killed in the middle of a run: the run never ended, and
// its undo gives every file its old bytes, also those whose done marks had
// not reached the journal yet.
TEST_F(JpegSlimJournal, AKilledCommandLineRunIsUndone) {
  for (int k = 0; k < 4000; ++k) m_files.write(QStringLiteral("f%1/p%2.jpg").arg(k / 500).arg(k), jpeg(k));
  const std::map<QString, QByteArray> before = test::treeWithBytes(m_files.path());
  QProcess cli;
  cli.start(test::cliPath(), {"jpegslim", m_files.path(), "--app", "--trailing", "--work-dir", m_work.path()});
  ASSERT_TRUE(cli.waitForStarted());
  // Killed once some files are done: when the trash holds a few hundred, and
  // at a point of its own each time (the count it waits for varies).
  const qsizetype at = 200 + qsizetype(QDateTime::currentMSecsSinceEpoch() % 300);
  ASSERT_TRUE(test::signalWhen(
      cli, SIGKILL, [&] { return QDir(trash("files")).entryList(QDir::Files | QDir::Hidden).size() >= at; }))
      << "the run ended before it could be killed";
  ASSERT_NE(test::treeDifferences(before, test::treeWithBytes(m_files.path())), "");

  const auto j = journal();
  const QList<common::JournalRun> runs = j->runs();
  ASSERT_FALSE(runs.isEmpty());
  EXPECT_EQ(runs.front().tool, "jpeg-slim");
  EXPECT_EQ(runs.front().state, common::RunState::Running);
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(runs.front().id);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_GT(undone.restored, 0);
  // A kill while the new content of the file under way was written leaves
  // that unfinished file (never on record) beside the others: one at most.
  std::map<QString, QByteArray> after = test::treeWithBytes(m_files.path());
  qsizetype leftOver = 0;
  for (auto it = after.begin(); it != after.end();) {
    if (QFileInfo(it->first).fileName().startsWith('.') && before.count(it->first) == 0) {
      ++leftOver;
      it = after.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_LE(leftOver, 1);
  EXPECT_EQ(test::treeDifferences(before, after), "");
}
