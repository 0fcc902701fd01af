// The explorer's copy run alone (plan, journal, copy; no window) beside
// `cp -r` of the same folder: a folder of COUNT files of BYTES bytes, spread
// over FOLDERS folders of one tree (0: all in one folder). Each round copies
// into fresh folders, `cp -r` and the run taking turns in going first; the
// journal and the trash live in a temporary data folder. Prints every round
// and min / median / max of both and of their ratio per round, on the clock
// and in CPU time (user + system: the child's for `cp -r`, the process's for
// the run), which a machine shared with other work disturbs less.
//   copy_core_bench [count=10000] [bytes per file=4096] [rounds=5] [folders=0]
// Run by hand (bench/explorer/copy_core.sh), never in CI.

#include "core/fileops/ExplorerChanges.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

struct Spread {
  double min, median, max;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

double cpuMs(int who) {
  struct rusage u {};
  ::getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int bytes = argc > 2 ? std::atoi(argv[2]) : 4096;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  const int folders = argc > 4 ? std::atoi(argv[4]) : 0;
  QTemporaryDir work;
  const QString src = work.path() + QStringLiteral("/src");
  QDir().mkpath(src);
  const QByteArray content(bytes, 'v');
  for (int i = 0; i < count; ++i) {
    QString place = src;
    if (folders > 0) {
      place += QStringLiteral("/folder_%1").arg(i % folders, 4, 10, QLatin1Char('0'));
      QDir().mkpath(place);
    }
    const QString path = place + QStringLiteral("/file_%1.dat").arg(i, 6, 10, QLatin1Char('0'));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::write(fd, content.constData(), size_t(content.size())) != content.size()) return 2;
    ::close(fd);
  }
  ::sync();
  std::printf("%d files of %d bytes%s, %d rounds\n", count, bytes,
              folders > 0 ? qPrintable(QStringLiteral(" in %1 folders").arg(folders)) : " in one folder", rounds);
  std::vector<double> cpMs, runMs, ratios, cpCpu, runCpu, cpuRatios;
  for (int round = 0; round < rounds; ++round) {
    const QString target = work.path() + QStringLiteral("/round%1").arg(round);
    QDir().mkpath(target + QStringLiteral("/run"));
    QDir().mkpath(target + QStringLiteral("/cp"));
    const auto cp = [&] {
      QElapsedTimer t;
      const double cpu = cpuMs(RUSAGE_CHILDREN);
      t.start();
      QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), src, target + QStringLiteral("/cp")});
      cpMs.push_back(double(t.nsecsElapsed()) / 1e6);
      cpCpu.push_back(cpuMs(RUSAGE_CHILDREN) - cpu);
    };
    bool ok = true;
    const auto run = [&] {
      QElapsedTimer t;
      const double cpu = cpuMs(RUSAGE_SELF);
      t.start();
      const vantorim::fileops::ExplorerRunResult r =
          vantorim::fileops::transferInto({src}, target + QStringLiteral("/run"), false);
      runMs.push_back(double(t.nsecsElapsed()) / 1e6);
      runCpu.push_back(cpuMs(RUSAGE_SELF) - cpu);
      ok = r.ok();
    };
    if (round % 2 == 0) {
      cp();
      run();
    } else {
      run();
      cp();
    }
    ratios.push_back(runMs.back() / cpMs.back());
    cpuRatios.push_back(runCpu.back() / cpCpu.back());
    qsizetype copied = 0;
    for (QDirIterator it(target + QStringLiteral("/run"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();
         it.next())
      ++copied;
    std::printf("round %d: cp -r %.0f ms (CPU %.0f), run %.0f ms (CPU %.0f), run / cp -r %.2f (CPU %.2f), %lld files\n",
                round, cpMs.back(), cpCpu.back(), runMs.back(), runCpu.back(), ratios.back(), cpuRatios.back(),
                qlonglong(copied));
    if (!ok || copied != count) return 1;
    // The round's copies go, so that every round starts alike.
    QDir(target).removeRecursively();
    ::sync();
  }
  const auto line = [](const char* what, const std::vector<double>& v, const char* unit) {
    const Spread s = spread(v);
    std::printf("%-22s min %7.2f  median %7.2f  max %7.2f%s\n", what, s.min, s.median, s.max, unit);
  };
  line("cp -r", cpMs, " ms");
  line("run", runMs, " ms");
  line("run / cp -r", ratios, "");
  line("cp -r CPU", cpCpu, " ms");
  line("run CPU", runCpu, " ms");
  line("run / cp -r CPU", cpuRatios, "");
  return 0;
}
