// The window's search over a folder of many files, offscreen: the search
// panel fills the result list, then the list is sorted by name and every
// result is marked and read back as the tool panels do. Reports each time and
// the longest time the event loop was held up during each step.
//   window_search FOLDER EXPECTED-RESULTS
// (bench/search/run_window.sh makes the folder and times vantorim-cli find on it.)

#include "gui/app/SearchResultList.h"
#include "gui/search/FileSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace vantorim;

namespace {

QElapsedTimer g_clock;
qint64 g_lastBeat = 0, g_maxGap = 0;

void resetStalls() {
  QApplication::processEvents();
  g_lastBeat = g_clock.elapsed();
  g_maxGap = 0;
}

// The longest stall up to now, counting the time since the last beat.
qint64 stallSoFar() { return std::max(g_maxGap, g_clock.elapsed() - g_lastBeat); }

// Runs the event loop (idle in between, so the search's own threads get the
// cores) until `done` holds; false after `limitMs`.
bool waitFor(const std::function<bool()>& done, qint64 limitMs) {
  QElapsedTimer t;
  t.start();
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done() || t.elapsed() > limitMs) loop.quit();
  });
  check.start(2);
  if (!done()) loop.exec();
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_search FOLDER EXPECTED-RESULTS\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int expected = std::atoi(argv[2]);
  gui::SearchResultList list;
  list.resize(900, 700);
  list.show();
  search::TFileSearch panel;
  panel.setSearchResults(&list);
  panel.c.fileName->setText(QStringLiteral("*.*"));
  panel.c.location->setText(folder);
  panel.c.recursive->setChecked(true);
  panel.c.directory->setChecked(false);  // files only, as the command line lists them
  bool finished = false;
  QObject::connect(&panel, &search::TFileSearch::OnSearchFinished, [&] { finished = true; });

  g_clock.start();
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [] {
    const qint64 now = g_clock.elapsed();
    g_maxGap = std::max(g_maxGap, now - g_lastBeat);
    g_lastBeat = now;
  });
  beat.start(5);

  resetStalls();
  QElapsedTimer t;
  t.start();
  panel.StartSearch();
  if (!waitFor([&] { return finished; }, 120000) || list.resultCount() != expected) {
    std::fprintf(stderr, "the search found %d, not %d\n", list.resultCount(), expected);
    return 3;
  }
  const qint64 searchMs = t.elapsed(), searchStall = stallSoFar();

  resetStalls();
  t.restart();
  list.sortByColumn(gui::SearchResultModel::ColName, Qt::DescendingOrder);
  QApplication::processEvents();
  const qint64 sortMs = t.elapsed(), sortStall = stallSoFar();

  resetStalls();
  t.restart();
  list.selectAll();
  const qsizetype marked = list.markedItems().size();
  QApplication::processEvents();
  const qint64 markMs = t.elapsed(), markStall = stallSoFar();

  std::printf("window search of %d results: %lld ms (longest stall %lld ms); sort by name %lld ms (stall %lld ms); "
              "mark all and read %lld marks %lld ms (stall %lld ms)\n",
              expected, searchMs, searchStall, sortMs, sortStall, static_cast<long long>(marked), markMs, markStall);
  return marked == expected ? 0 : 4;
}
