// Times the duplicate result dialog over a large result: 10 000 groups of ten
// files each (100 000 files, made up in memory), from creating the dialog until
// it has painted, then selecting a group, marking every duplicate and moving
// through the group list. Run by hand with bench/dupes/dialog_bench.sh.

#include "gui/garbage/ShowFoundDuplicatesDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QtWidgets/qtestsupport_widgets.h>

#include <cstdio>

using namespace vantorim;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int groups = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int perGroup = argc > 2 ? std::atoi(argv[2]) : 10;
  std::vector<garbage::DuplicateGroup> result(static_cast<std::size_t>(groups));
  for (int g = 0; g < groups; ++g)
    for (int f = 0; f < perGroup; ++f) {
      garbage::DuplicateEntry e;
      e.file.path = QStringLiteral("/data/folder%1/file_%2_%3.txt").arg(f).arg(g).arg(f);
      e.file.size = 1000 + g;
      result[std::size_t(g)].push_back(e);
    }
  QElapsedTimer t;
  t.start();
  garbage::gui::TShowFoundDuplicatesDlg dlg(&result, app::lgEnglish);
  dlg.show();
  if (!QTest::qWaitForWindowExposed(&dlg)) return 1;
  QCoreApplication::processEvents();
  const qint64 shown = t.elapsed();
  t.restart();
  dlg.selectGroup(groups / 2);
  QCoreApplication::processEvents();
  const qint64 selected = t.elapsed();
  t.restart();
  dlg.markDuplicates();
  QCoreApplication::processEvents();
  const qint64 marked = t.elapsed();
  t.restart();
  for (int i = 0; i < 100; ++i) {
    dlg.selectGroup(i * (groups / 100));
    QCoreApplication::processEvents();
  }
  const qint64 hundred = t.elapsed();
  std::printf("%d groups x %d files: shown %lld ms, group selected %lld ms, all marked %lld ms, "
              "100 group changes %lld ms\n",
              groups, perGroup, static_cast<long long>(shown), static_cast<long long>(selected),
              static_cast<long long>(marked), static_cast<long long>(hundred));
  return 0;
}
