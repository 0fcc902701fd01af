/*
 * Tests the JPEG damage test and the JPEG slimmer against hand-built byte strings and, where a
 * corpus is present, real photos. IsJpegComplete is checked against oracleComplete, a plain scan
 * for an end-of-image pair in the last quarter of the file. TestJpegFiles moves or copies damaged
 * files into a language-named folder and writes Protokoll.txt in the working directory as path
 * pairs. UndoMove later reads those pairs back. ReduceJpegFiles removes chosen segments, comments
 * and trailing bytes in place or into copies, reporting savings, refusals and per-file problems;
 * readMarkerChain is the parser the slimmer's output must still satisfy.
 */
#include "core/common/OperationLog.h"
#include "core/garbage/JpegSegments.h"
#include "core/garbage/JpegTester.h"

#include "support/TestEnvironment.h"
#include "support/WriteFault.h"

#include <cerrno>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <utility>
#include <vector>

using namespace vantorim::garbage;
using vantorim::test::TempDir;
using vantorim::test::readAll;

namespace {

// `size` bytes of filler with the end-of-image marker at `marker` (none when −1).
QByteArray withMarkerAt(qint64 size, qint64 marker) {
  // The filler byte 0x11 never forms FF D9, so the only end marker is the placed one; callers keep
  // marker + 1 below size, e.g. {26, 24} writes bytes 24 and 25.
  QByteArray b(size, '\x11');
  if (marker >= 0) {
    b[marker] = '\xFF';
    b[marker + 1] = '\xD9';
  }
  return b;
}

// The length field counts its own two bytes but not the FF and code bytes, so the payload is
// length − 2 bytes and the whole segment length + 2: segment(0xE1, 0x1234, …) is 0x1236 bytes
// long. The length is written big-endian.
QByteArray segment(quint8 code, int length, char fill) {
  QByteArray s;
  s += '\xFF';
  s += static_cast<char>(code);
  s += static_cast<char>(length >> 8);
  s += static_cast<char>(length & 0xFF);
  s += QByteArray(length - 2, fill);
  return s;
}

// SOI, APP0, two APP1 of length 0x1234, two comments, start of scan, image data, EOI,
// 100 trailing bytes.
struct SampleJpeg {
  QByteArray app0 = segment(0xE0, 16, 'J');
  QByteArray app1 = segment(0xE1, 0x1234, 'E');
  QByteArray comment = segment(0xFE, 20, 'C');
  // The scan header is followed by 120000 data bytes and the end marker; everything in `trailing`
  // lies after that marker and is what the trailing-data option removes.
  QByteArray image = segment(0xDA, 12, '\x01') + QByteArray(120000, '\x22') + "\xFF\xD9";
  QByteArray trailing = QByteArray(100, 'T');
  QByteArray bytes() const {
    return QByteArray("\xFF\xD8") + app0 + app1 + app1 + comment + comment + image + trailing;
  }
};

// Files of 25 bytes or less never count as complete; otherwise the pair must start at a position p
// with r < p ≤ n − 2. For n = 1000, r = 750, so a marker at 751 passes and one at 750 fails; for n
// = 26, r = 20, so 21 passes and 20 fails.
bool oracleComplete(const QByteArray& b) {
  const qint64 n = b.size();
  if (n <= 25) return false;
  const qint64 r = threeQuartersRounded(n);
  for (qint64 p = n - 2; p > r; --p)
    if (quint8(b[p]) == 0xFF && quint8(b[p + 1]) == 0xD9) return true;
  return false;
}

}  // namespace

// Each expected value is 3n/4 with halves rounded to even: 26 gives 19.5 → 20, 30 gives 22.5 → 22,
// 6 gives 4.5 → 4, 2 gives 1.5 → 2, while 27 (20.25) and 29 (21.75) round to the nearest, and 1
// (0.75) rounds up to 1.
TEST(JpegTester, ThreeQuartersRoundTiesToEven) {
  const std::pair<qint64, qint64> cases[] = {{1000, 750}, {26, 20}, {30, 22}, {27, 20},
                                             {29, 22}, {1, 1}, {2, 2}, {3, 2}, {6, 4}};
  for (auto [size, r] : cases) EXPECT_EQ(threeQuartersRounded(size), r) << size;
}

TEST(JpegTester, DamageTestAtTheBoundaries) {
  const qint64 big = 300000;
  struct Case {
    qint64 size;
    qint64 marker;
    bool intact;
  };
  // Sizes 20 and 25 fail even with the marker at the very end, 26 is the first size that can pass,
  // and each size's markers sit on both sides of r. The last two big cases repeat the exclusive
  // bound at r + 1 versus r.
  const Case cases[] = {
      {20, 18, false},   {25, 23, false},   {26, 24, true},    {26, 21, true},  {26, 20, false},
      {1000, 998, true}, {1000, 698, false}, {1000, 798, true}, {1000, 751, true},
      {1000, 750, false}, {1000, -1, false},
      // across the blocks read from the end
      {big, big - 65536, true}, {big, big - 65537, true}, {big, big - 65538, true},
      {big, threeQuartersRounded(big) + 1, true}, {big, threeQuartersRounded(big), false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const QByteArray bytes = withMarkerAt(c.size, c.marker);
    const QString path = dir.write("t.jpg", bytes);
    EXPECT_EQ(IsJpegComplete(path), c.intact) << c.size << " marker " << c.marker;
    EXPECT_EQ(oracleComplete(bytes), c.intact);
  }
  // A file that does not exist is reported as incomplete, not as an error.
  EXPECT_FALSE(IsJpegComplete(dir.path("missing.jpg")));
}

// The test agrees with a plain scan of the bytes for every real JPEG and for
// copies of them cut short.
TEST(JpegTester, DamageTestAgreesOnRealFiles) {
  VANTORIM_SKIP_WITHOUT_CORPUS("exif-samples/jpg");
  TempDir dir;
  int files = 0;
  QDirIterator it(vantorim::test::corpusDir() + "/exif-samples/jpg", {"*.jpg", "*.jpeg"},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(IsJpegComplete(path), oracleComplete(bytes)) << path.toStdString();
    // The cut keeps bytes.size() * 2 / 3 bytes (integer division). Both functions must agree on it
    // whether or not a marker survives the cut.
    const QString cut = dir.write("cut.jpg", bytes.left(bytes.size() * 2 / 3));
    EXPECT_EQ(IsJpegComplete(cut), oracleComplete(bytes.left(bytes.size() * 2 / 3)));
    ++files;
  }
  // Guards against a corpus path that matches nothing and would let the loop pass without checking
  // anything.
  EXPECT_GT(files, 20);
}

TEST(JpegTester, DamagedFolderAndNames) {
  // An empty target folder falls back to the working directory; the folder name follows the
  // language and always ends in a slash.
  EXPECT_EQ(damagedFilesFolder("", "/w/", vantorim::common::lgGerman), "/w/Defekt/");
  EXPECT_EQ(damagedFilesFolder("/t", "/w/", vantorim::common::lgEnglish), "/t/Invalid/");
  // The running number is zero-padded to the digit count of the total: 120 files give three
  // digits, 10 give two, 9 give none.
  EXPECT_EQ(damagedFileName("a.jpg", 1, 120, vantorim::common::lgGerman), "Defekt001_a.jpg");
  EXPECT_EQ(damagedFileName("a.jpg", 12, 120, vantorim::common::lgGerman), "Defekt012_a.jpg");
  EXPECT_EQ(damagedFileName("a.jpg", 3, 9, vantorim::common::lgEnglish), "Invalid3_a.jpg");
  EXPECT_EQ(damagedFileName("a.jpg", 3, 10, vantorim::common::lgGerman), "Defekt03_a.jpg");
}

namespace {
// Of the four files only the three with JPEG suffixes are collected: good has its marker at 998,
// past r = 750; bad has it at 600; small.jpeg is 20 bytes, below the 26-byte minimum.
struct Photos {
  TempDir dir;
  QString work, good, bad1, bad2;
  Photos() {
    work = dir.mkdir("work");
    good = dir.write("pics/good.jpg", withMarkerAt(1000, 998));
    bad1 = dir.write("pics/bad.jpg", withMarkerAt(1000, 600));
    bad2 = dir.write("pics/deep/small.jpeg", QByteArray(20, 'x'));
    dir.write("pics/deep/not-a-jpeg.txt", QByteArray(20, 'x'));
  }
  JpegTestOptions options(JpegTestOptions::Mode mode) const {
    JpegTestOptions o;
    o.mode = mode;
    o.workingDirectory = work;
    return o;
  }
};
}  // namespace

TEST(JpegTester, MoveThenUndo) {
  Photos p;
  const QStringList files = collectJpegFiles({p.dir.path("pics")});
  // The expected order is sorted by full path, which puts pics/bad.jpg before pics/deep/small.jpeg
  // before pics/good.jpg.
  EXPECT_EQ(files, (QStringList{p.bad1, p.bad2, p.good}));
  const JpegTestResult r = TestJpegFiles(files, p.options(JpegTestOptions::Mode::Move));
  EXPECT_EQ(r.tested, 3);
  EXPECT_TRUE(r.undoPossible);
  EXPECT_EQ(r.damagedFolder, p.work + "/Defekt/");
  // Damaged files are numbered in the order they are tested, so bad.jpg gets 1 and small.jpeg gets
  // 2; with two damaged files no padding is added.
  const QString m1 = p.work + "/Defekt/Defekt1_bad.jpg", m2 = p.work + "/Defekt/Defekt2_small.jpeg";
  ASSERT_EQ(r.damaged.size(), 2u);
  EXPECT_EQ(r.damaged[1].second, m2);
  EXPECT_FALSE(QFileInfo::exists(p.bad1));
  EXPECT_TRUE(QFileInfo::exists(m1));
  // The record holds one original-path line and one new-path line per moved file, each ended by
  // CRLF, and closes with the %end line.
  EXPECT_EQ(readAll(p.work + "/Protokoll.txt"),
            (p.bad1 + "\r\n" + m1 + "\r\n" + p.bad2 + "\r\n" + m2 + "\r\n%end\r\n").toUtf8());

  // UndoMove reads the record from the working directory and moves each new path back to its
  // original path.
  const UndoMoveResult u = UndoMove(p.work);
  EXPECT_EQ(u.restored, (QStringList{p.bad1, p.bad2}));
  EXPECT_TRUE(QFileInfo::exists(p.bad1));
  EXPECT_TRUE(QFileInfo::exists(p.bad2));
  EXPECT_FALSE(QFileInfo::exists(m1));
}

// Copy mode leaves the originals in place, so there is nothing to undo; the earlier record is
// overwritten with just the end line.
TEST(JpegTester, CopyModeWritesEmptyRecord) {
  Photos p;
  const QByteArray previous = "/old/a.jpg\r\n/old/Defekt1_a.jpg\r\n";
  p.dir.write("work/Protokoll.txt", previous);
  JpegTestOptions o = p.options(JpegTestOptions::Mode::Copy);
  o.targetFolder = p.dir.mkdir("target");
  o.language = vantorim::common::lgEnglish;
  const JpegTestResult r = TestJpegFiles(collectJpegFiles({p.dir.path("pics")}), o);
  EXPECT_FALSE(r.undoPossible);
  EXPECT_TRUE(QFileInfo::exists(p.bad1));
  EXPECT_EQ(readAll(o.targetFolder + "/Invalid/Invalid1_bad.jpg"), readAll(p.bad1));
  EXPECT_EQ(readAll(p.work + "/Protokoll.txt"), QByteArray(vantorim::common::kLogEndLine) + "\r\n");
}

// The running numbers start at 1 again: a taken name leaves the file where it
// is, and it is not written down, so undo cannot move the other file. A run
// that moved nothing leaves the first run's record, whose undo finds the old
// name taken again and says so.
TEST(JpegTester, SecondMoveIntoTakenNames) {
  Photos p;
  const JpegTestOptions o = p.options(JpegTestOptions::Mode::Move);
  TestJpegFiles({p.bad1}, o);
  const QByteArray first = readAll(p.work + "/Protokoll.txt");
  // The same name is written again with its marker at 500, so its bytes differ from the moved
  // file's and the last checks can tell the two apart.
  const QString again = p.dir.write("pics/bad.jpg", withMarkerAt(1000, 500));
  const JpegTestResult r = TestJpegFiles({again}, o);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_FALSE(r.undoPossible);
  EXPECT_TRUE(QFileInfo::exists(again));
  // The second run moved nothing, so the record still holds only the first run's pair.
  EXPECT_EQ(readAll(p.work + "/Protokoll.txt"), first);
  // Undo tries the first run's pair, finds pics/bad.jpg taken by the new file and reports a
  // failure; neither file's bytes change.
  const UndoMoveResult u = UndoMove(p.work);
  EXPECT_TRUE(u.restored.isEmpty());
  EXPECT_EQ(u.failed.size(), 1u);
  EXPECT_EQ(readAll(again), withMarkerAt(1000, 500));
  EXPECT_EQ(readAll(p.work + "/Defekt/Defekt1_bad.jpg"), withMarkerAt(1000, 600));
}

TEST(JpegTester, UndoSkipsPairsThatFail) {
  TempDir dir;
  const QString back = dir.path("x.jpg");
  const QString moved = dir.write("Defekt/Defekt1_x.jpg", "x");
  // The first pair's moved file does not exist and fails; the second pair is restored; the lone
  // last line has no partner and is counted neither as restored nor as failed.
  dir.write("work/Protokoll.txt",
            (dir.path("gone-from.jpg") + "\r\n" + dir.path("gone.jpg") + "\r\n" + back + "\r\n" +
             moved + "\r\nunpaired\r\n")
                .toUtf8());
  const UndoMoveResult u = UndoMove(dir.path("work"));
  EXPECT_EQ(u.restored, QStringList{back});
  EXPECT_EQ(u.failed.size(), 1u);
  // A working directory without a record is reported as recordMissing.
  EXPECT_TRUE(UndoMove(dir.path("nowhere")).recordMissing);
}

TEST(JpegReduce, ApplicationSegmentsRemovedAppZeroKept) {
  TempDir dir;
  const SampleJpeg s;
  const QString path = dir.write("p.jpg", s.bytes());
  // A second name for the old file: it keeps the old bytes when the new
  // file is put in place by a rename, never written over in place.
  const QString oldName = dir.path("old-name.jpg");
  // A hard link shares the file's data, so it would show the new bytes if the slimmer wrote over
  // the file in place.
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(oldName).constData()), 0);
  JpegReduceOptions o;
  o.applicationSegments = true;
  o.workingDirectory = dir.mkdir("work");
  const JpegReduceResult r = ReduceJpegFiles({path}, o);
  EXPECT_EQ(r.refusal, JpegReduceResult::Refusal::None);
  // Both APP1 segments go, each 0x1236 bytes; APP0 is kept and comments stay because that option
  // is off.
  EXPECT_EQ(r.savings, 2 * 0x1236);
  const QByteArray after = readAll(path);
  EXPECT_EQ(after, QByteArray("\xFF\xD8") + s.app0 + s.comment + s.comment + s.image + s.trailing);
  EXPECT_EQ(readAll(oldName), s.bytes());
  // Only the two names remain, so no temporary file is left beside the result.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"old-name.jpg", "p.jpg"}));
  EXPECT_TRUE(QFileInfo::exists(o.workingDirectory + "/ZSpeicher.kvd"));
}

TEST(JpegReduce, CommentAndTrailingData) {
  TempDir dir;
  const SampleJpeg s;
  const QString path = dir.write("p.jpg", s.bytes());
  JpegReduceOptions o;
  o.comments = true;
  o.trailingData = true;
  o.workingDirectory = dir.mkdir("work");
  const JpegReduceResult r = ReduceJpegFiles({path}, o);
  EXPECT_EQ(r.savings, s.comment.size() + 100);
  EXPECT_EQ(readAll(path), QByteArray("\xFF\xD8") + s.app0 + s.app1 + s.app1 + s.comment + s.image);
}

// The savings so far go out with each file's progress, so a window can show
// them growing during the run.
TEST(JpegReduce, ProgressCarriesTheSavingsAfterEachFile) {
  TempDir dir;
  const SampleJpeg s;
  const QString a = dir.write("a.jpg", s.bytes());
  // The unreadable file still counts as done, but the savings stay at 100 until the third file
  // adds its own trailing 100 bytes.
  const QString broken = dir.write("b.jpg", "not a picture");
  const QString c = dir.write("c.jpg", s.bytes());
  JpegReduceOptions o;
  o.trailingData = true;
  o.workingDirectory = dir.mkdir("work");
  std::vector<std::pair<qint64, qint64>> seen;  // (done, amount)
  RunHooks control;
  control.onStage = [&](const RunProgress& p) {
    if (p.stage == RunStage::ReduceJpegs) seen.emplace_back(p.done, p.amount);
  };
  const JpegReduceResult r = ReduceJpegFiles({a, broken, c}, o, control);
  EXPECT_EQ(r.savings, 200);
  // The amount is cumulative: 100 after a.jpg, still 100 after the broken file, 200 after c.jpg.
  EXPECT_EQ(seen, (std::vector<std::pair<qint64, qint64>>{{1, 100}, {2, 100}, {3, 200}}));
}

// Both refusals are decided before any file is touched: no option chosen gives NothingChosen, and
// copies without a target folder give NoTargetFolder.
TEST(JpegReduce, RefusalsChangeNothing) {
  TempDir dir;
  const SampleJpeg s;
  const QString path = dir.write("p.jpg", s.bytes());
  JpegReduceOptions o;
  o.workingDirectory = dir.mkdir("work");
  EXPECT_EQ(ReduceJpegFiles({path}, o).refusal, JpegReduceResult::Refusal::NothingChosen);
  o.trailingData = true;
  o.reduceCopies = true;
  EXPECT_EQ(ReduceJpegFiles({path}, o).refusal, JpegReduceResult::Refusal::NoTargetFolder);
  EXPECT_EQ(readAll(path), s.bytes());
}

TEST(JpegReduce, CopiesAreReducedOriginalsKept) {
  TempDir dir;
  const SampleJpeg s;
  const QString path = dir.write("p.jpg", s.bytes());
  JpegReduceOptions o;
  o.trailingData = true;
  o.reduceCopies = true;
  o.targetFolder = dir.path("copies");
  o.workingDirectory = dir.mkdir("work");
  const JpegReduceResult r = ReduceJpegFiles({path}, o);
  EXPECT_EQ(r.savings, 100);
  EXPECT_EQ(readAll(path), s.bytes());
  // The copy keeps the original's file name in the target folder and is the 100 trailing bytes
  // smaller.
  EXPECT_EQ(readAll(o.targetFolder + "/p.jpg").size(), s.bytes().size() - 100);
}

// A segment whose length reaches past the end is left alone, so is a file
// without a start-of-image marker.
TEST(JpegReduce, TruncatedSegmentIsKept) {
  // The first case declares an APP1 length of 0xFFF0 with only 200 bytes behind it, the second has
  // no start-of-image marker, and the third ends after the first byte of a length field.
  const QByteArray cases[] = {QByteArray("\xFF\xD8\xFF\xE1\xFF\xF0") + QByteArray(200, 'a'),
                              QByteArray("\xFF\xE1"), QByteArray("\xFF\xD8\xFF\xE1\x00")};
  TempDir dir;
  for (const QByteArray& bytes : cases) {
    QByteArray b = bytes;
    QBuffer buf(&b);
    buf.open(QIODevice::ReadOnly);
    QString why;
    // A parse failure returns no chain and fills the reason text.
    EXPECT_FALSE(readMarkerChain(buf, b.size(), &why).has_value());
    EXPECT_FALSE(why.isEmpty());
    const QString path = dir.write("t.jpg", bytes);
    QString error;
    // reduceJpegFile returns −1 on failure, sets the error text and leaves the file's bytes
    // untouched.
    EXPECT_EQ(reduceJpegFile(path, {}, {true, true, true}, &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), bytes);
  }
}

namespace {

// A JPEG whose tables, thumbnail and pixel data hold the byte pairs FF FE and
// FF E1 that a raw scan would take for comment and EXIF markers.
struct TrickyJpeg {
  QByteArray app0 = segment(0xE0, 16, 'J');
  // A JFXX thumbnail whose pixels hold FF E1 and FF FE.
  QByteArray jfxx = [] {
    QByteArray s = segment(0xE0, 300, '\x10');
    // The offsets lie past the four header bytes, so these pairs sit inside the thumbnail's
    // payload where only a raw byte scan would see them.
    s.replace(20, 4, QByteArray("\xFF\xE1\x01\x00", 4));
    s.replace(60, 4, QByteArray("\xFF\xFE\x02\x00", 4));
    return s;
  }();
  // A quantisation table with FF FE and FF E1 among its values.
  QByteArray dqt = [] {
    QByteArray s = segment(0xDB, 67, '\x05');
    s.replace(10, 2, "\xFF\xFE");
    s.replace(30, 2, "\xFF\xE1");
    return s;
  }();
  QByteArray sos = segment(0xDA, 12, '\x01');
  QByteArray pixels = [] {
    QByteArray p(20000, '\x33');
    p.replace(100, 2, "\xFF\xFE");
    return p;
  }();
  // `extra` goes between the thumbnail and the quantisation table, so real segments to remove sit
  // among segments that hold marker-like bytes.
  QByteArray bytes(const QByteArray& extra = {}) const {
    return QByteArray("\xFF\xD8") + app0 + jfxx + extra + dqt + sos + pixels + "\xFF\xD9";
  }
};

}  // namespace

TEST(JpegReduce, MarkerBytesInsideSegmentsAreNeverCut) {
  TempDir dir;
  const TrickyJpeg t;
  JpegReduceOptions o;
  o.applicationSegments = true;
  o.comments = true;
  o.workingDirectory = dir.mkdir("work");
  // Nothing to remove: the file stays byte for byte.
  const QString plain = dir.write("plain.jpg", t.bytes());
  JpegReduceResult r = ReduceJpegFiles({plain}, o);
  // If a problem is reported, its first reason is printed with the failure.
  EXPECT_TRUE(r.problems.empty()) << r.problems[0].reason.toStdString();
  EXPECT_EQ(r.savings, 0);
  EXPECT_EQ(readAll(plain), t.bytes());
  // A real EXIF segment and a real comment after the thumbnail go, whole.
  const QByteArray exif = segment(0xE1, 40, 'E');
  const QByteArray comment = segment(0xFE, 10, 'C');
  const QString real = dir.write("real.jpg", t.bytes(exif + comment));
  r = ReduceJpegFiles({real}, o);
  EXPECT_TRUE(r.problems.empty());
  // The savings are exactly the two whole segments, 42 + 12 bytes, and what remains equals the
  // plain file.
  EXPECT_EQ(r.savings, exif.size() + comment.size());
  EXPECT_EQ(readAll(real), t.bytes());
}

TEST(JpegReduce, FilesThatAreNoJpegAreLeftAloneAndReported) {
  TempDir dir;
  // The PNG and WebP bytes both contain FF D9 with bytes after it, so a raw search for an end
  // marker would find trailing data to cut; they must be refused by their structure instead.
  const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(4000, 'p') + "\xFF\xD9" + QByteArray(50, 'q');
  const QByteArray webp = QByteArray("RIFF\x10\x27\x00\x00WEBPVP8 ") + QByteArray(4000, 'w') + "\xFF\xD9" + "xyz";
  // Starts like a JPEG but its header does not parse.
  const QByteArray broken = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF") + QByteArray(4000, 'b') + "\xFF\xD9" + "tail";
  JpegReduceOptions o;
  o.trailingData = true;
  o.applicationSegments = true;
  o.workingDirectory = dir.mkdir("work");
  QStringList paths;
  for (const QByteArray& bytes : {png, webp, broken})
    paths << dir.write(QString("f%1.jpg").arg(paths.size()), bytes);
  const JpegReduceResult r = ReduceJpegFiles(paths, o);
  EXPECT_EQ(r.savings, 0);
  ASSERT_EQ(r.problems.size(), 3u);
  // Each of the three files is reported as UnreadableJpeg and keeps its bytes.
  for (const ItemFailure& p : r.problems) EXPECT_EQ(p.code, vantorim::platform::ErrorCode::UnreadableJpeg) << p.reason.toStdString();
  EXPECT_TRUE(r.reduced.empty());
  EXPECT_EQ(readAll(paths[0]), png);
  EXPECT_EQ(readAll(paths[1]), webp);
  EXPECT_EQ(readAll(paths[2]), broken);
}

TEST(JpegReduce, CopiesNeverChangeAnExistingFile) {
  TempDir dir;
  const SampleJpeg s;
  const QString path = dir.write("p.jpg", s.bytes());
  // The target already holds a file of the same name, which must be reported as NameTaken with
  // that target path and never be overwritten.
  const QString other = dir.write("copies/p.jpg", "an unrelated photo");
  JpegReduceOptions o;
  o.trailingData = true;
  o.applicationSegments = true;
  o.reduceCopies = true;
  o.targetFolder = dir.path("copies");
  o.workingDirectory = dir.mkdir("work");
  JpegReduceResult r = ReduceJpegFiles({path}, o);
  EXPECT_EQ(r.savings, 0);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].code, vantorim::platform::ErrorCode::NameTaken) << r.problems[0].reason.toStdString();
  EXPECT_EQ(r.problems[0].about, dir.path("copies/p.jpg"));
  EXPECT_EQ(readAll(other), "an unrelated photo");
  EXPECT_EQ(readAll(path), s.bytes());
  // The file's own folder as the target: the original is that taken name.
  o.targetFolder = dir.path();
  r = ReduceJpegFiles({path}, o);
  EXPECT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(readAll(path), s.bytes());
}

TEST(JpegReduce, AFullDiskLeavesTheFileAndIsNoSuccess) {
  TempDir dir;
  const SampleJpeg s;
  const QString path = dir.write("p.jpg", s.bytes());
  JpegReduceOptions o;
  o.applicationSegments = true;
  o.comments = true;
  o.trailingData = true;
  o.workingDirectory = dir.mkdir("work");
  for (const int err : {ENOSPC, EIO}) {
    for (const auto where : {vantorim::platform::testseam::FailAt::Write, vantorim::platform::testseam::FailAt::Flush}) {
      // WriteFault makes the write or flush fail with the given errno while it is in scope; each
      // of the four combinations must give no savings, one problem quoting that error's system
      // text, and an unchanged file.
      vantorim::test::WriteFault fault(err, where);
      const JpegReduceResult r = ReduceJpegFiles({path}, o);
      EXPECT_EQ(r.savings, 0);
      EXPECT_TRUE(r.reduced.empty());
      ASSERT_EQ(r.problems.size(), 1u);
      EXPECT_TRUE(r.problems[0].reason.contains(vantorim::platform::systemErrorText(err)));
      EXPECT_EQ(readAll(path), s.bytes());
    }
  }
  // After all four failures no temporary file is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.jpg"});
}

// On every real JPEG the slimmer cuts whole header segments only: the copy's
// marker chain parses, keeps the frame and table segments, and its image data
// from the start of scan on are the original's.
TEST(JpegReduce, RealFilesKeepTheirImageData) {
  VANTORIM_SKIP_WITHOUT_CORPUS("exif-samples/jpg");
  TempDir dir;
  JpegReduceOptions o;
  o.applicationSegments = true;
  o.comments = true;
  o.reduceCopies = true;
  o.workingDirectory = dir.mkdir("work");
  int files = 0;
  QDirIterator it(vantorim::test::corpusDir() + "/exif-samples/jpg", {"*.jpg", "*.jpeg"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // Each file gets its own copies folder, so two corpus files with the same name never make a
    // copy's name taken.
    o.targetFolder = dir.mkdir(QString("copies%1").arg(files++));
    const JpegReduceResult r = ReduceJpegFiles({path}, o);
    ASSERT_TRUE(r.problems.empty()) << path.toStdString() << ": " << r.problems[0].reason.toStdString();
    const QByteArray before = readAll(path);
    const QByteArray after = readAll(o.targetFolder + '/' + QFileInfo(path).fileName());
    QBuffer a, b;
    a.setData(before);
    b.setData(after);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const auto chainBefore = readMarkerChain(a, before.size());
    const auto chainAfter = readMarkerChain(b, after.size());
    ASSERT_TRUE(chainBefore && chainAfter) << path.toStdString();
    // Everything from the start of scan on must be byte-identical, so only segments before the
    // scan may differ.
    EXPECT_EQ(before.mid(chainBefore->scanStart), after.mid(chainAfter->scanStart)) << path.toStdString();
    // The reported savings must equal the size difference exactly.
    EXPECT_EQ(before.size() - after.size(), r.savings) << path.toStdString();
    // Every frame, table and scan header stays, in order: only APPn and comments go.
    const auto coreMarkers = [](const MarkerChain& chain) {
      std::vector<quint8> m;
      for (const JpegSegment& seg : chain.segments)
        if ((seg.marker < 0xE0 || seg.marker > 0xEF) && seg.marker != kCommentMarker) m.push_back(seg.marker);
      return m;
    };
    EXPECT_EQ(coreMarkers(*chainAfter), coreMarkers(*chainBefore)) << path.toStdString();
  }
  EXPECT_GT(files, 20);
}

namespace {

// A move stopped after the first damaged file leaves a record of exactly that
// move; undo brings it back, into its folder even when that was removed.
TEST(JpegTester, CancelledMoveIsUndoneIntoRemovedFolder) {
  Photos p;
  const QStringList files = collectJpegFiles({p.dir.path("pics")});
  std::atomic_bool cancel = false;
  RunHooks control;
  control.cancel = &cancel;
  control.onStage = [&](const RunProgress& progress) {
    // Files are tested in path order, so the first one done is bad.jpg; cancelling then stops the
    // run after exactly one move.
    if (progress.stage == RunStage::TestJpegs && progress.done == 1) cancel = true;
  };
  const JpegTestResult r = TestJpegFiles(files, p.options(JpegTestOptions::Mode::Move), control);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.tested, 1);
  const QString m1 = p.work + "/Defekt/Defekt1_bad.jpg";
  EXPECT_EQ(readAll(p.work + "/Protokoll.txt"), (p.bad1 + "\r\n" + m1 + "\r\n%end\r\n").toUtf8());
  const QByteArray content = readAll(m1);
  // The whole pics folder is removed, so undo must create the folder again before moving the file
  // back.
  ASSERT_TRUE(QDir(QFileInfo(p.bad1).absolutePath()).removeRecursively());
  const UndoMoveResult u = UndoMove(p.work);
  EXPECT_EQ(u.restored, QStringList{p.bad1});
  EXPECT_EQ(readAll(p.bad1), content);
}

TEST(JpegTester, LinkedRecordIsRefusedAndNothingMoves) {
  Photos p;
  const QString notes = p.dir.write("notes.txt", "mine\n");
  QDir().mkpath(p.work);
  // A symbolic link in place of the record makes the run refuse at once: nothing is moved and the
  // linked file keeps its content.
  ASSERT_TRUE(QFile::link(notes, p.work + "/Protokoll.txt"));
  const JpegTestResult r = TestJpegFiles(collectJpegFiles({p.dir.path("pics")}),
                                         p.options(JpegTestOptions::Mode::Move));
  EXPECT_TRUE(r.refused);
  EXPECT_FALSE(r.undoPossible);
  EXPECT_TRUE(QFileInfo::exists(p.bad1));
  EXPECT_EQ(readAll(notes), "mine\n");
}

}  // namespace
