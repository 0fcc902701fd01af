// Uninstall in a temporary program folder: exactly the planned files go, a link
// planted in place of a planned file is not followed, unlisted files stay, the
// script waits for the program and removes itself and its private folder.

#include "core/app/Uninstall.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace vantorim::app;
using vantorim::test::TempDir;

namespace {

// A process id that belongs to no process.
constexpr qint64 kGonePid = 2147483646;

bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Writes the script for `plan` and runs it to the end.
void runUninstall(const UninstallPlan& plan, const TempDir& tmp, qint64 pid = kGonePid) {
  const UninstallStart start = writeUninstallScript(plan, pid, tmp.path());
  ASSERT_TRUE(start.ok) << start.error.toStdString();
  QProcess sh;
  sh.start(QStringLiteral("/bin/sh"), {start.scriptFile});
  ASSERT_TRUE(sh.waitForFinished(20000));
  EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
  EXPECT_FALSE(exists(start.scriptFile));
  EXPECT_FALSE(exists(QFileInfo(start.scriptFile).absolutePath()));
}

QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

}  // namespace

TEST(UninstallTest, RemovesExactlyTheListedFilesOfAProgramFolder) {
  TempDir root;
  const QString prog = root.mkdir("prog");
  const QString exe = root.write("prog/vantorim", "ELF");
  root.write("prog/vantorim-cli", "ELF");
  root.write("prog/Vantorim_Help.html", "<html>");
  root.write("prog/readme.txt", "read me");
  root.write("prog/other.dat", "not ours");  // unlisted: stays, and so does the folder
  const QString secret = root.write("outside/secret.txt", "keep");
  ASSERT_TRUE(QFile::link(secret, prog + "/liesmich.txt"));  // a link is never listed
  const QString work = root.mkdir("data/Vantorim");
  root.write("data/Vantorim/Vantorim.log", "log");
  root.write("data/Vantorim/trees/a.vfs", "tree");
  const QString outsideDir = root.mkdir("outside/dir");
  root.write("outside/dir/inner.txt", "keep");
  ASSERT_TRUE(QFile::link(outsideDir, work + "/linked"));  // a linked folder is not entered

  const UninstallPlan plan = planUninstall({exe, prog + "/", {work + "/"}, false});
  EXPECT_FALSE(plan.programLeftToPackageManager);
  EXPECT_EQ(sorted(plan.files), sorted({exe, prog + "/vantorim-cli", prog + "/Vantorim_Help.html",
                                        prog + "/readme.txt", work + "/Vantorim.log", work + "/trees/a.vfs"}));
  EXPECT_EQ(plan.folders, QStringList({work + "/trees", work, prog}));

  // planted after planning: a link in place of a listed file
  ASSERT_TRUE(QFile::remove(prog + "/readme.txt"));
  const QString target = root.write("outside/target.txt", "keep");
  ASSERT_TRUE(QFile::link(target, prog + "/readme.txt"));

  runUninstall(plan, root);
  for (const QString& gone : {exe, prog + "/vantorim-cli", prog + "/Vantorim_Help.html", work + "/Vantorim.log",
                              work + "/trees/a.vfs", work + "/trees"})
    EXPECT_FALSE(exists(gone)) << gone.toStdString();
  for (const QString& kept : {prog + "/other.dat", secret, target, prog + "/readme.txt", prog + "/liesmich.txt",
                              root.path("outside/dir/inner.txt"), work + "/linked"})
    EXPECT_TRUE(exists(kept)) << kept.toStdString();
  EXPECT_TRUE(QFileInfo(prog).isDir());  // other.dat is still in it
}

TEST(UninstallTest, AnInstalledTreeLosesItsDataFolderButKeepsSharedFolders) {
  TempDir root;
  const QString exe = root.write("usr/bin/vantorim", "ELF");
  root.write("usr/bin/vantorim-cli", "ELF");
  root.write("usr/bin/someone-else", "ELF");
  const QString data = root.path("usr/share/vantorim");
  root.write("usr/share/vantorim/Vantorim_Hilfe.html", "<html>");
  root.write("usr/share/vantorim/translations/app_de.qm", "qm");
  root.write("usr/share/vantorim/screenshots/viewer.png", "png");
  root.write("usr/share/other/file", "x");
  const QString desktop = root.write("usr/share/applications/com.belvantic.vantorim.desktop", "[Desktop Entry]");
  const QString icon = root.write("usr/share/icons/hicolor/48x48/apps/vantorim.png", "png");
  root.write("usr/share/icons/hicolor/48x48/apps/other.png", "png");

  const UninstallPlan plan = planUninstall({exe, data + "/", {}, false});
  EXPECT_EQ(plan.files.size(), 7);
  runUninstall(plan, root);
  EXPECT_FALSE(exists(data));
  EXPECT_FALSE(exists(exe));
  EXPECT_FALSE(exists(root.path("usr/bin/vantorim-cli")));
  EXPECT_TRUE(exists(root.path("usr/bin/someone-else")));
  EXPECT_TRUE(exists(root.path("usr/share/other/file")));
  EXPECT_FALSE(exists(desktop));
  EXPECT_FALSE(exists(icon));
  EXPECT_TRUE(exists(root.path("usr/share/icons/hicolor/48x48/apps/other.png")));
  EXPECT_TRUE(exists(root.path("usr/share/applications")));  // shared folders stay
}

TEST(UninstallTest, APackagedProgramLeavesItsFilesToThePackageManager) {
  TempDir root;
  const QString exe = root.write("usr/bin/vantorim", "ELF");
  root.write("usr/share/vantorim/Vantorim_Help.html", "<html>");
  const QString cache = root.write("cache/Vantorim/thumbs.db", "cache");
  const UninstallPlan plan =
      planUninstall({exe, root.path("usr/share/vantorim/"), {root.path("cache/Vantorim/")}, true});
  EXPECT_TRUE(plan.programLeftToPackageManager);
  EXPECT_EQ(plan.files, QStringList{cache});
  runUninstall(plan, root);
  EXPECT_TRUE(exists(exe));
  EXPECT_TRUE(exists(root.path("usr/share/vantorim/Vantorim_Help.html")));
  EXPECT_FALSE(exists(root.path("cache/Vantorim")));
}

TEST(UninstallTest, ScriptSitsInAPrivateFolderAndQuotesEveryPath) {
  TempDir root;
  UninstallPlan plan;
  plan.files = {root.path("it's; rm -rf $HOME `x`.txt")};
  root.write("it's; rm -rf $HOME `x`.txt", "x");
  const UninstallStart a = writeUninstallScript(plan, kGonePid, root.path());
  const UninstallStart b = writeUninstallScript(plan, kGonePid, root.path());
  ASSERT_TRUE(a.ok && b.ok);
  const QString folder = QFileInfo(a.scriptFile).absolutePath();
  EXPECT_NE(folder, QFileInfo(b.scriptFile).absolutePath());  // a fresh random name each time
  EXPECT_EQ(QFile::permissions(folder) & 0x0FF, QFileDevice::Permissions());  // nothing for group and others
  EXPECT_EQ(QFile::permissions(a.scriptFile) & 0x0FF, QFileDevice::Permissions());
  QProcess sh;
  sh.start(QStringLiteral("/bin/sh"), {a.scriptFile});
  ASSERT_TRUE(sh.waitForFinished(20000));
  EXPECT_FALSE(exists(plan.files[0]));
  EXPECT_FALSE(exists(folder));
  EXPECT_TRUE(exists(b.scriptFile));  // the other run's folder is not touched
}

TEST(UninstallTest, WaitsForTheProgramToEnd) {
  TempDir root;
  const QString file = root.write("prog/vantorim", "ELF");
  // a process that is not our child (so no zombie keeps its id alive)
  QProcess starter;
  starter.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1.5 >/dev/null 2>&1 & echo $!")});
  ASSERT_TRUE(starter.waitForFinished(5000));
  const qint64 pid = starter.readAllStandardOutput().trimmed().toLongLong();
  ASSERT_GT(pid, 0);
  UninstallPlan plan;
  plan.files = {file};
  QElapsedTimer clock;
  clock.start();
  runUninstall(plan, root, pid);
  EXPECT_GE(clock.elapsed(), 1000);
  EXPECT_FALSE(exists(file));
}
