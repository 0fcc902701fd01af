// vantorim-cli rename with the calculation functions, a renaming library and
// an ordered list of files.

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using vantorim::test::CliRun;
using vantorim::test::TempDir;

namespace {

// Every call runs the rename command of the command-line program with the given arguments after
// it.
CliRun cli(const QStringList& args) { return vantorim::test::runCli(QStringList{"rename"} + args); }

// Files only, sorted by name, so the lists below compare regardless of creation order.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// The user's plugin folder with a copy of a built library, mode 0755.
QString installPlugin(const char* built, const QString& name) {
  // The same user plugin folder that libraryFolders puts last.
  const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/Belvantic/Vantorim/plugins";
  QDir().mkpath(folder);
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
  // The folder gets the same 0755 mode as the copy, so neither is writable by group or others.
  QFile::setPermissions(folder, mode);
  const QString to = folder + '/' + name;
  // QFile::copy does not overwrite, so an earlier copy is removed first.
  QFile::remove(to);
  EXPECT_TRUE(QFile::copy(QString::fromUtf8(built), to));
  QFile::setPermissions(to, mode);
  return to;
}

TEST(FunctionsCli, RenamesWithAChainOfFunctions) {
  TempDir dir;
  dir.write("t/Bild7-12.jpg", "a");
  dir.write("t/CD1 Track 5.mp3", "b");
  dir.write("t/ÄrgerÜber.txt", "c");
  const QString log = dir.path("log.txt");
  // The log records each rename so that --undo with the same log below can reverse them.
  const CliRun r = cli({"--functions", "<N:ZSA2:SZU:LVG>", "--log", log, dir.path("t")});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_EQ(filesIn(dir.path("t")), QStringList({"Aerger Ueber.txt", "Bild07-12.jpg", "C D01  Track 05.mp3"}));
  EXPECT_EQ(cli({"--undo", "--log", log}).rc, 0);
  // Undo restores every name, the non-ASCII one included.
  EXPECT_EQ(filesIn(dir.path("t")), QStringList({"Bild7-12.jpg", "CD1 Track 5.mp3", "ÄrgerÜber.txt"}));
}

TEST(FunctionsCli, RefusedExpressionsChangeNothing) {
  TempDir dir;
  dir.write("t/a b.txt", "a");
  // Each expression is refused before any rename: exit code 2, an error prefixed with the
  // command's name, and the files untouched.
  for (const char* expr : {"<N>", "<N:ZED;x>", "<N:ZEDab>", "<N:ZSA3", "<N:LVZ->", "<N:XYZ>"}) {
    const CliRun r = cli({"--functions", expr, "--log", dir.path("log.txt"), dir.path("t")});
    EXPECT_EQ(r.rc, 2) << expr;
    EXPECT_TRUE(r.err.contains("vantorim-cli rename: ")) << expr << r.err.toStdString();
    EXPECT_EQ(filesIn(dir.path("t")), QStringList({"a b.txt"})) << expr;
  }
  // No refused run got far enough to create the log.
  EXPECT_FALSE(QFileInfo::exists(dir.path("log.txt")));
}

TEST(FunctionsCli, RenamesInTheOrderOfTheList) {
  TempDir dir;
  dir.write("t/c.txt", "c");
  dir.write("t/a.txt", "a");
  dir.write("t/b.txt", "b");
  // Relative paths are taken from the current folder; CR LF and empty lines are fine.
  const QString list = dir.write("list.txt", "t/c.txt\r\n" + dir.path("t/a.txt").toUtf8() + "\n\nt/b.txt\n");
  const QString cwd = QDir::currentPath();
  // Relative entries of the list resolve against this folder; the old folder is restored right
  // after the run, before any check.
  QDir::setCurrent(dir.path());
  const CliRun r = cli({"--list", list, "--mode", "number", "--base", "n", "--log", dir.path("log.txt")});
  QDir::setCurrent(cwd);
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  // Numbers follow the order of the list, not of names: c.txt becomes n0.
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/n0.txt")), "c");
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/n1.txt")), "a");
  EXPECT_EQ(vantorim::test::readAll(dir.path("t/n2.txt")), "b");
  // A missing list file and a list given together with a folder are both refused with exit code 2.
  EXPECT_EQ(cli({"--list", dir.path("missing.txt"), "--preview"}).rc, 2);
  EXPECT_EQ(cli({"--list", list, "--preview", dir.path("t")}).rc, 2);
}

TEST(FunctionsCli, RenamesWithTheSampleLibrary) {
  // The library is installed under a name other than the built file's, and the command finds it by
  // that name.
  installPlugin(VANTORIM_SAMPLE_LIBRARY, "libsample-umlauts.so");
  TempDir dir;
  dir.write("t/Bild Äpfel.JPG", "a");
  const CliRun r = cli({"--library", "libsample-umlauts.so", "--log", dir.path("log.txt"), dir.path("t")});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_EQ(filesIn(dir.path("t")), QStringList({"bild aepfel.jpg"}));
}

TEST(FunctionsCli, LibraryProblemsAreReported) {
  installPlugin(VANTORIM_DESCRIBE_ONLY_LIBRARY, "libdescribe-only.so");
  installPlugin(VANTORIM_BAD_NAMES_LIBRARY, "libbad-names.so");
  TempDir dir;
  dir.write("t/A.txt", "a");
  dir.write("t/slash.txt", "s");
  CliRun r = cli({"--library", "libdescribe-only.so", "--preview", dir.path("t")});
  EXPECT_EQ(r.rc, 2);
  // The library that loads but cannot rename fails with this exact text.
  EXPECT_TRUE(r.err.contains("Function or DLL not found !")) << r.err.toStdString();
  r = cli({"--library", "libnothere.so", "--preview", dir.path("t")});
  EXPECT_EQ(r.rc, 2);
  // A library given by its path in a folder the program does not load from.
  dir.mkdir("elsewhere");
  const QString outside = dir.path("elsewhere/libvantorim_umlauts.so");
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(VANTORIM_SAMPLE_LIBRARY), outside));
  r = cli({"--library", outside, "--preview", dir.path("t")});
  // A path to a copy outside the folders the program loads from is refused even though the library
  // itself is the same.
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("plugin folder only")) << r.err.toStdString();
  // One bad answer fails its file; the other file is renamed, and the exit code says so.
  r = cli({"--library", "libbad-names.so", "--log", dir.path("log.txt"), dir.path("t")});
  // Exit code 1 means partial failure: one file renamed, one refused.
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.err.contains("slash.txt")) << r.err.toStdString();
  // slash.txt keeps its name because its new name was refused, while A.txt was renamed.
  EXPECT_EQ(filesIn(dir.path("t")), QStringList({"ok-A.txt", "slash.txt"}));
}

}  // namespace
