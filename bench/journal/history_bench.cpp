// Time to open the history with a full journal: the dialog is made and shown
// and the time taken when the event loop first comes round after that (the
// runs listed, the newest run checked and its preview filled). The journal is
// the one of XDG_DATA_HOME (bench/journal/run.sh fills it with 1 000 runs).
//   history_bench [repeats=10]

#include "core/app/Settings.h"
#include "gui/dialogs/HistoryDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vantorim;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 10;
  std::vector<qint64> micros;
  int listed = 0;
  for (int r = 0; r < repeats; ++r) {
    QElapsedTimer clock;
    clock.start();
    gui::THistoryDialog dialog(app::lgEnglish);
    dialog.show();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    micros.push_back(clock.nsecsElapsed() / 1000);
    listed = dialog.runList()->topLevelItemCount();
  }
  std::sort(micros.begin(), micros.end());
  std::printf("history of %d runs opens in: min %.1f ms, median %.1f ms, max %.1f ms (%d opens)\n", listed,
              double(micros.front()) / 1000, double(micros[micros.size() / 2]) / 1000, double(micros.back()) / 1000,
              repeats);
  return 0;
}
