// Times the rename window's run over many marked files, the panel driven
// offscreen with every question answered Yes, then its undo. The command line's
// figure for the same tree comes from bench/rename/run.sh.
//   window_bench FOLDER   (the folder's files are renamed with a counter and back)

#include "../BenchDialogs.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

using namespace vantorim;

namespace {

// A list that shows the folder's files, all marked.
class MarkedFolder : public gui::ExplorerInterface {
public:
  explicit MarkedFolder(const QString& folder) : m_folder(folder) {}
  QList<gui::MarkedItem> markedItems() const override {
    QList<gui::MarkedItem> items;
    for (const QString& name : QDir(m_folder).entryList(QDir::Files, QDir::Name)) items.append({m_folder + '/' + name, true});
    return items;
  }
  QString focusedPath() const override { return {}; }
  QString currentFolder() const override { return m_folder + '/'; }
  QString filterText() const override { return QStringLiteral("*.*"); }
  void beginUpdate() override {}
  void endUpdate() override {}
  void rebuild() override {}
  bool setRoot(const QString&) override { return false; }
  void setMarkedPaths(const QStringList&) override {}

private:
  QString m_folder;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_bench FOLDER\n");
    return 2;
  }
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QTemporaryDir work;
  bench::AnsweringDialogs yes;  // every question answered Yes
  common::setDialogService(&yes);
  MarkedFolder list(folder);
  rename::TFileRename panel;
  panel.setExplorer(&list);
  panel.setWorkingDirectory(work.path());
  panel.controls().baseName->setText(QStringLiteral("Urlaub_"));
  panel.controls().digits->setText(QStringLiteral("5"));
  panel.controls().startValue->setText(QStringLiteral("1"));
  panel.show();
  QElapsedTimer t;
  t.start();
  panel.RenameFiles();
  const qint64 runMs = t.elapsed();
  t.restart();
  panel.UndoRename();
  const qint64 undoMs = t.elapsed();
  std::printf("window run: %lld ms, undo: %lld ms (%lld files)\n", runMs, undoMs,
              static_cast<long long>(QDir(folder).entryList(QDir::Files).size()));
  common::setDialogService(nullptr);
  return 0;
}
