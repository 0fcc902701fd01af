/*
 * Exercises groupIdenticalFiles, which takes file records built from a fresh stat of each path and
 * returns groups of files with equal content, with counters and a list of problems. Most tests
 * compare its groups against byteOracle, which groups files by their whole content read into
 * memory. The other tests check one-byte differences near the start, the end, the middle, and
 * either side of 4096 and 4096 + 1 MiB. They also check hard links, a file removed after its
 * record was made, a cancel set before the call, and the streaming two-file comparer TFileCompare.
 */
#include "core/garbage/ContentGrouping.h"

#include "core/platform/DirectoryWalker.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <unistd.h>

using namespace vantorim::garbage;
using vantorim::test::TempDir;

namespace {

// EXPECT rather than ASSERT, because a function returning a value cannot use ASSERT; a failed stat
// still yields a record, so the test goes on and reports the path.
FileRecord recordOf(const QString& path) {
  const vantorim::platform::EntryStat st = vantorim::platform::statPath(path);
  EXPECT_TRUE(st.ok) << path.toStdString();
  return {path, st.size, st.device, st.inode, st.statusChangeNs};
}

std::vector<FileRecord> recordsOf(const QStringList& paths) {
  std::vector<FileRecord> out;
  for (const QString& p : paths) out.push_back(recordOf(p));
  return out;
}

// Groups as sorted lists of paths, for comparing with an expectation.
std::set<QStringList> pathSets(const GroupingResult& r) {
  std::set<QStringList> out;
  for (const ContentGroup& g : r.groups) {
    QStringList l;
    for (const FileRecord& f : g.files) l << f.path;
    // Sorting inside each group and collecting into a set makes the comparison independent of the
    // order of files within a group and of the order of the groups.
    std::sort(l.begin(), l.end());
    out.insert(l);
  }
  return out;
}

// What a full byte comparison gives: files grouped by their whole content.
std::set<QStringList> byteOracle(const QStringList& paths) {
  std::map<QByteArray, QStringList> byContent;
  for (const QString& p : paths) byContent[vantorim::test::readAll(p)] << p;
  std::set<QStringList> out;
  for (auto& [bytes, l] : byContent) {
    // A content held by only one file is no group, just as groupIdenticalFiles leaves single files
    // out.
    if (l.size() < 2) continue;
    std::sort(l.begin(), l.end());
    out.insert(l);
  }
  return out;
}

// The same size and seed always give the same bytes, so files written from one call are identical
// and the test is repeatable.
QByteArray pattern(qint64 size, quint32 seed) {
  QByteArray b(size, Qt::Uninitialized);
  QRandomGenerator gen(seed);
  for (qint64 i = 0; i < size; ++i) b[i] = static_cast<char>(gen.bounded(256));
  return b;
}

}  // namespace

// One byte differs at a telling position: only the untouched copies group.
TEST(ContentGrouping, EqualSizesDifferingAtOneByte) {
  struct Case {
    qint64 size;
    qint64 position;
  };
  // 3 MiB + 123 bytes is not a multiple of 4096, so the file ends in a partial 123-byte block.
  const qint64 big = 3 * 1024 * 1024 + 123;
  const Case cases[] = {
      {1000, 0}, {1000, 999}, {1000, 500},
      {big, 0}, {big, big - 1}, {big, big / 2},
      {big, 4095}, {big, 4096}, {big, big - 4097}, {big, big - 4096},
      {big, 4096 + (1 << 20)}, {big, 4096 + (1 << 20) - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " position " << c.position);
    TempDir dir;
    const QByteArray base = pattern(c.size, 7);
    QByteArray odd = base;
    // XOR with the nonzero 0x5A always changes the byte, so "c" truly differs at exactly one
    // position.
    odd[c.position] = static_cast<char>(odd[c.position] ^ 0x5A);
    const QStringList paths = {dir.write("a", base), dir.write("b", base), dir.write("c", odd),
                               dir.write("d", base)};
    const GroupingResult r = groupIdenticalFiles(recordsOf(paths));
    EXPECT_EQ(pathSets(r), (std::set<QStringList>{{paths[0], paths[1], paths[3]}}));
    EXPECT_EQ(r.stats.candidates, 4);
    // The group of three yields 2, its members besides the reference file.
    EXPECT_EQ(r.stats.duplicates, 2);
    // Every byte is read at most once.
    EXPECT_LE(r.stats.bytesRead, 4 * c.size);
  }
}

// Many files with few variants per size: the groups equal full comparison.
TEST(ContentGrouping, AgreesWithFullByteComparison) {
  TempDir dir;
  QStringList paths;
  QRandomGenerator gen(42);
  int n = 0;
  // Size 0 gives seven identical empty files, which the oracle groups, so groupIdenticalFiles must
  // group them too.
  for (qint64 size : {qint64(0), qint64(1), qint64(17), qint64(4096), qint64(70000), qint64(300000)}) {
    const QByteArray a = pattern(size, 1), b = pattern(size, 2);
    for (int i = 0; i < 7; ++i) {
      QByteArray bytes = (gen.bounded(2) != 0) ? a : b;
      // Roughly one file in three gets one byte set to 'x'; if that byte already was 'x' the file
      // stays equal to its variant, which the oracle handles as well.
      if (size > 0 && gen.bounded(3) == 0) bytes[gen.bounded(int(size))] = 'x';
      paths << dir.write(QString("f%1").arg(n++), bytes);
    }
  }
  const GroupingResult r = groupIdenticalFiles(recordsOf(paths));
  EXPECT_EQ(pathSets(r), byteOracle(paths));
  EXPECT_TRUE(r.problems.empty());
}

// Groups larger than the number of files held open at once still come out right.
TEST(ContentGrouping, LargeSizeGroup) {
  TempDir dir;
  QStringList paths;
  const QByteArray a = pattern(70000, 3);
  QByteArray b = a;
  b[40000] = static_cast<char>(b[40000] ^ 1);
  // Every third file (i % 3 == 0) gets b, giving 100 files of b and 200 of a, hence the two
  // groups.
  for (int i = 0; i < 300; ++i) paths << dir.write(QString("f%1").arg(i), i % 3 == 0 ? b : a);
  const GroupingResult r = groupIdenticalFiles(recordsOf(paths));
  EXPECT_EQ(pathSets(r), byteOracle(paths));
  ASSERT_EQ(r.groups.size(), 2u);
}

// Groups come in ascending size, so the one-byte group is first. The expected order puts "a2"
// before "B2", although byte order would put 'B' (0x42) before 'a' (0x61), so the path order here
// ignores case.
TEST(ContentGrouping, ReferenceIsFirstByPathAndGroupsBySize) {
  TempDir dir;
  const QString b2 = dir.write("B2", "xy"), a2 = dir.write("a2", "xy");
  const QString z1 = dir.write("z1", "q"), y1 = dir.write("Y1", "q");
  const GroupingResult r = groupIdenticalFiles(recordsOf({b2, z1, a2, y1}));
  ASSERT_EQ(r.groups.size(), 2u);
  EXPECT_EQ(r.groups[0].size, 1);
  EXPECT_EQ(r.groups[0].files[0].path, y1);
  EXPECT_EQ(r.groups[1].files[0].path, a2);
  EXPECT_EQ(r.groups[1].files[1].path, b2);
}

// Hard links are one file: never duplicates of each other, counted once.
TEST(ContentGrouping, HardLinksAreOneFile) {
  TempDir dir;
  const QString a = dir.write("a", "same bytes");
  const QString link = dir.path("a-link");
  // A hard link shares the device and inode of "a", so both records describe one file.
  ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(link).constData()), 0);
  EXPECT_TRUE(groupIdenticalFiles(recordsOf({a, link})).groups.empty());

  const QString copy = dir.write("b", "same bytes");
  // The link, the copy and "a" give one group of two files. The name kept for the linked file is
  // "a", which sorts before "a-link", and candidates counts that file once.
  const GroupingResult r = groupIdenticalFiles(recordsOf({link, copy, a}));
  EXPECT_EQ(pathSets(r), (std::set<QStringList>{{a, copy}}));
  EXPECT_EQ(r.stats.candidates, 2);
}

// A file that vanished after the walk is left out and reported; the others still group.
TEST(ContentGrouping, VanishedFileIsReported) {
  TempDir dir;
  const QStringList paths = {dir.write("a", "abc"), dir.write("b", "abc"), dir.write("c", "abc")};
  std::vector<FileRecord> records = recordsOf(paths);
  // The file is removed after its record was taken, so it goes missing only when grouping tries to
  // read it.
  QFile::remove(paths[1]);
  const GroupingResult r = groupIdenticalFiles(records);
  EXPECT_EQ(pathSets(r), (std::set<QStringList>{{paths[0], paths[2]}}));
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].oldPath, paths[1]);
}

TEST(ContentGrouping, CancelStopsWithoutGroups) {
  TempDir dir;
  const QStringList paths = {dir.write("a", "abc"), dir.write("b", "abc")};
  // The flag is already set when the call starts, so the run ends before it produces any group.
  std::atomic_bool cancel{true};
  vantorim::common::RunHooks control;
  control.cancel = &cancel;
  const GroupingResult r = groupIdenticalFiles(recordsOf(paths), control);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.groups.empty());
}

TEST(ContentGrouping, FileCompareStreams) {
  TempDir dir;
  const QByteArray big = pattern(2500000, 9);
  QByteArray other = big;
  // The one differing byte lies near the end of the 2.5 MB file, so only reading almost all of it
  // can tell the two files apart.
  other[2400000] = 'x';
  TFileCompare cmp;
  cmp.setFirst(dir.write("a", big));
  cmp.setSecond(dir.write("b", big));
  EXPECT_TRUE(cmp.compare());
  cmp.setSecond(dir.write("c", other));
  EXPECT_FALSE(cmp.compare());
  // A missing second file compares as unequal. The first file set at 185 stays in place across the
  // later calls.
  cmp.setSecond(dir.path("missing"));
  EXPECT_FALSE(cmp.compare());
}
