// The window's new empty files and shortcuts are runs of the explorer in the
// journal: undo removes them again (a shortcut as a link, never what it
// points at), and a journal that cannot be written makes neither.

#include "core/fileops/ExplorerChanges.h"
#include "core/fileops/RunUndo.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

class ExplorerNewItems : public test::OwnJournalTest {
protected:
  TempDir m_dir;
};

}  // namespace

TEST_F(ExplorerNewItems, NewFilesAndShortcutsAreUndone) {
  const QString target = m_dir.write("photo.jpg", "picture");
  const QStringList before = test::tree(m_dir.path());

  const fileops::ExplorerRunResult file = fileops::createFile(m_dir.path(), "New Text Document.txt");
  ASSERT_TRUE(file.ok()) << file.error.toStdString();
  EXPECT_EQ(readAll(m_dir.path("New Text Document.txt")), "");
  EXPECT_EQ(journal()->run(file.journalRun)->tool, "explorer-new-file");
  EXPECT_FALSE(fileops::createFile(m_dir.path(), "photo.jpg").ok());  // never replaces
  EXPECT_EQ(readAll(target), "picture");

  const fileops::ExplorerRunResult link = fileops::createLink(m_dir.path("Shortcut to photo.jpg"), target);
  ASSERT_TRUE(link.ok()) << link.error.toStdString();
  EXPECT_EQ(QFileInfo(m_dir.path("Shortcut to photo.jpg")).symLinkTarget(), target);
  EXPECT_EQ(journal()->run(link.journalRun)->tool, "explorer-new-link");

  EXPECT_TRUE(fileops::undoJournalRun(link.journalRun).complete());
  EXPECT_TRUE(fileops::undoJournalRun(file.journalRun).complete());
  EXPECT_EQ(test::tree(m_dir.path()), before);
  EXPECT_EQ(readAll(target), "picture");
}

TEST_F(ExplorerNewItems, AFullJournalMakesNothing) {
  const QString target = m_dir.write("photo.jpg", "picture");
  fillJournal();
  const fileops::ExplorerRunResult file = fileops::createFile(m_dir.path(), "new.txt");
  const fileops::ExplorerRunResult link = fileops::createLink(m_dir.path("link"), target);
  common::testseam::limitJournalPages(0);
  EXPECT_TRUE(file.refused);
  EXPECT_TRUE(link.refused);
  EXPECT_EQ(test::tree(m_dir.path()), QStringList{"photo.jpg"});
}
