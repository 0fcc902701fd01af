/*
 * Turns raw platform readings into the figures the system page shows. Processor usage comes from
 * the difference between two counter samples. UsageSampler keeps the last sample so that each new
 * one can be compared with it. Memory figures and the bar position are derived from one memory
 * status, and two helpers format percentages and clock speeds as text.
 */
#include "core/computer/SystemFigures.h"

#include "core/computer/DriveFigures.h"

#include <algorithm>
#include <cmath>

namespace vantorim::computer {

std::optional<double> processorUsage(const platform::ProcessorTimes& previous,
                                     const platform::ProcessorTimes& current) {
  // Counters that went backwards (a sleep/resume, a counter wrap) give no figure.
  if (current.total <= previous.total || current.idle < previous.idle) return std::nullopt;
  // The processor count is at least 1, so a reported 0 cannot divide by zero; the earlier check
  // already ensures the time difference is positive.
  const double processors = std::max(1, current.processors);
  const double idle = static_cast<double>(current.idle - previous.idle);
  const double time = static_cast<double>(current.total - previous.total) / processors;
  // Example with 4 processors, Δtotal 400 and Δidle 200: time = 100, idle/time = 2, × 100 ÷ 4 =
  // 50, so usage = 100 − 50 + 0.5 = 50.5.
  const double usage = 100.0 - (idle / time) * 100.0 / processors + 0.5;
  return std::clamp(usage, 0.0, 100.0);
}

std::optional<double> UsageSampler::add(const platform::ProcessorTimes& sample) {
  std::optional<double> usage;
  // The first call has no previous sample and returns nullopt. Every sample replaces the
  // reference, even one that gave no figure, so a backwards jump is compared from the new values
  // on.
  if (m_previous) usage = processorUsage(*m_previous, sample);
  m_previous = sample;
  return usage;
}

MemoryFigures memoryFigures(const platform::MemoryStatus& status) {
  MemoryFigures f;
  if (status.totalPhysical > 0) {
    // Available is capped at the total, so the used amount never drops below zero. With a total of
    // 0 the share stays 0.
    const double used = static_cast<double>(status.totalPhysical - std::min(status.availablePhysical, status.totalPhysical));
    f.usedShare = used / static_cast<double>(status.totalPhysical) * 100.0;
  }
  f.barPosition = usageBarPosition(f.usedShare);
  f.totalPhysicalKb = status.totalPhysical / 1024;
  f.availablePhysicalKb = status.availablePhysical / 1024;
  f.totalVirtualKb = status.totalVirtual() / 1024;
  f.availableVirtualKb = status.availableVirtual() / 1024;
  return f;
}

std::uint32_t usageBarPosition(double usage) {
  // The negated comparison also sends NaN and negative values to 0. For example, 12.34 gives
  // trunc(123.4) = 123.
  if (!(usage > 0)) return 0;
  return static_cast<std::uint32_t>(std::min(1000.0, std::trunc(usage * 10.0)));
}

QString percentText(double value) {
  return QLatin1Char(' ') + fixedText(value, 1) + QLatin1String(" % ");
}

QString gigahertzText(double megahertz) {
  return fixedText(megahertz / 1000.0, 2) + QLatin1String(" GHz ");
}

}  // namespace vantorim::computer
