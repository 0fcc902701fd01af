// Copies into an open folder and folders made in one: every byte, mode and
// times kept, the identity of what was made told by the call itself, a link
// never followed and nothing ever written over.

#include "core/platform/FileCopy.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantorim::platform;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// Bytes that differ from one offset to the next, so a chunk copied twice or
// left out shows.
QByteArray pattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype k = 0; k < size; ++k) bytes[k] = char((k * 131 + k / 4093) & 0xff);
  return bytes;
}

struct stat lstatOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(nativePath(path).constData(), &st), 0) << path.toStdString();
  return st;
}

}  // namespace

TEST(FileCopy, CopyAtKeepsBytesModeAndTimesAndTellsWhatItMade) {
  TempDir dir;
  const FolderFd into = openFolderSafely(dir.mkdir("into"));
  ASSERT_TRUE(into.valid());
  for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(4096), qsizetype(1 << 20) + 1,
                               qsizetype(3 << 20) + 7}) {
    SCOPED_TRACE(size);
    const QString name = QStringLiteral("f%1.bin").arg(size);
    const QString from = dir.write(name, pattern(size));
    ::chmod(nativePath(from).constData(), 0640);
    const struct timespec old[2] = {{1100000000, 5}, {1200000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(from).constData(), old, 0), 0);
    const QString to = dir.path("into/") + name;
    FileIdentity made;
    const OpResult r = copyNoOverwriteAt(from, into.get(), to, &made);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(readAll(to), pattern(size));
    const struct stat st = lstatOf(to);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    // What the call tells is what stands there: the same entry, size and time.
    EXPECT_TRUE(made.sameContent(identityOf(to)));
    EXPECT_EQ(made.size, size);
  }
}

// A source that is a link, or a target name taken by a file or a dangling
// link: refused, nothing made or changed anywhere.
TEST(FileCopy, CopyAtNeverFollowsALinkNorWritesOver) {
  TempDir dir;
  const QString real = dir.write("real.txt", "real");
  const QString old = dir.write("into/taken.txt", "old");
  const QString into = dir.path("into");
  ASSERT_EQ(::symlink(nativePath(real).constData(), nativePath(dir.path("link.txt")).constData()), 0);
  ASSERT_EQ(::symlink(nativePath(dir.path("elsewhere.txt")).constData(), nativePath(into + "/dangling.txt").constData()),
            0);
  const FolderFd fd = openFolderSafely(into);
  ASSERT_TRUE(fd.valid());
  struct Case {
    const char* what;
    QString from;
    QString to;
  };
  const Case cases[] = {{"source is a link", dir.path("link.txt"), into + "/fromlink.txt"},
                        {"name taken by a file", real, into + "/taken.txt"},
                        {"name taken by a dangling link", real, into + "/dangling.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileIdentity made;
    EXPECT_FALSE(copyNoOverwriteAt(c.from, fd.get(), c.to, &made));
    EXPECT_FALSE(made.known());
  }
  EXPECT_FALSE(entryExists(into + "/fromlink.txt"));
  EXPECT_EQ(readAll(old), "old");
  EXPECT_FALSE(entryExists(dir.path("elsewhere.txt")));
  EXPECT_TRUE(S_ISLNK(lstatOf(into + "/dangling.txt").st_mode));
}

// A file that reports no size but holds bytes (a kernel's pseudo-file) is
// not taken for an empty one: the copy fails and leaves nothing.
TEST(FileCopy, AFileReportingNoSizeIsNotCopiedAsEmpty) {
  TempDir dir;
  ASSERT_EQ(lstatOf(QStringLiteral("/proc/self/status")).st_size, 0);
  const QString to = dir.path("status.txt");
  EXPECT_FALSE(copyNoOverwrite(QStringLiteral("/proc/self/status"), to));
  EXPECT_FALSE(entryExists(to));
}

TEST(FileCopy, MakeFolderAtOpensTheFolderItMade) {
  TempDir dir;
  const FolderFd parent = openFolderSafely(dir.mkdir("parent"));
  ASSERT_TRUE(parent.valid());
  FolderFd made;
  FileIdentity identity;
  const OpResult r = makeFolderAt(parent.get(), QStringLiteral("new"), &made, &identity);
  ASSERT_TRUE(r) << r.error.toStdString();
  ASSERT_TRUE(made.valid());
  EXPECT_TRUE(identity.sameEntry(identityOf(dir.path("parent/new"))));
  // The descriptor serves a copy into the folder.
  const QString source = dir.write("a.txt", "A");
  ASSERT_TRUE(copyNoOverwriteAt(source, made.get(), dir.path("parent/new/a.txt")));
  EXPECT_EQ(readAll(dir.path("parent/new/a.txt")), "A");

  // A name taken, also by a link to a folder elsewhere: refused, the link
  // not followed, nothing made behind it.
  const QString elsewhere = dir.mkdir("elsewhere");
  ASSERT_EQ(::symlink(nativePath(elsewhere).constData(), nativePath(dir.path("parent/link")).constData()), 0);
  for (const char* name : {"new", "link"}) {
    SCOPED_TRACE(name);
    FolderFd again;
    FileIdentity none;
    EXPECT_FALSE(makeFolderAt(parent.get(), QString::fromLatin1(name), &again, &none));
    EXPECT_FALSE(again.valid());
    EXPECT_FALSE(none.known());
  }
  EXPECT_TRUE(QDir(elsewhere).isEmpty());
  EXPECT_EQ(readAll(dir.path("parent/new/a.txt")), "A");
}
