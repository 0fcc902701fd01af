// The folder-series and fill commands over real folders.

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>

using vantorim::test::runCli;
using vantorim::test::TempDir;

TEST(FolderSeriesCommand, CreatesReportsAndRefuses) {
  TempDir dir;
  dir.write("S3", "a file");
  const auto run = runCli({"folder-series", "--base", "S", "--start", "1", "--end", "4", dir.path()});
  EXPECT_EQ(run.rc, 1);  // S3 is a file: reported, the others made
  EXPECT_TRUE(run.err.contains("S3")) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo(dir.path("S4")).isDir());
  EXPECT_TRUE(QFileInfo(dir.path("S3")).isFile());
  const auto preview = runCli({"folder-series", "--pad", "--start", "8", "--end", "100", "--preview"});
  EXPECT_EQ(preview.out.trimmed(), "Fotos008...Fotos100");
  EXPECT_EQ(runCli({"folder-series", "--start", "0", "--end", "20000", dir.path()}).rc, 2);
  EXPECT_FALSE(QFileInfo::exists(dir.path("Fotos0")));
}

TEST(FillCommand, RowsAsJson) {
  TempDir dir;
  dir.write("top/own", QByteArray(7, 'o'));
  dir.write("top/a/b/f", QByteArray(100, 'f'));
  const auto run = runCli({"fill", "--json", dir.path("top")});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  const QJsonArray rows = run.json()["rows"].toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toObject()["bytes"].toInteger(), 7);
  EXPECT_FALSE(rows[0].toObject().contains("files"));
  EXPECT_EQ(rows[1].toObject()["name"].toString(), "a");
  EXPECT_EQ(rows[1].toObject()["bytes"].toInteger(), 100);
  EXPECT_EQ(rows[1].toObject()["folders"].toInteger(), 1);
}
