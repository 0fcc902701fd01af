// A folder copied whole in the explorer: the tree is planned before anything
// is touched (folders, files, links as links; FIFOs are failures), copied as
// one run, and undo of the run takes every entry it made away again, also
// after a cancel part-way.

#include "core/fileops/ExplorerChanges.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

class ExplorerTreeCopy : public test::OwnJournalTest {
protected:
  TempDir m_dir;
};

struct stat lstatOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(platform::nativePath(path).constData(), &st), 0) << platform::displayPath(path).toStdString();
  return st;
}

// Writes a file under a name given as bytes (not UTF-8 ones too).
void writeRaw(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0640);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
  ::close(fd);
}

QByteArray readRaw(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd < 0) return {};
  char buf[256];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  return n < 0 ? QByteArray() : QByteArray(buf, n);
}

// src/top with nested folders, a link to a file outside, a FIFO and a file
// whose name is not UTF-8.
QString makeTree(const TempDir& dir) {
  dir.write("outside.txt", "outside");
  dir.write("src/top/a.txt", "A");
  dir.write("src/top/sub/b.txt", "BB");
  dir.write("src/top/sub/deeper/c.txt", "CCC");
  dir.mkdir("src/top/empty");
  const QString top = dir.path("src/top");
  EXPECT_EQ(::symlink("../../outside.txt", platform::nativePath(top + "/sub/link").constData()), 0);
  EXPECT_EQ(::mkfifo(platform::nativePath(top + "/pipe").constData(), 0600), 0);
  writeRaw(platform::nativePath(top + "/sub") + "/caf\xe9.txt", "latin1");
  ::chmod(platform::nativePath(top + "/sub/b.txt").constData(), 0600);
  // Known times on a file and on folders, set after their contents.
  const struct timespec old[2] = {{1000000000, 0}, {1200000000, 123456789}};
  ::utimensat(AT_FDCWD, platform::nativePath(top + "/sub/b.txt").constData(), old, 0);
  ::utimensat(AT_FDCWD, platform::nativePath(top + "/sub/deeper").constData(), old, 0);
  ::utimensat(AT_FDCWD, platform::nativePath(top + "/sub").constData(), old, 0);
  ::utimensat(AT_FDCWD, platform::nativePath(top).constData(), old, 0);
  return top;
}

TEST_F(ExplorerTreeCopy, CopiesTheWholeTreeLinksAsLinksAndReportsTheFifo) {
  const QString top = makeTree(m_dir);
  const QString dst = m_dir.mkdir("dst");
  const fileops::ExplorerRunResult r = fileops::transferInto({top}, dst, false);
  ASSERT_FALSE(r.refused) << r.error.toStdString();
  EXPECT_FALSE(r.cancelled);
  // The FIFO is the one failure, said clearly; everything else is there.
  ASSERT_EQ(r.failures.size(), 1);
  EXPECT_EQ(r.failures[0].oldPath, top + "/pipe");
  EXPECT_EQ(r.failures[0].code, platform::ErrorCode::SpecialFile);
  EXPECT_EQ(r.madePaths, QStringList{dst + "/top"});
  const QString copy = dst + "/top";
  EXPECT_EQ(test::tree(copy).filter(QRegularExpression("^[ -~]*$")),
            (QStringList{"a.txt", "empty/", "sub/", "sub/b.txt", "sub/deeper/", "sub/deeper/c.txt", "sub/link"}));
  EXPECT_FALSE(platform::entryExists(copy + "/pipe"));
  EXPECT_EQ(readAll(copy + "/sub/deeper/c.txt"), "CCC");
  // The link is a link with the same target, not a copy of what it leads to.
  const struct stat link = lstatOf(copy + "/sub/link");
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  char target[64] = {};
  ASSERT_GT(::readlink(platform::nativePath(copy + "/sub/link").constData(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "../../outside.txt");
  // The name that is not UTF-8 keeps its bytes.
  const QByteArray raw = platform::nativePath(copy + "/sub") + "/caf\xe9.txt";
  EXPECT_EQ(readRaw(raw), "latin1");
  // Mode and times: of the file, and of the folders after their contents.
  const struct stat b = lstatOf(copy + "/sub/b.txt");
  EXPECT_EQ(b.st_mode & 07777, 0600u);
  EXPECT_EQ(b.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(b.st_mtim.tv_nsec, 123456789);
  for (const char* folder : {"/sub", "/sub/deeper", ""}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(lstatOf(copy + folder).st_mtim.tv_sec, 1200000000);
  }

  // Undo takes the whole copy away and leaves the source as it was.
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journalRun);
  EXPECT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error : undone.problems[0].reason).toStdString();
  EXPECT_TRUE(test::tree(dst).isEmpty()) << test::tree(dst).join(' ').toStdString();
  EXPECT_EQ(readAll(top + "/sub/deeper/c.txt"), "CCC");
}

// A cancel after k items leaves a partial copy whose every folder holds what
// was copied into it; undo removes it entirely.
TEST_F(ExplorerTreeCopy, ACancelPartWayIsUndoneEntirely) {
  for (const int k : {1, 3, 7}) {
    SCOPED_TRACE(k);
    TempDir dir;
    for (const char* name : {"t/1", "t/2", "t/x/3", "t/x/4", "t/x/y/5", "t/z/6"}) dir.write(name, name);
    const QString dst = dir.mkdir("dst");
    std::atomic_bool cancel{false};
    common::RunHooks hooks;
    hooks.cancel = &cancel;
    hooks.onProgress = [&](qsizetype done, qsizetype) {
      if (done >= k) cancel = true;
    };
    const fileops::ExplorerRunResult r = fileops::transferInto({dir.path("t")}, dst, false, hooks);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.done, k);
    EXPECT_TRUE(r.failures.isEmpty());
    // Every file there is whole.
    for (const QString& entry : test::tree(dst))
      if (!entry.endsWith('/')) {
        EXPECT_EQ(readAll(dst + '/' + entry), entry.mid(0).toUtf8());
      }
    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journalRun);
    EXPECT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error : undone.problems[0].reason).toStdString();
    EXPECT_TRUE(test::tree(dst).isEmpty()) << test::tree(dst).join(' ').toStdString();
  }
}

// Into itself or below itself, also through a link: refused, nothing made.
TEST_F(ExplorerTreeCopy, ACopyIntoItselfIsRefusedBeforeAnythingHappens) {
  const QString top = m_dir.write("top/a.txt", "A").section('/', 0, -2);
  m_dir.mkdir("top/inner");
  ASSERT_EQ(::symlink(platform::nativePath(top + "/inner").constData(), platform::nativePath(m_dir.path("way")).constData()),
            0);
  const QString other = m_dir.write("other.txt", "O");
  const auto start = test::treeWithBytes(m_dir.path());
  for (const QString& into : {top, top + "/inner", m_dir.path("way")}) {
    SCOPED_TRACE(into.toStdString());
    const fileops::ExplorerRunResult r = fileops::transferInto({other, top}, into, false);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.code, platform::ErrorCode::IntoItself);
    EXPECT_EQ(r.about, top);
    EXPECT_EQ(r.journalRun, 0);
    EXPECT_EQ(test::treeWithBytes(m_dir.path()), start);
  }
}

// A folder of the same name at the top: each answer, and nothing is ever
// written over; undo gives back the tree as it was.
TEST_F(ExplorerTreeCopy, AConflictAtTheTopNeverReplaces) {
  struct Case {
    fileops::OnConflict answer;
    QStringList after;  // below dst
    bool oldInTrash;
  };
  const Case cases[] = {
      {fileops::OnConflict::Report, {"top/", "top/old.txt"}, false},
      {fileops::OnConflict::Skip, {"top/", "top/old.txt"}, false},
      {fileops::OnConflict::KeepBoth, {"top (2)/", "top (2)/new.txt", "top/", "top/old.txt"}, false},
      {fileops::OnConflict::Replace, {"top/", "top/new.txt"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    TempDir dir;
    const QString top = dir.write("src/top/new.txt", "new").section('/', 0, -2);
    dir.write("dst/top/old.txt", "old");
    const QString dst = dir.path("dst");
    const auto start = test::treeWithBytes(dir.path());
    ASSERT_EQ(fileops::findTransferConflicts({top}, dst, false).size(), 1);
    fileops::ConflictAnswers answers;
    answers.all = c.answer;
    const fileops::ExplorerRunResult r = fileops::transferInto({top}, dst, false, {}, answers);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(test::tree(dst), c.after);
    EXPECT_EQ(!platform::findInTrash(dst + "/top").isEmpty(), c.oldInTrash);
    if (r.journalRun != 0) {
      const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journalRun);
      EXPECT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error : undone.problems[0].reason).toStdString();
    }
    EXPECT_EQ(test::treeWithBytes(dir.path()), start);
  }
}

}  // namespace
