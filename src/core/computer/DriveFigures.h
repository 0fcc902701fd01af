#pragma once
// The figures of a drive gauge and its detail card: fill level and its colour,
// size texts, the bar scale, the thresholds, and the capacity totals of the
// fixed drives.

#include "core/platform/Volumes.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace vantorim::computer {

// One read of a drive; the numbers are 64-bit (volumes of many terabytes).
struct DiskInfo {
  QString root;  // mount point, trailing '/'
  platform::TMediaType mediaType = platform::dtUnknown;
  bool ready = false;
  std::uint64_t sectorsPerCluster = 0;
  std::uint64_t bytesPerSector = 0;
  std::uint64_t freeClusters = 0;
  std::uint64_t totalClusters = 0;
  std::int64_t totalBytes = 0;
  std::int64_t freeBytes = 0;  // free for the calling user
  QString volumeName;
  QString serialText;
  QString fileSystemName;
};

// A drive's data as the gauges show it; a drive that is not ready gives zeros
// and empty texts.
DiskInfo diskInfoFrom(const platform::VolumeInfo& volume);

// Name a gauge shows: "[" + mount point + "]".
QString driveCaption(const QString& root);

// 100 − free ÷ total × 100; 0 when total is 0.
double fillLevel(std::int64_t totalBytes, std::int64_t freeBytes);

enum class LevelColor { Green, Yellow, Red };
// level ≤ minimum: green; level ≥ maximum: red; in between yellow.
LevelColor levelColor(double level, double minimum, double maximum);

// Fixed-point value with four decimal places, as the thresholds are kept.
double toThreshold(double value);

// The bar of a gauge: maximum and position in kilobytes, scaled down together
// when the maximum would not fit 32 bits.
struct BarScale {
  std::uint32_t maximum = 0;
  std::uint32_t position = 0;
};
BarScale gaugeBar(std::int64_t totalBytes, std::int64_t freeBytes);

// "512 bytes" → "0.5 kByte", "1.0 TByte": value ÷ 1024 and again while ≥ 1024
// up to TByte, one decimal with the user's decimal separator.
QString sizeText(std::int64_t bytes);

// A number with `decimals` places, the user's decimal separator, no grouping.
QString fixedText(double value, int decimals);

// Totals and bars of the fixed drives for the capacity chart.
struct CapacityBar {
  QString label;
  double freeGb = 0;
  double usedGb = 0;
};
struct Capacity {
  std::int64_t totalBytes = 0;
  std::int64_t freeBytes = 0;
  QList<CapacityBar> bars;
  double totalGb() const;
  double freeGb() const;
  double usedGb() const;
};
Capacity capacityOf(const QList<DiskInfo>& drives);

}  // namespace vantorim::computer
