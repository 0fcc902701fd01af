// Attribute and time-stamp runs on real files, their undo record and undo.

#include "core/common/OperationLog.h"
#include "core/fileops/AttributeRun.h"
#include "core/fileops/DateTimeNumber.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileTimes.h"
#include "core/platform/SafeWrite.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>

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
  ASSERT_EQ(l.size(), 2 + 2 * 9);
  EXPECT_EQ(l[0], QStringLiteral("4"));
  EXPECT_EQ(l[1], QStringLiteral("V 2"));
  EXPECT_EQ(l[2], a);
  EXPECT_EQ(l[4], QStringLiteral("T %1.%2").arg(beforeA.created.seconds).arg(beforeA.created.nanoseconds, 9, 10, QChar(u'0')));
  EXPECT_EQ(l[8], QStringLiteral("T %1.%2").arg(beforeA.lastAccess.seconds).arg(beforeA.lastAccess.nanoseconds, 9, 10, QChar(u'0')));
  EXPECT_EQ(l[9], QStringLiteral("0"));  // a had no attribute
  EXPECT_TRUE(l[10].startsWith(QStringLiteral("M 0100"))) << l[10].toStdString();
  EXPECT_EQ(l[11], b);
  EXPECT_EQ(l[18], QStringLiteral("1"));  // b was read-only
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
  const QStringList l = lines(log);
  ASSERT_EQ(l.size(), 5);
  EXPECT_EQ(l.mid(0, 4), (QStringList{"0", "V 2", f, "3"}));
  EXPECT_TRUE(l[4].startsWith(QStringLiteral("M 0100")));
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
  ASSERT_EQ(l.size(), 2 + 2 * 7);
  EXPECT_EQ(l[2], a);
  EXPECT_EQ(l[9], b);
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
  EXPECT_EQ(lines(log).size(), 2 + 2 * 7);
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

TEST(AttributeRecord, DamagedRecordsKeepTheWholeBlocksAndSayWhatWasLeftOut) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool read;
    int blocks;
    int faulty;      // blocks that cannot be applied (one failed item each)
    int cutLines;
    int unreadLines;
  };
  const Case cases[] = {
      {"mode 0", "0\r\n/a\r\n33\r\n/b\r\n0\r\n", true, 2, 0, 0, 0},
      {"mode 1, LF only", "1\n/a\n38412.5\n38412,5\n0\n", true, 1, 0, 0, 0},
      {"trailing half block is left out", "4\r\n/a\r\n1\r\n2\r\n3\r\n32\r\n/b\r\n1\r\n", true, 1, 0, 2, 0},
      {"last line cut inside", "0\r\n/a\r\n33\r\n/b\r\n3", true, 1, 0, 2, 0},
      {"number not a number: that block only", "1\r\n/a\r\n1\r\nx\r\n1\r\n/b\r\n1\r\n1\r\n1\r\n", true, 2, 1, 0, 0},
      {"year 12000 in the middle", "1\r\n/a\r\n1\r\n1\r\n1\r\n/b\r\n3714291.5\r\n1\r\n1\r\n/c\r\n1\r\n1\r\n1\r\n", true, 3, 1, 0, 0},
      {"relative path", "0\r\na.txt\r\n1\r\n", true, 0, 0, 0, 2},
      {"a broken name stops the reading there", "0\r\n/a\r\n1\r\n/b\r\nc\r\n1\r\n/d\r\n2\r\n", true, 2, 1, 0, 3},
      {"new layout", "4\r\nV 2\r\n/a\r\n1\r\nT 5.000000001\r\n1\r\nT -\r\n1\r\nT -3.500000000\r\n33\r\nM 0102775\r\n", true, 1, 0, 0, 0},
      {"new layout, cut before its mode", "0\r\nV 2\r\n/a\r\n1\r\nM 0100664\r\n/b\r\n1\r\n", true, 1, 0, 2, 0},
      {"new layout, instant cut short", "1\r\nV 2\r\n/a\r\n1\r\nT 5.0001\r\n1\r\nT 5.000000000\r\n1\r\nT 5.000000000\r\n", true, 1, 1, 0, 0},
      {"new layout, lines out of place", "0\r\nV 2\r\n/a\r\nM 0100664\r\n1\r\n", true, 0, 0, 0, 3},
      {"escaped name", "0\r\nV 2\r\n%/x%0Ay\r\n0\r\nM 0100664\r\n", true, 1, 0, 0, 0},
      {"unknown layout", "0\r\nV 9\r\n/a\r\n1\r\n", false, 0, 0, 0, 0},
      {"mode out of range", "7\r\n/a\r\n1\r\n", false, 0, 0, 0, 0},
      {"mode line cut", "4", false, 0, 0, 0, 0},
      {"empty", "", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto rec = parseAttributeRecord(c.bytes);
    ASSERT_EQ(rec.has_value(), c.read) << c.what;
    if (!rec) continue;
    EXPECT_EQ(rec->blocks.size(), c.blocks) << c.what;
    int faulty = 0;
    for (const AttributeBlock& b : rec->blocks) faulty += b.fault.isEmpty() ? 0 : 1;
    EXPECT_EQ(faulty, c.faulty) << c.what;
    EXPECT_EQ(rec->cutLines, c.cutLines) << c.what;
    EXPECT_EQ(rec->unreadLines, c.unreadLines) << c.what;
    EXPECT_EQ(rec->error.isEmpty(), c.unreadLines == 0) << c.what;
  }
  const auto modern = parseAttributeRecord(cases[8].bytes);
  const AttributeBlock& b = modern->blocks[0];
  EXPECT_EQ(b.created->at, (platform::FileTime{5, 1}));
  EXPECT_TRUE(b.created->exact);
  EXPECT_FALSE(b.lastWrite->known);
  EXPECT_EQ(b.lastAccess->at, (platform::FileTime{-3, 500000000}));
  EXPECT_EQ(b.mode, 0102775u);
  EXPECT_EQ(parseAttributeRecord(cases[12].bytes)->blocks[0].path, QStringLiteral("/x\ny"));
}

namespace {

unsigned modeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 07777;
}

void setMode(const QString& path, unsigned mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

qint64 utcSeconds(int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()).toSecsSinceEpoch();
}

// Lets the log and the safe writes through for `bytes`, then fails them as a full volume.
class FullVolume {
public:
  explicit FullVolume(qint64 bytes) { platform::testseam::failWritesAfter(bytes, ENOSPC); }
  ~FullVolume() { platform::testseam::clearWriteFailure(); }
};

struct Snapshot {
  platform::FileTimes times;
  unsigned mode = 0;
};
Snapshot snapshot(const QString& path) { return {timesOf(path), modeOf(path)}; }

void expectBack(const QString& path, const Snapshot& was) {
  const Snapshot now = snapshot(path);
  EXPECT_EQ(now.times.lastWrite, was.times.lastWrite) << path.toStdString();
  EXPECT_EQ(now.times.lastAccess, was.times.lastAccess) << path.toStdString();
  EXPECT_EQ(now.mode, was.mode) << path.toStdString();
}

}  // namespace

// Read-only takes every write bit away and gives back only the owner's: undo
// puts back the whole mode, set-user-id, set-group-id and sticky included.
TEST(AttributeUndo, EveryModeBitComesBack) {
  struct Case {
    const char* name;
    bool folder;
    unsigned mode;
    AttributeMode run;
    std::uint32_t set;
  };
  const Case cases[] = {
      {"group-writable", false, 0664, AttributeMode::Attributes, platform::AttrReadOnly},
      {"no other", false, 0660, AttributeMode::All, platform::AttrReadOnly},
      {"all-writable", false, 0666, AttributeMode::Attributes, platform::AttrReadOnly},
      {"set-group-id folder", true, 02775, AttributeMode::Attributes, platform::AttrReadOnly},
      {"sticky folder", true, 01777, AttributeMode::All, platform::AttrReadOnly},
      {"set-user-id file", false, 04755, AttributeMode::Attributes, platform::AttrReadOnly},
      {"read-only made writable", false, 0444, AttributeMode::Attributes, 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const QString item = c.folder ? dir.mkdir(QString::fromLatin1(c.name)) : dir.write(QString::fromLatin1(c.name), "x");
    setMode(item, c.mode);
    const Snapshot before = snapshot(item);
    AttributeSettings s;
    s.mode = c.run;
    s.attributes = c.set;
    s.createdDate = s.writeDate = s.accessDate = {{2, true}, {3, true}, {2004, true}};
    const QString log = dir.path("Protokoll.txt");
    const auto run = runAttributeChange({item}, s, log, {});
    ASSERT_EQ(run.done, 1) << c.name;
    EXPECT_TRUE(run.failures.isEmpty()) << c.name;
    EXPECT_NE(modeOf(item), c.mode) << c.name;
    const auto undo = undoAttributeChange(log);
    EXPECT_EQ(undo.restored, 1) << c.name;
    EXPECT_TRUE(undo.failures.isEmpty()) << c.name << ": " << (undo.failures.isEmpty() ? "" : undo.failures[0].reason.toStdString());
    EXPECT_EQ(modeOf(item), c.mode) << c.name;
    expectBack(item, before);
  }
}

// Both stamps lie in the hour that repeats when summer time ends, one in each
// of its two passes: undo puts back the very instants, to the nanosecond.
TEST(AttributeUndo, TimesInTheRepeatedHourComeBackExactly) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"))) GTEST_SKIP() << "no time-zone data";
  ZoneGuard zone("Europe/Berlin");
  const platform::FileTime write{utcSeconds(2024, 10, 27, 1, 30), 123456789};   // 02:30 CET, the second pass
  const platform::FileTime access{utcSeconds(2024, 10, 27, 0, 40), 987654321};  // 02:40 CEST, the first pass
  for (const AttributeMode mode : {AttributeMode::Date, AttributeMode::Time, AttributeMode::All}) {
    TempDir dir;
    const QString f = dir.write("a", "x");
    ASSERT_TRUE(platform::setFileTimes(f, write, access).ok);
    AttributeSettings s = timeSettings(mode);
    s.createdDate = s.writeDate = s.accessDate = {{1, true}, {1, true}, {2010, true}};
    s.createdTime.hour = s.writeTime.hour = {12, true};
    const QString log = dir.path("Protokoll.txt");
    ASSERT_EQ(runAttributeChange({f}, s, log, {}).done, 1);
    ASSERT_NE(timesOf(f).lastWrite, write);
    const auto undo = undoAttributeChange(log);
    EXPECT_EQ(undo.restored, 1) << int(mode);
    EXPECT_EQ(timesOf(f).lastWrite, write) << int(mode);
    EXPECT_EQ(timesOf(f).lastAccess, access) << int(mode);
  }
}

// Half-hour steps from 01:00 on the day the clocks skip 02:00..03:00: the
// items keep strictly increasing instants (the steps run on in real time),
// the run says so, and undo puts every item back.
TEST(AttributeRun, StepsIntoTheSkippedHourStayInOrderAndAreTold) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"))) GTEST_SKIP() << "no time-zone data";
  ZoneGuard zone("Europe/Berlin");
  TempDir dir;
  QStringList items;
  QList<Snapshot> before;
  // Times of day the run keeps (the access time's) lie at noon, not at
  // whatever hour the test happens to run.
  const platform::FileTime noon{utcSeconds(2020, 1, 1, 11, 0), 0};
  for (int i = 0; i < 6; ++i) {
    items << dir.write(QStringLiteral("f%1").arg(i), "x");
    ASSERT_TRUE(platform::setFileTimes(items.back(), noon, noon).ok);
    before << snapshot(items.back());
  }
  AttributeSettings s = timeSettings(AttributeMode::DateTime);
  s.createdDate = s.writeDate = s.accessDate = {{31, true}, {3, true}, {2024, true}};
  s.writeTime.hour = {1, true};
  s.writeTime.minutes = {30, true};
  s.createdTime = s.writeTime;
  const QString log = dir.path("Protokoll.txt");
  const auto out = runAttributeChange(items, s, log, {});
  EXPECT_EQ(out.done, 6);
  EXPECT_EQ(out.clockShifted, 4);  // 02:00 and 02:30 do not exist; the later items follow in real time
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(timesOf(items[i]).lastWrite.seconds, utcSeconds(2024, 3, 31, 0, 0) + i * 1800) << i;
  // Steps that pass the skipped hour without landing in it keep the local times they name.
  s.writeTime.minutes = {0, false};
  s.writeTime.hours = {2, true};
  const NewStamps third = computeStamps(s, 1, {local(2020, 1, 1, 0, 0, 0), local(2020, 1, 1, 0, 0, 0), local(2020, 1, 1, 0, 0, 0)});
  EXPECT_EQ(*third.lastWrite, local(2024, 3, 31, 3, 0, 0));
  EXPECT_FALSE(third.shifted);

  const auto undo = undoAttributeChange(log);
  EXPECT_EQ(undo.restored, 6);
  for (int i = 0; i < 6; ++i) expectBack(items[i], before[i]);
}

// A block whose date cannot be applied (the year 12000) is one failed item;
// the items after it are still restored.
TEST(AttributeUndo, AFarDateInTheMiddleFailsThatItemOnly) {
  TempDir dir;
  const QString a = dir.write("a", "1"), b = dir.write("b", "2"), c = dir.write("c", "3");
  const double number = 38412.5;  // 1 March 2005, noon
  const platform::FileTime noon = platform::FileTime::fromDateTime(fromDateTimeNumber(number));
  const qint64 far = QDateTime(QDate(12000, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
  // Whether this file system holds such a date at all.
  const QString probe = dir.write("probe", "p");
  const bool holdsFar = platform::setFileTimes(probe, platform::FileTime{far, 0}, std::nullopt).ok &&
                        timesOf(probe).lastWrite.seconds == far;
  const QByteArray n = QByteArray::number(number, 'g', 15);
  const QByteArray old = "1\r\n" + a.toUtf8() + "\r\n" + n + "\r\n" + n + "\r\n" + n + "\r\n" + b.toUtf8() +
                         "\r\n3714291.5\r\n" + n + "\r\n" + n + "\r\n" + c.toUtf8() + "\r\n" + n + "\r\n" + n + "\r\n" + n + "\r\n";
  const QByteArray t = "T " + QByteArray::number(noon.seconds) + ".000000000\r\n";
  const QByteArray farLine = "T " + QByteArray::number(far) + ".000000000\r\n";
  const QByteArray modern = "1\r\nV 2\r\n" + a.toUtf8() + "\r\n1\r\n" + t + "1\r\n" + t + "1\r\n" + t + b.toUtf8() +
                            "\r\n1\r\n" + t + "1\r\n" + farLine + "1\r\n" + t + c.toUtf8() + "\r\n1\r\n" + t + "1\r\n" +
                            t + "1\r\n" + t;
  for (const auto& [what, bytes, bFails] : {std::tuple{"older layout", old, true}, std::tuple{"newer layout", modern, !holdsFar}}) {
    for (const QString& f : {a, b, c}) {
      ASSERT_TRUE(platform::setFileTimes(f, platform::FileTime{1000000000, 0}, platform::FileTime{1000000000, 0}).ok);
    }
    const QString log = dir.write("Protokoll.txt", bytes);
    const auto undo = undoAttributeChange(log);
    EXPECT_EQ(undo.blocks, 3) << what;
    EXPECT_EQ(undo.restored, bFails ? 2 : 3) << what;
    ASSERT_EQ(undo.failures.size(), bFails ? 1 : 0) << what;
    if (bFails) {
      EXPECT_EQ(undo.failures[0].oldPath, b) << what;
    }
    EXPECT_EQ(timesOf(c).lastWrite, noon) << what;
    EXPECT_EQ(timesOf(c).lastAccess, noon) << what;
  }
}

// Names holding line breaks are written escaped, changed and restored; a
// record an older build wrote with such a name raw keeps no later run from starting.
TEST(AttributeRun, NamesWithLineBreaksAreChangedAndRestored) {
  TempDir dir;
  const QStringList items{dir.write(QStringLiteral("a\nb"), "1"), dir.write(QStringLiteral("c\r\nd"), "2"),
                          dir.write(QStringLiteral("100%\re"), "3")};
  QList<Snapshot> before;
  for (const QString& f : items) before << snapshot(f);
  const QString log = dir.write("Protokoll.txt", "0\r\n" + dir.path("x\ny").toUtf8() + "\r\n0\r\n");
  AttributeSettings s = timeSettings(AttributeMode::All);
  s.createdDate = s.writeDate = s.accessDate = {{5, true}, {6, true}, {2007, true}};
  s.attributes = platform::AttrReadOnly;
  const auto out = runAttributeChange(items, s, log, {});
  ASSERT_FALSE(out.logRefused) << out.logError.toStdString();
  EXPECT_EQ(out.done, 3);
  EXPECT_TRUE(out.failures.isEmpty());
  const QStringList l = lines(log);
  ASSERT_EQ(l.size(), 2 + 3 * 9);
  EXPECT_EQ(l[2], QStringLiteral("%") + dir.path("a%0Ab"));
  EXPECT_EQ(l[11], QStringLiteral("%") + dir.path("c%0D%0Ad"));
  EXPECT_EQ(l[20], QStringLiteral("%") + dir.path("100%25%0De"));
  EXPECT_EQ(timesOf(items[1]).lastWrite.toDateTime().date(), QDate(2007, 6, 5));
  // The record is a log: the next run may replace it.
  EXPECT_TRUE(common::logPathRefusal(log).isEmpty());
  const auto undo = undoAttributeChange(log);
  EXPECT_EQ(undo.restored, 3);
  EXPECT_TRUE(undo.failures.isEmpty());
  for (int i = 0; i < 3; ++i) expectBack(items[i], before[i]);
}

// A full volume while the record is written stops the run at once; every
// item done before is on record and undo restores it.
TEST(AttributeRun, AFullVolumeStopsTheRunAndUndoRestoresEveryDoneItem) {
  TempDir dir;
  QStringList items;
  QList<Snapshot> before;
  for (int i = 0; i < 150; ++i) {
    items << dir.write(QStringLiteral("file%1").arg(i, 3, 10, QChar(u'0')), "x");
    setMode(items.back(), 0664);
    before << snapshot(items.back());
  }
  AttributeSettings s = timeSettings(AttributeMode::All);
  s.createdDate = s.writeDate = s.accessDate = {{5, true}, {6, true}, {2007, true}};
  s.attributes = platform::AttrReadOnly;
  const QString log = dir.path("Protokoll.txt");
  AttributeRunOutcome out;
  {
    FullVolume full(20000);  // the first batch and part of the second
    out = runAttributeChange(items, s, log, {});
  }
  EXPECT_TRUE(out.stoppedByLog);
  EXPECT_FALSE(out.logError.isEmpty());
  EXPECT_EQ(out.done, 64);
  for (qsizetype i = out.done; i < items.size(); ++i) expectBack(items[i], before[i]);
  const auto undo = undoAttributeChange(log);
  EXPECT_TRUE(undo.complete());
  EXPECT_GE(undo.restored, out.done);
  // Whether the budget ran out inside an entry (a cut entry, left out) or just
  // after one depends on how long the written times are; either is undone.
  for (int i = 0; i < items.size(); ++i) expectBack(items[i], before[i]);
}

// A run that changes nothing leaves the previous record as it was.
TEST(AttributeRun, ARunThatChangesNothingLeavesThePreviousRecord) {
  TempDir dir;
  const QByteArray previous = "0\r\nV 2\r\n/somewhere/else\r\n0\r\nM 0100644\r\n";
  const QString log = dir.write("Protokoll.txt", previous);
  const QString f = dir.write("a", "x");
  std::atomic_bool cancel{true};
  common::RunHooks hooks;
  hooks.cancel = &cancel;
  const auto cancelled = runAttributeChange({f}, timeSettings(AttributeMode::Attributes), log, hooks);
  EXPECT_EQ(cancelled.done, 0);
  EXPECT_EQ(readAll(log), previous);
  EXPECT_EQ(runAttributeChange({}, timeSettings(AttributeMode::Attributes), log, {}).done, 0);
  EXPECT_EQ(readAll(log), previous);
  // A record that cannot be written refuses the run before anything changes.
  setMode(f, 0644);
  AttributeSettings s;
  s.attributes = platform::AttrReadOnly;
  const auto refused = runAttributeChange({f}, s, f + QStringLiteral("/Protokoll.txt"), {});
  EXPECT_TRUE(refused.logRefused);
  EXPECT_FALSE(refused.logError.isEmpty());
  EXPECT_EQ(refused.done, 0);
  EXPECT_EQ(modeOf(f), 0644u);
}

// Undo of a record cut while it was written: the whole blocks are restored,
// the cut one is left out and said so; a record cut to nothing is refused.
TEST(AttributeUndo, CutRecordsRestoreTheirWholeBlocksOrAreRefused) {
  TempDir dir;
  QStringList items;
  for (int i = 0; i < 3; ++i) items << dir.write(QStringLiteral("f%1").arg(i), "x");
  AttributeSettings s = timeSettings(AttributeMode::All);
  s.createdDate = s.writeDate = s.accessDate = {{5, true}, {6, true}, {2007, true}};
  const QString log = dir.path("Protokoll.txt");
  ASSERT_EQ(runAttributeChange(items, s, log, {}).done, 3);
  const QByteArray whole = readAll(log);
  const qsizetype lastBlock = whole.indexOf(items[2].toUtf8());
  const qsizetype secondBlock = whole.indexOf(items[1].toUtf8());
  struct Case {
    const char* what;
    qsizetype length;
    bool refused;
    qsizetype restored;
  };
  const Case cases[] = {
      {"whole", whole.size(), false, 3},
      {"inside the last path", lastBlock + 4, false, 2},
      {"inside the last instant", whole.size() - 30, false, 2},
      {"before the mode of the last block", whole.lastIndexOf("M "), false, 2},
      {"inside the second path", secondBlock + 2, false, 1},
      {"after the head", whole.indexOf(items[0].toUtf8()), true, 0},
      {"inside the head", 4, true, 0},
      {"inside the format line", 5, true, 0},
      {"inside the first path", whole.indexOf(items[0].toUtf8()) + 1, true, 0},
      {"empty", 0, true, 0},
  };
  for (const Case& c : cases) {
    const QString cut = dir.write("cut.txt", whole.left(c.length));
    EXPECT_TRUE(common::logPathRefusal(cut).isEmpty()) << c.what << ": a cut record must not block the next run";
    const auto undo = undoAttributeChange(cut);
    EXPECT_EQ(undo.refused, c.refused) << c.what;
    EXPECT_EQ(undo.restored, c.restored) << c.what;
    EXPECT_TRUE(undo.failures.isEmpty()) << c.what;
    if (!c.refused) {
      EXPECT_EQ(undo.cutLines > 0, c.length != whole.size()) << c.what;
    }
    EXPECT_EQ(undo.complete(), !c.refused) << c.what;
  }
}
