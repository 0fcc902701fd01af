// Numbered folder series: names, padding, preview, plan and creation on real folders.

#include "core/folders/FolderSeries.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vantorim::folders;
using vantorim::test::TempDir;

namespace {

// Keeps only the last path component of each planned item, so names can be compared without the
// target folder.
QStringList names(const QList<SeriesPlanItem>& plan) {
  QStringList out;
  for (const SeriesPlanItem& item : plan) out << QFileInfo(item.path).fileName();
  return out;
}

}  // namespace

// The padding width comes from the digit count of the end number: 1..12 pads to 2 digits and
// 8..100 to 3; when start exceeds end, single names still form but the preview is empty.
TEST(FolderSeries, NamesPaddingAndPreview) {
  struct Case {
    std::int64_t start, end;
    bool pad;
    const char* first;
    const char* last;
    const char* preview;
  };
  const Case cases[] = {
      {1, 12, true, "Fotos01", "Fotos12", "Fotos01...Fotos12"},
      {1, 12, false, "Fotos1", "Fotos12", "Fotos1...Fotos12"},
      {8, 100, true, "Fotos008", "Fotos100", "Fotos008...Fotos100"},
      {0, 0, true, "Fotos0", "Fotos0", "Fotos0...Fotos0"},
      {5, 3, true, "Fotos5", "Fotos3", ""},
  };
  for (const Case& c : cases) {
    const FolderSeriesRequest request{"Fotos", "", c.start, c.end, c.pad};
    EXPECT_EQ(seriesName(request, c.start), c.first) << c.start << "-" << c.end;
    EXPECT_EQ(seriesName(request, c.end), c.last) << c.start << "-" << c.end;
    EXPECT_EQ(seriesPreview(request), c.preview) << c.start << "-" << c.end;
  }
  // The second field is appended after the number, and the end 1000 has four digits, so 7 becomes
  // "A0007_x".
  EXPECT_EQ(seriesName({"A", "_x", 7, 1000, true}, 7), "A0007_x");
  // The count is end - start + 1, or 0 when start exceeds end; 0..2147483647 gives 2147483648,
  // which needs a 64-bit result.
  EXPECT_EQ(seriesCount({"A", "", 5, 3, false}), 0);
  EXPECT_EQ(seriesCount({"A", "", 0, 10000, false}), 10001);
  EXPECT_EQ(seriesCount({"A", "", 0, 2147483647, false}), 2147483648LL);
}

// The parents "new/deeper" do not exist, and created counts only the four series folders made
// inside them.
TEST(FolderSeries, CreatesMissingFoldersAndLeavesExistingOnes) {
  TempDir dir;
  dir.write("Fotos03/keep.txt", "kept");
  const QList<SeriesPlanItem> plan = planSeries(dir.path("new/deeper"), {"Fotos", "", 1, 4, true});
  EXPECT_EQ(names(plan), (QStringList{"Fotos1", "Fotos2", "Fotos3", "Fotos4"}));  // end 4 has one digit
  const SeriesOutcome outcome = createSeries(plan);
  EXPECT_EQ(outcome.created, 4);
  EXPECT_TRUE(outcome.failures.isEmpty());
  EXPECT_TRUE(QFileInfo(dir.path("new/deeper/Fotos4")).isDir());

  // With 2..12 padded to width 2, index 1 is "Fotos03", which already exists, so it is skipped,
  // counted as existed, and its file is kept.
  const QList<SeriesPlanItem> again = planSeries(dir.path(), {"Fotos", "", 2, 12, true});
  ASSERT_EQ(again.size(), 11);
  EXPECT_EQ(again[1].state, SeriesItemState::Exists);
  const SeriesOutcome second = createSeries(again);
  EXPECT_EQ(second.created, 10);
  EXPECT_EQ(second.existed, 1);
  EXPECT_TRUE(second.failures.isEmpty());
  EXPECT_TRUE(QFileInfo(dir.path("Fotos03/keep.txt")).isFile());
}

// A file named like one series member blocks only that member; the failure is reported through
// onFailure while the rest are made.
TEST(FolderSeries, ReportsEveryFolderThatCannotBeMadeAndGoesOn) {
  TempDir dir;
  dir.write("F2", "a file, not a folder");
  const QList<SeriesPlanItem> plan = planSeries(dir.path(), {"F", "", 1, 3, false});
  EXPECT_EQ(plan[1].state, SeriesItemState::Blocked);
  QStringList reported;
  vantorim::common::RunHooks hooks;
  hooks.onFailure = [&](const vantorim::common::ItemFailure& f) { reported << QFileInfo(f.oldPath).fileName(); };
  const SeriesOutcome outcome = createSeries(plan, hooks);
  EXPECT_EQ(reported, QStringList{"F2"});
  EXPECT_EQ(outcome.created, 2);
  EXPECT_TRUE(QFileInfo(dir.path("F2")).isFile());  // never replaced
  EXPECT_TRUE(QFileInfo(dir.path("F3")).isDir());

  // A slash in the name would make other folders than the series asks for.
  const QList<SeriesPlanItem> slashed = planSeries(dir.path(), {"a/b", "", 1, 2, false});
  // Each item whose name contains a slash is Invalid, so both fail and no folder "a" is made.
  EXPECT_EQ(slashed[0].state, SeriesItemState::Invalid);
  const SeriesOutcome none = createSeries(slashed);
  EXPECT_EQ(none.failures.size(), 2);
  EXPECT_FALSE(QFileInfo::exists(dir.path("a")));
}

// onProgress sets cancel only once done reaches 2, and the flag is checked before the next folder,
// so exactly two are made.
TEST(FolderSeries, CancelStopsBetweenFolders) {
  TempDir dir;
  std::atomic<bool> cancel{false};
  vantorim::common::RunHooks hooks;
  hooks.cancel = &cancel;
  hooks.onProgress = [&](qsizetype done, qsizetype) { cancel = done == 2; };
  const SeriesOutcome outcome = createSeries(planSeries(dir.path(), {"C", "", 1, 5, false}), hooks);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(outcome.created, 2);
  EXPECT_FALSE(QFileInfo::exists(dir.path("C3")));
}
