/*
 * Tests readBitmapInfo on bitmap files built in memory. bitmapFile assembles a file header, an
 * info header of a chosen size and bit depth, and a palette, and read hands those bytes to the
 * reader through a read-only QBuffer. The tests then compare the parsed header fields, the palette
 * entries, and the colour-count and header-version texts. Other tests cover a truncated file, the
 * OS/2 core header, and paletteCellAt, which maps a pointer position to a palette cell index.
 */
#include "core/formats/BitmapInfo.h"

#include "IconFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace vantorim::formats;
using vantorim::test::putLe16;
using vantorim::test::putLe32;

namespace {

// The buffer is laid out as a 14-byte file header, the info header, four bytes per palette entry
// and 16 bytes of pixel data. Offset 10 points just past the palette. Width 7 and height -5 go at
// offsets 18 and 22, and a header longer than 40 bytes also gets a red mask at offset 54.
QByteArray bitmapFile(uint32_t headerSize, int bits, int paletteEntries) {
  QByteArray b(14 + qsizetype(headerSize) + 4 * paletteEntries + 16, '\0');
  b[0] = 'B';
  b[1] = 'M';
  putLe32(b, 2, uint32_t(b.size()));
  putLe32(b, 10, 14 + headerSize + 4 * uint32_t(paletteEntries));
  putLe32(b, 14, headerSize);
  putLe32(b, 18, 7);
  putLe32(b, 22, uint32_t(-5));
  putLe16(b, 26, 1);
  putLe16(b, 28, uint32_t(bits));
  putLe32(b, 34, 16);
  putLe32(b, 38, 3780);
  putLe32(b, 42, 2835);
  if (headerSize > 40) putLe32(b, 54, 0x00FF0000);
  // Each entry is blue, green, red and a zero fourth byte, filled with i, i+1 and i+2, so entry 1
  // reads back as 1, 2, 3.
  for (int i = 0; i < paletteEntries; ++i) {
    const qsizetype p = 14 + headerSize + 4 * i;
    b[p] = char(i);          // blue
    b[p + 1] = char(i + 1);  // green
    b[p + 2] = char(i + 2);  // red
  }
  return b;
}

BitmapInfoResult read(const QByteArray& bytes) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  return readBitmapInfo(buf);
}

}  // namespace

TEST(BitmapInfoTest, HeaderValuesAndPalette) {
  struct Case {
    uint32_t headerSize;
    int bits, palette;
    const char* maxColors;
    const char* version;
  } cases[] = {{40, 1, 2, "2", "3 "},
               {40, 8, 256, "256", "3 "},
               {40, 24, 0, "16777216", "3 "},
               {108, 4, 16, "16", "4 "},
               {124, 32, 0, "4294967296", "5 "},
               {64, 8, 256, "256", ""}};
  for (const Case& c : cases) {
    const BitmapInfoResult r = read(bitmapFile(c.headerSize, c.bits, c.palette));
    EXPECT_EQ(r.header.type, 0x4D42);
    EXPECT_EQ(r.header.width, 7);
    EXPECT_EQ(r.header.height, -5);
    EXPECT_EQ(r.header.bitsPerPixel, c.bits);
    EXPECT_EQ(r.header.imageSize, 16u);
    EXPECT_EQ(r.header.xPixelsPerMeter, 3780);
    EXPECT_EQ(r.header.yPixelsPerMeter, 2835);
    EXPECT_EQ(r.header.maxColorsText(), c.maxColors);
    EXPECT_EQ(r.header.headerVersionText(), c.version);
    EXPECT_EQ(r.header.redMask, c.headerSize > 40 ? 0x00FF0000u : 0u);
    // The palette has 2^bits entries capped at 256 whether or not the file stores them, so 24 and
    // 32 bits still give 256 entries. min(bits, 9) keeps the shift small: 1 << 9 is 512, which the
    // cap cuts to 256.
    EXPECT_EQ(int(r.palette.size()), std::min(256, 1 << std::min(c.bits, 9)));
    if (c.palette > 0) {
      EXPECT_EQ(r.palette[1].blue, 1);
      EXPECT_EQ(r.palette[1].green, 2);
      EXPECT_EQ(r.palette[1].red, 3);
    }
  }
}

TEST(BitmapInfoTest, ShortFileLeavesZeros) {
  // The six bytes hold only the signature and a file size of 16, so every later field stays zero
  // and truncated is set. The palette still has one entry, matching 2^0 for a depth of zero.
  const BitmapInfoResult r = read(QByteArray("BM\x10\0\0\0", 6));
  EXPECT_TRUE(r.header.truncated);
  EXPECT_EQ(r.header.fileSize, 16u);
  EXPECT_EQ(r.header.width, 0);
  EXPECT_EQ(r.palette.size(), 1u);
}

TEST(BitmapInfoTest, PaletteCellUnderPointer) {
  // A result of -1 means no cell: (100,150) with 2 entries, (2,2) with 256 entries, and every
  // position tried with a count of 4. With 256 entries, the last cell reaches close to 9*16 on
  // both axes.
  EXPECT_EQ(paletteCellAt(2, 10, 10), 0);
  EXPECT_EQ(paletteCellAt(2, 100, 100), 1);
  EXPECT_EQ(paletteCellAt(2, 100, 150), -1);
  EXPECT_EQ(paletteCellAt(16, 5, 5), 0);
  EXPECT_EQ(paletteCellAt(16, 40, 76), 9);
  EXPECT_EQ(paletteCellAt(256, 4, 4), 0);
  EXPECT_EQ(paletteCellAt(256, 9 * 16 - 5, 9 * 16 - 5), 255);
  EXPECT_EQ(paletteCellAt(256, 2, 2), -1);
  EXPECT_EQ(paletteCellAt(4, 10, 10), -1);
}

TEST(BitmapInfoTest, ColourCountOfAnyDepthAtOnce) {
  BitmapHeader h;
  // Depths up to 32 give the exact value of 2^bits, with 0 giving 1. From 33 on the text is fixed,
  // so even 65535 needs no huge number.
  const std::pair<int, const char*> cases[] = {{0, "1"}, {1, "2"}, {16, "65536"}, {32, "4294967296"},
                                               {33, "more than 2^32"}, {65535, "more than 2^32"}};
  for (const auto& [bits, text] : cases) {
    h.bitsPerPixel = uint16_t(bits);
    EXPECT_EQ(h.maxColorsText(), text) << bits;
  }
}

// OS/2 bitmaps have a 12-byte core header: 16-bit width and height, and
// palette entries of three bytes.
TEST(BitmapInfoTest, CoreHeaderOfOs2Bitmaps) {
  // The file is a 14-byte file header, a 12-byte core header, 16 palette entries of three bytes
  // each and 32 bytes of data. Width and height are 16-bit values at 18 and 20, planes and depth
  // sit at 22 and 24, and the palette starts at 26.
  QByteArray b(14 + 12 + 3 * 16 + 32, '\0');
  b[0] = 'B';
  b[1] = 'M';
  putLe32(b, 2, uint32_t(b.size()));
  putLe32(b, 10, 14 + 12 + 3 * 16);
  putLe32(b, 14, 12);
  putLe16(b, 18, 300);
  putLe16(b, 20, 200);
  putLe16(b, 22, 1);
  putLe16(b, 24, 4);
  for (int i = 0; i < 16; ++i) {
    b[26 + 3 * i] = char(i);
    b[26 + 3 * i + 1] = char(i + 1);
    b[26 + 3 * i + 2] = char(i + 2);
  }
  const BitmapInfoResult r = read(b);
  EXPECT_EQ(r.header.width, 300);
  EXPECT_EQ(r.header.height, 200);
  EXPECT_EQ(r.header.planes, 1);
  EXPECT_EQ(r.header.bitsPerPixel, 4);
  EXPECT_EQ(r.header.maxColorsText(), "16");
  // The core header has no compression field, so compression reads as 0.
  EXPECT_EQ(r.header.compression, 0u);
  ASSERT_EQ(r.palette.size(), 16u);
  EXPECT_EQ(r.palette[5].blue, 5);
  EXPECT_EQ(r.palette[5].green, 6);
  EXPECT_EQ(r.palette[5].red, 7);
  EXPECT_EQ(r.palette[15].red, 17);
}
