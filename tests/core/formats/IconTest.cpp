/*
 * Tests for icon depth classification, icon and bitmap encoding, and icon reading from icon files
 * and PE programs. Images come from the fixture builders, are encoded, decoded or wrapped in
 * synthetic files, and the results are checked field by field. Some tests read files built byte by
 * byte through an in-memory buffer, and others go through real files in a temporary folder. Tests
 * that compare with the icoutils reference tools skip themselves when those tools are not
 * installed.
 */
#include "core/formats/BitmapInfo.h"
#include "core/formats/ByteSource.h"
#include "core/formats/IconReader.h"
#include "core/formats/IconWriter.h"

#include "IconFixtures.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace vantorim::formats;
using vantorim::test::iconBitmap;
using vantorim::test::patternImage;
using vantorim::test::TempDir;
using vantorim::test::makePeWithIcons;
using vantorim::test::PeIconGroup;
using vantorim::test::readAll;

namespace {

// n distinct colours, none black, white or among the 16 or the 20 static ones.
std::vector<uint32_t> freshColors(int n) {
  std::vector<uint32_t> c;
  // The step 0x000101 is nonzero and, for the counts used here, the sum stays below 0x1000000, so
  // every value is distinct; alpha stays 0, so classification sees opaque colours.
  for (int i = 0; i < n; ++i) c.push_back(0x010203u + uint32_t(i) * 0x000101u);
  return c;
}

// Wraps the bytes in a read-only QBuffer so both readers can parse data that never touched disk;
// `pe` picks the program reader over the icon file reader.
IconReadResult readBytes(const QByteArray& bytes, bool pe) {
  QBuffer b;
  b.setData(bytes);
  b.open(QIODevice::ReadOnly);
  return pe ? readPeIcons(b) : readIcoFile(b);
}

// Waits at most 20 seconds and returns only standard output; a crashed tool reports exit code -1
// instead of its raw code.
QString runTool(const QString& tool, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(20000);
  if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// The 236/237 boundary follows from the 8-bit palette: 256 entries minus the 20 static colours
// leaves 236 slots for new colours, so one more forces 24 bits. Any alpha other than full
// transparency or opacity forces 32.
TEST(IconDepthTest, ClassesFromThePixels) {
  const uint32_t black = 0, white = 0xFFFFFF, darkBlue = 0x000080, moneyGreen = 0xC0DCC0;
  struct Case {
    const char* what;
    std::vector<uint32_t> colors;
    int bits;
  } cases[] = {
      {"black and white", {black, white}, 1},
      {"one standard colour", {black, white, darkBlue}, 4},
      {"all 16", standard16Colors(), 4},
      {"a static colour outside the 16", {black, moneyGreen}, 8},
      {"200 new colours", freshColors(200), 8},
      {"236 new colours", freshColors(236), 8},
      {"237 new colours", freshColors(237), 24},
      {"300 new colours", freshColors(300), 24},
      {"alpha", {black, 0x01000000u}, 32},
  };
  for (const Case& c : cases) {
    const IconImage img = patternImage(32, 32, c.colors);
    EXPECT_EQ(classifyIconDepth(img).bitsPerPixel, c.bits) << c.what;
  }
}

TEST(IconDepthTest, EightBitPaletteHoldsNewColoursAfterTheFirstTenStaticOnes) {
  const std::vector<uint32_t> fresh = freshColors(200);
  std::vector<uint32_t> pixels = fresh;
  // Red belongs to the fixed colours, so it takes no slot and the palette still holds exactly the
  // 200 fresh colours.
  pixels.push_back(0xFF0000);  // red: a standard colour, not collected
  const IconDepth d = classifyIconDepth(patternImage(32, 32, pixels));
  ASSERT_EQ(d.bitsPerPixel, 8);
  ASSERT_EQ(d.palette.size(), 256u);
  const auto& statics = staticSystemColors();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(d.palette[size_t(i)], statics[size_t(i)]);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(d.palette[size_t(10 + i)], fresh[size_t(i)]);
  // Slots 210 to 245 are left unused and zero-filled, so the last ten static colours keep fixed
  // positions at the top.
  for (int i = 210; i < 246; ++i) EXPECT_EQ(d.palette[size_t(i)], 0u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(d.palette[size_t(246 + i)], statics[size_t(10 + i)]);
}

TEST(IconFileTest, SixteenColourIconDirectoryAndHeader) {
  const IconImage img = patternImage(32, 32, {0x000000, 0xFFFFFF, 0x000080});
  const QByteArray f = encodeIconFile(img);
  // Worked size: 22-byte file header, 40-byte info header, 16 palette entries of 4 bytes = 64,
  // 4-bit colour rows of 16 bytes x 32 = 512, and 1-bit mask rows padded to 4 bytes x 32 = 128,
  // for 766 in all. The 744 in the directory is 766 - 22.
  ASSERT_EQ(f.size(), 22 + 40 + 64 + 16 * 32 + 4 * 32);
  const QByteArray expectedHead("\0\0\1\0\1\0"                // reserved, type 1, one image
                                "\x20\x20\x10\0\1\0\4\0"      // 32 x 32, 16 colours, planes 1, 4 bits
                                "\xe8\x02\0\0\x16\0\0\0",     // 744 bytes at offset 22
                                22);
  EXPECT_EQ(f.left(22), expectedHead);
  // Info header fields sit at 22 + their offset: size 40, width 32, then height 64 because the
  // stored height covers both the colour and the mask halves.
  EXPECT_EQ(le32(f, 22), 40u);
  EXPECT_EQ(le32(f, 26), 32u);
  EXPECT_EQ(le32(f, 30), 64u);
  EXPECT_EQ(le16(f, 36), 4u);
  EXPECT_EQ(le32(f, 42), 512u);  // image size of the colour bits
  // Colours used and colours important, both 16 for a 4-bit image.
  EXPECT_EQ(le32(f, 54), 16u);
  EXPECT_EQ(le32(f, 58), 16u);
  // The standard palette in blue-green-red-zero order: entry 4 is dark blue.
  EXPECT_EQ(f.mid(62 + 16, 4), QByteArray("\x80\0\0\0", 4));
  // Palette entry 15, at 62 + 15 x 4, is white.
  EXPECT_EQ(f.mid(62 + 60, 4), QByteArray("\xff\xff\xff\0", 4));
}

TEST(IconFileTest, EveryDepthReadsBackTheSamePixelsAndMask) {
  const std::vector<std::vector<uint32_t>> sets = {
      {0, 0xFFFFFF}, {0, 0xFFFFFF, 0x808000}, freshColors(200), freshColors(300), {0x80112233u, 0xFF000000u}};
  for (const auto& colors : sets) {
    // The 20 x 12 size makes 4-bit rows 10 bytes and 1-bit rows 3 bytes, so row padding is
    // exercised at each depth from 1 to 32 bits.
    IconImage img = patternImage(20, 12, colors);
    const auto back = decodeIconBitmap(iconBitmap(img));
    ASSERT_TRUE(back) << colors.size();
    EXPECT_EQ(back->width, 20);
    EXPECT_EQ(back->height, 12);
    EXPECT_EQ(back->mask, img.mask);
    EXPECT_EQ(back->color, img.color) << "bits " << back->sourceBitsPerPixel;
  }
}

// Four failures: a name too short, a folder that does not exist, which must set an error and leave
// no file, and an empty image, which must also leave no file.
TEST(IconFileTest, WriterRefusesShortNamesAndLeavesNothingOnFailure) {
  TempDir dir;
  const IconImage img = patternImage(16, 16, {0, 0xFFFFFF});
  QString error;
  EXPECT_FALSE(writeIconFile("a.i", img, error));
  EXPECT_FALSE(writeIconFile(dir.path("no/such/dir/0.ico"), img, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.path("no/such/dir/0.ico")));
  EXPECT_FALSE(writeIconFile(dir.path("x.ico"), IconImage(), error));
  EXPECT_FALSE(QFile::exists(dir.path("x.ico")));
}

// Second round, traced: index 0 finds 0 to 5 taken and writes 6; index 1 finds 1 to 6 taken and
// writes 7; and so on up to 11.
TEST(IconFileTest, NumberedNamesTakeTheFirstFreeNumberFromTheirIndex) {
  TempDir dir;
  const IconImage img = patternImage(16, 16, {0, 0xFFFFFF});
  QStringList written;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 6; ++i) {
      const QString p = firstFreeNumberedPath(dir.path(), i, "ico");
      QString error;
      ASSERT_TRUE(writeIconFile(p, img, error)) << error.toStdString();
      written << QFileInfo(p).fileName();
    }
  EXPECT_EQ(written.join(','), "0.ico,1.ico,2.ico,3.ico,4.ico,5.ico,6.ico,7.ico,8.ico,9.ico,10.ico,11.ico");
}

TEST(IconFileTest, BitmapShowsIconOnWhite) {
  IconImage img = patternImage(3, 2, {0x00123456});
  img.sourceBitsPerPixel = 24;
  QBuffer b;
  b.setData(encodeBitmapFile(img));
  b.open(QIODevice::ReadOnly);
  const BitmapInfoResult info = readBitmapInfo(b);
  // 0x4D42 is the little-endian reading of the bytes "BM".
  EXPECT_EQ(info.header.type, 0x4D42);
  EXPECT_EQ(info.header.width, 3);
  EXPECT_EQ(info.header.height, 2);
  EXPECT_EQ(info.header.bitsPerPixel, 24);
  // Pixel data starts at 54, after the 14-byte file header and the 40-byte info header; rows are
  // BGR, so the unmasked pixel appears as 56 34 12 and the masked one as FF minus each byte.
  const QByteArray& d = b.data();
  // Bottom row first; x 0 is masked: white XOR the colour bits.
  EXPECT_EQ(d.mid(54, 6), QByteArray("\xa9\xcb\xed\x56\x34\x12", 6));
}

// The checks fit a reader aiming at 32 x 32: group 0 takes a 32 over a 48, and group 1's 16 and 48
// lie equally far from it. Each layout is tried as PE32 and as PE32+.
TEST(IconReaderTest, ProgramIconsOnePerGroupChoosingTheLargeIcon) {
  const QByteArray i16 = iconBitmap(patternImage(16, 16, {0, 0xFFFFFF}));
  const QByteArray i32 = iconBitmap(patternImage(32, 32, {0, 0xFFFFFF, 0x000080}));
  const QByteArray i32deep = iconBitmap(patternImage(32, 32, freshColors(50)));
  const QByteArray i48 = iconBitmap(patternImage(48, 48, {0, 0x0000FF}));
  for (bool plus : {false, true}) {
    const QByteArray pe = vantorim::test::makePeWithIcons(
        {{{i16, i32, i32deep, i48}}, {{i16, i48}}, {{i16}}, {{i32}}, {{i48, i16}}}, plus);
    const IconReadResult r = readBytes(pe, true);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.icons.size(), 5u);
    EXPECT_EQ(r.icons[0].image.width, 32);
    EXPECT_EQ(r.icons[0].image.sourceBitsPerPixel, 8);  // the deeper of the two 32 x 32 images
    EXPECT_EQ(r.icons[1].image.width, 48);               // equally near: the larger
    EXPECT_EQ(r.icons[2].image.width, 16);
    EXPECT_EQ(r.icons[3].image.width, 32);
    EXPECT_EQ(r.icons[0].resourceName, "#1");
    // Every image of the group is listed, not only the chosen one.
    EXPECT_EQ(r.icons[0].groupImages.size(), 4u);
  }
}

TEST(IconReaderTest, IconFileGivesOneIcon) {
  const QByteArray ico = vantorim::test::makeIcoFile(
      {iconBitmap(patternImage(16, 16, {0, 0xFFFFFF})), iconBitmap(patternImage(32, 32, {0, 0x00FF00}))});
  const IconReadResult r = readBytes(ico, false);
  ASSERT_EQ(r.icons.size(), 1u);
  // Of a 16 and a 32 in one file, the 32 is chosen, as in programs.
  EXPECT_EQ(r.icons[0].image.width, 32);
  EXPECT_EQ(r.icons[0].groupImages.size(), 2u);
}

TEST(IconReaderTest, HostileInputNeverHangsOrReadsOutside) {
  QByteArray pe = vantorim::test::makePeWithIcons({{{iconBitmap(patternImage(16, 16, {0, 0xFFFFFF}))}}});
  // Point the first type entry back at the root directory: a loop.
  QByteArray looped = pe;
  // The resource section starts at file offset 0x200, the headers' size; offset 20 in it is the
  // root's first entry pointer, and a subdirectory flag with offset 0 points it back at the root.
  vantorim::test::putLe32(looped, 0x200 + 20, 0x80000000u);
  EXPECT_TRUE(readBytes(looped, true).icons.size() <= 1);
  // Every truncation of the file.
  for (qsizetype n = 0; n < pe.size(); n += 7) readBytes(pe.left(n), true);
  // Huge counts and sizes.
  QByteArray bad = pe;
  // Offset 14 is the root directory's count of id entries, raised far beyond the entries present.
  vantorim::test::putLe16(bad, 0x200 + 14, 0xFFFF);
  readBytes(bad, true);
  // An icon header that claims 0xFFFF images while holding no directory entries.
  QByteArray ico("\0\0\1\0\xff\xff", 6);
  EXPECT_TRUE(readBytes(ico, false).icons.empty());
  EXPECT_FALSE(readBytes("not an icon", false).error.isEmpty());
  EXPECT_FALSE(readBytes("MZ", true).error.isEmpty());
}

// Reference tools, when installed: wrestool lists the same groups and icotool
// reads every icon file written.
TEST(IconReaderTest, AgreesWithIcoutils) {
  const QString wrestool = QStandardPaths::findExecutable("wrestool");
  const QString icotool = QStandardPaths::findExecutable("icotool");
  if (wrestool.isEmpty() || icotool.isEmpty()) GTEST_SKIP() << "icoutils are not installed";
  TempDir dir;
  const QByteArray pe = vantorim::test::makePeWithIcons(
      {{{iconBitmap(patternImage(16, 16, {0, 0xFFFFFF})), iconBitmap(patternImage(32, 32, freshColors(300)))}},
       {{iconBitmap(patternImage(48, 48, {0x40FF0000u}))}}});
  const QString exe = dir.write("prog.exe", pe);
  // Type 14 selects group icon resources; the two groups built must both be listed.
  const QString listing = runTool(wrestool, {"-l", "--type=14", exe});
  EXPECT_EQ(listing.count("--type=14"), 2) << listing.toStdString();
  const IconReadResult r = readIconsFromFile(exe);
  ASSERT_EQ(r.icons.size(), 2u);
  for (size_t i = 0; i < r.icons.size(); ++i) {
    const QString group = dir.path(QStringLiteral("g%1.ico").arg(i));
    // Group resource ids start at 1, so group i is extracted as name i + 1.
    runTool(wrestool, {"-x", "--type=14", QStringLiteral("--name=%1").arg(i + 1), "-o", group, exe});
    const QString sizes = runTool(icotool, {"-l", group});
    for (const QString& s : r.icons[i].groupImages) {
      // Each group entry is read as "width x height" before the '@'.
      const QStringList wh = s.section('@', 0, 0).split('x');
      EXPECT_TRUE(sizes.contains(QStringLiteral("--width=%1 --height=%2").arg(wh[0], wh[1]))) << sizes.toStdString();
    }
    const QString written = dir.path(QStringLiteral("%1.ico").arg(i));
    QString error;
    ASSERT_TRUE(writeIconFile(written, r.icons[i].image, error));
    int rc = -1;
    const QString mine = runTool(icotool, {"-l", written}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(mine.contains(QStringLiteral("--width=%1 --height=%1").arg(r.icons[i].image.width)))
        << mine.toStdString();
  }
  // The palettes give 1-, 4- and 8-bit files, so icotool must accept each depth the writer makes.
  for (const auto& colors : std::vector<std::vector<uint32_t>>{{0, 0xFFFFFF}, {0, 0x000080}, freshColors(200)}) {
    const QString p = dir.path("depth.ico");
    QString error;
    ASSERT_TRUE(writeIconFile(p, patternImage(32, 32, colors), error));
    int rc = -1;
    const QString out = runTool(icotool, {"-l", p}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains("--width=32 --height=32")) << out.toStdString();
  }
}

// An icon file with one PNG-compressed image of 256 x 256, as modern programs store them.
TEST(IconReaderTest, PngImagesAreReadAndSavedUnchanged) {
  const QByteArray png = vantorim::test::pngImage(256, 256);
  // A one-entry directory built by hand: width and height bytes stay 0, planes 1, 32 bits, and the
  // PNG at offset 22.
  QByteArray ico(22, '\0');
  putLe16(ico, 2, 1);
  putLe16(ico, 4, 1);
  putLe16(ico, 10, 1);
  putLe16(ico, 12, 32);
  putLe32(ico, 14, uint32_t(png.size()));
  putLe32(ico, 18, 22);
  ico += png;
  TempDir dir;
  const IconReadResult r = readIconsFromFile(dir.write("app.ico", ico));
  ASSERT_EQ(r.icons.size(), 1u) << r.error.toStdString();
  EXPECT_EQ(r.skipped, 0);
  const IconImage& img = r.icons[0].image;
  EXPECT_TRUE(img.isPng());
  EXPECT_EQ(img.width, 256);
  EXPECT_EQ(img.height, 256);
  EXPECT_EQ(img.sourceBitsPerPixel, 32);
  // Saved as an icon file, the PNG bytes stay as they were.
  QString error;
  ASSERT_TRUE(writeIconFile(dir.path("out.ico"), img, error)) << error.toStdString();
  // The whole file must match, so the directory written for a PNG image equals this hand-built
  // one.
  EXPECT_EQ(readAll(dir.path("out.ico")), ico);
  // A bitmap needs decoded pixels: refused with a reason, nothing written.
  EXPECT_FALSE(writeBitmapFile(dir.path("out.bmp"), img, error));
  EXPECT_TRUE(error.contains("PNG"));
  EXPECT_FALSE(QFileInfo::exists(dir.path("out.bmp")));
  EXPECT_TRUE(encodeBitmapFile(img).isEmpty());
  // A program with a PNG image beside a bitmap one takes the better fitting bitmap.
  const QByteArray bmp = iconBitmap(patternImage(32, 32, {0xFF0000}));
  QByteArray pe = makePeWithIcons({{{bmp}}});
  const IconReadResult p = readIconsFromFile(dir.write("app.exe", pe));
  ASSERT_EQ(p.icons.size(), 1u);
  EXPECT_FALSE(p.icons[0].image.isPng());
}

// Many groups listing one large image: it is decoded once and its pixels held once.
TEST(IconReaderTest, AnImageSharedByGroupsIsDecodedOnce) {
  // Group 0 holds the only image; the 3000 groups added after it list that image's id instead of
  // new images.
  const QByteArray big = iconBitmap(patternImage(255, 255, {0xFF00FF00, 0x80FF0000}));
  std::vector<PeIconGroup> groups{{{big}}};
  for (int i = 0; i < 3000; ++i) groups.push_back({{big}, 0});
  TempDir dir;
  const IconReadResult r = readIconsFromFile(dir.write("many.dll", makePeWithIcons(groups)));
  // 3001 x 65 025 pixels would pass the per-file limit of 200 M pixels; one image does not.
  ASSERT_EQ(r.icons.size(), groups.size());
  EXPECT_EQ(r.skipped, 0);
  for (const auto& icon : r.icons) {
    EXPECT_EQ(icon.image.width, 255);
    // Equal data pointers show the groups hold one pixel buffer instead of copies.
    EXPECT_EQ(icon.image.color.constData(), r.icons[0].image.color.constData());  // shared, not copied
  }
}
