/*
 * Reads the header facts of a JPEG into TJPEGHeader. It walks the marker chain from the start and
 * records the position and length of the markers it keeps. From those it takes the size and
 * components from a frame header, version, density and thumbnail size from the APP0 segment that
 * says "JFIF", the APP13 identifier and the comment. Last, it searches the final quarter of the
 * file backwards for an FF D9 pair. read clears every field first, so data that does not open with
 * SOI followed directly by APP0 leaves all fields empty, fileSize included. setFilename either
 * reads or clears.
 */
#include "core/fileinfo/JpegHeader.h"

#include "core/common/LogCategories.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include <QFile>

#include <cmath>

namespace vantorim::fileinfo {

namespace {

// A comment is read up to 255 bytes, the buffer size less one.
constexpr int kCommentBuffer = 256;

// Text stops at the first NUL, its bytes are taken as Latin-1, and trailing spaces are cut:
// "Photoshop 3.0\0" gives "Photoshop 3.0".
QString textUntil0(const QByteArray& b) {
  const int z = b.indexOf('\0');
  QString s = QString::fromLatin1(z < 0 ? b : b.left(z));
  while (s.endsWith(' ')) s.chop(1);
  return s;
}

// A negative position or a failed seek gives an empty array; callers treat a short result as
// absent.
QByteArray readAt(QIODevice& dev, qint64 pos, qint64 n) {
  if (pos < 0 || !dev.seek(pos)) return {};
  return dev.read(n);
}

// Big-endian 16-bit value, 0 when the two bytes are not inside b: bytes 01 2C give 300.
int be16(const QByteArray& b, int at) {
  return at + 2 <= b.size() ? (uchar(b[at]) << 8 | uchar(b[at + 1])) : 0;
}

}  // namespace

void TJPEGHeader::clear() {
  fileSize = 0;
  markers.clear();
  imageHeight = imageWidth = components = 0;
  jfifVersion.clear();
  densityUnit.clear();
  densityX = densityY = thumbnailWidth = thumbnailHeight = 0;
  app13Identifier.clear();
  app13Length = 0;
  comment.clear();
}

TJPEGHeader::Marker TJPEGHeader::marker(int code) const {
  const auto it = markers.find(code);
  return it == markers.end() ? Marker{} : it->second;
}

void TJPEGHeader::setFilename(const QString& name) {
  m_filename = name;
  QFile file;
  QString why;
  if (platform::openForReading(file, name, &why)) {
    read(file);
  } else {
    qCInfo(lcFileinfo) << "JPEG header of" << platform::displayPath(name) << "not read:" << why;
    clear();
  }
}

void TJPEGHeader::read(QIODevice& dev) {
  clear();
  const qint64 size = dev.size();
  // A file that begins FF D8 FF E1, with Exif first, yields nothing here.
  if (readAt(dev, 0, 4) != QByteArray("\xFF\xD8\xFF\xE0", 4)) return;
  fileSize = size;
  // Only markers listed in kMarkers are kept, and a later segment of the same marker overwrites an
  // earlier one.
  auto recorded = [](int m) {
    for (int k : kMarkers)
      if (k == m) return true;
    return false;
  };
  // Frame headers of every kind (progressive, lossless, arithmetic) give the
  // size when there is no baseline one, and the JFIF values come from the
  // segment that says "JFIF", not from a JFXX thumbnail segment after it.
  Marker anyFrame, jfif;
  // SOF0 to SOF15, without C4, C8 and CC, which are not frame headers.
  const auto isFrame = [](int m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; };
  qint64 offset = 0;
  while (offset < size) {
    const QByteArray b = readAt(dev, offset, 4);
    if (b.size() < 2 || uchar(b[0]) != 0xFF) break;
    offset += 4;
    const int m = uchar(b[1]);
    // SOI and EOI have no length field, so the offset steps back by two; each is stored two bytes
    // past its FF.
    if (m == 0xD8 || m == 0xD9) {
      offset -= 2;
      markers[m] = {true, offset, 0};
      continue;
    }
    if (b.size() < 4) break;
    const int length = be16(b, 2);
    // The stored position is that of the length field, two bytes past the FF: a segment whose FF
    // is at 20 is stored as 22.
    if (recorded(m)) markers[m] = {true, offset - 2, length};
    if (isFrame(m) && !anyFrame.found) anyFrame = {true, offset - 2, length};
    if (m == 0xE0 && !jfif.found && readAt(dev, offset, 5) == QByteArray("JFIF\0", 5))
      jfif = {true, offset - 2, length};
    if (length < 2) break;  // a length that does not move forward ends the walk
    // The length counts its own two bytes, which are already passed.
    offset += length - 2;
  }
  // A baseline SOF0 is preferred; without one, the first frame header of any kind is used.
  if (const Marker sof = marker(0xC0).found ? marker(0xC0) : anyFrame; sof.found) {
    // After the length come precision (d[0]), height (d[1..2]), width (d[3..4]) and the component
    // count (d[5]).
    const QByteArray d = readAt(dev, sof.position + 2, 6);
    if (d.size() == 6) {
      imageHeight = be16(d, 1);
      imageWidth = be16(d, 3);
      components = uchar(d[5]);
    }
  }
  // Without an APP0 that says "JFIF", the last recorded APP0 is used.
  if (const Marker app0 = jfif.found ? jfif : marker(0xE0); app0.found) {
    // length, "JFIF\0", major, minor, units, Xdensity, Ydensity, Xthumb, Ythumb
    const QByteArray d = readAt(dev, app0.position + 2, 12);
    if (d.size() == 12) {
      jfifVersion = QString::number(uchar(d[5])) + "." + QString::number(uchar(d[6]));
      const int unit = uchar(d[7]);
      // Unit 1 is dots per inch, 2 is dots per centimetre, and 0 or anything else leaves the unit
      // empty.
      densityUnit = unit == 1 ? "dpi" : unit == 2 ? "dpcm" : "";
      densityX = be16(d, 8);
      densityY = be16(d, 10);
    }
    // The two thumbnail bytes follow the 12 bytes above, one byte for each side.
    const QByteArray t = readAt(dev, app0.position + 14, 2);
    if (t.size() == 2) {
      thumbnailWidth = uchar(t[0]);
      thumbnailHeight = uchar(t[1]);
    }
  }
  if (const Marker app13 = marker(0xED); app13.found) {
    app13Length = app13.length;
    // At most 15 bytes, and never past the payload: a segment of length 10 gives 8 bytes.
    app13Identifier = textUntil0(readAt(dev, app13.position + 2, std::min(15, std::max(0, app13.length - 2))));
  }
  if (const Marker com = marker(0xFE); com.found) {
    // A comment segment of length 400 is read as 255 bytes.
    const int n = std::min(kCommentBuffer - 1, std::max(0, com.length - 2));
    comment = textUntil0(readAt(dev, com.position + 2, n));
  }
  if (size > 25) {
    // Only offsets above three quarters of the size are searched: size 1000 gives low 750, so FF
    // bytes are tested at 751 to 998.
    const qint64 low = qint64(std::llround(0.75 * double(size)));
    // Backwards in blocks; a block overlaps the next by one byte so a pair across them is seen.
    constexpr qint64 kBlock = 64 * 1024;
    qint64 hi = size - 2;  // highest offset of an FF byte to test
    while (hi > low) {
      const qint64 lo = std::max(low + 1, hi - kBlock + 1);
      // Two bytes more than the span are read, so the byte after hi is there to pair with an FF at
      // hi.
      const QByteArray d = readAt(dev, lo, hi - lo + 2);
      bool found = false;
      // The start is capped by the bytes actually read, in case the read was short.
      for (qint64 pos = std::min(hi, lo + qint64(d.size()) - 2); pos >= lo; --pos) {
        const qint64 i = pos - lo;
        if (uchar(d[i]) == 0xFF && uchar(d[i + 1]) == 0xD9) {
          // The stored position is that of the D9 byte.
          markers[0xD9] = {true, pos + 1, 0};
          found = true;
          break;
        }
      }
      // The search ends at the highest match, or when a short read means the data ran out.
      if (found || d.size() < hi - lo + 2) break;
      hi = lo - 1;
    }
  }
}

}  // namespace vantorim::fileinfo
