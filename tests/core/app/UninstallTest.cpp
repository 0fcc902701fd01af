// Uninstall in temporary folders: the files of the install record that are
// unchanged go, a changed one and the user's own files stay (unless chosen), a
// folder holding other files is never removed, a link planted in place of a
// planned file is not followed, the script waits for the program and removes
// itself and its private folder.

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

// QFileInfo::exists follows links, so a dangling link would count as gone; asking isSymLink as
// well lets the tests see a planted link that the script must leave in place.
bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Writes the script for `plan` and runs it to the end.
void runUninstall(const UninstallPlan& plan, const TempDir& tmp, qint64 pid = kGonePid) {
  // Unless a test passes a pid, kGonePid is used, so the script has no process to wait for. A
  // passing run exits with 0 and then deletes both its script file and the folder that holds it;
  // the two checks at the end verify that.
  const UninstallStart start = writeUninstallScript(plan, pid, tmp.path());
  ASSERT_TRUE(start.ok) << start.error.toStdString();
  QProcess sh;
  sh.start(QStringLiteral("/bin/sh"), {start.scriptFile});
  ASSERT_TRUE(sh.waitForFinished(20000));
  EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
  EXPECT_FALSE(exists(start.scriptFile));
  EXPECT_FALSE(exists(QFileInfo(start.scriptFile).absolutePath()));
}

// Takes the list by value and sorts the copy, so plan lists can be compared without depending on
// the order the planner produced them in.
QStringList sorted(QStringList list) {
  list.sort();
  return list;
}


// An install record for `files` (paths below `root`), written at `record`.
void writeRecord(const TempDir& tmp, const QString& record, const QString& rootLine, const QString& root,
                 const QStringList& files) {
  // The record has a "# root:" line giving the root relative to the record's own folder, then one
  // line per file: its hash, two spaces and its path below root. For example, with root
  // ".../prefix", the file ".../prefix/bin/vantorim" becomes "bin/vantorim" because mid strips the
  // root and its slash. Hashes are taken at this moment, so any later rewrite makes a file count
  // as changed.
  QByteArray text = "# test record\n# root: " + rootLine.toUtf8() + "\n";
  for (const QString& f : files) {
    const QByteArray hash = QFileInfo::exists(f) ? fileSha256(f) : QByteArray(64, '0');  // a file since removed
    text += hash + "  " + f.mid(root.size() + 1).toUtf8() + "\n";
  }
  // TempDir::write takes a path relative to the temporary folder, so the record's absolute path is
  // cut down the same way.
  tmp.write(record.mid(tmp.path().size() + 1), text);
}

}  // namespace

TEST(UninstallTest, AProgramInASharedFolderWithoutRecordRemovesOnlyTheUsersProgramData) {
  TempDir root;
  const QString downloads = root.mkdir("Downloads");
  const QString exe = root.write("Downloads/vantorim", "ELF");
  const QString readme = root.write("Downloads/readme.txt", "the user's own readme");
  const QString liesmich = root.write("Downloads/liesmich.txt", "the user's own");
  const QString cache = root.write("cache/Vantorim/thumbnails/a.png", "png");
  const QString work = root.mkdir("data/Vantorim");
  const QStringList own = {root.write("data/Vantorim/Protokoll.txt", "log"),
                           root.write("data/Vantorim/trees/photos.ord", "tree"),
                           root.write("data/Vantorim/plugins/libmine.so", "lib"),
                           root.write("data/Vantorim/DLL_Liste.txt", "list")};

  // The arguments are the running program, its folder, the cache folders, the work folder and a
  // final flag that is true only in the packaged case. Without an install record, only the cache
  // is planned for certain. The work folder's files are offered as optional.
  UninstallPlan plan = planUninstall({exe, downloads + "/", {root.path("cache/Vantorim/")}, work + "/", false});
  EXPECT_TRUE(plan.programFilesKept());
  EXPECT_TRUE(plan.manifest.isEmpty());
  EXPECT_EQ(plan.files, QStringList{cache});
  EXPECT_EQ(sorted(plan.optionalFiles), sorted(own));
  EXPECT_FALSE(plan.folders.contains(downloads));
  EXPECT_TRUE(plan.folders.contains(work));  // when nothing is left in it
  chooseUserFiles(plan, false);               // the user's files are not ticked
  runUninstall(plan, root);
  for (const QString& kept : QStringList{exe, readme, liesmich, downloads} + own)
    EXPECT_TRUE(exists(kept)) << kept.toStdString();
  EXPECT_FALSE(exists(root.path("cache/Vantorim")));
}

// The record is written before the user edits Vantorim_Hilfe.html, so its hash no longer matches
// and it moves to changedFiles. The listed share/gone.txt is missing and drops out of files. The
// record itself is planned for removal.
TEST(UninstallTest, TheInstallRecordRemovesUnchangedFilesAndOnlyFoldersOfItsOwn) {
  TempDir root;
  const QString prefix = root.mkdir("prefix");
  const QString exe = root.write("prefix/bin/vantorim", "ELF");
  const QString cli = root.write("prefix/bin/vantorim-cli", "ELF cli");
  const QString other = root.write("prefix/bin/someone-else", "ELF");
  const QString data = root.path("prefix/share/vantorim");
  const QString help = root.write("prefix/share/vantorim/Vantorim_Help.html", "<html>");
  const QString changed = root.write("prefix/share/vantorim/Vantorim_Hilfe.html", "<html>");
  const QString qm = root.write("prefix/share/vantorim/translations/app_de.qm", "qm");
  const QString desktop = root.write("prefix/share/applications/com.belvantic.vantorim.desktop", "[Desktop Entry]");
  root.write("prefix/share/applications/other.desktop", "[Desktop Entry]");
  const QString record = data + "/install-manifest.txt";
  // A root of "../.." leads from share/vantorim back up to prefix, so every listed path is
  // resolved below prefix.
  writeRecord(root, record, "../..", prefix, {exe, cli, help, changed, qm, desktop, prefix + "/share/gone.txt"});
  root.write("prefix/share/vantorim/Vantorim_Hilfe.html", "<html>edited by the user");

  const UninstallPlan plan = planUninstall({exe, data + "/", {}, {}, false});
  EXPECT_EQ(plan.manifest, record) << plan.manifestError.toStdString();
  EXPECT_TRUE(plan.manifestError.isEmpty());
  EXPECT_EQ(sorted(plan.files), sorted({exe, cli, help, qm, desktop, record}));
  EXPECT_EQ(plan.changedFiles, QStringList{changed});
  EXPECT_TRUE(plan.folders.contains(data + "/translations"));
  EXPECT_FALSE(plan.folders.contains(prefix + "/bin"));                 // someone else's program is in it
  EXPECT_FALSE(plan.folders.contains(prefix + "/share/applications"));  // a shared folder
  EXPECT_FALSE(plan.folders.contains(prefix));

  // Planted after planning: a link in place of a listed file is not followed.
  const QString secret = root.write("outside/secret.txt", "keep");
  // The help file is swapped for a link to a file outside the tree after planning. After the run,
  // both the secret and the link are still there. Because the link remains, its folder `data`
  // stays as well.
  ASSERT_TRUE(QFile::remove(help));
  ASSERT_TRUE(QFile::link(secret, help));
  runUninstall(plan, root);
  for (const QString& gone : {exe, cli, qm, desktop, record, data + "/translations"})
    EXPECT_FALSE(exists(gone)) << gone.toStdString();
  for (const QString& kept : {other, changed, secret, help, data, root.path("prefix/share/applications/other.desktop")})
    EXPECT_TRUE(exists(kept)) << kept.toStdString();
}

// The shipped libraries lie apart from the data folder, in
// lib/<multiarch>/vantorim/plugins: listed in the record, they go with their
// own folders, while the multiarch folder that holds other libraries stays.
TEST(UninstallTest, TheShippedLibrariesGoWithTheirFoldersBelowLib) {
  // Here every file in the data folder is listed, so `data` itself disappears. Below lib, only the
  // folders that contain nothing but listed files are planned; `arch` is kept because
  // libother.so.1 is not in the record.
  TempDir root;
  const QString prefix = root.mkdir("prefix");
  const QString exe = root.write("prefix/bin/vantorim", "ELF");
  const QString data = root.path("prefix/share/vantorim");
  const QString help = root.write("prefix/share/vantorim/Vantorim_Help.html", "<html>");
  const QString arch = root.path("prefix/lib/x86_64-linux-gnu");
  const QString sample = root.write("prefix/lib/x86_64-linux-gnu/vantorim/plugins/libvantorim_umlauts.so", "ELF so");
  const QString others = root.write("prefix/lib/x86_64-linux-gnu/libother.so.1", "ELF other");
  const QString record = data + "/install-manifest.txt";
  writeRecord(root, record, "../..", prefix, {exe, help, sample});

  const UninstallPlan plan = planUninstall({exe, data + "/", {}, {}, false});
  EXPECT_EQ(plan.manifest, record) << plan.manifestError.toStdString();
  EXPECT_EQ(sorted(plan.files), sorted({exe, help, sample, record}));
  EXPECT_TRUE(plan.folders.contains(arch + "/vantorim/plugins"));
  EXPECT_TRUE(plan.folders.contains(arch + "/vantorim"));
  EXPECT_FALSE(plan.folders.contains(arch));  // another library is in it
  runUninstall(plan, root);
  for (const QString& gone : {exe, help, sample, record, arch + "/vantorim", data})
    EXPECT_FALSE(exists(gone)) << gone.toStdString();
  EXPECT_TRUE(exists(others));
}

// A root of "." means the record's own folder. Downloads also holds liesmich.txt, which is not in
// the record, so the folder is kept even though the listed exe and readme are removed.
TEST(UninstallTest, APortableRecordInASharedFolderLeavesTheFolderAndTheUsersFiles) {
  TempDir root;
  const QString downloads = root.mkdir("Downloads");
  const QString exe = root.write("Downloads/vantorim", "ELF");
  const QString readme = root.write("Downloads/readme.txt", "shipped readme");
  const QString users = root.write("Downloads/liesmich.txt", "the user's own");
  const QString record = downloads + "/install-manifest.txt";
  writeRecord(root, record, ".", downloads, {exe, readme});
  const UninstallPlan plan = planUninstall({exe, downloads + "/", {}, {}, false});
  EXPECT_EQ(sorted(plan.files), sorted({exe, readme, record})) << plan.manifestError.toStdString();
  EXPECT_FALSE(plan.folders.contains(downloads));
  runUninstall(plan, root);
  EXPECT_FALSE(exists(exe));
  EXPECT_TRUE(exists(users));
  EXPECT_TRUE(QFileInfo(downloads).isDir());

  // The same program alone in a folder of its own: the folder goes too.
  const QString own = root.mkdir("Vantorim");
  const QString ownExe = root.write("Vantorim/vantorim", "ELF");
  writeRecord(root, own + "/install-manifest.txt", ".", own, {ownExe});
  const UninstallPlan alone = planUninstall({ownExe, own + "/", {}, {}, false});
  EXPECT_TRUE(alone.folders.contains(own));
  runUninstall(alone, root);
  EXPECT_FALSE(exists(own));
}

// With `true`, the optional files move into files and the optional list ends empty. Once the tree
// and the log are gone, the now-empty work folder goes too.
TEST(UninstallTest, TheUsersOwnFilesGoOnlyWhenChosen) {
  TempDir root;
  const QString exe = root.write("prog/vantorim", "ELF");
  const QString work = root.mkdir("data/Vantorim");
  const QString tree = root.write("data/Vantorim/trees/a.ord", "tree");
  const QString log = root.write("data/Vantorim/Protokoll.txt", "log");
  UninstallPlan plan = planUninstall({exe, root.path("prog/"), {}, work + "/", false});
  EXPECT_FALSE(plan.files.contains(tree));
  chooseUserFiles(plan, true);
  EXPECT_TRUE(plan.optionalFiles.isEmpty());
  EXPECT_EQ(sorted(plan.files), sorted({tree, log}));
  runUninstall(plan, root);
  EXPECT_FALSE(exists(work));
  EXPECT_TRUE(exists(exe));  // no install record: the program stays
}

// The line "../victim.txt" leads above the root, so the whole record is rejected: no manifest, an
// error text, and the program files stay. Even the valid bin/vantorim line is then not removed.
TEST(UninstallTest, ARecordThatLeadsOutOfItsFolderIsNotFollowed) {
  TempDir root;
  const QString exe = root.write("prefix/bin/vantorim", "ELF");
  const QString data = root.mkdir("prefix/share/vantorim");
  const QString victim = root.write("victim.txt", "keep");
  root.write("prefix/share/vantorim/install-manifest.txt",
             "# root: ../..\n" + fileSha256(victim) + "  ../victim.txt\n" + fileSha256(exe) + "  bin/vantorim\n");
  const UninstallPlan plan = planUninstall({exe, data + "/", {}, {}, false});
  EXPECT_TRUE(plan.manifest.isEmpty());
  EXPECT_FALSE(plan.manifestError.isEmpty());
  EXPECT_TRUE(plan.programFilesKept());
  EXPECT_TRUE(plan.files.isEmpty());
}

// The final flag marks a packaged install. The record found under usr is then ignored for removal,
// and only the cache is planned. programFilesKept reports false in this case.
TEST(UninstallTest, APackagedProgramLeavesItsFilesToThePackageManager) {
  TempDir root;
  const QString exe = root.write("usr/bin/vantorim", "ELF");
  root.write("usr/share/vantorim/Vantorim_Help.html", "<html>");
  writeRecord(root, root.path("usr/share/vantorim/install-manifest.txt"), "../..", root.path("usr"), {exe});
  const QString cache = root.write("cache/Vantorim/thumbs.db", "cache");
  const UninstallPlan plan =
      planUninstall({exe, root.path("usr/share/vantorim/"), {root.path("cache/Vantorim/")}, {}, true});
  EXPECT_TRUE(plan.programLeftToPackageManager);
  EXPECT_FALSE(plan.programFilesKept());
  EXPECT_EQ(plan.files, QStringList{cache});
  runUninstall(plan, root);
  EXPECT_TRUE(exists(exe));
  EXPECT_TRUE(exists(root.path("usr/share/vantorim/Vantorim_Help.html")));
  EXPECT_FALSE(exists(root.path("cache/Vantorim")));
}

// The file name carries a quote, a semicolon, $HOME and backticks. Deleting exactly this file
// shows that the script quotes paths instead of letting the shell read them. Mask 0x0FF covers the
// QFileDevice group and other permission bits, so both the folder and the script must be
// owner-only.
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

// The inner shell puts sleep into the background and prints its pid. The script is then run with
// that pid. With sleep lasting 1.5 s, an elapsed time of at least 1000 ms shows that the script
// waited for the process to end before deleting anything.
TEST(UninstallTest, WaitsForTheProgramToEnd) {
  TempDir root;
  const QString file = root.write("prog/vantorim", "ELF");
  // a process that is not our child (so no zombie keeps its id alive)
  QProcess starter;
  starter.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1.5 >/dev/null 2>&1 & echo $!")});
  ASSERT_TRUE(starter.waitForFinished(5000));
  const qint64 pid = starter.readAllStandardOutput().trimmed().toLongLong();
  // toLongLong gives 0 when the output is not a number, so this guard stops the test before it
  // waits on a bogus pid.
  ASSERT_GT(pid, 0);
  UninstallPlan plan;
  plan.files = {file};
  QElapsedTimer clock;
  clock.start();
  runUninstall(plan, root, pid);
  EXPECT_GE(clock.elapsed(), 1000);
  EXPECT_FALSE(exists(file));
}
