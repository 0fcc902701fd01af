/*
 * Tests TJPEGHeader, which fills its public fields from a JPEG's leading segments each time
 * setFilename is called. The fixtures build files segment by segment, so each expected value can
 * be traced back to the bytes written. A file that does not start with a JFIF APP0 segment, or a
 * missing file, leaves the header empty. A zero segment length ends the walk after the values
 * already read. The final test compares frame sizes with exiftool, and only when the sample corpus
 * and the tool are both present.
 */
#include "PictureFixtures.h"
#include "support/TestEnvironment.h"

#include "core/fileinfo/JpegHeader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>


#include <gtest/gtest.h>

using namespace vantorim::fileinfo;
using vantorim::test::TempDir;
using vantorim::test::frameAndScan;
using vantorim::test::jfifSegment;
using vantorim::test::jpeg;
using vantorim::test::segment;

TEST(JpegHeader, ReadsJfifValues) {
  TempDir dir;
  // The arguments reappear in the checks below: version 1.2, unit 2 read as dpcm, densities 300
  // and 150, thumbnail 2 by 1.
  const QByteArray app0 = jfifSegment(1, 2, 2, 300, 150, 2, 1);
  // The explicit length of 18 keeps the NUL; the identifier stops at it, and app13Length is 20,
  // the payload plus the two length bytes.
  const QByteArray app13 = segment(0xED, QByteArray("Photoshop 3.0\0" "8BIM", 18));
  // The length of 13 keeps the NUL and the text after it. The comment is expected as "Hello",
  // without the trailing spaces and without anything after the NUL.
  const QByteArray com = segment(0xFE, QByteArray("Hello   \0rest", 13));
  // The four trailing zero bytes count in fileSize but lie after the end marker.
  const QByteArray bytes = jpeg(app0 + app13 + com + frameAndScan(640, 480)) + QByteArray(4, '\0');
  TJPEGHeader h;
  h.setFilename(dir.write("a.jpg", bytes));
  EXPECT_EQ(h.fileSize, bytes.size());
  EXPECT_EQ(h.jfifVersion, "1.2");
  EXPECT_EQ(h.densityUnit, "dpcm");
  EXPECT_EQ(h.densityX, 300);
  EXPECT_EQ(h.densityY, 150);
  EXPECT_EQ(h.thumbnailWidth, 2);
  EXPECT_EQ(h.thumbnailHeight, 1);
  EXPECT_EQ(h.imageWidth, 640);
  EXPECT_EQ(h.imageHeight, 480);
  EXPECT_EQ(h.components, 1);
  EXPECT_EQ(h.app13Identifier, "Photoshop 3.0");
  EXPECT_EQ(h.app13Length, 20);
  EXPECT_EQ(h.comment, "Hello");
  EXPECT_TRUE(h.marker(0xD8).found);
  // SOI occupies bytes 0 and 1 and is reported at 2, and the APP0 marker at bytes 2 and 3 is
  // reported at 4. The length excludes the two marker bytes, so it is app0.size() - 2.
  EXPECT_EQ(h.marker(0xD8).position, 2);
  EXPECT_EQ(h.marker(0xE0).position, 4);
  EXPECT_EQ(h.marker(0xE0).length, app0.size() - 2);
  // The EOI search finds FF D9 before the trailing zeros: offset of the D9 byte.
  EXPECT_TRUE(h.marker(0xD9).found);
  EXPECT_EQ(h.marker(0xD9).position, bytes.size() - 5);
}

TEST(JpegHeader, UnitZeroAndFilesWithoutApp0) {
  TempDir dir;
  TJPEGHeader h;
  // Unit 0 gives an empty densityUnit, and without thumbnail arguments the thumbnail size is 0.
  h.setFilename(dir.write("b.jpg", jpeg(jfifSegment(1, 1, 0) + frameAndScan())));
  EXPECT_EQ(h.densityUnit, "");
  EXPECT_EQ(h.jfifVersion, "1.1");
  EXPECT_EQ(h.thumbnailWidth, 0);
  // The same object is reused, so this also checks that a new setFilename clears the values from
  // the previous file: jfifVersion goes from "1.1" to empty.
  h.setFilename(dir.write("c.jpg", jpeg(segment(0xE1, "Exif\0\0") + frameAndScan())));
  EXPECT_EQ(h.fileSize, 0);
  EXPECT_TRUE(h.markers.empty());
  EXPECT_EQ(h.jfifVersion, "");
  // A zero length ends the walk instead of looping.
  h.setFilename(dir.write("d.jpg", jpeg(jfifSegment() + QByteArray("\xFF\xC4\x00\x00", 4))));
  EXPECT_EQ(h.jfifVersion, "1.2");
  // A missing file resets fileSize to 0 as well.
  h.setFilename(dir.path("missing.jpg"));
  EXPECT_EQ(h.fileSize, 0);
}

// Progressive and other frame kinds give the picture size; a JFXX thumbnail
// segment after the JFIF one does not replace the JFIF values.
TEST(JpegHeader, SizeFromEveryFrameKindAndJfifBeforeJfxx) {
  TempDir dir;
  // The list holds every start-of-frame kind except the baseline one already tested; C4, C8 and CC
  // are not frame markers and are left out.
  for (const int kind : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
    QByteArray frame = frameAndScan(1234, 567);
    // Overwrites the second byte of the baseline frame marker that the fixture writes.
    frame[frame.indexOf("\xFF\xC0") + 1] = char(kind);
    TJPEGHeader h;
    h.setFilename(dir.write("p.jpg", jpeg(jfifSegment() + frame)));
    EXPECT_EQ(h.imageWidth, 1234) << std::hex << kind;
    EXPECT_EQ(h.imageHeight, 567) << std::hex << kind;
    EXPECT_EQ(h.components, 1) << std::hex << kind;
  }
  // JFXX: "JFXX\0", extension code 0x13 (RGB thumbnail), width 2, height 1, pixels.
  const QByteArray jfxx = segment(0xE0, QByteArray("JFXX\0\x13\x02\x01", 8) + QByteArray(6, '\x20'));
  TJPEGHeader h;
  // The JFIF segment here has no thumbnail, so thumbnailWidth staying 0 shows that the 2 by 1 size
  // of the later JFXX segment was not taken.
  h.setFilename(dir.write("x.jpg", jpeg(jfifSegment(1, 2, 1, 300, 150) + jfxx + frameAndScan(640, 480))));
  EXPECT_EQ(h.jfifVersion, "1.2");
  EXPECT_EQ(h.densityUnit, "dpi");
  EXPECT_EQ(h.densityX, 300);
  EXPECT_EQ(h.densityY, 150);
  EXPECT_EQ(h.thumbnailWidth, 0);
  EXPECT_EQ(h.imageWidth, 640);
}

// The picture sizes of the real JPEG files with a JFIF start (progressive ones
// among them) agree with exiftool.
TEST(JpegHeader, SizesAgreeWithExiftool) {
  VANTORIM_SKIP_WITHOUT_CORPUS("exif-samples/jpg");
  const QString exiftool = QStandardPaths::findExecutable("exiftool");
  if (exiftool.isEmpty()) GTEST_SKIP() << "exiftool is not installed";
  QProcess p;
  // JSON output, recursive, numeric values, and only .jpg and .jpeg files.
  p.start(exiftool, {"-j", "-r", "-n", "-ext", "jpg", "-ext", "jpeg", "-ImageWidth", "-ImageHeight",
                     vantorim::test::corpusDir() + "/exif-samples/jpg"});
  ASSERT_TRUE(p.waitForFinished(120000));
  int compared = 0;
  for (const QJsonValue& v : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
    const QJsonObject o = v.toObject();
    const QString path = o["SourceFile"].toString();
    // Only files that begin with SOI followed directly by APP0 are compared, since any others
    // leave the header empty.
    if (!vantorim::test::readAll(path).startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4))) continue;
    TJPEGHeader h;
    h.setFilename(path);
    EXPECT_EQ(h.imageWidth, o["ImageWidth"].toInt()) << path.toStdString();
    EXPECT_EQ(h.imageHeight, o["ImageHeight"].toInt()) << path.toStdString();
    ++compared;
  }
  // Requiring more than five comparisons keeps an almost empty corpus from passing unnoticed.
  EXPECT_GT(compared, 5);
}
