/*
 * Tests the IPTC tag model: parsing datasets out of a Photoshop 3.0 resource block, editing tags
 * by name, building a new block, and writing a picture copy that differs from its source only in
 * the IPTC resource. Small helpers assemble datasets and blocks byte by byte, so the expectations
 * can compare exact bytes. IptcCopy gives each encoding test a picture whose APP13 section holds
 * just the given datasets. The encoding tests follow text through Windows-1252, plain and declared
 * UTF-8 blocks, and the CLI and exiftool tests read the written copies from outside.
 */
#include "PictureFixtures.h"
#include "support/TestEnvironment.h"
#include "support/WriteFault.h"

#include <cerrno>

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace vantorim::fileinfo;
using vantorim::test::TempDir;
using vantorim::test::TiffBuilder;
using vantorim::test::exifSegment;
using vantorim::test::frameAndScan;
using vantorim::test::jpeg;
using vantorim::test::segment;

namespace {

// Encodes one dataset as the 0x1C marker, the record and dataset numbers, a two-byte big-endian
// length and the value; dataset(2, 90, "Bonn") gives 1C 02 5A 00 04 and then the four letters, 9
// bytes in all.
QByteArray dataset(int record, int ds, const QByteArray& v) {
  QByteArray b;
  b.append(char(0x1C)).append(char(record)).append(char(ds));
  b.append(char(v.size() >> 8)).append(char(v.size() & 0xFF));
  return b + v;
}

// Wraps datasets in a Photoshop 3.0 block with one 0x0404 resource: a 14-byte signature, 8BIM, the
// id, an empty two-byte name and a four-byte size whose upper two bytes are zero, so the data
// starts at offset 26; odd-sized data gets no pad byte here.
QByteArray photoshop(const QByteArray& sets) {
  QByteArray b("Photoshop 3.0\0" "8BIM\x04\x04\0\0", 22);
  b.append("\0\0", 2).append(char(sets.size() >> 8)).append(char(sets.size() & 0xFF));
  return b + sets;
}

// The datasets of a built block after its record version dataset, without padding.
QByteArray datasetsOf(const QByteArray& block) {
  // Bytes 24 and 25 are the low half of the resource size; the first mid takes the resource data
  // and the second skips the 7-byte record version dataset (5 header bytes plus a 2-byte value),
  // leaving any counted pad byte in place.
  const int length = uchar(block[24]) << 8 | uchar(block[25]);
  return block.mid(26, length).mid(7);
}

}  // namespace

TEST(IptcData, ParsesMergesAndNamesDatasets) {
  // Of these nine datasets, the record version 2:0 and the record 3 dataset give no tag, and the
  // two 2:25 keywords merge into one tag at the first one's position, leaving six: Keywords,
  // ImageHeadline, Custom_200, Subfile and the two 2:40 values.
  const QByteArray sets = dataset(2, 0, "\x00\x02") + dataset(2, 25, "a") + dataset(2, 105, "Head") +
                          dataset(2, 25, "b") + dataset(2, 200, "x") + dataset(3, 10, "skip") +
                          dataset(8, 10, "01") + dataset(2, 40, "one") + dataset(2, 40, "two");
  TIPTCdata d;
  d.setLanguage(TIPTCdata::kEnglish);
  d.parse(photoshop(sets));
  ASSERT_EQ(d.count(), 6);
  EXPECT_EQ(d.value("keywords"), "a,b");
  EXPECT_EQ(d.at(1).name, "ImageHeadline");
  EXPECT_EQ(d.at(1).desc, "Image Headline");
  EXPECT_EQ(d.at(1).maxLength, 256);
  EXPECT_EQ(d.at(2).name, "Custom_200");
  EXPECT_EQ(d.at(2).maxLength, 64);
  EXPECT_EQ(d.at(3).name, "Subfile");
  EXPECT_EQ(d.at(4).data, "one");
  EXPECT_EQ(d.at(5).data, "two");  // repeated non-list datasets stay separate
  // Switching the language after parsing changes the descriptions of tags already held.
  d.setLanguage(TIPTCdata::kGerman);
  EXPECT_EQ(d.at(0).desc, "Schlüsselwörter");
  EXPECT_EQ(d.indexOf("nothing"), -1);
  EXPECT_EQ(d.value("nothing", "def"), "def");

  // textLines does not merge datasets: each keyword gets a line of its own, so b comes two lines
  // after a.
  const QStringList lines = TIPTCdata::textLines(photoshop(sets));
  EXPECT_EQ(lines.first(), "Keywords = a");
  EXPECT_EQ(lines.at(2), "Keywords = b");
  EXPECT_EQ(lines.at(3), "Custom_200 = x");

  TIPTCdata none;
  none.parse("no resource block here");
  EXPECT_EQ(none.count(), 0);
  // The header is 26 bytes and the dataset header 5 more, so cutting at 33 leaves only 2 of the 8
  // announced value bytes, and the partial dataset yields no tag.
  none.parse(photoshop(dataset(2, 5, "too long")).left(33));  // cut dataset
  EXPECT_EQ(none.count(), 0);
}

TEST(IptcData, EditsTags) {
  TIPTCdata d;
  // Names are matched without regard to case and stored in their canonical spelling; with no
  // language set, the description comes out in German.
  EXPECT_EQ(d.addTag("city", "Bonn"), 0);
  EXPECT_EQ(d.at(0).name, "City");
  EXPECT_EQ(d.at(0).desc, "Stadt");
  EXPECT_EQ(d.addTag("City", ""), 0);
  EXPECT_EQ(d.value("City"), "Bonn");  // an empty value keeps the old one
  // Both names give -1 and add nothing; the count of 1 after City is removed below confirms this.
  EXPECT_EQ(d.addTag("SKIP", "x"), -1);
  EXPECT_EQ(d.addTag("NoSuchTag", "x"), -1);
  // For Keywords, setTag appends to the list, so the second call yields a,b; for City it replaces
  // the value and keeps index 0.
  EXPECT_EQ(d.setTag("Keywords", "a"), 1);
  EXPECT_EQ(d.setTag("Keywords", "b"), 1);
  EXPECT_EQ(d.value("Keywords"), "a,b");
  EXPECT_EQ(d.setTag("City", "Köln"), 0);
  EXPECT_EQ(d.value("City"), "Köln");
  // Removing the first tag shifts the rest down, so Keywords moves from index 1 to 0.
  d.removeTag("city");
  EXPECT_EQ(d.count(), 1);
  EXPECT_EQ(d.at(0).name, "Keywords");
}

TEST(IptcData, BuildsBlock) {
  TIPTCdata d;
  // An empty item between commas becomes an empty 2:25 dataset; an empty item at the end, as in
  // the second block below, produces none.
  d.addTag("Keywords", "a, ,b");
  d.addTag("Custom_200", "x");  // unknown names are not added
  QByteArray block = d.buildBlock();
  // The block opens with the 0x0404 header and a zero upper size half, and closes with an empty
  // 0x040B resource of id, empty name and zero four-byte size, 12 bytes.
  EXPECT_TRUE(block.startsWith(QByteArray("Photoshop 3.0\0" "8BIM\x04\x04\0\0\0\0", 24)));
  EXPECT_TRUE(block.endsWith(QByteArray("8BIM\x04\x0B\0\0\0\0\0\0", 12)));
  // The resource data opens with the record version dataset 2:0 holding the value 2.
  EXPECT_EQ(block.mid(26, 7), QByteArray("\x1C\x02\x00\x00\x02\x00\x02", 7));
  // a, an empty one and b: 3 x 5 + 2 = 17 bytes, odd, no padding
  EXPECT_EQ(datasetsOf(block), dataset(2, 25, "a") + dataset(2, 25, "") + dataset(2, 25, "b"));
  // The size counts the version dataset too: 7 + 17 = 24 is even, so no pad byte follows.
  EXPECT_EQ(uchar(block[25]), 7 + 17);

  TIPTCdata e;
  e.addTag("Keywords", "a,b,");  // no dataset for the empty end; 12 bytes, even: padded
  block = e.buildBlock();
  // Here 7 + 12 = 19 is odd, so one zero byte is appended and counted in the size, giving 20.
  EXPECT_EQ(uchar(block[25]), 7 + 12 + 1);
  EXPECT_EQ(datasetsOf(block), dataset(2, 25, "a") + dataset(2, 25, "b") + QByteArray(1, '\0'));

  // Round trip including an unknown dataset.
  TIPTCdata f;
  // Unlike addTag above, parsing keeps a dataset with no known name, and buildBlock writes it back
  // in its place ahead of the keywords.
  f.parse(photoshop(dataset(2, 200, "x") + dataset(2, 25, "k1") + dataset(2, 25, "k2")));
  TIPTCdata g;
  g.parse(f.buildBlock());
  ASSERT_EQ(g.count(), 2);
  EXPECT_EQ(g.at(0).name, "Custom_200");
  EXPECT_EQ(g.at(0).data, "x");
  EXPECT_EQ(g.value("Keywords"), "k1,k2");
}

TEST(IptcData, CreationDate) {
  TIPTCdata d;
  EXPECT_FALSE(d.creationDate().isValid());
  // DateCreated takes YYYYMMDD and TimeCreated HHMMSS; creationDate joins the two, and a single
  // non-digit in the date makes the whole result invalid.
  d.addTag("DateCreated", "20031224");
  d.addTag("TimeCreated", "153000");
  EXPECT_EQ(d.creationDate(), QDateTime(QDate(2003, 12, 24), QTime(15, 30, 0)));
  d.setTag("DateCreated", "2003122x");
  EXPECT_FALSE(d.creationDate().isValid());
}

TEST(IptcData, WritesCopyKeepingEverythingElse) {
  TiffBuilder t;
  // The EXIF width of 999 is read back from the copy at the end, which shows that the EXIF bytes
  // pass through as they were.
  t.main(0x010F, 2, 6, TiffBuilder::ascii("Canon")).exif(0xA002, 3, 1, t.u16(999));
  const QByteArray exif = exifSegment(t.build());
  const QByteArray comment = segment(0xFE, "a comment");
  // The old block: its IPTC resource (17 bytes, padded) and a resolution resource that must stay.
  const QByteArray resolution("8BIM\x03\xED\0\0\0\0\0\x04" "abcd", 16);
  // Datasets 2:90 and 2:25 take 9 + 8 = 17 bytes, so one pad byte comes before the resolution
  // resource.
  const QByteArray oldIptc =
      segment(0xED, photoshop(dataset(2, 90, "Bonn") + dataset(2, 25, "old")) + QByteArray(1, '\0') + resolution);
  const QByteArray scan = frameAndScan();
  TempDir dir;
  const QString src = dir.write("src.jpg", jpeg(exif + oldIptc + comment + scan));
  const QByteArray before = vantorim::test::readAll(src);

  TImgData img;
  ASSERT_TRUE(img.readFile(src));
  ASSERT_TRUE(img.iptcData());
  EXPECT_EQ(img.iptcData()->value("City"), "Bonn");
  // setTag on Keywords appends to the keyword already in the file, which is why the copy reads
  // old,new.
  img.iptcData()->setTag("Keywords", "new");
  img.iptcData()->setTag("ObjectName", "Title");
  const QString copy = dir.path("copy.jpg");
  ASSERT_TRUE(img.iptcData()->writeCopy(copy, src));
  EXPECT_EQ(vantorim::test::readAll(src), before);

  const QByteArray out = vantorim::test::readAll(copy);
  const QByteArray block = img.iptcData()->buildBlock();
  // The expected section is the freshly built block up to its closing 0x040B resource, followed by
  // the resolution resource carried over from the old block, so only the IPTC resource is
  // replaced.
  const QByteArray newIptc = segment(0xED, block.left(block.indexOf("8BIM\x04\x0B")) + resolution);
  EXPECT_EQ(out, jpeg(exif + newIptc + comment + scan));  // only the IPTC section differs
  TImgData back;
  ASSERT_TRUE(back.readFile(copy));
  EXPECT_EQ(back.iptcData()->value("Keywords"), "old,new");
  EXPECT_EQ(back.iptcData()->value("ObjectName"), "Title");
  EXPECT_EQ(back.exifInfo()->width, 999);  // EXIF width stays as it was

  // An existing target is kept unless replacing was asked for.
  dir.write("taken.jpg", "keep me");
  // Without the third argument, an existing target makes writeCopy fail and keeps its bytes; with
  // true, the target is replaced by the same bytes as the first copy.
  EXPECT_FALSE(img.iptcData()->writeCopy(dir.path("taken.jpg"), src));
  EXPECT_EQ(vantorim::test::readAll(dir.path("taken.jpg")), QByteArray("keep me"));
  EXPECT_TRUE(img.iptcData()->writeCopy(dir.path("taken.jpg"), src, true));
  EXPECT_EQ(vantorim::test::readAll(dir.path("taken.jpg")), out);
  // A damaged source writes nothing.
  const QString bad = dir.write("bad.jpg", jpeg(exif).left(40));
  EXPECT_FALSE(img.iptcData()->writeCopy(dir.path("bad-copy.jpg"), bad));
  EXPECT_FALSE(QFileInfo::exists(dir.path("bad-copy.jpg")));
}

TEST(IptcData, AddsSectionWhenPictureHadNone) {
  const QByteArray app0 = vantorim::test::jfifSegment();
  const QByteArray app2 = segment(0xE2, "ICC_PROFILE");
  const QByteArray scan = frameAndScan();
  TempDir dir;
  const QString src = dir.write("p.jpg", jpeg(app0 + app2 + scan));
  TImgData img;
  img.readFile(src);
  // For a picture without an IPTC section, createIptc supplies an empty tag set to edit.
  TIPTCdata* d = img.createIptc();
  d->setTag("City", "Bonn");
  ASSERT_TRUE(d->writeCopy(dir.path("q.jpg"), src));
  // With no old block to merge, the whole built block, closing 0x040B resource included, goes into
  // a new APP13 segment placed after the APP0 and APP2 segments.
  EXPECT_EQ(vantorim::test::readAll(dir.path("q.jpg")), jpeg(app0 + app2 + segment(0xED, d->buildBlock()) + scan));
}

namespace {

// The IPTC datasets in the first IPTC resource of the picture's APP13 section.
QByteArray iptcDatasetsOfFile(const QString& path) {
  const QByteArray bytes = vantorim::test::readAll(path);
  // Looks for the signature followed directly by a 0x0404 resource, reads the low half of its size
  // and returns that many data bytes, pad byte included; returns an empty array when no such
  // resource is found.
  const int ps = bytes.indexOf(QByteArray("Photoshop 3.0\0" "8BIM\x04\x04", 20));
  if (ps < 0) return {};
  const int len = uchar(bytes[ps + 24]) << 8 | uchar(bytes[ps + 25]);
  return bytes.mid(ps + 26, len);
}

// The record version dataset 2:0 with value 2, which written blocks put before their record 2
// datasets.
const QByteArray kVersion("\x1C\x02\x00\x00\x02\x00\x02", 7);
// Dataset 1:90 holding the three bytes ESC % G, which declare the text as UTF-8; written blocks
// put it before kVersion.
const QByteArray kUtf8Marker("\x1C\x01\x5A\x00\x03\x1B%G", 8);

struct IptcCopy {
  TempDir dir;
  QString source;
  QString copy;
  // The source holds just an APP13 section with the given datasets, without a version dataset,
  // followed by the frame and scan; the copy path is left free because writeCopy refuses an
  // existing target.
  explicit IptcCopy(const QByteArray& datasets) {
    source = dir.write("src.jpg", jpeg(segment(0xED, photoshop(datasets)) + frameAndScan()));
    copy = dir.path("copy.jpg");
  }
};

}  // namespace

TEST(IptcEncoding, ClassicTextIsReadAsWindows1252AndWrittenBackSo) {
  // The lone byte 0xFC, which is not valid UTF-8 on its own, reads back as ü, and the source
  // encoding is reported as Windows-1252.
  IptcCopy f(dataset(2, 80, "M\xFCller") + dataset(2, 90, "Bonn"));
  TImgData img;
  ASSERT_TRUE(img.readFile(f.source));
  TIPTCdata* d = img.iptcData();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->value("ByLine"), QString::fromUtf8("Müller"));
  EXPECT_EQ(d->sourceEncoding(), TIPTCdata::TextEncoding::Windows1252);
  d->setTag("City", QString::fromUtf8("Köln"));
  // Köln fits Windows-1252, so the copy keeps that encoding; the data is 7 + 11 + 9 = 27 bytes, so
  // a pad byte follows.
  ASSERT_TRUE(d->writeCopy(f.copy, f.source));
  // The unchanged dataset byte for byte, the changed one in the same encoding, no 1:90.
  EXPECT_EQ(iptcDatasetsOfFile(f.copy),
            kVersion + dataset(2, 80, "M\xFCller") + dataset(2, 90, "K\xF6ln") + QByteArray(1, '\0'));
  TImgData back;
  ASSERT_TRUE(back.readFile(f.copy));
  EXPECT_EQ(back.iptcData()->value("City"), QString::fromUtf8("Köln"));
  EXPECT_EQ(back.iptcData()->value("ByLine"), QString::fromUtf8("Müller"));
}

TEST(IptcEncoding, TextBeyondWindows1252TurnsTheBlockIntoDeclaredUtf8) {
  IptcCopy f(dataset(2, 80, "M\xFCller"));
  TImgData img;
  ASSERT_TRUE(img.readFile(f.source));
  // Ł and ź have no Windows-1252 byte, so the whole block is written as UTF-8: the marker goes
  // first, and the unchanged ByLine is re-encoded from FC to C3 BC.
  img.iptcData()->setTag("City", QString::fromUtf8("Łódź"));
  ASSERT_TRUE(img.iptcData()->writeCopy(f.copy, f.source));
  // The sizes add up to 8 + 7 + 12 + 12 = 39 bytes, which is odd, so one pad byte follows.
  EXPECT_EQ(iptcDatasetsOfFile(f.copy), kUtf8Marker + kVersion + dataset(2, 80, "M\xC3\xBCller") +
                                            dataset(2, 90, QString::fromUtf8("Łódź").toUtf8()) +
                                            QByteArray(1, '\0'));
  TImgData back;
  ASSERT_TRUE(back.readFile(f.copy));
  EXPECT_EQ(back.iptcData()->value("ByLine"), QString::fromUtf8("Müller"));
  EXPECT_EQ(back.iptcData()->value("City"), QString::fromUtf8("Łódź"));
}

TEST(IptcEncoding, NonAsciiTextIntoAPlainBlockAddsTheUtf8Marker) {
  IptcCopy f(dataset(2, 5, "Title"));
  TImgData img;
  ASSERT_TRUE(img.readFile(f.source));
  // Köln would fit Windows-1252, yet a source with only ASCII text is written as UTF-8 with the
  // marker; 8 + 7 + 10 + 10 = 35 bytes ends in a pad byte.
  img.iptcData()->setTag("City", QString::fromUtf8("Köln"));
  ASSERT_TRUE(img.iptcData()->writeCopy(f.copy, f.source));
  EXPECT_EQ(iptcDatasetsOfFile(f.copy),
            kUtf8Marker + kVersion + dataset(2, 5, "Title") + dataset(2, 90, "K\xC3\xB6ln") +
                QByteArray(1, '\0'));
}

TEST(IptcEncoding, DeclaredUtf8IsKeptWithItsMarker) {
  // Valid UTF-8 and Windows-1252 look alike for "Ã¼": 1:90 decides.
  const QByteArray envelope = dataset(1, 0, QByteArray("\x00\x04", 2)) + dataset(1, 90, "\x1B%G");
  IptcCopy f(envelope + dataset(2, 80, "M\xC3\xBCller") + dataset(2, 25, "a,b") + dataset(2, 25, "c"));
  TImgData img;
  ASSERT_TRUE(img.readFile(f.source));
  TIPTCdata* d = img.iptcData();
  EXPECT_EQ(d->sourceEncoding(), TIPTCdata::TextEncoding::Utf8Declared);
  EXPECT_EQ(d->value("ByLine"), QString::fromUtf8("Müller"));
  // The new ObjectName goes after the existing datasets; the total of 15 + 7 + 12 + 8 + 6 + 12 =
  // 60 bytes is even, so no pad byte follows.
  d->setTag("ObjectName", QString::fromUtf8("Straße"));
  ASSERT_TRUE(d->writeCopy(f.copy, f.source));
  // The keyword holding a comma survives: unchanged datasets are copied as they were.
  EXPECT_EQ(iptcDatasetsOfFile(f.copy), envelope + kVersion + dataset(2, 80, "M\xC3\xBCller") +
                                            dataset(2, 25, "a,b") + dataset(2, 25, "c") +
                                            dataset(2, 5, "Stra\xC3\x9F" "e"));
}

TEST(IptcEncoding, ValuesLongerThanTheirDatasetAreRefused) {
  IptcCopy f(dataset(2, 5, "Title"));
  TImgData img;
  ASSERT_TRUE(img.readFile(f.source));
  img.iptcData()->setTag("City", QString(33, 'x'));  // at most 32
  const auto r = img.iptcData()->writeCopy(f.copy, f.source);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("City")) << r.error.toStdString();
  EXPECT_TRUE(r.error.contains("32")) << r.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(f.copy));
  // 32 characters that take two bytes each in UTF-8 are too long as well.
  img.iptcData()->setTag("City", QString(32, QChar(0x0141)));
  EXPECT_FALSE(img.iptcData()->writeCopy(f.copy, f.source));
  // Exactly 32 single-byte characters are accepted, so the limit counts encoded bytes, not
  // characters.
  img.iptcData()->setTag("City", QString(32, 'x'));
  EXPECT_TRUE(img.iptcData()->writeCopy(f.copy, f.source));
  // A caption of 40 000 bytes would not even fit the 15-bit length field.
  img.iptcData()->setTag("ImageCaption", QString(40000, 'c'));
  // This write goes to another path because the previous one created f.copy, which writeCopy would
  // refuse to replace.
  EXPECT_FALSE(img.iptcData()->writeCopy(f.dir.path("long.jpg"), f.source));
}

TEST(IptcEncoding, DatasetsAreReadFromTheIptcResourceOnly) {
  // A thumbnail resource before the IPTC one whose bytes look like datasets.
  const QByteArray fake = dataset(2, 5, "fake") + dataset(2, 90, "Nowhere");
  // A 0x040C resource laid out like the IPTC one; its fake data is 9 + 12 = 21 bytes, so the
  // conditional pad byte is added.
  QByteArray thumb("8BIM\x04\x0C\0\0", 8);
  thumb.append("\0\0", 2).append(char(0)).append(char(fake.size())).append(fake);
  if (fake.size() % 2) thumb.append('\0');
  const QByteArray real = dataset(2, 90, "Bonn");
  QByteArray block("Photoshop 3.0\0", 14);
  block += thumb;
  // Both sizes fit in one byte, so only the last size byte is set and the other three stay zero.
  block += QByteArray("8BIM\x04\x04\0\0\0\0\0", 11) + char(real.size()) + real;
  TempDir dir;
  const QString src = dir.write("src.jpg", jpeg(segment(0xED, block) + frameAndScan()));
  TImgData img;
  ASSERT_TRUE(img.readFile(src));
  ASSERT_TRUE(img.iptcData());
  // Only Bonn is read; the 2:5 and 2:90 lookalikes inside the thumbnail resource are neither
  // counted nor used.
  EXPECT_EQ(img.iptcData()->count(), 1);
  EXPECT_EQ(img.iptcData()->value("City"), "Bonn");
  EXPECT_EQ(img.iptcData()->value("ObjectName", "-"), "-");
  img.iptcData()->setTag("ObjectName", "Title");
  ASSERT_TRUE(img.iptcData()->writeCopy(dir.path("copy.jpg"), src));
  const QByteArray out = vantorim::test::readAll(dir.path("copy.jpg"));
  EXPECT_TRUE(out.contains(thumb));  // the thumbnail resource stays as it was
  TImgData back;
  ASSERT_TRUE(back.readFile(dir.path("copy.jpg")));
  EXPECT_EQ(back.iptcData()->value("City"), "Bonn");
  EXPECT_EQ(back.iptcData()->value("ObjectName"), "Title");
}

TEST(IptcEncoding, AFullDiskWritesNoCopy) {
  IptcCopy f(dataset(2, 5, "Title"));
  TImgData img;
  ASSERT_TRUE(img.readFile(f.source));
  img.iptcData()->setTag("City", "Bonn");
  // Each pass makes writes fail with one errno; writeCopy must report the system's text for that
  // error and leave no partial copy.
  for (const int err : {ENOSPC, EIO}) {
    vantorim::test::WriteFault fault(err);
    const auto r = img.iptcData()->writeCopy(f.copy, f.source);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(vantorim::platform::systemErrorText(err)));
    EXPECT_FALSE(QFileInfo::exists(f.copy));
  }
}

TEST(IptcEncoding, JsonKeepsRepeatedTagsAsArrays) {
  IptcCopy f(dataset(2, 80, "Anna") + dataset(2, 80, "Bert") + dataset(2, 90, "Bonn"));
  // --json lists the tags under "tags": a name with several datasets becomes an array in dataset
  // order, and a name with one stays a string.
  const vantorim::test::CliRun r = vantorim::test::runCli({"iptc", "--json", f.source});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  const QJsonObject tags = r.json()["tags"].toObject();
  EXPECT_EQ(tags["ByLine"].toArray(), (QJsonArray{"Anna", "Bert"}));
  EXPECT_EQ(tags["City"].toString(), "Bonn");
}

// Copies written in both encodings read back the same text in exiftool.
TEST(IptcEncoding, ExiftoolReadsTheCopiesBack) {
  const QString exiftool = QStandardPaths::findExecutable("exiftool");
  if (exiftool.isEmpty()) GTEST_SKIP() << "exiftool is not installed";
  struct Case {
    QByteArray datasets;
    QString city;
  };
  // The cases are a Windows-1252 source with a city that stays in Windows-1252, the same source
  // with a city that forces UTF-8, and an ASCII-only source that also gets UTF-8.
  const Case cases[] = {{dataset(2, 80, "M\xFCller"), QString::fromUtf8("Köln")},
                        {dataset(2, 80, "M\xFCller"), QString::fromUtf8("Łódź")},
                        {dataset(2, 5, "Title"), QString::fromUtf8("Köln")}};
  for (const Case& c : cases) {
    IptcCopy f(c.datasets);
    TImgData img;
    ASSERT_TRUE(img.readFile(f.source));
    img.iptcData()->setTag("City", c.city);
    img.iptcData()->setTag("Keywords", "a,b");
    ASSERT_TRUE(img.iptcData()->writeCopy(f.copy, f.source));
    QProcess p;
    // -j prints a JSON array with one object per file; the by-line is compared only in the cases
    // whose source carried Müller.
    p.start(exiftool, {"-j", "-IPTC:City", "-IPTC:By-line", "-IPTC:Keywords", f.copy});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
    EXPECT_EQ(o["City"].toString(), c.city) << c.city.toStdString();
    if (c.datasets.contains("M\xFC")) {
      EXPECT_EQ(o["By-line"].toString(), QString::fromUtf8("Müller"));
    }
    // The keywords written as a,b must come back as two separate values.
    EXPECT_EQ(o["Keywords"].toArray(), (QJsonArray{"a", "b"}));
  }
}

// The IPTC digest resource is brought up to date with the new datasets.
TEST(IptcEncoding, DigestFollowsTheNewDatasets) {
  const QByteArray sets = dataset(2, 90, "Bonn");
  // The data is 9 bytes, so one pad byte comes before the 0x0425 digest resource, whose 16 bytes
  // are the MD5 of the unpadded datasets.
  QByteArray block = photoshop(sets) + QByteArray(sets.size() % 2, '\0');  // data padded to even
  block += QByteArray("8BIM\x04\x25\0\0\0\0\0\x10", 12) +
           QCryptographicHash::hash(sets, QCryptographicHash::Md5);
  TempDir dir;
  const QString src = dir.write("src.jpg", jpeg(segment(0xED, block) + frameAndScan()));
  TImgData img;
  ASSERT_TRUE(img.readFile(src));
  img.iptcData()->setTag("City", "Köln");
  ASSERT_TRUE(img.iptcData()->writeCopy(dir.path("copy.jpg"), src));
  // The digest found by searching the copy for the 0x0425 header must equal the MD5 of the new
  // resource data, taken as long as its size field gives it.
  const QByteArray written = iptcDatasetsOfFile(dir.path("copy.jpg"));
  const QByteArray out = vantorim::test::readAll(dir.path("copy.jpg"));
  const qsizetype digest = out.indexOf(QByteArray("8BIM\x04\x25\0\0\0\0\0\x10", 12));
  ASSERT_GT(digest, 0);
  EXPECT_EQ(out.mid(digest + 12, 16), QCryptographicHash::hash(written, QCryptographicHash::Md5));
}
