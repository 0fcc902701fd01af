/*
 * Tests DirectoryWalker, which calls onFolder before a folder is read so the test can choose
 * Enter, Skip, SkipEntries or SkipSubfolders. It then calls onEntry for each entry, where
 * returning false keeps a folder from being entered, onFolderDone after each folder, and onError
 * for a folder it cannot read. WalkOptions limit depth, stay on one volume, or cancel through an
 * atomic flag. With readAhead, helpers read and stat folders early, yet the callbacks must come
 * out exactly as in a plain walk. walk returns false when it is cancelled or its root is missing.
 */
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vantorim::platform;
using vantorim::test::TempDir;

namespace {

// Keys are paths relative to root: mid(root.size() + 1) drops the root and its slash. For example,
// root /t and entry /t/sub/b.txt give the key "sub/b.txt".
std::map<QString, EntryKind> walkAll(const QString& root, WalkOptions options = {}) {
  std::map<QString, EntryKind> seen;
  DirectoryWalker walker(options);
  walker.onEntry = [&](const WalkEntry& e) {
    seen[e.path().mid(root.size() + 1)] = e.kind();
    return true;
  };
  walker.walk(root);
  return seen;
}

}  // namespace

TEST(DirectoryWalker, ReportsKindsAndNeverEntersLinkedFolders) {
  TempDir dir;
  dir.write("a.txt", "12345");
  dir.write("sub/b.txt", "");
  dir.write("sub/deeper/c.txt", "");
  ASSERT_EQ(::symlink(dir.path("sub").toUtf8().constData(), dir.path("link").toUtf8().constData()), 0);
  ASSERT_EQ(::mkfifo(dir.path("fifo").toUtf8().constData(), 0600), 0);

  // The link is reported as a Symlink and nothing below it appears under "link/", so the linked
  // folder is never entered. The fifo comes out as Other.
  const auto seen = walkAll(dir.path());
  const std::map<QString, EntryKind> expected = {
      {"a.txt", EntryKind::File},        {"sub", EntryKind::Folder},
      {"sub/b.txt", EntryKind::File},    {"sub/deeper", EntryKind::Folder},
      {"sub/deeper/c.txt", EntryKind::File}, {"link", EntryKind::Symlink},
      {"fifo", EntryKind::Other}};
  EXPECT_EQ(seen, expected);
}

TEST(DirectoryWalker, DepthLimitsFolderActionsAndLazyStat) {
  TempDir dir;
  dir.write("top.bin", QByteArray(4097, 'x'));
  dir.write("one/two/three.txt", "");
  dir.write("skip/hidden.txt", "");
  dir.write("onlysubs/own.txt", "");
  dir.write("onlysubs/inner/kept.txt", "");

  // Entries at the root have depth 0. With maxDepth 1, the folder one/two (depth 1) is reported
  // but its file at depth 2 is not.
  WalkOptions limited;
  limited.maxDepth = 1;
  auto seen = walkAll(dir.path(), limited);
  EXPECT_TRUE(seen.count("one/two"));
  EXPECT_FALSE(seen.count("one/two/three.txt"));

  DirectoryWalker walker;
  std::map<QString, int> depthOf;
  std::int64_t size = -1;
  // Folder paths passed to onFolder end in a slash. Skip hides both the folder's entries and its
  // subfolders. SkipEntries hides the folder's own entries, including the entry for inner, but
  // still walks into inner, which is why kept.txt shows up at depth 2.
  walker.onFolder = [&](const QString& folder, int) {
    if (folder.endsWith("/skip/")) return FolderAction::Skip;
    if (folder.endsWith("/onlysubs/")) return FolderAction::SkipEntries;
    return FolderAction::Enter;
  };
  walker.onEntry = [&](const WalkEntry& e) {
    depthOf[e.name()] = e.depth();
    // Size is read from the entry on demand, here 4097 bytes.
    if (e.name() == "top.bin") size = e.size();
    return true;
  };
  EXPECT_TRUE(walker.walk(dir.path()));
  EXPECT_EQ(size, 4097);
  EXPECT_EQ(depthOf["top.bin"], 0);
  EXPECT_EQ(depthOf["three.txt"], 2);
  EXPECT_FALSE(depthOf.count("hidden.txt"));
  EXPECT_FALSE(depthOf.count("own.txt"));
  EXPECT_FALSE(depthOf.count("inner"));
  EXPECT_EQ(depthOf["kept.txt"], 2);
}

TEST(DirectoryWalker, UnreadableFolderIsReportedAndWalkGoesOn) {
  // Root is not stopped by folder permissions, so the folder would stay readable.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  TempDir dir;
  dir.write("locked/x.txt", "");
  dir.write("open/y.txt", "");
  ::chmod(dir.path("locked").toUtf8().constData(), 0);
  DirectoryWalker walker;
  QStringList errors;
  int files = 0;
  walker.onError = [&](const QString& folder, const QString&) { errors << folder; };
  walker.onEntry = [&](const WalkEntry& e) { files += e.isFile(); return true; };
  walker.walk(dir.path());
  ::chmod(dir.path("locked").toUtf8().constData(), 0700);
  EXPECT_EQ(files, 1);
  // The error names the folder with a trailing slash, and the walk goes on to count y.txt in the
  // other folder.
  EXPECT_EQ(errors, QStringList{dir.path("locked") + "/"});
}

TEST(DirectoryWalker, CancelStopsTheWalkAndMissingRootFails) {
  TempDir dir;
  for (int i = 0; i < 20; ++i) dir.write(QString("f%1").arg(i), "");
  std::atomic<bool> cancel{false};
  WalkOptions options;
  options.cancel = &cancel;
  DirectoryWalker walker(options);
  int count = 0;
  walker.onEntry = [&](const WalkEntry&) {
    // Cancelling at the third entry must stop the walk at once: walk returns false and there are
    // no further entries.
    if (++count == 3) cancel = true;
    return true;
  };
  EXPECT_FALSE(walker.walk(dir.path()));
  EXPECT_EQ(count, 3);

  DirectoryWalker missing;
  QString error;
  missing.onError = [&](const QString&, const QString& why) { error = why; };
  EXPECT_FALSE(missing.walk(dir.path("nope")));
  EXPECT_FALSE(error.isEmpty());
}

// Following up, to the root or to itself would never end. Each of these links is reported once as
// a Symlink and none is entered.
TEST(DirectoryWalker, LinksAndLoopsAreNeverFollowed) {
  TempDir dir;
  dir.write("a/b/file.txt", "x");
  // Links back up the tree and to the root would make an endless walk if entered.
  ASSERT_EQ(::symlink("..", dir.path("a/b/up").toUtf8().constData()), 0);
  ASSERT_EQ(::symlink(dir.path().toUtf8().constData(), dir.path("a/root").toUtf8().constData()), 0);
  ASSERT_EQ(::symlink("self", dir.path("self").toUtf8().constData()), 0);  // a link to itself
  const auto seen = walkAll(dir.path());
  const std::map<QString, EntryKind> expected = {
      {"a", EntryKind::Folder},       {"a/b", EntryKind::Folder},     {"a/b/file.txt", EntryKind::File},
      {"a/b/up", EntryKind::Symlink}, {"a/root", EntryKind::Symlink}, {"self", EntryKind::Symlink}};
  EXPECT_EQ(seen, expected);
}

TEST(DirectoryWalker, UnreadableFolderReportedForAnyUser) {
  TempDir dir;
  dir.write("locked/x.txt", "");
  dir.write("open/y.txt", "");
  ::chmod(dir.path("locked").toUtf8().constData(), 0);
  // Runs the same walk as an unprivileged user. The lines are sorted so that the walk's order does
  // not matter. No value comes back when such a user could not be used.
  const auto out = vantorim::test::runUnprivileged(dir.path(), [&] {
    DirectoryWalker walker;
    QStringList lines;
    walker.onError = [&](const QString& folder, const QString&) { lines << "error " + folder; };
    walker.onEntry = [&](const WalkEntry& e) {
      if (e.isFile()) lines << "file " + e.name();
      return true;
    };
    walker.walk(dir.path());
    lines.sort();
    return lines.join('\n').toUtf8();
  });
  ::chmod(dir.path("locked").toUtf8().constData(), 0700);
  ASSERT_TRUE(out.has_value()) << "could not run as an unprivileged user";
  EXPECT_EQ(*out, ("error " + dir.path("locked") + "/\nfile y.txt").toUtf8());
}

TEST(DirectoryWalker, NamesThatAreNotUtf8KeepTheirBytes) {
  TempDir dir;
  // The bytes 0xff and 0xe9 in these names are not valid UTF-8. rawName must keep them as they
  // are, and nativePath of the entry's path must give back exactly the bytes the file was created
  // with.
  const QByteArray folder = dir.path().toUtf8() + "/sub\xff";
  ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
  const QByteArray file = folder + "/caf\xe9.txt";
  const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "12", 2), 2);
  ::close(fd);

  DirectoryWalker walker;
  QByteArray rawName, fullPath;
  std::int64_t size = -1;
  walker.onEntry = [&](const WalkEntry& e) {
    if (e.isFile()) {
      rawName = e.rawName();
      fullPath = nativePath(e.path());
      size = e.size();
    }
    return true;
  };
  EXPECT_TRUE(walker.walk(dir.path()));
  EXPECT_EQ(rawName, QByteArray("caf\xe9.txt"));
  EXPECT_EQ(fullPath, file);
  EXPECT_EQ(size, 2);
  EXPECT_TRUE(statPath(pathFromNative(file)).ok);
  // A walk can start at such a folder too.
  int files = 0;
  DirectoryWalker inner;
  // The comma expression adds one for a file and still returns true.
  inner.onEntry = [&](const WalkEntry& e) { return files += e.isFile(), true; };
  EXPECT_TRUE(inner.walk(pathFromNative(folder)));
  EXPECT_EQ(files, 1);
}

TEST(DirectoryWalker, StaysOnOneVolume) {
  // The test runs only when /proc is a separate volume mounted below /.
  const EntryStat root = statPath("/"), proc = statPath("/proc");
  if (!proc.ok || proc.device == root.device) GTEST_SKIP() << "no second volume below / to test with";
  WalkOptions options;
  options.oneVolume = true;
  options.maxDepth = 1;
  DirectoryWalker walker(options);
  bool sawProcFolder = false, enteredProc = false;
  walker.onFolder = [&](const QString& folder, int depth) {
    if (depth == 1 && folder != "/usr/" && folder != "/proc/") return FolderAction::Skip;  // keep the walk short
    return FolderAction::Enter;
  };
  // With oneVolume the /proc entry is still reported in /, but nothing inside /proc is.
  walker.onEntry = [&](const WalkEntry& e) {
    if (e.folder() == "/" && e.name() == "proc") sawProcFolder = true;
    if (e.folder() == "/proc/") enteredProc = true;
    return true;
  };
  walker.walk("/");
  EXPECT_TRUE(sawProcFolder);
  EXPECT_FALSE(enteredProc);
}

namespace {

// A tree wide enough that helpers read folders ahead: 6 folders of 8 subfolders
// each, every subfolder with two files and one more folder below.
void makeWideTree(TempDir& dir) {
  // Makes 6 × 8 = 48 subfolders. Each holds x.txt, sized a × 8 + b + 1 (1 to 48 bytes), an empty
  // y.log, and c/z.txt of 2 bytes, so 246 entries in all.
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 8; ++b) {
      const QString sub = QString("a%1/b%2/").arg(a).arg(b);
      dir.write(sub + "x.txt", QByteArray(a * 8 + b + 1, 'x'));  // sizes tell the files apart
      dir.write(sub + "y.log", "");
      dir.write(sub + "c/z.txt", "22");
    }
}

// Every callback of one walk, in the order they came.
QStringList traceOf(const QString& root, WalkOptions options) {
  // Each line carries the callback, the path relative to root (with its leading slash), and the
  // depth or kind. File and folder entries add their size and inode, so stats taken ahead must
  // match too. a2 is skipped, b3 gets SkipEntries, b5 gets SkipSubfolders, and b6 is refused by
  // onEntry.
  QStringList trace;
  DirectoryWalker walker(options);
  const auto rel = [&](const QString& path) { return path.mid(root.size()); };
  walker.onFolder = [&](const QString& folder, int depth) {
    trace << QString("folder %1 %2").arg(rel(folder)).arg(depth);
    if (folder.endsWith("/a2/")) return FolderAction::Skip;
    if (folder.endsWith("/b3/")) return FolderAction::SkipEntries;
    if (folder.endsWith("/b5/")) return FolderAction::SkipSubfolders;
    return FolderAction::Enter;
  };
  walker.onEntry = [&](const WalkEntry& e) {
    trace << QString("entry %1 %2").arg(rel(e.path())).arg(int(e.kind()));
    if (e.isFile() || e.isFolder()) trace.last() += QString(" %1 %2").arg(e.isFile() ? e.size() : 0).arg(e.stat().inode);
    return !(e.isFolder() && e.name() == "b6");  // kept out of one folder
  };
  walker.onFolderDone = [&](const QString& folder, int depth) { trace << QString("done %1 %2").arg(rel(folder)).arg(depth); };
  walker.walk(root);
  return trace;
}

// Counts the process's open descriptors through the Linux /proc/self/fd listing.
int openDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()); }

}  // namespace

TEST(DirectoryWalker, ReadAheadKeepsEveryCallbackInItsOrder) {
  TempDir dir;
  makeWideTree(dir);
  // For each oneVolume setting the plain walk's trace is the reference. Read-ahead is tried with
  // no stat, files stat-ed ahead and every entry stat-ed ahead, five runs each, so that
  // differences in helper timing come to light.
  for (const bool oneVolume : {false, true}) {
    WalkOptions plain;
    plain.oneVolume = oneVolume;
    const QStringList expected = traceOf(dir.path(), plain);
    EXPECT_GT(expected.size(), 200);
    // Nothing, the files, or every entry stat-ed ahead.
    for (const int stat : {0, 1, 2}) {
      WalkOptions ahead = plain;
      ahead.readAhead = true;
      ahead.statFilesAhead = stat > 0;
      ahead.statAllAhead = stat > 1;
      for (int run = 0; run < 5; ++run)
        EXPECT_EQ(traceOf(dir.path(), ahead), expected) << "run " << run << ", stat-ed ahead: " << stat;
    }
  }
}

// Helpers read several levels ahead of the walk: a depth limit still holds,
// and a deep chain of single folders comes out whole and in order.
TEST(DirectoryWalker, ReadAheadManyLevelsDeepKeepsDepthLimitAndOrder) {
  TempDir dir;
  makeWideTree(dir);
  QString chain = "deep/";
  // Builds a chain deep/l0/l1/… 40 folders deep, where each level holds f<level>.txt of level
  // bytes, so depth limits cut it at known places.
  for (int level = 0; level < 40; ++level) {
    dir.write(chain + QString("f%1.txt").arg(level), QByteArray(level, 'd'));
    chain += QString("l%1/").arg(level);
  }
  for (const int maxDepth : {-1, 0, 1, 2, 25}) {
    WalkOptions plain;
    plain.maxDepth = maxDepth;
    const QStringList expected = traceOf(dir.path(), plain);
    WalkOptions ahead = plain;
    ahead.readAhead = true;
    ahead.statFilesAhead = true;
    ahead.statAllAhead = true;
    for (int run = 0; run < 3; ++run) EXPECT_EQ(traceOf(dir.path(), ahead), expected) << "depth " << maxDepth;
  }
}

TEST(DirectoryWalker, ReadAheadCancelledAnywhereClosesEveryFolder) {
  TempDir dir;
  makeWideTree(dir);
  const int before = openDescriptors();
  // Cancels after 1, 5, 17, 60 or 150 entries, with stat-ahead on for the odd counts. Each walk
  // must stop at exactly that entry. Once all of them are done, the descriptor count must equal
  // the one from before, which shows that the helpers closed every folder they opened.
  for (int stopAfter : {1, 5, 17, 60, 150}) {
    std::atomic<bool> cancel{false};
    WalkOptions options;
    options.readAhead = true;
    options.statFilesAhead = stopAfter % 2 == 1;
    options.statAllAhead = stopAfter % 2 == 1;
    options.cancel = &cancel;
    DirectoryWalker walker(options);
    int entries = 0;
    walker.onEntry = [&](const WalkEntry&) {
      if (++entries == stopAfter) cancel = true;
      return true;
    };
    EXPECT_FALSE(walker.walk(dir.path()));
    EXPECT_EQ(entries, stopAfter);
  }
  EXPECT_EQ(openDescriptors(), before);
}
