/*
 * Reads the facts a search needs from a picture's header: EXIF camera make, model and capture
 * time, the IPTC keyword, caption and by-line lists, and the pixel size. For a JPEG, EXIF and IPTC
 * come from TImgData reading the device, and the size comes from a separate walk over the segment
 * headers that seeks back to offset 2 on its own. For a TIFF, everything comes from the first
 * directory's EXIF info. The `parts` bit mask decides what is read, and fields of parts not read
 * keep whatever the caller put there.
 */
#include "core/fileinfo/PictureFacts.h"

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"

namespace vantorim::fileinfo {

namespace {

// EXIF text usually ends in a NUL. Everything from the first NUL on is dropped, and the rest is
// decoded as Latin-1 and trimmed.
QString textUntil0(const QByteArray& raw) {
  const qsizetype z = raw.indexOf('\0');
  return QString::fromLatin1(z < 0 ? raw : raw.left(z)).trimmed();
}

// A null info leaves `out` unchanged, and `taken` stays as it was when there is no
// DateTimeOriginal tag.
void takeExif(const TImageInfo* info, PictureFacts& out) {
  if (!info) return;
  out.make = info->cameraMake;
  out.model = info->cameraModel;
  if (const TTagEntry* e = info->find(QStringLiteral("DateTimeOriginal"))) out.taken = textUntil0(e->raw);
}

// The frame size from the first frame header before the scan; the payloads of
// other segments are skipped, not read.
bool readFrameSize(QIODevice& dev, int& width, int& height) {
  // Skips the two-byte start-of-image marker. The device is left wherever the walk stopped.
  if (!dev.seek(2)) return false;
  // SOF0 to SOF15, leaving out C4 (Huffman tables), C8 and CC, which share the range but are no
  // frame headers.
  const auto isFrame = [](int m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; };
  // Each pass reads or seeks forward; the guard caps the walk at 1000 segments.
  for (int guard = 0; guard < 1000; ++guard) {
    char c = 0;
    if (!dev.getChar(&c) || uchar(c) != 0xFF) return false;
    // Fill bytes 0xFF before a marker are skipped, so the last byte read is the marker code.
    while (uchar(c) == 0xFF)
      if (!dev.getChar(&c)) return false;
    const int marker = uchar(c);
    // End of image or start of scan before any frame header means the size is not in the header.
    if (marker == 0xD9 || marker == 0xDA) return false;
    // TEM and the RST markers carry no length field.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    const QByteArray len = dev.read(2);
    if (len.size() != 2) return false;
    const int size = uchar(len[0]) << 8 | uchar(len[1]);
    // The length counts its own two bytes, so a value below 2 is malformed.
    if (size < 2) return false;
    if (isFrame(marker)) {
      const QByteArray f = dev.read(5);
      if (f.size() != 5) return false;
      // The frame header holds the sample precision, then height and width big-endian: bytes 08 01
      // E0 02 80 give height 480 and width 640.
      height = uchar(f[1]) << 8 | uchar(f[2]);
      width = uchar(f[3]) << 8 | uchar(f[4]);
      return true;
    }
    // The two length bytes are already read, so only size - 2 payload bytes remain to skip.
    if (!dev.seek(dev.pos() + size - 2)) return false;
  }
  return false;
}

}  // namespace

bool readJpegFacts(QIODevice& device, int parts, PictureFacts& out) {
  bool any = false;
  if (parts & (ppExif | ppIptc)) {
    TImgData img;
    img.readJpeg(device);
    if (parts & ppExif) {
      takeExif(img.exifInfo(), out);
      any = any || img.exifInfo();
    }
    if ((parts & ppIptc) && img.iptcData()) {
      const TIPTCdata& iptc = *img.iptcData();
      out.keywords = iptc.values(QStringLiteral("Keywords"));
      out.captions = iptc.values(QStringLiteral("ImageCaption"));
      out.byLines = iptc.values(QStringLiteral("ByLine"));
      any = true;
    }
  }
  // readFrameSize is written first so `|| any` cannot skip it, and the size is still found when
  // EXIF and IPTC were absent.
  if (parts & ppSize) any = readFrameSize(device, out.width, out.height) || any;
  return any;
}

// ppIptc has no effect here. The result is true whenever the TIFF and its EXIF info were read,
// even if `parts` asks for nothing.
bool readTiffFacts(QIODevice& device, int parts, PictureFacts& out) {
  TImgData img;
  const bool read = img.readTiff(device);
  const TImageInfo* info = img.exifInfo();
  if (!read || !info) return false;
  if (parts & ppExif) takeExif(info, out);
  if (parts & ppSize) {
    // A missing tag gives 0, which PictureFacts treats as unknown.
    const auto number = [info](const char* name) {
      return info->find(QLatin1String(name)) ? int(info->numericValue(QLatin1String(name))) : 0;
    };
    out.width = number("ImageWidth");
    out.height = number("ImageLength");
  }
  return true;
}

}  // namespace vantorim::fileinfo
