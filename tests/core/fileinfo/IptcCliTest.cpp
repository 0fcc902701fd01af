/*
 * Runs the command-line iptc command to write edited tags into a new file named by --out. The
 * first run must succeed, change nothing outside the IPTC data and read both values back. A second
 * run aimed at the same --out must fail with exit code 2 and leave the copy's bytes as they were.
 */
#include "PictureFixtures.h"
#include "support/TestEnvironment.h"

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/PictureCopy.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using vantorim::test::TempDir;
using vantorim::test::runCli;

TEST(IptcCli, WritesACheckedCopyAndNeverReplacesOne) {
  TempDir dir;
  const QString src = dir.write("p.jpg", vantorim::test::jpeg(vantorim::test::jfifSegment() + vantorim::test::frameAndScan()));
  const QString copy = dir.path("copy.jpg");
  const auto run = runCli({"iptc", src, "--set", "City=Bonn", "--set", "Keywords= a , b", "--out", copy});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_TRUE(vantorim::fileinfo::sameOutsideIptc(src, copy));
  vantorim::fileinfo::TImgData back;
  ASSERT_TRUE(back.readFile(copy));
  EXPECT_EQ(back.iptcData()->value("City"), "Bonn");
  // The spaces around each item of " a , b" are trimmed, and the list reads back joined by commas.
  EXPECT_EQ(back.iptcData()->value("Keywords"), "a,b");
  const QByteArray before = vantorim::test::readAll(copy);
  const auto again = runCli({"iptc", src, "--set", "City=Köln", "--out", copy});
  EXPECT_EQ(again.rc, 2);
  EXPECT_TRUE(again.err.contains("already exists"));
  EXPECT_EQ(vantorim::test::readAll(copy), before);
}
