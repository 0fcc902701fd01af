// Fuzzes the JPEG segment rules: the end-of-image search, the marker chain of
// the header and the reduction plan on it. Checks that every segment lies
// inside the data, the chain is contiguous up to the start of scan, and a
// plan removes only whole segments before the scan and cuts only after it.

#include "core/garbage/JpegSegments.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace vantorim::garbage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  if (const auto end = findImageEnd(buf, bytes.size())) {
    if (*end < 2 || *end > bytes.size() || quint8(bytes[*end - 1]) != 0xD9 ||
        quint8(bytes[*end - 2]) != 0xFF)
      std::abort();
  }
  const auto chain = readMarkerChain(buf, bytes.size());
  if (!chain) return 0;
  if (chain->segments.empty() || chain->segments.back().marker != 0xDA ||
      chain->segments.back().offset != chain->scanStart)
    std::abort();
  qint64 pos = 2;
  for (const JpegSegment& s : chain->segments) {
    if (s.offset < pos || s.length < 2 || s.end() > bytes.size()) std::abort();
    pos = s.end();
  }
  for (int k = 0; k < 8; ++k) {
    const JpegReductionChoice choice{(k & 1) != 0, (k & 2) != 0, (k & 4) != 0};
    const JpegReductionPlan plan = planJpegReduction(buf, bytes.size(), *chain, choice);
    qint64 last = 0;
    for (const JpegSegment& s : plan.removed) {
      if (s.offset < last || s.end() > chain->scanStart || s.marker == 0xE0) std::abort();
      last = s.end();
    }
    if (plan.keepUpTo > bytes.size() || plan.keepUpTo < chain->segments.back().end()) std::abort();
    if (!choice.trailingData && plan.keepUpTo != bytes.size()) std::abort();
    if (plan.saved(bytes.size()) < 0) std::abort();
  }
  return 0;
}
