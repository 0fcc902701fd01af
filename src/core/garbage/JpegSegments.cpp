#include "core/garbage/JpegSegments.h"

#include <QByteArray>

#include <algorithm>

namespace vantorim::garbage {

namespace {
constexpr qint64 kBlock = 64 * 1024;

bool readAt(QIODevice& device, qint64 offset, char* buffer, qint64 len) {
  if (!device.seek(offset)) return false;
  qint64 got = 0;
  while (got < len) {
    const qint64 n = device.read(buffer + got, len - got);
    if (n <= 0) return false;
    got += n;
  }
  return true;
}
}  // namespace

qint64 threeQuartersRounded(qint64 size) {
  // 3·size = 4q + r exactly; r = 2 is the tie.
  const qint64 q = size / 4 * 3 + (size % 4) * 3 / 4;
  const qint64 r = (size % 4) * 3 % 4;
  if (r == 3 || (r == 2 && (q % 2) != 0)) return q + 1;
  return q;
}

std::optional<qint64> findImageEnd(QIODevice& device, qint64 size) {
  if (size <= kSmallestJpeg) return std::nullopt;
  return findImageEndFrom(device, size, threeQuartersRounded(size) + 1);
}

std::optional<qint64> findImageEndFrom(QIODevice& device, qint64 size, qint64 lowest) {
  lowest = std::max<qint64>(lowest, 0);
  qint64 high = size;  // bytes [low, high) are examined per block, top down
  QByteArray buf;
  while (high - 1 > lowest) {
    const qint64 low = std::max(lowest, high - kBlock);
    buf.resize(high - low);
    if (!readAt(device, low, buf.data(), high - low)) return std::nullopt;
    for (qint64 p = high - 2; p >= low; --p) {
      if (static_cast<quint8>(buf[p - low]) == 0xFF && static_cast<quint8>(buf[p - low + 1]) == 0xD9)
        return p + 2;
    }
    // The next block ends one byte into this one, so a marker across the
    // boundary is seen.
    high = low + 1;
  }
  return std::nullopt;
}

std::optional<MarkerChain> readMarkerChain(QIODevice& device, qint64 size, QString* why) {
  const auto fail = [&](const char* reason) -> std::optional<MarkerChain> {
    if (why) *why = QString::fromLatin1(reason);
    return std::nullopt;
  };
  char head[2];
  if (size < 4 || !readAt(device, 0, head, 2) || quint8(head[0]) != 0xFF || quint8(head[1]) != 0xD8)
    return fail("no start-of-image marker");
  MarkerChain chain;
  qint64 pos = 2;
  for (;;) {
    char m[2];
    if (pos + 2 > size || !readAt(device, pos, m, 2)) return fail("the header ends before the start of scan");
    if (quint8(m[0]) != 0xFF) return fail("a segment does not start with a marker");
    quint8 code = quint8(m[1]);
    // Fill bytes: any number of 0xFF before a marker code.
    qint64 markerAt = pos;
    while (code == 0xFF) {
      ++pos;
      markerAt = pos;
      if (pos + 2 > size || !readAt(device, pos, m, 2)) return fail("the header ends before the start of scan");
      code = quint8(m[1]);
    }
    if (code == 0x00 || code == 0xD8) return fail("a malformed marker");
    if (code == 0xD9) return fail("the image ends before its start of scan");
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {  // markers without a length
      pos = markerAt + 2;
      continue;
    }
    char len[2];
    if (markerAt + 4 > size || !readAt(device, markerAt + 2, len, 2))
      return fail("a segment reaches past the end of the file");
    const qint64 L = (qint64(quint8(len[0])) << 8) | quint8(len[1]);
    if (L < 2) return fail("a segment with an impossible length");
    const JpegSegment seg{markerAt, L, code};
    if (seg.end() > size) return fail("a segment reaches past the end of the file");
    chain.segments.push_back(seg);
    if (code == 0xDA) {
      chain.scanStart = markerAt;
      return chain;
    }
    pos = seg.end();
  }
}

JpegReductionPlan planJpegReduction(QIODevice& device, qint64 size, const MarkerChain& chain,
                                    const JpegReductionChoice& choice) {
  JpegReductionPlan plan;
  plan.keepUpTo = size;
  std::vector<bool> gone(chain.segments.size(), false);
  qint64 current = size;  // length of the file after the removals so far
  // Offset of a segment in the file as the removals so far left it.
  const auto shiftedOffset = [&](size_t k) {
    qint64 off = chain.segments[k].offset;
    for (size_t j = 0; j < k; ++j)
      if (gone[j]) off -= chain.segments[j].total();
    return off;
  };
  // The first segment of one of `markers` that starts within the first tenth.
  const auto firstWithin = [&](std::initializer_list<quint8> markers) -> std::optional<size_t> {
    const qint64 limit = current / 10;
    for (size_t k = 0; k < chain.segments.size(); ++k) {
      if (gone[k]) continue;
      if (shiftedOffset(k) >= limit) return std::nullopt;
      const quint8 code = chain.segments[k].marker;
      if (std::find(markers.begin(), markers.end(), code) != markers.end()) return k;
    }
    return std::nullopt;
  };
  const auto remove = [&](size_t k) {
    gone[k] = true;
    current -= chain.segments[k].total();
  };
  if (choice.applicationSegments)
    while (const auto k = firstWithin(kApplicationMarkers)) remove(*k);
  if (choice.comment)
    if (const auto k = firstWithin({kCommentMarker})) remove(*k);
  qint64 removedBytes = size - current;
  if (choice.trailingData && current > kSmallestJpeg) {
    // The last quarter of the file as it stands now, but never before the scan.
    const qint64 lowest = std::max(threeQuartersRounded(current) + 1 + removedBytes,
                                   chain.scanStart + chain.segments.back().total());
    if (const auto end = findImageEndFrom(device, size, lowest)) plan.keepUpTo = *end;
  }
  for (size_t k = 0; k < chain.segments.size(); ++k)
    if (gone[k]) plan.removed.push_back(chain.segments[k]);
  return plan;
}

}  // namespace vantorim::garbage
