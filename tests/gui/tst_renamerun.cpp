// The rename panel's run as a user meets it: conflicts marked in the preview and
// refused, a long run off the UI thread that can be cancelled and undone.

#include "gui/common/WorkerRun.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vantorim;
using namespace vantorim::rename;

namespace {

QString touch(const QString& path, const QByteArray& bytes = {}) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

QStringList namesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

class TestRenameRun : public QObject {
  Q_OBJECT

private slots:
  void conflictsAreMarkedAndTheRunRefused() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("t");
    const QString a = touch(folder + "/notiz_1.txt", "1"), b = touch(folder + "/notiz_2.txt", "2");
    touch(folder + "/x_3.txt", "outside");
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = {{a, true}, {b, true}};
    TFileRename panel;
    TFilenamePreview preview;
    panel.setLanguage(app::lgEnglish);
    preview.setLanguage(app::lgEnglish);
    panel.setFilenamePreview(&preview);
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("work"));
    panel.controls().baseName->setText("x_");
    panel.controls().startValue->setText("2");
    panel.SetPreviewActive(true);
    panel.RefreshPreview();

    QCOMPARE(preview.conflictCount(), 1);
    QTableWidget* grid = preview.grid();
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->item(0, 1)->toolTip().isEmpty());
    QCOMPARE(grid->item(1, 1)->background().color(), TFilenamePreview::conflictColor());
    QVERIFY(grid->item(1, 1)->toolTip().contains("taken"));
    QVERIFY(grid->horizontalHeaderItem(1)->text().contains("1 conflicts"));

    const QStringList before = namesIn(folder);
    dialogs.answerMessage(common::mrOk);
    QSignalSpy renamed(&panel, &TFileRename::OnRename);
    panel.RenameFiles();
    QCOMPARE(dialogs.asked.size(), 1);  // the refusal, not the question
    QVERIFY(dialogs.asked[0].text.contains("Nothing was renamed"));
    QCOMPARE(renamed.size(), 0);
    QCOMPARE(namesIn(folder), before);
    QVERIFY(!QFileInfo::exists(panel.logPath()));
  }

  void longRunCancelledThenUndone() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("t");
    QList<gui::MarkedItem> marked;
    for (int k = 0; k < 20000; ++k)
      marked.append({touch(folder + QStringLiteral("/f%1.txt").arg(k, 5, 10, QLatin1Char('0'))), true});
    const QStringList before = namesIn(folder);
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = marked;
    TFileRename panel;
    panel.setLanguage(app::lgEnglish);
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("work"));
    panel.controls().baseName->setText("n");
    panel.controls().digits->setText("5");
    // Stop the run from the UI thread as soon as it shows progress: the event
    // loop runs while the worker renames.
    int ticks = 0;
    QTimer stopper;
    stopper.setInterval(1);
    connect(&stopper, &QTimer::timeout, this, [&] {
      ++ticks;
      common::WorkerRun* run = panel.runUnderWay();
      if (run && QFileInfo::exists(folder + "/n00000.txt")) run->cancel();  // the first file is renamed
    });
    stopper.start();
    QSignalSpy renamed(&panel, &TFileRename::OnRename);
    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    stopper.stop();
    QVERIFY(ticks > 0);  // the UI thread was not blocked
    QCOMPARE(renamed.size(), 1);
    const QStringList during = namesIn(folder);
    QVERIFY(during != before);
    QCOMPARE(list.rebuildCalls, 1);  // once, at the end
    QCOMPARE(renamed[0][0].toBool(), true);  // something was renamed: undo is offered
    QVERIFY(during.contains("f19999.txt"));  // cancelled before the last file

    QSignalSpy undone(&panel, &TFileRename::OnUndo);
    panel.UndoRename();
    QCOMPARE(undone.size(), 1);
    QCOMPARE(namesIn(folder), before);
    QCOMPARE(dialogs.unexpected, 0);
  }
};

VANTORIM_GUI_TEST_MAIN(TestRenameRun)
#include "tst_renamerun.moc"
