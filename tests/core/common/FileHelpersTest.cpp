/*
 * Checks the file helpers against real temporary folders and, in the text test, against byte
 * strings. UniqueFileName counts up past taken names. RemoveInvalidChars cleans the folder part
 * and the name part with different rules. The Latin-1 case helpers follow fixed Latin-1 ranges and
 * Unicode simple mapping above them. The folder walkers, FolderSize, FindFilesRecursive and
 * ListFoldersRecursive, skip dot folders, names listed in a folder's .hidden file, system-flagged
 * entries and links. The text helpers decode UTF-8 or Windows-1252 and split on any line ending.
 */
#include "core/common/FileHelpers.h"
#include "core/common/TextFile.h"
#include "core/platform/Attributes.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantorim::common;
using vantorim::platform::AttrSystem;
using vantorim::platform::nativePath;
using vantorim::platform::pathFromNative;
using vantorim::platform::setAttribute;
using vantorim::test::TempDir;

// The counter goes between the stem and the last extension, and it starts at _1, moving past every
// name already taken by a file. Folders do not block a name, but a dangling link does.
TEST(UniqueFileName, CountsUpPastTakenNames) {
  TempDir dir;
  const QString a = dir.mkdir("a");
  EXPECT_EQ(UniqueFileName(a + "/photo.jpg"), a + "/photo.jpg");
  dir.write("a/photo.jpg", "x");
  dir.write("a/photo_1.jpg", "x");
  EXPECT_EQ(UniqueFileName(a + "/photo.jpg"), a + "/photo_2.jpg");
  dir.write("a/README", "x");
  EXPECT_EQ(UniqueFileName(a + "/README"), a + "/README_1");
  // Only files count: a folder of the name does not make it taken.
  dir.mkdir("a/folder.d");
  EXPECT_EQ(UniqueFileName(a + "/folder.d"), a + "/folder.d");
  // The extension starts at the last dot.
  dir.write("a/x.tar.gz", "x");
  EXPECT_EQ(UniqueFileName(a + "/x.tar.gz"), a + "/x.tar_1.gz");
  // A dangling link is taken too: moving a file there would fail.
  QFile::link(a + "/nowhere", a + "/link.txt");
  EXPECT_EQ(UniqueFileName(a + "/link.txt"), a + "/link_1.txt");
}

// In the folder part, ':', '\\' and several punctuation marks survive while '=' is dropped. In the
// last part, the wider set seen in the third case is removed. Letters above ASCII such as ä stay,
// but §, ° and ´ go.
TEST(RemoveInvalidChars, CleansFolderAndNameDifferently) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/A=B/x?y.txt", "/AB/xy.txt"},
      {"/a:b/c\\d.txt", "/a:b/cd.txt"},                       // ':' and '\' stay in folders
      {"/f!$%&()+,;[]^`/n!\"$%&()*+,:;<=>?[\\]^`|.txt", "/f!$%&()+,;[]^`/n.txt"},
      {"/x/\xC2\xA7\xC2\xB0\xC2\xB4" "a\xC3\xA4.mp3", "/x/a\xC3\xA4.mp3"},  // § ° ´ go, ä stays
      {"name*.txt", "name.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemoveInvalidChars(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

// In the Latin-1 range, only the letter ranges map: ß, ÿ, ×, ÷, µ, þ and Þ are left as they are.
// Above that range, Unicode simple case mapping applies, including Ÿ to ÿ and a letter outside the
// BMP.
TEST(Latin1Case, FollowsTheLatin1RangesAndUnicodeAbove) {
  EXPECT_EQ(UpperCaseLatin1(QString::fromUtf8("straße äöü ÿ")).toStdString(), "STRAßE ÄÖÜ ÿ");
  EXPECT_EQ(LowerCaseLatin1(QString::fromUtf8("STRAßE × ÄÖÜ ÀÝÞ")).toStdString(), "straße × äöü àýÞ");
  EXPECT_EQ(UpperCaseLatin1(QString::fromUtf8("÷þµ")).toStdString(), "÷þµ");
  EXPECT_EQ(UpperCaseLatin1(QString::fromUtf8("œšž ǆ я")).toStdString(), "ŒŠŽ Ǆ Я");  // simple mapping
  EXPECT_EQ(LowerCaseLatin1(QString::fromUtf8("ŒŠŸ Я 𐐀")).toStdString(), "œšÿ я 𐐨");
}

// The result always ends in '/'. A missing absolute path walks up to "/", and a relative path
// yields "/".
TEST(NearestExistingFolder, WalksUpToAnExistingFolder) {
  TempDir dir;
  const QString a = dir.mkdir("a");
  EXPECT_EQ(NearestExistingFolder(a + "/b/c/d"), a + "/");
  EXPECT_EQ(NearestExistingFolder(a + "/b/"), a + "/");
  EXPECT_EQ(NearestExistingFolder("/no-such-vantorim/x"), "/");
  EXPECT_EQ(NearestExistingFolder("relative"), "/");
  EXPECT_EQ(NearestExistingFolder("/"), "/");
}

// Without recursion, only f's own files count: a and .hiddenfile make 1005. With recursion, sub/b
// adds 20 for 1025, while .dot's 300 bytes and both links are left out. The size is returned as an
// unsigned total.
TEST(FolderSize, SumsFilesExactlyAndSkipsDotFoldersAndLinks) {
  TempDir dir;
  dir.write("f/a", QByteArray(1000, 'a'));
  dir.write("f/.hiddenfile", QByteArray(5, 'a'));
  dir.write("f/sub/b", QByteArray(20, 'b'));
  dir.write("f/.dot/c", QByteArray(300, 'c'));
  QFile::link(dir.path("f/sub"), dir.path("f/linkdir"));
  QFile::link(dir.path("f/a"), dir.path("f/linkfile"));
  EXPECT_EQ(FolderSize(dir.path("f"), false), 1005u);
  EXPECT_EQ(FolderSize(dir.path("f/"), true), 1025u);
  // Sparse file larger than 4 GiB: 64-bit exact.
  QFile big(dir.path("g/big"));
  QDir().mkpath(dir.path("g"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(5'000'000'123LL));
  big.close();
  EXPECT_EQ(FolderSize(dir.path("g"), true), 5'000'000'123u);
}

// In the end, only one.ord, two.ORD, .hidden.ord and sub/three.ord are listed. secret is skipped
// because f's .hidden file names it, and the fifo, the folder dir.ord and the loop link are not
// listed as files.
TEST(FindFilesRecursive, MaskSkipsDotHiddenFoldersAndSystemFiles) {
  TempDir dir;
  const QString r = dir.mkdir("r");
  dir.write("r/one.ord", "");
  dir.write("r/two.ORD", "");
  dir.write("r/.hidden.ord", "");  // hidden file in a visited folder: listed
  dir.write("r/skip.txt", "");
  dir.write("r/sub/three.ord", "");
  dir.write("r/.dot/no.ord", "");
  dir.write("r/secret/no.ord", "");
  dir.write("r/.hidden", "secret\n");
  dir.mkdir("r/dir.ord");  // folders are never listed
  ASSERT_EQ(::mkfifo(QFile::encodeName(r + "/pipe.ord").constData(), 0600), 0);
  QFile::link(r + "/sub", r + "/loop");
  // System folders are not visited, system files not listed.
  dir.write("r/sys/no.ord", "");
  dir.write("r/system.ord", "");
  // Where the file system cannot store the system flag, those entries are removed, so the expected
  // list stays the same either way.
  const bool xattrs = setAttribute(r + "/sys", AttrSystem, true).ok && setAttribute(r + "/system.ord", AttrSystem, true).ok;
  if (!xattrs) {
    QFile::remove(r + "/system.ord");
    QDir(r + "/sys").removeRecursively();
  }
  QStringList found;
  int pumps = 0;
  // The callback runs once per folder visited. The 3 shows that .dot, secret, sys and the loop
  // link were never entered.
  FindFilesRecursive(r + "/*.ord", found, [&] { ++pumps; });
  // The files of r come first, in no fixed order, so they are sorted before comparing. The file
  // from sub follows after them.
  QStringList top = found.mid(0, 3);
  top.sort();
  EXPECT_EQ(top, (QStringList{r + "/.hidden.ord", r + "/one.ord", r + "/two.ORD"}));
  EXPECT_EQ(found.mid(3), QStringList{r + "/sub/three.ord"});
  EXPECT_EQ(pumps, 3);  // r, dir.ord, sub
}

TEST(FindFilesRecursive, NamesThatAreNotUtf8AreFoundByEveryMask) {
  TempDir dir;
  const QString r = dir.mkdir("r");
  // The name on disk is not valid UTF-8. Each mask must still find it, and the returned path must
  // map back to those same bytes.
  const QString raw = pathFromNative(QByteArray("caf\xe9.jpg"));  // Latin-1 bytes on disk
  const int fd = ::creat(nativePath(r + '/' + raw).constData(), 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  dir.write("r/plain.jpg", "");
  dir.write("r/other.txt", "");
  for (const char* mask : {"*.*", "*", "*.jpg", "caf?.jpg"}) {
    QStringList found;
    FindFilesRecursive(r + '/' + QString::fromLatin1(mask), found);
    EXPECT_TRUE(found.contains(r + '/' + raw)) << mask;  // the path keeps the name's own bytes
  }
  QStringList txt;
  FindFilesRecursive(r + "/*.txt", txt);
  EXPECT_EQ(txt, QStringList{r + "/other.txt"});
}

TEST(ListFoldersRecursive, DepthFirstFolderBeforeItsSubFolders) {
  TempDir dir;
  const QString r = dir.mkdir("r");
  dir.mkdir("r/a/a1");
  dir.mkdir("r/.git/x");
  dir.mkdir("r/secret");
  dir.write("r/.hidden", "secret\n");
  QFile::link(r + "/a", r + "/link");
  dir.mkdir("r/sys/deep");
  if (!setAttribute(r + "/sys", AttrSystem, true).ok) QDir(r + "/sys").removeRecursively();
  QStringList list;
  // A folder path with a trailing '/' lists itself first. A file path starts from the folder that
  // contains it.
  ListFoldersRecursive(r + "/", list);
  EXPECT_EQ(list, (QStringList{r + "/", r + "/a/", r + "/a/a1/"}));
  QStringList fromFile;
  ListFoldersRecursive(r + "/a/somefile.txt", fromFile);
  EXPECT_EQ(fromFile, (QStringList{r + "/a/", r + "/a/a1/"}));
}

TEST(WindowsFolder, NamesTheSystemFolders) {
  EXPECT_TRUE(WindowsFolder().contains("/usr"));
  EXPECT_TRUE(WindowsFolder().contains("/var/lib"));
  EXPECT_TRUE(DriveReady("/"));
  EXPECT_FALSE(DriveReady(""));
}

// A UTF-8 BOM is dropped. Input that is not valid UTF-8 is read as Windows-1252. The final line
// ending does not produce an extra empty line, empty input gives no lines, and joinLinesCrLf ends
// every line, the last included, with CRLF.
TEST(TextFile, DecodesUtf8OrWindows1252AndSplitsAnyLineEnd) {
  EXPECT_EQ(decodeText("\xEF\xBB\xBF" "a\xC3\xA4").toStdString(), "a\xC3\xA4");
  EXPECT_EQ(decodeText("\x80\xE4\x9F").toStdString(), "\xE2\x82\xAC\xC3\xA4\xC5\xB8");
  EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(splitLines("a\r\n\r\n"), (QStringList{"a", ""}));
  EXPECT_EQ(splitLines(""), QStringList{});
  EXPECT_EQ(joinLinesCrLf({"x", QString::fromUtf8("ü")}), "x\r\n\xC3\xBC\r\n");
}
