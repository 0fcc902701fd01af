// Renames the files the explorer shows with the real main window, offscreen,
// and reports how long the window takes until it answers again with the new
// names marked, and the longest time the event loop was held up meanwhile.
// A heartbeat timer measures the stalls; a watchdog thread ends the program
// when the window stays frozen, so a bad build does not hang the benchmark.
//   window_rename COUNT [preview]      (e.g. 2000, 20000; "preview" shows the preview)

#include "../BenchDialogs.h"
#include "core/app/Settings.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/app/FormHaupt.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"

#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace vantorim;

namespace {

constexpr qint64 kWatchdogMs = 180000;  // frozen this long: give up

QElapsedTimer g_clock;
std::atomic<qint64> g_lastBeat{0};
qint64 g_maxGap = 0;

void resetStalls() {
  g_lastBeat = g_clock.elapsed();
  g_maxGap = 0;
}

// Runs the event loop until `done` holds; false after `limitMs`.
bool waitFor(const std::function<bool()>& done, qint64 limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

struct Phase {
  qint64 returned = 0;  // the command returned
  qint64 settled = 0;   // the window shows the result: marks, status bar, preview
  qint64 stall = 0;     // the longest time the event loop did not come round
};

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_rename COUNT [preview]\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const bool withPreview = argc > 2 && QByteArray(argv[2]) == "preview";
  QTemporaryDir tree, work;
  for (int i = 1; i <= count; ++i) {
    QFile f(tree.filePath(QStringLiteral("img_%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
    if (!f.open(QIODevice::WriteOnly)) return 2;
  }

  bench::AnsweringDialogs yes;
  common::setDialogService(&yes);
  app::AppLanguage = app::lgEnglish;
  app::AppSettings = app::Settings();
  app::AppSettings.Arbeitsverzeichnis = work.path() + '/';
  gui::TFormHaupt window;
  window.resize(1400, 1000);
  window.show();
  gui::ExplorerPane* pane = window.leftPane();
  auto* rename = dynamic_cast<rename::TFileRename*>(window.panel(gui::PanelId::FileRename01)->widget());
  auto* preview = dynamic_cast<rename::TFilenamePreview*>(window.panel(gui::PanelId::FilenamePreview01)->widget());
  if (!rename || !preview) return 2;

  g_clock.start();
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [] {
    const qint64 now = g_clock.elapsed();
    if (now - g_lastBeat.load() > 150) std::fprintf(stderr, "stall of %lld ms\n", now - g_lastBeat.load());
    g_maxGap = std::max(g_maxGap, now - g_lastBeat.load());
    g_lastBeat = now;
  });
  beat.start(10);
  std::atomic_bool finished{false};
  std::thread watchdog([&] {
    while (!finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (g_clock.elapsed() - g_lastBeat.load() > kWatchdogMs) {
        std::fprintf(stderr, "window frozen for more than %lld s: given up\n", kWatchdogMs / 1000);
        std::_Exit(3);
      }
    }
  });

  if (!pane->setRoot(tree.path()) || !waitFor([&] { return pane->itemCount() == count; }, 60000)) return 4;
  window.pageControlHaupt()->setCurrentIndex(gui::TFormHaupt::pgFiles);
  window.pageControlFiles()->setCurrentIndex(gui::TFormHaupt::fpRename);
  window.actionMarkAll()->trigger();
  rename->controls().baseName->setText(QStringLiteral("Urlaub_"));
  rename->controls().digits->setText(QStringLiteral("5"));
  rename->controls().startValue->setText(QStringLiteral("1"));
  if (withPreview) {
    rename->controls().preview->click();
    if (!waitFor([&] { return preview->FileNamesOld().size() == count; }, 60000)) return 5;
  }
  const QString markedText = QStringLiteral("Marked: %1").arg(count);
  // The window shows the result: every file marked under the name it has now,
  // the status bar counting them, the preview (when shown) listing them.
  const auto shows = [&](const QString& firstName) {
    if (pane->markedItems().size() != count || pane->statusPanel(1)->text() != markedText) return false;
    if (!withPreview) return true;
    return preview->FileNamesOld().size() == count && QFileInfo(preview->FileNamesOld().first()).fileName() == firstName;
  };

  Phase run, undo;
  for (Phase* phase : {&run, &undo}) {
    QApplication::processEvents();
    resetStalls();
    QElapsedTimer t;
    t.start();
    (phase == &run ? window.actionRename() : window.actionUndo())->trigger();
    phase->returned = t.elapsed();
    const QString first = phase == &run ? QStringLiteral("Urlaub_00001.jpg") : QStringLiteral("img_000001.jpg");
    if (filesIn(tree.path()).value(0) != first) {
      std::fprintf(stderr, "the files were not renamed as expected\n");
      return 6;
    }
    if (!waitFor([&] { return shows(first); }, kWatchdogMs)) {
      std::fprintf(stderr, "the window did not show the result (marked %lld, status \"%s\", preview %lld names from %s)\n",
                   static_cast<long long>(pane->markedItems().size()), qPrintable(pane->statusPanel(1)->text()),
                   static_cast<long long>(preview->FileNamesOld().size()),
                   qPrintable(preview->FileNamesOld().value(0)));
      return 7;
    }
    phase->settled = t.elapsed();
    // A moment more: late work after the result shows counts as a stall too.
    waitFor([] { return false; }, 300);
    phase->stall = g_maxGap;
  }
  finished = true;
  watchdog.join();
  std::printf("window rename of %d files, preview %s: run returned %lld ms, shows the new names after %lld ms, "
              "longest stall %lld ms; undo returned %lld ms, shows the old names after %lld ms, longest stall %lld ms\n",
              count, withPreview ? "on" : "off", run.returned, run.settled, run.stall, undo.returned, undo.settled,
              undo.stall);
  window.hide();
  yes.answer = common::mrYes;  // the close question
  common::setDialogService(nullptr);
  return 0;
}
