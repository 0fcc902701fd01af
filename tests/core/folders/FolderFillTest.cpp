// Fill levels: rows from real folders, size texts, palette and pie slices.

#include "core/folders/FolderFill.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>

using namespace vantorim::folders;
using vantorim::test::TempDir;

TEST(FolderFill, SizeTexts) {
  const QLocale c(QLocale::C);
  const QLocale de(QLocale::German, QLocale::Germany);
  EXPECT_EQ(fillSizeText(1073741824ULL, c), "1.000 GByte");
  EXPECT_EQ(fillSizeText(1073741823ULL, c), "1024.000 MByte");
  EXPECT_EQ(fillSizeText(1073741824ULL, de), "1,000 GByte");
  EXPECT_EQ(fillSizeText(0, c), "0.000 MByte");
  EXPECT_EQ(fillSizeText(5ULL << 40, c), "5120.000 GByte");  // 64-bit sizes
}

// The first row is the folder itself with its own files, including .hidden: 100 + 10 = 110. Then
// come the subfolders by name; the .dot folder is neither a row nor counted. b totals its nested
// files (1000 + 24 + 1 = 1025, 3 files) and its 2 folders c and d. Progress reports 0/3 before the
// first row and n/3 after each.
TEST(FolderFill, RowsOfAFolderAndItsSubfolders) {
  TempDir dir;
  dir.write("top/own.bin", QByteArray(100, 'a'));
  dir.write("top/.hidden", QByteArray(10, 'h'));
  dir.write("top/b/x", QByteArray(1000, 'x'));
  dir.write("top/b/c/y", QByteArray(24, 'y'));
  dir.write("top/b/c/d/z", QByteArray(1, 'z'));
  dir.mkdir("top/a");
  dir.write("top/.dot/skip", "not listed");
  QStringList started;
  vantorim::common::RunHooks hooks;
  hooks.onProgress = [&](qsizetype done, qsizetype n) { started << QString("%1/%2").arg(done).arg(n); };
  const FillResult result = computeFillLevels(dir.path("top"), hooks);
  ASSERT_EQ(result.rows.size(), 3);
  EXPECT_EQ(started, (QStringList{"0/3", "1/3", "2/3", "3/3"}));
  EXPECT_EQ(result.rows[0].name, "top");
  EXPECT_TRUE(result.rows[0].isFolderItself);
  EXPECT_EQ(result.rows[0].bytes, 110u);
  EXPECT_EQ(result.rows[1].name, "a");
  EXPECT_EQ(result.rows[1].bytes, 0u);
  EXPECT_EQ(result.rows[2].name, "b");
  EXPECT_EQ(result.rows[2].bytes, 1025u);
  EXPECT_EQ(result.rows[2].files, 3u);
  EXPECT_EQ(result.rows[2].folders, 2u);
}

TEST(FolderFill, HardLinksCountOnceAndCancelKeepsFinishedRows) {
  TempDir dir;
  const QString file = dir.write("top/a/big", QByteArray(4096, 'b'));
  // The soft link is not followed and not counted. The hard link shares the file's data, so a
  // shows 4096 bytes and 1 file.
  ASSERT_TRUE(QFile::link(file, dir.path("top/a/soft")));  // links are not followed
  std::filesystem::create_hard_link(file.toStdString(), dir.path("top/a/hard").toStdString());
  dir.write("top/b/f", "b");
  const FillResult result = computeFillLevels(dir.path("top"));
  ASSERT_EQ(result.rows.size(), 3);
  EXPECT_EQ(result.rows[1].bytes, 4096u);
  EXPECT_EQ(result.rows[1].files, 1u);

  std::atomic<bool> cancel{false};
  vantorim::common::RunHooks hooks;
  hooks.cancel = &cancel;
  // The third argument receives each finished row; setting cancel once a is done stops the scan
  // before b. The result keeps top and a and is marked cancelled.
  const FillResult stopped =
      computeFillLevels(dir.path("top"), hooks, [&](const FillRow& row) { cancel = row.name == "a"; });
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.rows.size(), 2);
}

TEST(FolderFill, Palettes) {
  // Exact colours are pinned here, and the size returned exceeds the count asked for. Families
  // above 2 give the same colours as family 2.
  const QList<Rgb> blue = fillPalette(4, 2);
  ASSERT_EQ(blue.size(), 5);
  EXPECT_EQ(blue[0], (Rgb{230, 230, 255}));
  EXPECT_EQ(blue[1], (Rgb{182, 182, 231}));
  EXPECT_EQ(fillPalette(7, 0).size(), 10);
  EXPECT_EQ(fillPalette(7, 0)[1], (Rgb{243, 206, 206}));
  EXPECT_EQ(fillPalette(12, 1)[2], (Rgb{198, 239, 198}));
  EXPECT_EQ(fillPalette(12, 9), fillPalette(12, 2));  // larger families count as blue
  struct Case {
    int family;
    Rgb first;
  };
  for (const Case c : {Case{0, {3, 5, 7}}, Case{1, {7, 3, 5}}, Case{2, {7, 5, 3}}}) {
    const QList<Rgb> p = fillPalette(16, c.family);
    ASSERT_EQ(p.size(), 20);
    EXPECT_EQ(p[0], c.first) << c.family;
  }
  EXPECT_EQ(fillPalette(30, 0)[1], (Rgb{249, 243, 243}));  // k = 1, p = 0
  EXPECT_EQ(fillPalette(30, 0)[2], (Rgb{247, 237, 239}));  // k = 2, p = 1
}

TEST(FolderFill, SlicesWithOthers) {
  QList<FillRow> rows;
  // With four rows each row gets its own slice in order. Megabytes are bytes divided by 1048576,
  // and the colour index equals the position.
  for (int i = 0; i < 4; ++i) rows.append({QString("r%1").arg(i), {}, std::uint64_t(i) * 1048576, 0, 0, i == 0});
  QList<PieSlice> few = fillSlices(rows, "Others");
  ASSERT_EQ(few.size(), 4);
  EXPECT_EQ(few[3].label, "r3");
  EXPECT_DOUBLE_EQ(few[3].megabytes, 3.0);
  EXPECT_EQ(few[3].colour, 3);

  rows.clear();
  for (int i = 0; i < 25; ++i) rows.append({QString("r%1").arg(i), {}, std::uint64_t(25 - i) * 1048576, 0, 0, i == 0});
  // With 25 rows "Others" comes first and sums the 6 smallest (21 MByte). Then come the 19
  // largest, from r18 up to r0 at colour 19.
  const QList<PieSlice> many = fillSlices(rows, "Others");
  ASSERT_EQ(many.size(), 20);
  EXPECT_EQ(many[0].label, "Others");
  EXPECT_DOUBLE_EQ(many[0].megabytes, 1 + 2 + 3 + 4 + 5 + 6);  // the 6 smallest
  EXPECT_EQ(many[1].label, "r18");  // smallest of the 19 largest
  EXPECT_EQ(many[19].label, "r0");
  EXPECT_EQ(many[19].colour, 19);
}
