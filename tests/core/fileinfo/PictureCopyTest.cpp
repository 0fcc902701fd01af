/*
 * Tests writing IPTC tags into a new copy of a JPEG. A picture is read into TImgData, its tag set
 * is taken with iptcData or createIptc, filled with setTag, and passed to writeCheckedIptcCopy
 * with a source and a target path. The copy is then checked three ways: against the source with
 * sameOutsideIptc, by reading it back with TImgData, and, when available, with exiftool.
 * iptcValueAsWritten shows how list tags are normalised before they are written. The source must
 * stay byte-identical, and a target name that already exists makes the write fail.
 */
#include "PictureFixtures.h"
#include "support/TestEnvironment.h"

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/PictureCopy.h"

#include <QDir>
#include <QFile>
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
using vantorim::test::jpeg;
using vantorim::test::segment;

TEST(PictureCopy, ListValuesAsWritten) {
  // For a list tag each item is trimmed; the empty item between two commas stays, the empty one
  // after the last comma goes. A whitespace-only value becomes empty, and City, which is not a
  // list tag, is kept exactly as given.
  EXPECT_EQ(iptcValueAsWritten("Keywords", " a , ,b,"), "a,,b");
  EXPECT_EQ(iptcValueAsWritten("SuppCategory", "x"), "x");
  EXPECT_EQ(iptcValueAsWritten("Keywords", "  "), "");
  EXPECT_EQ(iptcValueAsWritten("City", " a , b "), " a , b ");
}

TEST(PictureCopy, CopyIsCheckedAndNeverReplacesAFile) {
  TempDir dir;
  const QByteArray scan = frameAndScan();
  // The source carries a comment segment, which the copy must keep for sameOutsideIptc to hold.
  const QString src = dir.write("p.jpg", jpeg(vantorim::test::jfifSegment() + segment(0xFE, "c") + scan));
  const QByteArray before = vantorim::test::readAll(src);
  TImgData img;
  ASSERT_TRUE(img.readFile(src));
  TIPTCdata* tags = img.createIptc();
  tags->setTag("City", "Köln");
  tags->setTag("Keywords", "a, b,");
  tags->setTag("ImageHeadline", "Head");

  const QString copy = dir.path("copy.jpg");
  const auto written = writeCheckedIptcCopy(*tags, src, copy);
  ASSERT_TRUE(written) << written.error.toStdString();
  EXPECT_EQ(vantorim::test::readAll(src), before);
  EXPECT_TRUE(sameOutsideIptc(src, copy));
  TImgData back;
  ASSERT_TRUE(back.readFile(copy));
  EXPECT_EQ(back.iptcData()->value("City"), "Köln");
  // "a, b," comes back as "a,b", the same normalisation that iptcValueAsWritten shows.
  EXPECT_EQ(back.iptcData()->value("Keywords"), "a,b");

  // Taken names: the source itself and an earlier copy stay as they are.
  const QByteArray copyBytes = vantorim::test::readAll(copy);
  // Both a target equal to the source and a target that already exists must fail, with both files'
  // bytes unchanged.
  EXPECT_FALSE(writeCheckedIptcCopy(*tags, src, src));
  EXPECT_FALSE(writeCheckedIptcCopy(*tags, src, copy));
  EXPECT_EQ(vantorim::test::readAll(src), before);
  EXPECT_EQ(vantorim::test::readAll(copy), copyBytes);
}

TEST(PictureCopy, ComparisonSeesChangedImageData) {
  TempDir dir;
  const QByteArray head = vantorim::test::jfifSegment();
  QByteArray scan = frameAndScan();
  const QString a = dir.write("a.jpg", jpeg(head + scan));
  // Flipping bits of one byte near the end of the scan data must count as a difference, and the
  // reason string must be filled in.
  scan[scan.size() - 3] = char(scan[scan.size() - 3] ^ 0x55);
  const QString b = dir.write("b.jpg", jpeg(head + scan));
  // This file differs only by an extra comment segment, which also counts as a difference outside
  // the IPTC data.
  const QString c = dir.write("c.jpg", jpeg(head + segment(0xFE, "other") + frameAndScan()));
  QString why;
  EXPECT_FALSE(sameOutsideIptc(a, b, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(sameOutsideIptc(a, c));
  EXPECT_TRUE(sameOutsideIptc(a, a));
}

// Real pictures: edit the tags, save a copy, read it back here and with exiftool.
TEST(PictureCopy, CorpusPicturesEditedAndReadBack) {
  VANTORIM_SKIP_WITHOUT_CORPUS("exif-samples");
  const QString samples = vantorim::test::corpusDir() + "/exif-samples/jpg/";
  TempDir dir;
  const QStringList pictures = {"Nikon_D70.jpg", "Pentax_K10D.jpg", "Canon_40D.jpg"};
  QStringList copies;
  for (const QString& name : pictures) {
    // Missing samples are skipped, but at least one copy has to be made.
    if (!QFileInfo::exists(samples + name)) continue;
    SCOPED_TRACE(name.toStdString());
    TImgData img;
    ASSERT_TRUE(img.readFile(samples + name));
    TIPTCdata* tags = img.iptcData() ? img.iptcData() : img.createIptc();
    tags->setTag("ObjectName", "Copy of " + name);
    tags->setTag("Keywords", "steerhall");
    tags->setTag("City", "Zürich");
    const QString copy = dir.path(name);
    const auto written = writeCheckedIptcCopy(*tags, samples + name, copy);
    ASSERT_TRUE(written) << written.error.toStdString();
    copies << copy;
  }
  ASSERT_FALSE(copies.isEmpty());
  const QString tool = QStandardPaths::findExecutable("exiftool");
  if (tool.isEmpty()) GTEST_SKIP() << "exiftool not installed; read back by the program only";
  QProcess p;
  // The IPTC charset option makes exiftool decode the non-ASCII City as UTF-8.
  p.start(tool, QStringList{"-j", "-charset", "iptc=UTF8", "-IPTC:ObjectName", "-IPTC:Keywords", "-IPTC:City"} + copies);
  ASSERT_TRUE(p.waitForFinished(60000));
  const QJsonArray ref = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  ASSERT_EQ(ref.size(), copies.size());
  for (const QJsonValue& v : ref) {
    const QJsonObject o = v.toObject();
    const QString name = QFileInfo(o["SourceFile"].toString()).fileName();
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(o["ObjectName"].toString(), "Copy of " + name);
    EXPECT_EQ(o["City"].toString(), QString("Zürich"));
    const QJsonValue kw = o["Keywords"];
    // When a picture carries several keywords, exiftool gives an array; the last entry is the one
    // compared.
    const QString kws = kw.isArray() ? kw.toArray().last().toString() : kw.toString();
    EXPECT_EQ(kws, "steerhall");
  }
}
