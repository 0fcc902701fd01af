#pragma once
// The figures the system information shows: processor usage between two
// samples and the memory use, worked out from what the platform layer reads.

#include "core/platform/SystemData.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vantorim::computer {

// Usage in per cent from two samples: 100 − (Δidle ÷ Δtime) × 100 ÷ processors + 0.5,
// where the idle time is summed over all processors and the time is the wall time
// (the summed time ÷ processors). Kept within 0 .. 100; nullopt when no time passed.
std::optional<double> processorUsage(const platform::ProcessorTimes& previous,
                                      const platform::ProcessorTimes& current);

// Turns the samples of one sampler into usages. The first sample only sets the
// reference values and gives no usage.
class UsageSampler {
public:
  std::optional<double> add(const platform::ProcessorTimes& sample);

private:
  std::optional<platform::ProcessorTimes> m_previous;
};

// What the memory rows show.
struct MemoryFigures {
  double usedShare = 0;                 // per cent of the physical memory in use
  std::uint32_t barPosition = 0;        // trunc(share × 10), of 1000
  std::uint64_t totalPhysicalKb = 0;    // trunc(bytes ÷ 1024)
  std::uint64_t availablePhysicalKb = 0;
  std::uint64_t totalVirtualKb = 0;
  std::uint64_t availableVirtualKb = 0;
};
MemoryFigures memoryFigures(const platform::MemoryStatus& status);

// Bar position of a usage: trunc(usage × 10), at most 1000.
std::uint32_t usageBarPosition(double usage);

// " 12.3 % " with the user's decimal separator.
QString percentText(double value);
// "2.40 GHz " from megahertz.
QString gigahertzText(double megahertz);

}  // namespace vantorim::computer
