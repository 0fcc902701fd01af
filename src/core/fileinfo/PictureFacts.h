#pragma once
// The few facts of a picture that a search asks about, read from its header
// only: a JPEG's segments before the picture data, a TIFF's first block.

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace vantorim::fileinfo {

struct PictureFacts {
  QString make, model;
  QString taken;              // EXIF DateTimeOriginal as written: "YYYY:MM:DD HH:MM:SS"
  int width = 0, height = 0;  // a JPEG's frame size, a TIFF's first directory; 0: unknown
  QStringList keywords, captions, byLines;  // IPTC, one per dataset
};

// Which facts to read; a part not asked for is left empty.
enum PicturePart : int { ppExif = 1, ppIptc = 2, ppSize = 4 };

// False when the data is no JPEG (TIFF) or holds none of the parts asked for.
bool readJpegFacts(QIODevice& device, int parts, PictureFacts& out);
bool readTiffFacts(QIODevice& device, int parts, PictureFacts& out);

}  // namespace vantorim::fileinfo
