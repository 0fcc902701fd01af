/*
 * Tests the pure figures behind the drive view. Mount table text is parsed, reduced by driveMounts
 * to one entry per mount point, turned into volume records, and filtered by drivesToShow against a
 * per-media-type flag set. Volume records also map into disk records, and fixed disks sum into a
 * capacity with per-drive bars. Fill levels pick colour bands, and byte counts become
 * locale-dependent size texts and 32-bit gauge ranges.
 */
#include "core/computer/DriveFigures.h"
#include "core/computer/DriveList.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vantorim::computer;
using namespace vantorim::platform;

// fillLevel takes total and free bytes and returns the used share in percent, so 1000 total with
// 250 free gives 75. A zero total gives 0 instead of a division by zero.
TEST(DriveFigures, FillLevelAndColour) {
  EXPECT_DOUBLE_EQ(fillLevel(1000, 1000), 0.0);  // empty drive
  EXPECT_DOUBLE_EQ(fillLevel(1000, 0), 100.0);
  EXPECT_DOUBLE_EQ(fillLevel(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(fillLevel(1000, 250), 75.0);
  struct Case {
    double level;
    LevelColor colour;
  } cases[] = {{0, LevelColor::Green},     {75.0, LevelColor::Green}, {75.01, LevelColor::Yellow},
               {94.99, LevelColor::Yellow}, {95.0, LevelColor::Red},  {100, LevelColor::Red}};
  // With thresholds 75 and 95, a level of exactly 75 is still green, anything above 75 and below
  // 95 is yellow, and 95 or more is red.
  for (const Case& c : cases) EXPECT_EQ(levelColor(c.level, 75, 95), c.colour) << c.level;
  // toThreshold rounds to four decimals, so 75.123456 becomes 75.1235.
  EXPECT_DOUBLE_EQ(toThreshold(75.123456), 75.1235);
}

TEST(DriveFigures, SizeTexts) {
  // The C locale gives a dot as decimal sign. The test restores it at the end so later tests see
  // the same default.
  QLocale::setDefault(QLocale::c());
  struct Case {
    std::int64_t bytes;
    const char* text;
  } cases[] = {{512, "0.5 kByte"},
               {0, "0.0 kByte"},
               {1048575, "1024.0 kByte"},
               {1048576, "1.0 MByte"},
               {1099511627776LL, "1.0 TByte"},
               {5LL * 1099511627776LL * 1024, "5120.0 TByte"}};
  // The unit changes only at a full 1024 of the smaller one: 1048575 bytes rounds to "1024.0
  // kByte", 1048576 is "1.0 MByte", and TByte is the largest unit even at 5120.
  for (const Case& c : cases) EXPECT_EQ(sizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(sizeText(1099511627776LL), "1,0 TByte");
  EXPECT_EQ(sizeText(1048575), "1024,0 kByte");  // no grouping
  QLocale::setDefault(QLocale::c());
}

TEST(DriveFigures, BarInKilobytesFitsLargeVolumes) {
  // gaugeBar counts in kilobytes and places the position at the used part: 1024000 bytes gives a
  // maximum of 1000, and 256000 free bytes give a position of 750.
  BarScale b = gaugeBar(1024 * 1000, 1024 * 250);
  EXPECT_EQ(b.maximum, 1000u);
  EXPECT_EQ(b.position, 750u);
  // 20 TiB: more kilobytes than 32 bits hold; the ratio stays.
  const std::int64_t total = 20LL << 40;
  // 20 TiB is 21474836480 kilobytes, more than 32 bits hold. The test only requires that the
  // maximum fits and that the used ratio of 0.75 survives the scaling.
  b = gaugeBar(total, total / 4);
  EXPECT_LE(b.maximum, 0xFFFFFFFFu);
  EXPECT_NEAR(double(b.position) / b.maximum, 0.75, 1e-6);
  EXPECT_EQ(gaugeBar(0, 0).maximum, 0u);
}

TEST(DriveFigures, CapacityCountsFixedDrivesOnly) {
  DiskInfo a, b, c;
  a.root = "/";
  a.mediaType = dtFixed;
  a.totalBytes = 100LL << 30;
  a.freeBytes = 40LL << 30;
  b.root = "/media/stick/";
  b.mediaType = dtRemovable;
  b.totalBytes = 8LL << 30;
  c.root = "/home/";
  c.mediaType = dtFixed;
  c.totalBytes = 6LL << 40;  // beyond 32 bits of anything
  c.freeBytes = 1LL << 40;
  // Only dtFixed drives count, so the removable stick adds nothing to the totals or the bars. The
  // bars are in GiB: "/" has 100 total and 40 free, giving 60 used, and "/home/" has 6 TiB minus 1
  // TiB, giving 5120 used.
  const Capacity cap = capacityOf({a, b, c});
  EXPECT_EQ(cap.totalBytes, (100LL << 30) + (6LL << 40));
  EXPECT_EQ(cap.freeBytes, (40LL << 30) + (1LL << 40));
  ASSERT_EQ(cap.bars.size(), 2);
  EXPECT_EQ(cap.bars[0].label, "/");
  EXPECT_DOUBLE_EQ(cap.bars[0].freeGb, 40);
  EXPECT_DOUBLE_EQ(cap.bars[0].usedGb, 60);
  EXPECT_DOUBLE_EQ(cap.bars[1].usedGb, 5 * 1024);
}

TEST(DriveFigures, DiskInfoOfAVolume) {
  VolumeInfo v;
  v.root = "/data/";
  v.fsName = "ext4";
  v.mediaType = dtFixed;
  v.label = "Daten";
  v.serialText = "1A2B-3C4D";
  v.blockSize = 4096;
  v.totalBlocks = 1000;
  v.totalBytes = 4096000;
  v.availableBytes = 4096 * 300;
  v.freeBytes = 4096 * 350;
  // With ready left false, diskInfoFrom fills in no sizes or texts, whatever the volume carries.
  DiskInfo d = diskInfoFrom(v);
  EXPECT_FALSE(d.ready);  // not ready: zeros and empty texts
  EXPECT_EQ(d.totalBytes, 0);
  EXPECT_TRUE(d.volumeName.isEmpty());
  v.ready = true;
  d = diskInfoFrom(v);
  EXPECT_EQ(d.totalBytes, 4096000);
  // freeBytes comes from availableBytes, not freeBytes. Clusters are whole blocks with one sector
  // each, so 1228800 available bytes divided by 4096 gives 300 free clusters.
  EXPECT_EQ(d.freeBytes, 4096 * 300);  // free for this user
  EXPECT_EQ(d.bytesPerSector, 4096u);
  EXPECT_EQ(d.sectorsPerCluster, 1u);
  EXPECT_EQ(d.totalClusters, 1000u);
  EXPECT_EQ(d.freeClusters, 300u);
  EXPECT_EQ(d.volumeName, "Daten");
  EXPECT_EQ(driveCaption(d.root), "[/data/]");
}

TEST(DriveList, MediaTypeFilterOnAFakeMountTable) {
  const QByteArray text =
      "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
      "23 22 8:3 / /home rw - ext4 /dev/sda3 rw\n"
      "24 22 0:5 / /proc rw - proc proc rw\n"
      "25 22 0:6 / /run/user/1000 rw - tmpfs tmpfs rw\n"
      "26 22 8:17 / /media/me/STICK rw - vfat /dev/sdb1 rw\n"
      "27 22 11:0 / /media/me/CD rw - iso9660 /dev/sr0 ro\n"
      "28 22 0:40 / /mnt/share rw - nfs4 srv:/share rw\n"
      "29 22 0:41 / /mnt/ram rw - tmpfs tmpfs rw\n"
      "30 22 0:42 / /home rw - btrfs /dev/sdc1 rw\n";  // hides the earlier /home
  const auto removable = [](const QString& source) { return source == "/dev/sdb1"; };
  // The second /home line replaces the first, which drives[1] confirms by its btrfs type. The
  // result is sorted by mount point, and the proc mount and the tmpfs under /run/user are not in
  // it.
  const QList<DriveMount> drives = driveMounts(parseMountInfo(text), removable);
  QStringList points;
  for (const DriveMount& d : drives) points << d.mount.mountPoint;
  EXPECT_EQ(points, QStringList({"/", "/home", "/media/me/CD", "/media/me/STICK", "/mnt/ram", "/mnt/share"}));
  EXPECT_EQ(drives[1].mount.fsType, "btrfs");

  QList<VolumeInfo> volumes;
  for (const DriveMount& d : drives) {
    VolumeInfo v;
    v.root = d.mount.mountPoint;
    v.mediaType = d.mediaType;
    volumes << v;
  }
  const auto rootsShown = [&](const MediaTypeSet& set) {
    QStringList out;
    for (const VolumeInfo& v : drivesToShow(volumes, set)) out << v.root;
    return out;
  };
  // Nothing chosen yet: fixed and CD-ROM drives, no removable ones.
  EXPECT_EQ(rootsShown(defaultMediaTypes()), QStringList({"/", "/home", "/media/me/CD"}));
  // A value-initialised set has every flag false, so no drive is shown.
  MediaTypeSet set{};
  EXPECT_TRUE(rootsShown(set).isEmpty());
  set[dtRemovable] = set[dtRemote] = true;
  EXPECT_EQ(rootsShown(set), QStringList({"/media/me/STICK", "/mnt/share"}));
  set = {};
  set[dtRAMDisk] = true;
  EXPECT_EQ(rootsShown(set), QStringList({"/mnt/ram"}));
}
