#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"
#include "support/WriteFault.h"
#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace vantorim::platform;
using vantorim::test::TempDir;
using vantorim::test::readAll;

TEST(FileOps, RenameNeverReplacesAnExistingFile) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  const QString b = dir.write("b.txt", "B");
  EXPECT_FALSE(renameNoReplace(a, b));
  EXPECT_EQ(readAll(a), "A");
  EXPECT_EQ(readAll(b), "B");
  EXPECT_TRUE(renameNoReplace(a, dir.path("c.txt")));
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_EQ(readAll(dir.path("c.txt")), "A");
}

TEST(FileOps, EntryProbeAnswersAsEntryExistsAcrossFolders) {
  TempDir dir;
  dir.write("a.txt", "A");
  dir.mkdir("sub");
  dir.write("sub/b.txt", "B");
  ASSERT_EQ(::symlink("nowhere", dir.path("dangling").toLocal8Bit().constData()), 0);
  const QString raw = pathFromNative(QByteArray("caf\xe9"));
  const int fd = ::creat(nativePath(dir.path(raw)).constData(), 0644);  // the name's own bytes
  ASSERT_GE(fd, 0);
  ::close(fd);
  EntryProbe probe;
  const QStringList paths{dir.path("a.txt"),      dir.path("missing"),     dir.path("sub/b.txt"),
                          dir.path("sub/a.txt"),  dir.path("a.txt"),       dir.path("dangling"),
                          dir.path("gone/a.txt"), dir.path(raw),           dir.path("sub"),
                          dir.path("sub/"),       QStringLiteral("relative-missing")};
  for (const QString& p : paths) EXPECT_EQ(probe.exists(p), entryExists(p)) << p.toStdString();
  EXPECT_TRUE(probe.exists(dir.path("dangling")));
  EXPECT_TRUE(probe.exists(dir.path(raw)));
  EXPECT_FALSE(probe.exists(dir.path("sub/a.txt")));
}

// Many lookups in one folder are answered from one listing of it: the answers
// stay those of entryExists, for raw names and dangling links too, and a name
// that differs only in case is not found.
TEST(FileOps, EntryProbeAnswersFromAListingAsEntryExists) {
  TempDir dir;
  QStringList paths;
  for (int i = 0; i < 150; ++i) {
    dir.write(QStringLiteral("f%1.txt").arg(i), "x");
    paths << dir.path(QStringLiteral("f%1.txt").arg(i)) << dir.path(QStringLiteral("g%1.txt").arg(i));
  }
  ASSERT_EQ(::symlink("nowhere", dir.path("dangling").toLocal8Bit().constData()), 0);
  const QString raw = pathFromNative(QByteArray("caf\xe9"));
  const int fd = ::creat(nativePath(dir.path(raw)).constData(), 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  dir.mkdir("sub");
  paths << dir.path("dangling") << dir.path(raw) << dir.path(pathFromNative(QByteArray("caf\xc9")))
        << dir.path("F1.txt") << dir.path("sub") << dir.path(".") << dir.path("..") << dir.path("f1.txt")
        << dir.path("sub/f1.txt") << dir.path("f2.txt");
  EntryProbe probe;
  bool listed = false;
  for (const QString& p : paths) {
    EXPECT_EQ(probe.exists(p), entryExists(p)) << p.toStdString();
    listed = listed || probe.answersFromListing();
  }
  EXPECT_TRUE(probe.exists(dir.path(raw)));
  EXPECT_TRUE(probe.exists(dir.path("dangling")));
  EXPECT_FALSE(probe.exists(dir.path("F1.txt")));
  if (!listed) GTEST_SKIP() << "this file system is not read by listing";
}

// A listing handed in (read by the walk that gathered the files) answers for
// its folder from the first lookup, a name it lacks is free, and a name it
// holds is still looked up; other folders are looked up as before.
TEST(FileOps, EntryProbeAnswersFromAKnownListing) {
  TempDir dir;
  dir.write("a.txt", "x");
  dir.write("b.txt", "x");
  dir.write("sub/c.txt", "x");
  auto known = std::make_shared<FolderNames>(dir.path(""));
  for (const char* name : {"a.txt", "b.txt", "sub", "made-after.txt"}) known->add(name, std::strlen(name));
  EntryProbe probe(known);
  EXPECT_TRUE(probe.exists(dir.path("a.txt")));
  const bool listed = probe.answersFromListing();
  EXPECT_FALSE(probe.exists(dir.path("made-after.txt")));  // in the listing, not on disk: looked up
  dir.write("new.txt", "x");
  EXPECT_EQ(probe.exists(dir.path("new.txt")), !listed);  // made after the listing: not seen from it
  EXPECT_TRUE(probe.exists(dir.path("sub/c.txt")));       // another folder: looked up
  EXPECT_FALSE(probe.answersFromListing());
  EXPECT_TRUE(probe.exists(dir.path("b.txt")));
  if (!listed) GTEST_SKIP() << "this file system is not read by listing";
}

TEST(FileOps, RenameFolderRefusesTakenName) {
  TempDir dir;
  dir.mkdir("x");
  dir.mkdir("y");
  EXPECT_FALSE(renameNoReplace(dir.path("x"), dir.path("y")));
  EXPECT_TRUE(renameNoReplace(dir.path("x"), dir.path("z")));
  EXPECT_TRUE(QFileInfo(dir.path("z")).isDir());
}

// A name that differs only in letter case is a separate entry on this file
// system: a case-only rename works directly, while another file or a hard
// link of the same file bearing the target name is never replaced (dropping
// the link would lose a directory entry).
TEST(FileOps, CaseOnlyRenameNeverDropsAnotherEntry) {
  struct Case {
    const char* name;
    enum { Free, OtherFile, HardLink } target;
    bool renamed;
  };
  for (const Case& c : {Case{"target free", Case::Free, true}, Case{"other file", Case::OtherFile, false},
                        Case{"hard link of the same file", Case::HardLink, false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const QString a = dir.write("photo.jpg", "A");
    const QString upper = dir.path("PHOTO.jpg");
    if (c.target == Case::OtherFile) dir.write("PHOTO.jpg", "other");
    if (c.target == Case::HardLink) {
      ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(upper).constData()), 0);
    }
    EXPECT_EQ(static_cast<bool>(renameNoReplace(a, upper)), c.renamed);
    EXPECT_EQ(QFileInfo::exists(a), !c.renamed);
    EXPECT_EQ(readAll(upper), c.target == Case::OtherFile ? "other" : "A");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(upper).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, c.target == Case::HardLink ? 2u : 1u);
    // No temporary name is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.target == Case::Free ? 1 : 2);
  }
}

TEST(FileOps, RenameThroughTemporaryNameRestoresOnFailure) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  ASSERT_TRUE(renameThroughTemporaryName(a, dir.path("A.txt")));
  EXPECT_EQ(readAll(dir.path("A.txt")), "A");
  EXPECT_FALSE(QFileInfo::exists(a));

  const QString taken = dir.write("taken.txt", "T");
  EXPECT_FALSE(renameThroughTemporaryName(dir.path("A.txt"), taken));
  EXPECT_EQ(readAll(dir.path("A.txt")), "A");
  EXPECT_EQ(readAll(taken), "T");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(FileOps, CopyNeverOverwrites) {
  TempDir dir;
  const QString a = dir.write("a.bin", QByteArray(3 << 20, 'x'));
  const QString b = dir.write("b.bin", "keep");
  EXPECT_FALSE(copyNoOverwrite(a, b));
  EXPECT_EQ(readAll(b), "keep");
  ASSERT_TRUE(copyNoOverwrite(a, dir.path("c.bin")));
  EXPECT_EQ(readAll(dir.path("c.bin")), readAll(a));
  EXPECT_EQ(QFileInfo(a).lastModified(), QFileInfo(dir.path("c.bin")).lastModified());
}

TEST(FileOps, TrashGoesToTheIsolatedDataFolder) {
  TempDir dir;
  const QString a = dir.write("gone.txt", "x");
  ASSERT_TRUE(moveToTrash(a));
  EXPECT_FALSE(QFileInfo::exists(a));
  const QString trash =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
  EXPECT_TRUE(QDir(trash).entryList(QDir::Files).contains("gone.txt"));
  EXPECT_FALSE(moveToTrash(a));
}

// The trash keeps an info file with the old place for every item; an item of
// the same name gets a numbered name; a failed info write leaves the item
// where it was.
TEST(FileOps, TrashInfoIsCompleteOrTheItemStays) {
  TempDir dir;
  const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
  const QString name = "trash me " + QString::number(::getpid()) + ".txt";
  const QString a = dir.write(name, "first");
  ASSERT_TRUE(moveToTrash(a));
  const QByteArray info = readAll(trash + "/info/" + name + ".trashinfo");
  EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + nativePath(a).toPercentEncoding("/") + "\nDeletionDate="))
      << info.toStdString();
  EXPECT_EQ(readAll(trash + "/files/" + name), "first");

  const QString b = dir.write(name, "second");
  ASSERT_TRUE(moveToTrash(b));
  const QString numbered = name.left(name.size() - 4) + ".2.txt";
  EXPECT_EQ(readAll(trash + "/files/" + numbered), "second");
  EXPECT_TRUE(QFileInfo::exists(trash + "/info/" + numbered + ".trashinfo"));

  const QString c = dir.write(name, "third");
  for (const int err : {ENOSPC, EIO}) {
    vantorim::test::WriteFault fault(err);
    const OpResult r = moveToTrash(c);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(systemErrorText(err))) << r.error.toStdString();
    EXPECT_EQ(readAll(c), "third");
  }
  EXPECT_EQ(QDir(trash + "/info").entryList(QDir::Files | QDir::Hidden).filter(name.left(10)).size(), 2);
  EXPECT_EQ(QDir(trash + "/files").entryList(QDir::Files | QDir::Hidden).filter(name.left(10)).size(), 2);
}

// An item is found in the trash by its old place, also after the folder it
// was in went to the trash as well.
TEST(FileOps, TrashedItemIsFoundAfterItsFolderFollowedIt) {
  TempDir dir;
  const QString folder = dir.path("sub");
  ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
  const QString inner = folder + "/inner";
  QString innerTrashed;
  QString folderTrashed;
  ASSERT_TRUE(moveToTrash(inner, &innerTrashed));
  ASSERT_TRUE(moveToTrash(folder, &folderTrashed));
  EXPECT_EQ(findInTrash(inner), innerTrashed);
  EXPECT_EQ(findInTrash(folder), folderTrashed);
  EXPECT_EQ(findInTrash(dir.path("never/was")), QString());
}

// A copy keeps the file's user extended attributes (system and archive bits).
TEST(FileOps, CopyKeepsUserAttributes) {
  TempDir dir;
  const QString a = dir.write("a.txt", "A");
  if (::lsetxattr(QFile::encodeName(a).constData(), "user.DOSATTRIB", "0x24", 4, 0) != 0)
    GTEST_SKIP() << "no user extended attributes on " << dir.path().toStdString();
  ASSERT_TRUE(copyNoOverwrite(a, dir.path("b.txt")));
  char value[16] = {};
  EXPECT_EQ(::lgetxattr(QFile::encodeName(dir.path("b.txt")).constData(), "user.DOSATTRIB", value, sizeof value), 4);
  EXPECT_STREQ(value, "0x24");
}

// Moves to another volume: a file is copied and removed, a symbolic link stays a
// link to the same target, a taken name is never replaced.
TEST(FileOps, MoveToAnotherVolume) {
  TempDir here;
  QTemporaryDir there(QStringLiteral("/dev/shm/vantorim-test-XXXXXX"));
  struct stat a, b;
  if (!there.isValid() || ::stat(QFile::encodeName(here.path()).constData(), &a) != 0 ||
      ::stat(QFile::encodeName(there.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second volume at /dev/shm";
  const QString file = here.write("f.txt", "inhalt");
  const QString link = here.path("link");
  ASSERT_TRUE(QFile::link(QStringLiteral("f.txt"), link));
  ASSERT_TRUE(renameNoReplace(file, there.filePath("f.txt")));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(readAll(there.filePath("f.txt")), "inhalt");
  ASSERT_TRUE(renameNoReplace(link, there.filePath("link")));
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(QFileInfo(there.filePath("link")).isSymLink());
  EXPECT_EQ(QFile::symLinkTarget(there.filePath("link")), there.filePath("f.txt"));  // relative target kept
  const QString other = here.write("g.txt", "neu");
  EXPECT_FALSE(renameNoReplace(other, there.filePath("f.txt")));
  EXPECT_EQ(readAll(there.filePath("f.txt")), "inhalt");
  EXPECT_EQ(readAll(other), "neu");
}
