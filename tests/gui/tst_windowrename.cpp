// A rename run over the files the left list shows, with the real main window:
// afterwards the list holds the files under their new names, marked, the
// status bar counts them and the preview lists them; undo brings the old
// names back, marked the same way.

#include "core/app/Settings.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/app/FormHaupt.h"
#include "gui/common/DialogService.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vantorim;
using namespace vantorim::gui;

namespace {

constexpr int kFiles = 300;
constexpr int kWait = 30000;  // listings come from the list model's helper thread

QStringList markedNames(ExplorerPane* pane) {
  QStringList names;
  for (const MarkedItem& m : pane->markedItems()) names << QFileInfo(m.path).fileName();
  return names;
}

QStringList numbered(const QString& pattern, int digits) {
  QStringList names;
  for (int i = 1; i <= kFiles; ++i) names << pattern.arg(i, digits, 10, QLatin1Char('0'));
  return names;
}

}  // namespace

class WindowRenameTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    common::setDialogService(&m_dialogs);
  }

  void cleanupTestCase() { common::setDialogService(nullptr); }

  void renamedFilesStayMarkedUnderTheirNewNames() {
    QTemporaryDir dir, work;
    const QStringList oldNames = numbered(QStringLiteral("img_%1.jpg"), 4);
    const QStringList newNames = numbered(QStringLiteral("Urlaub_%1.jpg"), 3);
    for (const QString& name : oldNames) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    app::AppLanguage = app::lgGerman;
    app::AppSettings = app::Settings();
    app::AppSettings.Arbeitsverzeichnis = work.path() + '/';
    TFormHaupt window;
    window.resize(1200, 900);
    window.show();
    ExplorerPane* pane = window.leftPane();
    QVERIFY(pane->setRoot(dir.path()));
    QTRY_COMPARE_WITH_TIMEOUT(pane->itemCount(), kFiles, kWait);
    window.pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    window.pageControlFiles()->setCurrentIndex(TFormHaupt::fpRename);
    auto* rename = dynamic_cast<rename::TFileRename*>(window.panel(PanelId::FileRename01)->widget());
    auto* preview = dynamic_cast<rename::TFilenamePreview*>(window.panel(PanelId::FilenamePreview01)->widget());
    QVERIFY(rename && preview);
    window.actionMarkAll()->trigger();
    QCOMPARE(pane->markedItems().size(), kFiles);
    rename->controls().baseName->setText(QStringLiteral("Urlaub_"));
    rename->controls().digits->setText(QStringLiteral("3"));
    rename->controls().startValue->setText(QStringLiteral("1"));
    rename->controls().preview->click();
    QCOMPARE(preview->FileNamesOld().size(), kFiles);

    m_dialogs.answerMessage(common::mrYes);
    window.actionRename()->trigger();
    QCOMPARE(m_dialogs.unexpected, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), newNames);

    // The list is read again with the new names marked, the status bar counts
    // them, and the preview (still on) lists them as the names to rename.
    QTRY_COMPARE_WITH_TIMEOUT(markedNames(pane), newNames, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusPanel(1)->text(), QStringLiteral("Markiert: %1").arg(kFiles), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(preview->FileNamesOld().size(), qsizetype(kFiles), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(preview->FileNamesOld().first()).fileName(), newNames.first(), kWait);
    QVERIFY(preview->grid()->item(kFiles - 1, 0));
    QCOMPARE(preview->grid()->item(kFiles - 1, 0)->text(), newNames.last());

    // Undo: the old names come back, marked.
    QVERIFY(window.actionUndo()->isEnabled());
    window.actionUndo()->trigger();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), oldNames);
    QTRY_COMPARE_WITH_TIMEOUT(markedNames(pane), oldNames, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusPanel(1)->text(), QStringLiteral("Markiert: %1").arg(kFiles), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(preview->FileNamesOld().first()).fileName(), oldNames.first(), kWait);

    rename->controls().preview->click();  // preview off before the window goes
  }

private:
  test::ScriptedDialogService m_dialogs;
};

VANTORIM_GUI_TEST_MAIN(WindowRenameTest)
#include "tst_windowrename.moc"
