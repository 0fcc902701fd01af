// Attribute changes, sorting into folders and the artist sort as runs of the
// journal: every change written ahead, undone from the journal (the mode to
// the last bit, the times to the nanosecond, files back before their folders
// go), refused where the item was changed since, stopped by a full journal and
// complete after a kill.

#include "core/common/Journal.h"
#include "core/common/RunRecorder.h"
#include "core/fileops/ArtistSort.h"
#include "core/fileops/AttributeRun.h"
#include "core/fileops/AttributeState.h"
#include "core/fileops/FileSorting.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileMode.h"
#include "core/platform/FileTimes.h"
#include "support/Mp3Fixture.h"
#include "support/JournalFixture.h"
#include "support/FolderListing.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

using namespace vantorim;
using namespace vantorim::fileops;
using vantorim::test::TempDir;
using vantorim::test::tree;

namespace {

// Each test has a journal (and a trash) of its own.
class JournalledToolRuns : public test::OwnJournalTest {
protected:
  qsizetype doneChanges(qint64 run, common::ChangeKind kind) {
    qsizetype n = 0;
    for (const common::JournalChange& c : journal()->changesOf(run)) n += c.done && c.kind == kind ? 1 : 0;
    return n;
  }
  TempDir m_files;
};

struct Item {
  const char* name;
  unsigned mode;  // permission bits set before the run
  bool folder;
};

std::uint32_t permissions(const QString& path) { return platform::readMode(path).value_or(0) & 07777; }

}  // namespace

// Every permission bit (set-id and sticky too) and the exact instants come
// back from the journal, and the run's changes hold the state before and after.
TEST_F(JournalledToolRuns, AttributeRunUndoneFromTheJournalRestoresEveryModeBitAndExactTimes) {
  const Item items[] = {{"shared.txt", 0664, false}, {"tool", 04755, false}, {"private", 0600, false},
                        {"drop", 01777, true},       {"group", 02770, true}};
  QStringList paths;
  QList<platform::FileTimes> before;
  for (const Item& i : items) {
    const QString p = i.folder ? m_files.mkdir(i.name) : m_files.write(i.name, "x");
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), i.mode), 0);
    ASSERT_EQ(permissions(p), i.mode) << i.name;
    ASSERT_TRUE(platform::setFileTimes(p, platform::FileTime{1234567890, 123456789},
                                       platform::FileTime{1300000000, 987654321}).ok);
    before << *platform::readFileTimes(p);
    paths << p;
  }
  AttributeSettings s;
  s.mode = AttributeMode::All;
  s.attributes = platform::AttrReadOnly | platform::AttrHidden;
  const AttributeRunOutcome run = runAttributeChange(paths, s, m_files.path("Protokoll.txt"), {});
  ASSERT_EQ(run.done, 5);
  ASSERT_GT(run.journalRun, 0);
  for (const QString& p : paths) {
    EXPECT_EQ(permissions(p) & 0222, 0u) << p.toStdString();
    EXPECT_NE(platform::readFileTimes(p)->lastWrite.seconds, 1234567890) << p.toStdString();
  }
  // One change per item, its states readable.
  const QList<common::JournalChange> changes = journal()->changesOf(run.journalRun);
  ASSERT_EQ(changes.size(), 5);
  for (const common::JournalChange& c : changes) {
    EXPECT_EQ(c.kind, common::ChangeKind::Attributes);
    EXPECT_TRUE(c.done);
    const auto b = decodeAttributeState(c.before), a = decodeAttributeState(c.after);
    ASSERT_TRUE(b && a);
    EXPECT_EQ(b->lastWrite, (platform::FileTime{1234567890, 123456789}));
    EXPECT_TRUE(a->mode && a->lastWrite && a->hidden && *a->hidden);
  }

  const RunUndoOutcome undo = undoJournalRun(run.journalRun);
  EXPECT_TRUE(undo.complete()) << (undo.problems.isEmpty() ? std::string() : undo.problems[0].reason.toStdString());
  EXPECT_EQ(undo.restored, 5);
  for (qsizetype k = 0; k < paths.size(); ++k) {
    SCOPED_TRACE(items[k].name);
    EXPECT_EQ(permissions(paths[k]), items[k].mode);
    const platform::FileTimes now = *platform::readFileTimes(paths[k]);
    EXPECT_EQ(now.lastWrite, before[k].lastWrite);
    EXPECT_EQ(now.lastAccess, before[k].lastAccess);
    EXPECT_EQ(platform::readAttributes(paths[k]) & platform::AttrHidden, 0u);
  }
  // The undo is a run of its own, which can be undone again.
  const RunUndoOutcome redo = undoJournalRun(undo.undoRun);
  EXPECT_TRUE(redo.complete());
  EXPECT_EQ(permissions(paths[0]), 0444u);
}

// A file whose mode or times were changed after the run is left alone, with
// the reason; the others come back.
TEST_F(JournalledToolRuns, AttributeUndoRefusesAnItemChangedSince) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> change;
  };
  const Case cases[] = {
      {"mode", [](const QString& p) { ::chmod(QFile::encodeName(p).constData(), 0640); }},
      {"write time", [](const QString& p) { platform::setFileTimes(p, platform::FileTime{1500000000, 1}, std::nullopt); }},
      {"replaced", [](const QString& p) {
         QFile::remove(p);
         QFile f(p);
         (void)f.open(QIODevice::WriteOnly);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString changed = dir.write("changed.txt", "x"), kept = dir.write("kept.txt", "y");
    for (const QString& p : {changed, kept}) ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0664), 0);
    AttributeSettings s;
    s.mode = AttributeMode::All;
    s.attributes = platform::AttrReadOnly;
    const AttributeRunOutcome run = runAttributeChange({changed, kept}, s, dir.path("Protokoll.txt"), {});
    ASSERT_EQ(run.done, 2);
    c.change(changed);
    const std::uint32_t modeAfterChange = permissions(changed);
    const RunUndoOutcome undo = undoJournalRun(run.journalRun);
    EXPECT_FALSE(undo.complete());
    EXPECT_EQ(undo.refused, 1);
    EXPECT_EQ(undo.restored, 1);
    ASSERT_EQ(undo.problems.size(), 1);
    EXPECT_TRUE(undo.problems[0].reason.contains("changed since") || undo.problems[0].reason.contains("not the file"))
        << undo.problems[0].reason.toStdString();
    EXPECT_EQ(permissions(changed), modeAfterChange);
    EXPECT_EQ(permissions(kept), 0664u);
  }
}

// A few hundred files sorted into date and initial folders (the target root
// made by the run too) come back from the journal, and every folder goes.
TEST_F(JournalledToolRuns, SortUndoneFromTheJournalBringsEveryFileBackAndRemovesItsFolders) {
  for (const SortCriterion criterion : {SortCriterion::InitialCharacter, SortCriterion::FileDate}) {
    SCOPED_TRACE(int(criterion));
    TempDir dir;
    QStringList files;
    for (int i = 0; i < 300; ++i) {
      const QString f = dir.write(QStringLiteral("in/%1%2.txt").arg(QChar(u'a' + i % 26)).arg(i), QByteArray::number(i));
      ASSERT_TRUE(platform::setFileTimes(f, platform::FileTime{1600000000 + (i % 9) * 86400 * 40, 0}, std::nullopt).ok);
      files << f;
    }
    const QStringList in = tree(dir.path("in"));
    SortSettings s;
    s.criterion = criterion;
    s.targetRoot = dir.path("out/sorted");  // neither folder is there yet
    const SortOutcome run = runSort(planSort(files, s), false, dir.path("Protokoll.txt"), {});
    ASSERT_EQ(run.done, 300);
    ASSERT_GT(run.journalRun, 0);
    EXPECT_EQ(doneChanges(run.journalRun, common::ChangeKind::Moved), 300);
    EXPECT_EQ(doneChanges(run.journalRun, common::ChangeKind::CreatedFolder), run.createdFolders.size());
    EXPECT_EQ(run.createdFolders.first(), dir.path("out"));
    EXPECT_TRUE(tree(dir.path("in")).isEmpty());

    const RunUndoOutcome undo = undoJournalRun(run.journalRun);
    EXPECT_TRUE(undo.complete()) << (undo.problems.isEmpty() ? std::string() : undo.problems[0].reason.toStdString());
    EXPECT_EQ(undo.restored, 300 + run.createdFolders.size());
    EXPECT_EQ(tree(dir.path("in")), in);
    EXPECT_FALSE(QFileInfo::exists(dir.path("out")));
  }
}

// The artist sort is a run of its own name, undone the same way.
TEST_F(JournalledToolRuns, ArtistSortIsAJournalledRunUndoneFilesFirst) {
  QStringList files;
  const char* const artists[] = {"Queen", "Abba", "Yes"};
  for (int i = 0; i < 9; ++i)
    files << m_files.write(QStringLiteral("in/s%1.mp3").arg(i), test::mp3With(artists[i % 3], "Song"));
  const ArtistSortPlan plan = planArtistSort(files, m_files.path("out"));
  const SortOutcome run = runSort(plan.plan, false, m_files.path("log.txt"), {});
  ASSERT_EQ(run.done, 9);
  EXPECT_EQ(journal()->run(run.journalRun)->tool, "artist-sort");
  const RunUndoOutcome undo = undoJournalRun(run.journalRun);
  EXPECT_TRUE(undo.complete());
  for (const QString& f : files) EXPECT_TRUE(QFileInfo::exists(f));
  EXPECT_FALSE(QFileInfo::exists(m_files.path("out")));
}

// A journal that cannot grow stops the sort before the first change it could
// not record: every file moved is on record as done, no other moved.
TEST_F(JournalledToolRuns, FullJournalStopsTheSortBeforeItsFirstUnrecordedChange) {
  QStringList files;
  for (int k = 0; k < 3000; ++k)
    files << m_files.write(QStringLiteral("in/%1-file-with-a-long-name-%2.txt").arg(QChar(u'a' + k % 26)).arg(k), "x");
  {
    const auto j = journal();  // made, so that its first pages exist
  }
  SortSettings s;
  s.targetRoot = m_files.path("out");
  const SortPlan plan = planSort(files, s);
  common::testseam::limitJournalPages(40);
  const SortOutcome run = runSort(plan, false, m_files.path("Protokoll.txt"), {});
  common::testseam::limitJournalPages(0);
  EXPECT_TRUE(run.stoppedByLog);
  EXPECT_TRUE(run.journalFailed);
  ASSERT_GT(run.done, 0);
  ASSERT_LT(run.done, 3000);
  EXPECT_EQ(doneChanges(run.journalRun, common::ChangeKind::Moved), run.done);
  qsizetype moved = 0;
  for (const QString& entry : tree(m_files.path("out"))) moved += entry.endsWith(".txt") ? 1 : 0;
  EXPECT_EQ(moved, run.done);
  EXPECT_EQ(QDir(m_files.path("in")).entryList(QDir::Files).size(), 3000 - run.done);
  EXPECT_EQ(journal()->run(run.journalRun)->state, common::RunState::Stopped);

  const RunUndoOutcome undo = undoJournalRun(run.journalRun);
  EXPECT_TRUE(undo.complete());
  EXPECT_EQ(QDir(m_files.path("in")).entryList(QDir::Files).size(), 3000);
  EXPECT_TRUE(tree(m_files.path("out")).isEmpty()) << tree(m_files.path("out")).mid(0, 5).join(' ').toStdString();
}

// The command-line sort killed part-way: the journal's run never ended, and
// its undo brings back every file moved, the last ones not yet marked done
// included, and removes the folders.
TEST_F(JournalledToolRuns, KilledCommandLineSortIsUndoneFromTheJournal) {
  constexpr int kFiles = 5000;
  const QString in = m_files.mkdir("in");
  for (int i = 0; i < kFiles; ++i) {
    QFile f(QStringLiteral("%1/%2%3.txt").arg(in).arg(QLatin1Char("0123456789abcdefghijklmnopqrstuvwxyz"[i % 36])).arg(i));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString out = m_files.path("out");
  const QString log = m_files.path("Protokoll.txt");
  QProcess sort;
  sort.start(test::cliPath(), {"sort", "--by", "initial", "-r", in, "--to", out, "--log", log});
  ASSERT_TRUE(sort.waitForStarted());
  // Killed once a good part of the files moved (a batch or more is on record).
  while (sort.state() == QProcess::Running && QFileInfo(log).size() < 40000) QThread::usleep(200);
  QThread::usleep(2000);
  if (sort.state() == QProcess::Running) ::kill(pid_t(sort.processId()), SIGKILL);
  ASSERT_TRUE(sort.waitForFinished(60000));
  const qsizetype left = QDir(in).entryList(QDir::Files).size();
  ASSERT_LT(left, kFiles);
  // The folders there now are the target root and the group folders, all made by the run.
  const qsizetype folders = 1 + tree(out).filter(QRegularExpression("/$")).size();

  const QList<common::JournalRun> runs = journal()->runs(1);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].tool, "sort");
  EXPECT_EQ(runs[0].state, common::RunState::Running);  // it never ended
  // Moves done but not marked yet (their marks go with the next batch) count too.
  EXPECT_LE(doneChanges(runs[0].id, common::ChangeKind::Moved), kFiles - left);
  EXPECT_EQ(fileops::newestUndoableRun(*journal()), runs[0].id);
  const RunUndoOutcome undo = undoJournalRun(runs[0].id);
  EXPECT_TRUE(undo.complete()) << (undo.problems.isEmpty() ? std::string() : undo.problems[0].reason.toStdString());
  EXPECT_EQ(QDir(in).entryList(QDir::Files).size(), kFiles);
  EXPECT_EQ(undo.restored, kFiles - left + folders);
  EXPECT_FALSE(QFileInfo::exists(out)) << tree(out).mid(0, 5).join(' ').toStdString();
}
