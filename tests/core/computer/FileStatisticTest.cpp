/*
 * Tests the per-extension file statistic. collectFileStatistic walks a folder tree, keys each
 * counted file by extensionKey and adds it to a type table. It returns the rows sorted by size,
 * with totals, and can be stopped through an atomic flag. occupationSlices turns such rows into
 * chart slices, and the stat command prints the same table as text or JSON.
 */
#include "core/computer/FileStatistic.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using namespace vantorim::computer;
using vantorim::test::TempDir;

namespace {

// Returns a zero row under a placeholder key when the extension is absent, so a comparison fails
// plainly instead of reading past the list.
FileType typeOf(const FileStatisticResult& r, const QString& key) {
  for (const FileType& t : r.types)
    if (t.extension == key) return t;
  return {QStringLiteral("<missing>"), 0, 0};
}

}  // namespace

TEST(FileStatistic, ExtensionKeys) {
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {{"archive.tar", ".tar"},      {"ARCHIVE.TAR", ".tar"},   {"film.torrent", ".torre"},
               {"README", ""},               {"a.b.JPEG", ".jpeg"},     {".bashrc", ".bashr"},
               {"name.", "."},               {"x.Ärger", ".ärger"},     {"x.ÄÖÜäöüß", ".äöüäö"}};
  // Keys are lower-cased, keep the dot, and hold at most six characters counted as characters, not
  // bytes: ".torrent" becomes ".torre" and ".ÄÖÜäöüß" becomes ".äöüäö". The last dot decides, a
  // name with no dot gives the empty key, and a name that starts with a dot is keyed like any
  // other.
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(extensionKey(name), QString::fromUtf8(c.key)) << c.name;
    // The byte-string variant must give the same key as the QString one for every UTF-8 name.
    EXPECT_EQ(extensionKeyOfRaw(name.toUtf8().constData()), QString::fromUtf8(c.key)) << c.name;
  }
}

// .a and .d tie at 15 bytes, and .a appeared first, so it stays ahead. .a gathers 2 files and 10 +
// 5 bytes.
TEST(FileStatistic, TableSortsBySizeAndKeepsFirstAppearanceOnTies) {
  FileTypeTable table;
  table.add(".a", 10);
  table.add(".b", 30);
  table.add(".c", 10);
  table.add(".a", 5);
  table.add(".d", 15);
  table.sortBySize();
  const QList<FileType> expected = {{".b", 1, 30}, {".a", 2, 15}, {".d", 1, 15}, {".c", 1, 10}};
  EXPECT_EQ(table.types(), expected);
  EXPECT_EQ(table.fileCount(), 5);
  EXPECT_EQ(table.totalBytes(), 70);
}

TEST(FileStatistic, CountsAFolderTreeByType) {
  TempDir dir;
  dir.write("a.tar", QByteArray(100, 'x'));
  dir.write("sub/B.TAR", QByteArray(50, 'x'));
  dir.write("sub/film.torrent", QByteArray(7, 'x'));
  dir.write("sub/deeper/README", QByteArray(3, 'x'));
  dir.write(".hiddenfile.txt", QByteArray(20, 'x'));          // hidden files count
  dir.write(".hiddenfolder/inside.txt", QByteArray(999, 'x'));  // hidden folders are not entered
  dir.write("link-target.bin", QByteArray(40, 'x'));
  ASSERT_EQ(::symlink("link-target.bin", dir.path("link.bin").toUtf8().constData()), 0);  // not counted
  // A FIFO would block a reader that opened it, so the walk must take its type from metadata
  // alone.
  ASSERT_EQ(::mkfifo(dir.path("pipe.txt").toUtf8().constData(), 0600), 0);                // never opened
  // Three names of one file count once.
  ASSERT_EQ(::link(dir.path("link-target.bin").toUtf8().constData(), dir.path("sub/hard1.bin").toUtf8().constData()), 0);
  ASSERT_EQ(::link(dir.path("link-target.bin").toUtf8().constData(), dir.path("sub/hard2.bin").toUtf8().constData()), 0);
  // A name that is not UTF-8 reaches the count too.
  dir.mkdir("raw");
  // The byte after "caf" is not valid UTF-8. The file is created with POSIX open on the raw bytes,
  // so no QString conversion can change the name.
  const QByteArray raw = QFile::encodeName(dir.path("raw")) + "/caf\xe9.DAT";
  const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "12345", 5), 5);
  ::close(fd);

  const FileStatisticResult r = collectFileStatistic(dir.path());
  EXPECT_TRUE(r.rootReadable);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.fileCount, 7);
  EXPECT_EQ(r.totalBytes, 100 + 50 + 7 + 3 + 20 + 40 + 5);
  // Rows are ordered by bytes, largest first: 150, 40, 20, 7, 5, 3.
  const QList<FileType> expected = {{".tar", 2, 150}, {".bin", 1, 40}, {".txt", 1, 20},
                                    {".torre", 1, 7}, {".dat", 1, 5},  {"", 1, 3}};
  EXPECT_EQ(r.types, expected);
}

TEST(FileStatistic, EmptyTreeAndSingleFile) {
  TempDir dir;
  FileStatisticResult r = collectFileStatistic(dir.path());
  EXPECT_TRUE(r.types.isEmpty());
  EXPECT_EQ(r.fileCount, 0);
  dir.write("only.Mp3", QByteArray(1234, 'x'));
  r = collectFileStatistic(dir.path());
  EXPECT_EQ(r.types, QList<FileType>({{".mp3", 1, 1234}}));
}

TEST(FileStatistic, FileAbove4GiBAddsItsFullSize) {
  TempDir dir;
  // 5 GiB plus 17 bytes needs 64-bit sums. The file is made sparse by resize, and the test is
  // skipped where that fails.
  const std::int64_t size = (5LL << 30) + 17;
  QFile f(dir.path("big.img"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  if (!f.resize(size)) GTEST_SKIP() << "file system takes no sparse file of 5 GiB";
  f.close();
  dir.write("small.img", QByteArray(3, 'x'));
  const FileStatisticResult r = collectFileStatistic(dir.path());
  EXPECT_EQ(typeOf(r, ".img").totalBytes, size + 3);
  EXPECT_EQ(r.totalBytes, size + 3);
}

TEST(FileStatistic, StopEndsTheWalkAtOnce) {
  TempDir dir;
  for (int i = 0; i < 50; ++i) dir.write(QStringLiteral("f%1/x.txt").arg(i), "x");
  // A flag that is already set before the call must end the walk, report stopped, and leave fewer
  // than all 50 files counted.
  std::atomic<bool> stop{true};
  FileStatisticResult r = collectFileStatistic(dir.path(), &stop);
  EXPECT_TRUE(r.stopped);
  EXPECT_LT(r.fileCount, 50);

  // A stop during the walk: the run ends with what it gathered.
  stop = false;
  FileStatisticProgress progress;
  std::atomic<bool> stopLater{false};
  // Stop from the progress side once a few folders were seen.
  std::thread watcher([&] {
    while (progress.folders.load() < 3 && !stopLater.load()) std::this_thread::yield();
    stopLater = true;
  });
  r = collectFileStatistic(dir.path(), &stopLater, &progress);
  watcher.join();
  EXPECT_TRUE(stopLater.load());
  // Either outcome is accepted, because the walk may finish before the watcher sees three folders.
  if (r.stopped) {
    EXPECT_LT(r.fileCount, 50);
  } else {
    EXPECT_EQ(r.fileCount, 50);  // the walk may finish before the stop arrives
  }
}

TEST(FileStatistic, OccupationSlices) {
  QList<FileType> types;
  // Seven types of 10 down to 4 MiB each fit without a rest slice.
  for (int i = 0; i < 7; ++i) types.push_back({QStringLiteral(".t%1").arg(i), 1, (10 - i) * 1048576LL});
  QList<TypeSlice> slices = occupationSlices(types);
  ASSERT_EQ(slices.size(), 7);  // seven types, seven slices
  EXPECT_EQ(slices[6].label, ".t6");
  EXPECT_FALSE(slices[6].isRest);

  // With an eighth type, the seventh and eighth fold into one rest slice: .t6 with 4 MiB and .t7
  // with 2 MiB give 6.
  types.push_back({".t7", 1, 2 * 1048576LL});
  slices = occupationSlices(types);
  ASSERT_EQ(slices.size(), 7);  // six types and the rest
  EXPECT_TRUE(slices[6].isRest);
  EXPECT_DOUBLE_EQ(slices[6].megabytes, 4.0 + 2.0);  // types 7 and 8
  EXPECT_DOUBLE_EQ(slices[0].megabytes, 10.0);
  EXPECT_TRUE(occupationSlices({}).isEmpty());
}

TEST(ComputerCli, StatPrintsTheTypeTable) {
  TempDir dir;
  dir.write("a.TXT", "12345");
  dir.write("b/c.txt", "123");
  dir.write("b/d.jpeg", QByteArray(100, 'x'));
  // Extensions are lower-cased, so a.TXT and c.txt form one .txt row with 2 files and 8 bytes.
  // That row follows .jpeg with 100, and the total is 5 + 3 + 100 = 108.
  auto r = vantorim::test::runCli({"stat", dir.path(), "--json"});
  ASSERT_EQ(r.rc, 0) << r.err.constData();
  const QJsonObject o = r.json();
  EXPECT_EQ(o["files"].toInt(), 3);
  EXPECT_EQ(o["totalBytes"].toInt(), 108);
  const QJsonArray types = o["types"].toArray();
  ASSERT_EQ(types.size(), 2);
  EXPECT_EQ(types[0].toObject()["extension"].toString(), ".jpeg");
  EXPECT_EQ(types[1].toObject()["extension"].toString(), ".txt");
  EXPECT_EQ(types[1].toObject()["count"].toInt(), 2);

  r = vantorim::test::runCli({"stat", dir.path()});
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(r.out.contains(".jpeg")) << r.out.constData();
  EXPECT_TRUE(r.out.contains("0.000")) << r.out.constData();

  r = vantorim::test::runCli({"stat", dir.path("missing")});
  // A folder that does not exist makes the stat command exit with code 2.
  EXPECT_EQ(r.rc, 2);
  r = vantorim::test::runCli({"drives", "--json", "--all"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(r.json()["drives"].isArray());
}
