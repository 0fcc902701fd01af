// Names and order from the time a photo was taken: pictures written byte by
// byte with a small EXIF block, two cameras merged after a clock correction,
// bursts, offsets, files without the tag, equal names, the real pictures of
// the corpus, and the command line with its run and undo.

#include "core/common/PathList.h"
#include "core/fileops/FileSorting.h"
#include "core/rename/GeneralRules.h"
#include "core/rename/RenameRun.h"
#include "core/rename/TakenDateNames.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <vector>

using namespace vantorim::rename;
using vantorim::test::TempDir;

namespace {

// One IFD entry of the picture: tag, TIFF type and the value's bytes.
struct Entry {
  // The tag is written as given into the IFD entry.
  quint16 tag;
  quint16 type;  // 2 ASCII, 4 LONG
  QByteArray value;
  // The element count written to the entry. For ASCII it includes the terminating NUL, so "Canon"
  // counts 6.
  quint32 count;
};

// The low byte comes first, which matches the little-endian "II" header used below.
void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
// Same order as put16: four bytes, least significant first.
void put32(QByteArray& b, quint32 v) {
  for (int k = 0; k < 4; ++k) b.append(char((v >> (8 * k)) & 0xFF));
}

Entry ascii(quint16 tag, const QByteArray& text) {
  // The NUL is part of the stored value and of its count.
  const QByteArray v = text + '\0';
  return {tag, 2, v, quint32(v.size())};
}

// An IFD at `at` (offset in the TIFF data): entries, then their long values.
QByteArray ifd(const std::vector<Entry>& entries, quint32 at) {
  QByteArray head, data;
  // Values longer than 4 bytes follow the IFD: a 2-byte entry count, 12 bytes per entry and a
  // 4-byte next offset. For example, three entries at offset 8 put their data at 8+2+36+4 = 50.
  const quint32 dataAt = at + 2 + 12 * quint32(entries.size()) + 4;
  put16(head, quint16(entries.size()));
  for (const Entry& e : entries) {
    put16(head, e.tag);
    put16(head, e.type);
    put32(head, e.count);
    // Values of up to 4 bytes sit inline, padded with zeros. Longer ones are replaced by their
    // offset into the data that follows.
    if (e.value.size() <= 4) {
      head.append(e.value.leftJustified(4, '\0'));
    } else {
      put32(head, dataAt + quint32(data.size()));
      data.append(e.value);
      // Padding keeps the offset of the next stored value even.
      if (data.size() % 2) data.append('\0');
    }
  }
  put32(head, 0);  // no next IFD
  // The offsets inside count from the TIFF start, which is why the caller must pass the IFD's true
  // position as `at`.
  return head + data;
}

// A small JPEG: SOI, an APP1 EXIF block (little-endian TIFF) with the camera in
// IFD0 and the times in the EXIF IFD, an empty scan, EOI. Empty texts are left out.
QByteArray exifJpeg(const QByteArray& make, const QByteArray& model, const QByteArray& taken,
                    const QByteArray& subSeconds = {}, const QByteArray& offset = {}) {
  std::vector<Entry> exif;
  // Each time text becomes one ASCII entry only when it is non-empty. Passing {} for `taken` thus
  // yields a picture whose EXIF IFD has no time.
  if (!taken.isEmpty()) exif.push_back(ascii(0x9003, taken));
  if (!offset.isEmpty()) exif.push_back(ascii(0x9011, offset));
  if (!subSeconds.isEmpty()) exif.push_back(ascii(0x9291, subSeconds));
  std::vector<Entry> main;
  if (!make.isEmpty()) main.push_back(ascii(0x010F, make));
  if (!model.isEmpty()) main.push_back(ascii(0x0110, model));
  // The LONG pointer entry starts as zeros because the EXIF IFD's offset depends on how long IFD0
  // turns out.
  main.push_back({0x8769, 4, QByteArray(4, '\0'), 1});  // the EXIF IFD's place, set below
  // Sizes first, then the pointer to the EXIF IFD behind IFD0.
  const QByteArray first = ifd(main, 8);
  // The 8 is the TIFF header. For "Canon"/"Canon EOS 40D", IFD0 is 42 bytes of entries plus 6 and
  // 14 bytes of text, i.e. 62 in all, so exifAt is 70.
  const quint32 exifAt = 8 + quint32(first.size());
  QByteArray pointer;
  put32(pointer, exifAt);
  main.back().value = pointer;
  // The 8-byte little-endian TIFF header, whose last field points to IFD0 at offset 8, the offset
  // both ifd calls assume.
  QByteArray tiff("II\x2A\x00\x08\x00\x00\x00", 8);
  tiff += ifd(main, 8);
  tiff += ifd(exif, exifAt);
  // The TIFF offsets count from after this six-byte identifier, not from the start of the JPEG.
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
  // The segment length is big-endian and counts its own two bytes, hence the +2.
  jpeg.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
  jpeg += payload;
  jpeg += QByteArray("\xFF\xDA\x00\x02\xFF\xD9", 6);
  return jpeg;
}

QStringList namesOf(const vantorim::common::PathList& paths) {
  QStringList out;
  // Only the file names are kept, so comparisons ignore the temporary folder.
  for (const QString& p : paths) out << QFileInfo(p).fileName();
  return out;
}

void setModified(const QString& path, const QDateTime& when) {
  QFile f(path);
  // The file must be open to set its time. A failed ASSERT here leaves only this helper, not the
  // calling test.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

TakenOutcome build(const QStringList& paths, const TakenParams& params, NameLists& lists) {
  // The lists are cleared so that each call starts from the given paths in the given order. The
  // rule then reorders oldPaths and fills newPaths.
  lists = {};
  lists.oldPaths = paths;
  lists.newPaths = paths;
  return applyTakenDateRule(params, Placement{}, lists);
}

TEST(TakenDateNames, ReadsTheTimesOfTheOriginalAndTheCamera) {
  TempDir dir;
  const QString p = dir.write("a.jpg", exifJpeg("Canon", "Canon EOS 40D", "2024:05:01 12:34:56", "042", "+02:00"));
  const TakenReading r = readTakenDate(p);
  // The clock reading is taken as UTC without the +02:00 being applied. The offset comes back
  // separately: 2 × 3600 = 7200 seconds.
  EXPECT_EQ(r.taken, QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), Qt::UTC));
  EXPECT_EQ(r.subSeconds, "042");
  EXPECT_TRUE(r.hasOffset);
  EXPECT_EQ(r.offsetSeconds, 7200);
  EXPECT_EQ(r.make, "Canon");
  EXPECT_EQ(r.model, "Canon EOS 40D");
  // The file's modification time is read as well; it is the source the fallback uses.
  EXPECT_TRUE(r.modified.isValid());

  // A picture whose camera wrote no time, and one with the empty time some cameras write.
  EXPECT_FALSE(readTakenDate(dir.write("b.jpg", exifJpeg("X", "Y", {}))).taken.isValid());
  // A time of all zeros counts as no time at all.
  EXPECT_FALSE(readTakenDate(dir.write("c.jpg", exifJpeg("X", "Y", "0000:00:00 00:00:00"))).taken.isValid());
  // A time merely written in a text file is not read, because the file is no JPEG with EXIF.
  EXPECT_FALSE(readTakenDate(dir.write("d.txt", "2024:05:01 12:34:56")).taken.isValid());
}

TEST(TakenDateNames, CorrectionsAreReadWithTheirSign) {
  // Accepted forms: a camera name, blanks or '=', a sign, then h:mm:ss. Hours may have one digit
  // or more than two, e.g. 100·3600+1 = 360001, and outer blanks are trimmed. Rejected: no camera,
  // minutes of 63, words instead of a time, no time.
  struct Case {
    const char* text;
    bool ok;
    const char* camera;
    qint64 seconds;
  } const cases[] = {
      {"Canon EOS 40D +00:03:12", true, "Canon EOS 40D", 192},
      {"Canon EOS 40D=-1:00:00", true, "Canon EOS 40D", -3600},
      {"NIKON D70 = 0:00:05", true, "NIKON D70", 5},
      {"  E-M5   +100:00:01 ", true, "E-M5", 360001},
      {"+00:03:12", false, "", 0},
      {"Canon EOS 40D +00:63:12", false, "", 0},
      {"Canon EOS 40D 3 minutes", false, "", 0},
      {"Canon EOS 40D", false, "", 0},
  };
  for (const Case& c : cases) {
    const auto parsed = parseTimeCorrection(QString::fromUtf8(c.text));
    // The ASSERT ends the loop on a wrong acceptance or refusal, so `parsed` is never dereferenced
    // when it is empty.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(parsed->camera, c.camera) << c.text;
    EXPECT_EQ(parsed->seconds, c.seconds) << c.text;
  }
  // The text goes back with an explicit sign and two-digit fields: 192 s gives +00:03:12, and
  // -3600 gives -01:00:00 even though the parsed input had one hour digit.
  EXPECT_EQ(shiftText(192), "+00:03:12");
  EXPECT_EQ(shiftText(-3600), "-01:00:00");
  // The camera is found by its model or by make and model, case and blanks ignored.
  const QList<TimeCorrection> list{{"canon eos  40d", 192}, {"NIKON CORPORATION NIKON D70", -5}};
  // "canon eos  40d" matches model "Canon EOS 40D" despite its case and doubled blank.
  EXPECT_EQ(correctionFor(list, "Canon", "Canon EOS 40D"), 192);
  // This entry names make and model joined, and is matched that way.
  EXPECT_EQ(correctionFor(list, "NIKON CORPORATION", "NIKON D70"), -5);
  // A camera without an entry gets a shift of 0.
  EXPECT_EQ(correctionFor(list, "Canon", "Canon EOS 5D"), 0);
}

TEST(TakenDateNames, TwoCamerasMergeIntoOneTimeOrderAfterTheCorrection) {
  TempDir dir;
  // The Canon's clock is 3 min 12 s behind: its 10:00:00 was 10:03:12.
  const QStringList paths{
      dir.write("IMG_0001.JPG", exifJpeg("Canon", "Canon EOS 40D", "2024:05:01 10:00:00")),
      dir.write("IMG_0002.JPG", exifJpeg("Canon", "Canon EOS 40D", "2024:05:01 10:10:00")),
      dir.write("DSC_0001.JPG", exifJpeg("NIKON CORPORATION", "NIKON D70", "2024:05:01 10:05:00")),
      dir.write("DSC_0002.JPG", exifJpeg("NIKON CORPORATION", "NIKON D70", "2024:05:01 10:12:00")),
  };
  TakenParams params;
  params.pattern = "{YYYY}{MM}{DD}-{hh}{mm}{ss}-{nnn} {model}";
  NameLists lists;
  ASSERT_FALSE(build(paths, params, lists).aborted());
  // Without the correction the order is the clocks' own: 10:00, 10:05, 10:10, 10:12.
  EXPECT_EQ(namesOf(lists.oldPaths), (QStringList{"IMG_0001.JPG", "DSC_0001.JPG", "IMG_0002.JPG", "DSC_0002.JPG"}));

  // The Canon's times gain 192 s, to 10:03:12 and 10:13:12, which moves IMG_0002 behind DSC_0002.
  params.corrections = {*parseTimeCorrection("Canon EOS 40D +00:03:12")};
  const TakenOutcome out = build(paths, params, lists);
  ASSERT_FALSE(out.aborted());
  EXPECT_EQ(namesOf(lists.oldPaths), (QStringList{"IMG_0001.JPG", "DSC_0001.JPG", "DSC_0002.JPG", "IMG_0002.JPG"}));
  // The names carry the corrected time. {nnn} is the three-digit place in the time order, counted
  // from 1, and {model} the camera model. The original extension stays.
  EXPECT_EQ(namesOf(lists.newPaths), (QStringList{"20240501-100312-001 Canon EOS 40D.JPG",
                                                  "20240501-100500-002 NIKON D70.JPG",
                                                  "20240501-101200-003 NIKON D70.JPG",
                                                  "20240501-101312-004 Canon EOS 40D.JPG"}));
  EXPECT_EQ(out.sources, QList<NameSource>(4, NameSource::Taken));
  // The empty Placement keeps every new name in the source folder.
  for (qsizetype k = 0; k < lists.newPaths.size(); ++k)
    EXPECT_EQ(QFileInfo(lists.newPaths[k]).path(), dir.path());

  // The counter modes take the same order when asked to.
  GeneralParams counter;
  counter.mode = GeneralMode::NumberIndex;
  counter.baseName = "Trip_";
  counter.digits = 2;
  counter.startValue = "1";
  counter.takenOrder = true;
  counter.taken.corrections = params.corrections;
  // build is not used here, so the lists are reset by hand to the original order.
  lists = {paths, paths, {}};
  RuleState state;
  ASSERT_FALSE(applyGeneralRule(counter, Placement{}, lists, state).aborted());
  EXPECT_EQ(namesOf(lists.oldPaths), (QStringList{"IMG_0001.JPG", "DSC_0001.JPG", "DSC_0002.JPG", "IMG_0002.JPG"}));
  EXPECT_EQ(namesOf(lists.newPaths), (QStringList{"Trip_01.JPG", "Trip_02.JPG", "Trip_03.JPG", "Trip_04.JPG"}));
}

TEST(TakenDateNames, BurstsOrderBySubSecondsAndEqualNamesGetSuffixes) {
  TempDir dir;
  const QStringList paths{
      dir.write("a.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:00", "50")),
      dir.write("b.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:00", "1")),
      dir.write("c.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:00", "05")),
      dir.write("d.jpg", exifJpeg("C", "Cam", "2024:05:01 09:59:59")),
  };
  TakenParams params;
  params.pattern = "{hh}{mm}{ss}.{sub}";
  NameLists lists;
  // Sub-seconds are compared as fractions: "05" is .05, "1" is .1 and "50" is .5. c, b and a
  // follow d, which is one second earlier.
  ASSERT_FALSE(build(paths, params, lists).aborted());
  // ".1" is a tenth, ".05" five hundredths, ".50" a half.
  EXPECT_EQ(namesOf(lists.oldPaths), (QStringList{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
  // {sub} keeps the digits as written; d, which has none, gives "00".
  EXPECT_EQ(namesOf(lists.newPaths), (QStringList{"095959.00.jpg", "100000.05.jpg", "100000.1.jpg", "100000.50.jpg"}));

  // Without the sub-seconds the names of the burst come out equal.
  params.pattern = "{hh}{mm}{ss}";
  ASSERT_FALSE(build(paths, params, lists).aborted());
  // Equal built names keep the first one bare and give the next ones _1 and _2 in time order.
  EXPECT_EQ(namesOf(lists.newPaths), (QStringList{"095959.jpg", "100000.jpg", "100000_1.jpg", "100000_2.jpg"}));
  // The suffixes leave the plan without any conflict.
  const RenamePlan plan = planRename(runRequestFor(lists, Placement{}, dir.path("Protokoll.txt")));
  EXPECT_FALSE(plan.hasConflicts());

  // A suffixed name that is itself a built name still goes to one file only.
  const QStringList more{dir.write("e.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:00")),
                         dir.write("f.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:01"))};
  // e and f both build "x10". x10_1.jpg has no EXIF and is left alone under Leave, so the suffix
  // for the second "x10" must pass over that held name.
  params.pattern = "x{hh}";
  params.fallback = TakenFallback::Leave;
  ASSERT_FALSE(build(more + QStringList{dir.write("x10_1.jpg", "no exif")}, params,
                     lists).aborted());
  // The set is as large as the list only if no two files share a target.
  const QSet<QString> targets(lists.newPaths.begin(), lists.newPaths.end());
  EXPECT_EQ(targets.size(), lists.newPaths.size());
}

TEST(TakenDateNames, OffsetsBringClocksOfOtherZonesIntoOneOrder) {
  TempDir dir;
  // 12:00 at +02:00 was 10:00 UTC, before 11:00 at +00:00.
  const QString east = dir.write("east.jpg", exifJpeg("C", "Cam", "2024:05:01 12:00:00", {}, "+02:00"));
  const QString west = dir.write("west.jpg", exifJpeg("C", "Cam", "2024:05:01 11:00:00", {}, "+00:00"));
  TakenParams params;
  params.pattern = "{n}_{hh}";
  NameLists lists;
  // The input order is west, east, yet east is first: 12:00 at +02:00 is 10:00 UTC, before 11:00
  // UTC. {n} is the unpadded place.
  ASSERT_FALSE(build({west, east}, params, lists).aborted());
  // The name keeps the local hour, 12, not the UTC one.
  EXPECT_EQ(namesOf(lists.newPaths), (QStringList{"1_12.jpg", "2_11.jpg"}));  // the name keeps the local time
  // One picture without an offset: the clocks are compared as they read.
  const QString plain = dir.write("plain.jpg", exifJpeg("C", "Cam", "2024:05:01 11:30:00"));
  // With plain lacking an offset, all three are compared by their local readings: 11:00, 11:30,
  // 12:00.
  ASSERT_FALSE(build({east, plain, west}, params, lists).aborted());
  EXPECT_EQ(namesOf(lists.oldPaths), (QStringList{"west.jpg", "plain.jpg", "east.jpg"}));
}

TEST(TakenDateNames, FilesWithoutTheTagFallBackOrAreLeftAlone) {
  TempDir dir;
  const QString tagged = dir.write("tagged.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:00"));
  // A bare JPEG with no EXIF block has no taken time.
  const QString bare = dir.write("bare.jpg", QByteArray("\xFF\xD8\xFF\xD9", 4));
  const QString text = dir.write("notes.txt", "no picture");
  // These modification times become the fallback times of the two files without a taken time.
  setModified(bare, QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
  setModified(text, QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10)));
  // A name left alone is taken: a built name that would land on it gets a suffix.
  const QString holder = dir.write("2024-05-01 10.jpg", "no picture");

  TakenParams params;
  params.pattern = "{YYYY}-{MM}-{DD} {hh}";
  NameLists lists;
  // Under the default fallback the order is bare (2023), tagged (2024), then notes (2025). Each
  // keeps its own extension, ".txt" included.
  TakenOutcome out = build({text, bare, tagged}, params, lists);
  ASSERT_FALSE(out.aborted());
  EXPECT_EQ(namesOf(lists.newPaths), (QStringList{"2023-01-02 03.jpg", "2024-05-01 10.jpg", "2025-06-07 08.txt"}));
  EXPECT_EQ(out.sources, (QList<NameSource>{NameSource::FileTime, NameSource::Taken, NameSource::FileTime}));

  params.fallback = TakenFallback::Leave;
  // Under Leave, the dated file comes first and the untouched ones follow in their input order.
  // The holder keeps "2024-05-01 10.jpg", which pushes the built name to _1.
  out = build({text, holder, bare, tagged}, params, lists);
  ASSERT_FALSE(out.aborted());
  EXPECT_EQ(namesOf(lists.oldPaths), (QStringList{"tagged.jpg", "notes.txt", "2024-05-01 10.jpg", "bare.jpg"}));
  EXPECT_EQ(namesOf(lists.newPaths),
            (QStringList{"2024-05-01 10_1.jpg", "notes.txt", "2024-05-01 10.jpg", "bare.jpg"}));
  EXPECT_EQ(out.sources, (QList<NameSource>{NameSource::Taken, NameSource::Left, NameSource::Left, NameSource::Left}));
  // A file left alone has no time in the outcome.
  EXPECT_FALSE(out.times[1].isValid());
  const RenamePlan plan = planRename(runRequestFor(lists, Placement{}, dir.path("Protokoll.txt")));
  EXPECT_FALSE(plan.hasConflicts());

  // A pattern with no time and no counter would give every file one name.
  params.pattern = "{model} holiday";
  // {model} alone has no time and no counter, so every file would get one name; the rule refuses
  // with NoTakenPattern.
  EXPECT_EQ(build({tagged}, params, lists).message, Message::NoTakenPattern);
}

TEST(TakenDateNames, RealPicturesGiveTheTimeOfTheOriginal) {
  // The test is skipped when the picture corpus is not present.
  VANTORIM_SKIP_WITHOUT_CORPUS("exif-samples/jpg");
  const QString root = vantorim::test::corpusDir() + "/exif-samples/jpg/";
  // The time of the original, not the later time of the last change (DateTime).
  struct Known {
    const char* file;
    QDateTime taken;
    const char* model;
  } const known[] = {
      {"Nikon_D70.jpg", QDateTime(QDate(2008, 3, 15), QTime(9, 52, 1), Qt::UTC), "NIKON D70"},
      {"Canon_PowerShot_S40.jpg", QDateTime(QDate(2003, 12, 14), QTime(12, 1, 44), Qt::UTC), "Canon PowerShot S40"},
      {"Pentax_K10D.jpg", QDateTime(QDate(2008, 5, 4), QTime(16, 47, 24), Qt::UTC), "PENTAX K10D"},
  };
  for (const Known& k : known) {
    // The expected times are clock readings stored as UTC, as readTakenDate returns them.
    const TakenReading r = readTakenDate(root + k.file);
    EXPECT_EQ(r.taken, k.taken) << k.file;
    EXPECT_EQ(r.model, k.model) << k.file;
  }

  // Every picture of the corpus: a time read is one the file holds, names
  // from the pattern are unique, damaged files fall back without harm.
  QStringList paths;
  QDirIterator it(root, {"*.jpg", "*.JPG", "*.jpeg"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) paths << it.next();
  // Sorting gives a fixed order whatever the directory iteration yields.
  paths.sort();
  ASSERT_GT(paths.size(), 20);
  qsizetype dated = 0;
  for (const QString& p : paths) {
    const TakenReading r = readTakenDate(p);
    if (!r.taken.isValid()) continue;
    ++dated;
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The read time, written back in EXIF text form, must appear among the file's bytes, so every
    // time found is one the file actually holds.
    EXPECT_TRUE(f.readAll().contains(r.taken.toString("yyyy:MM:dd HH:mm:ss").toLatin1())) << p.toStdString();
  }
  EXPECT_GT(dated, paths.size() / 2);

  TakenParams params;
  params.pattern = "{YYYY}{MM}{DD}_{hh}{mm}{ss}";
  params.fallback = TakenFallback::Leave;
  NameLists lists;
  const TakenOutcome out = build(paths, params, lists);
  ASSERT_FALSE(out.aborted());
  ASSERT_EQ(lists.oldPaths.size(), paths.size());
  // The rule finds a taken time for exactly the files that readTakenDate dated one by one.
  EXPECT_EQ(out.sources.count(NameSource::Taken), dated);
  const QSet<QString> targets(lists.newPaths.begin(), lists.newPaths.end());
  EXPECT_EQ(targets.size(), lists.newPaths.size());
  // The dated files come first in the outcome, and their times never decrease.
  for (qsizetype k = 1; k < dated; ++k) EXPECT_LE(out.times[k - 1], out.times[k]);
}

TEST(TakenDateNames, SortingIntoFoldersByDateCanTakeTheDayTaken) {
  TempDir dir;
  // The Canon's 23:58 was 00:01:12 of the next day once its clock is corrected.
  const QString late = dir.write("in/late.jpg", exifJpeg("Canon", "Canon EOS 40D", "2024:05:01 23:58:00"));
  const QString early = dir.write("in/early.jpg", exifJpeg("NIKON", "NIKON D70", "2024:05:01 08:00:00"));
  const QString scan = dir.write("in/scan.jpg", "no picture");
  for (const QString& p : {late, early, scan}) setModified(p, QDateTime(QDate(2025, 1, 9), QTime(12, 0)));
  vantorim::fileops::SortSettings s;
  s.criterion = vantorim::fileops::SortCriterion::FileDate;
  s.targetRoot = dir.path("out");
  // Each call plans again with the current settings `s`, so the three checks below see the changes
  // made between them.
  const auto groups = [&] {
    QStringList out;
    for (const auto& item : vantorim::fileops::planSort({late, early, scan}, s).items)
      out << QDir(dir.path("out")).relativeFilePath(item.target);
    return out;
  };
  // Grouped by modification day, all three land in 09-01-2025, since the loop above gave them one
  // file time.
  EXPECT_EQ(groups(), (QStringList{"09-01-2025/late.jpg", "09-01-2025/early.jpg", "09-01-2025/scan.jpg"}));
  s.dateTaken = true;
  // The pictures go by their taken day. The scan has none and keeps its file day.
  EXPECT_EQ(groups(), (QStringList{"01-05-2024/late.jpg", "01-05-2024/early.jpg", "09-01-2025/scan.jpg"}));
  s.corrections = {*parseTimeCorrection("Canon EOS 40D +00:03:12")};
  // 23:58:00 plus 3:12 is 00:01:12 on 2 May, so late.jpg moves to the next day's folder.
  EXPECT_EQ(groups(), (QStringList{"02-05-2024/late.jpg", "01-05-2024/early.jpg", "09-01-2025/scan.jpg"}));
}

class TakenDateCli : public vantorim::test::OwnJournalTest {};

TEST_F(TakenDateCli, PreviewSaysTheSourceAndTheRunIsUndone) {
  TempDir dir;
  const QString a = dir.write("p/IMG_0001.JPG", exifJpeg("Canon", "Canon EOS 40D", "2024:05:01 10:00:00"));
  const QString b = dir.write("p/DSC_0001.JPG", exifJpeg("NIKON", "NIKON D70", "2024:05:01 10:02:00"));
  const QString c = dir.write("p/scan.jpg", "not a picture");
  setModified(c, QDateTime(QDate(2022, 2, 3), QTime(4, 5, 6)));
  // Every command below starts from these options: taken mode, the pattern, one valid correction
  // and a log.
  const QStringList base{"rename", "--mode", "taken", "--pattern", "{YYYY}{MM}{DD}-{hh}{mm}{ss}",
                         "--correct", "Canon EOS 40D=+00:03:12", "--log", dir.path("Protokoll.txt")};

  const auto preview = vantorim::test::runCli(base + QStringList{"--preview", "--json", dir.path("p")});
  ASSERT_EQ(preview.rc, 0) << preview.err.toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(preview.out).array();
  ASSERT_EQ(rows.size(), 3);
  const auto row = [&](int k, const char* key) { return rows[k].toObject()[key].toString(); };
  // The scan has no EXIF and falls back to its file time 2022-02-03 04:05:06, the earliest, and
  // keeps ".jpg". The pictures keep ".JPG".
  EXPECT_EQ(QFileInfo(row(0, "new")).fileName(), "20220203-040506.jpg");
  EXPECT_EQ(row(0, "source"), "file-time");
  EXPECT_EQ(QFileInfo(row(1, "new")).fileName(), "20240501-100200.JPG");
  // The corrected Canon at 10:03:12 comes after the Nikon at 10:02:00.
  EXPECT_EQ(QFileInfo(row(2, "new")).fileName(), "20240501-100312.JPG");
  EXPECT_EQ(row(2, "source"), "taken");

  // Under Leave, the plain-text preview marks each row with its source.
  const auto left = vantorim::test::runCli(base + QStringList{"--preview", "--fallback", "leave", dir.path("p")});
  ASSERT_EQ(left.rc, 0) << left.err.toStdString();
  EXPECT_TRUE(left.out.contains("->  scan.jpg  [left alone")) << left.out.toStdString();
  EXPECT_TRUE(left.out.contains("->  20240501-100312.JPG  [date taken]")) << left.out.toStdString();

  // The valid --correct in `base` does not rescue the malformed second one; the run stops with
  // code 2 and names the option.
  const auto bad = vantorim::test::runCli(base + QStringList{"--correct", "Canon +3 minutes", dir.path("p")});
  EXPECT_EQ(bad.rc, 2);
  EXPECT_TRUE(bad.err.contains("--correct")) << bad.err.toStdString();
  // A pattern with no time and no counter is refused on the command line as well.
  const auto noPattern = vantorim::test::runCli(
      {"rename", "--mode", "taken", "--pattern", "{model}", "--preview", dir.path("p")});
  EXPECT_EQ(noPattern.rc, 2);

  const auto run = vantorim::test::runCli(base + QStringList{dir.path("p")});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_EQ(QDir(dir.path("p")).entryList(QDir::Files),
            (QStringList{"20220203-040506.jpg", "20240501-100200.JPG", "20240501-100312.JPG"}));
  // The undo takes no log path and restores all three names.
  const auto undo = vantorim::test::runCli({"undo"});
  ASSERT_EQ(undo.rc, 0) << undo.err.toStdString();
  EXPECT_EQ(QDir(dir.path("p")).entryList(QDir::Files), (QStringList{"DSC_0001.JPG", "IMG_0001.JPG", "scan.jpg"}));
  // The restored picture is byte for byte what the test wrote, so the rename left its content
  // unchanged.
  EXPECT_EQ(vantorim::test::readAll(a), exifJpeg("Canon", "Canon EOS 40D", "2024:05:01 10:00:00"));
  EXPECT_TRUE(QFileInfo::exists(b));
}

TEST_F(TakenDateCli, SortByTheDayTaken) {
  TempDir dir;
  dir.write("in/a.jpg", exifJpeg("Canon", "Canon EOS 40D", "2024:05:01 23:58:00"));
  const auto run = vantorim::test::runCli({"sort", "--by", "date", "--taken", "--correct", "Canon EOS 40D=+00:03:12",
                                           "--to", dir.path("out"), "--log", dir.path("Sort.txt"), dir.path("in/a.jpg")});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  // The corrected time 00:01:12 on 2 May picks the day folder.
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/02-05-2024/a.jpg")));
  // "Canon" carries no time, so the command stops with code 2 and the sorted file stays where it
  // is.
  const auto bad = vantorim::test::runCli({"sort", "--by", "date", "--taken", "--correct", "Canon", "--to",
                                           dir.path("out"), dir.path("out/02-05-2024/a.jpg")});
  EXPECT_EQ(bad.rc, 2);
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/02-05-2024/a.jpg")));
}

TEST_F(TakenDateCli, CounterModesTakeTheOrderOfTheTimeTaken) {
  TempDir dir;
  dir.write("p/a.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:02"));
  dir.write("p/b.jpg", exifJpeg("C", "Cam", "2024:05:01 10:00:01"));
  const auto preview = vantorim::test::runCli({"rename", "--mode", "number", "--base", "x", "--start", "1",
                                               "--taken-order", "--preview", "--json", dir.path("p")});
  ASSERT_EQ(preview.rc, 0) << preview.err.toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(preview.out).array();
  ASSERT_EQ(rows.size(), 2);
  // b.jpg is one second earlier, so it comes first and takes x1. No digit count is given, so the
  // number is not padded.
  EXPECT_EQ(QFileInfo(rows[0].toObject()["old"].toString()).fileName(), "b.jpg");
  EXPECT_EQ(QFileInfo(rows[0].toObject()["new"].toString()).fileName(), "x1.jpg");
}

}  // namespace
