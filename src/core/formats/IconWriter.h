#pragma once
// Writing icons as icon files (one image per file, the colour depth chosen
// from the pixels) and as bitmap files, and the numbered names they get.

#include "core/common/RunModel.h"
#include "core/formats/IconImage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace vantorim::formats {

// Colours are 0x00RRGGBB here.
const std::vector<uint32_t>& standard16Colors();
// The 20 static colours of the standard 256-colour system palette: its
// first ten and its last ten entries.
const std::vector<uint32_t>& staticSystemColors();

struct IconDepth {
  int bitsPerPixel = 1;  // 1, 4, 8, 24 or 32
  // The palette written: 2, 16 or 256 entries; empty for 24 and 32 bits.
  std::vector<uint32_t> palette;
};

// The depth class of an icon's colour image and its palette.
IconDepth classifyIconDepth(const IconImage& image);

// The complete icon file of one image.
QByteArray encodeIconFile(const IconImage& image);
// The icon drawn at (0, 0) on a white bitmap of its size, as a 24-bit bitmap
// file; empty for a PNG-compressed image, whose pixels core does not decode.
QByteArray encodeBitmapFile(const IconImage& image);

// Writes the file of one image as a run in the journal ("icons"): a new file,
// or a file there already rewritten whole (the old one into the trash, so
// undo brings it back); on failure nothing is left behind. A file name of 3
// characters or fewer is refused.
bool writeIconFile(const QString& path, const IconImage& image, QString& error);
bool writeBitmapFile(const QString& path, const IconImage& image, QString& error);

enum class IconFileType { Icon, Bitmap };

// One icon of a save: the file written, or why not.
struct IconSave {
  QString path;   // empty when not saved
  QString error;  // empty when saved
};

struct IconSaveRun {
  std::vector<IconSave> icons;  // one per icon given, in order
  qint64 journalRun = 0;        // the run in the journal ("icons"), 0 when none
  bool journalRefused = false;  // the journal could not be begun: nothing was written
  bool stoppedByJournal = false;  // the journal could not be written: the run stopped there
  QString journalError;
  bool cancelled = false;
  int failed() const;
};

// Saves every icon into `folder` as <n>.ico or <n>.bmp, icon i under the
// first free number counting up from i, as one run in the journal ("icons"):
// each file a new one that undo removes, the folder and its missing parents
// made first (undo removes them when empty). Progress and cancel through `hooks`.
IconSaveRun saveIconsNumbered(const std::vector<IconImage>& icons, const QString& folder, IconFileType type,
                              const common::RunHooks& hooks = {});

// folder/<n>.<extension> for the first n counting up from `index` whose file
// does not exist yet. `folder` ends without a slash.
QString firstFreeNumberedPath(const QString& folder, int index, const QString& extension);

}  // namespace vantorim::formats
