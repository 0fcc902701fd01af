// The search panel answering typed names from the catalog: builds the catalog
// of a folder through the panel (on its worker), then types names of three
// characters one key at a time and times the query of each third key, from
// the key to the list holding its results, and the longest time the event
// loop was held up. With SHOT.png it shows the panel and the list side by side
// after typing NAME and saves a picture of them (run under xvfb-run with
// QT_QPA_PLATFORM=xcb for a real drawing). German texts are read from the
// data folder's translations/ (a build tree has them in src/gui/i18n).
//   window_catalog FOLDER [de|en] [SHOT.png NAME]
// (bench/catalog/run_window.sh makes the folder and runs it.)

#include "gui/app/SearchResultList.h"
#include "gui/search/FileSearch.h"

#include <QApplication>
#include <QCheckBox>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vantorim;

namespace {

QElapsedTimer g_clock;
qint64 g_lastBeat = 0, g_maxGap = 0;

bool waitFor(const std::function<bool()>& done, qint64 limitMs) {
  QElapsedTimer t;
  t.start();
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done() || t.elapsed() > limitMs) loop.quit();
  });
  check.start(1);
  if (!done()) loop.exec();
  return done();
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_catalog FOLDER [de|en] [SHOT.png NAME]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool german = argc > 2 && QByteArray(argv[2]) == "de";
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  search::TFileSearch panel(&window);
  panel.setLanguage(german ? app::lgGerman : app::lgEnglish);
  auto* right = new QWidget(&window);
  auto* column = new QVBoxLayout(right);
  gui::SearchResultList list(right);
  list.setLanguage(german ? app::lgGerman : app::lgEnglish);
  QLabel status(right);
  list.setStatusLabel(&status);
  column->addWidget(&list, 1);
  column->addWidget(&status);
  layout->addWidget(&panel, 3);
  layout->addWidget(right, 2);
  window.resize(1640, 640);
  window.show();
  panel.setSearchResults(&list);
  panel.c.location->setText(folder);
  panel.c.recursive->setChecked(true);

  QElapsedTimer t;
  t.start();
  panel.c.buildCatalog->click();
  if (!waitFor([&] { return panel.catalog() && !panel.catalogWorking(); }, 600000)) {
    std::fprintf(stderr, "the catalog was not built\n");
    return 1;
  }
  std::printf("catalog built through the panel: %llu names in %.2f s\n",
              static_cast<unsigned long long>(panel.catalog()->entryCount()), double(t.elapsed()) / 1000.0);

  g_clock.start();
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [] {
    const qint64 now = g_clock.elapsed();
    g_maxGap = std::max(g_maxGap, now - g_lastBeat);
    g_lastBeat = now;
  });
  beat.start(5);

  if (argc > 4) {
    panel.c.fileName->setText(QString::fromLocal8Bit(argv[4]));
    waitFor([] { return false; }, 1500);
    window.grab().save(QString::fromLocal8Bit(argv[3]));
    std::printf("saved %s\n", argv[3]);
    return 0;
  }

  // Three-character names as a user types them, one key at a time.
  const QStringList names = {"123", "txt", "log", "d00", "999", "abc", "e00", "s00", "0a1", "json",
                             "345", "fil", "567", "inn", "emp", "789", "dat", "cfg", "htm", "py."};
  std::vector<double> third;
  qint64 worstStall = 0;
  for (int round = 0; round < 3; ++round)
    for (const QString& name : names) {
      panel.c.fileName->clear();
      QApplication::processEvents();
      for (int k = 1; k <= 3; ++k) {
        status.clear();
        QApplication::processEvents();
        g_lastBeat = g_clock.elapsed();
        g_maxGap = 0;
        QElapsedTimer key;
        key.start();
        panel.c.fileName->setText(name.left(k));
        // The query runs on the next turn of the event loop; the list's status says when it is done.
        waitFor([&] { return status.text().contains(QStringLiteral(" ms")); }, 10000);
        const double ms = double(key.nsecsElapsed()) / 1e6;
        worstStall = std::max(worstStall, std::max(g_maxGap, g_clock.elapsed() - g_lastBeat));
        if (k == 3) third.push_back(ms);
        if (k == 3 && qEnvironmentVariableIsSet("CATALOG_BENCH_EACH"))
          std::fprintf(stderr, "%s: %.1f ms, %d results\n", qPrintable(name), ms, list.resultCount());
      }
    }
  std::printf("third key of %zu names: median %.1f ms, p95 %.1f ms, max %.1f ms; longest stall %lld ms\n",
              third.size(), percentile(third, 0.5), percentile(third, 0.95), percentile(third, 1.0),
              static_cast<long long>(worstStall));
  return 0;
}
