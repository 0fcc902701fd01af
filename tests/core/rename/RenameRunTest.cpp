// The rename run, its log and undo, and gathering, on real temporary folders.

#include "core/rename/GeneralRules.h"
#include "core/rename/Gathering.h"
#include "core/rename/RenameRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantorim::rename;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

bool exists(const QString& p) { return QFileInfo::exists(p); }

// Both files are given the same new name. The first rename wins and the second is reported as a
// failure. The log folder "log/" does not exist beforehand, so the run must create it before it
// writes the record.
TEST(RenameRun, SameNewNameTwiceFailsSecondAndLogsOnlyFirst) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A"), b = dir.write("b.txt", "B");
  const QString log = dir.path("log/Protokoll.txt");
  RunRequest req{{a, b}, {dir.path("same.txt"), dir.path("same.txt")}, TargetMode::Rename, log};
  int reported = 0;
  // The hook runs once for each failing file and gets that file's old path. Counting the calls
  // shows that only b failed.
  req.hooks.onFailure = [&](const RunFailure& f) {
    ++reported;
    EXPECT_EQ(f.oldPath, b);
  };
  const RunResult r = runRename(req);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(readAll(dir.path("same.txt")), "A");
  EXPECT_EQ(readAll(b), "B");
  EXPECT_TRUE(r.undoPossible);
  // The record holds only the pair that was carried out: old path, then new path, then the end
  // line. Each line is UTF-8 and ends in CRLF.
  EXPECT_EQ(readAll(log), (a + "\r\n" + dir.path("same.txt") + "\r\n%end\r\n").toUtf8());
}

// In copy mode the originals stay in place, so there is nothing to rename back. The previous run's
// pairs in the log are replaced by the end line alone. A copy onto an existing file fails instead
// of overwriting it.
TEST(RenameRun, CopyWritesEmptyLogAndNoUndo) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  dir.write("dest/taken.txt", "old");
  const QString log = dir.write("Protokoll.txt", "/previous/run/a\r\n/previous/run/b\r\n");
  RunRequest req{{a, a}, {dir.path("dest/new.txt"), dir.path("dest/taken.txt")}, TargetMode::Copy, log};
  // The destination is given with a trailing slash, the form checkTarget produces (see "/x"
  // becoming "/x/" below).
  req.targetDirectory = dir.path("dest/");
  const RunResult r = runRename(req);
  EXPECT_FALSE(r.undoPossible);
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(r.failures.size(), 1);
  EXPECT_EQ(readAll(dir.path("dest/taken.txt")), "old");  // never overwritten
  EXPECT_EQ(readAll(a), "A");
  EXPECT_EQ(readAll(log), QByteArray(vantorim::common::kLogEndLine) + "\r\n");  // empty: nothing to undo
}

// The upper-case rule turns "a.txt" into "A.txt": the extension stays as it was. The move keeps
// the subfolder relative to the recursion root src/. So src/sub/a.txt goes to dest/sub/A.txt, and
// the run has to create dest/sub.
TEST(RenameRun, MoveCreatesMissingSubfolders) {
  TempDir dir;
  const QString a = dir.write("src/sub/a.txt", "A");
  NameLists lists{{a}, {a}, dir.path("src/")};
  GeneralParams p;
  p.mode = GeneralMode::Case;
  p.caseKind = CaseKind::Upper;
  RuleState state;
  // applyGeneralRule writes the new names into lists.newPaths in place; Message::None means the
  // rule was accepted.
  ASSERT_EQ(applyGeneralRule(p, {TargetMode::Move, dir.path("dest")}, lists, state).message, Message::None);
  const RunResult r = runRename(runRequestFor(lists, {TargetMode::Move, dir.path("dest")}, dir.path("Protokoll.txt")));
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(readAll(dir.path("dest/sub/A.txt")), "A");
  EXPECT_FALSE(exists(a));

  // The undo reads the log this run just wrote and moves the file back to src/sub.
  const UndoResult u = undoRename(dir.path("Protokoll.txt"));
  EXPECT_EQ(u.restored, 1);
  EXPECT_EQ(readAll(a), "A");
}

// A new name comes from the user's text (base name, replacement, insert text,
// own date): it must never lead into another folder, and neither it nor the
// old path may hold what would break a log line. Such a file fails like one
// that cannot be renamed; nothing changes on disk and nothing is logged.
TEST(RenameRun, NamesThatLeaveTheirPlaceOrBreakTheLogFail) {
  // Each case gives the old name below src/ and the new path below the temporary folder, and says
  // whether the file should end up renamed.
  struct Case {
    const char* what;
    TargetMode mode;
    QString oldName;  // below src/ (src/sub/ is the recursion root's subfolder)
    QString newPath;  // below the temporary folder
    bool renamed;
  };
  // QChar(0) is built by hand because a NUL inside a string literal would end the literal when it
  // becomes a QString.
  const QString nul(QChar(0));
  // The "mended" case passes because line breaks in an old name are escaped in the log, so they
  // cannot split a record line. In the copy case the relative folder sub/ is allowed, but the
  // extra x/ is not.
  const Case cases[] = {
      {"plain rename", TargetMode::Rename, "a.txt", "src/b.txt", true},
      {"slash in the name", TargetMode::Rename, "a.txt", "src/07/03/2004 a.txt", false},
      {"name climbing up", TargetMode::Rename, "a.txt", "src/../a.txt", false},
      {"name that is a parent", TargetMode::Rename, "a.txt", "src/..", false},
      {"empty name", TargetMode::Rename, "a.txt", "src/", false},
      {"line feed in the name", TargetMode::Rename, "a.txt", "src/a\nb.txt", false},
      {"carriage return in the name", TargetMode::Rename, "a.txt", "src/a\rb.txt", false},
      {"NUL in the name", TargetMode::Rename, "a.txt", "src/b" + nul + ".txt", false},
      {"line feed in the old name (mended)", TargetMode::Rename, "x\ny.txt", "src/b.txt", true},
      {"move into the destination", TargetMode::Move, "a.txt", "dest/b.txt", true},
      {"move keeps the relative folder", TargetMode::Move, "sub/a.txt", "dest/sub/b.txt", true},
      {"move with a slash in the name", TargetMode::Move, "a.txt", "dest/x/b.txt", false},
      {"move outside the destination", TargetMode::Move, "a.txt", "elsewhere/b.txt", false},
      {"copy with a slash in the name", TargetMode::Copy, "sub/a.txt", "dest/sub/x/b.txt", false},
  };
  // Each case gets a fresh temporary folder, so nothing one case creates can hide a stray folder
  // in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString from = dir.write("src/" + c.oldName, "A");
    const QString to = dir.path(c.newPath);
    // The destination and the recursion root are set for every case, so the move and copy cases
    // can check that a new name stays inside dest/ and keeps its folder relative to src/.
    RunRequest req{{from}, {to}, c.mode, dir.path("Protokoll.txt")};
    req.targetDirectory = dir.path("dest/");
    req.recursionRoot = dir.path("src/");
    QStringList reported;
    req.hooks.onFailure = [&](const RunFailure& f) { reported << f.oldPath; };
    const RunResult r = runRename(req);
    EXPECT_EQ(r.done, c.renamed ? 1 : 0);
    // A rejected name is reported exactly once, with the source path; an accepted one reports
    // nothing.
    EXPECT_EQ(reported, c.renamed ? QStringList() : QStringList{from});
    if (!c.renamed) {
      EXPECT_FALSE(r.failures.value(0).reason.isEmpty());
      EXPECT_EQ(readAll(from), "A");
      // The in-memory log of the run stays empty: a failed file is never recorded.
      EXPECT_TRUE(r.log.isEmpty());
      // No folder was made for the name: only src/ and its file remain.
      QStringList entries;
      // These are folders a rejected name would have produced if the run made folders before
      // checking the name, for example src/07 from "07/03/2004 a.txt".
      for (const QString& sub : {QString("src/07"), QString("dest"), QString("elsewhere"), QString("src/a")})
        if (exists(dir.path(sub))) entries << sub;
      EXPECT_TRUE(entries.isEmpty()) << entries.join(",").toStdString();
    } else {
      EXPECT_EQ(readAll(to), "A");
      // The accepted cases are renames and moves, so the source must be gone afterwards.
      EXPECT_EQ(exists(from), c.mode == TargetMode::Copy);
    }
  }
}

// A new name equal to the old one is counted as unchanged. It is not a failure, and it adds no
// pair to the log.
TEST(RenameRun, UnchangedNamesAreNeitherRenamedNorFailures) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  const RunResult r = runRename({{a}, {a}, TargetMode::Rename, dir.path("log.txt")});
  EXPECT_EQ(r.unchanged, 1);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_TRUE(r.log.isEmpty());
}

// A plain file stands where the log folder should be, so the log cannot be created. The run is
// refused before any file is touched, and undo is not offered.
TEST(RenameRun, UnwritableLogRefusesTheRun) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  dir.write("blocker", "a file where the log folder should be");
  const RunResult r = runRename({{a}, {dir.path("b.txt")}, TargetMode::Rename, dir.path("blocker/Protokoll.txt")});
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(readAll(a), "A");
  EXPECT_FALSE(r.logError.isEmpty());
  EXPECT_FALSE(r.undoPossible);
}

// The progress hook raises the cancel flag after the first file. The run checks the flag before
// the next file, so b keeps its name.
TEST(RenameRun, CancelStopsBetweenFiles) {
  TempDir dir;
  const QString a = dir.write("a", "A"), b = dir.write("b", "B");
  std::atomic_bool cancel = false;
  RunRequest req{{a, b}, {dir.path("x"), dir.path("y")}, TargetMode::Rename, dir.path("log.txt")};
  req.hooks.cancel = &cancel;
  req.hooks.onProgress = [&](qsizetype, qsizetype) { cancel = true; };
  const RunResult r = runRename(req);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.done, 1);
  EXPECT_TRUE(exists(b));
  // The log holds two paths: the old and new path of the one file that was renamed.
  EXPECT_EQ(r.log.size(), 2);  // what was done stays undoable
}

// The trailing true in the request makes taken names unique. Song.mp3 already exists, so the two
// files get _1 and _2 in list order.
TEST(RenameRun, UniqueNamesOfTheTagLayer) {
  TempDir dir;
  const QString a = dir.write("a.mp3", "1"), b = dir.write("b.mp3", "2");
  dir.write("Song.mp3", "taken");
  const RunResult r = runRename({{a, b}, {dir.path("Song.mp3"), dir.path("Song.mp3")}, TargetMode::Rename,
                                 dir.path("log.txt"), true});
  EXPECT_EQ(r.done, 2);
  EXPECT_EQ(readAll(dir.path("Song_1.mp3")), "1");
  EXPECT_EQ(readAll(dir.path("Song_2.mp3")), "2");
}

// The third line has no partner, so only o1 to n1 forms a pair. n2 is left alone, and undo never
// deletes the log.
TEST(RenameUndo, ThreeLineLogRestoresOnePair) {
  TempDir dir;
  const QString n1 = dir.write("n1", "1"), n2 = dir.write("n2", "2");
  const QString log = dir.write("log.txt", (dir.path("o1") + "\r\n" + n1 + "\r\n" + dir.path("o2") + "\r\n").toUtf8());
  const UndoResult u = undoRename(log);
  EXPECT_TRUE(u.logRead);
  EXPECT_EQ(u.restored, 1);
  EXPECT_EQ(readAll(dir.path("o1")), "1");
  EXPECT_TRUE(exists(n2));
  EXPECT_TRUE(exists(log));  // undo leaves the log as it is
}

// Lines may end in LF, CR or CRLF. A line that is not valid UTF-8 is read as Windows-1252. The log
// names "n" plus byte 0xE4 plus "2", and that must decode to the on-disk name "nä2" for the second
// pair to be restored.
TEST(RenameUndo, AcceptsLfAndCrLineEndsAndWindows1252) {
  TempDir dir;
  const QString n1 = dir.write("n1", "1");
  const QString n2 = dir.write(QString::fromUtf8("n\u00e42"), "2");
  QByteArray bytes = (dir.path("o1") + "\n" + n1 + "\r").toUtf8();
  bytes += dir.path("o").toUtf8() + "\xe4" + "2\r\n";  // 0xE4 is ä in Windows-1252
  bytes += dir.path("n").toUtf8() + "\xe4" + "2\r\n";
  const QString log = dir.write("log.txt", bytes);
  const UndoResult u = undoRename(log);
  EXPECT_EQ(u.restored, 2);
  EXPECT_EQ(readAll(dir.path("o1")), "1");
  EXPECT_EQ(readAll(dir.path(QString::fromUtf8("o\u00e42"))), "2");
  EXPECT_FALSE(exists(n2));
}

// Undo never overwrites. The old name is already taken, so the pair is counted as failed and both
// files keep their contents.
TEST(RenameUndo, OldNameTakenLeavesBothFiles) {
  TempDir dir;
  const QString n = dir.write("new", "moved"), o = dir.write("old", "someone else");
  const QString log = dir.write("log.txt", (o + "\r\n" + n + "\r\n%end\r\n").toUtf8());
  const UndoResult u = undoRename(log);
  EXPECT_EQ(u.restored, 0);
  EXPECT_EQ(u.failed, 1);
  EXPECT_EQ(readAll(n), "moved");
  EXPECT_EQ(readAll(o), "someone else");
}

// Only pairs of absolute paths are renamed back; a log edited by hand or
// damaged cannot make undo rename relative to the working folder.
TEST(RenameUndo, SkipsPairsThatAreNotAbsolutePaths) {
  // The pair with the relative "o1" counts as failed and n1 stays. The absolute pair after it is
  // still restored.
  TempDir dir;
  const QString n1 = dir.write("n1", "1"), n2 = dir.write("n2", "2");
  const QString log = dir.write(
      "log.txt", ("o1\r\n" + n1 + "\r\n" + dir.path("o2") + "\r\n" + n2 + "\r\n").toUtf8());
  const UndoResult u = undoRename(log);
  EXPECT_EQ(u.restored, 1);
  EXPECT_EQ(u.failed, 1);
  EXPECT_EQ(readAll(n1), "1");
  EXPECT_EQ(readAll(dir.path("o2")), "2");
}

// A missing log means logRead is false and nothing is renamed.
TEST(RenameUndo, WithoutLogRenamesNothing) {
  TempDir dir;
  const UndoResult u = undoRename(dir.path("missing.txt"));
  EXPECT_FALSE(u.logRead);
  EXPECT_EQ(u.restored, 0);
}

// A marked folder is skipped unless its name ends in .zip, in any case, which is why "Pack.ZIP" is
// taken. A name without an extension is a file like any other. The new names start equal to the
// old, and marked items have no recursion root.
TEST(RenameGather, MarkedItemsTakeFilesAndZipFolders) {
  GatherRequest req;
  req.marked = {{"/d/a.txt", false}, {"/d/folder", true}, {"/d/Pack.ZIP", true}, {"/d/b", false}};
  const GatherResult g = gatherFiles(req);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.lists.oldPaths, QStringList({"/d/a.txt", "/d/Pack.ZIP", "/d/b"}));
  EXPECT_EQ(g.lists.newPaths, g.lists.oldPaths);
  EXPECT_TRUE(g.lists.recursionRoot.isEmpty());
}

// When only a folder is marked, the result is NoFileMarked. While a preview is shown, the same
// input succeeds silently and asks for the preview to be cleared.
TEST(RenameGather, NothingMarked) {
  GatherRequest req;
  req.marked = {{"/d/folder", true}};
  EXPECT_EQ(gatherFiles(req).message, Message::NoFileMarked);
  req.previewActive = true;
  const GatherResult g = gatherFiles(req);
  EXPECT_TRUE(g.ok);
  EXPECT_TRUE(g.clearPreview);
  EXPECT_EQ(g.message, Message::None);
}

// Patterns match without regard to case (b.MP3), and hidden files are taken. Folders whose names
// start with a dot are skipped, and so is "versteckt", which the folder's .hidden file lists. The
// results are grouped by pattern: three .mp3 matches, then two .mp+ matches.
TEST(RenameGather, RecursivePatternsInOrderSkippingHiddenFolders) {
  TempDir dir;
  dir.write("a.mp3", "");
  dir.write("x.mp+", "");
  dir.write("sub/b.MP3", "");
  dir.write("sub/.hidden.mp3", "");
  dir.write(".dot/c.mp3", "");
  dir.write("sub/deep/y.mp+", "");
  dir.write("versteckt/d.mp3", "");
  dir.write(".hidden", "versteckt\n");  // hidden the way file managers hide a name
  GatherRequest req;
  req.source = GatherSource::Recursive;
  req.currentFolder = dir.path();
  req.patterns = splitFilePatterns("*.mp3|*.mp+");
  const GatherResult g = gatherFiles(req);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.lists.recursionRoot, dir.path() + "/");
  QStringList rel;
  for (const QString& p : g.lists.oldPaths) rel << p.mid(dir.path().size() + 1);
  // The split falls at 3 because exactly three names match *.mp3. Within that group only a.mp3's
  // place is fixed.
  const QStringList mp3 = rel.mid(0, 3), mpp = rel.mid(3);
  EXPECT_EQ(rel.size(), 5);
  EXPECT_EQ(mp3.first(), "a.mp3") << rel.join(",").toStdString();  // a folder's files before its subfolders'
  EXPECT_TRUE(mp3.contains("sub/b.MP3") && mp3.contains("sub/.hidden.mp3")) << rel.join(",").toStdString();
  EXPECT_EQ(mpp, QStringList({"x.mp+", "sub/deep/y.mp+"}));

  // If no pattern matches anything, the result is NoFileFound rather than an empty success.
  req.patterns = {"*.none"};
  EXPECT_EQ(gatherFiles(req).message, Message::NoFileFound);
}

// Without a shown folder the walk must not start at the file-system root.
TEST(RenameGather, RecursiveWithoutFolderFindsNothing) {
  // No current folder is set, and the pump is never called. That shows no folder was visited at
  // all.
  GatherRequest req;
  req.source = GatherSource::Recursive;
  int folders = 0;
  req.pump = [&] { ++folders; };
  const GatherResult g = gatherFiles(req);
  EXPECT_FALSE(g.ok);
  EXPECT_EQ(g.message, Message::NoFileFound);
  EXPECT_EQ(folders, 0);
  EXPECT_TRUE(g.lists.oldPaths.isEmpty());
}

// A detached list ends without a message. An attached empty list gives NoFileFound. Entries keep
// the given order and are not sorted.
TEST(RenameGather, FileListSource) {
  GatherRequest req;
  req.source = GatherSource::FileList;
  const GatherResult detached = gatherFiles(req);
  EXPECT_FALSE(detached.ok);
  EXPECT_EQ(detached.message, Message::None);  // ends silently
  req.fileListAttached = true;
  EXPECT_EQ(gatherFiles(req).message, Message::NoFileFound);
  req.fileList = {"/d/2", "/d/1"};
  EXPECT_EQ(gatherFiles(req).lists.oldPaths, QStringList({"/d/2", "/d/1"}));
}

// Patterns split on '|'. Rename needs no destination, while copy without one is refused.
// checkTarget writes the destination with a trailing slash into its out parameter. relativePath
// gives the folder below the root, or empty when no root is given.
TEST(RenameGather, PatternsTargetAndRelativePaths) {
  EXPECT_EQ(splitFilePatterns("*.*"), QStringList({"*.*"}));
  EXPECT_EQ(splitFilePatterns("*.mp3|*.mp+"), QStringList({"*.mp3", "*.mp+"}));
  QString target;
  EXPECT_EQ(checkTarget({TargetMode::Rename, ""}, target), Message::None);
  EXPECT_EQ(checkTarget({TargetMode::Copy, ""}, target), Message::NoTargetDirectory);
  EXPECT_EQ(checkTarget({TargetMode::Move, "/x"}, target), Message::None);
  EXPECT_EQ(target, "/x/");
  EXPECT_EQ(relativePath("/r/a/b/", "/r/"), "a/b/");
  EXPECT_EQ(relativePath("/r/a/", ""), "");
}

// A missing destination walks up to the nearest existing folder: a/missing/deeper gives a/, always
// with a trailing slash.
TEST(RenameGather, DestinationStartFolderWalksUp) {
  TempDir dir;
  dir.mkdir("a");
  EXPECT_EQ(destinationStartFolder(dir.path("a/missing/deeper")), dir.path("a/"));
  EXPECT_EQ(destinationStartFolder(dir.path("a")), dir.path("a/"));
}

}  // namespace
