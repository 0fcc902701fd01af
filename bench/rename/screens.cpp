// Pictures of the rename run for the docs: the preview with a conflicting row,
// and the progress dialog of a long run. Run by hand:
//   screens OUT-FOLDER
#include "gui/common/ExplorerInterface.h"
#include "gui/common/DialogService.h"
#include "gui/common/WorkerRun.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace vantorim;

namespace {
// Answers Yes to every message, cancels any text prompt, aborts folder selection and gives a
// default reply to conflict questions, so the rename run never waits for a person.
class YesToAll : public common::DialogService {
public:
  int messageDlg(const QString&, common::TMsgDlgType, common::TMsgDlgButtons, common::TLanguage, int, int, int,
                 const QString&) override {
    return common::mrYes;
  }
  bool inputQuery(const QString&, const QString&, QString&, common::TLanguage) override { return false; }
  int selectDirectory(QString&, const QString&, const QString&, common::TLanguage) override { return common::mrAbort; }  common::ConflictReply askConflict(const common::ConflictQuestion&, common::TLanguage) override { return {}; }
};
// Reports every file of the folder whose name matches notiz_* or f* as marked, in name order;
// other files are left out of the run.
class MarkedFolder : public gui::ExplorerInterface {
public:
  explicit MarkedFolder(const QString& folder) : m_folder(folder) {}
  QList<gui::MarkedItem> markedItems() const override {
    QList<gui::MarkedItem> items;
    for (const QString& name : QDir(m_folder).entryList({"notiz_*", "f*"}, QDir::Files, QDir::Name))
      items.append({m_folder + '/' + name, true});
    return items;
  }
  QString focusedPath() const override { return {}; }
  // The trailing slash is kept so that file names can be appended straight to the folder.
  QString currentFolder() const override { return m_folder + '/'; }
  QString filterText() const override { return QStringLiteral("*.*"); }
  void beginUpdate() override {}
  void endUpdate() override {}
  void rebuild() override {}
  bool setRoot(const QString&) override { return false; }
  void setMarkedPaths(const QStringList&) override {}
  QString m_folder;
};
// Creates an empty file, or empties an existing one; a failed open is ignored.
void touch(const QString& path) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Without an argument the pictures are saved to the current folder.
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  YesToAll yes;
  // The service stays set until just before main returns, while `yes` is still alive.
  common::setDialogService(&yes);
  QTemporaryDir dir;

  // The preview: notiz_1..5 counted on from 2; notiz_6.txt stands outside the run.
  const QString a = dir.filePath("a");
  QDir().mkpath(a);
  for (int k = 1; k <= 5; ++k) touch(a + QStringLiteral("/notiz_%1.txt").arg(k));
  // Counting notiz_1..5 on from 2 gives x_2..x_6, so this unmarked x_6.txt clashes with the last
  // row.
  touch(a + "/x_6.txt");
  MarkedFolder listA(a);
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* panel = new rename::TFileRename;
  auto* preview = new rename::TFilenamePreview;
  panel->setLanguage(app::lgEnglish);
  preview->setLanguage(app::lgEnglish);
  row->addWidget(panel, 2);
  row->addWidget(preview, 1);
  panel->setFilenamePreview(preview);
  panel->setExplorer(&listA);
  panel->setWorkingDirectory(dir.filePath("work"));
  panel->controls().baseName->setText("x_");
  panel->controls().startValue->setText("2");
  window.resize(1500, 330);
  window.show();
  panel->SetPreviewActive(true);
  panel->RefreshPreview();
  // Lets the window lay out and paint the preview before it is grabbed.
  app.processEvents();
  window.grab().save(out + "/rename-preview-conflict-en.png");

  // The progress of a long run.
  const QString b = dir.filePath("b");
  QDir().mkpath(b);
  // Five-digit zero padding, f00000 to f59999, makes the name order match the counter order.
  for (int k = 0; k < 60000; ++k) touch(b + QStringLiteral("/f%1.txt").arg(k, 5, 10, QLatin1Char('0')));
  MarkedFolder listB(b);
  panel->setExplorer(&listB);
  panel->SetPreviewActive(false);
  panel->controls().baseName->setText("Urlaub_");
  panel->controls().digits->setText("5");
  QTimer shot;
  shot.setInterval(100);
  bool saved = false;
  // Every 100 ms: once a run's progress dialog is visible and past zero, it is saved a single time
  // and the run is cancelled, so the long run does not have to finish.
  QObject::connect(&shot, &QTimer::timeout, [&] {
    common::WorkerRun* run = panel->runUnderWay();
    if (saved || !run || !run->dialog()->isVisible() || run->dialog()->value() <= 0) return;
    run->dialog()->grab().save(out + "/rename-run-progress-en.png");
    saved = true;
    run->cancel();
  });
  shot.start();
  panel->RenameFiles();
  panel->UndoRename();
  common::setDialogService(nullptr);
  // Exits with 1 when no progress picture was taken, for example when the run ended before its
  // dialog showed progress.
  return saved ? 0 : 1;
}
