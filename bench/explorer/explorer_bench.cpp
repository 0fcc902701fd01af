// The explorer list on a folder of many files, measured with the real pane
// offscreen and a heartbeat timer that notes every stall of the UI thread:
//   - first rows and the full count after setRoot, beside `ls -l` and `ls -f`
//     of the same folder run in the same session;
//   - the End key, marking all and sorting by a column, each with its longest stall;
//   - memory per entry above the same pane showing an empty folder.
//   explorer_bench [count=100000] [report|list]
// Run by hand (bench/explorer/run.sh), never in CI.

#include "gui/explorer/ExplorerPane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

using vantorim::gui::ExplorerPane;

namespace {

// Resident and peak resident memory of the process, in bytes.
std::pair<qint64, qint64> memory() {
  QFile f(QStringLiteral("/proc/self/status"));
  qint64 rss = 0, hwm = 0;
  if (f.open(QIODevice::ReadOnly))
    for (const QByteArray& line : f.readAll().split('\n')) {
      if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
      if (line.startsWith("VmHWM:")) hwm = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
  return {rss, hwm};
}

void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// CPU time of the calling thread, in ms.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The heartbeat: a 2 ms timer; a stall is the longest time between two of its
// ticks, on the clock (what a user sees, including time other processes took
// the cores) and in the UI thread's own CPU time (what the program spent).
struct Heartbeat {
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  double lastCpu = 0, longestCpu = 0;
  QTimer timer;
  Heartbeat() {
    clock.start();
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.elapsed();
      const double cpu = threadCpuMs();
      longest = std::max(longest, now - last);
      longestCpu = std::max(longestCpu, cpu - lastCpu);
      last = now;
      lastCpu = cpu;
    });
    timer.start(2);
  }
  void reset() {
    last = clock.elapsed();
    lastCpu = threadCpuMs();
    longest = 0;
    longestCpu = 0;
  }
  QByteArray text() const { return QByteArray::number(longest) + " ms (UI thread CPU " + QByteArray::number(longestCpu, 'f', 0) + " ms)"; }
};

// Runs the event loop until `done` holds (checked at every turn), at most `limitMs`; ms taken or -1.
qint64 runUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return -1;
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return t.elapsed();
}

void settle(int ms) { runUntil([] { return false; }, ms); }

double medianMs(const QString& command, const QString& folder) {
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command + QStringLiteral(" \"$0\" > /dev/null"), folder});
    runs.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("report");
  QTemporaryDir dir, empty;
  const QByteArray base = QFile::encodeName(dir.path()) + '/';
  for (int i = 0; i < count; ++i) {
    const QByteArray name = base + "file_" + QByteArray::number(i).rightJustified(6, '0') + ".txt";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return 2;
    if (i % 7 == 0 && ::write(fd, "x", 1) != 1) return 2;
    ::close(fd);
  }
  std::printf("folder: %d files, view %s\n", count, qPrintable(mode));
  const double lsL = medianMs(QStringLiteral("ls -l"), dir.path());
  const double lsF = medianMs(QStringLiteral("ls -f"), dir.path());

  Heartbeat beat;
  ExplorerPane pane(QStringLiteral("01"));
  pane.resize(1200, 800);
  pane.setViewStyle(mode == QLatin1String("list") ? vantorim::gui::ViewStyle::List : vantorim::gui::ViewStyle::Report);
  pane.show();
  pane.setRoot(empty.path());
  runUntil([&] { return pane.listModel()->loaded(); }, 10000);
  settle(300);
  const auto [rssEmpty, hwmEmpty] = memory();
  resetPeak();

  // Open: first rows painted, then the full count.
  qint64 firstRows = -1;
  QElapsedTimer open;
  struct PaintWatch : QObject {
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) onPaint();
      return false;
    }
  } watch;
  watch.onPaint = [&] {
    if (firstRows < 0 && pane.itemCount() > 0) firstRows = open.elapsed();
  };
  pane.currentView()->viewport()->installEventFilter(&watch);
  beat.reset();
  open.start();
  pane.setRoot(dir.path());
  const qint64 full = runUntil([&] { return pane.itemCount() == count && pane.listModel()->loaded(); }, 120000);
  runUntil([&] { return firstRows >= 0; }, 2000);
  settle(300);
  const QByteArray openStall = beat.text();
  const auto [rssFull, hwmFull] = memory();

  // End key.
  beat.reset();
  QAbstractItemView* view = pane.currentView();
  view->setFocus();
  QTimer::singleShot(0, [view] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
  });
  settle(400);
  const QByteArray endStall = beat.text();

  // Mark all and read the marks back, as the tool panels do.
  qsizetype marked = 0;
  beat.reset();
  double markCpu = 0, readCpu = 0;
  QTimer::singleShot(0, [&] {
    const double t0 = threadCpuMs();
    pane.markAll(false);
    const double t1 = threadCpuMs();
    marked = pane.markedItems().size();
    markCpu = t1 - t0;
    readCpu = threadCpuMs() - t1;
  });
  settle(400);
  const QByteArray markStall = beat.text();

  // Sort by size, descending (a header click), marks kept.
  bool sorted = false;
  QObject::connect(pane.listModel(), &QAbstractItemModel::modelReset, [&] { sorted = true; });
  beat.reset();
  QElapsedTimer sortClock;
  sortClock.start();
  QTimer::singleShot(0, [&] { pane.listModel()->sort(1, Qt::DescendingOrder); });
  const qint64 sortMs = runUntil([&] { return sorted; }, 60000);
  settle(400);
  const QByteArray sortStall = beat.text();
  const qsizetype markedAfterSort = pane.markedItems().size();

  std::printf("ls -l: %.1f ms, ls -f: %.1f ms (median of 5)\n", lsL, lsF);
  std::printf("first rows painted: %lld ms; full count %d: %lld ms (%.2f x ls -l); longest UI stall while opening: %s\n",
              static_cast<long long>(firstRows), pane.itemCount(), static_cast<long long>(full),
              lsL > 0 ? double(full) / lsL : 0.0, openStall.constData());
  std::printf("End key: longest stall %s\n", endStall.constData());
  std::printf("mark all (%lld marked, read back): longest stall %s; marking %.0f ms, reading the marks %.0f ms CPU\n",
              static_cast<long long>(marked), markStall.constData(), markCpu, readCpu);
  std::printf("sort by size: %lld ms until reordered, longest stall %s, marks kept: %lld\n",
              static_cast<long long>(sortMs), sortStall.constData(), static_cast<long long>(markedAfterSort));
  std::printf("memory above the empty folder: resident %.0f B/entry, peak %.0f B/entry (model itself %.0f B/entry)\n",
              double(rssFull - rssEmpty) / count, double(hwmFull - rssEmpty) / count,
              double(pane.listModel()->memoryBytes()) / count);
  (void)hwmEmpty;
  return full >= 0 && marked == count ? 0 : 1;
}
