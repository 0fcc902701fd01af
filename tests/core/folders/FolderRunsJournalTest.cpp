// The folder series, the folder tree and the folder-tree file as runs of the
// journal: every folder (and the file) on record and undone from the journal
// with everything back, a folder that received a file since left alone with
// the folders above it, a full journal stopping the run before its first
// unrecorded folder, and a command line killed in the middle undone whole.

#include "core/common/Journal.h"
#include "core/common/RunRecorder.h"
#include "core/fileops/RunUndo.h"
#include "core/folders/FolderSeries.h"
#include "core/folders/FolderStructure.h"
#include "core/formats/FolderTree.h"
#include "support/SignalWhen.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <csignal>
#include <functional>
#include <optional>
#include <tuple>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;
using common::ChangeKind;

namespace {

class FolderRunsJournal : public test::OwnJournalTest {
protected:
  // The done changes of a run, by kind.
  QMap<ChangeKind, qsizetype> doneKinds(qint64 run) {
    QMap<ChangeKind, qsizetype> n;
    for (const common::JournalChange& c : journal()->changesOf(run))
      if (c.done) ++n[c.kind];
    return n;
  }
  QSet<QString> doneFolders(qint64 run) {
    QSet<QString> out;
    for (const common::JournalChange& c : journal()->changesOf(run))
      if (c.done && c.kind == ChangeKind::CreatedFolder) out << c.path;
    return out;
  }
  QSet<QString> foldersIn(const QString& folder) const {
    QSet<QString> out;
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
      out << folder + u'/' + name;
    return out;
  }
  qsizetype entriesIn(const QString& folder) const {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
  }
  qint64 newestRun() {
    const QList<common::JournalRun> runs = journal()->runs();
    return runs.isEmpty() ? 0 : runs.front().id;
  }
  TempDir m_files;
};

formats::FolderTree flatTree(int count) {
  formats::FolderTree tree;
  for (int k = 0; k < count; ++k) tree.root().addChild(QStringLiteral("d%1").arg(k, 5, 10, QLatin1Char('0')));
  return tree;
}

}  // namespace

// Each run undone from the journal leaves the files folder exactly as before:
// the folders made are gone, existing folders and their files stay, a file
// written over is back with its old bytes. Counts are exact.
TEST_F(FolderRunsJournal, EachRunIsUndoneFromTheJournalWithEverythingBack) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<qint64()> run;  // the journal's run
    QMap<ChangeKind, qsizetype> changes;
  };
  const Case cases[] = {
      {"series beside an existing folder and a file",
       [&] {
         m_files.write("t/Fotos03/keep.txt", "kept");
         m_files.write("t/Fotos02", "a file where a folder would go");
       },
       [&] {
         const folders::SeriesOutcome o = folders::createSeries(folders::planSeries(m_files.path("t"), {"Fotos", "", 1, 12, true}));
         EXPECT_EQ(o.created, 10);
         EXPECT_EQ(o.existed, 1);
         EXPECT_EQ(o.failures.size(), 1);
         return o.journalRun;
       },
       {{ChangeKind::CreatedFolder, 10}}},
      {"series below folders that are missing",
       [] {},
       [&] {
         const folders::SeriesOutcome o = folders::createSeries(folders::planSeries(m_files.path("new/deeper"), {"F", "", 1, 3, false}));
         EXPECT_EQ(o.created, 3);
         EXPECT_TRUE(o.failures.isEmpty());
         return o.journalRun;
       },
       {{ChangeKind::CreatedFolder, 5}}},
      {"tree over an existing branch",
       [&] { m_files.write("target/Bilder/keep.txt", "kept"); },
       [&] {
         formats::FolderTree tree;
         formats::FolderNode* bilder = tree.root().addChild("Bilder");
         bilder->addChild("2004");
         bilder->addChild("2005");
         tree.root().addChild("Texte")->addChild("a")->addChild("b");
         const folders::StructureOutcome o = folders::createStructure(tree, m_files.path("target"));
         EXPECT_EQ(o.created, 5);
         EXPECT_EQ(o.existed, 1);
         EXPECT_TRUE(o.failures.isEmpty());
         return o.journalRun;
       },
       {{ChangeKind::CreatedFolder, 5}}},
      {"new folder-tree file",
       [] {},
       [&] {
         QString error;
         EXPECT_TRUE(formats::saveFolderTreeFile(m_files.path("Tree.ord"), flatTree(3), error)) << error.toStdString();
         EXPECT_EQ(readAll(m_files.path("Tree.ord")), "d00000\r\nd00001\r\nd00002\r\n");
         return newestRun();
       },
       {{ChangeKind::CreatedFile, 1}}},
      {"folder-tree file written over",
       [&] { m_files.write("Tree.ord", "old tree\r\n"); },
       [&] {
         QString error;
         EXPECT_TRUE(formats::saveFolderTreeFile(m_files.path("Tree.ord"), flatTree(2), error)) << error.toStdString();
         EXPECT_EQ(readAll(m_files.path("Tree.ord")), "d00000\r\nd00001\r\n");
         return newestRun();
       },
       {{ChangeKind::Trashed, 1}, {ChangeKind::CreatedFile, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QDir(m_files.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(m_files.path()));
    c.prepare();
    const QStringList before = test::tree(m_files.path());
    const QByteArray oldTree = readAll(m_files.path("Tree.ord"));
    const qsizetype trashed = entriesIn(m_data.path("Trash/files"));
    const qint64 run = c.run();
    ASSERT_NE(run, 0);
    EXPECT_TRUE(test::tree(m_files.path()) != before || readAll(m_files.path("Tree.ord")) != oldTree);
    EXPECT_EQ(doneKinds(run), c.changes);
    qsizetype total = 0;
    for (const qsizetype n : c.changes) total += n;

    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(run);
    EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
    EXPECT_EQ(undone.restored, total);
    EXPECT_EQ(test::tree(m_files.path()), before);
    EXPECT_EQ(readAll(m_files.path("Tree.ord")), oldTree);
    // A file the run made goes to the trash; the one it wrote over came back from there.
    EXPECT_EQ(entriesIn(m_data.path("Trash/files")) - trashed, c.changes.value(ChangeKind::CreatedFile));
  }
}

// A run that has nothing to make leaves the journal's history alone.
TEST_F(FolderRunsJournal, NothingToMakeBeginsNoRun) {
  m_files.mkdir("t/A1");
  m_files.mkdir("t/Bilder");
  EXPECT_EQ(folders::createSeries(folders::planSeries(m_files.path("t"), {"A", "", 1, 1, false})).journalRun, 0);
  formats::FolderTree tree;
  tree.root().addChild("Bilder");
  tree.root().addChild("..");
  const folders::StructureOutcome o = folders::createStructure(tree, m_files.path("t"));
  EXPECT_EQ(o.journalRun, 0);
  EXPECT_EQ(o.failures.size(), 1);
  EXPECT_TRUE(journal()->runs().isEmpty());
}

// A folder the user put a file into after the run stays, and so do the
// folders above it; the rest goes.
TEST_F(FolderRunsJournal, UndoLeavesAFolderThatGotAFileAndTheFoldersAboveIt) {
  formats::FolderTree tree;
  formats::FolderNode* texte = tree.root().addChild("Texte");
  texte->addChild("a")->addChild("b");
  texte->addChild("c");
  tree.root().addChild("Bilder");
  const folders::StructureOutcome o = folders::createStructure(tree, m_files.path());
  ASSERT_EQ(o.created, 5);
  m_files.write("Texte/a/b/new.txt", "since");
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(o.journalRun);
  EXPECT_EQ(undone.restored, 2);  // Texte/c and Bilder
  EXPECT_EQ(undone.refused, 3);   // b holds a file: b, a and Texte stay
  EXPECT_EQ(test::tree(m_files.path()), (QStringList{"Texte/", "Texte/a/", "Texte/a/b/", "Texte/a/b/new.txt"}));
}

// A creation that fails leaves the folders below it untried, and each is
// listed; the folders beside it are made.
TEST_F(FolderRunsJournal, AFolderThatCannotBeMadeLeavesItsSubfoldersUntried) {
  const QString work = m_files.mkdir("work");
  const QString locked = m_files.mkdir("work/locked");
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  formats::FolderTree tree;
  tree.root().addChild("locked")->addChild("inner")->addChild("deeper");
  tree.root().addChild("open");
  // "locked" exists, so "inner" is planned and its making fails. The journal
  // of the user that runs it lies in the tree too.
  const std::optional<QByteArray> result = test::runUnprivileged(m_files.path(), [&] {
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_files.path("data")));
    const folders::StructureOutcome o = folders::createStructure(tree, work);
    QByteArray r = QByteArray::number(o.created);
    for (const common::ItemFailure& f : o.failures) r += '\n' + f.oldPath.toUtf8() + '|' + f.reason.toUtf8();
    return r;
  });
  ASSERT_TRUE(result.has_value());
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QList<QByteArray> lines = result->split('\n');
  ASSERT_EQ(lines.size(), 3) << result->toStdString();
  EXPECT_EQ(lines[0], "1");
  EXPECT_TRUE(lines[1].startsWith(m_files.path("work/locked/inner|").toUtf8())) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith(m_files.path("work/locked/inner/deeper|").toUtf8())) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].contains("not tried")) << lines[2].toStdString();
  EXPECT_EQ(test::tree(work), (QStringList{"locked/", "open/"}));
}

// A link another account planted on the way to the target is never followed:
// nothing is made in the folder it points at, and each folder fails.
TEST_F(FolderRunsJournal, ALinkAnotherAccountPlantedIsNotFollowed) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  const QString victim = m_files.mkdir("victim");
  m_files.mkdir("shared");
  ASSERT_TRUE(test::plantForeignLink(victim, m_files.path("shared/group")));
  const folders::SeriesOutcome series =
      folders::createSeries(folders::planSeries(m_files.path("shared/group"), {"F", "", 1, 3, false}));
  EXPECT_EQ(series.created, 0);
  EXPECT_EQ(series.failures.size(), 3);
  const folders::StructureOutcome made = folders::createStructure(flatTree(2), m_files.path("shared/group"));
  EXPECT_EQ(made.created, 0);
  EXPECT_EQ(made.failures.size(), 2);
  EXPECT_EQ(entriesIn(victim), 0);
}

// A journal that fills up stops the run before the first folder it could not
// record: every folder made is a done change, and undo removes them all.
TEST_F(FolderRunsJournal, AFullJournalStopsBeforeTheFirstUnrecordedFolder) {
  struct Case {
    const char* what;
    std::function<std::tuple<qint64, qsizetype, bool>()> run;  // journal run, folders made, stopped
  };
  const QString target = m_files.path("t");
  const Case cases[] = {
      {"series",
       [&] {
         const folders::SeriesOutcome o =
             folders::createSeries(folders::planSeries(target, {"Serie", "", 1, 3000, true}));
         EXPECT_FALSE(o.journalError.isEmpty());
         return std::tuple{o.journalRun, qsizetype(o.created), o.stoppedByJournal};
       }},
      {"tree",
       [&] {
         const folders::StructureOutcome o = folders::createStructure(flatTree(3000), target);
         EXPECT_FALSE(o.journalError.isEmpty());
         return std::tuple{o.journalRun, qsizetype(o.created), o.stoppedByJournal};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QDir(m_data.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(m_data.path()));
    ASSERT_TRUE(QDir(target).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(target));
    {
      const auto j = journal();  // made, so that its first pages exist
    }
    common::testseam::limitJournalPages(40);
    const auto [run, made, stopped] = c.run();
    common::testseam::limitJournalPages(0);
    EXPECT_TRUE(stopped);
    ASSERT_GT(made, 0);
    ASSERT_LT(made, 3000);
    const QSet<QString> recorded = doneFolders(run);
    EXPECT_EQ(recorded, foldersIn(target));
    EXPECT_EQ(recorded.size(), made);
    EXPECT_EQ(journal()->run(run)->state, common::RunState::Stopped);

    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(run);
    EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
    EXPECT_EQ(undone.restored, made);
    EXPECT_EQ(entriesIn(target), 0);
  }
}

// The command line killed in the middle of a series or a tree: the run never
// ended, and its undo removes every folder it made, also those whose done
// mark had not reached the journal yet.
TEST_F(FolderRunsJournal, AKilledCommandLineRunIsUndone) {
  const QString target = m_files.path("t");
  const QString treeFile = m_files.path("flat.ord");
  struct Case {
    const char* what;
    QStringList args;
  };
  const Case cases[] = {
      {"folder-series", {"folder-series", target, "--base", "S", "--start", "1", "--end", "30000", "--yes"}},
      {"ord --create", {"ord", "--create", target, treeFile}},
  };
  QString error;
  ASSERT_TRUE(formats::saveFolderTreeFile(treeFile, flatTree(30000), error)) << error.toStdString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QDir(target).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(target));
    m_files.write("t/keep/file.txt", "kept");
    const QStringList before = test::tree(target);
    QProcess cli;
    cli.start(test::cliPath(), c.args);
    ASSERT_TRUE(cli.waitForStarted());
    // Killed once some folders are made: when the target holds a few hundred.
    ASSERT_TRUE(test::signalWhen(cli, SIGKILL, [&] { return entriesIn(target) >= 300; }))
        << "the run ended before it could be killed";
    const qsizetype made = entriesIn(target) - 1;
    ASSERT_GT(made, 0);

    const QList<common::JournalRun> runs = journal()->runs();
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_EQ(runs.front().state, common::RunState::Running);
    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(runs.front().id);
    EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
    EXPECT_EQ(undone.restored, made);
    EXPECT_EQ(test::tree(target), before);
  }
}

// A signal stops the command line between folders: it exits 130 or 143, the
// run ends cancelled in the journal, and its undo removes what it made.
TEST_F(FolderRunsJournal, ASignalStopsTheCommandLineBetweenFolders) {
  const QString target = m_files.path("t");
  const std::pair<int, int> stops[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& [sig, status] : stops) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(QDir(target).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(target));
    QProcess cli;
    cli.start(test::cliPath(), {"folder-series", target, "--base", "S", "--start", "1", "--end", "30000", "--yes"});
    ASSERT_TRUE(cli.waitForStarted());
    ASSERT_TRUE(test::signalWhen(cli, sig, [&] { return entriesIn(target) >= 300; }))
        << "the run ended before the signal";
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), status);
    const qsizetype made = entriesIn(target);
    ASSERT_GT(made, 0);
    ASSERT_LT(made, 30000);
    const QList<common::JournalRun> runs = journal()->runs();
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_EQ(runs.front().state, common::RunState::Cancelled);
    EXPECT_EQ(runs.front().done, made);
    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(runs.front().id);
    EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
    EXPECT_EQ(undone.restored, made);
    EXPECT_EQ(entriesIn(target), 0);
  }
}
