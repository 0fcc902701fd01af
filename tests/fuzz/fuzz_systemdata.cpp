// The /proc/stat, /proc/meminfo and /proc/cpuinfo parsers: never crash on any
// text; memory never shows more available than there is; usage stays in 0..100.
#include "core/computer/SystemFigures.h"
#include "core/platform/SystemData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantorim;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (const auto times = platform::parseProcStat(bytes)) {
    if (times->processors < 1) std::abort();
    platform::ProcessorTimes before{0, 0, times->processors};
    if (const auto usage = computer::processorUsage(before, *times))
      if (*usage < 0 || *usage > 100) std::abort();
  }
  if (const auto memory = platform::parseMeminfo(bytes)) {
    if (memory->availablePhysical > memory->totalPhysical) std::abort();
    if (computer::memoryFigures(*memory).barPosition > 1000) std::abort();
  }
  (void)platform::parseCpuinfo(bytes, QStringLiteral("x86_64"));
  return 0;
}
