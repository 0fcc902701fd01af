// vantorim-cli rename as a run that changes files: conflicts, exit statuses,
// relative paths in the log, and a command line stopped part-way by SIGINT or
// killed outright, each followed by an undo that restores every file.

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

vantorim::test::CliRun cli(const QStringList& args) { return vantorim::test::runCli(QStringList{"rename"} + args); }

QMap<QString, QByteArray> snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(root).entryList(QDir::Files | QDir::Hidden)) files.insert(name, readAll(root + '/' + name));
  return files;
}

TEST(RenameCliRun, PreviewMarksConflictsAndTheRunIsRefused) {
  TempDir dir;
  dir.write("t/notiz_1.txt", "1");
  dir.write("t/notiz_2.txt", "2");
  dir.write("notiz_3.txt", "outside");  // what a shift by one would need in t/ ...
  dir.write("t/x_3.txt", "outside");
  const QString log = dir.path("Protokoll.txt");
  const QStringList args{"--mode", "number", "--base", "x_", "--start", "2", "--log", log,
                         dir.path("t/notiz_1.txt"), dir.path("t/notiz_2.txt")};
  const auto before = snapshot(dir.path("t"));
  const auto preview = cli(QStringList{"--preview"} + args);
  EXPECT_EQ(preview.rc, 0);
  const QList<QByteArray> rows = preview.out.split('\n');
  ASSERT_GE(rows.size(), 2);
  EXPECT_FALSE(rows[0].contains("!!")) << preview.out.toStdString();
  EXPECT_TRUE(rows[1].contains("!!")) << preview.out.toStdString();  // notiz_2 -> x_3 is taken
  EXPECT_TRUE(preview.err.contains("1 conflicts"));

  const auto run = cli(args);
  EXPECT_EQ(run.rc, 2);
  EXPECT_EQ(snapshot(dir.path("t")), before);
  EXPECT_FALSE(QFileInfo::exists(log));  // refused before the log was touched
}

TEST(RenameCliRun, UndoExitsNonZeroWhenAPairFails) {
  TempDir dir;
  const QString a = dir.write("a.txt", "a");
  const QString log = dir.path("Protokoll.txt");
  ASSERT_EQ(cli({"--mode", "number", "--base", "N", "--log", log, a}).rc, 0);
  dir.write("a.txt", "someone else");  // the old name is taken again
  EXPECT_EQ(cli({"--undo", "--log", log}).rc, 1);
  EXPECT_EQ(readAll(dir.path("N0.txt")), "a");
}

TEST(RenameCliRun, RelativePathsAreLoggedAbsolute) {
  TempDir dir;
  dir.write("t/a.txt", "a");
  QProcess p;
  p.setWorkingDirectory(dir.path());
  p.start(vantorim::test::cliPath(), {"rename", "--mode", "case", "--case", "upper", "--target", "move",
                                      "--dest", "d", "--log", "Protokoll.txt", "t/a.txt"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(readAll(dir.path("Protokoll.txt")),
            (dir.path("t/a.txt") + "\r\n" + dir.path("d/A.txt") + "\r\n%end\r\n").toUtf8());
  EXPECT_EQ(cli({"--undo", "--log", dir.path("Protokoll.txt")}).rc, 0);
  EXPECT_EQ(readAll(dir.path("t/a.txt")), "a");
}

TEST(RenameCliRun, SymlinkedLogIsRefused) {
  TempDir dir;
  const QString a = dir.write("a.txt", "a");
  const QString target = dir.write("notes.txt", "keep me\n");
  ASSERT_TRUE(QFile::link(target, dir.path("Protokoll.txt")));
  const auto r = cli({"--mode", "number", "--base", "N", "--log", dir.path("Protokoll.txt"), a});
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_EQ(readAll(target), "keep me\n");
}

// A shift by one over many files (n00001 -> n00002, ...), stopped part-way.
void interruptAndUndo(int signal) {
  TempDir dir;
  constexpr int kFiles = 20000;
  const QString folder = dir.mkdir("t");
  for (int k = 1; k <= kFiles; ++k) {
    QFile f(folder + QStringLiteral("/n%1.txt").arg(k, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(k));
  }
  const QString outside = dir.write("outside.txt", "untouched");
  const QString log = dir.path("Protokoll.txt");
  const auto before = snapshot(folder);

  QProcess p;
  p.start(vantorim::test::cliPath(),
          {"rename", "--mode", "number", "--base", "n", "--digits", "5", "--start", "2", "--log", log, folder});
  ASSERT_TRUE(p.waitForStarted());
  // The last file goes first, to a name no file had; stop the run as soon as it is there.
  const QString firstDone = folder + QStringLiteral("/n%1.txt").arg(kFiles + 1);
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(firstDone) && t.elapsed() < 20000 && !p.waitForFinished(0)) QThread::usleep(100);
  QThread::usleep(std::rand() % 5000);  // any moment of the run
  if (signal == SIGKILL) p.kill();
  else ::kill(pid_t(p.processId()), signal);
  ASSERT_TRUE(p.waitForFinished(30000));
  if (signal == SIGKILL) {
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
  } else if (p.exitCode() != 0) {  // 0 only when the run was done before the signal came
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + signal);
  }
  const QMap<QString, QByteArray> during = snapshot(folder);
  EXPECT_NE(during, before);  // something was renamed

  // Every rename done is on record, whatever moment the signal hit: undo
  // restores all of them and says so (pairs recorded ahead and never carried
  // out are left alone, not counted as failures).
  const auto undo = cli({"--undo", "--log", log});
  EXPECT_EQ(undo.rc, 0) << undo.err.toStdString();
  EXPECT_TRUE(undo.err.contains(" 0 could not be restored") || undo.err.contains(", 0 could not")) << undo.err.toStdString();
  EXPECT_EQ(snapshot(folder), before);
  EXPECT_EQ(readAll(outside), "untouched");
}

// A log that the volume cannot hold stops the command: the renames before
// are on record and undone; the exit status says the run did not finish.
TEST(RenameCliRun, LogThatCannotGrowStopsTheRun) {
  struct Case {
    const char* command;
    bool folders;
    QStringList options;
  };
  const Case cases[] = {
      {"rename", false, {"--mode", "number", "--base", "m", "--digits", "5"}},
      {"folder-rename", true, {"--rule", "insert", "--text", "m", "--position", "0", "--recursive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempDir dir;
    // Long paths fill the log long before the journal, which keeps each
    // folder once.
    const QString deep = QString(200, u'd') + '/' + QString(200, u'e') + '/' + QString(200, u'f');
    const QString folder = dir.mkdir(deep + "/t");
    for (int k = 1; k <= 2000; ++k) {
      const QString name = QStringLiteral("n%1.txt").arg(k, 5, 10, QLatin1Char('0'));
      if (c.folders) ASSERT_TRUE(QDir(folder).mkdir(name));
      else dir.write(deep + "/t/" + name, "x");
    }
    const QString log = dir.path("Protokoll.txt");
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QProcess p;
    // A journal of its own: the one the other tests share may be past the limit already.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.mkdir("data"));
    p.setProcessEnvironment(env);
    // The file size limit makes every write past 256 KiB fail (EFBIG), as a full volume would.
    p.setChildProcessModifier([] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{256 * 1024, 256 * 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(vantorim::test::cliPath(), QStringList{c.command} + c.options + QStringList{"--log", log, folder});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("stopped: the log")) << err.toStdString();
    qsizetype renamed = 0;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      renamed += name.startsWith('m');
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, 2000);
    const auto undo = vantorim::test::runCli({c.command, "--undo", "--log", log});
    EXPECT_EQ(undo.rc, 0) << undo.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  }
}

TEST(RenameCliRun, UndoOfAMissingOrEmptyLogIsRefused) {
  TempDir dir;
  const auto missing = cli({"--undo", "--log", dir.path("Protokoll.txt")});
  EXPECT_EQ(missing.rc, 2);
  dir.write("Protokoll.txt", "");
  const auto empty = cli({"--undo", "--log", dir.path("Protokoll.txt")});
  EXPECT_EQ(empty.rc, 2);
  EXPECT_TRUE(empty.err.contains("empty")) << empty.err.toStdString();
}

// Folders renamed by a run killed at a random moment come back by undo.
TEST(RenameCliRun, FolderRenameKilledAtARandomMomentThenUndone) {
  TempDir dir;
  const QString root = dir.mkdir("r");
  for (int k = 0; k < 20000; ++k) ASSERT_TRUE(QDir().mkdir(root + QStringLiteral("/d%1").arg(k)));
  const QStringList before = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  const QString log = dir.path("Protokoll.txt");
  QProcess p;
  p.start(vantorim::test::cliPath(), {"folder-rename", "--rule", "insert", "--text", "x_", "--position", "0",
                                      "--recursive", "--log", log, root});
  ASSERT_TRUE(p.waitForStarted());
  QElapsedTimer t;
  t.start();
  while (QFileInfo(log).size() == 0 && t.elapsed() < 20000 && !p.waitForFinished(0)) QThread::usleep(100);
  QThread::usleep(std::rand() % 20000);
  p.kill();
  ASSERT_TRUE(p.waitForFinished(30000));
  const auto undo = vantorim::test::runCli({"folder-rename", "--undo", "--log", log});
  EXPECT_EQ(undo.rc, 0) << undo.err.toStdString();
  EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
}

TEST(RenameCliRun, StoppedBySigintThenUndone) { interruptAndUndo(SIGINT); }
TEST(RenameCliRun, StoppedBySigtermThenUndone) { interruptAndUndo(SIGTERM); }
TEST(RenameCliRun, KilledThenUndone) { interruptAndUndo(SIGKILL); }

}  // namespace

// A list that holds a folder and files in it: the files are renamed inside the
// folder's new name, the old folder is not made again, and undo restores all.
TEST(RenameCliRun, ListWithAFolderAndItsFilesRunsAndIsUndone) {
  TempDir dir;
  dir.write("work/album/one.txt", "1");
  dir.write("work/album/two.txt", "2");
  dir.write("work/other.txt", "o");
  const QString work = dir.path("work");
  const QString list = dir.write("list.txt", (work + "/album/one.txt\n" + work + "/album\n" + work +
                                              "/album/two.txt\n").toUtf8());
  const QString log = dir.path("Protokoll.txt");
  const auto tree = [&] {
    QMap<QString, QByteArray> entries;
    QDirIterator it(work, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      entries.insert(path.mid(work.size()), it.fileInfo().isDir() ? QByteArray("<dir>") : readAll(path));
    }
    return entries;
  };
  const auto before = tree();
  const QStringList args{"--list", list, "--mode", "case", "--case", "upper", "--log", log};
  const auto preview = cli(QStringList{"--preview"} + args);
  EXPECT_EQ(preview.rc, 0) << preview.err.toStdString();
  EXPECT_FALSE(preview.out.contains("!!")) << preview.out.toStdString();

  const auto run = cli(args);
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  const auto after = tree();
  EXPECT_FALSE(after.contains("/album")) << run.err.toStdString();
  EXPECT_EQ(after.size(), 4) << QStringList(after.keys()).join(' ').toStdString();  // other.txt, the folder, two files
  EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);

  const auto undo = cli({"--undo", "--log", log});
  EXPECT_EQ(undo.rc, 0) << undo.err.toStdString();
  EXPECT_EQ(tree(), before);
}
