// Sorting files into group folders on real files, and its undo.

#include "core/fileops/FileSorting.h"
#include "core/platform/FileTimes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

using namespace vantorim;
using namespace vantorim::fileops;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// Relative "source -> target" of every planned item.
QStringList planned(const TempDir& dir, const SortPlan& plan) {
  QStringList out;
  // Strips the temporary root and its following slash, so "<root>/in/apple.txt" shows as
  // "in/apple.txt".
  const qsizetype cut = dir.path().size() + 1;
  for (const SortItem& i : plan.items) out << i.source.mid(cut) + " -> " + i.target.mid(cut);
  return out;
}

// Creates an empty file, then extends it to `size` bytes so that the size-class cases see large
// sizes without writing data. If the resize fails, this is reported, but the path is still
// returned.
QString sized(const TempDir& dir, const QString& name, qint64 size) {
  const QString p = dir.write(name, "");
  QFile f(p);
  EXPECT_TRUE(f.resize(size));  // sparse: costs no space
  return p;
}

}  // namespace

// Each case plans a sort of its own source files. Any source that is missing from `expected` must
// produce no plan item at all.
TEST(FileSorting, EveryCriterionGroupsAsDescribed) {
  TempDir dir;
  const QString apple = dir.write("in/apple.txt", "x"), mango = dir.write("in/Mango.txt", "x");
  const QString zebra = dir.write("in/zebra.txt", "x"), under = dir.write("in/_x.txt", "x");
  const QString abc = dir.write("in/abc.txt", "x"), abcd = dir.write("in/abcd.txt", "x");
  const QString photo = dir.write("in/Photo.JPEG", "x"), x = dir.write("in/x.jpeg", "x");
  const QString backup = dir.write("in/archive.backup01", "x"), readme = dir.write("in/README", "x");
  const QString small = sized(dir, "in/small.bin", 500), mid = sized(dir, "in/mid.bin", 5000);
  const QString big = sized(dir, "in/big.bin", 2 * 1024 * 1024);
  const QString dated = dir.write("in/dated.txt", "x");
  const QDateTime march5(QDate(2006, 3, 5), QTime(10, 0), Qt::LocalTime);
  // Gives the file a first time of 5 March 2006. The FileDate cases expect this as 05-03-2006 in
  // the default format and as 03-05-2006 with dfMMDDYYYY.
  ASSERT_TRUE(platform::setFileTimes(dated, platform::FileTime::fromDateTime(march5), std::nullopt).ok);

  struct Case {
    const char* what;
    SortSettings settings;
    QStringList sources;
    QStringList expected;
  };
  // The bounds are upper case, yet apple.txt is sorted into "a". zebra and _x fall outside the
  // range and are left out.
  SortSettings range;
  range.initialRange = true;
  range.from = u'A';
  range.to = u'M';
  SortSettings minLength;
  // abc.txt is left out while abcd.txt is sorted, so the length counted is not that of the whole
  // file name.
  minLength.minimumLength = 4;
  SortSettings type;
  // The extension becomes the folder name in lower case, so Photo.JPEG and x.jpeg share "jpeg".
  // README has no extension and lands directly in the target root.
  type.criterion = SortCriterion::FileType;
  SortSettings size;
  size.criterion = SortCriterion::SizeClass;
  // The folder is named by the lower bound. With bounds of 1024 and 1048576 bytes, 500 bytes is
  // too small and 2 MiB is too big, so only mid.bin moves, into "1024".
  size.lower = 1024;
  size.upper = 1024 * 1024;
  SortSettings date;
  date.criterion = SortCriterion::FileDate;
  SortSettings dateUs = date;
  dateUs.dateFormat = common::dfMMDDYYYY;
  SortSettings text;
  text.criterion = SortCriterion::ContainedText;
  // Mango.txt holds "ang", and the folder is named by the text itself. The later cases show that
  // the folder part of the path also counts. A text containing "/" matches nothing, even though
  // "in/apple.txt" contains "n/app", and so does an empty text.
  text.text = QStringLiteral("ang");
  SortSettings folderText = text;
  folderText.text = QStringLiteral("n/app");
  SortSettings emptyText = text;
  emptyText.text.clear();
  const Case cases[] = {
      {"initial A to M", range, {apple, mango, zebra, under}, {"in/apple.txt -> out/a/apple.txt", "in/Mango.txt -> out/m/Mango.txt"}},
      {"minimum length 4", minLength, {abc, abcd}, {"in/abcd.txt -> out/a/abcd.txt"}},
      {"type", type, {photo, x, backup, readme},
       {"in/Photo.JPEG -> out/jpeg/Photo.JPEG", "in/x.jpeg -> out/jpeg/x.jpeg", "in/archive.backup01 -> out/backup/archive.backup01",
        "in/README -> out/README"}},
      {"size 1 kByte to 1 MByte", size, {small, mid, big}, {"in/mid.bin -> out/1024/mid.bin"}},
      {"date day first", date, {dated}, {"in/dated.txt -> out/05-03-2006/dated.txt"}},
      {"date month first", dateUs, {dated}, {"in/dated.txt -> out/03-05-2006/dated.txt"}},
      {"contained text", text, {apple, mango}, {"in/Mango.txt -> out/ang/Mango.txt"}},
      {"text in the folder part", text, {dir.write("in/ang/pear.txt", "x")}, {"in/ang/pear.txt -> out/ang/pear.txt"}},
      {"a text holding / names no folder", folderText, {apple}, {}},
      {"empty text matches nothing", emptyText, {apple, mango}, {}},
  };
  // The case is taken by value, so setting the target root changes only this copy and not the
  // table.
  for (Case c : cases) {
    c.settings.targetRoot = dir.path("out");
    EXPECT_EQ(planned(dir, planSort(c.sources, c.settings)), c.expected) << c.what;
  }
}

TEST(FileSorting, SizeBoundsTheWrongWayRoundAreRefused) {
  TempDir dir;
  SortSettings s;
  s.criterion = SortCriterion::SizeClass;
  s.lower = 10 * 1024;
  s.upper = 1024;
  // A lower bound above the upper bound yields no items, and the plan is flagged instead.
  const SortPlan plan = planSort({dir.write("a", "x")}, s);
  EXPECT_TRUE(plan.boundsRefused);
  EXPECT_TRUE(plan.items.isEmpty());
}

TEST(FileSorting, SizesAreSixtyFourBit) {
  TempDir dir;
  // 5 GiB lies between 4 and 6 GiB. The expected folder name 4294967296 only comes out right if
  // sizes and bounds are held in more than 32 bits.
  const QString huge = sized(dir, "huge.iso", 5LL * 1024 * 1024 * 1024);
  SortSettings s;
  s.criterion = SortCriterion::SizeClass;
  s.lower = 4ULL * 1024 * 1024 * 1024;
  s.upper = 6ULL * 1024 * 1024 * 1024;
  s.targetRoot = dir.path();
  EXPECT_EQ(planned(dir, planSort({huge}, s)), QStringList{"huge.iso -> 4294967296/huge.iso"});
}

TEST(FileSorting, MoveNeverReplacesAndUndoRestoresEveryFileAndOnlyItsFolders) {
  TempDir dir;
  const QString a1 = dir.write("one/a.txt", "first"), a2 = dir.write("two/a.txt", "second");
  const QString b = dir.write("two/b.txt", "b");
  // out/b exists before the run, so it must not be reported as created or removed by the undo.
  dir.write("out/b/kept.txt", "was here");  // a group folder that existed before
  SortSettings s;
  s.targetRoot = dir.path("out");
  const QString log = dir.path("Protokoll.txt");
  // false selects moving; the copy test passes true.
  const SortOutcome out = runSort(planSort({a1, a2, b}, s), false, log, {});
  EXPECT_EQ(out.done, 3);
  EXPECT_TRUE(out.logWritten);
  EXPECT_EQ(readAll(dir.path("out/a/a.txt")), QByteArray("first"));
  // The second a.txt gets a "_1" suffix instead of replacing the first one.
  EXPECT_EQ(readAll(dir.path("out/a/a_1.txt")), QByteArray("second"));
  EXPECT_EQ(out.createdFolders, QStringList{dir.path("out/a")});
  // The log holds one source line and one target line per done move, in order, ends with "%end",
  // and uses CRLF line breaks throughout.
  EXPECT_EQ(readAll(log), (QStringList{a1, dir.path("out/a/a.txt"), a2, dir.path("out/a/a_1.txt"), b,
                                       dir.path("out/b/b.txt")}.join("\r\n") + "\r\n%end\r\n").toUtf8());

  const SortUndoOutcome undo = undoSort(log);
  EXPECT_EQ(undo.moves.restored, 3);
  // Only out/a is removed, because it is the only folder the run created. out/b keeps its earlier
  // file.
  EXPECT_EQ(undo.foldersRemoved, 1);
  EXPECT_EQ(readAll(a1), QByteArray("first"));
  EXPECT_EQ(readAll(a2), QByteArray("second"));
  EXPECT_EQ(readAll(b), QByteArray("b"));
  EXPECT_FALSE(QFileInfo::exists(dir.path("out/a")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/b/kept.txt")));
}

TEST(FileSorting, CopyLeavesSourcesAndAnEmptyLog) {
  TempDir dir;
  const QString a = dir.write("apple.txt", "x");
  // The log starts with old contents, which the copy run clears and leaves empty.
  const QString log = dir.write("Protokoll.txt", "/old\r\n/pair\r\n");
  SortSettings s;
  s.targetRoot = dir.path("out");
  const SortOutcome out = runSort(planSort({a}, s), true, log, {});
  EXPECT_EQ(out.done, 1);
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_EQ(readAll(dir.path("out/a/apple.txt")), QByteArray("x"));
  EXPECT_TRUE(readAll(log).isEmpty());
}

TEST(FileSorting, TargetFolderThatCannotBeMadeIsCleanedAndTriedAgain) {
  TempDir dir;
  const QString f = dir.write("in/x?y data.txt", "x");
  // A file already takes the group folder's name "x?y". The run then drops the "?" and uses "xy"
  // for both the folder and the file name. Undo still finds the file and removes the folder.
  dir.write("out/x?y", "a file where the group folder would go");
  SortSettings s;
  s.criterion = SortCriterion::ContainedText;
  s.text = QStringLiteral("x?y");
  s.targetRoot = dir.path("out");
  const QString log = dir.path("Protokoll.txt");
  const SortOutcome out = runSort(planSort({f}, s), false, log, {});
  EXPECT_EQ(out.done, 1);
  EXPECT_EQ(readAll(dir.path("out/xy/xy data.txt")), QByteArray("x"));
  EXPECT_EQ(undoSort(log).moves.restored, 1);
  EXPECT_TRUE(QFileInfo::exists(f));
  EXPECT_FALSE(QFileInfo::exists(dir.path("out/xy")));
}

TEST(FileSorting, FileAlreadyAtItsTargetStays) {
  TempDir dir;
  const QString f = dir.write("a/apple.txt", "x");
  SortSettings s;
  // With the target root set to the temporary folder, the planned target equals the source. The
  // file is counted as skipped and gets no "_1" copy.
  s.targetRoot = dir.path();
  const SortOutcome out = runSort(planSort({f}, s), false, dir.path("Protokoll.txt"), {});
  EXPECT_EQ(out.skipped, 1);
  EXPECT_EQ(QDir(dir.path("a")).entryList(QDir::Files), QStringList{"apple.txt"});
}

TEST(FileSorting, RecursiveCollectionTakesEveryMaskOfTheFilter) {
  TempDir dir;
  dir.write("a.jpg", "x");
  dir.write("sub/b.JPEG", "x");
  dir.write("c.txt", "x");
  // "|" separates the masks, and b.JPEG shows that matching ignores case and descends into
  // subfolders.
  QStringList got = collectSortFiles(dir.path(), QStringLiteral("*.jpg|*.jpeg"));
  got.sort();
  EXPECT_EQ(got, (QStringList{dir.path("a.jpg"), dir.path("sub/b.JPEG")}));
  EXPECT_EQ(collectSortFiles(dir.path(), QStringLiteral("*.*")).size(), 3);
}

TEST(FileSorting, CancelledMoveLeavesALogOfTheDoneMoves) {
  TempDir dir;
  QStringList files;
  for (const char* n : {"a1.txt", "b1.txt", "c1.txt"}) files << dir.write(QStringLiteral("in/") + n, n);
  std::atomic_bool cancel{false};
  common::RunHooks hooks;
  hooks.cancel = &cancel;
  // The cancel flag is raised once the first file is done. The run stops, its log holds only that
  // pair, and the later files stay in place.
  hooks.onProgress = [&](qsizetype done, qsizetype) { if (done == 1) cancel = true; };
  SortSettings s;
  s.targetRoot = dir.path("out");
  const QString log = dir.path("Protokoll.txt");
  const SortOutcome out = runSort(planSort(files, s), false, log, hooks);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.done, 1);
  EXPECT_EQ(readAll(log), (files[0] + "\r\n" + dir.path("out/a/a1.txt") + "\r\n%end\r\n").toUtf8());
  EXPECT_TRUE(QFileInfo::exists(files[1]));
  EXPECT_EQ(undoSort(log).moves.restored, 1);
  EXPECT_TRUE(QFileInfo::exists(files[0]));
  // Undo also removes out/a, which the cancelled run created.
  EXPECT_FALSE(QFileInfo::exists(dir.path("out/a")));
}
