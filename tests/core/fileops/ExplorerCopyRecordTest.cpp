// What a copy of a tree puts on record: every file and folder it made with
// the identity it has (read while the copy held it open), so that undo takes
// away exactly what the run made, leaves alone what was put in its place
// since, and still does after the run was killed at any item.

#include "core/common/Journal.h"
#include "core/fileops/ExplorerChanges.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/NativePath.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <random>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantorim;
using common::ChangeKind;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

class ExplorerCopyRecord : public test::OwnJournalTest {
protected:
  TempDir m_dir;
};

// `folders` folders of `files` files each below src/top, some of them
// nested, one empty file per folder and one name that is not UTF-8.
QString makeTree(const TempDir& dir, int folders, int files) {
  for (int f = 0; f < folders; ++f) {
    const QString folder = f % 3 == 2 ? QStringLiteral("src/top/d%1/inner%1").arg(f) : QStringLiteral("src/top/d%1").arg(f);
    for (int k = 0; k < files; ++k)
      dir.write(QStringLiteral("%1/f%2.txt").arg(folder).arg(k), k == 0 ? QByteArray() : QByteArray::number(f * 1000 + k));
  }
  const QByteArray raw = platform::nativePath(dir.path("src/top")) + "/caf\xe9.txt";
  const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, "latin1", 6), 6);
  ::close(fd);
  return dir.path("src/top");
}

}  // namespace

TEST_F(ExplorerCopyRecord, EveryEntryMadeIsOnRecordWithTheIdentityItHas) {
  const QString top = makeTree(m_dir, 6, 4);
  const QString dst = m_dir.mkdir("dst");
  const fileops::ExplorerRunResult r = fileops::transferInto({top}, dst, false);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const auto j = journal();
  qsizetype files = 0, folders = 0;
  for (const common::JournalChange& c : j->changesOf(r.journalRun)) {
    if (c.kind != ChangeKind::Copied && c.kind != ChangeKind::CreatedFolder) continue;
    const QString made = c.kind == ChangeKind::Copied ? c.target : c.path;
    SCOPED_TRACE(platform::displayPath(made).toStdString());
    EXPECT_TRUE(c.done);
    const platform::FileIdentity now = platform::identityOf(made);
    if (c.kind == ChangeKind::Copied) {
      ++files;
      EXPECT_TRUE(c.left.sameContent(now));
    } else {
      ++folders;
      EXPECT_TRUE(c.left.sameEntry(now));
    }
  }
  EXPECT_EQ(files, 6 * 4 + 1);
  EXPECT_EQ(folders, 1 + 6 + 2);  // top, d0..d5, inner2 and inner5
  EXPECT_EQ(test::tree(dst + "/top"), test::tree(top));
  EXPECT_EQ(readAll(dst + "/top/d4/f3.txt"), "4003");
}

// A copied file put in place anew since (the same name and bytes, another
// file) is left alone by undo, with the folder that holds it; everything
// else the run made goes.
TEST_F(ExplorerCopyRecord, UndoLeavesAFilePutInPlaceOfACopyAlone) {
  const QString top = makeTree(m_dir, 3, 3);
  const QString dst = m_dir.mkdir("dst");
  const fileops::ExplorerRunResult r = fileops::transferInto({top}, dst, false);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const QString copy = dst + "/top/d1/f2.txt";
  const struct stat before = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(platform::nativePath(copy).constData(), &st), 0);
    return st;
  }();
  const QByteArray bytes = readAll(copy);
  // Made beside it and renamed over it, so it cannot get the copy's inode number back.
  const QString anew = m_dir.write("dst/top/d1/anew.tmp", bytes);
  const struct timespec same[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, platform::nativePath(anew).constData(), same, 0), 0);
  ASSERT_EQ(::rename(platform::nativePath(anew).constData(), platform::nativePath(copy).constData()), 0);

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journalRun);
  EXPECT_TRUE(undone.started);
  EXPECT_GE(undone.refused + undone.failed, 1);
  EXPECT_EQ(test::tree(dst), (QStringList{"top/", "top/d1/", "top/d1/f2.txt"}));
  EXPECT_EQ(readAll(copy), bytes);
}

// The copy killed at a random item, with done marks still waiting to be
// written: undo finds every entry the run made and takes the whole copy away.
TEST_F(ExplorerCopyRecord, ACopyKilledAtARandomItemIsUndoneEntirely) {
  const QString top = makeTree(m_dir, 30, 40);
  const QString dst = m_dir.mkdir("dst");
  const auto source = test::treeWithBytes(top);
  std::random_device seed;
  const int killAt = std::uniform_int_distribution<int>(20, 600)(seed);
  SCOPED_TRACE(killAt);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const fileops::ExplorerRunResult r = fileops::transferInto({top}, dst, false);
    ::_exit(r.ok() ? 0 : 1);
  }
  bool ended = false;
  while (!ended && test::tree(dst).size() < killAt) {
    int status = 0;
    ended = ::waitpid(child, &status, WNOHANG) == child;
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  ASSERT_FALSE(ended) << "the copy ended before it could be killed";
  ASSERT_FALSE(test::tree(dst).isEmpty());

  const auto j = journal();
  const QList<common::JournalRun> runs = j->runs();
  ASSERT_FALSE(runs.isEmpty());
  EXPECT_EQ(runs.front().state, common::RunState::Running);
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(runs.front().id);
  EXPECT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error : undone.problems[0].reason).toStdString();
  EXPECT_TRUE(test::tree(dst).isEmpty()) << test::tree(dst).join(' ').toStdString();
  EXPECT_EQ(test::treeWithBytes(top), source);
}
