// Attribute and time-stamp runs on real files, their undo record and undo.

#include "core/fileops/AttributeRun.h"
#include "core/fileops/DateTimeNumber.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileTimes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <sys/xattr.h>

using namespace vantorim;
using namespace vantorim::fileops;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

bool xattrsWork(const QString& path) {
  return ::lsetxattr(path.toUtf8().constData(), "user.probe", "1", 1, 0) == 0 &&
         ::lremovexattr(path.toUtf8().constData(), "user.probe") == 0;
}

QDateTime local(int y, int mo, int d, int h, int mi, int s) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

platform::FileTimes timesOf(const QString& path) {
  const auto t = platform::readFileTimes(path);
  EXPECT_TRUE(t.has_value()) << path.toStdString();
  return t.value_or(platform::FileTimes{});
}

QStringList lines(const QString& path) {
  QStringList l = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"));
  if (!l.isEmpty() && l.back().isEmpty()) l.pop_back();
  return l;
}

// Sets the process's time zone for one test.
class ZoneGuard {
public:
  explicit ZoneGuard(const char* zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ZoneGuard() {
    if (m_had) qputenv("TZ", m_old);
    else qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray m_old;
  bool m_had;
};

AttributeSettings timeSettings(AttributeMode mode) {
  AttributeSettings s;
  s.mode = mode;
  return s;
}

}  // namespace

TEST(DateTimeNumber, NoonOnFirstMarch2005AndBack) {
  EXPECT_EQ(formatDateTimeNumber(toDateTimeNumber(local(2005, 3, 1, 12, 0, 0))), QStringLiteral("38412.5"));
  EXPECT_EQ(fromDateTimeNumber(38412.5), local(2005, 3, 1, 12, 0, 0));
  EXPECT_EQ(parseDateTimeNumber(QStringLiteral("38412,25")), 38412.25);
  EXPECT_FALSE(parseDateTimeNumber(QStringLiteral("/a/b")).has_value());
  const QDateTime odd = local(2023, 7, 14, 13, 37, 42).addMSecs(123);
  EXPECT_EQ(fromDateTimeNumber(*parseDateTimeNumber(formatDateTimeNumber(toDateTimeNumber(odd)))), odd);
}

TEST(AttributeStamps, StepsCarryAndWrapAsEachModeSays) {
  AttributeSettings s;
  s.createdTime.hour = {23, true};
  s.createdTime.minute = {0, true};
  s.createdTime.minutes = {20, true};
  s.writeTime = s.createdTime;
  s.createdDate = {{10, true}, {6, true}, {2021, true}};
  s.writeDate = s.accessDate = s.createdDate;
  const Stamps found{local(2020, 1, 2, 8, 9, 10), local(2020, 1, 2, 8, 9, 10), local(2020, 1, 2, 8, 9, 10).addMSecs(250)};
  struct Case {
    AttributeMode mode;
    qsizetype n;
    QDateTime write;
  };
  const Case cases[] = {
      {AttributeMode::Time, 0, local(2020, 1, 2, 23, 0, 0)},
      {AttributeMode::Time, 2, local(2020, 1, 2, 23, 40, 0)},
      {AttributeMode::Time, 3, local(2020, 1, 2, 0, 0, 0)},      // hour 24 wraps on the same date
      {AttributeMode::DateTime, 3, local(2021, 6, 11, 0, 0, 0)},  // and moves to the next day
      {AttributeMode::Date, 3, local(2021, 6, 10, 8, 9, 10)},
  };
  for (const Case& c : cases) {
    s.mode = c.mode;
    const NewStamps got = computeStamps(s, c.n, found);
    ASSERT_TRUE(got.lastWrite.has_value());
    EXPECT_EQ(*got.lastWrite, c.write) << int(c.mode) << " n=" << c.n;
    if (c.mode == AttributeMode::Time) {
      EXPECT_FALSE(got.lastAccess.has_value());
    }
    if (c.mode == AttributeMode::DateTime) {
      EXPECT_EQ(*got.lastAccess, local(2021, 6, 10, 8, 9, 10).addMSecs(250));
    }
  }
}

TEST(AttributeStamps, UncheckedCellsKeepFoundValuesAndTheHourStepNeedsTheHour) {
  AttributeSettings s = timeSettings(AttributeMode::Time);
  s.writeTime.hour = {5, false};
  s.writeTime.hours = {1, true};      // ignored: the hour is not fixed
  s.writeTime.minute = {0, false};
  s.writeTime.minutes = {7, true};    // counts on the found minute
  s.writeTime.second = {30, true};
  const Stamps found{local(2020, 1, 2, 8, 9, 10), local(2020, 1, 2, 8, 9, 10), local(2020, 1, 2, 8, 9, 10)};
  EXPECT_EQ(*computeStamps(s, 4, found).lastWrite, local(2020, 1, 2, 8, 37, 30));
  EXPECT_EQ(*computeStamps(s, 8, found).lastWrite, local(2020, 1, 2, 9, 5, 30));
}

TEST(AttributeStamps, TwelveHourEntriesGiveEveryHourOnce) {
  QSet<int> hours;
  for (int pm = 0; pm < 2; ++pm)
    for (int h = 1; h <= 12; ++h) hours.insert(hourOf12HourEntry(h, pm == 1));
  EXPECT_EQ(hours.size(), 24);
  EXPECT_EQ(hourOf12HourEntry(12, false), 12);
  EXPECT_EQ(hourOf12HourEntry(12, true), 0);
  EXPECT_EQ(hourOf12HourEntry(3, true), 15);
}

TEST(AttributeStamps, ImpossibleDatesAreFlagged) {
  const Stamps found{local(2020, 1, 2, 8, 9, 10), local(2020, 1, 2, 8, 9, 10), local(2020, 1, 2, 8, 9, 10)};
  struct Case {
    int day, month, year;
    bool impossible;
  };
  for (const Case c : {Case{31, 4, 2021, true}, Case{29, 2, 2023, true}, Case{29, 2, 2024, false}, Case{31, 12, 2099, false}}) {
    AttributeSettings s = timeSettings(AttributeMode::DateTime);
    s.writeDate = {{c.day, true}, {c.month, true}, {c.year, true}};
    EXPECT_EQ(computeStamps(s, 0, found).impossible, c.impossible) << c.day << "." << c.month << "." << c.year;
  }
}

// Item n gets n steps: across the end of a month and the change to summer time,
// each stamp converted with the rules of its own date.
TEST(AttributeRun, StepsAcrossAMonthAndADaylightSavingChange) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"))) GTEST_SKIP() << "no time-zone data";
  ZoneGuard zone("Europe/Berlin");
  TempDir dir;
  QStringList items;
  for (int i = 0; i < 6; ++i) items << dir.write(QStringLiteral("f%1").arg(i), "x");
  AttributeSettings s = timeSettings(AttributeMode::DateTime);
  s.createdDate = s.writeDate = s.accessDate = {{30, true}, {3, true}, {2024, true}};
  s.writeTime.hour = {1, true};
  s.writeTime.hours = {13, true};
  s.createdTime = s.writeTime;
  const auto out = runAttributeChange(items, s, dir.path("Protokoll.txt"), {});
  EXPECT_EQ(out.done, 6);
  EXPECT_TRUE(out.failures.isEmpty());
  const auto utc = [](int y, int mo, int d, int h) { return QDateTime(QDate(y, mo, d), QTime(h, 0), QTimeZone::utc()).toSecsSinceEpoch(); };
  const qint64 expected[] = {
      utc(2024, 3, 30, 0),   // 30.3. 01:00 CET
      utc(2024, 3, 30, 13),  // 30.3. 14:00 CET
      utc(2024, 3, 31, 1),   // 31.3. 03:00 CEST
      utc(2024, 3, 31, 14),  // 31.3. 16:00 CEST
      utc(2024, 4, 1, 3),    // 1.4. 05:00 CEST
      utc(2024, 4, 1, 16),   // 1.4. 18:00 CEST
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(timesOf(items[i]).lastWrite.seconds, expected[i]) << i;
    EXPECT_EQ(timesOf(items[i]).lastWrite.nanoseconds, 0) << i;
  }
}

TEST(AttributeRun, TimeModeLeavesLastAccessToTheNanosecondAndUndoRestores) {
  TempDir dir;
  const QString f = dir.write("a.txt", "x");
  const platform::FileTime access{1300000000, 123456789}, write{1200000000, 987654321};
  ASSERT_TRUE(platform::setFileTimes(f, write, access).ok);
  AttributeSettings s = timeSettings(AttributeMode::Time);
  s.writeTime.hour = {7, true};
  const QString log = dir.path("Protokoll.txt");
  const auto out = runAttributeChange({f}, s, log, {});
  ASSERT_TRUE(out.logWritten);
  const platform::FileTimes after = timesOf(f);
  EXPECT_EQ(after.lastAccess, access);
  EXPECT_EQ(after.lastWrite.toDateTime().time(), QTime(7, 0, 0));
  EXPECT_EQ(after.lastWrite.toDateTime().date(), write.toDateTime().date());
  // The creation time cannot be set here: said once, never silently.
  EXPECT_EQ(out.notices.count(platform::creationTimeNotSettableText()), 1);

  const auto undo = undoAttributeChange(log);
  EXPECT_EQ(undo.restored, 1);
  const platform::FileTimes back = timesOf(f);
  EXPECT_EQ(back.lastWrite.seconds, write.seconds);
  EXPECT_EQ(back.lastAccess, access);  // untouched, nanoseconds kept
}

TEST(AttributeRun, ModeFourRecordLayoutAndUndoOfTimesAndAttributes) {
  TempDir dir;
  const QString a = dir.write("a", "1"), b = dir.write("b", "2");
  ASSERT_TRUE(platform::setAttribute(b, platform::AttrReadOnly, true).ok);
  const platform::FileTimes beforeA = timesOf(a);
  AttributeSettings s = timeSettings(AttributeMode::All);
  s.createdDate = s.writeDate = s.accessDate = {{24, true}, {12, true}, {1999, true}};
  s.writeTime.hour = {18, true};
  s.attributes = platform::AttrHidden;
  const QString log = dir.path("Protokoll.txt");
  const auto out = runAttributeChange({a, b}, s, log, {});
  EXPECT_EQ(out.done, 2);
  const QStringList l = lines(log);
  ASSERT_EQ(l.size(), 1 + 2 * 5);
  EXPECT_EQ(l[0], QStringLiteral("4"));
  EXPECT_EQ(l[1], a);
  EXPECT_EQ(l[5], QStringLiteral("0"));  // a had no attribute
  EXPECT_EQ(l[6], b);
  EXPECT_EQ(l[10], QStringLiteral("1"));  // b was read-only
  EXPECT_EQ(timesOf(b).lastWrite.toDateTime(), local(1999, 12, 24, 18, 0, 0));
  EXPECT_EQ(platform::readAttributes(b) & (platform::AttrHidden | platform::AttrReadOnly), platform::AttrHidden);

  const auto undo = undoAttributeChange(log);
  EXPECT_EQ(undo.restored, 2);
  EXPECT_TRUE(undo.failures.isEmpty());
  EXPECT_EQ(platform::readAttributes(b) & (platform::AttrHidden | platform::AttrReadOnly), platform::AttrReadOnly);
  EXPECT_EQ(platform::readAttributes(a) & platform::AttrHidden, 0u);
  EXPECT_EQ(timesOf(a).lastWrite.seconds, beforeA.lastWrite.seconds);
  EXPECT_EQ(timesOf(a).lastAccess.seconds, beforeA.lastAccess.seconds);
}

TEST(AttributeRun, ArchiveAloneReplacesReadOnlyAndHiddenAndUndoBringsThemBack) {
  TempDir dir;
  const QString f = dir.write("doc.txt", "x");
  if (!xattrsWork(f)) GTEST_SKIP() << "no user extended attributes here";
  ASSERT_TRUE(platform::setAttributes(f, platform::AttrReadOnly | platform::AttrHidden,
                                      platform::AttrReadOnly | platform::AttrHidden).ok);
  AttributeSettings s;
  s.attributes = platform::AttrArchive;
  const QString log = dir.path("Protokoll.txt");
  runAttributeChange({f}, s, log, {});
  EXPECT_EQ(platform::readAttributes(f), std::uint32_t(platform::AttrArchive));
  EXPECT_EQ(lines(log), (QStringList{"0", f, "3"}));
  undoAttributeChange(log);
  EXPECT_EQ(platform::readAttributes(f), std::uint32_t(platform::AttrReadOnly | platform::AttrHidden));
}

TEST(AttributeRun, ImpossibleDateLeavesItemsUnchangedAndBlocksAligned) {
  TempDir dir;
  const QString a = dir.write("a", "1"), b = dir.write("b", "2");
  const platform::FileTimes before = timesOf(a);
  AttributeSettings s = timeSettings(AttributeMode::Date);
  s.writeDate = {{31, true}, {4, true}, {2021, true}};
  const QString log = dir.path("Protokoll.txt");
  const auto out = runAttributeChange({a, b}, s, log, {});
  EXPECT_EQ(out.done, 2);
  EXPECT_EQ(out.impossibleDates, 2);
  EXPECT_EQ(timesOf(a).lastWrite, before.lastWrite);
  const QStringList l = lines(log);
  ASSERT_EQ(l.size(), 1 + 2 * 4);
  EXPECT_EQ(l[1], a);
  EXPECT_EQ(l[5], b);
}

TEST(AttributeRun, ReadOnlyFileGetsItsDateAndStaysReadOnly) {
  TempDir dir;
  const QString f = dir.write("ro", "x");
  ASSERT_TRUE(platform::setAttribute(f, platform::AttrReadOnly, true).ok);
  AttributeSettings s = timeSettings(AttributeMode::Date);
  s.writeDate = {{2, true}, {1, true}, {2010, true}};
  runAttributeChange({f}, s, dir.path("Protokoll.txt"), {});
  EXPECT_EQ(timesOf(f).lastWrite.toDateTime().date(), QDate(2010, 1, 2));
  EXPECT_TRUE(platform::readAttributes(f) & platform::AttrReadOnly);
}

TEST(AttributeRun, CancelledRunLeavesARecordOfExactlyTheDoneItems) {
  TempDir dir;
  QStringList items;
  for (int i = 0; i < 5; ++i) items << dir.write(QStringLiteral("f%1").arg(i), "x");
  const platform::FileTimes before = timesOf(items[0]);
  std::atomic_bool cancel{false};
  common::RunHooks hooks;
  hooks.cancel = &cancel;
  hooks.onProgress = [&](qsizetype done, qsizetype) { if (done == 2) cancel = true; };
  AttributeSettings s = timeSettings(AttributeMode::Date);
  s.writeDate = {{2, true}, {1, true}, {2010, true}};
  const QString log = dir.path("Protokoll.txt");
  const auto out = runAttributeChange(items, s, log, hooks);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.done, 2);
  EXPECT_EQ(lines(log).size(), 1 + 2 * 4);
  EXPECT_NE(timesOf(items[2]).lastWrite.toDateTime().date(), QDate(2010, 1, 2));
  undoAttributeChange(log);
  EXPECT_EQ(timesOf(items[0]).lastWrite.seconds, before.lastWrite.seconds);
}

TEST(AttributeRun, ARecordThatIsNotALogIsNeverReplaced) {
  TempDir dir;
  const QString log = dir.write("notes.txt", "my own notes\n");
  const QString f = dir.write("a", "x");
  const auto out = runAttributeChange({f}, {}, log, {});
  EXPECT_TRUE(out.logRefused);
  EXPECT_EQ(out.done, 0);
  EXPECT_EQ(readAll(log), QByteArray("my own notes\n"));
}

TEST(AttributeRun, RecursiveCollectionSkipsHiddenFoldersAndListsFoldersDepthFirst) {
  TempDir dir;
  dir.write("top.txt", "x");
  dir.write("sub/inner.txt", "x");
  dir.write(".secret/no.txt", "x");
  dir.write("hid/no2.txt", "x");
  dir.write(".hidden", "hid\n");
  dir.mkdir("sub/deeper");
  QStringList files = collectRecursive(dir.path(), false);
  files.sort();
  EXPECT_EQ(files, (QStringList{dir.path(".hidden"), dir.path("sub/inner.txt"), dir.path("top.txt")}));
  const QStringList folders = collectRecursive(dir.path(), true);
  EXPECT_EQ(folders, (QStringList{dir.path() + '/', dir.path("sub/"), dir.path("sub/deeper/")}));
}

TEST(AttributeRecord, DamagedRecordsKeepTheWholeBlocksBeforeTheFault) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool read;
    int blocks;
    bool fault;
  };
  const Case cases[] = {
      {"mode 0", "0\r\n/a\r\n33\r\n/b\r\n0\r\n", true, 2, false},
      {"mode 1, LF only", "1\n/a\n38412.5\n38412,5\n0\n", true, 1, false},
      {"trailing half block is left", "4\r\n/a\r\n1\r\n2\r\n3\r\n32\r\n/b\r\n1\r\n", true, 1, false},
      {"number not a number", "1\r\n/a\r\n1\r\nx\r\n1\r\n/b\r\n1\r\n1\r\n1\r\n", true, 0, true},
      {"date beyond 9999", "1\r\n/a\r\n1e300\r\n1\r\n1\r\n", true, 0, true},
      {"relative path", "0\r\na.txt\r\n1\r\n", true, 0, true},
      {"mode out of range", "7\r\n/a\r\n1\r\n", false, 0, false},
      {"empty", "", false, 0, false},
  };
  for (const Case& c : cases) {
    const auto rec = parseAttributeRecord(c.bytes);
    ASSERT_EQ(rec.has_value(), c.read) << c.what;
    if (!rec) continue;
    EXPECT_EQ(rec->blocks.size(), c.blocks) << c.what;
    EXPECT_EQ(!rec->error.isEmpty(), c.fault) << c.what;
  }
}
