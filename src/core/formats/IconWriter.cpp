/*
 * Turns an IconImage into the bytes of a one-image icon file or a 24-bit bitmap file, and saves
 * such images through a journaled run. classifyIconDepth picks the smallest depth, 1, 4, 8, 24 or
 * 32 bits, and the palette that hold the image's colours, and encodeIconFile writes those bits
 * bottom-up after the directory, header and palette, followed by the AND mask. A PNG image is
 * wrapped unchanged instead. saveIconFiles encodes every target first and plans the steps: a
 * folder, new files and rewrites of existing files. It then begins the "icons" journal and runs
 * the steps, settling per image which was saved and why the others were not.
 */
#include "core/formats/IconWriter.h"

#include "core/common/LogCategories.h"
#include "core/formats/ByteSource.h"
#include "core/common/WholeFileRewrite.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"

#include <QDir>
#include <QSet>

#include <QFileInfo>

#include <algorithm>
#include <unordered_map>

namespace vantorim::formats {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
// The 8-bit palette keeps the first ten static colours at 0-9 and the last ten at 246-255, leaving
// 256 - 20 slots in between.
constexpr int kFreePaletteEntries = 236;  // entries 10 to 245

// Rows padded to 32 bits, e.g. width 20 at 24 bits gives (480 + 31) / 32 = 15 words, or 60 bytes.
int rowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

const std::vector<uint32_t>& standard16Colors() {
  // 0xRRGGBB in the order they take as 4-bit palette indexes.
  static const std::vector<uint32_t> c{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  return c;
}

const std::vector<uint32_t>& staticSystemColors() {
  // Ten colours go to the start of the 8-bit palette and ten to its end.
  static const std::vector<uint32_t> c{
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
      0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  return c;
}

IconDepth classifyIconDepth(const IconImage& image) {
  const auto& std16 = standard16Colors();
  const auto& statics = staticSystemColors();
  int depth = 1;
  std::vector<uint32_t> collected;
  std::unordered_map<uint32_t, bool> known;  // static and collected colours
  for (uint32_t s : statics) known[s] = true;
  // Depth only rises: any alpha gives 32 and stops. Black and white alone stay at 1 bit, any other
  // of the 16 standard colours gives 4, and any colour outside them gives 8. Colours not among the
  // static ones take free slots, and the 237th distinct one gives 24. For example, black, white
  // and 0xFF0000 give 4 bits, while 0xC0DCC0 gives 8 bits without using a free slot. The mask
  // plays no part.
  for (uint32_t px : image.color) {
    if (px >> 24) {
      depth = 32;
      break;
    }
    const uint32_t rgb = px & 0xFFFFFF;
    if (rgb == kBlack || rgb == kWhite) continue;
    if (depth == 1) depth = 4;
    if (std::find(std16.begin(), std16.end(), rgb) != std16.end()) continue;
    if (depth == 4) depth = 8;
    if (known.count(rgb)) continue;
    if (int(collected.size()) == kFreePaletteEntries) {
      depth = 24;
      break;
    }
    collected.push_back(rgb);
    known[rgb] = true;
  }
  IconDepth d;
  d.bitsPerPixel = depth;
  if (depth == 1) d.palette = {kBlack, kWhite};
  if (depth == 4) d.palette = std16;
  if (depth == 8) {
    // Slots that no colour fills stay black.
    d.palette.assign(256, kBlack);
    std::copy(statics.begin(), statics.begin() + 10, d.palette.begin());
    std::copy(collected.begin(), collected.end(), d.palette.begin() + 10);
    std::copy(statics.begin() + 10, statics.end(), d.palette.begin() + 246);
  }
  return d;
}

QByteArray encodeIconFile(const IconImage& image) {
  if (!image.isValid()) return {};
  if (image.isPng()) {
    // The PNG image stored unchanged, as icon files have allowed since Vista.
    QByteArray out(22, '\0');
    putLe16(out, 2, 1);
    putLe16(out, 4, 1);
    out[6] = char(image.width >= 256 ? 0 : image.width);
    out[7] = char(image.height >= 256 ? 0 : image.height);
    putLe16(out, 10, 1);
    putLe16(out, 12, 32);
    putLe32(out, 14, uint32_t(image.png.size()));
    putLe32(out, 18, 22);
    return out + image.png;
  }
  const IconDepth depth = classifyIconDepth(image);
  const int w = image.width;
  const int h = image.height;
  const int bits = depth.bitsPerPixel;
  const int stride = rowBytes(w, bits);
  const int maskStride = rowBytes(w, 1);
  const int paletteSize = int(depth.palette.size());
  const uint32_t colorBytes = uint32_t(stride) * uint32_t(h);
  // Header, palette, colour rows and mask rows; e.g. 32 x 32 at 4 bits gives 40 + 64 + 512 + 128 =
  // 744 bytes, then 22 more for the directory.
  const uint32_t imageBytes = 40 + 4 * uint32_t(paletteSize) + colorBytes + uint32_t(maskStride) * uint32_t(h);

  QByteArray out(22 + qsizetype(imageBytes), '\0');
  putLe16(out, 0, 0);
  putLe16(out, 2, 1);
  putLe16(out, 4, 1);
  // One byte each, so 256 becomes 0 as icon directories expect. The colour count is 2 or 16 for
  // the paletted depths below 8 bits and 0 otherwise.
  out[6] = char(w & 0xFF);
  out[7] = char(h & 0xFF);
  out[8] = char(bits == 1 ? 2 : bits == 4 ? 16 : 0);
  out[9] = 0;
  putLe16(out, 10, 1);
  putLe16(out, 12, uint32_t(bits));
  putLe32(out, 14, imageBytes);
  putLe32(out, 18, 22);

  const qsizetype hdr = 22;
  putLe32(out, hdr, 40);
  putLe32(out, hdr + 4, uint32_t(w));
  // Twice the real height: the low byte alone would give 0 for 256-pixel icons.
  putLe32(out, hdr + 8, uint32_t(2 * h));
  putLe16(out, hdr + 12, 1);
  putLe16(out, hdr + 14, uint32_t(bits));
  putLe32(out, hdr + 16, 0);
  putLe32(out, hdr + 20, colorBytes);
  // Colours used and colours important are both the palette's size; compression 0 means
  // uncompressed.
  putLe32(out, hdr + 32, uint32_t(paletteSize));
  putLe32(out, hdr + 36, uint32_t(paletteSize));
  qsizetype at = hdr + 40;
  for (uint32_t c : depth.palette) {
    out[at] = char(c & 0xFF);
    out[at + 1] = char((c >> 8) & 0xFF);
    out[at + 2] = char((c >> 16) & 0xFF);
    out[at + 3] = 0;
    at += 4;
  }
  std::unordered_map<uint32_t, int> indexOf;
  // Filled from the end so that a colour listed twice, such as black in the unused 8-bit slots and
  // at index 0, maps to its lowest index; a colour not found writes index 0.
  for (int i = paletteSize - 1; i >= 0; --i) indexOf[depth.palette[size_t(i)]] = i;

  const qsizetype colorAt = at;
  const qsizetype maskAt = colorAt + qsizetype(colorBytes);
  for (int row = 0; row < h; ++row) {
    // The buffer starts zeroed, so packed indexes and mask bits are ORed in. Rows are written
    // bottom-up, matching the positive height.
    const int y = h - 1 - row;  // bottom-up
    char* line = out.data() + colorAt + qsizetype(stride) * row;
    char* mline = out.data() + maskAt + qsizetype(maskStride) * row;
    for (int x = 0; x < w; ++x) {
      const uint32_t px = image.pixel(x, y);
      const uint32_t rgb = px & 0xFFFFFF;
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const auto it = indexOf.find(rgb);
          const int idx = it == indexOf.end() ? 0 : it->second;
          const int perByte = 8 / bits;
          const int shift = 8 - bits * (x % perByte + 1);
          line[x / perByte] = char(uint8_t(line[x / perByte]) | uint8_t(idx << shift));
          break;
        }
        case 24:
          line[3 * x] = char(rgb & 0xFF);
          line[3 * x + 1] = char((rgb >> 8) & 0xFF);
          line[3 * x + 2] = char((rgb >> 16) & 0xFF);
          break;
        // Reached only at 32 bits: B, G, R, alpha.
        default:
          line[4 * x] = char(px & 0xFF);
          line[4 * x + 1] = char((px >> 8) & 0xFF);
          line[4 * x + 2] = char((px >> 16) & 0xFF);
          line[4 * x + 3] = char((px >> 24) & 0xFF);
          break;
      }
      // Mask bits are packed from the high bit, so x = 0 sets 0x80.
      if (image.masked(x, y)) mline[x / 8] = char(uint8_t(mline[x / 8]) | uint8_t(0x80 >> (x % 8)));
    }
  }
  return out;
}

QByteArray encodeBitmapFile(const IconImage& image) {
  // A PNG image has no decoded pixels here to draw.
  if (!image.isValid() || image.isPng()) return {};
  const int w = image.width;
  const int h = image.height;
  const int stride = rowBytes(w, 24);
  const uint32_t pixelBytes = uint32_t(stride) * uint32_t(h);
  // 14-byte file header plus 40-byte info header, after which the pixel rows start.
  QByteArray out(54 + qsizetype(pixelBytes), '\0');
  out[0] = 'B';
  out[1] = 'M';
  putLe32(out, 2, 54 + pixelBytes);
  putLe32(out, 10, 54);
  putLe32(out, 14, 40);
  putLe32(out, 18, uint32_t(w));
  // A positive height makes the rows bottom-up, and 2835 pixels per metre sets both resolutions.
  putLe32(out, 22, uint32_t(h));
  putLe16(out, 26, 1);
  putLe16(out, 28, 24);
  putLe32(out, 34, pixelBytes);
  putLe32(out, 38, 2835);  // 72 dots per inch
  putLe32(out, 42, 2835);
  // One pixel with alpha makes the whole image be blended and its mask ignored.
  const bool alphaImage = std::any_of(image.color.begin(), image.color.end(), [](uint32_t p) { return p >> 24; });
  for (int row = 0; row < h; ++row) {
    const int y = h - 1 - row;
    char* line = out.data() + 54 + qsizetype(stride) * row;
    for (int x = 0; x < w; ++x) {
      const uint32_t px = image.pixel(x, y);
      uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      const uint32_t a = px >> 24;
      if (alphaImage) {
        // Blended over the white background.
        r = (r * a + 255 * (255 - a)) / 255;
        g = (g * a + 255 * (255 - a)) / 255;
        b = (b * a + 255 * (255 - a)) / 255;
      } else if (image.masked(x, y)) {
        // Mask bit set: the white background, inverted by the colour bits.
        r ^= 0xFF;
        g ^= 0xFF;
        b ^= 0xFF;
      }
      line[3 * x] = char(b);
      line[3 * x + 1] = char(g);
      line[3 * x + 2] = char(r);
    }
  }
  return out;
}

namespace {

// The bytes of the file of `image`, or why it cannot be written.
QByteArray encodedFile(const QString& path, const IconImage& image, IconFileType type, QString& error) {
  // An empty result with `error` set is what the caller reads as "not encoded".
  if (QFileInfo(path).fileName().size() <= 3) {
    error = QStringLiteral("file name too short: %1").arg(path);
    return {};
  }
  if (!image.isValid()) {
    error = QStringLiteral("the icon has no image");
    return {};
  }
  if (type == IconFileType::Bitmap && image.isPng()) {
    error = QStringLiteral("the icon's image is PNG-compressed; it can be saved as an icon file (.ico) only");
    return {};
  }
  return type == IconFileType::Icon ? encodeIconFile(image) : encodeBitmapFile(image);
}

// Saves each image at its path as one run "icons" in the journal: a new file
// is CreatedFile (never replacing one), a file there already is rewritten
// whole (the old one into the trash), the folder `makeFolder` and its missing
// parents are made first (CreatedFolder).
IconSaveRun saveIconFiles(const std::vector<std::pair<QString, const IconImage*>>& targets, IconFileType type,
                          const QString& makeFolder, const common::RunHooks& hooks) {
  IconSaveRun out;
  out.icons.resize(targets.size());
  std::vector<QByteArray> bytes(targets.size());
  QList<common::RunStep> steps;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const QString& path = targets[i].first;
    out.icons[i].path = path;
    bytes[i] = encodedFile(path, *targets[i].second, type, out.icons[i].error);
    // A target that failed to encode gets no step, and its error is already set.
    if (bytes[i].isEmpty()) continue;
    if (platform::entryExists(path)) {
      if (const platform::OpResult planned = common::appendRewriteSteps(steps, path, qsizetype(i)); !planned)
        out.icons[i].error = planned.error;
      continue;
    }
    common::RunStep step;
    step.kind = common::ChangeKind::CreatedFile;
    step.from = path;
    step.item = qsizetype(i);
    step.itemFrom = path;
    step.itemTo = path;
    steps << step;
  }
  // Folder steps go first, so the folder exists before any file is created in it; they are added
  // only when something is to be saved.
  if (!steps.isEmpty() && !makeFolder.isEmpty()) steps = common::stepsToMakeFolder(makeFolder) + steps;
  // Gives `why` to every item that has a step and no error yet.
  const auto failAll = [&](const QString& why) {
    for (const common::RunStep& s : steps)
      if (s.item >= 0 && out.icons[std::size_t(s.item)].error.isEmpty()) out.icons[std::size_t(s.item)].error = why;
  };
  if (steps.isEmpty()) return out;
  common::RunRecorder journal;
  // The journal is tied to the folder being made, or else to the folder of the first step's file.
  if (const platform::OpResult begun = journal.begin(QStringLiteral("icons"), {makeFolder.isEmpty() ? platform::splitLastComponent(steps.front().from).first : makeFolder}); !begun) {
    out.journalRefused = true;
    out.journalError = begun.error;
    failAll(QStringLiteral("not saved: the journal cannot be written (%1)").arg(begun.error));
    return out;
  }
  std::vector<bool> saved(targets.size(), false);
  // WholeFileRewrite's writer is told only the path, so `current` carries which item's bytes to
  // write; it is set just before each rewrite.
  qsizetype current = -1;
  common::WholeFileRewrite rewrite([&](const QString&, platform::SafeFileWriter& file) {
    return file.write(bytes[std::size_t(current)]) ? platform::OpResult::success()
                                                   : platform::OpResult::failure(file.error());
  });
  common::RunExecution exec;
  exec.steps = steps;
  exec.itemCount = steps.size();
  exec.journal = &journal;
  exec.act = [&](common::RunStep& step) -> platform::OpResult {
    if (step.kind == common::ChangeKind::CreatedFolder) return platform::makeFolder(step.from);
    platform::OpResult r;
    if (step.group >= 0) {
      current = step.item;
      r = rewrite.act(step);
    } else {
      platform::SafeWriteOptions options;
      // A new file must not replace one that appeared after the plan was made.
      options.replaceExisting = false;
      r = platform::writeFileSafely(step.from, bytes[std::size_t(step.item)], options);
      if (!r) r = r.withText(platform::writeFailureText(step.from, r.error));
    }
    // An item counts as saved only when its last step succeeds.
    if (r && step.lastOfItem) saved[std::size_t(step.item)] = true;
    return r;
  };
  exec.revert = [&](const common::RunStep& step) { return rewrite.revert(step); };
  common::RunHooks h = hooks;
  h.onFailure = [&](const common::ItemFailure& f) {
    // A failure at an image's path goes to that image alone. A failure at makeFolder goes to every
    // image not yet saved and without an error. The caller's hook is then still called.
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (!saved[i] && out.icons[i].error.isEmpty() && (targets[i].first == f.oldPath || f.oldPath == makeFolder)) {
        out.icons[i].error = f.reason;
        if (targets[i].first == f.oldPath) break;
      }
    if (hooks.onFailure) hooks.onFailure(f);
  };
  const LogArea logArea(lcFormats);
  const common::RunOutcome done = common::executeRun(exec, h);
  out.journalRun = done.journalRun;
  out.cancelled = done.cancelled;
  if (done.stoppedByLog) {
    out.stoppedByJournal = true;
    out.journalError = done.logError;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Images that were encoded and planned but neither saved nor failed were cut off by the
    // journal or by cancelling.
    if (saved[i] || !out.icons[i].error.isEmpty() || bytes[i].isEmpty()) continue;
    out.icons[i].error = done.stoppedByLog ? QStringLiteral("not saved: the journal cannot be written (%1)").arg(done.logError)
                                           : QStringLiteral("not saved: the run was cancelled");
  }
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (!saved[i]) out.icons[i].path.clear();
  return out;
}

}  // namespace

int IconSaveRun::failed() const {
  return int(std::count_if(icons.begin(), icons.end(), [](const IconSave& s) { return !s.error.isEmpty(); }));
}

bool writeIconFile(const QString& path, const IconImage& image, QString& error) {
  // One target, no folder to make and no hooks, so the only item's error is the whole answer.
  const IconSaveRun r = saveIconFiles({{path, &image}}, IconFileType::Icon, {}, {});
  error = r.icons.front().error;
  return error.isEmpty();
}

bool writeBitmapFile(const QString& path, const IconImage& image, QString& error) {
  const IconSaveRun r = saveIconFiles({{path, &image}}, IconFileType::Bitmap, {}, {});
  error = r.icons.front().error;
  return error.isEmpty();
}

IconSaveRun saveIconsNumbered(const std::vector<IconImage>& icons, const QString& folder, IconFileType type,
                              const common::RunHooks& hooks) {
  const QString ext = type == IconFileType::Icon ? QStringLiteral("ico") : QStringLiteral("bmp");
  const QString base = QDir::cleanPath(folder);
  std::vector<std::pair<QString, const IconImage*>> targets;
  QSet<QString> taken;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    QString path;
    // Starts at the image's own index and steps past names already on disk or given to an earlier
    // image of this call. For example, with 1.ico present, images 0 and 1 get 0.ico and 2.ico.
    for (int n = int(i);; ++n) {
      path = QStringLiteral("%1/%2.%3").arg(base).arg(n).arg(ext);
      if (!taken.contains(path) && !QFileInfo::exists(path)) break;
    }
    taken.insert(path);
    targets.emplace_back(path, &icons[i]);
  }
  // The cleaned folder is passed as makeFolder, so its creation becomes a step of the same run.
  return saveIconFiles(targets, type, base, hooks);
}

QString firstFreeNumberedPath(const QString& folder, int index, const QString& extension) {
  // Same numbering as saveIconsNumbered, but only files on disk count as taken.
  for (int n = index;; ++n) {
    const QString p = QStringLiteral("%1/%2.%3").arg(folder).arg(n).arg(extension);
    if (!QFileInfo::exists(p)) return p;
  }
}

}  // namespace vantorim::formats
