// Times how the rename panel's TTF layer reads the full names of many fonts
// (written in the test's way): by the rule alone, and by the preview refresh
// of the panel driven offscreen, with the longest time its event loop waited.
// "cold" drops the fonts from the page cache first (posix_fadvise).
//   ttf_bench [COUNT]   (default 2000)

#include "../../tests/core/support/TrueTypeFont.h"
#include "../BenchDialogs.h"
#include "core/rename/TagRules.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vantorim;

namespace {

// A list that shows the fonts, all marked.
class MarkedFonts : public gui::ExplorerInterface {
public:
  MarkedFonts(const QString& folder, const QStringList& paths) : m_folder(folder) {
    for (const QString& p : paths) m_items.append({p, true});
  }
  QList<gui::MarkedItem> markedItems() const override { return m_items; }
  QString focusedPath() const override { return m_items.isEmpty() ? QString() : m_items.first().path; }
  QString currentFolder() const override { return m_folder + '/'; }
  QString filterText() const override { return QStringLiteral("*.ttf"); }
  void beginUpdate() override {}
  void endUpdate() override {}
  void rebuild() override {}
  bool setRoot(const QString&) override { return false; }
  void setMarkedPaths(const QStringList&) override {}

private:
  QString m_folder;
  QList<gui::MarkedItem> m_items;
};

void dropFromCache(const QStringList& paths) {
  for (const QString& p : paths) {
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Milliseconds of the cold run, then the median of five warm runs.
std::pair<double, double> timed(const QStringList& fonts, const std::function<void()>& step) {
  auto once = [&] {
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed() / 1e6;
  };
  dropFromCache(fonts);
  const double cold = once();
  std::vector<double> warm;
  for (int i = 0; i < 5; ++i) warm.push_back(once());
  std::sort(warm.begin(), warm.end());
  return {cold, warm[2]};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
  QTemporaryDir dir;
  QStringList fonts;
  for (int i = 0; i < count; ++i) {
    const QString path = dir.filePath(QStringLiteral("font%1.ttf").arg(i, 5, 10, QLatin1Char('0')));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(test::trueTypeFont(QStringLiteral("(c) Bench"), QStringLiteral("Bench %1").arg(i), QStringLiteral("Bold"),
                               QStringLiteral("Bench %1 Bold").arg(i)));
    fonts << path;
  }

  const auto rule = timed(fonts, [&] {
    rename::NameLists lists{fonts, fonts, {}};
    rename::applyTtfRule({}, lists);
  });

  bench::AnsweringDialogs answers;
  common::setDialogService(&answers);
  MarkedFonts list(dir.path(), fonts);
  rename::TFilenamePreview preview;
  rename::TFileRename panel;
  panel.setExplorer(&list);
  panel.setFilenamePreview(&preview);
  panel.controls().layerTabs->setCurrentIndex(3);
  panel.show();
  preview.show();
  QCoreApplication::processEvents();
  panel.SetPreviewActive(true);
  // The longest time the event loop went without a turn during a refresh.
  QElapsedTimer sinceTick;
  double stall = 0;
  QTimer ticks;
  ticks.setInterval(1);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
  });
  double coldStall = -1;
  const auto refresh = timed(fonts, [&] {
    stall = 0;
    ticks.start();
    sinceTick.start();
    panel.RefreshPreview();
    stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
    ticks.stop();
    if (coldStall < 0) coldStall = stall;
  });
  common::setDialogService(nullptr);
  std::printf("%d fonts: rule alone cold %.1f ms, warm %.1f ms | preview refresh cold %.1f ms, warm %.1f ms | "
              "longest stall of the event loop cold %.1f ms, warm %.1f ms\n",
              count, rule.first, rule.second, refresh.first, refresh.second, coldStall, stall);
  return 0;
}
