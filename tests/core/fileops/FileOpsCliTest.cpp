// The attrib and sort commands over real files, and their undo.

#include "core/platform/Attributes.h"
#include "core/platform/FileTimes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace vantorim;
using vantorim::test::runCli;
using vantorim::test::TempDir;

TEST(AttribCommand, StepsPerFileAndUndo) {
  TempDir dir;
  const QString a = dir.write("a.txt", "1"), b = dir.write("b.txt", "2");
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

  EXPECT_EQ(runCli({"attrib", "--undo", "--log", log}).rc, 0);
  EXPECT_EQ(platform::readFileTimes(b)->lastWrite.seconds, before->lastWrite.seconds);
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
  EXPECT_EQ(runCli({"sort", "--by", "size", "--min", "10k", "--max", "1k", "--log", log, apple}).rc, 2);
}
