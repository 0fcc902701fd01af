/*
 * Tests of the safe writers, each checked on disk with raw POSIX calls rather than through the
 * writers themselves. writeFileSafely must swap in a new file that keeps the old mode, group and
 * extended attributes, write through a symbolic link, and refuse folders and special files. Under
 * an injected write or flush fault it must keep the original and leave no second entry in the
 * folder. SafeFileWriter must change nothing unless a whole stream is committed, and
 * patchFileInPlace must put back the patched range when a fault strikes. A WriteFault injects its
 * error only while it is alive.
 */
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "support/TestEnvironment.h"
#include "support/WriteFault.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace vantorim::platform;
using vantorim::test::readAll;
using vantorim::test::TempDir;
using vantorim::test::WriteFault;

namespace {

// Entries of a folder besides . and .., hidden ones included, sorted.
QStringList entries(const QString& folder) {
  QStringList names;
  // Raw readdir instead of QDir lists every hidden entry, such as a leftover temporary file; a
  // folder that cannot be opened gives an empty list.
  if (DIR* d = ::opendir(nativePath(folder).constData())) {
    while (const dirent* e = ::readdir(d)) {
      const QByteArray name(e->d_name);
      // pathFromNative turns each name into the same QString the tests build for names that are
      // not UTF-8, so the two compare equal.
      if (name != "." && name != "..") names << pathFromNative(name);
    }
    ::closedir(d);
  }
  names.sort();
  return names;
}

// Only the permission and special bits (07777) are kept, with the file-type bits dropped; a failed
// stat leaves st zeroed, giving 0.
unsigned modeOf(const QString& path) {
  struct stat st {};
  ::stat(nativePath(path).constData(), &st);
  return st.st_mode & 07777;
}

}  // namespace

TEST(SafeWrite, ReplacesContentAndKeepsTheMode) {
  TempDir dir;
  const QString path = dir.write("a.txt", "old content");
  ::chmod(nativePath(path).constData(), 0640);
  // The 0640 set just above is checked afterwards to show that the replacement carried the mode
  // over.
  ASSERT_TRUE(writeFileSafely(path, "new"));
  EXPECT_EQ(readAll(path), "new");
  EXPECT_EQ(modeOf(path), 0640u);
  EXPECT_EQ(entries(dir.path()), QStringList{"a.txt"});
}

TEST(SafeWrite, ReplacedFileKeepsItsExtendedAttributesAndGroup) {
  TempDir dir;
  const QString path = dir.write("tagged.txt", "old");
  const QByteArray native = nativePath(path);
  // The attribute is set before the write; if the file system refuses it, there is nothing to
  // check.
  if (::setxattr(native.constData(), "user.vantorim.note", "kept", 4, 0) != 0)
    GTEST_SKIP() << "this file system takes no user attributes";
  // Group and inode are read before the write so that they can be compared after it.
  struct stat before {};
  ::stat(native.constData(), &before);
  ASSERT_TRUE(writeFileSafely(path, "new"));
  char value[16] = {};
  ASSERT_EQ(::getxattr(native.constData(), "user.vantorim.note", value, sizeof value), 4);
  EXPECT_EQ(QByteArray(value, 4), "kept");
  struct stat after {};
  ::stat(native.constData(), &after);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_NE(after.st_ino, before.st_ino);  // really replaced, not rewritten
}

TEST(SafeWrite, EveryFailureKeepsTheOriginalAndLeavesNoTemporaryFile) {
  struct Case {
    int error;
    testseam::FailAt where;
  };
  // Each of two errors at each of two points: four runs, each in a fresh folder.
  for (const Case c : {Case{ENOSPC, testseam::FailAt::Write}, Case{EIO, testseam::FailAt::Write},
                       Case{ENOSPC, testseam::FailAt::Flush}, Case{EIO, testseam::FailAt::Flush}}) {
    TempDir dir;
    const QString path = dir.write("settings.reg", "precious");
    OpResult r;
    {
      WriteFault fault(c.error, c.where);
      r = writeFileSafely(path, "replacement");
    }
    EXPECT_FALSE(r.ok);
    // The reported text must be exactly the system's text for the injected error, not merely some
    // failure.
    EXPECT_EQ(r.error, systemErrorText(c.error));
    EXPECT_EQ(readAll(path), "precious");
    EXPECT_EQ(entries(dir.path()), QStringList{"settings.reg"});
  }
}

TEST(SafeWrite, NewFilesNeverReplaceATakenName) {
  TempDir dir;
  const QString path = dir.write("copy.jpg", "someone else's photo");
  SafeWriteOptions exclusive;
  // With replaceExisting off, an existing name must fail with EEXIST rather than be overwritten.
  exclusive.replaceExisting = false;
  const OpResult r = writeFileSafely(path, "mine", exclusive);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, systemErrorText(EEXIST));
  EXPECT_EQ(readAll(path), "someone else's photo");
  ASSERT_TRUE(writeFileSafely(dir.path("fresh.jpg"), "mine", exclusive));
  EXPECT_EQ(readAll(dir.path("fresh.jpg")), "mine");
  // Only copy.jpg and fresh.jpg remain; the refused attempt left nothing behind.
  EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST(SafeWrite, ALinkedFileIsReplacedThroughTheLink) {
  TempDir dir;
  const QString real = dir.write("real/settings.reg", "old");
  const QString link = dir.path("settings.reg");
  ASSERT_EQ(::symlink(nativePath(real).constData(), nativePath(link).constData()), 0);
  // The link must still be a link afterwards, and only its target gets the new content.
  ASSERT_TRUE(writeFileSafely(link, "new"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(readAll(real), "new");
}

TEST(SafeWrite, RefusesFoldersAndSpecialFiles) {
  TempDir dir;
  dir.mkdir("folder");
  ASSERT_EQ(::mkfifo(nativePath(dir.path("pipe")).constData(), 0600), 0);
  EXPECT_FALSE(writeFileSafely(dir.path("folder"), "x"));
  EXPECT_FALSE(writeFileSafely(dir.path("pipe"), "x"));
  EXPECT_TRUE(QFileInfo(dir.path("folder")).isDir());
  // Only the folder and the pipe remain: neither refusal left a temporary file.
  EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST(SafeWrite, NamesThatAreNotUtf8) {
  TempDir dir;
  // The name carries a byte that is not valid UTF-8, so it only exists through the native byte
  // form.
  const QString path = dir.path() + '/' + pathFromNative(QByteArray("caf\xe9.txt"));
  ASSERT_TRUE(writeFileSafely(path, "bytes"));
  EXPECT_TRUE(entryExists(path));
  // The single entry is the name relative to the folder, byte for byte.
  EXPECT_EQ(entries(dir.path()), QStringList{path.mid(dir.path().size() + 1)});
  ::unlink(nativePath(path).constData());
}

TEST(SafeWrite, StreamedWriterCommitsOnlyWhole) {
  TempDir dir;
  const QString path = dir.write("big.bin", "original");
  {
    SafeFileWriter w(path);
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.write("part one, "));
    // Destroyed without commit: nothing changes.
  }
  EXPECT_EQ(readAll(path), "original");
  SafeFileWriter w(path);
  ASSERT_TRUE(w.open());
  EXPECT_TRUE(w.write("part one, "));
  {
    // Only this second write fails, while the writer stays open after the block.
    WriteFault fault(ENOSPC);
    EXPECT_FALSE(w.write("part two"));
  }
  // The failed write makes commit fail even though the fault is gone, and error() still holds the
  // first cause.
  EXPECT_FALSE(w.commit());
  EXPECT_EQ(w.error(), systemErrorText(ENOSPC));
  EXPECT_EQ(readAll(path), "original");
  EXPECT_EQ(entries(dir.path()), QStringList{"big.bin"});
}

TEST(SafeWrite, PatchInPlaceRestoresTheRangeOnFailure) {
  TempDir dir;
  // 4000 bytes; case one overwrites bytes 3872 to 3999 (3872 + 128 = 4000), case two appends 128
  // bytes past the end.
  const QByteArray audio(4000, '\xAB');
  struct Case {
    qint64 offset;
    QByteArray patch;
  };
  // Overwrite the last bytes, and append beyond the end.
  for (const Case& c : {Case{3872, QByteArray(128, 'T')}, Case{4000, QByteArray(128, 'T')}}) {
    // The file is written afresh for each case, so the append case starts from the untouched 4000
    // bytes.
    const QString path = dir.write("song.mp3", audio);
    for (const int err : {ENOSPC, EIO}) {
      for (const auto where : {testseam::FailAt::Write, testseam::FailAt::Flush}) {
        // A new fault for each attempt, destroyed at the end of the loop body before the next one.
        WriteFault fault(err, where);
        const OpResult r = patchFileInPlace(path, c.offset, c.patch);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, systemErrorText(err));
        // For the append case this means the file is back at exactly 4000 bytes, with no partial
        // tail.
        EXPECT_EQ(readAll(path), audio);
      }
    }
    ASSERT_TRUE(patchFileInPlace(path, c.offset, c.patch));
    // Case one stays 4000 bytes with the last 128 replaced; case two grows to 4128.
    EXPECT_EQ(readAll(path), audio.left(c.offset) + c.patch);
  }
}
