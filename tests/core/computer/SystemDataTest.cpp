/*
 * Tests the system readers and the figures derived from them. Each reader takes a root path and
 * reads proc/, etc/ and sys/ files below it, so the tests write fake files under a temporary
 * folder. Processor times from two samples give a usage percentage through processorUsage or
 * UsageSampler. Memory counters become shares and bar positions, and the text readers pick fields
 * out of os-release, passwd, kernel files and cpuinfo.
 */
#include "core/computer/SystemFigures.h"
#include "core/platform/SystemData.h"
#include "support/TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vantorim::platform;
using namespace vantorim::computer;
using vantorim::test::TempDir;

namespace {

// Builds stat text with user, idle and iowait in the first, fourth and fifth fields of the
// aggregate cpu line. It adds one line per processor and two unrelated lines.
QByteArray statText(std::uint64_t user, std::uint64_t idle, std::uint64_t iowait, int cpus) {
  QByteArray t = "cpu  " + QByteArray::number(user) + " 0 0 " + QByteArray::number(idle) + " " +
                 QByteArray::number(iowait) + " 0 0 0 0 0\n";
  for (int i = 0; i < cpus; ++i) t += "cpu" + QByteArray::number(i) + " 1 0 0 1 0 0 0 0 0 0\n";
  return t + "intr 1 2 3\nctxt 99\n";
}

ProcessorTimes times(std::uint64_t idle, std::uint64_t total, int cpus) { return {idle, total, cpus}; }

}  // namespace

TEST(SystemData, ReadsProcessorTimesFromStat) {
  TempDir root;
  root.write("proc/stat", statText(300, 1000, 50, 4));
  const auto t = readProcessorTimes(root.path());
  ASSERT_TRUE(t);
  // idle is idle plus iowait, 1000 + 50 = 1050. total adds user too, 300 + 1000 + 50 = 1350. The
  // processor count comes from the four per-processor lines.
  EXPECT_EQ(t->idle, 1050u);
  EXPECT_EQ(t->total, 1350u);
  EXPECT_EQ(t->processors, 4);
  EXPECT_FALSE(readProcessorTimes(root.path("missing")));
  // Text without a cpu line yields no value.
  EXPECT_FALSE(parseProcStat("intr 1\n"));
}

TEST(SystemData, UsageFormula) {
  struct Case {
    ProcessorTimes before, after;
    std::optional<double> usage;
  } cases[] = {
      {times(0, 0, 1), times(100, 100, 1), 0.5},     // idle single processor: the + 0.5 stays
      {times(0, 0, 1), times(0, 100, 1), 100.0},     // fully busy: kept at 100
      {times(0, 0, 4), times(200, 400, 4), 50.5},    // half of four processors idle
      {times(0, 0, 2), times(150, 200, 2), 25.5},    // a quarter busy
      {times(50, 100, 1), times(50, 100, 1), std::nullopt},  // no time passed
      {times(50, 100, 1), times(40, 90, 1), std::nullopt},   // counters went back
  };
  // The cases fit usage = 100 − 100 × Δidle / Δtotal + 0.5, capped at 100. For example, 150 idle
  // of 200 gives 25.5. There is no value when the total did not grow.
  for (const Case& c : cases) {
    const auto u = processorUsage(c.before, c.after);
    ASSERT_EQ(u.has_value(), c.usage.has_value());
    if (u) {
      EXPECT_NEAR(*u, *c.usage, 1e-9);
    }
  }
}

TEST(SystemData, SamplerFiguresFromFakeProcFiles) {
  // Two samples of a fake /proc, one second apart: 2 processors, 75 of 200 ticks idle.
  TempDir root;
  UsageSampler sampler;
  root.write("proc/stat", statText(100, 400, 0, 2));
  // The first sample only sets the reference. The second sample's deltas are 75 idle of 200 total,
  // so usage is 100 − 37.5 + 0.5 = 63.
  EXPECT_FALSE(sampler.add(*readProcessorTimes(root.path())));  // first sample: reference only
  root.write("proc/stat", statText(225, 475, 0, 2));
  const auto usage = sampler.add(*readProcessorTimes(root.path()));
  ASSERT_TRUE(usage);
  EXPECT_NEAR(*usage, 100 - 75.0 / 100.0 * 100 / 2 + 0.5, 1e-9);
  // The bar position is usage times ten: 63 gives 630.
  EXPECT_EQ(usageBarPosition(*usage), 630u);

  root.write("proc/meminfo",
             "MemTotal:        8000000 kB\nMemFree:          100000 kB\nMemAvailable:    2000000 kB\n"
             "Buffers:           50000 kB\nCached:          900000 kB\nSwapTotal:       1000000 kB\n"
             "SwapFree:         400000 kB\n");
  const auto mem = readMemoryStatus(root.path());
  ASSERT_TRUE(mem);
  const MemoryFigures f = memoryFigures(*mem);
  // The used share is (total − available) / total: (8000000 − 2000000) / 8000000 is 75 %, or 750
  // on the bar. Virtual totals add swap: 8000000 + 1000000 total and 2000000 + 400000 available.
  EXPECT_DOUBLE_EQ(f.usedShare, 75.0);
  EXPECT_EQ(f.barPosition, 750u);
  EXPECT_EQ(f.totalPhysicalKb, 8000000u);
  EXPECT_EQ(f.availablePhysicalKb, 2000000u);
  EXPECT_EQ(f.totalVirtualKb, 9000000u);
  EXPECT_EQ(f.availableVirtualKb, 2400000u);

  // Without MemAvailable, free + buffers + cache stand in.
  const auto old = parseMeminfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->availablePhysical, 400u * 1024);
  // Text without MemTotal gives no status.
  EXPECT_FALSE(parseMeminfo("SwapTotal: 5 kB\n"));
}

TEST(SystemData, TextsOfUsageAndSpeed) {
  QLocale::setDefault(QLocale::c());
  // One decimal inside spaces. The clock takes megahertz, so 2400 becomes "2.40 GHz ".
  EXPECT_EQ(percentText(0.5), " 0.5 % ");
  EXPECT_EQ(gigahertzText(2400), "2.40 GHz ");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // In the German locale the decimal sign is a comma and 12.34 rounds to "12,3".
  EXPECT_EQ(percentText(12.34), " 12,3 % ");
  QLocale::setDefault(QLocale::c());
}

TEST(SystemData, OperatingSystemAndProcessorTexts) {
  TempDir root;
  root.write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                               "VERSION_ID=\"12\"\nVERSION='12 (bookworm)'\n");
  root.write("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  root.write("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
  root.write("proc/sys/kernel/version", "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1\n");
  root.write("proc/sys/kernel/hostname", "werkbank\n");
  root.write("proc/sys/kernel/arch", "x86_64\n");
  // Only the passwd line whose uid equals the current user is used. The owner is its comment field
  // up to the first comma.
  root.write("etc/passwd", "other:x:" + QByteArray::number(::getuid() + 1) + ":0:Someone Else:/:/bin/sh\nme:x:" + QByteArray::number(::getuid()) +
                               ":100:Jörg Müller,Room 1,,:/home/me:/bin/bash\n");
  root.write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
                             "model name\t:    Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nstepping\t: 10\n"
                             "cpu MHz\t\t: 800.000\nflags\t\t: fpu vme mmx sse\n\nprocessor\t: 1\n"
                             "vendor_id\t: Other\n");
  const OperatingSystemTexts os = readOperatingSystemTexts(root.path());
  // productName comes from PRETTY_NAME, version from VERSION_ID, productId from machine-id,
  // servicePack from osrelease, build from the kernel version, and organization from the hostname.
  EXPECT_EQ(os.productName, "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(os.version, "12");
  EXPECT_EQ(os.productId, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(os.servicePack, "6.1.0-18-amd64");
  EXPECT_EQ(os.build, "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1");
  EXPECT_EQ(os.organization, "werkbank");
  EXPECT_EQ(os.owner, QString::fromUtf8("Jörg Müller"));

  ProcessorTexts cpu = readProcessorTexts(root.path());
  EXPECT_EQ(cpu.name, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
  EXPECT_EQ(cpu.vendor, "GenuineIntel");
  // The identifier joins the arch file with family, model and stepping from the first processor
  // block. The vendor also comes from that first block, not the second.
  EXPECT_EQ(cpu.identifier, "x86_64 Family 6 Model 158 Stepping 10");
  EXPECT_TRUE(cpu.mmx);
  EXPECT_DOUBLE_EQ(cpu.megahertz, 800.0);
  // The highest clock wins over the current one.
  root.write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4600000\n");
  // The max-frequency file holds kilohertz: 4600000 gives 4600 MHz, which replaces the 800 from
  // cpuinfo.
  EXPECT_DOUBLE_EQ(readProcessorTexts(root.path()).megahertz, 4600.0);

  // Nothing there: empty texts, no MMX.
  TempDir empty;
  const OperatingSystemTexts none = readOperatingSystemTexts(empty.path());
  EXPECT_TRUE(none.productName.isEmpty());
  EXPECT_TRUE(none.owner.isEmpty());
  cpu = readProcessorTexts(empty.path());
  EXPECT_TRUE(cpu.name.isEmpty());
  EXPECT_FALSE(cpu.mmx);
  // mmx is set only when the flags list names it.
  EXPECT_FALSE(parseCpuinfo("flags : fpu sse\n", "x").mmx);
}
