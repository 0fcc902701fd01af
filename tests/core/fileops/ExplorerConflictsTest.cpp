// A copy or move that meets a taken name: the conflicts are found before
// anything is touched, each is answered (skip, keep both, replace, or left
// as a failure), nothing is ever written over, and undo brings back what
// stood there before.

#include "core/fileops/ExplorerChanges.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantorim;
using fileops::OnConflict;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

class ExplorerConflicts : public test::OwnJournalTest {
protected:
  TempDir m_dir;
};

fileops::ConflictAnswers answerAll(OnConflict choice) {
  fileops::ConflictAnswers answers;
  answers.all = choice;
  return answers;
}

// Every answer, for a copy and a move: the file that stood at the name keeps
// its bytes (in the folder, or in the trash when replaced), and undo gives
// back the tree as it was, both files with their bytes.
TEST_F(ExplorerConflicts, AConflictNeverReplacesAFileAndUndoGivesBackBoth) {
  struct Case {
    OnConflict answer;
    bool move;
    qsizetype done, skipped, failed;
    QByteArray atName;   // in dst/a.txt afterwards
    QByteArray besides;  // in dst/a (2).txt afterwards ("" when absent)
    bool oldInTrash;
  };
  const Case cases[] = {
      {OnConflict::Report, false, 1, 0, 1, "old", "", false},
      {OnConflict::Skip, false, 1, 1, 0, "old", "", false},
      {OnConflict::KeepBoth, false, 2, 0, 0, "old", "new", false},
      {OnConflict::Replace, false, 2, 0, 0, "new", "", true},
      {OnConflict::Report, true, 1, 0, 1, "old", "", false},
      {OnConflict::Skip, true, 1, 1, 0, "old", "", false},
      {OnConflict::KeepBoth, true, 2, 0, 0, "old", "new", false},
      {OnConflict::Replace, true, 2, 0, 0, "new", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << int(c.answer) << (c.move ? " move" : " copy"));
    TempDir dir;
    const QString dst = dir.mkdir("dst");
    const QString a = dir.write("src/a.txt", "new"), b = dir.write("src/b.txt", "B");
    dir.write("dst/a.txt", "old");
    const auto start = test::treeWithBytes(dir.path());

    ASSERT_EQ(fileops::findTransferConflicts({a, b}, dst, c.move).size(), 1);
    EXPECT_EQ(test::treeWithBytes(dir.path()), start);  // looking changes nothing

    const fileops::ExplorerRunResult r = fileops::transferInto({a, b}, dst, c.move, {}, answerAll(c.answer));
    EXPECT_FALSE(r.refused) << r.error.toStdString();
    EXPECT_EQ(r.done, c.done);
    EXPECT_EQ(r.skipped, c.skipped);
    EXPECT_EQ(r.failures.size(), c.failed);
    EXPECT_EQ(readAll(dst + "/a.txt"), c.atName);
    EXPECT_EQ(platform::entryExists(dst + "/a (2).txt"), !c.besides.isEmpty());
    if (!c.besides.isEmpty()) {
      EXPECT_EQ(readAll(dst + "/a (2).txt"), c.besides);
    }
    const QString trashed = platform::findInTrash(dst + "/a.txt");
    EXPECT_EQ(!trashed.isEmpty(), c.oldInTrash);
    if (c.oldInTrash) {
      EXPECT_EQ(readAll(trashed), "old");
    }
    EXPECT_EQ(readAll(dst + "/b.txt"), "B");

    const fileops::RunUndoOutcome undone = fileops::undoJournalRun(r.journalRun);
    EXPECT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error : undone.problems[0].reason).toStdString();
    EXPECT_EQ(test::treeWithBytes(dir.path()), start);
  }
}

// Answers per item: the first conflict is skipped, the second kept beside,
// the rest as the answer for all says.
TEST_F(ExplorerConflicts, AnswersPerItemComeBeforeTheAnswerForAll) {
  const QString dst = m_dir.mkdir("dst");
  QStringList sources;
  for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
    sources << m_dir.write(QStringLiteral("src/") + name, "new");
    m_dir.write(QStringLiteral("dst/") + name, "old");
  }
  fileops::ConflictAnswers answers = answerAll(OnConflict::Replace);
  answers.items.insert(0, OnConflict::Skip);
  answers.items.insert(1, OnConflict::KeepBoth);
  const fileops::ExplorerRunResult r = fileops::transferInto(sources, dst, false, {}, answers);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(test::tree(dst), (QStringList{"1.txt", "2 (2).txt", "2.txt", "3.txt"}));
  EXPECT_EQ(readAll(dst + "/1.txt"), "old");
  EXPECT_EQ(readAll(dst + "/2.txt"), "old");
  EXPECT_EQ(readAll(dst + "/3.txt"), "new");
}

// Two items of one run with the same name meet each other: the second is a
// conflict with the run itself; keeping both names it apart, replacing it
// would write over the run's own item and is refused.
TEST_F(ExplorerConflicts, TwoItemsOfOneRunUnderOneName) {
  const QString dst = m_dir.mkdir("dst");
  const QString x1 = m_dir.write("one/x.txt", "1"), x2 = m_dir.write("two/x.txt", "2");
  const QList<fileops::TransferConflict> conflicts = fileops::findTransferConflicts({x1, x2}, dst, false);
  ASSERT_EQ(conflicts.size(), 1);
  EXPECT_EQ(conflicts[0].item, 1);
  EXPECT_TRUE(conflicts[0].takenByRun);

  const fileops::ExplorerRunResult replaced = fileops::transferInto({x1, x2}, dst, false, {}, answerAll(OnConflict::Replace));
  EXPECT_EQ(replaced.done, 1);
  ASSERT_EQ(replaced.failures.size(), 1);
  EXPECT_EQ(readAll(dst + "/x.txt"), "1");
  ASSERT_TRUE(fileops::undoJournalRun(replaced.journalRun).complete());

  const fileops::ExplorerRunResult kept = fileops::transferInto({x1, x2}, dst, false, {}, answerAll(OnConflict::KeepBoth));
  EXPECT_TRUE(kept.ok());
  EXPECT_EQ(readAll(dst + "/x.txt"), "1");
  EXPECT_EQ(readAll(dst + "/x (2).txt"), "2");
}

// Replacing never takes away the folder that holds the item itself, and a
// replace whose copy fails brings the old entry back at once.
TEST_F(ExplorerConflicts, AReplaceThatCannotFinishLeavesTheOldEntry) {
  // dst/x is the item's own folder: moving dst/x/x up would put it into the trash with it.
  const QString dst = m_dir.mkdir("dst");
  const QString inner = m_dir.write("dst/x/x", "inner");
  const fileops::ExplorerRunResult up = fileops::transferInto({inner}, dst, true, {}, answerAll(OnConflict::Replace));
  EXPECT_EQ(up.done, 0);
  EXPECT_EQ(up.failures.size(), 1);
  EXPECT_EQ(readAll(inner), "inner");

  // A FIFO cannot be copied: the file put into the trash for it comes back.
  const QString fifo = m_dir.path("pipe");
  ASSERT_EQ(::mkfifo(platform::nativePath(fifo).constData(), 0600), 0);
  m_dir.write("dst/pipe", "old");
  const fileops::ExplorerRunResult r = fileops::transferInto({fifo}, dst, false, {}, answerAll(OnConflict::Replace));
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(r.failures.size(), 1);
  EXPECT_EQ(readAll(dst + "/pipe"), "old");
  EXPECT_TRUE(platform::findInTrash(dst + "/pipe").isEmpty());
}

// The names that keep both: the ending stays, a number counts on, a folder
// and a name starting with its only dot take the number at the end, taken
// names (entries or names the run gives) are passed over, and bytes that are
// not UTF-8 stay as they were.
TEST_F(ExplorerConflicts, KeepBothNames) {
  m_dir.write("photo (2).jpg", "");
  m_dir.write("log (7).txt", "");
  const QString taken = m_dir.path("notes (2)");
  struct Case {
    const char* name;
    bool folder;
    const char* expected;
  } cases[] = {
      {"photo.jpg", false, "photo (3).jpg"},      // (2) is an entry
      {"photo (2).jpg", false, "photo (3).jpg"},  // counts on from its number
      {"log (7).txt", false, "log (8).txt"},
      {"archive.tar.gz", false, "archive.tar (2).gz"},
      {".bashrc", false, ".bashrc (2)"},
      {"README", false, "README (2)"},
      {"album.2024", true, "album.2024 (2)"},
      {"notes", false, "notes (3)"},              // (2) is taken by the run
      {"latin1-\xe4.txt", false, "latin1-\xe4 (2).txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = platform::pathFromNative(platform::nativePath(m_dir.path()) + '/' + c.name);
    const QString name = fileops::keepBothName(path, {taken}, c.folder);
    EXPECT_EQ(platform::nativePath(name), platform::nativePath(m_dir.path()) + '/' + c.expected);
  }
}

}  // namespace
