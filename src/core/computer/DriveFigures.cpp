/*
 * Turns platform volume readings into the numbers and texts the drive gauges show: fill level and
 * colour, a 32-bit bar scale, size texts and capacity totals over fixed drives.
 */
#include "core/computer/DriveFigures.h"

#include <QLocale>

#include <cmath>

namespace vantorim::computer {

namespace {
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
}

DiskInfo diskInfoFrom(const platform::VolumeInfo& volume) {
  DiskInfo d;
  d.root = volume.root;
  d.mediaType = volume.mediaType;
  d.ready = volume.ready;
  // A drive that is not ready keeps only its root, media type and ready flag.
  if (!volume.ready) return d;
  // One block is one cluster of one sector of the block size.
  d.sectorsPerCluster = volume.blockSize ? 1 : 0;
  d.bytesPerSector = volume.blockSize;
  d.totalClusters = volume.totalBlocks;
  // Available bytes are counted in whole blocks, rounded down: 10,000 bytes with 4096-byte blocks
  // gives 2.
  d.freeClusters = volume.blockSize ? volume.availableBytes / volume.blockSize : 0;
  d.totalBytes = static_cast<std::int64_t>(volume.totalBytes);
  d.freeBytes = static_cast<std::int64_t>(volume.availableBytes);
  d.volumeName = volume.label;
  d.serialText = volume.serialText;
  d.fileSystemName = volume.fsName;
  return d;
}

QString driveCaption(const QString& root) { return QLatin1Char('[') + root + QLatin1Char(']'); }

double fillLevel(std::int64_t totalBytes, std::int64_t freeBytes) {
  if (totalBytes <= 0) return 0;
  // For example, 500 total and 125 free give 75.
  return 100.0 - static_cast<double>(freeBytes) / static_cast<double>(totalBytes) * 100.0;
}

LevelColor levelColor(double level, double minimum, double maximum) {
  // A level equal to a bound takes that bound's colour.
  if (level <= minimum) return LevelColor::Green;
  if (level >= maximum) return LevelColor::Red;
  return LevelColor::Yellow;
}

// Rounds to four decimals: 0.123456 gives 0.1235.
double toThreshold(double value) { return std::round(value * 10000.0) / 10000.0; }

BarScale gaugeBar(std::int64_t totalBytes, std::int64_t freeBytes) {
  if (totalBytes <= 0) return {};
  std::uint64_t maximum = static_cast<std::uint64_t>(totalBytes) / 1024;
  // Free is clamped to 0..total, so used never goes negative or above total.
  const std::int64_t usedBytes = totalBytes - std::max<std::int64_t>(0, std::min(freeBytes, totalBytes));
  std::uint64_t position = static_cast<std::uint64_t>(usedBytes) / 1024;
  // Halving both keeps their ratio: 2^43 bytes is 2^33 KiB, halved twice to 2^31. The position
  // never exceeds the maximum, so it fits as well.
  while (maximum > 0xFFFFFFFFull) {
    maximum >>= 1;
    position >>= 1;
  }
  return {static_cast<std::uint32_t>(maximum), static_cast<std::uint32_t>(position)};
}

QString fixedText(double value, int decimals) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', decimals);
}

QString sizeText(std::int64_t bytes) {
  static const char* const units[] = {" kByte", " MByte", " GByte", " TByte"};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  // Scaling stops at TByte, so larger sizes stay in TByte; 1,572,864 bytes gives "1.5 MByte".
  while (value >= 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  return fixedText(value, 1) + QLatin1String(units[unit]);
}

double Capacity::totalGb() const { return static_cast<double>(totalBytes) / kGiB; }
double Capacity::freeGb() const { return static_cast<double>(freeBytes) / kGiB; }
double Capacity::usedGb() const { return static_cast<double>(totalBytes - freeBytes) / kGiB; }

Capacity capacityOf(const QList<DiskInfo>& drives) {
  Capacity c;
  for (const DiskInfo& d : drives) {
    if (d.mediaType != platform::dtFixed) continue;
    c.totalBytes += d.totalBytes;
    c.freeBytes += d.freeBytes;
    // Each fixed drive adds one bar labelled with its mount point, with free and used space in
    // GiB.
    c.bars.push_back({d.root, static_cast<double>(d.freeBytes) / kGiB,
                      static_cast<double>(d.totalBytes - d.freeBytes) / kGiB});
  }
  return c;
}

}  // namespace vantorim::computer
