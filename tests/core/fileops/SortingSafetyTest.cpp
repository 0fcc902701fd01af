// Sorting never writes through a planted link, never moves a file into a
// folder another account controls, and puts every change on record before it
// is made: a run stopped at any point is undone completely.

#include "core/fileops/ArtistSort.h"
#include "core/fileops/FileSorting.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "support/Mp3Fixture.h"
#include "support/FolderListing.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using namespace vantorim;
using namespace vantorim::fileops;
using vantorim::test::giveToAnotherUser;
using vantorim::test::plantForeignLink;
using vantorim::test::readAll;
using vantorim::test::runCli;
using vantorim::test::TempDir;
using vantorim::test::tree;

namespace {

SortSettings byInitial(const QString& root) {
  SortSettings s;
  s.targetRoot = root;
  return s;
}

// Files named by their initial: a0.txt, b1.txt, ...
QStringList someFiles(const TempDir& dir, int count) {
  QStringList files;
  for (int i = 0; i < count; ++i)
    files << dir.write(QStringLiteral("in/%1%2.txt").arg(QChar(u'a' + i % 26)).arg(i), QByteArray::number(i));
  return files;
}

// Clears the write fault even when a test fails.
struct FaultGuard {
  ~FaultGuard() { platform::testseam::clearWriteFailure(); }
};

}  // namespace

// The record of created folders sits beside the log at createdFoldersPath(log), and a link owned
// by another account is planted there. runSort must refuse the log before any move. The victim
// file keeps its bytes, every input stays where it was, and neither the out folder nor the log is
// created.
TEST(SortingSafety, PlantedFolderListLinkIsRefusedAndNothingMoves) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  TempDir dir;
  const QString victim = dir.write("victim/.bashrc", "export SAFE=1\n");
  const QString shared = dir.mkdir("shared");
  const QString log = shared + "/Protokoll.txt";
  // Without the planted link the test proves nothing, so a failed plant stops it here.
  ASSERT_TRUE(plantForeignLink(victim, createdFoldersPath(log)));
  const QStringList files = someFiles(dir, 3);
  const SortOutcome r = runSort(planSort(files, byInitial(dir.path("out"))), false, log, {});
  EXPECT_TRUE(r.logRefused);
  // The error names the .folders companion, not the log itself, so the user sees which path was
  // refused.
  EXPECT_TRUE(r.logError.contains(".folders")) << r.logError.toStdString();
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(readAll(victim), "export SAFE=1\n");
  for (const QString& f : files) EXPECT_TRUE(QFileInfo::exists(f));
  EXPECT_FALSE(QFileInfo::exists(dir.path("out")));
  EXPECT_FALSE(QFileInfo::exists(log));

  // On the command line: refused, exit 2.
  const auto cli = runCli({"sort", "--log", log, "--to", dir.path("out"), files[0]});
  EXPECT_EQ(cli.rc, 2) << cli.err.toStdString();
  EXPECT_EQ(readAll(victim), "export SAFE=1\n");
}

// out/a is a link to the victim folder and out/b is a real folder handed to another user. Only
// cherry's group folder out/c does not exist yet. Expected: apple and berry fail and stay, cherry
// moves, so done is 1 with 2 failures.
TEST(SortingSafety, GroupFolderOfAnotherUserTakesNoFile) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  TempDir dir;
  const QString victimFolder = dir.mkdir("victim");
  const QString out = dir.mkdir("out");
  ASSERT_TRUE(plantForeignLink(victimFolder, out + "/a"));  // a planted link
  const QString theirs = dir.mkdir("out/b");                  // a real folder of theirs
  ASSERT_TRUE(giveToAnotherUser(theirs));
  const QString a = dir.write("in/apple.txt", "a"), b = dir.write("in/berry.txt", "b");
  const QString c = dir.write("in/cherry.txt", "c");
  const QString log = dir.path("Protokoll.txt");
  const SortOutcome r = runSort(planSort({a, b, c}, byInitial(out)), false, log, {});
  EXPECT_EQ(r.done, 1);
  ASSERT_EQ(r.failures.size(), 2);
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_TRUE(QFileInfo::exists(b));
  EXPECT_TRUE(tree(victimFolder).isEmpty());
  EXPECT_TRUE(tree(theirs).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(out + "/c/cherry.txt"));
  // Undo restores the one move and also removes out/c, because the sort put the creation of that
  // folder on record.
  const SortUndoOutcome u = undoSort(log);
  EXPECT_EQ(u.moves.restored, 1);
  EXPECT_TRUE(QFileInfo::exists(c));
  EXPECT_FALSE(QFileInfo::exists(out + "/c"));
}

// The artist folder name comes from the mp3 tag, so a link planted under that name must be refused
// just like a group folder.
TEST(SortingSafety, ArtistFolderPlantedAsALinkTakesNoFile) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  TempDir dir;
  const QString victimFolder = dir.mkdir("victim");
  const QString out = dir.mkdir("out");
  ASSERT_TRUE(plantForeignLink(victimFolder, out + "/Queen"));
  const QString song = dir.write("in/a.mp3", test::mp3With("Queen", "Innuendo"));
  // planArtistSort returns a wrapper; its plan member is the SortPlan that runSort takes.
  const SortOutcome r = runSort(planArtistSort({song}, out).plan, false, dir.path("log.txt"), {});
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(r.failures.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(song));
  EXPECT_TRUE(tree(victimFolder).isEmpty());
}

// Names starting with a dot, or with a character that gives no initial such as the underscore, are
// not planned. They land in leftOut in input order, and only apple.txt gets an item. The target
// root is the source folder itself, so the final tree shows them staying beside the new a/ folder.
TEST(SortingSafety, DotfilesAndNamesWithoutAnInitialStayAndAreReported) {
  TempDir dir;
  const QString bashrc = dir.write("in/.bashrc.bak", "x"), git = dir.write("in/.gitignore", "x");
  const QString under = dir.write("in/_x.txt", "x"), apple = dir.write("in/apple.txt", "x");
  const SortPlan plan = planSort({bashrc, git, under, apple}, byInitial(dir.path("in")));
  ASSERT_EQ(plan.items.size(), 1);
  EXPECT_EQ(plan.items[0].target, dir.path("in/a/apple.txt"));
  QStringList left;
  for (const common::ItemFailure& f : plan.leftOut) left << f.oldPath;
  EXPECT_EQ(left, (QStringList{bashrc, git, under}));
  const SortOutcome r = runSort(plan, false, dir.path("log.txt"), {});
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(tree(dir.path("in")), (QStringList{".bashrc.bak", ".gitignore", "_x.txt", "a/", "a/apple.txt"}));
}

// With ContainedText the text becomes the group folder name. ".", "..", "a/b" and the empty text
// would point at the root itself, its parent or a nested path. So planSort sets refusal and leaves
// items empty, and runSort reports refused on such a plan.
TEST(SortingSafety, GroupNamesThatLeaveTheTargetAreRefusedBeforeAnythingMoves) {
  TempDir dir;
  const QString f = dir.write("in/x/a..b/data.txt", "x");
  // The log already holds an earlier record with CRLF lines; the last check proves that no refused
  // run overwrote it.
  const QString log = dir.write("Protokoll.txt", "/old\r\n/pair\r\n");
  for (const char* text : {".", "..", "a/b", ""}) {
    SortSettings s;
    s.criterion = SortCriterion::ContainedText;
    s.text = QString::fromUtf8(text);
    s.targetRoot = dir.path("in/x");
    const SortPlan plan = planSort({f}, s);
    EXPECT_FALSE(plan.refusal.isEmpty()) << text;
    EXPECT_TRUE(plan.items.isEmpty()) << text;
    const SortOutcome r = runSort(plan, false, log, {});
    EXPECT_TRUE(r.refused) << text;
    EXPECT_EQ(r.done, 0);
    // The same text on the command line must exit 2 with a message. The empty text is passed as an
    // empty argument.
    const auto cli = runCli({"sort", "--by", "text", "--text", text, "--log", log, "--to", dir.path("in/x"), f});
    EXPECT_EQ(cli.rc, 2) << text << cli.err.toStdString();
    EXPECT_FALSE(cli.err.isEmpty());
  }
  // A plan whose target leads out of its root (as a damaged artist name would).
  SortPlan bad;
  // This hand-built plan bypasses planSort, so runSort must check each target against the root by
  // itself. Here the root carries a trailing slash and the target climbs out with "..".
  bad.root = dir.path("in/x/");
  bad.items.push_back({f, dir.path("in/x/../data.txt")});
  EXPECT_TRUE(runSort(bad, false, log, {}).refused);
  EXPECT_TRUE(QFileInfo::exists(f));
  // a..b only has two dots inside an ordinary folder name; it must survive untouched along with
  // its file.
  EXPECT_EQ(tree(dir.path("in")), (QStringList{"x/", "x/a..b/", "x/a..b/data.txt"}));
  EXPECT_EQ(readAll(log), "/old\r\n/pair\r\n");
}

// apple.txt already sits at its by-initial target dir/a/apple.txt, so it is skipped. Because
// nothing moves, undoPossible is false, and both the log and its .folders companion keep their old
// contents, so the earlier run can still be undone.
TEST(SortingSafety, ASortThatMovesNothingLeavesThePreviousRecord) {
  TempDir dir;
  const QString log = dir.write("Protokoll.txt", "/old\r\n/pair\r\n");
  const QString folders = dir.write("Protokoll.txt.folders", "/old/folder\r\n");
  const QString f = dir.write("a/apple.txt", "x");
  const SortOutcome r = runSort(planSort({f}, byInitial(dir.path())), false, log, {});
  EXPECT_EQ(r.skipped, 1);
  EXPECT_FALSE(r.undoPossible);
  EXPECT_EQ(readAll(log), "/old\r\n/pair\r\n");
  EXPECT_EQ(readAll(folders), "/old/folder\r\n");
}

// The budget is the number of bytes the write seam lets through before failing with ENOSPC; 0
// fails the very first write. Each run must stop with fewer than all files done. Undoing the
// partial record must then return every moved file and remove every group folder created, whether
// the budget ran out in a pair or in a folder line.
TEST(SortingSafety, FullVolumeStopsTheSortAndUndoRestoresEveryMovedFile) {
  FaultGuard guard;
  // Budgets that end the record in the first pairs, in a folder line, and later.
  for (const qint64 budget : {0, 40, 150, 700, 2000, 5000}) {
    TempDir dir;
    // The file for i = 27 is named "b27.txt". Its content is the number, so the files differ.
    const QStringList files = someFiles(dir, 100);  // two batches, 26 group folders
    const QString out = dir.mkdir("out");
    const QString log = dir.path("Protokoll.txt");
    const SortPlan plan = planSort(files, byInitial(out));
    platform::testseam::failWritesAfter(budget, ENOSPC);
    const SortOutcome r = runSort(plan, false, log, {});
    // The fault is cleared before undoSort, so undo's own writes succeed; the guard only covers a
    // test that stops early.
    platform::testseam::clearWriteFailure();
    EXPECT_TRUE(r.stoppedByLog) << budget;
    EXPECT_FALSE(r.logError.isEmpty()) << budget;
    EXPECT_LT(r.done, files.size()) << budget;
    const SortUndoOutcome u = undoSort(log);
    // With nothing moved there are no counts to compare; the filesystem checks below still apply.
    if (r.done > 0) {
      EXPECT_EQ(u.moves.restored, r.done) << budget;
      EXPECT_EQ(u.moves.failed, 0) << budget;
    }
    for (const QString& f : files) EXPECT_TRUE(QFileInfo::exists(f)) << budget << f.toStdString();
    // An empty out proves the created folders were on record too, not only the file pairs.
    EXPECT_TRUE(tree(out).isEmpty()) << budget << tree(out).join(' ').toStdString();
  }
}

// Twelve songs are spread over four artists by i % 4, giving four artist folders with three songs
// each. Only the filesystem state after undo is checked here.
TEST(SortingSafety, FullVolumeStopsTheArtistSortAndUndoRestoresEveryMovedFile) {
  FaultGuard guard;
  for (const qint64 budget : {0, 60, 300, 900}) {
    TempDir dir;
    QStringList files;
    const char* const artists[] = {"Queen", "Nirvana", "Abba", "Yes"};
    for (int i = 0; i < 12; ++i)
      files << dir.write(QStringLiteral("in/s%1.mp3").arg(i), test::mp3With(artists[i % 4], "Song"));
    const QString out = dir.mkdir("out");
    const QString log = dir.path("log.txt");
    const ArtistSortPlan plan = planArtistSort(files, out);
    platform::testseam::failWritesAfter(budget, ENOSPC);
    const SortOutcome r = runSort(plan.plan, false, log, {});
    platform::testseam::clearWriteFailure();
    EXPECT_TRUE(r.stoppedByLog) << budget;
    undoSort(log);
    for (const QString& f : files) EXPECT_TRUE(QFileInfo::exists(f)) << budget;
    EXPECT_TRUE(tree(out).isEmpty()) << budget << tree(out).join(' ').toStdString();
  }
}

// The names are built with pathFromNative so their bytes, which are not valid UTF-8, survive
// inside the QString. One has such bytes in the base name and the other in the extension, which
// FileType turns into the group folder. Both criteria run in turn on the same log, and each undo
// must return both files and remove the folders it created.
TEST(SortingSafety, NamesThatAreNotUtf8LeaveNothingBehindAfterUndo) {
  TempDir dir;
  dir.mkdir("in");
  const QString raw = dir.path("in/") + platform::pathFromNative(QByteArray("\xe9t\xe9.txt"));
  const QString rawExt = dir.path("in/") + platform::pathFromNative(QByteArray("song.\xe9\xe9"));
  // writeFileSafely takes the QString path, so the raw name reaches the disk as built above.
  ASSERT_TRUE(platform::writeFileSafely(raw, "one"));
  ASSERT_TRUE(platform::writeFileSafely(rawExt, "two"));
  const QString out = dir.mkdir("out");
  const QString log = dir.path("Protokoll.txt");
  SortSettings byType = byInitial(out);
  byType.criterion = SortCriterion::FileType;
  for (const SortSettings& s : {byInitial(out), byType}) {
    const SortOutcome r = runSort(planSort({raw, rawExt}, s), false, log, {});
    EXPECT_EQ(r.done, 2);
    EXPECT_FALSE(tree(out).isEmpty());
    const SortUndoOutcome u = undoSort(log);
    EXPECT_EQ(u.moves.restored, r.done);
    // Both files may share one group folder, so only at least one removal is required.
    EXPECT_GE(u.foldersRemoved, 1);
    EXPECT_TRUE(platform::entryExists(raw));
    EXPECT_TRUE(platform::entryExists(rawExt));
    EXPECT_TRUE(tree(out).isEmpty()) << tree(out).join(' ').toStdString();
  }
}

// An empty record, a missing one, and one holding a single line with no pair and no line end are
// all refused with exit 2. The cut record must not be reported as an undo with zero failures.
TEST(SortingSafety, UndoOfAnEmptyOrMissingRecordIsRefused) {
  TempDir dir;
  const QString empty = dir.write("empty.txt", "");
  EXPECT_EQ(runCli({"sort", "--undo", "--log", empty}).rc, 2);
  EXPECT_EQ(runCli({"sort", "--undo", "--log", dir.path("missing.txt")}).rc, 2);
  const QString cut = dir.write("cut.txt", "/only/half");
  const auto r = runCli({"sort", "--undo", "--log", cut});
  EXPECT_EQ(r.rc, 2);
  EXPECT_FALSE(r.err.contains("0 could not")) << r.err.toStdString();
}

// A real command-line sort is killed with SIGKILL and gets no chance to clean up. Undo from
// whatever record reached the disk must restore all 20000 files and leave out empty.
TEST(SortingSafety, KilledCommandLineSortIsUndoneCompletely) {
  TempDir dir;
  constexpr int kFiles = 20000;
  const QString in = dir.mkdir("in");
  for (int i = 0; i < kFiles; ++i) {
    // Thirty-six initials give thirty-six group folders. Each QFile is closed when the loop body
    // ends, leaving an empty file.
    const QChar initial = QLatin1Char("0123456789abcdefghijklmnopqrstuvwxyz"[i % 36]);
    QFile f(QStringLiteral("%1/%2%3.txt").arg(in).arg(initial).arg(i));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString out = dir.mkdir("out");
  const QString log = dir.path("Protokoll.txt");
  // Killed once a random number of entries is on record (or at the end).
  const qint64 killAt = 100 + QRandomGenerator::global()->bounded(kFiles / 2) * 80;
  QProcess sort;
  sort.start(test::cliPath(), {"sort", "--by", "initial", "-r", in, "--to", out, "--log", log});
  ASSERT_TRUE(sort.waitForStarted());
  while (sort.state() == QProcess::Running && QFileInfo(log).size() < killAt) QThread::usleep(200);
  if (sort.state() == QProcess::Running) ::kill(pid_t(sort.processId()), SIGKILL);
  // This waits up to 60 seconds for the killed process to be reaped.
  sort.waitForFinished(60000);

  const auto undo = runCli({"sort", "--undo", "--log", log});
  EXPECT_EQ(undo.rc, 0) << "killed at " << killAt << ": " << undo.err.toStdString();
  EXPECT_EQ(QDir(in).entryList(QDir::Files).size(), kFiles) << "killed at " << killAt;
  // Only the first five leftover entries go into the failure message.
  EXPECT_TRUE(tree(out).isEmpty()) << "killed at " << killAt << ": " << tree(out).mid(0, 5).join(' ').toStdString();
}
