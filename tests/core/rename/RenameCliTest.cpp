// vantorim-cli rename: preview, apply with the log, undo, bad input.

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using vantorim::test::TempDir;

namespace {

using vantorim::test::CliRun;

CliRun cli(const QStringList& args) { return vantorim::test::runCli(QStringList{"rename"} + args); }


TEST(RenameCli, PreviewApplyAndUndo) {
  TempDir dir;
  dir.write("t/Bild10.jpg", "10");
  dir.write("t/Bild9.jpg", "9");
  const QString log = dir.path("Protokoll.txt");
  const QStringList mode{"--mode", "number", "--base", "P", "--digits", "2", "--start", "1", "--logical-sort",
                         "--log", log, dir.path("t")};
  const CliRun preview = cli(QStringList{"--preview"} + mode);
  EXPECT_EQ(preview.rc, 0) << preview.err.toStdString();
  EXPECT_EQ(preview.out, "Bild9.jpg   ->  P01.jpg\nBild10.jpg  ->  P02.jpg\n");
  EXPECT_FALSE(QFileInfo::exists(log));

  EXPECT_EQ(cli(mode).rc, 0);
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/P01.jpg")), "9");
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/P02.jpg")), "10");

  EXPECT_EQ(cli({"--undo", "--log", log}).rc, 0);
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/Bild9.jpg")), "9");
  EXPECT_FALSE(QFileInfo::exists(dir.path("t/P01.jpg")));
}

// Without --log the program's own log is used, so either side can undo the other's run.
TEST(RenameCli, DefaultLogIsTheProgramsLog) {
  TempDir dir;
  dir.write("a.txt", "a");
  const QString log = qEnvironmentVariable("XDG_DATA_HOME") + "/Belvantic/Vantorim/Protokoll.txt";
  QFile::remove(log);
  ASSERT_EQ(cli({"--mode", "number", "--base", "N", dir.path("a.txt")}).rc, 0);
  EXPECT_TRUE(QFileInfo::exists(log));
  EXPECT_TRUE(QFileInfo::exists(dir.path("N0.txt")));
  EXPECT_EQ(cli({"--undo"}).rc, 0);
  EXPECT_EQ(vantorim::test::readAll(dir.path("a.txt")), "a");
}

// A move keeps each file's folder below the walked folder; a replacement
// text with a '/' cannot move a file into another folder.
TEST(RenameCli, MoveKeepsRelativeFoldersAndRefusesSlashInNames) {
  TempDir dir;
  dir.write("t/a.txt", "a");
  dir.write("t/sub/b.txt", "b");
  const QStringList move{"--target", "move", "--dest", dir.path("d"), "-r", "--log", dir.path("l"), dir.path("t")};
  EXPECT_EQ(cli(QStringList{"--mode", "replace", "--search", ".", "--replace", "/"} + move).rc, 2);
  EXPECT_TRUE(QFileInfo::exists(dir.path("t/a.txt")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("t/sub/b.txt")));
  EXPECT_FALSE(QFileInfo::exists(dir.path("d")));

  const CliRun r = cli(QStringList{"--mode", "case", "--case", "upper"} + move);
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_EQ(vantorim::test::readAll(dir.path("d/A.txt")), "a");
  EXPECT_EQ(vantorim::test::readAll(dir.path("d/sub/B.txt")), "b");
}

TEST(RenameCli, BadInputChangesNothing) {
  TempDir dir;
  const QString f = dir.write("a.txt", "");
  EXPECT_EQ(cli({"--mode", "complete", "--log", dir.path("l"), f}).rc, 2);  // no base name
  EXPECT_EQ(cli({"--mode", "nosuch", f}).rc, 2);
  EXPECT_EQ(cli({"--digits", "10", f}).rc, 2);
  EXPECT_EQ(cli({"--target", "move", "--log", dir.path("l"), f}).rc, 2);  // no destination
  EXPECT_TRUE(QFileInfo::exists(f));
  EXPECT_FALSE(QFileInfo::exists(dir.path("l")));
}

// Changing the extension of every file needs no old extension; without
// --all-ext the old one is required and nothing changes.
TEST(RenameCli, ExtensionOfEveryFileWithoutOldExtension) {
  TempDir dir;
  dir.write("e/a.txt", "a");
  dir.write("e/b", "b");
  const CliRun refused = cli({"--mode", "extension", "--new-ext", "*.dat", dir.path("e")});
  EXPECT_EQ(refused.rc, 2);
  EXPECT_TRUE(QFileInfo::exists(dir.path("e/a.txt")));
  const CliRun run =
      cli({"--mode", "extension", "--all-ext", "--new-ext", "*.dat", "--log", dir.path("l"), dir.path("e")});
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("terminate"));
  EXPECT_EQ(vantorim::test::readAll(dir.path("e/a.dat")), "a");
  EXPECT_EQ(vantorim::test::readAll(dir.path("e/b.dat")), "b");
  EXPECT_FALSE(QFileInfo::exists(dir.path("e/a.txt")));
}

}  // namespace

// A folder argument takes its files in the natural order the window shows
// (Bild9, Bild10, Bild100), not in byte order; and a name that is not valid
// UTF-8 is renamed through its real bytes and printed with them.
TEST(RenameCli, FolderInNaturalOrderAndNamesAsBytes) {
  TempDir dir;
  for (const char* n : {"Bild10.jpg", "Bild100.jpg", "Bild9.jpg", "bild1.jpg"}) dir.write(QString("t/") + n, n);
  const QByteArray raw = dir.path().toUtf8() + "/t/z\xff.jpg";
  FILE* f = std::fopen(raw.constData(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("raw", f);
  std::fclose(f);
  const QStringList mode{"--mode", "number", "--base", "P", "--digits", "1", "--start", "1",
                         "--log", dir.path("log.txt"), dir.path("t")};
  const CliRun preview = cli(QStringList{"--preview"} + mode);
  EXPECT_EQ(preview.rc, 0) << preview.err.toStdString();
  EXPECT_EQ(preview.out, QByteArray("bild1.jpg    ->  P1.jpg\n"
                                    "Bild9.jpg    ->  P2.jpg\n"
                                    "Bild10.jpg   ->  P3.jpg\n"
                                    "Bild100.jpg  ->  P4.jpg\n"
                                    "z\xff.jpg       ->  P5.jpg\n"));
  const CliRun run = cli(mode);
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/P3.jpg")), "Bild10.jpg");
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/P5.jpg")), "raw");
  FILE* gone = std::fopen(raw.constData(), "rb");
  EXPECT_EQ(gone, nullptr);
  if (gone) std::fclose(gone);
}

// A folder large enough that its listing, its paths, its new names and its
// plan are made on several threads: the order and the numbers stay those of
// the natural order, and a folder bearing a new name (in the listing, not
// among the files) is still found as taken.
TEST(RenameCli, LargeFolderPreviewKeepsOrderAndFindsTakenNames) {
  TempDir dir;
  dir.mkdir("t");
  constexpr int kFiles = 9000;
  for (int i = kFiles - 1; i >= 0; --i) {
    const int fd = ::creat(dir.path(QString("t/Bild%1.jpg").arg(i)).toUtf8().constData(), 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  dir.mkdir("t/P0000009.jpg");
  const CliRun preview =
      cli({"--preview", "--mode", "number", "--base", "P", "--digits", "7", "--start", "1", dir.path("t")});
  EXPECT_EQ(preview.rc, 0) << preview.err.toStdString();
  const QList<QByteArray> lines = preview.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), kFiles);
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_TRUE(lines[i].startsWith(QString("Bild%1.jpg ").arg(i).toUtf8())) << lines[i].toStdString();
    ASSERT_TRUE(lines[i].contains(QString("->  P%1.jpg").arg(i + 1, 7, 10, QChar('0')).toUtf8())) << lines[i].toStdString();
    EXPECT_EQ(lines[i].contains("!!"), i == 8) << lines[i].toStdString();
  }
  EXPECT_TRUE(preview.err.contains("1 conflicts")) << preview.err.toStdString();
}
