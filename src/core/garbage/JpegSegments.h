#pragma once
// The byte-level rules of the JPEG tester on any readable device: where the
// image data end, the marker chain of the header, and what a reduction cuts.
// Files are read in blocks, never whole.

#include <QIODevice>
#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <vector>

#include <QString>

namespace vantorim::garbage {

// Files of this size or less are damaged and never changed.
constexpr qint64 kSmallestJpeg = 25;

// size × 0.75 rounded to the nearest integer, ties to even.
qint64 threeQuartersRounded(qint64 size);

// The end of the image data (the position after the end-of-image marker
// 0xFF 0xD9), searched from the end of the file down to the last quarter:
// positions size − 2 down to threeQuartersRounded(size) + 1. Empty when the
// file is too small or no marker stands there.
std::optional<qint64> findImageEnd(QIODevice& device, qint64 size);

// Same search with a lower bound of its own: positions size − 2 down to
// `lowest`.
std::optional<qint64> findImageEndFrom(QIODevice& device, qint64 size, qint64 lowest);

struct JpegSegment {
  qint64 offset = 0;  // position of the 0xFF marker byte
  qint64 length = 0;  // the length field: two length bytes and the payload
  quint8 marker = 0;  // the marker code (0xE1 for APP1, ...)
  qint64 total() const { return length + 2; }
  qint64 end() const { return offset + total(); }
};

// The segments of a JPEG file from the start-of-image marker up to and
// including the start of scan, walked by their length fields: so bytes 0xFF
// 0xFE or 0xFF 0xE1 inside tables, thumbnails or pixel data are never taken
// for markers.
struct MarkerChain {
  std::vector<JpegSegment> segments;
  qint64 scanStart = 0;  // offset of the start-of-scan segment
};

// Empty with `why` set when the file does not start with the start-of-image
// marker, a segment reaches past the end, a marker is malformed or no start
// of scan follows.
std::optional<MarkerChain> readMarkerChain(QIODevice& device, qint64 size, QString* why = nullptr);

// What a reduction removes from a file: whole segments and the data after
// the end of the image.
struct JpegReductionPlan {
  std::vector<JpegSegment> removed;  // in file order
  qint64 keepUpTo = 0;               // the new file ends here (before the removals)
  qint64 saved(qint64 size) const {
    qint64 n = size - keepUpTo;
    for (const JpegSegment& s : removed) n += s.total();
    return n;
  }
};

struct JpegReductionChoice {
  bool applicationSegments = false;
  bool comment = false;
  bool trailingData = false;
};

// Plans the three steps in their order on a parsed chain, each on the file
// as the steps before it left it: application segments (repeatedly) and the
// first comment whose marker starts within the first tenth of the file, then
// the data after an end-of-image marker in the last quarter that follows the
// start of scan.
JpegReductionPlan planJpegReduction(QIODevice& device, qint64 size, const MarkerChain& chain,
                                    const JpegReductionChoice& choice);

// Marker codes removed as "entries of graphic programs": APP1, APP2, APP12,
// APP13 and APP14. APP0 (JFIF) is never among them.
inline constexpr std::initializer_list<quint8> kApplicationMarkers = {0xE1, 0xE2, 0xEC, 0xED, 0xEE};
inline constexpr quint8 kCommentMarker = 0xFE;

}  // namespace vantorim::garbage
