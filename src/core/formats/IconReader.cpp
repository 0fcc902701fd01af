/*
 * Reads icons either from the resource section of a PE program or library, or from an icon file,
 * and keeps for each icon the one image nearest 32 x 32. readIconsFromFile peeks at the first two
 * bytes and hands the open device to readPeIcons or readIcoFile, then stamps every icon with the
 * path. readPeIcons maps RVAs through PeResources and walks the root directory for the group-icon
 * and icon types. It parses each group's entries, then lets decodeBest try the chooser's
 * candidates best-first, falling back when a decode fails. Decoded images are cached by icon id
 * and counted against one pixel budget for the whole file.
 */
#include "core/formats/IconReader.h"

#include "core/common/LogCategories.h"
#include "core/formats/ByteSource.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include <QFile>

#include <cstdlib>
#include <map>

namespace vantorim::formats {

namespace {

// Caps on hostile input: the side of a decoded bitmap or PNG header, the byte size of one resource
// leaf or icon-file image, the entries read from one resource directory, and the calls to
// directory() over one PeResources object.
constexpr int kMaxIconSide = 1024;
constexpr uint32_t kMaxImageBytes = 16u << 20;
constexpr int kMaxEntriesPerDirectory = 4096;
// Counted across every directory() call of one PeResources, so once it is spent, every later
// lookup returns an empty list.
constexpr int kMaxDirectoryVisits = 20000;
// Decoded pixels of one file at most (1 GB of colour and mask data).
constexpr qint64 kMaxPixelsPerFile = qint64(200) << 20;
// Resource type ids of single icon images and of icon groups in the PE resource tree.
constexpr uint32_t kRtIcon = 3;
constexpr uint32_t kRtGroupIcon = 14;

bool isPng(const QByteArray& data) { return data.startsWith("\x89PNG"); }

// A stored bit count wins; otherwise it comes from the colour count, e.g. an entry with bitCount 0
// and colorCount 16 counts as 4 bits, and any other count, including 0, counts as 8.
int effectiveBits(const IconDirEntry& e) {
  if (e.bitCount > 0) return e.bitCount;
  if (e.colorCount == 2) return 1;
  if (e.colorCount == 16) return 4;
  return 8;
}

QString describe(const IconDirEntry& e) {
  return QStringLiteral("%1x%2@%3").arg(e.width).arg(e.height).arg(effectiveBits(e));
}

// An icon directory stores 256 as 0 in its one-byte width and height, so bytes 0,0 become a 256 x
// 256 entry.
IconDirEntry entryFrom(uint8_t w, uint8_t h, uint8_t colors, uint16_t planes, uint16_t bits,
                       uint32_t bytes) {
  return {w == 0 ? 256 : w, h == 0 ? 256 : h, colors, planes, bits, bytes};
}

// An icon image of either kind: a bitmap decoded, a PNG kept as its bytes.
std::optional<IconImage> decodeIconData(const QByteArray& data) {
  if (isPng(data)) return pngIconImage(data);
  return decodeIconBitmap(data);
}

// Chooses, decodes and on a failed decode falls back to the next best entry.
template <typename Decode>
std::optional<IconImage> decodeBest(const std::vector<IconDirEntry>& entries, std::vector<bool> usable,
                                    Decode decode) {
  // At most one try per entry: each failed decode marks that entry unusable, so the chooser moves
  // to the next best and the loop ends. `usable` is taken by value, so the caller's flags stay as
  // they were.
  for (size_t tries = 0; tries < entries.size(); ++tries) {
    const int i = chooseLargeIconEntry(entries, usable);
    if (i < 0) return std::nullopt;
    if (auto img = decode(i)) return img;
    usable[size_t(i)] = false;
  }
  return std::nullopt;
}

// The resource section of a PE file, read through its RVA mapping.
class PeResources {
public:
  explicit PeResources(const ByteSource& src) : m_src(src) {}

  // Follows the DOS header's pointer at 0x3C to the PE signature, then reads the section count and
  // optional-header size from the COFF header. The optional header's magic (0x10B for PE32, 0x20B
  // for PE32+) fixes where the count of data directories and the directories themselves lie. A
  // count below 3 has no resource slot, and an RVA of 0 means no resources; both return true with
  // the base left at -1, so hasResources() is false and the caller gets no icons and no error.
  bool open(QString& error) {
    if (auto mz = m_src.read(0, 2); !mz || *mz != "MZ") return fail(error, "no MZ header");
    const auto peOff = m_src.u32le(0x3C);
    if (!peOff) return fail(error, "truncated DOS header");
    if (auto sig = m_src.read(*peOff, 4); !sig || *sig != QByteArray("PE\0\0", 4))
      return fail(error, "no PE header");
    const qint64 coff = qint64(*peOff) + 4;
    const auto sections = m_src.u16le(coff + 2);
    const auto optSize = m_src.u16le(coff + 16);
    const qint64 opt = coff + 20;
    const auto magic = m_src.u16le(opt);
    if (!sections || !optSize || !magic) return fail(error, "truncated PE header");
    qint64 countAt = 0, dirs = 0;
    if (*magic == 0x10B) {
      countAt = opt + 92;
      dirs = opt + 96;
    } else if (*magic == 0x20B) {
      countAt = opt + 108;
      dirs = opt + 112;
    } else {
      return fail(error, "unknown optional header");
    }
    const auto count = m_src.u32le(countAt);
    if (!count) return fail(error, "truncated optional header");
    if (*count < 3) return true;  // no resource directory
    // The resource directory is data directory 2, and each directory is 8 bytes, hence +16.
    const auto rva = m_src.u32le(dirs + 16);
    if (!rva) return fail(error, "truncated data directories");
    // Section headers follow the optional header, 40 bytes each, with virtual size, virtual
    // address, raw size and raw pointer at 8, 12, 16 and 20. A truncated table ends the list early
    // instead of failing.
    const qint64 table = opt + *optSize;
    for (int i = 0; i < std::min<int>(*sections, 1024); ++i) {
      const auto s = m_src.read(table + 40 * qint64(i), 40);
      if (!s) break;
      m_sections.push_back({le32(*s, 8), le32(*s, 12), le32(*s, 16), le32(*s, 20)});
    }
    if (*rva == 0) return true;
    // The 16-byte root directory header must be mapped, otherwise the base stays -1 and no
    // resources are read.
    m_base = toOffset(*rva, 16);
    return true;
  }

  bool hasResources() const { return m_base >= 0; }
  qint64 base() const { return m_base; }

  // File offset of `length` bytes at an RVA, or -1 when they do not lie in a section's file data.
  qint64 toOffset(uint32_t rva, uint32_t length) const {
    // Takes the first section whose span, the larger of its virtual and raw size, holds the RVA.
    // For example, with va 0x2000, rawPtr 0x400 and rawSize 0x200, RVA 0x2010 for 16 bytes maps to
    // 0x410, while RVA 0x21F8 for 16 bytes gives -1 because it runs past the raw data. The 64-bit
    // arithmetic keeps rva + length from wrapping.
    for (const auto& s : m_sections) {
      if (rva < s.va) continue;
      const uint64_t rel = uint64_t(rva) - s.va;
      const uint64_t span = std::max(s.virtualSize, s.rawSize);
      if (rel >= span) continue;
      if (rel + length > s.rawSize) return -1;
      const qint64 off = qint64(s.rawPtr) + qint64(rel);
      if (off + qint64(length) > m_src.size()) return -1;
      return off;
    }
    return -1;
  }

  struct Entry {
    uint32_t id = 0;       // valid when !named
    bool named = false;
    QString name;
    bool directory = false;
    uint32_t target = 0;   // offset from the resource base
  };

  // The entries of one directory, within the visit budget.
  std::vector<Entry> directory(uint32_t offset) {
    std::vector<Entry> out;
    if (++m_visits > kMaxDirectoryVisits) return out;
    const auto head = m_src.read(m_base + offset, 16);
    if (!head) return out;
    // The header's named and id entry counts, at 12 and 14, are summed and capped. The 8-byte
    // entries follow the header, and if they cannot all be read, the whole directory comes back
    // empty.
    const int n = std::min(int(le16(*head, 12)) + int(le16(*head, 14)), kMaxEntriesPerDirectory);
    const auto raw = m_src.read(m_base + offset + 16, 8 * qint64(n));
    if (!raw) return out;
    for (int i = 0; i < n; ++i) {
      const uint32_t nameField = le32(*raw, 8 * i);
      const uint32_t dataField = le32(*raw, 8 * i + 4);
      Entry e;
      // A set high bit in the name field means the low 31 bits are an offset from the resource
      // base to a length-prefixed UTF-16 name; otherwise the low 16 bits are the numeric id.
      e.named = nameField & 0x80000000u;
      if (e.named) {
        const uint32_t at = nameField & 0x7FFFFFFFu;
        if (auto len = m_src.u16le(m_base + at)) {
          if (auto chars = m_src.read(m_base + at + 2, qint64(*len) * 2))
            e.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(chars->constData()), *len);
        }
      } else {
        e.id = nameField & 0xFFFF;
      }
      // The high bit of the data field tells a subdirectory from a data leaf; the rest is again
      // relative to the resource base.
      e.directory = dataField & 0x80000000u;
      e.target = dataField & 0x7FFFFFFFu;
      out.push_back(e);
    }
    return out;
  }

  // The data of the first leaf below an entry (languages: the first one).
  std::optional<QByteArray> firstLeaf(const Entry& e, int depth = 0) {
    if (!e.directory) return leafData(e.target);
    // Below a type's entry come the name and then the language level, so two directory levels
    // reach the data. The depth cap also stops directories that point back at themselves.
    if (depth >= 2) return std::nullopt;
    for (const Entry& child : directory(e.target))
      if (auto d = firstLeaf(child, depth + 1)) return d;
    return std::nullopt;
  }

private:
  struct Section {
    uint32_t virtualSize, va, rawSize, rawPtr;
  };

  static bool fail(QString& error, const char* why) {
    error = QString::fromLatin1(why);
    return false;
  }

  std::optional<QByteArray> leafData(uint32_t offset) {
    // A data entry holds the data's RVA at 0 and its size at 4; an empty or oversized leaf, or one
    // not fully in a section's file data, yields nothing.
    const auto leaf = m_src.read(m_base + offset, 16);
    if (!leaf) return std::nullopt;
    const uint32_t rva = le32(*leaf, 0);
    const uint32_t size = le32(*leaf, 4);
    if (size == 0 || size > kMaxImageBytes) return std::nullopt;
    const qint64 at = toOffset(rva, size);
    if (at < 0) return std::nullopt;
    return m_src.read(at, size);
  }

  const ByteSource& m_src;
  std::vector<Section> m_sections;
  qint64 m_base = -1;
  int m_visits = 0;
};

}  // namespace

int chooseLargeIconEntry(const std::vector<IconDirEntry>& entries, const std::vector<bool>& usable) {
  int best = -1;
  // Ranks by distance from 32 x 32 as |w-32| + |h-32|, then by larger area, then by more bits.
  // Because the comparison is strict, the earliest of fully equal entries stays. For example, 16 x
  // 16 and 48 x 48 both lie 32 away and 48 x 48 wins on area, but 24 x 24 (16 away) beats both.
  auto better = [](const IconDirEntry& a, const IconDirEntry& b) {
    const int da = std::abs(a.width - 32) + std::abs(a.height - 32);
    const int db = std::abs(b.width - 32) + std::abs(b.height - 32);
    if (da != db) return da < db;
    if (a.width * a.height != b.width * b.height) return a.width * a.height > b.width * b.height;
    return effectiveBits(a) > effectiveBits(b);
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    // Entries past the end of `usable` count as usable.
    if (i < usable.size() && !usable[i]) continue;
    if (best < 0 || better(entries[i], entries[size_t(best)])) best = int(i);
  }
  return best;
}

std::optional<IconImage> pngIconImage(const QByteArray& data) {
  // Signature, then the IHDR chunk: length 13, "IHDR", width, height, depth, colour type.
  if (data.size() < 33 || !isPng(data) || data.mid(12, 4) != "IHDR") return std::nullopt;
  // Width and height sit at 16 and 20, after the 8-byte signature and the chunk's length and type;
  // bit depth and colour type follow at 24 and 25. Nothing past the header is checked here.
  const uint32_t w = be32(data, 16), h = be32(data, 20);
  if (w == 0 || h == 0 || w > uint32_t(kMaxIconSide) || h > uint32_t(kMaxIconSide)) return std::nullopt;
  const int depth = uint8_t(data[24]);
  int channels = 0;
  switch (uint8_t(data[25])) {
    case 0: channels = 1; break;  // grey
    case 2: channels = 3; break;  // RGB
    case 3: channels = 1; break;  // palette
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default: return std::nullopt;
  }
  IconImage img;
  img.width = int(w);
  img.height = int(h);
  // Bits per sample times channels, e.g. 8-bit RGBA gives 32 and an 8-bit palette image gives 8.
  img.sourceBitsPerPixel = depth * channels;
  img.png = data;
  return img;
}

std::optional<IconImage> decodeIconBitmap(const QByteArray& data) {
  if (data.size() < 40 || isPng(data)) return std::nullopt;
  const uint32_t headerSize = le32(data, 0);
  if (headerSize < 40 || headerSize > uint32_t(data.size())) return std::nullopt;
  // Fields of the bitmap info header: width at 4, height at 8, bit count at 14, compression at 16
  // and colours used at 32.
  const int32_t width = int32_t(le32(data, 4));
  const int32_t fullHeight = int32_t(le32(data, 8));
  const int bits = le16(data, 14);
  const uint32_t compression = le32(data, 16);
  const uint32_t colorsUsed = le32(data, 32);
  // std::abs of INT32_MIN overflows, so that height is rejected first. The stored height covers
  // colour rows plus mask rows, hence the halving; a negative height means rows run top-down.
  if (fullHeight == INT32_MIN) return std::nullopt;
  const bool topDown = fullHeight < 0;
  const int height = std::abs(fullHeight) / 2;
  if (width <= 0 || width > kMaxIconSide || height <= 0 || height > kMaxIconSide) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  // Only uncompressed data, or bit-field data at 16 or 32 bits, is accepted.
  if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return std::nullopt;

  qsizetype at = headerSize;
  // With a bare 40-byte header, three 4-byte bit-field masks follow it and are stepped over; the
  // pixels below are read in the fixed 5-5-5 and 8-8-8-8 layouts.
  if (compression == 3 && headerSize == 40) at += 12;  // the three bit-field masks
  std::vector<uint32_t> palette;
  if (bits <= 8) {
    uint32_t n = 1u << bits;
    // The palette has 2^bits entries unless a smaller non-zero colours-used count trims it; each
    // entry is stored as B, G, R, reserved and kept as 0x00RRGGBB.
    if (colorsUsed != 0 && colorsUsed < n) n = colorsUsed;
    if (at + qsizetype(n) * 4 > data.size()) return std::nullopt;
    for (uint32_t i = 0; i < n; ++i) {
      const qsizetype p = at + qsizetype(i) * 4;
      palette.push_back((uint32_t(uint8_t(data[p + 2])) << 16) | (uint32_t(uint8_t(data[p + 1])) << 8) |
                        uint8_t(data[p]));
    }
    at += qsizetype(n) * 4;
  }
  // Rows are padded to 4 bytes: width 32 at 4 bits gives 16 bytes, and the 1-bit mask of a
  // 20-pixel row gives 4.
  const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
  const qsizetype maskStride = ((qsizetype(width) + 31) / 32) * 4;
  if (at + stride * height > data.size()) return std::nullopt;
  const qsizetype maskAt = at + stride * height;
  // The AND mask after the colour rows may be missing only at 32 bits; the mask then stays all
  // zero, so every pixel is drawn.
  const bool hasMask = maskAt + maskStride * height <= data.size();
  if (!hasMask && bits != 32) return std::nullopt;

  IconImage img;
  img.width = width;
  img.height = height;
  img.sourceBitsPerPixel = bits;
  img.color.resize(qsizetype(width) * height);
  img.mask.fill(0, img.color.size());
  const auto* d = reinterpret_cast<const uint8_t*>(data.constData());
  for (int row = 0; row < height; ++row) {
    // Stored rows run bottom-up unless the height was negative; mask rows are read in the same
    // order.
    const int y = topDown ? row : height - 1 - row;
    const uint8_t* line = d + at + stride * row;
    for (int x = 0; x < width; ++x) {
      uint32_t c = 0;
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const int perByte = 8 / bits;
          // Pixels are packed from the high bits down: at 4 bits, x = 0 uses shift 4 and x = 1
          // uses shift 0. An index past a short palette gives black.
          const int shift = 8 - bits * (x % perByte + 1);
          const uint32_t idx = (line[x / perByte] >> shift) & ((1u << bits) - 1);
          c = idx < palette.size() ? palette[idx] : 0;
          break;
        }
        case 16: {
          const uint32_t v = line[2 * x] | (uint32_t(line[2 * x + 1]) << 8);
          // Each 5-bit channel is widened by repeating its top bits, so 31 becomes 255 and 16
          // becomes 132; bit 15 is not used.
          auto scale = [](uint32_t five) { return (five << 3) | (five >> 2); };
          c = (scale((v >> 10) & 31) << 16) | (scale((v >> 5) & 31) << 8) | scale(v & 31);
          break;
        }
        // Bytes are stored B, G, R; only 32-bit data carries its alpha into the pixel.
        case 24: c = (uint32_t(line[3 * x + 2]) << 16) | (uint32_t(line[3 * x + 1]) << 8) | line[3 * x]; break;
        case 32:
          c = (uint32_t(line[4 * x + 3]) << 24) | (uint32_t(line[4 * x + 2]) << 16) |
              (uint32_t(line[4 * x + 1]) << 8) | line[4 * x];
          break;
      }
      img.color[qsizetype(y) * width + x] = c;
      if (hasMask) {
        const uint8_t* mline = d + maskAt + maskStride * row;
        img.mask[qsizetype(y) * width + x] = (mline[x / 8] >> (7 - x % 8)) & 1;
      }
    }
  }
  return img;
}

IconReadResult readPeIcons(QIODevice& file) {
  IconReadResult result;
  const ByteSource src(file);
  PeResources res(src);
  if (!res.open(result.error)) return result;
  if (!res.hasResources()) return result;

  using Entry = PeResources::Entry;
  std::vector<Entry> groups;
  std::map<uint32_t, Entry> images;  // RT_ICON by id
  for (const Entry& type : res.directory(0)) {
    if (type.named || !type.directory) continue;
    // Only the first icon-group and the first icon type directories are used. Among icon images,
    // emplace keeps the first entry of a repeated id.
    if (type.id == kRtGroupIcon && groups.empty()) {
      groups = res.directory(type.target);
    } else if (type.id == kRtIcon && images.empty()) {
      for (const Entry& e : res.directory(type.target))
        if (!e.named) images.emplace(e.id, e);
    }
  }
  int index = 0;
  qint64 pixels = 0;
  // Images shared by several groups are decoded once and held once.
  std::map<uint16_t, std::optional<IconImage>> decoded;
  for (const Entry& g : groups) {
    // Checked before each group, so once decoded pixels pass the budget, every remaining group is
    // counted as skipped.
    if (pixels > kMaxPixelsPerFile) {
      ++result.skipped;
      continue;
    }
    const auto data = res.firstLeaf(g);
    // A group's data starts with reserved, type (1 for icons) and count, followed by 14-byte
    // entries: width, height, colours, reserved, planes at 4, bits at 6, byte size at 8 and icon
    // id at 12.
    if (!data || data->size() < 6 || le16(*data, 2) != 1) {
      ++result.skipped;
      continue;
    }
    const int count = le16(*data, 4);
    std::vector<IconDirEntry> entries;
    std::vector<uint16_t> ids;
    std::vector<bool> usable;
    // Stops at the stated count or at the end of the data, whichever comes first.
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= data->size(); ++i) {
      const qsizetype p = 6 + 14 * i;
      entries.push_back(entryFrom(uint8_t((*data)[p]), uint8_t((*data)[p + 1]), uint8_t((*data)[p + 2]),
                                  le16(*data, p + 4), le16(*data, p + 6), le32(*data, p + 8)));
      ids.push_back(le16(*data, p + 12));
      // An entry whose id has no icon image cannot be chosen but is still listed in groupImages.
      usable.push_back(images.count(ids.back()) != 0);
    }
    auto img = decodeBest(entries, usable, [&](int i) -> std::optional<IconImage> {
      const uint16_t id = ids[size_t(i)];
      // The chooser returns only usable entries, whose ids are keys of `images`. Failed decodes
      // are cached too, so another group that lists the same id does not retry them.
      if (const auto it = decoded.find(id); it != decoded.end()) return it->second;
      const auto data = res.firstLeaf(images.at(id));
      std::optional<IconImage> image = data ? decodeIconData(*data) : std::nullopt;
      // Only pixels decoded anew count against the limit.
      if (image && !image->isPng()) pixels += qint64(image->width) * image->height;
      decoded.emplace(id, image);
      return image;
    });
    if (!img) {
      ++result.skipped;
      continue;
    }
    ExtractedIcon icon;
    // Counts only icons that were read, so a skipped group leaves no gap in the indexes.
    icon.index = index++;
    icon.resourceName = g.named ? g.name : QStringLiteral("#%1").arg(g.id);
    icon.image = std::move(*img);
    for (const auto& e : entries) icon.groupImages.push_back(describe(e));
    result.icons.push_back(std::move(icon));
  }
  return result;
}

IconReadResult readIcoFile(QIODevice& file) {
  IconReadResult result;
  const ByteSource src(file);
  const auto head = src.read(0, 6);
  // An icon file starts with reserved 0, type 1 and a non-zero image count; its 16-byte entries
  // carry the image's byte size at 8 and its file offset at 12.
  if (!head || le16(*head, 0) != 0 || le16(*head, 2) != 1 || le16(*head, 4) == 0) {
    result.error = QStringLiteral("not an icon file");
    return result;
  }
  const int count = le16(*head, 4);
  std::vector<IconDirEntry> entries;
  std::vector<uint32_t> offsets;
  for (int i = 0; i < count; ++i) {
    const auto e = src.read(6 + 16 * qint64(i), 16);
    // A directory cut short keeps the entries read so far; only none at all is an error.
    if (!e) break;
    entries.push_back(entryFrom(uint8_t((*e)[0]), uint8_t((*e)[1]), uint8_t((*e)[2]), le16(*e, 4),
                                le16(*e, 6), le32(*e, 8)));
    offsets.push_back(le32(*e, 12));
  }
  if (entries.empty()) {
    result.error = QStringLiteral("truncated icon directory");
    return result;
  }
  std::vector<bool> usable(entries.size(), true);
  for (size_t i = 0; i < entries.size(); ++i)
    usable[i] = entries[i].bytes > 0 && entries[i].bytes <= kMaxImageBytes;
  auto img = decodeBest(entries, usable, [&](int i) -> std::optional<IconImage> {
    const auto data = src.read(offsets[size_t(i)], entries[size_t(i)].bytes);
    return data ? decodeIconData(*data) : std::nullopt;
  });
  if (!img) {
    // An icon file yields one icon at most, so a failure counts as one skipped icon, with index 0
    // and no resource name.
    result.skipped = 1;
    return result;
  }
  ExtractedIcon icon;
  icon.image = std::move(*img);
  for (const auto& e : entries) icon.groupImages.push_back(describe(e));
  result.icons.push_back(std::move(icon));
  return result;
}

IconReadResult readIconsFromFile(const QString& path) {
  QFile f;
  QString why;
  if (!platform::openForReading(f, path, &why)) {
    IconReadResult r;
    r.error = QStringLiteral("cannot open: %1").arg(why);
    qCInfo(lcFormats) << "icons of" << platform::displayPath(path) << "not read:" << r.error;
    return r;
  }
  // peek() leaves the read position alone; each reader then reads by offset through ByteSource.
  const QByteArray magic = f.peek(2);
  IconReadResult r = magic == "MZ" ? readPeIcons(f) : readIcoFile(f);
  if (!r.error.isEmpty())
    qCInfo(lcFormats) << "icons of" << platform::displayPath(path) << "not read:" << r.error;
  for (auto& icon : r.icons) icon.sourceFile = path;
  return r;
}

}  // namespace vantorim::formats
