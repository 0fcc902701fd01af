/*
 * Runs the command-line program through runCli and checks its exit code, stdout, stderr and JSON
 * for the dupes, empty-folders, jpegtest and jpegslim commands. In these tests, 0 means something
 * was found or done, 1 means nothing was found, and 2 means a missing path or a run that was
 * refused or left a file unchanged.
 */
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdio>

using vantorim::test::TempDir;
using vantorim::test::readAll;

namespace {

using vantorim::test::CliRun;
const auto cli = vantorim::test::runCli;


}  // namespace

TEST(GarbageCli, DupesPrintsGroupsAndTrashesCopies) {
  TempDir dir;
  const QString a = dir.write("x/a", "twin"), b = dir.write("y/b", "twin");
  dir.write("y/c", "solo!");
  // The root "y" lies inside the other root, so the tree is walked once and the group holds a and
  // b exactly once.
  CliRun r = cli({"dupes", dir.path("y"), dir.path(), "--json"});
  EXPECT_EQ(r.rc, 0);
  const QJsonArray groups = r.json()["groups"].toArray();
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups[0].toObject()["files"].toArray(), QJsonArray({a, b}));

  // Without --json, each duplicate path is printed on its own line.
  r = cli({"dupes", dir.path()});
  EXPECT_EQ(r.out, (a + "\n" + b + "\n").toUtf8());

  r = cli({"dupes", dir.path(), "--trash-copies"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_FALSE(QFileInfo::exists(b));
  // After the copies are trashed no group is left, so the exit code is 1.
  EXPECT_EQ(cli({"dupes", dir.path()}).rc, 1);
  EXPECT_EQ(cli({"dupes", dir.path("missing")}).rc, 2);
}

TEST(GarbageCli, EmptyFoldersTrash) {
  TempDir dir;
  dir.mkdir("e/f");
  dir.write("k/data", "x");
  CliRun r = cli({"empty-folders", dir.path(), "--trash", "--json"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.json()["emptyFolders"].toArray(), QJsonArray({dir.path("e"), dir.path("e/f")}));
  EXPECT_FALSE(QFileInfo::exists(dir.path("e")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("k/data")));
}

TEST(GarbageCli, JpegTestMoveAndUndo) {
  TempDir dir;
  // Twenty bytes of 'x' fail the test, while good.jpg ends in FF D9 and passes.
  const QString bad = dir.write("pics/bad.jpg", QByteArray(20, 'x'));
  QByteArray good(1000, 'g');
  good[998] = '\xFF';
  good[999] = '\xD9';
  dir.write("pics/good.jpg", good);
  const QString work = dir.mkdir("work");
  CliRun r = cli({"jpegtest", dir.path("pics"), "--move-to", dir.path("out"), "--work-dir", work, "--json"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(r.json()["undoPossible"].toBool());
  // The moved file lands in a "Defekt" subfolder under the target, with a "Defekt1_" prefix on its
  // name.
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/Defekt/Defekt1_bad.jpg")));
  EXPECT_FALSE(QFileInfo::exists(bad));
  EXPECT_EQ(cli({"jpegtest", "--undo", "--work-dir", work}).rc, 0);
  EXPECT_TRUE(QFileInfo::exists(bad));
  // One good file given alone yields nothing damaged, hence 1.
  EXPECT_EQ(cli({"jpegtest", dir.path("pics/good.jpg")}).rc, 1);
}

TEST(GarbageCli, JpegSlimNeedsAChoiceAndCutsTrailingData) {
  TempDir dir;
  // Start of image, a start-of-scan segment, image data, end of image, 100 bytes more.
  QByteArray bytes(1000, 'g');
  // The first 16 bytes become the start-of-image and start-of-scan markers plus 10 bytes of 0x01.
  // The end marker at 898–899 ends the image at byte 900, leaving 100 trailing bytes.
  bytes.replace(0, 16, QByteArray("\xFF\xD8\xFF\xDA\x00\x0C", 6) + QByteArray(10, '\x01'));
  bytes[898] = '\xFF';
  bytes[899] = '\xD9';
  const QString path = dir.write("p.jpg", bytes);
  const QString work = dir.mkdir("work");
  // Without --trailing nothing is chosen, so the command refuses with 2 and the file is untouched.
  EXPECT_EQ(cli({"jpegslim", path, "--work-dir", work}).rc, 2);
  EXPECT_EQ(readAll(path), bytes);
  const CliRun r = cli({"jpegslim", path, "--trailing", "--work-dir", work, "--json"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.json()["savings"].toInt(), 100);
  EXPECT_EQ(readAll(path), bytes.left(900));
  // The same bytes without a JPEG header: left alone, reported, no success.
  QByteArray notJpeg(1000, 'g');
  notJpeg[898] = '\xFF';
  notJpeg[899] = '\xD9';
  const QString other = dir.write("q.jpg", notJpeg);
  const CliRun q = cli({"jpegslim", other, "--trailing", "--work-dir", work});
  EXPECT_EQ(q.rc, 2);
  EXPECT_TRUE(q.err.contains("left unchanged")) << q.err.toStdString();
  EXPECT_TRUE(q.err.contains("0 bytes saved")) << q.err.toStdString();
  EXPECT_EQ(readAll(other), notJpeg);
}

// A name that is not valid UTF-8 is printed with its real bytes, so that
// `xargs -0 rm` or a script acts on that very file, and JSON escapes each such
// byte so that it reads back exactly.
TEST(GarbageCli, DupesKeepNameBytesAndSayWhyEmptyFilesAreLeftOut) {
  TempDir dir;
  // 0xE9 alone is no valid UTF-8 sequence; the file is made with fopen on the raw bytes so that
  // name reaches the file system unchanged.
  const QByteArray rawPath = dir.path().toUtf8() + "/caf\xe9.txt";
  {
    FILE* f = std::fopen(rawPath.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("twin", f);
    std::fclose(f);
  }
  const QString plain = dir.write("b.txt", "twin");
  dir.write("e1", "");
  dir.write("e2", "");
  CliRun r = cli({"dupes", dir.path()});
  EXPECT_EQ(r.rc, 0);
  // "b.txt" sorts before "caf…", and the raw name is printed byte for byte.
  EXPECT_EQ(r.out, plain.toUtf8() + "\n" + rawPath + "\n");
  // The two empty files are left out of every group and counted on stderr.
  EXPECT_TRUE(r.err.contains("2 empty files left out")) << r.err.constData();

  r = cli({"dupes", dir.path(), "--json"});
  const QJsonObject o = r.json();
  EXPECT_EQ(o["emptyFilesSkipped"].toInt(), 2);
  const QJsonArray files = o["groups"].toArray()[0].toObject()["files"].toArray();
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(vantorim::platform::nativePath(files[1].toString()), rawPath);
  EXPECT_TRUE(r.out.contains("caf\\udce9.txt"));
}
