/*
 * Tests reading and writing an item's creation, last-write and last-access times and its editable
 * attribute bits, after first checking that composeLocalDateTime accepts only real calendar
 * values. A round trip reads the dates with readItemDates, changes some of them, writes them with
 * writeItemDates and reads them again, on both a file and a folder. A read-only file must keep
 * that bit, and a changed creation time sets creationNotSet in the result. The StampsJournal
 * fixture adds the journal: each successful write records a run that undoJournalRun restores, and
 * a full journal makes both kinds of write fail with the file unchanged.
 */
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include "core/fileops/RunUndo.h"
#include "core/platform/FileMode.h"
#include "core/platform/FileTimes.h"

#include "core/fileinfo/ItemStamps.h"
#include "core/platform/Attributes.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vantorim::fileinfo;
using vantorim::test::TempDir;
namespace platform = vantorim::platform;

TEST(ItemStamps, ComposesOnlyExistingDates) {
  struct Case {
    int d, mo, y, h, mi, s;
    bool valid;
  };
  // The two valid rows are the last second of a year and a leap day in a leap year. Each invalid
  // row breaks one field: a leap day in a non-leap year, day 31 in a 30-day month, month 13, and
  // hour 24.
  const Case cases[] = {{31, 12, 2099, 23, 59, 59, true}, {29, 2, 2024, 0, 0, 0, true}, {29, 2, 2023, 0, 0, 0, false},
                        {31, 4, 2020, 12, 0, 0, false},   {1, 13, 2020, 0, 0, 0, false}, {1, 1, 1980, 24, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << "." << c.mo << "." << c.y);
    const auto dt = composeLocalDateTime(c.d, c.mo, c.y, c.h, c.mi, c.s);
    // For invalid rows only the empty optional is checked; there is no value to compare.
    EXPECT_EQ(dt.has_value(), c.valid);
    if (dt) {
      // Only the date part is compared here; the time fields just have to be in range.
      EXPECT_EQ(dt->date(), QDate(c.y, c.mo, c.d));
    }
  }
}

TEST(ItemStamps, WritesAndReadsBackFileAndFolderDates) {
  TempDir dir;
  const QString file = dir.write("a.txt", "x");
  const QString folder = dir.mkdir("sub");
  for (const QString& path : {file, folder}) {
    SCOPED_TRACE(path.toStdString());
    const auto before = readItemDates(path);
    ASSERT_TRUE(before);
    // Starting from the values read keeps created as it was, so only lastWrite and lastAccess
    // change and creationNotSet is expected to stay false.
    ItemDates dates = *before;
    dates.lastWrite = *composeLocalDateTime(24, 12, 2003, 15, 30, 0);
    dates.lastAccess = *composeLocalDateTime(1, 2, 2004, 0, 0, 0);
    const DatesWritten w = writeItemDates(path, dates);
    ASSERT_TRUE(w.result) << w.result.error.toStdString();
    EXPECT_FALSE(w.creationNotSet);
    const auto after = readItemDates(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->lastWrite, dates.lastWrite);
    EXPECT_EQ(after->lastAccess, dates.lastAccess);
  }
}

TEST(ItemStamps, ReadOnlyFileKeepsItsAttributesAndAChangedCreationIsReported) {
  TempDir dir;
  const QString file = dir.write("ro.txt", "x");
  // The read-only bit is set before the write: the times must still be written (checked below) and
  // the bit must still be set afterwards.
  ASSERT_TRUE(platform::setAttribute(file, platform::AttrReadOnly, true));
  ItemDates dates = *readItemDates(file);
  // Moving the creation time three years back makes it differ from the stored one, which must set
  // creationNotSet while lastWrite is still written.
  dates.created = dates.created.addYears(-3);
  dates.lastWrite = *composeLocalDateTime(2, 3, 2001, 4, 5, 6);
  const DatesWritten w = writeItemDates(file, dates);
  ASSERT_TRUE(w.result) << w.result.error.toStdString();
  EXPECT_TRUE(w.creationNotSet);
  EXPECT_EQ(readItemDates(file)->lastWrite, dates.lastWrite);
  EXPECT_TRUE(platform::readAttributes(file) & platform::AttrReadOnly);
}

TEST(ItemStamps, MissingItemIsAFailure) {
  TempDir dir;
  EXPECT_FALSE(readItemDates(dir.path("gone")));
  ItemDates d{QDateTime::currentDateTime(), QDateTime::currentDateTime(), QDateTime::currentDateTime()};
  EXPECT_FALSE(writeItemDates(dir.path("gone"), d).result);
  // A null QDateTime for lastWrite must make the write fail, even on an item that exists.
  d.lastWrite = QDateTime();
  // dir.write creates the file first, so here the failure can only come from the null date.
  EXPECT_FALSE(writeItemDates(dir.write("b", "y"), d).result);
}

TEST(ItemStamps, SetsExactlyTheFourAttributesOfFilesOnly) {
  TempDir dir;
  const QString file = dir.write("f.txt", "x");
  // Each value is written and then read back; the final 0 checks that all the editable bits can be
  // cleared again.
  const std::uint32_t combos[] = {0x01 | 0x20, 0x04, 0x02 | 0x04, 0x20, 0};
  for (std::uint32_t bits : combos) {
    SCOPED_TRACE(bits);
    ASSERT_TRUE(setEditableAttributes(file, bits));
    // Only the bits inside kEditableAttributes are compared, so any other attribute bits of the
    // file do not affect the check.
    EXPECT_EQ(platform::readAttributes(file) & kEditableAttributes, bits);
  }
  const QString folder = dir.mkdir("d");
  const std::uint32_t folderBefore = platform::readAttributes(folder);
  // On a folder the call must fail and leave the folder's whole attribute word as it was.
  EXPECT_FALSE(setEditableAttributes(folder, 0x01));
  EXPECT_EQ(platform::readAttributes(folder), folderBefore);
  EXPECT_FALSE(setEditableAttributes(dir.path("missing"), 0x01));
  // A dot name cannot lose "hidden": said, not passed over.
  const QString dot = dir.write(".dot", "x");
  EXPECT_FALSE(setEditableAttributes(dot, 0));
}

namespace {

// Adds a temporary directory of its own to each test that uses the journal fixture.
class StampsJournal : public vantorim::test::OwnJournalTest {
protected:
  TempDir m_dir;
};

}  // namespace

// Dates and attributes set on the page are runs "stamps" in the journal:
// undo puts back the exact times (to the nanosecond) and the whole mode.
TEST_F(StampsJournal, DatesAndAttributesAreUndoneExactly) {
  const QString file = m_dir.write("a.txt", "x");
  // Both times carry nonzero nanosecond parts, so the undo below must restore the times below the
  // second, not just to the whole second.
  ASSERT_TRUE(platform::setFileTimes(file, platform::FileTime{1500000000, 123456789}, platform::FileTime{1500000100, 987654321}));
  const auto timesBefore = platform::readFileTimes(file);
  const auto modeBefore = platform::readMode(file);
  ASSERT_TRUE(timesBefore && modeBefore);

  const auto dates = readItemDates(file);
  ASSERT_TRUE(dates);
  const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6));
  // created is passed back unchanged as the first member; lastWrite and lastAccess both become the
  // same fixed local time.
  const DatesWritten w = writeItemDates(file, {dates->created, when, when});
  ASSERT_TRUE(w.result) << w.result.error.toStdString();
  // A positive journalRun means the write was recorded as a run; its tool name identifies it as a
  // stamps run.
  ASSERT_GT(w.journalRun, 0);
  EXPECT_EQ(journal()->run(w.journalRun)->tool, "stamps");
  // Another file: a later run on the same file would hold the undo of this one back.
  const QString other = m_dir.write("b.txt", "y");
  const auto otherMode = platform::readMode(other);
  qint64 attributesRun = 0;
  // The optional third argument receives the id of the journal run that records the attribute
  // change.
  ASSERT_TRUE(setEditableAttributes(other, 0x01, &attributesRun));  // read-only
  ASSERT_GT(attributesRun, 0);
  EXPECT_NE(platform::readMode(other), otherMode);

  // The runs are undone in the reverse order of their recording. Undoing the attributes run
  // restores the other file's mode and leaves the first file's mode as it was.
  EXPECT_TRUE(vantorim::fileops::undoJournalRun(attributesRun).complete());
  EXPECT_EQ(platform::readMode(other), otherMode);
  EXPECT_EQ(platform::readMode(file), modeBefore);
  const vantorim::fileops::RunUndoOutcome undone = vantorim::fileops::undoJournalRun(w.journalRun);
  // On failure the message shows the outcome's error and the reason of its first problem, if there
  // is one.
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString()
                                 << (undone.problems.isEmpty() ? "" : undone.problems.front().reason.toStdString());
  const auto timesAfter = platform::readFileTimes(file);
  ASSERT_TRUE(timesAfter);
  // The comparison uses the raw platform times read before the write, so the nanosecond parts
  // count as well.
  EXPECT_EQ(timesAfter->lastWrite, timesBefore->lastWrite);
  EXPECT_EQ(timesAfter->lastAccess, timesBefore->lastAccess);
}

TEST_F(StampsJournal, AFullJournalChangesNothing) {
  const QString file = m_dir.write("a.txt", "x");
  const auto timesBefore = platform::readFileTimes(file);
  const auto modeBefore = platform::readMode(file);
  fillJournal();
  const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6));
  const DatesWritten w = writeItemDates(file, {when, when, when});
  const platform::OpResult a = setEditableAttributes(file, 0x01);
  // Resets the journal page seam right after the two writes, before any of the checks below.
  vantorim::common::testseam::limitJournalPages(0);
  EXPECT_FALSE(w.result);
  EXPECT_TRUE(w.result.error.contains("journal")) << w.result.error.toStdString();
  EXPECT_FALSE(a);
  // Without room in the journal, neither the times nor the mode of the file may change.
  EXPECT_EQ(platform::readFileTimes(file)->lastWrite, timesBefore->lastWrite);
  EXPECT_EQ(platform::readMode(file), modeBefore);
}
