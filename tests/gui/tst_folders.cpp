// The folder series and fill-level panels as a user meets them: the preview
// following the fields, creation with a warning per folder that could not be
// made, the question before a very long series; the fill table filling off the
// UI thread, a new folder replacing a running computation, the pie.

#include "gui/common/UpDownLong.h"
#include "gui/folders/FolderRename.h"
#include "gui/folders/FolderSeries.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/folders/FolderStatistic.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vantorim;
using namespace vantorim::folders_gui;

namespace {

void touch(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(size, 'x'));
}

}  // namespace

class TestFolders : public QObject {
  Q_OBJECT

private slots:
  void seriesPreviewFollowsTheFields() {
    TFolderSeries panel;
    const auto& c = panel.controls();
    QCOMPARE(c.base->text(), QStringLiteral("Fotos"));
    QCOMPARE(panel.previewText(), QStringLiteral("Fotos1...Fotos12"));
    c.pad->setChecked(true);
    QCOMPARE(panel.previewText(), QStringLiteral("Fotos01...Fotos12"));
    c.startUpDown->setPosition(8);
    c.endUpDown->setPosition(100);
    QCOMPARE(panel.previewText(), QStringLiteral("Fotos008...Fotos100"));
    c.startUpDown->setPosition(150);
    c.startUpDown->step(common::btNext);  // the end value follows a start above it
    QCOMPARE(c.endUpDown->Position(), 151);
    panel.setLanguage(app::lgEnglish);
    QCOMPARE(c.base->text(), QStringLiteral("Photos"));
    QCOMPARE(c.create->text(), QStringLiteral("Create Directory Series"));
  }

  void seriesCreatesFoldersAndWarnsPerFolder() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    touch(dir.path() + "/Fotos2", 3);  // a file where a folder should go
    QDir().mkpath(dir.path() + "/Fotos03");
    TFolderSeries panel;
    panel.setExplorer(&list);
    panel.controls().pad->setChecked(true);
    panel.controls().endUpDown->setPosition(4);
    dialogs.answerMessage(common::mrOk);
    panel.CreateSeries();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
    QCOMPARE(dialogs.asked[0].text,
             QStringLiteral("Das Verzeichnis\n%1/Fotos2\nkonnte nicht erstellt werden.").arg(dir.path()));
    for (const char* name : {"Fotos1", "Fotos3", "Fotos4"}) QVERIFY(QFileInfo(dir.path() + '/' + name).isDir());
    QVERIFY(QFileInfo(dir.path() + "/Fotos2").isFile());  // never replaced
    QVERIFY(list.rebuildCalls > 0);

    // An emptied number field creates nothing and says nothing.
    panel.controls().end->clear();
    panel.CreateSeries();
    QCOMPARE(dialogs.asked.size(), 1);
  }

  void longSeriesAsksFirst() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    TFolderSeries panel;
    panel.setExplorer(&list);
    panel.controls().startUpDown->setPosition(0);
    panel.controls().endUpDown->setPosition(10000);
    dialogs.answerMessage(common::mrNo);
    panel.CreateSeries();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Wollen Sie wirklich 10001 Verzeichnisse erstellen ?"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  }

  void folderRenameUpperCaseOnTheTreeAndUndo() {
    QTemporaryDir dir, work;
    for (const char* sub : {"/urlaub/strand", "/urlaub/berg", "/feier"}) QDir().mkpath(dir.path() + sub);
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    rename::TFilenamePreview preview;
    TFolderRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    panel.setWorkingDirectory(work.path());
    const auto& c = panel.controls();
    common::PanelKit::setRadio(c.modeGroup, 3);
    common::PanelKit::setRadio(c.caseKindGroup, 2);
    c.recursive->setChecked(true);
    QSignalSpy previewSpy(panel.panelSignals(), &gui::PanelSignals::previewToggled);
    panel.SetPreviewActive(true);
    QCOMPARE(previewSpy.size(), 1);
    QStringList shown = preview.FileNamesNew();
    shown.sort();
    QCOMPARE(shown, (QStringList{dir.path() + "/FEIER", dir.path() + "/URLAUB", dir.path() + "/URLAUB/BERG",
                                 dir.path() + "/URLAUB/STRAND"}));
    QVERIFY(preview.conflicts().isEmpty());

    QSignalSpy runSpy(panel.panelSignals(), &gui::PanelSignals::runFinished);
    dialogs.answerMessage(common::mrYes);
    panel.RenameFolders();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
    QCOMPARE(runSpy.size(), 1);
    QCOMPARE(runSpy[0][1].toBool(), true);
    QVERIFY(QFileInfo(dir.path() + "/URLAUB/STRAND").isDir());
    QVERIFY(QFileInfo(dir.path() + "/URLAUB/BERG").isDir());
    QVERIFY(QFileInfo(dir.path() + "/FEIER").isDir());
    QVERIFY(QFileInfo(work.path() + "/Protokoll.txt").isFile());

    panel.UndoRename();
    QVERIFY(QFileInfo(dir.path() + "/urlaub/strand").isDir());
    QVERIFY(QFileInfo(dir.path() + "/urlaub/berg").isDir());
    QVERIFY(QFileInfo(dir.path() + "/feier").isDir());
    QVERIFY(!QFileInfo::exists(dir.path() + "/URLAUB"));
  }

  void folderRenameFlagsCollisionsAndReportsEachFolder() {
    QTemporaryDir dir, work;
    for (const char* sub : {"/A-alt", "/A-neu", "/B-alt"}) QDir().mkpath(dir.path() + sub);
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    list.marked = {{dir.path() + "/A-alt", false}, {dir.path() + "/B-alt", false}, {dir.path() + "/x.zip", true}};
    rename::TFilenamePreview preview;
    TFolderRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    panel.setWorkingDirectory(work.path());
    panel.controls().searchText->setText("-alt");
    panel.controls().replaceText->setText("-neu");
    panel.SetPreviewActive(true);
    QCOMPARE(preview.conflicts().size(), 2);
    QVERIFY(!preview.conflicts()[0].isEmpty());
    QVERIFY(preview.conflicts()[1].isEmpty());

    dialogs.answerMessage(common::mrYes);
    dialogs.answerMessage(common::mrOk);
    panel.RenameFolders();
    QCOMPARE(dialogs.asked.size(), 2);
    QVERIFY(dialogs.asked[1].text.startsWith(
        QStringLiteral("Verzeichnis konnte nicht umbenannt werden.\nMöglicherweise ist das Verzeichnis %1/A-alt\n")
            .arg(dir.path())));
    QVERIFY(QFileInfo(dir.path() + "/A-alt").isDir());
    QVERIFY(QFileInfo(dir.path() + "/B-neu").isDir());
  }

  void folderRenameTellsWhatIsMissing() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    TFolderRename panel;
    panel.setExplorer(&list);
    dialogs.answerMessage(common::mrOk);
    panel.RenameFolders();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Es wurde noch kein Verzeichnis ausgewählt !"));
    QDir().mkpath(dir.path() + "/sub");
    list.marked = {{dir.path() + "/sub", false}};
    dialogs.answerMessage(common::mrOk);
    panel.RenameFolders();
    QCOMPARE(dialogs.asked.size(), 2);
    QCOMPARE(dialogs.asked[1].text,
             QStringLiteral("Es wurde noch keine Zeichenkette angegeben\ndie ersetzt werden soll !"));
    panel.setLanguage(app::lgEnglish);
    QCOMPARE(panel.controls().recursive->text(), QStringLiteral("Search Directories Recursive"));
    QCOMPARE(panel.controls().modeGroup->title(), QStringLiteral("Options"));
  }

  // Pictures of the folder rename panel beside its preview of a recursive
  // "Upper Case" run, when VANTORIM_SCREENSHOT_DIR names a folder (by hand under xvfb-run).
  void folderRenameScreenshots() {
    const QString out = qEnvironmentVariable("VANTORIM_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("VANTORIM_SCREENSHOT_DIR not set");
    QTemporaryDir dir;
    for (const char* sub : {"/urlaub 2024/strand", "/urlaub 2024/berge", "/feier", "/A-neu"}) QDir().mkpath(dir.path() + sub);
    for (const app::TLanguage lang : {app::lgGerman, app::lgEnglish}) {
      gui::test::FakeExplorer list;
      list.folder = dir.path() + '/';
      QWidget host;
      auto* row = new QHBoxLayout(&host);
      auto* panel = new TFolderRename(&host);
      auto* preview = new rename::TFilenamePreview(&host);
      row->addWidget(panel);
      row->addWidget(preview, 1);
      panel->setLanguage(lang);
      preview->setLanguage(lang);
      panel->setExplorer(&list);
      panel->setFilenamePreview(preview);
      common::PanelKit::setRadio(panel->controls().modeGroup, 3);
      panel->controls().options->setCurrentIndex(3);
      common::PanelKit::setRadio(panel->controls().caseKindGroup, 2);
      panel->controls().recursive->setChecked(true);
      panel->SetPreviewActive(true);
      host.resize(1180, 380);
      host.show();
      QVERIFY(QTest::qWaitForWindowExposed(&host));
      QTest::qWait(200);
      const QString code = lang == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
      host.grab().save(out + QStringLiteral("/folder-rename-%1.png").arg(code));
    }
  }

  void fillLevelsFillTheTableAndThePie() {
    QTemporaryDir dir;
    touch(dir.path() + "/top/own", 1048576);
    touch(dir.path() + "/top/a/x", 2 * 1048576);
    touch(dir.path() + "/top/b/c/y", 512);
    touch(dir.path() + "/top/c/z", 3);
    TFolderStatistic panel;
    panel.setTortenFarbe(2);
    panel.resize(400, 600);
    QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
    panel.setActFolder(dir.path() + "/top");
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.at(0).at(0).toBool(), false);
    QCOMPARE(panel.table()->rowCount(), 4);
    QCOMPARE(panel.table()->item(0, 0)->text(), QStringLiteral("top"));
    QCOMPARE(panel.table()->item(0, 1)->text(), folders::fillSizeText(1048576, QLocale()));
    QCOMPARE(panel.table()->item(0, 2)->text(), QString());
    QCOMPARE(panel.table()->item(2, 0)->text(), QStringLiteral("b"));
    QCOMPARE(panel.table()->item(2, 2)->text(), QStringLiteral("1"));
    QCOMPARE(panel.table()->item(2, 3)->text(), QStringLiteral("1"));
    QCOMPARE(panel.pie()->count(), 4);
    QCOMPARE(panel.pie()->slices().at(0)->brush().color(), QColor(230, 230, 255));
    QVERIFY(!panel.abortButton()->isEnabled());
    QVERIFY(panel.statusProgress()->text().isEmpty());

    // The same folder again clears it; a third setting computes again.
    panel.setActFolder(dir.path() + "/top");
    QVERIFY(!panel.computing());
    panel.setActFolder(dir.path() + "/top/");
    QVERIFY(panel.computing());
    QVERIFY(ended.wait(5000));
  }

  void aNewFolderReplacesTheRunningComputation() {
    QTemporaryDir dir;
    for (int i = 0; i < 30; ++i) touch(QStringLiteral("%1/big/d%2/f").arg(dir.path()).arg(i), 10);
    touch(dir.path() + "/small/only/f", 1);
    TFolderStatistic panel;
    QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
    panel.setActFolder(dir.path() + "/big");
    panel.setActFolder(dir.path() + "/small");
    QVERIFY(ended.wait(5000));
    QTRY_VERIFY(!panel.computing());
    QCOMPARE(panel.rows().size(), 2);  // nothing of the first folder mixed in
    QCOMPARE(panel.rows().at(1).name, QStringLiteral("only"));
    QCOMPARE(ended.size(), 1);

    panel.setActFolder(dir.path() + "/big");
    QVERIFY(ended.wait(5000));
    QCOMPARE(panel.pie()->count(), 20);
    QCOMPARE(panel.pie()->slices().at(0)->label().startsWith(QStringLiteral("Sonstige")), true);
  }
};

VANTORIM_GUI_TEST_MAIN(TestFolders)
#include "tst_folders.moc"
