#pragma once
// One icon as the system keeps it: a colour image and a 1-bit mask, in
// plain buffers so that core needs no GUI library; or a PNG-compressed image
// kept as its bytes, decoded only where a picture is shown. The buffers are
// shared between copies, so an image used by many icon groups is held once.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace vantorim::formats {

struct IconImage {
  int width = 0;
  int height = 0;
  // 0xAARRGGBB per pixel, rows top-down. The alpha byte is the image's own:
  // zero for images of 24 bits and fewer.
  QList<uint32_t> color;
  // One byte per pixel, rows top-down: 1 where the mask bit is set
  // (the screen shows through), 0 where the colour pixel is drawn.
  QList<uint8_t> mask;
  // Bits per pixel of the image the icon was read from.
  int sourceBitsPerPixel = 0;
  // A PNG-compressed image: its bytes as stored (colour and mask stay empty).
  QByteArray png;

  bool isPng() const { return !png.isEmpty(); }
  bool isValid() const {
    if (width <= 0 || height <= 0) return false;
    if (isPng()) return true;
    return color.size() == qsizetype(width) * height && mask.size() == color.size();
  }
  uint32_t pixel(int x, int y) const { return color[qsizetype(y) * width + x]; }
  bool masked(int x, int y) const { return mask[qsizetype(y) * width + x] != 0; }
};

// An icon found in a file: which file, which place in it and the image the
// 32 x 32 large icon shows.
struct ExtractedIcon {
  QString sourceFile;
  int index = 0;           // 0-based position among the file's icons
  QString resourceName;    // "#<id>" or the resource's name; empty for icon files
  IconImage image;
  // Sizes of all images of the group ("WxH@bpp"), for listing.
  std::vector<QString> groupImages;
};

}  // namespace vantorim::formats
