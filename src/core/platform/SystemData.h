#pragma once
// What the system tells about itself: processor times and memory from /proc,
// the operating system's identification from /etc/os-release, uname and the
// password database, the processor from /proc/cpuinfo. Every reader takes the
// folder that stands for "/" so tests can feed their own files.

#include <QString>

#include <cstdint>
#include <optional>

namespace vantorim::platform {

// Summed processor times of all processors, in clock ticks, from /proc/stat.
struct ProcessorTimes {
  std::uint64_t idle = 0;   // idle + iowait
  std::uint64_t total = 0;  // all eight busy and idle fields
  int processors = 0;       // number of "cpuN" lines
};

// Memory figures in bytes, from /proc/meminfo.
struct MemoryStatus {
  std::uint64_t totalPhysical = 0;
  std::uint64_t availablePhysical = 0;
  std::uint64_t totalSwap = 0;
  std::uint64_t availableSwap = 0;
  // Physical memory and swap together: what programs can be given at most.
  std::uint64_t totalVirtual() const { return totalPhysical + totalSwap; }
  std::uint64_t availableVirtual() const { return availablePhysical + availableSwap; }
  friend bool operator==(const MemoryStatus&, const MemoryStatus&) = default;
};

// Identification of the operating system and its user.
struct OperatingSystemTexts {
  QString productName;   // PRETTY_NAME of os-release, else NAME
  QString owner;         // full name of the user from the password database
  QString organization;  // host name
  QString productId;     // machine id
  QString version;       // VERSION_ID (else VERSION) of os-release
  QString servicePack;   // kernel release
  QString build;         // BUILD_ID of os-release, else the kernel's build text
};

// Processor of the first processor entry in /proc/cpuinfo.
struct ProcessorTexts {
  QString name;        // "model name", leading blanks removed; empty when unknown
  QString identifier;  // "<arch> Family f Model m Stepping s", or what the entry gives
  QString vendor;      // "vendor_id"
  bool mmx = false;    // "mmx" among the flags
  double megahertz = 0;  // highest clock from cpufreq, else "cpu MHz"; 0 when unknown
};

// `root` is the folder that stands for "/" (empty or "/" for the real system).
std::optional<ProcessorTimes> readProcessorTimes(const QString& root = {});
std::optional<MemoryStatus> readMemoryStatus(const QString& root = {});
OperatingSystemTexts readOperatingSystemTexts(const QString& root = {});
ProcessorTexts readProcessorTexts(const QString& root = {});

// Parsers of the file texts, for the readers and the tests.
std::optional<ProcessorTimes> parseProcStat(const QByteArray& text);
std::optional<MemoryStatus> parseMeminfo(const QByteArray& text);
ProcessorTexts parseCpuinfo(const QByteArray& text, const QString& machine);

}  // namespace vantorim::platform
