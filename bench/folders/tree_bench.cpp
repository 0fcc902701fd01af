// Times the folder-tree panel on a large tree, driven offscreen: loading a
// file (the whole view is built), then single changes (add, rename, remove,
// unselect), each with the events it leaves for the view.
//   tree_bench [NODES...]   (default 21000 50000 100000)

#include "../BenchDialogs.h"
#include "gui/folders/FolderStructurePanel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace vantorim;

namespace {

// Twenty top-level folders, each with `fan` children holding `fan` children:
// names in order, so the file reads as a sorted tree.
int writeTree(const QString& path, int nodes) {
  const int fan = int(std::lround(std::sqrt(nodes / 20.0)));
  QByteArray text;
  int count = 0;
  for (int a = 0; a < 20; ++a) {
    text += "d" + QByteArray::number(a).rightJustified(5, '0') + "\r\n";
    ++count;
    for (int b = 0; b < fan; ++b) {
      text += "\td" + QByteArray::number(b).rightJustified(5, '0') + "\r\n";
      ++count;
      for (int c = 0; c < fan; ++c) {
        text += "\t\td" + QByteArray::number(c).rightJustified(5, '0') + "\r\n";
        ++count;
      }
    }
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return 0;
  f.write(text);
  return count;
}

double timed(const std::function<void()>& step) {
  QElapsedTimer t;
  t.start();
  step();
  QCoreApplication::processEvents();  // the view lays out and paints
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<int> sizes;
  for (int i = 1; i < argc; ++i) sizes << QByteArray(argv[i]).toInt();
  if (sizes.isEmpty()) sizes = {21000, 50000, 100000};
  bench::AnsweringDialogs answers;
  common::setDialogService(&answers);
  for (int size : sizes) {
    QTemporaryDir work;
    const int nodes = writeTree(work.path() + "/big.ord", size);
    folders_gui::TFolderStructure panel;
    app::Settings settings;
    settings.Arbeitsverzeichnis = work.path();
    panel.applySettings(settings);
    panel.resize(1000, 600);
    panel.show();
    QCoreApplication::processEvents();
    panel.controls().fileList->setCurrentText(QStringLiteral("big.ord"));
    const double load = timed([&] { panel.LoadStructureFile(); });
    // The first change after a load checks the order of the whole tree.
    answers.name = QStringLiteral("zz first");
    const double first = timed([&] { panel.AddFolderNode(); });
    panel.selectPath(QStringLiteral("d00010/d00005"));
    answers.name = QStringLiteral("neu");
    const double add = timed([&] { panel.AddFolderNode(); });
    panel.selectPath(QStringLiteral("d00003"));
    answers.name = QStringLiteral("e00003");  // moves a top-level branch to the end
    const double rename = timed([&] { panel.RenameFolderNode(); });
    panel.selectPath(QStringLiteral("d00007"));
    const double remove = timed([&] { panel.RemoveFolderNode(); });
    const double deselect = timed([&] { panel.DeselectFolderNode(); });
    std::printf("%6d nodes: load (whole view) %7.1f ms | first add %6.1f | add %5.1f | rename branch %5.1f | "
                "remove branch %5.1f | unselect %4.1f ms\n",
                nodes, load, first, add, rename, remove, deselect);
  }
  common::setDialogService(nullptr);
  return 0;
}
