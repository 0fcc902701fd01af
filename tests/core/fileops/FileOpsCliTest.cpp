// The attrib and sort commands over real files, and their undo.

#include "core/fileops/AttributeRun.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileMode.h"
#include "core/platform/FileTimes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace vantorim;
using vantorim::test::runCli;
using vantorim::test::TempDir;

// Step 0:1:0 adds one minute per file in the given order, so a gets 23:59 on 31.12.2023 and b gets
// 23:59 plus one minute, which rolls over to midnight on 1.1.2024. The run still exits 0 while its
// error output mentions creation time.
TEST(AttribCommand, StepsPerFileAndUndo) {
  TempDir dir;
  const QString a = dir.write("a.txt", "1"), b = dir.write("b.txt", "2");
  // b's times from before the run are kept so that undo can be checked against b's original write
  // seconds.
  const auto before = platform::readFileTimes(b);
  const QString log = dir.path("Protokoll.txt");
  const auto run = runCli({"attrib", "--mode", "datetime", "--date", "31.12.2023", "--time", "23:59:00", "--step",
                           "0:1:0", "--set", "r", "--log", log, a, b});
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_EQ(platform::readFileTimes(a)->lastWrite.toDateTime(),
            QDateTime(QDate(2023, 12, 31), QTime(23, 59), Qt::LocalTime));
  EXPECT_EQ(platform::readFileTimes(b)->lastWrite.toDateTime(), QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime));
  EXPECT_EQ(platform::readAttributes(b) & platform::AttrReadOnly, 0u);  // datetime leaves attributes alone
  EXPECT_TRUE(run.err.contains("creation time"));

  // Undo reads the same log that the run wrote and puts back the times it recorded.
  EXPECT_EQ(runCli({"attrib", "--undo", "--log", log}).rc, 0);
  EXPECT_EQ(platform::readFileTimes(b)->lastWrite.seconds, before->lastWrite.seconds);
  // A date-only run with day 31 in February is expected to exit 0, while month 13 is expected to
  // give exit code 2.
  EXPECT_EQ(runCli({"attrib", "--date", "31.02.2024", "--mode", "date", "--log", log, a}).rc, 0);
  EXPECT_EQ(runCli({"attrib", "--date", "1.13.2024", "--log", log, a}).rc, 2);
}

TEST(SortCommand, ByInitialRangeAndUndo) {
  TempDir dir;
  const QString apple = dir.write("in/apple.txt", "a"), mango = dir.write("in/Mango.txt", "m");
  const QString zebra = dir.write("in/zebra.txt", "z");
  const QString log = dir.path("Protokoll.txt");
  const auto run = runCli({"sort", "--by", "initial", "--from", "A", "--until", "M", "--to", dir.path("out"), "--log",
                           log, "-r", dir.path("in")});
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/a/apple.txt")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/m/Mango.txt")));
  EXPECT_TRUE(QFileInfo::exists(zebra));
  EXPECT_EQ(runCli({"sort", "--undo", "--log", log}).rc, 0);
  EXPECT_TRUE(QFileInfo::exists(apple));
  EXPECT_TRUE(QFileInfo::exists(mango));
  EXPECT_FALSE(QFileInfo::exists(dir.path("out/a")));
  // A minimum size above the maximum is expected to be refused with exit code 2.
  EXPECT_EQ(runCli({"sort", "--by", "size", "--min", "10k", "--max", "1k", "--log", log, apple}).rc, 2);
}

namespace {

// Holds a snapshot of one file's times and mode, taken before and after the killed run and
// compared field by field.
struct State {
  platform::FileTimes times;
  std::uint32_t mode = 0;
};

// A value that cannot be read becomes a default FileTimes or mode 0, so the two snapshots can
// still be compared instead of failing.
State stateOf(const QString& path) {
  return {platform::readFileTimes(path).value_or(platform::FileTimes{}), platform::readMode(path).value_or(0)};
}

}  // namespace

// A run killed at a random point leaves a record that undoes all it did, and
// undo tells exactly how many entries it read and restored.
TEST(AttribCommand, AKilledRunIsUndoneCompletely) {
  TempDir dir;
  const QString folder = dir.mkdir("many");
  // Twenty thousand files keep the run going long enough to be killed part-way through.
  constexpr int kItems = 20000;
  QStringList items;
  QHash<QString, State> before;
  for (int i = 0; i < kItems; ++i) {
    // Numbers are padded to five digits, f00000 to f19999, so the names sort in creation order.
    items << dir.write(QStringLiteral("many/f%1").arg(i, 5, 10, QChar(u'0')), "x");
    before.insert(items.back(), stateOf(items.back()));
  }
  const QString log = dir.path("Protokoll.txt");
  QProcess p;
  p.start(test::cliPath(), {"attrib", "--mode", "all", "--set", "r", "--date", "1.1.2001", "--time", "10:00:00",
                            "--step", "0:0:1", "--log", log, "-r", folder});
  ASSERT_TRUE(p.waitForStarted());
  // From the first batch on record, a random moment of the run.
  for (int i = 0; i < 2000 && !QFileInfo::exists(log) && p.state() == QProcess::Running; ++i) QThread::msleep(10);
  const int delay = QRandomGenerator::global()->bounded(2000);
  QThread::msleep(delay);
  p.kill();
  p.waitForFinished();

  const QByteArray record = QFileInfo::exists(log) ? test::readAll(log) : QByteArray();
  const auto parsed = fileops::parseAttributeRecord(record);
  // Each parsed block is one entry on record. A record cut inside its first batch parses to
  // nothing and counts as zero.
  const qsizetype entries = parsed ? parsed->blocks.size() : 0;
  const auto undo = runCli({"attrib", "--undo", "--log", log});
  if (entries == 0) {
    // Killed before its first batch was on record (or cut inside it): nothing was changed.
    EXPECT_EQ(undo.rc, 2) << "delay " << delay << ": " << undo.err.toStdString();
  } else {
    EXPECT_EQ(undo.rc, 0) << "delay " << delay << ": " << undo.err.toStdString();
    EXPECT_TRUE(undo.err.contains(QByteArray::number(entries) + " of " + QByteArray::number(entries) + " restored"))
        << undo.err.toStdString();
    EXPECT_FALSE(undo.err.contains("not restored")) << undo.err.toStdString();
  }
  // All files are counted, not only those on record. A zero count means the run changed no file
  // that undo could not read back from the record.
  int differing = 0;
  for (const QString& f : items) {
    const State now = stateOf(f), was = before.value(f);
    if (now.times.lastWrite != was.times.lastWrite || now.times.lastAccess != was.times.lastAccess || now.mode != was.mode)
      ++differing;
  }
  EXPECT_EQ(differing, 0) << "delay " << delay << " ms, " << entries << " entries on record";
}

// Undo's exit codes: 0 all restored (a cut last entry is left out and told),
// 1 an item not restored, 2 a record that holds nothing to undo.
TEST(AttribCommand, UndoExitCodesTellWhatHappened) {
  TempDir dir;
  const QString a = dir.write("a", "1"), b = dir.write("b", "2");
  const QString log = dir.path("Protokoll.txt");
  ASSERT_EQ(runCli({"attrib", "--mode", "date", "--date", "2.2.2002", "--log", log, a, b}).rc, 0);
  const QByteArray whole = test::readAll(log);
  struct Case {
    const char* what;
    QByteArray bytes;
    int rc;
    const char* says;
  };
  // Each case writes its bytes as a fresh record. Dropping the last five bytes cuts b's entry, so
  // only a's entry is restored. In the far-date case b carries a value that undo cannot apply.
  // Cutting three bytes into a's path leaves no whole entry.
  const Case cases[] = {
      {"cut last entry", whole.left(whole.size() - 5), 0, "1 of 1 restored"},
      {"far date",
       "1\r\n" + a.toUtf8() + "\r\n38412.5\r\n38412.5\r\n38412.5\r\n" + b.toUtf8() + "\r\n3714291.5\r\n38412.5\r\n38412.5\r\n",
       1, "1 of 2 restored, 1 not restored"},
      {"head only", "1\r\nV 2\r\n", 2, "cannot be used"},
      {"cut to nothing", whole.left(whole.indexOf(a.toUtf8()) + 3), 2, "cannot be used"},
      {"empty", "", 2, "cannot be used"},
  };
  for (const Case& c : cases) {
    const QString record = dir.write("record.txt", c.bytes);
    const auto undo = runCli({"attrib", "--undo", "--log", record});
    EXPECT_EQ(undo.rc, c.rc) << c.what << ": " << undo.err.toStdString();
    EXPECT_TRUE(undo.err.contains(c.says)) << c.what << ": " << undo.err.toStdString();
    // A record that is unusable must not report any restored count.
    if (c.rc == 2) {
      EXPECT_FALSE(undo.err.contains("restored")) << c.what << ": " << undo.err.toStdString();
    }
  }
}

// The command line tells when steps ran into the hour the clocks skip.
TEST(AttribCommand, StepsIntoTheSkippedHourAreTold) {
  // Without the zone file the skipped hour cannot be produced, so the test is skipped.
  if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"))) GTEST_SKIP() << "no time-zone data";
  const QByteArray oldZone = qgetenv("TZ");
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  // TZ is set before runCli so that the command runs in this zone.
  qputenv("TZ", "Europe/Berlin");
  TempDir dir;
  const QString a = dir.write("a", "1"), b = dir.write("b", "2"), c = dir.write("c", "3");
  // The times of day the run keeps lie at noon, not at the hour the test runs.
  const platform::FileTime noon{1577876400, 0};  // 2020-01-01 11:00 UTC
  for (const QString& f : {a, b, c}) ASSERT_TRUE(platform::setFileTimes(f, noon, noon).ok);
  // Half-hour steps from 01:30 give a 01:30, b 02:00 and c 02:30. On that night in this zone the
  // clocks jump from 02:00 to 03:00, so b and c fall in the skipped hour.
  const auto run = runCli({"attrib", "--mode", "datetime", "--date", "31.3.2024", "--time", "01:30:00", "--step",
                           "0:30:0", "--log", dir.path("Protokoll.txt"), a, b, c});
  if (hadZone) qputenv("TZ", oldZone);
  else qunsetenv("TZ");
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("2 items fall in local time the clocks skip")) << run.err.toStdString();
  // Even inside the skipped hour the mapped times keep their order, b before c.
  EXPECT_LT(platform::readFileTimes(b)->lastWrite.seconds, platform::readFileTimes(c)->lastWrite.seconds);
}
