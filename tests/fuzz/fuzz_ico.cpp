// Fuzzes the icon file reader and the icon and bitmap writers on what it finds.

#include "core/formats/IconReader.h"
#include "core/formats/IconWriter.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const auto r = vantorim::formats::readIcoFile(buffer);
  if (r.icons.size() > 1) std::abort();
  for (const auto& icon : r.icons) {
    if (!icon.image.isValid()) std::abort();
    const QByteArray ico = vantorim::formats::encodeIconFile(icon.image);
    if (icon.image.isPng()) {
      // Kept as its bytes: no bitmap, and the icon file holds them unchanged.
      if (!vantorim::formats::encodeBitmapFile(icon.image).isEmpty()) std::abort();
      const auto back = vantorim::formats::pngIconImage(ico.mid(22));
      if (!back || back->png != icon.image.png || back->width != icon.image.width) std::abort();
      continue;
    }
    if (vantorim::formats::encodeBitmapFile(icon.image).size() < 54) std::abort();
    const auto back = vantorim::formats::decodeIconBitmap(ico.mid(22));
    if (!back || back->color.size() != icon.image.color.size()) std::abort();
  }
  return 0;
}
