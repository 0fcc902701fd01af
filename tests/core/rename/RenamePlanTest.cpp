// Rename runs that never strand a file: shifts, swaps, cycles, conflicts,
// interrupted runs and their undo, on real temporary folders.

#include "core/platform/NativePath.h"
#include "core/rename/GeneralRules.h"
#include "core/rename/RenameRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <fcntl.h>
#include <unistd.h>

using namespace vantorim::rename;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// Every file below `root` with its content, by relative path (log files excluded).
QMap<QString, QByteArray> snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  QDir dir(root);
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) files.insert(name, readAll(root + '/' + name));
  return files;
}

struct Series {
  TempDir dir;
  QString folder;
  QString log;
  QStringList oldPaths, newPaths;
  Series() : folder(dir.mkdir("f")), log(dir.path("Protokoll.txt")) {}
  QString file(int k) const { return folder + QStringLiteral("/f%1.txt").arg(k); }
  void addFile(int k) { dir.write(QStringLiteral("f/f%1.txt").arg(k), QByteArray::number(k)); }
  void rename(int from, int to) {
    oldPaths << file(from);
    newPaths << file(to);
  }
  RunRequest request() const { return {oldPaths, newPaths, TargetMode::Rename, log}; }
};

TEST(RenamePlan, ShiftByOneInBothDirectionsAndUndo) {
  for (const bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    Series s;
    constexpr int kFiles = 1000;
    for (int k = 1; k <= kFiles; ++k) s.addFile(k);
    for (int k = 1; k <= kFiles; ++k) s.rename(k, up ? k + 1 : k - 1);  // f1 -> f2 ... or f1 -> f0 ...
    const auto before = snapshot(s.folder);
    const RenamePlan plan = planRename(s.request());
    EXPECT_FALSE(plan.hasConflicts());
    EXPECT_EQ(plan.cycles, 0);
    const RunResult r = runPlan(s.request(), plan);
    EXPECT_EQ(r.done, kFiles);
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_TRUE(r.undoPossible);
    for (int k = 1; k <= kFiles; ++k) ASSERT_EQ(readAll(s.file(up ? k + 1 : k - 1)), QByteArray::number(k));
    EXPECT_FALSE(QFileInfo::exists(s.file(up ? 1 : kFiles)));

    const UndoResult u = undoRename(s.log);
    EXPECT_EQ(u.restored, kFiles);
    EXPECT_EQ(u.failed, 0);
    EXPECT_EQ(snapshot(s.folder), before);
  }
}

TEST(RenamePlan, SwapAndThreeCycleThroughTemporaryNameAndUndo) {
  struct Case {
    const char* what;
    QList<std::pair<int, int>> renames;
  };
  const Case cases[] = {
      {"swap", {{1, 2}, {2, 1}}},
      {"3-cycle", {{1, 2}, {2, 3}, {3, 1}}},
      {"cycle with a chain into it", {{4, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Series s;
    for (const auto& [from, to] : c.renames) {
      s.addFile(from);
      s.rename(from, to);
    }
    const auto before = snapshot(s.folder);
    const RenamePlan plan = planRename(s.request());
    EXPECT_FALSE(plan.hasConflicts());
    EXPECT_EQ(plan.cycles, 1);
    const RunResult r = runPlan(s.request(), plan);
    EXPECT_EQ(r.done, c.renames.size());
    EXPECT_TRUE(r.failures.isEmpty());
    for (const auto& [from, to] : c.renames) EXPECT_EQ(readAll(s.file(to)), QByteArray::number(from));
    EXPECT_EQ(snapshot(s.folder).size(), before.size());  // no temporary name left behind
    // The temporary steps are in the log too.
    EXPECT_EQ(r.log.size(), 2 * (c.renames.size() + 1));

    const UndoResult u = undoRename(s.log);
    EXPECT_EQ(u.failed, 0);
    EXPECT_EQ(snapshot(s.folder), before);
  }
}

TEST(RenamePlan, TargetTakenOutsideIsFlaggedAndTheRunChangesNothing) {
  Series s;
  for (int k = 1; k <= 3; ++k) s.addFile(k);
  s.addFile(5);  // not part of the run
  s.rename(1, 2);
  s.rename(2, 3);
  s.rename(3, 5);  // taken from outside: then f2 -> f3 and f1 -> f2 cannot go either
  const auto before = snapshot(s.folder);
  const RenamePlan plan = planRename(s.request());
  ASSERT_EQ(plan.entries.size(), 3);
  EXPECT_EQ(plan.entries[2].issue, PlanIssue::TakenOutside);
  EXPECT_FALSE(plan.entries[2].reason.isEmpty());
  EXPECT_EQ(plan.conflicts, 3);
  EXPECT_TRUE(plan.hasConflicts());
  // The engine run reports every stopped entry and changes nothing.
  const RunResult r = runPlan(s.request(), plan);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(r.failures.size(), 3);
  EXPECT_FALSE(r.undoPossible);  // nothing was renamed
  EXPECT_EQ(snapshot(s.folder), before);
}

TEST(RenamePlan, SameTargetTwiceAndFileListedTwice) {
  Series s;
  s.addFile(1);
  s.addFile(2);
  s.rename(1, 7);
  s.rename(2, 7);
  s.rename(1, 8);
  const RenamePlan plan = planRename(s.request());
  EXPECT_EQ(plan.entries[0].issue, PlanIssue::None);
  EXPECT_EQ(plan.entries[1].issue, PlanIssue::SameTarget);
  EXPECT_EQ(plan.entries[2].issue, PlanIssue::ListedTwice);
  EXPECT_EQ(plan.conflicts, 2);
}

// A plan of many entries is checked in slices on several cores: a chain and a
// swap reaching across the whole list, and every kind of conflict far from
// the entry it clashes with, come out as in a small plan.
TEST(RenamePlan, LargePlanSeesConflictsAndChainsAcrossTheWholeList) {
  Series s;
  s.dir.write("f/keep.txt", "not renamed");
  const QString f = s.folder + '/';
  QMap<QString, PlanIssue> expected;  // old path -> issue, for the entries that clash
  const auto add = [&](const QString& from, const QString& to) {
    s.oldPaths << from;
    s.newPaths << to;
  };
  constexpr int kShift = 12000;
  for (int k = 0; k < kShift; ++k) {
    if (k == 3) add(f + "a.txt", f + "b.txt");
    if (k == 11990) add(f + "b.txt", f + "a.txt");  // swaps with the entry near the start
    if (k == 6000) add(f + "x.txt", f + "sub/y.txt");
    if (k == 9000) add(f + "y.txt", f + "keep.txt");
    if (k == 10000) add(s.file(5), f + "z.txt");   // f5 stands near the start too
    if (k == 10500) add(f + "w.txt", s.file(2));   // f1 -> f2 comes first
    s.rename(k, k + 1);
  }
  const RenamePlan plan = planRename(s.request());
  QMap<QString, PlanIssue> found;
  for (const PlannedEntry& e : plan.entries)
    if (e.isConflict()) found.insert(e.oldPath, e.issue);
  expected[f + "x.txt"] = PlanIssue::InvalidName;
  expected[f + "y.txt"] = PlanIssue::TakenOutside;
  expected[s.file(5)] = PlanIssue::ListedTwice;
  expected[f + "w.txt"] = PlanIssue::SameTarget;
  EXPECT_EQ(found, expected);
  EXPECT_EQ(plan.conflicts, 4);
  EXPECT_EQ(plan.cycles, 1);
  // Every entry once, the swap's first one twice (to and from its temporary name);
  // each file of the shift after the one whose name it takes.
  EXPECT_EQ(plan.steps.size(), std::size_t(plan.entries.size() - 4 + 1));
  QMap<QString, std::size_t> stepOf;  // old path -> position of its step
  for (std::size_t k = 0; k < plan.steps.size(); ++k) stepOf.insert(plan.entries[plan.steps[k].entry].oldPath, k);
  for (int k = 0; k + 1 < kShift; ++k) ASSERT_GT(stepOf.value(s.file(k)), stepOf.value(s.file(k + 1))) << k;
}

TEST(RenameUndo, ChainIsUndoneInOneStep) {
  TempDir dir;
  const QString one = dir.write("1.txt", "one"), x = dir.write("x.txt", "x");
  const QString log = dir.path("Protokoll.txt");
  // 1.txt -> 0.txt, then x.txt -> 1.txt: a chain in one run.
  const RunResult r = runRename({{x, one}, {one, dir.path("0.txt")}, TargetMode::Rename, log});
  ASSERT_EQ(r.done, 2);
  EXPECT_EQ(readAll(dir.path("0.txt")), "one");
  EXPECT_EQ(readAll(one), "x");
  const UndoResult u = undoRename(log);
  EXPECT_EQ(u.restored, 2);
  EXPECT_EQ(readAll(one), "one");
  EXPECT_EQ(readAll(x), "x");
  EXPECT_FALSE(QFileInfo::exists(dir.path("0.txt")));
}

TEST(RenameUndo, RecreatesRemovedSourceFolders) {
  TempDir dir;
  const QString a = dir.write("src/deep/a.txt", "A");
  const QString log = dir.path("Protokoll.txt");
  RunRequest req{{a}, {dir.path("dest/a.txt")}, TargetMode::Move, log};
  req.targetDirectory = dir.path("dest/");
  ASSERT_EQ(runRename(req).done, 1);
  ASSERT_TRUE(QDir(dir.path("src")).removeRecursively());
  const UndoResult u = undoRename(log);
  EXPECT_EQ(u.restored, 1);
  EXPECT_EQ(readAll(a), "A");
}

TEST(RenameRun, CancelledAfterKFilesUndoRestoresExactlyThose) {
  Series s;
  constexpr int kFiles = 300, kStop = 117;
  for (int k = 1; k <= kFiles; ++k) s.addFile(k);
  s.dir.write("outside.txt", "untouched");
  for (int k = 1; k <= kFiles; ++k) s.rename(k, k + 1);
  const auto before = snapshot(s.folder);
  std::atomic_bool cancel = false;
  RunRequest req = s.request();
  req.hooks.cancel = &cancel;
  req.hooks.onProgress = [&](qsizetype done, qsizetype) {
    if (done == kStop) cancel = true;
  };
  const RunResult r = runRename(req);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.done, kStop);
  EXPECT_EQ(r.log.size(), 2 * kStop);
  // The log holds exactly the pairs done, though more were recorded ahead.
  QStringList lines = QString::fromUtf8(readAll(s.log)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.takeLast(), vantorim::common::kLogEndLine);  // the run ended: nothing recorded ahead is left
  EXPECT_EQ(lines, r.log);
  const UndoResult u = undoRename(s.log);
  EXPECT_EQ(u.restored, kStop);
  EXPECT_EQ(u.failed, 0);
  EXPECT_EQ(snapshot(s.folder), before);
  EXPECT_EQ(readAll(s.dir.path("outside.txt")), "untouched");
}

// A second run stopped before it changed anything leaves the first run's log,
// whose undo brings back the names from before the first run; a second run
// that changed files always replaces it (see the interrupted runs).
TEST(RenameRun, SecondRunInterruptedNeverUndoesTheFirst) {
  Series s;
  for (int k = 1; k <= 5; ++k) s.addFile(k);
  QStringList olds, firsts, seconds;
  for (int k = 1; k <= 5; ++k) {
    olds << s.file(k);
    firsts << s.folder + QStringLiteral("/A%1.txt").arg(k);
    seconds << s.folder + QStringLiteral("/B%1.txt").arg(k);
  }
  ASSERT_EQ(runRename({olds, firsts, TargetMode::Rename, s.log}).done, 5);
  const auto afterFirst = snapshot(s.folder);
  std::atomic_bool cancel = true;  // stopped before its first file
  RunRequest second{firsts, seconds, TargetMode::Rename, s.log};
  second.hooks.cancel = &cancel;
  const RunResult r = runRename(second);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(snapshot(s.folder), afterFirst);
  EXPECT_EQ(undoRename(s.log).restored, 5);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(QFileInfo::exists(s.file(k)));
}

TEST(RenameRun, LinkedOrForeignLogIsRefusedBeforeAnythingChanges) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  const QString precious = dir.write("precious.txt", "my notes\nnot a log\n");
  const QString link = dir.path("Protokoll.txt");
  ASSERT_EQ(::symlink(precious.toUtf8().constData(), link.toUtf8().constData()), 0);
  for (const QString& log : {link, precious}) {
    SCOPED_TRACE(log.toStdString());
    const RunResult r = runRename({{a}, {dir.path("b.txt")}, TargetMode::Rename, log});
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.logError.isEmpty());
    EXPECT_EQ(r.done, 0);
    EXPECT_EQ(readAll(a), "A");
    EXPECT_EQ(readAll(precious), "my notes\nnot a log\n");
  }
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(RenameRun, NonUtf8NameRenamedAndUndone) {
  TempDir dir;
  const QByteArray rawOld = QFile::encodeName(dir.path("")) + "caf\xe9.txt";  // Latin-1 byte, not UTF-8
  const int fd = ::open(rawOld.constData(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "C", 1), 1);
  ::close(fd);
  const QString oldPath = vantorim::platform::pathFromNative(rawOld);
  ASSERT_TRUE(vantorim::platform::holdsRawBytes(oldPath));
  const QString newPath = dir.path("cafe.txt");
  const QString log = dir.path("Protokoll.txt");
  const RunResult r = runRename({{oldPath}, {newPath}, TargetMode::Rename, log});
  ASSERT_EQ(r.done, 1);
  EXPECT_EQ(readAll(newPath), "C");
  EXPECT_TRUE(readAll(log).startsWith(rawOld + "\r\n"));  // the real bytes are logged
  EXPECT_EQ(undoRename(log).restored, 1);
  EXPECT_EQ(::access(rawOld.constData(), F_OK), 0);
  EXPECT_FALSE(QFileInfo::exists(newPath));
}

TEST(RenameRun, Mode8WithAndWithoutOldExtension) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "all files" : "old extension only");
    TempDir dir;
    const QString a = dir.write("a.txt", "a"), b = dir.write("b.doc", "b");
    NameLists lists{{a, b}, {a, b}, {}};
    GeneralParams p;
    p.mode = GeneralMode::Extension;
    p.oldExtension = "*.txt";
    p.newExtension = "*.md";
    p.changeAllExtensions = all;
    RuleState state;
    ASSERT_EQ(applyGeneralRule(p, {}, lists, state).message, Message::None);
    const RunResult r = runRename(runRequestFor(lists, {}, dir.path("Protokoll.txt")));
    EXPECT_EQ(r.done, all ? 2 : 1);
    EXPECT_TRUE(QFileInfo::exists(dir.path("a.md")));
    EXPECT_EQ(QFileInfo::exists(dir.path("b.md")), all);
    EXPECT_EQ(QFileInfo::exists(b), !all);
  }
}

}  // namespace

namespace {

// Every file and folder below `root`, files with their content.
QMap<QString, QByteArray> tree(const QString& root) {
  QMap<QString, QByteArray> entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    entries.insert(path.mid(root.size()), it.fileInfo().isDir() ? QByteArray("<dir>") : readAll(path));
  }
  return entries;
}

}  // namespace

// A folder and what lies in it on one list: the entries inside are planned on
// the folder's new name and go after it, so no old folder is made again and the
// undo brings every name back.
TEST(RenamePlan, EntriesInsideARenamedFolderGoAfterItOnItsNewName) {
  TempDir dir;
  const QString work = dir.mkdir("work");
  dir.write("work/album/a.txt", "a");
  dir.write("work/album/b.txt", "b");
  dir.write("work/album/disc/c.txt", "c");
  const QString log = dir.path("Protokoll.txt");
  const QString f = work + "/album";
  const auto before = tree(work);
  // Inner entries first, as a list may hold them; b.txt keeps its name.
  const RunRequest request{{f + "/disc/c.txt", f + "/a.txt", f + "/b.txt", f + "/disc", f},
                           {f + "/disc/C.txt", f + "/A.txt", f + "/b.txt", f + "/disc 1", work + "/Album 2001"},
                           TargetMode::Rename,
                           log};
  const RenamePlan plan = planRename(request);
  ASSERT_FALSE(plan.hasConflicts()) << plan.entries[0].reason.toStdString();
  const QString g = work + "/Album 2001";
  EXPECT_EQ(plan.entries[0].oldPath, g + "/disc 1/c.txt");
  EXPECT_EQ(plan.entries[0].newPath, g + "/disc 1/C.txt");
  EXPECT_EQ(plan.entries[1].oldPath, g + "/a.txt");
  EXPECT_EQ(plan.entries[1].newPath, g + "/A.txt");
  EXPECT_EQ(plan.entries[2].issue, PlanIssue::Unchanged);
  EXPECT_EQ(plan.entries[3].oldPath, g + "/disc");
  EXPECT_EQ(plan.entries[4].oldPath, f);
  // The folder first, then what lies in it, the innermost last.
  std::vector<qsizetype> order;
  for (const PlannedStep& step : plan.steps) order.push_back(step.entry);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order.front(), 4);
  EXPECT_EQ(order.back(), 0);

  const RunResult r = runPlan(request, plan);
  EXPECT_EQ(r.done, 4);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(f));  // the old folder is not made again
  EXPECT_EQ(readAll(g + "/A.txt"), "a");
  EXPECT_EQ(readAll(g + "/b.txt"), "b");
  EXPECT_EQ(readAll(g + "/disc 1/C.txt"), "c");

  const UndoResult u = undoRename(log);
  EXPECT_EQ(u.restored, 4);
  EXPECT_EQ(u.failed, 0);
  EXPECT_EQ(tree(work), before);
}

// What lies in a renamed folder is checked where it is now, and it stays when
// the folder cannot be renamed.
TEST(RenamePlan, EntriesInsideARenamedFolderAreCheckedWhereTheyAre) {
  TempDir dir;
  const QString f = dir.mkdir("album");
  dir.write("album/a.txt", "a");
  dir.write("album/c.txt", "taken");  // the new name of a.txt, beside it
  dir.write("album/b.txt", "b");
  const QString g = dir.path("renamed");
  RunRequest request{{f, f + "/a.txt", f + "/b.txt"}, {g, f + "/c.txt", f + "/d.txt"}, TargetMode::Rename, {}};
  RenamePlan plan = planRename(request);
  EXPECT_EQ(plan.entries[0].issue, PlanIssue::None);
  EXPECT_EQ(plan.entries[1].issue, PlanIssue::TakenOutside);
  EXPECT_EQ(plan.entries[2].issue, PlanIssue::None);
  EXPECT_EQ(plan.entries[2].oldPath, g + "/b.txt");

  dir.mkdir("renamed");  // now the folder's own new name is taken
  plan = planRename(request);
  EXPECT_EQ(plan.entries[0].issue, PlanIssue::TakenOutside);
  EXPECT_EQ(plan.entries[2].issue, PlanIssue::FolderStays);
  EXPECT_EQ(plan.entries[2].oldPath, f + "/b.txt");
  EXPECT_EQ(plan.conflicts, 3);
}
