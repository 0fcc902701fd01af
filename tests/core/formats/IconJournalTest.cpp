// Icon saves as runs in the journal ("icons"): numbered icons and the folder
// made for them go again on undo, an icon file written over comes back byte
// for byte, and a journal that cannot be written saves nothing.

#include "IconFixtures.h"
#include "core/fileops/RunUndo.h"
#include "core/formats/IconWriter.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

class IconJournal : public test::OwnJournalTest {
protected:
  std::vector<formats::IconImage> icons(int count) {
    std::vector<formats::IconImage> out;
    for (int k = 0; k < count; ++k) out.push_back(test::patternImage(16, 16, {uint32_t(0x010203 * (k + 1)), 0xFFFFFF}));
    return out;
  }
  TempDir m_dir;
};

}  // namespace

TEST_F(IconJournal, NumberedIconsAndTheirFolderGoAgainOnUndo) {
  const QString taken = m_dir.write("out/icons/1.ico", "someone else's");
  const QStringList before = test::tree(m_dir.path());
  const formats::IconSaveRun run = formats::saveIconsNumbered(icons(3), m_dir.path("out/icons/"), formats::IconFileType::Icon);
  EXPECT_EQ(run.failed(), 0);
  ASSERT_EQ(run.icons.size(), 3u);
  // Icon 1 takes the first free number from its own: 2, so icon 2 takes 3.
  EXPECT_EQ(run.icons[0].path, m_dir.path("out/icons/0.ico"));
  EXPECT_EQ(run.icons[1].path, m_dir.path("out/icons/2.ico"));
  EXPECT_EQ(run.icons[2].path, m_dir.path("out/icons/3.ico"));
  EXPECT_EQ(readAll(taken), "someone else's");
  ASSERT_GT(run.journalRun, 0);
  EXPECT_EQ(journal()->run(run.journalRun)->tool, "icons");
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(run.journalRun);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(undone.restored, 3);
  EXPECT_EQ(test::tree(m_dir.path()), before);

  // Into a folder that is not there: it is made, and removed again by undo.
  const formats::IconSaveRun fresh = formats::saveIconsNumbered(icons(2), m_dir.path("new/deep"), formats::IconFileType::Bitmap);
  EXPECT_EQ(fresh.failed(), 0);
  EXPECT_TRUE(QFileInfo::exists(m_dir.path("new/deep/1.bmp")));
  EXPECT_TRUE(fileops::undoJournalRun(fresh.journalRun).complete());
  EXPECT_EQ(test::tree(m_dir.path()), before);
}

TEST_F(IconJournal, AnIconFileWrittenOverComesBackByteForByte) {
  const QString path = m_dir.write("icon_1.ico", "the old icon");
  QString error;
  ASSERT_TRUE(formats::writeIconFile(path, icons(1).front(), error)) << error.toStdString();
  EXPECT_NE(readAll(path), "the old icon");
  const auto j = journal();
  const qint64 run = j->runs().front().id;
  EXPECT_EQ(j->run(run)->tool, "icons");
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(run);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(readAll(path), "the old icon");
  EXPECT_EQ(test::tree(m_dir.path()), QStringList{"icon_1.ico"});
}

TEST_F(IconJournal, AFullJournalSavesNothing) {
  const QString path = m_dir.write("icon_1.ico", "the old icon");
  fillJournal();
  const formats::IconSaveRun run = formats::saveIconsNumbered(icons(3), m_dir.path("out"), formats::IconFileType::Icon);
  QString error;
  const bool written = formats::writeIconFile(path, icons(1).front(), error);
  common::testseam::limitJournalPages(0);
  EXPECT_TRUE(run.journalRefused);
  EXPECT_EQ(run.failed(), 3);
  EXPECT_FALSE(written);
  EXPECT_TRUE(error.contains("journal")) << error.toStdString();
  EXPECT_EQ(readAll(path), "the old icon");
  EXPECT_EQ(test::tree(m_dir.path()), QStringList{"icon_1.ico"});
}
