// What grew since the last scan: fill levels and file types against the
// folder's last scan kept in the journal's database.

#include "core/common/ScanMemory.h"
#include "core/computer/FileStatistic.h"
#include "core/folders/FolderFill.h"
#include "core/platform/NativePath.h"
#include "support/JournalFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace vantorim;
using folders::FillRow;
using test::runCli;

namespace {

// The fixture has its own journal. TearDown restores the default scan memory limits, so a small
// limit set by one test cannot forget scans in the next.
class FillSince : public test::OwnJournalTest {
protected:
  void TearDown() override {
    common::setScanMemoryLimits({});
    OwnJournalTest::TearDown();
  }
  // computeFillLevels builds the rows. compareWithLastScan then writes each row's delta against
  // the stored scan and stores this scan as the new last one. The FillSince summary is copied out
  // only when the caller asks for it.
  QList<FillRow> scan(const QString& folder, folders::FillSince* since = nullptr) {
    QList<FillRow> rows = folders::computeFillLevels(folder).rows;
    const folders::FillSince compared = folders::compareWithLastScan(folder, rows);
    if (since) *since = compared;
    return rows;
  }
  // The returned pointer points into rows, so it is only valid while that list lives unchanged; it
  // is nullptr when no row has the name.
  static const FillRow* row(const QList<FillRow>& rows, const QString& name) {
    for (const FillRow& r : rows)
      if (r.name == name) return &r;
    return nullptr;
  }
  test::TempDir m_dir;
};

}  // namespace

TEST_F(FillSince, DeltasAfterAddingAndRemovingFiles) {
  const QString top = m_dir.path("top");
  m_dir.write("top/own.txt", QByteArray(100, 'o'));
  m_dir.write("top/grows/a", QByteArray(1000, 'a'));
  m_dir.write("top/shrinks/b", QByteArray(5000, 'b'));
  m_dir.write("top/shrinks/c", QByteArray(300, 'c'));
  m_dir.write("top/same/d", QByteArray(7, 'd'));
  m_dir.write("top/goes/e", QByteArray(64, 'e'));

  folders::FillSince first;
  const QList<FillRow> before = scan(top, &first);
  EXPECT_FALSE(first.earlierFound);
  EXPECT_TRUE(first.stored) << first.error.toStdString();
  EXPECT_TRUE(first.gone.isEmpty());
  // On a first scan the deltas are unset, which tells the UI to show nothing rather than zeros.
  for (const FillRow& r : before) EXPECT_FALSE(r.delta.has_value()) << r.name.toStdString();  // none, not zeros

  m_dir.write("top/own2.txt", QByteArray(20, 'o'));
  m_dir.write("top/grows/sub/f", QByteArray(3 * 1048576, 'f'));
  ASSERT_TRUE(QFile::remove(m_dir.path("top/shrinks/b")));
  ASSERT_TRUE(QDir(m_dir.path("top/goes")).removeRecursively());
  m_dir.write("top/new/g", QByteArray(10, 'g'));

  folders::FillSince second;
  const QList<FillRow> after = scan(top, &second);
  EXPECT_TRUE(second.earlierFound);
  EXPECT_TRUE(second.stored);
  EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
  EXPECT_LE(second.earlier.secsTo(QDateTime::currentDateTime()), 3600);

  struct Case {
    const char* name;
    qint64 bytes;
    qint64 files;
    bool isNew;
    bool grew;
  };
  // top counts only its own files: own2.txt adds 20 bytes and no count. grows gains 3 MiB in one
  // nested file. shrinks loses b (5000 bytes, 1 file). same is present with zeros. new carries its
  // whole content as its delta and is flagged isNew.
  const Case cases[] = {
      {"top", 20, 0, false, true},  // the folder's own files: no file count
      {"grows", 3 * 1048576, 1, false, true},
      {"shrinks", -5000, -1, false, false},
      {"same", 0, 0, false, false},
      {"new", 10, 1, true, true},
  };
  // Five rows: top itself and four subfolders; the removed goes is no row.
  ASSERT_EQ(after.size(), 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FillRow* r = row(after, QString::fromUtf8(c.name));
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->delta.has_value());
    EXPECT_EQ(r->delta->bytes, c.bytes);
    EXPECT_EQ(r->delta->count, c.files);
    EXPECT_EQ(r->delta->isNew, c.isNew);
    // grewSince is true only for a positive byte delta, so same (0) and shrinks (-5000) both give
    // false.
    EXPECT_EQ(folders::grewSince(*r), c.grew);
  }
  // A folder removed since: listed apart, minus what it held.
  ASSERT_EQ(second.gone.size(), 1);
  EXPECT_EQ(second.gone[0].name, "goes");
  EXPECT_EQ(second.gone[0].path, top + "/goes");
  // The gone entry's delta is the negation of its last scan: 64 bytes in 1 file.
  EXPECT_EQ(second.gone[0].delta, (common::ScanDelta{-64, -1, false}));

  // The next scan compares with the second one, not the first.
  folders::FillSince third;
  const QList<FillRow> again = scan(top, &third);
  EXPECT_TRUE(third.gone.isEmpty());
  // Every delta is now zero but present, not unset.
  for (const FillRow& r : again) EXPECT_EQ(r.delta, (common::ScanDelta{0, 0, false})) << r.name.toStdString();
}

// The raw folder is made through std::filesystem from native bytes, so its name is not valid
// UTF-8. Its row must map back to the same bytes and match its earlier scan in the journal. The
// UTF-8 folder written next to it is a different folder and shows up as new.
TEST_F(FillSince, FolderNamesThatAreNotUtf8) {
  const QString top = m_dir.path("top");
  m_dir.mkdir("top");
  const QByteArray raw = platform::nativePath(top) + "/M\xfcnchen";
  const std::filesystem::path rawPath(raw.toStdString());
  std::filesystem::create_directory(rawPath);
  const auto writeBytes = [](const std::filesystem::path& path, std::size_t n) {
    std::ofstream(path, std::ios::binary) << std::string(n, 'a');
  };
  writeBytes(rawPath / "a", 50);
  scan(top);
  writeBytes(rawPath / "a", 80);
  m_dir.write("top/M\xc3\xbcnchen/b", "utf");  // the UTF-8 twin is another folder

  folders::FillSince since;
  const QList<FillRow> rows = scan(top, &since);
  const FillRow* rawRow = row(rows, platform::pathFromNative(QByteArray("M\xfcnchen")));
  ASSERT_TRUE(rawRow);
  EXPECT_EQ(platform::nativePath(rawRow->path), raw);
  EXPECT_EQ(rawRow->bytes, 80u);
  // The file grew from 50 to 80 bytes: +30 bytes with the same file count.
  EXPECT_EQ(rawRow->delta, (common::ScanDelta{30, 0, false}));
  const FillRow* twin = row(rows, QString::fromUtf8("M\xc3\xbcnchen"));
  ASSERT_TRUE(twin);
  // The twin holds "utf": 3 bytes in 1 file, and it is new.
  EXPECT_EQ(twin->delta, (common::ScanDelta{3, 1, true}));

  // Removed: the gone row carries the real bytes.
  std::filesystem::remove_all(rawPath);
  scan(top, &since);
  ASSERT_EQ(since.gone.size(), 1);
  EXPECT_EQ(platform::nativePath(since.gone[0].path), raw);
}

// The journal is filled after the first scan, and 300 extra folders make the second scan larger
// than the first. The earlier scan is still read, so deltas appear, but the new scan is not stored
// and the error says so.
TEST_F(FillSince, AStoreThatFailsIsReportedAndTheScanStillShown) {
  const QString top = m_dir.path("top");
  m_dir.write("top/a/x", QByteArray(10, 'x'));
  scan(top);
  m_dir.write("top/a/y", QByteArray(5, 'y'));
  // Many more subfolders: this scan needs more room than the last one took.
  for (int i = 0; i < 300; ++i) m_dir.mkdir(QString("top/a-new-folder-with-a-long-name-%1").arg(i));

  // A full journal: the earlier scan is read, the new one cannot be kept.
  fillJournal();
  folders::FillSince full;
  const QList<FillRow> rows = scan(top, &full);
  EXPECT_FALSE(full.stored);
  EXPECT_TRUE(full.error.contains("cannot be kept")) << full.error.toStdString();
  // 302 rows: top, a, and the 300 new folders. rows[1] is a with 10 + 5 = 15 bytes and 1 new file;
  // rows[2] is the first new, empty folder, flagged isNew.
  ASSERT_EQ(rows.size(), 302);
  EXPECT_EQ(rows[1].bytes, 15u);
  EXPECT_EQ(rows[1].delta, (common::ScanDelta{5, 1, false}));
  EXPECT_EQ(rows[2].delta, (common::ScanDelta{0, 0, true}));
  folders::FillSince kept;
  // The failed store left the first scan as the last one, so nothing is reported gone.
  scan(top, &kept);  // the earlier scan is still the one before
  EXPECT_EQ(kept.gone.size(), 0);
  EXPECT_FALSE(kept.stored);
  common::testseam::limitJournalPages(0);

  // No journal at all (its place is taken by a folder): rows without deltas.
  const QString journalPath = m_dir.path("journal-is-a-folder");
  m_dir.mkdir("journal-is-a-folder");
  QList<FillRow> plain = folders::computeFillLevels(top).rows;
  const folders::FillSince none = folders::compareWithLastScan(top, plain, journalPath);
  EXPECT_FALSE(none.stored);
  EXPECT_FALSE(none.earlierFound);
  EXPECT_FALSE(none.error.isEmpty());
  ASSERT_EQ(plain.size(), 302);
  EXPECT_EQ(plain[1].bytes, 15u);
  EXPECT_FALSE(plain[1].delta.has_value());

  // The command line prints the rows, says why and exits 1.
  test::TempDir data;
  // The command line finds its journal under XDG_DATA_HOME, and a folder takes the journal's place
  // there. It still prints the rows, which is why it exits 1 rather than 2, and it opens with the
  // notice that the earlier scan cannot be read.
  data.mkdir("Belvantic/Vantorim/journal.sqlite");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  const auto run = runCli({"fill", "--since-last", "--quiet", top});
  EXPECT_EQ(run.rc, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("not a plain file")) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("The earlier scan of " + top.toUtf8() + " cannot be read")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("15.000") || run.out.contains("0.000 MByte")) << run.out.toStdString();
}

// Five folders are scanned under a limit that keeps three scans. f1, scanned first, is no longer
// found, and f5, scanned last, still is.
TEST_F(FillSince, OldScansAreForgotten) {
  common::setScanMemoryLimits({365, 3});
  for (const char* name : {"f1", "f2", "f3", "f4", "f5"}) {
    m_dir.write(QString("%1/x/a").arg(name), "a");
    scan(m_dir.path(name));
  }
  EXPECT_EQ(journal()->scanCount(), 3);
  folders::FillSince since;
  scan(m_dir.path("f1"), &since);  // forgotten: a first scan again
  EXPECT_FALSE(since.earlierFound);
  scan(m_dir.path("f5"), &since);
  EXPECT_TRUE(since.earlierFound);
}

// Per-type deltas: d.jpg adds 2000 bytes and 1 file to .jpg, .png is new, extensionless files are
// unchanged, and .txt is listed as gone with -40 bytes and -1 file. The journal keeps type scans
// apart from fill scans, so a fill scan of the same root finds no earlier one.
TEST_F(FillSince, FileTypesPerTypeDeltas) {
  const QString root = m_dir.path("tree");
  m_dir.write("tree/a.jpg", QByteArray(1000, 'j'));
  m_dir.write("tree/sub/b.JPG", QByteArray(500, 'j'));
  m_dir.write("tree/c.txt", QByteArray(40, 't'));
  m_dir.write("tree/noext", QByteArray(3, 'n'));
  computer::FileStatisticResult first = computer::collectFileStatistic(root);
  const computer::TypesSince none = computer::compareWithLastScan(first);
  EXPECT_FALSE(none.earlierFound);
  EXPECT_TRUE(none.stored);
  for (const computer::FileType& t : first.types) EXPECT_FALSE(t.delta.has_value());

  ASSERT_TRUE(QFile::remove(m_dir.path("tree/c.txt")));
  m_dir.write("tree/sub/d.jpg", QByteArray(2000, 'j'));
  m_dir.write("tree/e.png", QByteArray(77, 'p'));
  computer::FileStatisticResult second = computer::collectFileStatistic(root);
  const computer::TypesSince since = computer::compareWithLastScan(second);
  EXPECT_TRUE(since.earlierFound);
  const auto delta = [&](const QString& key) -> std::optional<common::ScanDelta> {
    for (const computer::FileType& t : second.types)
      if (t.extension == key) return t.delta;
    return std::nullopt;
  };
  EXPECT_EQ(delta(".jpg"), (common::ScanDelta{2000, 1, false}));
  EXPECT_EQ(delta(".png"), (common::ScanDelta{77, 1, true}));
  EXPECT_EQ(delta(""), (common::ScanDelta{0, 0, false}));
  ASSERT_EQ(since.gone.size(), 1);
  EXPECT_EQ(since.gone[0].extension, ".txt");
  EXPECT_EQ(since.gone[0].delta, (common::ScanDelta{-40, -1, false}));
  // Fill levels and file types of the same folder are kept apart.
  folders::FillSince fill;
  scan(root, &fill);
  EXPECT_FALSE(fill.earlierFound);
}

// Positive sizes get "+" and zero gets "±" even in ASCII mode. Negative sizes get the minus sign
// U+2212, or "-" when ascii is set. Below 1024 the size is shown in whole bytes; from 1024 it uses
// binary units with one decimal, up to TByte with no group separator. The locale sets the decimal
// mark. The 1.2 GByte case truncates to 1288490188 bytes.
TEST(ScanMemory, SignedSizeTexts) {
  const QLocale c(QLocale::C);
  const QLocale de(QLocale::German, QLocale::Germany);
  struct Case {
    qint64 bytes;
    const QLocale* locale;
    bool ascii;
    const char* text;
  };
  const Case cases[] = {
      {3 * 1048576, &c, true, "+3.0 MByte"},
      {-300 * 1024, &c, false, "\u2212" "300.0 kByte"},
      {-300 * 1024, &c, true, "-300.0 kByte"},
      {qint64(1.2 * 1073741824.0), &de, false, "+1,2 GByte"},
      {512, &c, true, "+512 Byte"},
      {-1023, &c, false, "\u2212" "1023 Byte"},
      {1024, &c, true, "+1.0 kByte"},
      {0, &c, true, "\u00b1" "0 Byte"},
      {-(qint64(5) << 40), &c, true, "-5.0 TByte"},
      {qint64(2000) << 40, &c, true, "+2000.0 TByte"},  // no group separator
  };
  for (const Case& k : cases) EXPECT_EQ(common::signedSizeText(k.bytes, *k.locale, k.ascii), QString::fromUtf8(k.text));
}

// Packing and unpacking keeps non-UTF-8 path bytes, negative sizes and an empty path. Input cut
// short, or empty input, gives nullopt rather than a partial list.
TEST(ScanMemory, FiguresKeepTheirBytes) {
  const QList<common::ScanFigure> figures = {{platform::pathFromNative(QByteArray("a\xff" "b")), 5, 1},
                                             {"/", -1, 0},
                                             {QString(), 0, 9}};
  EXPECT_EQ(common::unpackFigures(common::packFigures(figures)), figures);
  EXPECT_FALSE(common::unpackFigures(QByteArray("\x01\x00\x00\x00\x05", 5)).has_value());  // cut short
  EXPECT_FALSE(common::unpackFigures(QByteArray()).has_value());
}

// The first run has no deltas, so no "+" appears. The second run prints one line per row, with
// (new) and (removed) marks; the folder's own row shows ±0 and no file count. The JSON run
// compares with the second run, so every delta is 0 and nothing is gone.
TEST_F(FillSince, CommandLine) {
  const QString top = m_dir.path("top");
  m_dir.write("top/photos/a", QByteArray(1024, 'a'));
  m_dir.write("top/old/b", QByteArray(2048, 'b'));
  const auto first = runCli({"fill", "--since-last", "--quiet", top});
  EXPECT_EQ(first.rc, 0) << first.err.toStdString();
  EXPECT_TRUE(first.out.startsWith("No earlier scan of " + top.toUtf8() + "; this one is kept"))
      << first.out.toStdString();
  EXPECT_FALSE(first.out.contains("+")) << first.out.toStdString();

  m_dir.write("top/photos/big", QByteArray(3 * 1048576, 'p'));
  ASSERT_TRUE(QDir(m_dir.path("top/old")).removeRecursively());
  m_dir.write("top/fresh/c", QByteArray(10, 'c'));
  const auto second = runCli({"fill", "--since-last", "--quiet", top});
  EXPECT_EQ(second.rc, 0) << second.err.toStdString();
  const QList<QByteArray> lines = second.out.split('\n');
  ASSERT_GE(lines.size(), 6) << second.out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("Changes since the scan of 20")) << lines[0].toStdString();
  const auto lineOf = [&](const QByteArray& start) {
    for (const QByteArray& l : lines)
      if (l.startsWith(start)) return l.simplified();
    return QByteArray();
  };
  EXPECT_EQ(lineOf("photos"), "photos +3.0 MByte +1 files");
  EXPECT_EQ(lineOf("fresh"), "fresh (new) +10 Byte +1 files");
  EXPECT_EQ(lineOf("old"), "old (removed) -2.0 kByte -1 files");
  EXPECT_EQ(lineOf("top"), "top \xc2\xb1" "0 Byte");
  EXPECT_TRUE(lineOf("total").startsWith("total +3.0 MByte")) << second.out.toStdString();

  const auto json = runCli({"fill", "--since-last", "--json", "--quiet", top});
  EXPECT_EQ(json.rc, 0);
  const QJsonObject o = json.json();
  EXPECT_TRUE(o["stored"].toBool());
  EXPECT_FALSE(o["earlier"].toString().isEmpty());
  EXPECT_TRUE(o["gone"].toArray().isEmpty());
  for (const auto& r : o["rows"].toArray()) EXPECT_EQ(r.toObject()["deltaBytes"].toDouble(), 0.0);
}

// Of 25 rows, fillSlices makes 20 slices, with "Others" first merging the 6 smallest. Its delta
// sums only members that have one: r20, r22 and r24 give 66 bytes and 3 files. If no member has a
// delta, the merged slice has none either. With 3 rows each slice keeps its row's own delta.
TEST(ScanMemory, PieSlicesCarryTheirDeltas) {
  QList<FillRow> rows;
  for (int i = 0; i < 25; ++i) {
    FillRow r;
    r.name = QString("r%1").arg(i);
    r.bytes = std::uint64_t(25 - i) * 1048576;
    if (i % 2 == 0) r.delta = common::ScanDelta{i, 1, false};
    rows.append(r);
  }
  const QList<folders::PieSlice> many = folders::fillSlices(rows, "Others");
  ASSERT_EQ(many.size(), 20);
  // The 6 smallest (r19..r24): r20, r22, r24 have deltas.
  EXPECT_EQ(many[0].delta, (common::ScanDelta{20 + 22 + 24, 3, false}));
  EXPECT_EQ(many[1].label, "r18");
  EXPECT_EQ(many[1].delta, (common::ScanDelta{18, 1, false}));
  EXPECT_FALSE(many[2].delta.has_value());  // r17

  for (FillRow& r : rows) r.delta.reset();
  EXPECT_FALSE(folders::fillSlices(rows, "Others")[0].delta.has_value());  // a first scan: none, not zero
  rows.resize(3);
  rows[1].delta = common::ScanDelta{-5, -1, false};
  const QList<folders::PieSlice> few = folders::fillSlices(rows, "Others");
  EXPECT_EQ(few[1].delta, rows[1].delta);
  EXPECT_FALSE(few[0].delta.has_value());
}
