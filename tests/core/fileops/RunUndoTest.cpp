// The journal behind undo and history: every run recorded ahead, any earlier
// run undone while it still verifies, redo by undoing the undo, and a journal
// that is damaged, full or shared by two writers.

#include "core/common/Journal.h"
#include "core/common/RunModel.h"
#include "core/common/RunRecorder.h"
#include "core/fileops/ExplorerChanges.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "core/rename/Mp3TagWrite.h"
#include "core/rename/RenameRun.h"
#include "support/Mp3Fixture.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// Each test has a journal of its own (and a trash of its own).
class JournalRuns : public test::OwnJournalTest {
protected:
  // Runs one rename, pairing from and to by index. The log goes into the data folder rather than
  // m_files, so it never shows up among the file names the tests compare to exact lists.
  rename::RunResult renameAll(const QStringList& from, const QStringList& to) {
    rename::RunRequest request;
    request.oldPaths = from;
    request.newPaths = to;
    request.logPath = m_data.path("Protokoll.txt");
    return rename::runRename(request);
  }
  TempDir m_files;
};

// Lists only files, hidden ones included, sorted by name. Folders and the dot entries never
// appear, so the result can be compared to an exact ordered list.
QStringList namesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST_F(JournalRuns, RenameIsRecordedAndUndoneAndRedone) {
  const QString a = m_files.write("a.txt", "A"), b = m_files.write("b.txt", "B");
  // A swap: through a temporary name, all of it in the journal.
  const rename::RunResult run = renameAll({a, b}, {b, a});
  ASSERT_EQ(run.done, 2);
  ASSERT_GT(run.journalRun, 0);
  const auto j = journal();
  const std::optional<common::JournalRun> entry = j->run(run.journalRun);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->tool, "rename");
  EXPECT_EQ(entry->state, common::RunState::Finished);
  EXPECT_EQ(entry->done, 2);
  const QList<common::JournalChange> changes = j->changesOf(run.journalRun);
  ASSERT_EQ(changes.size(), 3);
  for (const common::JournalChange& c : changes) {
    EXPECT_TRUE(c.done);
    EXPECT_TRUE(c.left.known());
  }
  EXPECT_EQ(readAll(a), "B");

  // The undo reverses all three recorded changes, temporary name included, which gives restored ==
  // 3.
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(run.journalRun);
  ASSERT_TRUE(undone.started) << undone.error.toStdString();
  EXPECT_TRUE(undone.complete());
  EXPECT_EQ(undone.restored, 3);
  EXPECT_EQ(readAll(a), "A");
  EXPECT_EQ(readAll(b), "B");
  EXPECT_EQ(namesIn(m_files.path()), QStringList({"a.txt", "b.txt"}));
  // The original run now points at the run that undid it. That undo run's id is what the redo
  // below undoes.
  EXPECT_EQ(j->run(run.journalRun)->undoneBy, undone.undoRun);

  // Undoing the undo carries the run out again.
  const fileops::RunUndoOutcome redone = fileops::undoJournalRun(undone.undoRun);
  // Redoing leaves the same two names but swaps the contents back, so a holds B again.
  EXPECT_TRUE(redone.complete());
  EXPECT_EQ(readAll(a), "B");
  EXPECT_EQ(namesIn(m_files.path()), QStringList({"a.txt", "b.txt"}));
}

TEST_F(JournalRuns, EarlierRunUndoneAfterALaterOneAndRefusedWhereTheyMeet) {
  const QString a = m_files.write("a", "1"), b = m_files.write("b", "2"), c = m_files.write("c", "3");
  const rename::RunResult first = renameAll({a, b}, {m_files.path("a1"), m_files.path("b1")});
  // A later run renames a file of its own and one the first run made.
  const rename::RunResult second = renameAll({c, m_files.path("b1")}, {m_files.path("c2"), m_files.path("b2")});
  ASSERT_EQ(first.done, 2);
  ASSERT_EQ(second.done, 2);

  const auto j = journal();
  // The first run made a1 and b1, and the second run renamed b1 on to b2. So a1 can go back to a,
  // while b1 is refused for meeting the later run: 1 possible, 1 refused.
  const fileops::RunUndoPlan plan = fileops::planRunUndo(*j, first.journalRun);
  ASSERT_TRUE(plan.found);
  EXPECT_EQ(plan.possible, 1);
  ASSERT_EQ(plan.refused, 1);
  for (const fileops::UndoCheck& check : plan.items) {
    if (check.possible) continue;
    EXPECT_TRUE(check.reason.contains("later run")) << check.reason.toStdString();
  }

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(first.journalRun);
  EXPECT_EQ(undone.restored, 1);
  EXPECT_EQ(undone.refused, 1);
  EXPECT_FALSE(undone.complete());
  ASSERT_EQ(undone.problems.size(), 1);
  // The problem names b1, the path the first run left behind, not b2 where the file is now.
  EXPECT_EQ(undone.problems[0].oldPath, m_files.path("b1"));
  // a came back; b2 and c2 from the second run are untouched.
  EXPECT_EQ(namesIn(m_files.path()), QStringList({"a", "b2", "c2"}));
}

TEST_F(JournalRuns, FileReplacedSinceIsLeftAlone) {
  const QString a = m_files.write("a", "1");
  const rename::RunResult run = renameAll({a}, {m_files.path("z")});
  ASSERT_EQ(run.done, 1);
  // Another program puts a different file under the new name.
  ASSERT_TRUE(QFile::rename(m_files.path("z"), m_files.path("z.old")));
  m_files.write("z", "someone else's");
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(run.journalRun);
  EXPECT_EQ(undone.restored, 0);
  EXPECT_EQ(undone.refused, 1);
  EXPECT_EQ(readAll(m_files.path("z")), "someone else's");
  EXPECT_FALSE(QFileInfo::exists(a));
}

TEST_F(JournalRuns, TrashedItemsComeBackFromTheTrash) {
  QStringList paths;
  // Gives 150 files spread over folders d0, d1 and d2, named copy.bin followed by their index,
  // e.g. d1/copy.bin4.
  for (int k = 0; k < 150; ++k) paths << m_files.write(QStringLiteral("d%1/copy.bin").arg(k % 3) + QString::number(k), QByteArray::number(k));
  common::RunRecorder recorder;
  ASSERT_TRUE(recorder.begin("duplicates", {m_files.path()}).ok);
  // The run is built by hand: one Trashed step per path, whose item number is its position among
  // the steps.
  common::RunExecution exec;
  for (const QString& p : paths) {
    common::RunStep s;
    s.kind = common::ChangeKind::Trashed;
    s.from = s.itemFrom = p;
    s.item = exec.steps.size();
    exec.steps << s;
  }
  exec.itemCount = exec.steps.size();
  exec.journal = &recorder;
  // The trash entry name that moveToTrash reports is stored in s.to. The recorded change therefore
  // holds where in the trash each file went.
  exec.act = [](common::RunStep& s) {
    QString entry;
    const platform::OpResult r = platform::moveToTrash(s.from, &entry);
    s.to = entry;
    return r;
  };
  const common::RunOutcome out = common::executeRun(exec, {});
  ASSERT_EQ(out.done, paths.size());
  for (const QString& p : paths) ASSERT_FALSE(QFileInfo::exists(p));

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(out.journalRun);
  EXPECT_TRUE(undone.complete());
  EXPECT_EQ(undone.restored, paths.size());
  for (const QString& p : paths) EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
  // The trash lives under this test's data folder. An empty info folder there means no file's
  // trash record is left once everything came back.
  const QString trashInfo = m_data.path("Trash/info");
  EXPECT_TRUE(QDir(trashInfo).isEmpty());
}

TEST_F(JournalRuns, FullJournalStopsTheRunBeforeItsFirstUnrecordedChange) {
  QStringList from, to;
  for (int k = 0; k < 3000; ++k) {
    from << m_files.write(QStringLiteral("file-with-a-long-name-%1.txt").arg(k), "x");
    to << m_files.path(QStringLiteral("renamed-with-a-long-name-%1.txt").arg(k));
  }
  {
    const auto j = journal();  // made, so that its first pages exist
  }
  // Forty pages cannot hold 3000 changes with long paths, so the run must stop somewhere in the
  // middle.
  common::testseam::limitJournalPages(40);
  const rename::RunResult run = renameAll(from, to);
  // The cap is lifted straight after the run, before any ASSERT can return early, so it does not
  // outlive this run.
  common::testseam::limitJournalPages(0);
  EXPECT_TRUE(run.stoppedByLog);
  ASSERT_GT(run.done, 0);
  ASSERT_LT(run.done, 3000);
  // Every file renamed is in the journal as done, and nothing else was renamed.
  const auto j = journal();
  qsizetype recorded = 0;
  for (const common::JournalChange& c : j->changesOf(run.journalRun)) recorded += c.done ? 1 : 0;
  // Changes are written ahead of the renames. The count of done records therefore equals the files
  // renamed, and no renamed file lacks a record.
  EXPECT_EQ(recorded, run.done);
  EXPECT_EQ(namesIn(m_files.path()).filter("renamed-").size(), run.done);
  EXPECT_EQ(j->run(run.journalRun)->state, common::RunState::Stopped);
}

TEST_F(JournalRuns, DamagedJournalIsSetAsideAndANewOneWorks) {
  const QString path = common::Journal::defaultPath();
  QFile damaged(path);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // Writes the SQLite header text, then a NUL and 4000 filler bytes. The file starts like a
  // database but is not a usable one.
  damaged.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4000, '\x7f'));
  damaged.close();
  const QString a = m_files.write("a", "1");
  const rename::RunResult run = renameAll({a}, {m_files.path("b")});
  EXPECT_EQ(run.done, 1);
  EXPECT_FALSE(run.refused);
  // The damaged file is moved aside next to the journal path under a journal.sqlite.damaged- name,
  // exactly once, and a new journal takes its place.
  const QStringList aside = QDir(QFileInfo(path).path()).entryList({"journal.sqlite.damaged-*"});
  ASSERT_EQ(aside.size(), 1);
  const auto j = journal();
  // The new journal holds only the rename just made.
  EXPECT_EQ(j->runs().size(), 1);
}

TEST_F(JournalRuns, LinkInPlaceOfTheJournalIsNotFollowed) {
  const QString victim = m_files.write("victim", "keep me");
  const QString path = common::Journal::defaultPath();
  QFile::remove(path);
  // A symbolic link now stands where the journal goes. Opening must fail rather than write through
  // it, and the linked file keeps its content.
  ASSERT_TRUE(QFile::link(victim, path));
  common::Journal j;
  EXPECT_FALSE(j.open().ok);
  EXPECT_EQ(readAll(victim), "keep me");
}

TEST_F(JournalRuns, TwoWritersAtOnceLoseNothing) {
  constexpr int kRuns = 20, kChanges = 50;
  // Each writer opens 20 runs. Each run writes its 50 changes ahead in one batch, marks each of
  // them done and finishes with 50 done.
  const auto writer = [&](const QString& tool) {
    for (int r = 0; r < kRuns; ++r) {
      common::RunRecorder rec;
      ASSERT_TRUE(rec.begin(tool, {}).ok) << rec.error().toStdString();
      QList<common::JournalChange> batch;
      for (int k = 0; k < kChanges; ++k)
        batch.append({0, common::ChangeKind::Moved, QStringLiteral("/x/%1/%2").arg(tool).arg(k), "/y/z", {}, {}, false, {}});
      ASSERT_TRUE(rec.writeAhead(batch).ok) << rec.error().toStdString();
      for (const common::JournalChange& c : batch) rec.markDone(c.id, QString());
      ASSERT_TRUE(rec.finish(common::RunState::Finished, kChanges, 0).ok);
    }
  };
  // Both writers use the one journal at the same time. Afterwards all 40 runs must be there, each
  // with 50 changes, all done.
  std::thread one(writer, QStringLiteral("window"));
  std::thread two(writer, QStringLiteral("cli"));
  one.join();
  two.join();
  const auto j = journal();
  const QList<common::JournalRun> runs = j->runs();
  ASSERT_EQ(runs.size(), 2 * kRuns);
  for (const common::JournalRun& r : runs) {
    EXPECT_EQ(r.changes, kChanges);
    qsizetype done = 0;
    for (const common::JournalChange& c : j->changesOf(r.id)) done += c.done ? 1 : 0;
    EXPECT_EQ(done, kChanges);
  }
}

TEST_F(JournalRuns, FindsWhereAFileWent) {
  const QString a = m_files.write("holiday.jpg", "1");
  const QString sub = m_files.mkdir("sorted");
  rename::RunRequest request;
  request.oldPaths = {a};
  request.newPaths = {sub + "/2024-holiday.jpg"};
  request.mode = rename::TargetMode::Move;
  request.targetDirectory = sub + "/";
  request.logPath = m_data.path("Protokoll.txt");
  const rename::RunResult run = rename::runRename(request);
  ASSERT_EQ(run.done, 1);
  const auto j = journal();
  // "HOLIDAY" matches the recorded holiday.jpg path, so the search ignores case. The single hit
  // carries the old path, the new target and its run.
  const QList<common::FoundChange> found = j->findChanges("HOLIDAY");
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].change.path, a);
  EXPECT_EQ(found[0].change.target, sub + "/2024-holiday.jpg");
  EXPECT_EQ(found[0].run, run.journalRun);
  // A term made of the SQL LIKE wildcards % and _ must find nothing among the recorded paths.
  EXPECT_TRUE(j->findChanges("100%_").isEmpty());
}

TEST_F(JournalRuns, PruneKeepsTheNewestRuns) {
  const auto j = journal();
  for (int r = 0; r < 12; ++r) {
    const qint64 id = j->beginRun("rename", {});
    QList<common::JournalChange> batch{{0, common::ChangeKind::Moved, "/a/b", "/a/c", {}, {}, false, {}}};
    ASSERT_TRUE(j->writeBatch(id, batch, {}).ok);
  }
  // All 12 runs were just made, so the age limit removes none.
  EXPECT_EQ(j->prune(90, 0), 0);  // no limit of runs, none older than 90 days
  // With at most 5 runs kept, the 7 oldest of the 12 go. The survivors keep their change.
  EXPECT_EQ(j->prune(90, 5), 7);
  const QList<common::JournalRun> left = j->runs();
  ASSERT_EQ(left.size(), 5);
  EXPECT_EQ(j->changesOf(left.front().id).size(), 1);

  // A new run prunes by the limits the settings gave.
  const common::JournalLimits before = common::journalLimits();
  common::setJournalLimits({0, 3});
  common::RunRecorder recorder;
  ASSERT_TRUE(recorder.begin("rename", {}));
  // Beginning a run prunes by the set limits: 5 runs plus the new one would be 6, and the limit of
  // 3 leaves 3. The old limits are put back so later runs are not pruned.
  common::setJournalLimits(before);
  EXPECT_EQ(j->runs().size(), 3);
}

TEST_F(JournalRuns, NamesThatAreNotUtf8ComeBackUnchanged) {
  // The name holds a raw byte that is not valid UTF-8 on its own. It is built from native bytes,
  // so the file is created under exactly those bytes.
  const QString raw = platform::pathFromNative(QByteArray("caf\xe9.txt"));
  const QString a = m_files.path(raw);
  ASSERT_TRUE(platform::writeFileSafely(a, "x"));
  const rename::RunResult run = renameAll({a}, {m_files.path("cafe.txt")});
  ASSERT_EQ(run.done, 1);
  const auto j = journal();
  // The journal gives back the very same path, so undo can recreate the name byte for byte.
  EXPECT_EQ(j->changesOf(run.journalRun).at(0).path, a);
  EXPECT_TRUE(fileops::undoJournalRun(run.journalRun).complete());
  EXPECT_TRUE(platform::entryExists(a));
  ::unlink(platform::nativePath(a).constData());  // a name the temporary folder cannot remove
}

}  // namespace

namespace {

// The command line killed at a random moment of a rename: the journal of the
// run that never ended still brings every renamed file back.
TEST_F(JournalRuns, KilledCommandLineRunIsUndoneFromTheJournal) {
  constexpr int kFiles = 6000;
  QStringList before;
  for (int k = 0; k < kFiles; ++k) {
    // Zero-padded names f00000 to f05999 sort in the order they were made, and every renamed name
    // gains a leading x.
    const QString name = QStringLiteral("f%1.txt").arg(k, 5, 10, QLatin1Char('0'));
    m_files.write(name, QByteArray::number(k));
    before << name;
  }
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Points the child process's data folder at this test's data folder, so the command line writes
  // the journal the test then reads.
  env.insert("XDG_DATA_HOME", m_data.path());
  p.setProcessEnvironment(env);
  p.start(vantorim::test::cliPath(), {"rename", "--mode", "insert", "--text", "x", "--position", "0", "--log",
                                      m_data.path("Protokoll.txt"), m_files.path()});
  ASSERT_TRUE(p.waitForStarted());
  // Killed once some files carry their new names (or, on a fast machine, at the end).
  for (int tries = 0; tries < 20000; ++tries) {
    if (p.state() == QProcess::NotRunning) break;
    const QStringList now = namesIn(m_files.path());
    if (!now.isEmpty() && now.last().startsWith('x')) break;
    QThread::usleep(200);
  }
  ::kill(pid_t(p.processId()), SIGKILL);
  p.waitForFinished();
  // The number of renamed files at the moment of the kill is what the undo must bring back
  // exactly.
  const qsizetype renamed = namesIn(m_files.path()).filter(QRegularExpression("^x")).size();

  const auto j = journal();
  const QList<common::JournalRun> runs = j->runs();
  ASSERT_EQ(runs.size(), 1);
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(runs.front().id);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, renamed);
  EXPECT_EQ(namesIn(m_files.path()), before);
}

}  // namespace

namespace {

// Items whose names are not UTF-8 are copied and moved under their real
// bytes, and undo brings them back.
TEST_F(JournalRuns, ExplorerChangesKeepNamesThatAreNotUtf8) {
  const QString src = m_files.mkdir("src"), dst = m_files.mkdir("dst");
  // Builds names from native bytes holding a raw byte that is not valid UTF-8, one for a file and
  // one for a folder.
  const QString file = platform::pathFromNative(platform::nativePath(src) + "/latin1-\xe4.txt");
  const QString folder = platform::pathFromNative(platform::nativePath(src) + "/dir-\xfc");
  ASSERT_TRUE(platform::writeFileSafely(file, "A"));
  ASSERT_EQ(::mkdir(platform::nativePath(folder).constData(), 0755), 0);
  // Checks existence with access() on native bytes, so the test sees the exact names on disk
  // without converting through QString.
  const auto there = [&](const QByteArray& relative) {
    return ::access((platform::nativePath(m_files.path()) + '/' + relative).constData(), F_OK) == 0;
  };
  // false copies and true moves. The copy must leave both originals in src.
  const fileops::ExplorerRunResult copy = fileops::transferInto({file, folder}, dst, false);
  EXPECT_EQ(copy.done, 2);
  EXPECT_TRUE(copy.failures.isEmpty());
  EXPECT_TRUE(there("dst/latin1-\xe4.txt") && there("src/latin1-\xe4.txt"));
  EXPECT_TRUE(there("dst/dir-\xfc") && there("src/dir-\xfc"));
  EXPECT_TRUE(fileops::undoJournalRun(copy.journalRun).complete());
  EXPECT_TRUE(!there("dst/dir-\xfc") && !there("dst/latin1-\xe4.txt"));
  // The same folder is then moved. Its undo must put it back under its original bytes.
  const fileops::ExplorerRunResult move = fileops::transferInto({folder}, dst, true);
  EXPECT_EQ(move.done, 1);
  EXPECT_TRUE(there("dst/dir-\xfc") && !there("src/dir-\xfc"));
  EXPECT_TRUE(fileops::undoJournalRun(move.journalRun).complete());
  EXPECT_TRUE(there("src/dir-\xfc") && !there("dst/dir-\xfc"));
}

// A run cancelled after k items has done exactly those, on record: undo takes them back.
TEST_F(JournalRuns, ExplorerRunCancelledAfterKItemsIsUndoneWhole) {
  const QString src = m_files.mkdir("src"), dst = m_files.mkdir("dst");
  QStringList files;
  for (int i = 0; i < 6; ++i) files << m_files.write(QStringLiteral("src/f%1.txt").arg(i), "x");
  struct Case {
    const char* what;
    std::function<fileops::ExplorerRunResult(const common::RunHooks&)> run;
  } cases[] = {
      {"copy", [&](const common::RunHooks& h) { return fileops::transferInto(files, dst, false, h); }},
      {"move", [&](const common::RunHooks& h) { return fileops::transferInto(files, dst, true, h); }},
      {"trash", [&](const common::RunHooks& h) { return fileops::trashItems(files, h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic_bool cancel{false};
    common::RunHooks hooks;
    hooks.cancel = &cancel;
    qsizetype reported = 0;
    // Cancelling as soon as two items are reported stops each run after exactly 2. The last
    // reported count is also 2.
    hooks.onProgress = [&](qsizetype done, qsizetype) {
      reported = done;
      if (done >= 2) cancel = true;
    };
    const fileops::ExplorerRunResult r = c.run(hooks);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.done, 2);
    EXPECT_EQ(reported, 2);
    // The cases share the same six files. Each undo must restore src fully and empty dst before
    // the next case starts.
    EXPECT_TRUE(fileops::undoJournalRun(r.journalRun).complete());
    EXPECT_EQ(QDir(src).entryList(QDir::Files).size(), 6);
    EXPECT_TRUE(QDir(dst).entryList(QDir::Files).isEmpty());
  }
}

// The explorer's copy, move, trash, new folder and rename are runs in the
// journal: each undone brings the folder back as it was.
TEST_F(JournalRuns, ExplorerChangesAreRunsThatUndo) {
  const QString src = m_files.mkdir("src"), dst = m_files.mkdir("dst");
  const QString a = m_files.write("src/a.txt", "A"), b = m_files.write("src/b.txt", "B");
  const QString sub = m_files.mkdir("src/sub");
  // A b.txt already in dst makes the copy of b fail, which gives the copy case 2 done and 1
  // failed.
  m_files.write("dst/b.txt", "other");
  // Records every entry below m_files with its content, or <dir> for folders, sorted. Comparing
  // snapshots covers names and contents alike.
  const auto snapshot = [&] {
    QStringList all;
    QDirIterator it(m_files.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString p = it.next();
      all << p + "=" + (QFileInfo(p).isFile() ? QString::fromUtf8(readAll(p)) : QStringLiteral("<dir>"));
    }
    all.sort();
    return all;
  };
  const QStringList start = snapshot();
  struct Case {
    const char* what;
    std::function<fileops::ExplorerRunResult()> run;
    qsizetype done;
    qsizetype failed;
  };
  // The cases run in order on the same tree. Each one with work done is undone before the next, so
  // every case starts from the same state.
  const Case cases[] = {
      {"copy (b is taken)", [&] { return fileops::transferInto({a, b, sub}, dst, false); }, 2, 1},
      {"move", [&] { return fileops::transferInto({a, sub}, dst, true); }, 2, 0},
      {"folder into itself", [&] { return fileops::transferInto({src}, sub, true); }, 0, 1},
      {"trash", [&] { return fileops::trashItems({a, sub}); }, 2, 0},
      {"new folder", [&] { return fileops::createFolder(src, "Neuer Ordner"); }, 1, 0},
      {"rename", [&] { return fileops::renameItem(a, "c.txt"); }, 1, 0},
      {"rename onto a taken name", [&] { return fileops::renameItem(a, "b.txt"); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fileops::ExplorerRunResult r = c.run();
    EXPECT_FALSE(r.refused) << r.error.toStdString();
    EXPECT_EQ(r.done, c.done);
    EXPECT_EQ(r.failures.size(), c.failed);
    // A run that did nothing leaves no journal run, so there is nothing to undo.
    if (r.done == 0) {
      EXPECT_EQ(r.journalRun, 0);
      continue;
    }
    EXPECT_NE(snapshot(), start);
    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journalRun);
    EXPECT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error : undone.problems[0].reason).toStdString();
    EXPECT_EQ(snapshot(), start);
  }
  // A new name containing a slash is refused as a whole rather than failing item by item.
  EXPECT_TRUE(fileops::renameItem(a, "x/y").refused);
}

}  // namespace

namespace {

// Tags written into MP3 files: undo puts each file's old bytes back, and
// takes away a tag that was appended.
TEST_F(JournalRuns, TagWritesAreUndoneToTheByte) {
  const QByteArray plain = vantorim::test::mp3Audio();
  const QString bare = m_files.write("bare.mp3", plain);
  const QString tagged = m_files.write("tagged.mp3", plain);
  rename::AlbumTags first;
  first.titles = {"x"};
  // tagged already carries a tag before the run, so its undo must restore those earlier bytes, not
  // the plain audio.
  ASSERT_EQ(rename::writeAlbumTags({tagged}, first).written, 1);
  const QByteArray taggedBefore = readAll(tagged);

  rename::AlbumTags album;
  album.album = "Album";
  album.titles = {"One", "Two"};
  const rename::TagWriteResult r = rename::writeAlbumTags({bare, tagged}, album);
  ASSERT_EQ(r.written, 2);
  ASSERT_GT(r.journalRun, 0);
  EXPECT_NE(readAll(tagged), taggedBefore);
  // bare grew by 128 bytes, the size of an ID3v1 tag appended at the end of the file.
  EXPECT_EQ(readAll(bare).size(), plain.size() + 128);

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journalRun);
  EXPECT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error : undone.problems[0].reason).toStdString();
  // Undo cuts the appended tag off bare and puts tagged back to its bytes from before the run.
  EXPECT_EQ(readAll(bare), plain);
  EXPECT_EQ(readAll(tagged), taggedBefore);

  // A tag changed by another program after the run is left alone.
  const rename::TagWriteResult again = rename::writeAlbumTags({tagged}, album);
  ASSERT_EQ(again.written, 1);
  // Changing the title through a separate tag object after the run means the file no longer
  // matches the run. The undo refuses and leaves these bytes as they are.
  formats::TID3Tag other;
  ASSERT_TRUE(other.setFileName(tagged));
  other.setTitle("changed");
  ASSERT_TRUE(other.write());
  const QByteArray changed = readAll(tagged);
  const fileops::RunUndoOutcome refused = fileops::undoJournalRun(again.journalRun);
  EXPECT_EQ(refused.refused, 1);
  EXPECT_EQ(readAll(tagged), changed);
}

}  // namespace
