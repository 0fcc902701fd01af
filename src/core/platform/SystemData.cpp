/*
 * Reads processor, memory and operating system facts from /proc, /sys and /etc, either of the
 * running system or of a tree under a root folder. Each read function joins its paths onto the
 * root with under(), reads the whole file and hands the bytes to a parse function that works on
 * text alone. For the running system (empty root or "/") uname and the password database supply
 * host, kernel and owner; for another root these come from files under it. An unreadable file
 * yields empty text fields or an empty optional.
 */
#include "core/platform/SystemData.h"

#include <QFile>
#include <QList>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace vantorim::platform {

namespace {

bool realSystem(const QString& root) { return root.isEmpty() || root == QLatin1String("/"); }

// Trailing slashes of the root are dropped before joining: root /mnt/sys/ and /proc/stat give
// /mnt/sys/proc/stat.
QString under(const QString& root, const char* path) {
  QString base = realSystem(root) ? QString() : root;
  while (base.endsWith('/')) base.chop(1);
  return base + QLatin1String(path);
}

// /proc files report size 0; readAll still reads until the end.
std::optional<QByteArray> readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

// "KEY=value" lines; the value may be quoted with " or '.
QString osReleaseValue(const QByteArray& text, const char* key) {
  // The '=' in the prefix keeps VERSION from matching a VERSION_ID line; the first matching line
  // wins.
  const QByteArray prefix = QByteArray(key) + '=';
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (!line.startsWith(prefix)) continue;
    QByteArray v = line.mid(prefix.size());
    // Only a value opened and closed by the same quote is unquoted, and inside it a backslash
    // keeps the next character, so "A \"b\"" gives A "b"; an unquoted value keeps its backslashes.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
      v = v.mid(1, v.size() - 2);
      QByteArray out;
      for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
      }
      v = out;
    }
    return QString::fromUtf8(v);
  }
  return {};
}

// Full name: the GECOS field up to its first comma.
QString fullNameFromGecos(const QByteArray& gecos) {
  const qsizetype comma = gecos.indexOf(',');
  return QString::fromUtf8(comma < 0 ? gecos : gecos.left(comma)).trimmed();
}

QString fullNameFromPasswd(const QByteArray& text, uid_t uid) {
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> f = line.split(':');
    if (f.size() < 5) continue;
    bool ok = false;
    // Field 3 is the user id and field 5 the GECOS; ok is checked because a non-numeric field
    // converts to 0 and would match user 0.
    if (f[2].toUInt(&ok) == uid && ok) return fullNameFromGecos(f[4]);
  }
  return {};
}

QString systemFullName() {
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A record larger than the 16384-byte buffer makes getpwuid_r fail, and the name is then empty,
  // as when no record exists.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return fullNameFromGecos(QByteArray(found->pw_gecos ? found->pw_gecos : ""));
}

QString firstLine(const std::optional<QByteArray>& text) {
  return text ? QString::fromUtf8(text->split('\n').value(0)).trimmed() : QString();
}

}  // namespace

// Only the aggregate "cpu" line gives times: total sums its first eight counters and idle is idle
// plus iowait, so "cpu 10 0 5 80 5 0 0 0" gives total 100 and idle 85. Each line such as cpu3
// counts one processor; with none the count is 1.
std::optional<ProcessorTimes> parseProcStat(const QByteArray& text) {
  ProcessorTimes t;
  bool haveSum = false;
  for (const QByteArray& line : text.split('\n')) {
    if (!line.startsWith("cpu")) continue;
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f[0] == "cpu") {
      // user nice system idle iowait irq softirq steal; guest time is inside user.
      if (f.size() < 5) return std::nullopt;
      std::uint64_t values[8] = {};
      // Counters missing from a short line stay 0; one non-numeric counter rejects the whole text.
      for (int i = 0; i < 8 && i + 1 < f.size(); ++i) {
        bool ok = false;
        values[i] = f[i + 1].toULongLong(&ok);
        if (!ok) return std::nullopt;
      }
      for (std::uint64_t v : values) t.total += v;
      t.idle = values[3] + values[4];
      haveSum = true;
    } else if (f[0].size() > 3 && std::isdigit(static_cast<unsigned char>(f[0][3]))) {
      ++t.processors;
    }
  }
  if (!haveSum) return std::nullopt;
  if (t.processors == 0) t.processors = 1;
  return t;
}

std::optional<MemoryStatus> parseMeminfo(const QByteArray& text) {
  std::optional<std::uint64_t> total, available, free, buffers, cached, swapTotal, swapFree;
  for (const QByteArray& line : text.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) continue;
    const QByteArray key = line.left(colon);
    QList<QByteArray> rest = line.mid(colon + 1).simplified().split(' ');
    bool ok = false;
    std::uint64_t value = rest.value(0).toULongLong(&ok);
    if (!ok) continue;
    // kB values become bytes: "MemTotal: 16384 kB" gives 16777216.
    if (rest.value(1) == "kB") value *= 1024;
    if (key == "MemTotal") total = value;
    else if (key == "MemAvailable") available = value;
    else if (key == "MemFree") free = value;
    else if (key == "Buffers") buffers = value;
    else if (key == "Cached") cached = value;
    else if (key == "SwapTotal") swapTotal = value;
    else if (key == "SwapFree") swapFree = value;
  }
  if (!total || *total == 0) return std::nullopt;
  MemoryStatus m;
  m.totalPhysical = *total;
  // Kernels before 3.14 have no MemAvailable; free, buffers and cache come close.
  m.availablePhysical = available ? *available : free.value_or(0) + buffers.value_or(0) + cached.value_or(0);
  // Available memory and free swap are capped at their totals.
  if (m.availablePhysical > m.totalPhysical) m.availablePhysical = m.totalPhysical;
  m.totalSwap = swapTotal.value_or(0);
  m.availableSwap = std::min(swapFree.value_or(0), m.totalSwap);
  return m;
}

// Reads only the first processor block: a blank line ends it once a name or vendor was seen. model
// name always sets the name, Processor and cpu only while none is set, and only the first cpu MHz
// is kept.
ProcessorTexts parseCpuinfo(const QByteArray& text, const QString& machine) {
  ProcessorTexts p;
  QString family, model, stepping, flags;
  for (const QByteArray& line : text.split('\n')) {
    if (line.trimmed().isEmpty()) {
      if (!p.vendor.isEmpty() || !p.name.isEmpty()) break;  // end of the first processor
      continue;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) continue;
    const QByteArray key = line.left(colon).trimmed();
    const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed());
    if (key == "model name" || (key == "Processor" && p.name.isEmpty()) || (key == "cpu" && p.name.isEmpty()))
      p.name = value;
    else if (key == "vendor_id" || (key == "CPU implementer" && p.vendor.isEmpty())) p.vendor = value;
    else if (key == "cpu family") family = value;
    else if (key == "model") model = value;
    else if (key == "stepping") stepping = value;
    else if (key == "flags" || key == "Features") flags = value;
    else if (key == "cpu MHz" && p.megahertz == 0) p.megahertz = value.toDouble();
  }
  // Machine x86_64 with family 6, model 158 and stepping 10 gives x86_64 Family 6 Model 158
  // Stepping 10; without a cpu family line the identifier is the machine alone.
  if (!family.isEmpty())
    p.identifier = QStringLiteral("%1 Family %2 Model %3 Stepping %4").arg(machine, family, model, stepping).trimmed();
  else
    p.identifier = machine;
  p.mmx = flags.split(' ', Qt::SkipEmptyParts).contains(QLatin1String("mmx"));
  return p;
}

std::optional<ProcessorTimes> readProcessorTimes(const QString& root) {
  const auto text = readText(under(root, "/proc/stat"));
  return text ? parseProcStat(*text) : std::nullopt;
}

std::optional<MemoryStatus> readMemoryStatus(const QString& root) {
  const auto text = readText(under(root, "/proc/meminfo"));
  return text ? parseMeminfo(*text) : std::nullopt;
}

// os-release is read from /etc, else /usr/lib; PRETTY_NAME falls back to NAME and VERSION_ID to
// VERSION.
OperatingSystemTexts readOperatingSystemTexts(const QString& root) {
  OperatingSystemTexts os;
  auto release = readText(under(root, "/etc/os-release"));
  if (!release) release = readText(under(root, "/usr/lib/os-release"));
  if (release) {
    os.productName = osReleaseValue(*release, "PRETTY_NAME");
    if (os.productName.isEmpty()) os.productName = osReleaseValue(*release, "NAME");
    os.version = osReleaseValue(*release, "VERSION_ID");
    if (os.version.isEmpty()) os.version = osReleaseValue(*release, "VERSION");
    os.build = osReleaseValue(*release, "BUILD_ID");
  }
  os.productId = firstLine(readText(under(root, "/etc/machine-id")));
  QString kernelVersion;
  if (realSystem(root)) {
    utsname u{};
    if (::uname(&u) == 0) {
      // organization receives the host name and servicePack the kernel release.
      os.organization = QString::fromUtf8(u.nodename);
      os.servicePack = QString::fromUtf8(u.release);
      kernelVersion = QString::fromUtf8(u.version);
    }
    os.owner = systemFullName();
  } else {
    os.organization = firstLine(readText(under(root, "/proc/sys/kernel/hostname")));
    os.servicePack = firstLine(readText(under(root, "/proc/sys/kernel/osrelease")));
    kernelVersion = firstLine(readText(under(root, "/proc/sys/kernel/version")));
    // The lookup uses this process's user id in the passwd file under the root.
    if (const auto pw = readText(under(root, "/etc/passwd"))) os.owner = fullNameFromPasswd(*pw, ::getuid());
  }
  // Without BUILD_ID the build is the kernel version string.
  if (os.build.isEmpty()) os.build = kernelVersion;
  return os;
}

ProcessorTexts readProcessorTexts(const QString& root) {
  QString machine;
  if (realSystem(root)) {
    utsname u{};
    if (::uname(&u) == 0) machine = QString::fromUtf8(u.machine);
  } else {
    machine = firstLine(readText(under(root, "/proc/sys/kernel/arch")));
  }
  // A missing cpuinfo parses as empty text, leaving name and vendor empty and the identifier set
  // to the machine.
  ProcessorTexts p = parseCpuinfo(readText(under(root, "/proc/cpuinfo")).value_or(QByteArray()), machine);
  // The highest clock the processor runs at; "cpu MHz" is only the current one.
  const QString maxFreq = firstLine(readText(under(root, "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
  bool ok = false;
  const double kHz = maxFreq.toDouble(&ok);
  // The file holds kHz: 3600000 gives 3600 MHz, replacing the cpu MHz value; an unreadable,
  // non-numeric or zero value keeps it.
  if (ok && kHz > 0) p.megahertz = kHz / 1000.0;
  return p;
}

}  // namespace vantorim::platform
