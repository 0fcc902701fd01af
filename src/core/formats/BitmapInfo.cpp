/*
 * Reads the header fields and colour table of a BMP file without decoding pixels, and maps a
 * position in a palette view to a palette index. readBitmapInfo reads a fixed block and zero-fills
 * a short file so that every field read stays in range. headerSize then chooses between the
 * 12-byte core layout and the larger layout. Finally it seeks past the header to read the colour
 * table.
 */
#include "core/formats/BitmapInfo.h"

#include "core/common/LogCategories.h"
#include "core/formats/ByteSource.h"
#include "core/platform/FileAccess.h"

#include <QFile>

namespace vantorim::formats {

QString BitmapHeader::headerVersionText() const {
  // Any header size other than these three gives an empty string.
  switch (headerSize) {
    case 40: return QStringLiteral("3 ");
    case 108: return QStringLiteral("4 ");
    case 124: return QStringLiteral("5 ");
    default: return {};
  }
}

QString BitmapHeader::maxColorsText() const {
  // Real depths go up to 32 bits; a larger value in a damaged header is not
  // worth seconds of big-number arithmetic.
  if (bitsPerPixel > 32) return QStringLiteral("more than 2^32");
  // 8 bits gives "256"; 32 gives "4294967296", which still fits in a quint64.
  return QString::number(quint64(1) << bitsPerPixel);
}

// Tables are capped at 256 entries from 8 bits up; below that there are 1 << bits entries, so 1
// bit gives 2 and 4 bits give 16.
int BitmapHeader::paletteEntryCount() const { return bitsPerPixel >= 8 ? 256 : 1 << bitsPerPixel; }

BitmapInfoResult readBitmapInfo(QIODevice& file) {
  BitmapInfoResult r;
  BitmapHeader& h = r.header;
  // 14 bytes of file header and up to 124 of information header; a short
  // file gives what is there.
  QByteArray b = file.read(14 + 124);
  // Fields that would lie in missing bytes read as 0 instead of past the end of the buffer.
  if (b.size() < 14 + 124) {
    h.truncated = true;
    b.append(QByteArray(14 + 124 - b.size(), '\0'));
  }
  h.type = le16(b, 0);
  h.fileSize = le32(b, 2);
  h.reserved1 = le16(b, 6);
  h.reserved2 = le16(b, 8);
  h.pixelDataOffset = le32(b, 10);
  h.headerSize = le32(b, 14);
  if (h.headerSize == 12) {
    // The OS/2 core header: 16-bit sizes, no compression or resolution, and
    // palette entries of three bytes.
    h.width = le16(b, 18);
    h.height = le16(b, 20);
    h.planes = le16(b, 22);
    h.bitsPerPixel = le16(b, 24);
    const int count = h.paletteEntryCount();
    // The table is sized before reading, so entries a short read does not reach keep their default
    // value.
    r.palette.resize(size_t(count));
    if (file.seek(14 + 12)) {
      const QByteArray p = file.read(qint64(count) * 3);
      // Only whole three-byte entries are copied, and the fourth byte is set to 0.
      for (qsizetype i = 0; i + 2 < p.size(); i += 3)
        r.palette[size_t(i / 3)] = {uint8_t(p[i]), uint8_t(p[i + 1]), uint8_t(p[i + 2]), 0};
    }
    return r;
  }
  h.width = int32_t(le32(b, 18));
  h.height = int32_t(le32(b, 22));
  h.planes = le16(b, 26);
  h.bitsPerPixel = le16(b, 28);
  h.compression = le32(b, 30);
  h.imageSize = le32(b, 34);
  h.xPixelsPerMeter = int32_t(le32(b, 38));
  h.yPixelsPerMeter = int32_t(le32(b, 42));
  h.colorsUsed = le32(b, 46);
  h.colorsImportant = le32(b, 50);
  // The masks start at byte 54, right after a 40-byte header at offset 14, so they are read only
  // for larger headers.
  if (h.headerSize > 40) {
    h.redMask = le32(b, 54);
    h.greenMask = le32(b, 58);
    h.blueMask = le32(b, 62);
    h.alphaMask = le32(b, 66);
    h.colorSpaceType = le32(b, 70);
  }
  const int count = h.paletteEntryCount();
  r.palette.resize(size_t(count));
  // The table follows the information header at its stated size; when the seek fails, the entries
  // keep their default value.
  const qint64 at = 14 + qint64(h.headerSize);
  if (file.seek(at)) {
    const QByteArray p = file.read(qint64(count) * 4);
    for (qsizetype i = 0; i + 3 < p.size(); i += 4)
      r.palette[size_t(i / 4)] = {uint8_t(p[i]), uint8_t(p[i + 1]), uint8_t(p[i + 2]), uint8_t(p[i + 3])};
  }
  return r;
}

bool readBitmapInfoFile(const QString& path, BitmapInfoResult& result, QString& error) {
  QFile f;
  QString why;
  if (!platform::openForReading(f, path, &why)) {
    error = QStringLiteral("cannot open %1: %2").arg(path, why);
    qCInfo(lcFormats) << "bitmap not read:" << error;
    return false;
  }
  // Once the file is open the result is true; a short file shows up as header.truncated, not as an
  // error.
  result = readBitmapInfo(f);
  return true;
}

int paletteCellAt(int entryCount, int x, int y) {
  switch (entryCount) {
    case 2:
      // Two cells inside 4 to 147 on both axes, split at x 76: x 10 gives 0 and x 100 gives 1.
      if (y < 4 || y > 147 || x < 4 || x > 147) return -1;
      return x < 76 ? 0 : 1;
    case 16:
      for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
          if (x >= 36 * c - 32 && x < 36 * c + 2 && y >= 36 * r - 32 && y < 36 * r + 2)
            return 4 * (r - 1) + (c - 1);
      return -1;
    case 256:
      for (int r = 1; r <= 16; ++r)
        for (int c = 1; c <= 16; ++c)
          if (x >= 9 * c - 5 && x < 9 * c + 2 && y >= 9 * r - 5 && y < 9 * r + 2)
            return 16 * (r - 1) + (c - 1);
      return -1;
    default: return -1;
  }
}

}  // namespace vantorim::formats
