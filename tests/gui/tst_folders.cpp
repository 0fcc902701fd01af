// The folder series and fill-level panels as a user meets them: the preview
// following the fields, creation with a warning per folder that could not be
// made, the question before a very long series; the fill table filling off the
// UI thread, a new folder replacing a running computation, the pie.

#include "gui/common/UpDownLong.h"
#include "gui/common/WorkerRun.h"
#include "gui/folders/FolderRenamePanel.h"
#include "gui/folders/FolderSeriesPanel.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/folders/FolderStatistic.h"
#include "gui/folders/FolderStructurePanel.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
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
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <sys/stat.h>

using namespace vantorim;
using namespace vantorim::folders_gui;

namespace {

// Creates any missing parent folders, then writes size bytes of 'x'. A size of 0 leaves an empty
// file. A failed open makes QVERIFY record the failure and return from this helper only, so the
// calling test goes on.
void touch(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(size, 'x'));
}

// Lists the panel's model tree in pre-order as slash-joined paths, for comparing against what the
// view shows.
QStringList treePaths(const TFolderStructure& panel) {
  QStringList out;
  for (const auto* node : panel.tree().preOrder()) out << node->path();
  return out;
}

// Walks up through the parents and prepends each column-0 text. For example, "Urlaub" under "2004"
// under "Bilder" gives "Bilder/2004/Urlaub", and a null item gives an empty string.
QString itemPath(const QTreeWidgetItem* item) {
  QStringList parts;
  for (; item; item = item->parent()) parts.prepend(item->text(0));
  return parts.join(u'/');
}

// The paths the tree view shows, in its order.
QStringList viewPaths(QTreeWidget* tree) {
  QStringList out;
  // QTreeWidgetItemIterator visits every item in pre-order, including children of collapsed
  // branches, so the result does not depend on what is expanded.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) out << itemPath(*it);
  return out;
}

// A mark on every item of the view: an item made anew has none.
void markItems(QTreeWidget* tree) {
  // The mark sits in Qt::UserRole of column 0. Only an item the panel keeps keeps the mark; a
  // removed and recreated item comes back without it.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) (*it)->setData(0, Qt::UserRole, true);
}

// Counts the items that lack the mark. Right after markItems this is 0, so any count above 0 is
// the number of items the panel built anew since then.
int unmarkedItems(QTreeWidget* tree) {
  int n = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) n += (*it)->data(0, Qt::UserRole).toBool() ? 0 : 1;
  return n;
}

}  // namespace

// Each private slot is one test. Each builds its own temporary folders, a ScriptedDialogService
// whose queued answers must match the order in which the panel asks, and a FakeExplorer standing
// in for the file list the panels read from and refresh.
class TestFolders : public QObject {
  Q_OBJECT

private slots:
  // The default series is "Fotos" from 1 to 12. Padding takes the width of the end number, so 12
  // gives two digits and "Fotos01".
  void seriesPreviewFollowsTheFields() {
    TFolderSeries panel;
    const auto& c = panel.controls();
    QCOMPARE(c.base->text(), QStringLiteral("Fotos"));
    QCOMPARE(panel.previewText(), QStringLiteral("Fotos1...Fotos12"));
    c.pad->setChecked(true);
    QCOMPARE(panel.previewText(), QStringLiteral("Fotos01...Fotos12"));
    // With start 8 and end 100 the width is three digits, so the first name becomes "Fotos008".
    c.startUpDown->setPosition(8);
    c.endUpDown->setPosition(100);
    QCOMPARE(panel.previewText(), QStringLiteral("Fotos008...Fotos100"));
    // Stepping the start from 150 to 151 pushes the end to 151 as well, so the end never lies
    // below the start.
    c.startUpDown->setPosition(150);
    c.startUpDown->step(common::btNext);  // the end value follows a start above it
    QCOMPARE(c.endUpDown->Position(), 151);
    // The language switch also replaces the default base text, not only the captions.
    panel.setLanguage(app::lgEnglish);
    QCOMPARE(c.base->text(), QStringLiteral("Photos"));
    QCOMPARE(c.create->text(), QStringLiteral("Create Directory Series"));
  }

  // Checks that creation goes on past a folder that cannot be made and reports that one folder in
  // its own warning.
  void seriesCreatesFoldersAndWarnsPerFolder() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    // The file blocks the folder Fotos2. With the end at 4 the padded width is one digit, so the
    // series is Fotos1 to Fotos4, and the existing Fotos03 lies outside it.
    touch(dir.path() + "/Fotos2", 3);  // a file where a folder should go
    QDir().mkpath(dir.path() + "/Fotos03");
    TFolderSeries panel;
    panel.setExplorer(&list);
    panel.controls().pad->setChecked(true);
    panel.controls().endUpDown->setPosition(4);
    // A single OK is queued, so one warning is expected. The count check below proves that only
    // Fotos2 was reported.
    dialogs.answerMessage(common::mrOk);
    panel.CreateSeries();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
    QCOMPARE(dialogs.asked[0].text,
             QStringLiteral("Das Verzeichnis\n%1/Fotos2\nkonnte nicht erstellt werden.").arg(dir.path()));
    for (const char* name : {"Fotos1", "Fotos3", "Fotos4"}) QVERIFY(QFileInfo(dir.path() + '/' + name).isDir());
    QVERIFY(QFileInfo(dir.path() + "/Fotos2").isFile());  // never replaced
    // After creating, the panel asks the explorer to rebuild its list so the new folders appear.
    QVERIFY(list.rebuildCalls > 0);

    // An emptied number field creates nothing and says nothing.
    panel.controls().end->clear();
    // Only the first warning is still recorded, so this run asked nothing.
    panel.CreateSeries();
    QCOMPARE(dialogs.asked.size(), 1);
  }

  // Checks that a long series needs a confirmation before anything is made.
  void longSeriesAsksFirst() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    TFolderSeries panel;
    panel.setExplorer(&list);
    // From 0 to 10000 inclusive is 10001 folders, the number the question shows.
    panel.controls().startUpDown->setPosition(0);
    panel.controls().endUpDown->setPosition(10000);
    // Answering No must leave the folder empty: the check below finds no subfolder at all.
    dialogs.answerMessage(common::mrNo);
    panel.CreateSeries();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Wollen Sie wirklich 10001 Verzeichnisse erstellen ?"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  }

  // Checks a recursive upper-case rename seen in the preview, then run, logged and undone.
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
    // With these two radio choices the preview below shows upper-case names.
    common::PanelKit::setRadio(c.modeGroup, 3);
    common::PanelKit::setRadio(c.caseKindGroup, 2);
    c.recursive->setChecked(true);
    QSignalSpy previewSpy(panel.panelSignals(), &gui::PanelSignals::previewToggled);
    panel.SetPreviewActive(true);
    QCOMPARE(previewSpy.size(), 1);
    // The preview order is not part of the check, so the names are sorted before the comparison.
    QStringList shown = preview.FileNamesNew();
    shown.sort();
    QCOMPARE(shown, (QStringList{dir.path() + "/FEIER", dir.path() + "/URLAUB", dir.path() + "/URLAUB/BERG",
                                 dir.path() + "/URLAUB/STRAND"}));
    QVERIFY(preview.conflicts().isEmpty());

    QSignalSpy runSpy(panel.panelSignals(), &gui::PanelSignals::runFinished);
    // The one Yes answers the warning that comes before the run. runFinished then carries true as
    // its second argument.
    dialogs.answerMessage(common::mrYes);
    panel.RenameFolders();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
    QCOMPARE(runSpy.size(), 1);
    QCOMPARE(runSpy[0][1].toBool(), true);
    QVERIFY(QFileInfo(dir.path() + "/URLAUB/STRAND").isDir());
    QVERIFY(QFileInfo(dir.path() + "/URLAUB/BERG").isDir());
    QVERIFY(QFileInfo(dir.path() + "/FEIER").isDir());
    // The run writes its log into the working directory given above.
    QVERIFY(QFileInfo(work.path() + "/Protokoll.txt").isFile());

    // The undo brings back every lower-case name, and the upper-case parent no longer exists.
    panel.UndoRename();
    QVERIFY(QFileInfo(dir.path() + "/urlaub/strand").isDir());
    QVERIFY(QFileInfo(dir.path() + "/urlaub/berg").isDir());
    QVERIFY(QFileInfo(dir.path() + "/feier").isDir());
    QVERIFY(!QFileInfo::exists(dir.path() + "/URLAUB"));
  }

  // The main window points the panel at the other pane when a marked folder vanishes
  // from it during the run; the pause still ends on the list the run paused, which
  // would otherwise stay frozen (no repaints, no changes followed).
  void folderRenameEndsThePauseOnThePausedList() {
    QTemporaryDir dir, work;
    QVERIFY(QDir(dir.path()).mkdir("Projekt A"));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list, other;
    list.folder = dir.path() + '/';
    list.marked = {{dir.path() + "/Projekt A", false}};
    rename::TFilenamePreview preview;
    TFolderRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    panel.setWorkingDirectory(work.path());
    panel.controls().searchText->setText("Projekt");
    panel.controls().replaceText->setText("Proj");
    // The panel is switched to the other explorer while the first one is paused, as the main
    // window does.
    list.onBeginUpdate = [&] { panel.setExplorer(&other); };
    dialogs.answerMessage(common::mrYes);
    panel.RenameFolders();
    QVERIFY(QFileInfo(dir.path() + "/Proj A").isDir());
    // The paused list's begin and end calls balance out to depth 0, it is rebuilt once, and the
    // other list never got an end call it had not begun.
    QCOMPARE(list.depth, 0);
    QCOMPARE(list.rebuildCalls, 1);
    QCOMPARE(other.endUpdateCalls, 0);

    // During the undo the roles swap. The other list is paused and must end at depth 0, while list
    // keeps the one end call from the first run.
    other.onBeginUpdate = [&] { panel.setExplorer(&list); };
    panel.UndoRename();
    QVERIFY(QFileInfo(dir.path() + "/Projekt A").isDir());
    QCOMPARE(other.depth, 0);
    QCOMPARE(list.endUpdateCalls, 1);
  }

  // Checks that a rename onto an existing name is flagged in the preview, and that at run time the
  // folder that fails is reported while the others are still renamed.
  void folderRenameFlagsCollisionsAndReportsEachFolder() {
    QTemporaryDir dir, work;
    for (const char* sub : {"/A-alt", "/A-neu", "/B-alt"}) QDir().mkpath(dir.path() + sub);
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    // Three entries are marked, yet the preview below holds conflict entries for the first two
    // only.
    list.marked = {{dir.path() + "/A-alt", false}, {dir.path() + "/B-alt", false}, {dir.path() + "/x.zip", true}};
    rename::TFilenamePreview preview;
    TFolderRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    panel.setWorkingDirectory(work.path());
    panel.controls().searchText->setText("-alt");
    panel.controls().replaceText->setText("-neu");
    panel.SetPreviewActive(true);
    // Only A-alt conflicts, because A-neu already exists. B-alt's entry is empty.
    QCOMPARE(preview.conflicts().size(), 2);
    QVERIFY(!preview.conflicts()[0].isEmpty());
    QVERIFY(preview.conflicts()[1].isEmpty());

    // Yes answers the question before the run, and OK answers the failure report for A-alt.
    dialogs.answerMessage(common::mrYes);
    dialogs.answerMessage(common::mrOk);
    panel.RenameFolders();
    QCOMPARE(dialogs.asked.size(), 2);
    QVERIFY(dialogs.asked[1].text.startsWith(
        QStringLiteral("Verzeichnis konnte nicht umbenannt werden.\nMöglicherweise ist das Verzeichnis %1/A-alt\n")
            .arg(dir.path())));
    // A-alt stays as it was, while B-alt is still renamed.
    QVERIFY(QFileInfo(dir.path() + "/A-alt").isDir());
    QVERIFY(QFileInfo(dir.path() + "/B-neu").isDir());
  }

  // Checks the messages for no marked folder and for an empty search text, then the English
  // captions.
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
    // A folder is now marked, so the next message is about the missing search text.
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
    // Without the variable, QSKIP ends the test as skipped and nothing is written.
    if (out.isEmpty()) QSKIP("VANTORIM_SCREENSHOT_DIR not set");
    QTemporaryDir dir;
    for (const char* sub : {"/urlaub 2024/strand", "/urlaub 2024/berge", "/feier", "/A-neu"}) QDir().mkpath(dir.path() + sub);
    for (const app::TLanguage lang : {app::lgGerman, app::lgEnglish}) {
      gui::test::FakeExplorer list;
      list.folder = dir.path() + '/';
      QWidget host;
      // Both widgets are children of host, so they are destroyed with it at the end of each pass.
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
      // After the window is exposed, the 200 ms wait lets painting finish before the grab.
      QVERIFY(QTest::qWaitForWindowExposed(&host));
      QTest::qWait(200);
      const QString code = lang == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
      host.grab().save(out + QStringLiteral("/folder-rename-%1.png").arg(code));
    }
  }

  // Covers the tree commands of the structure panel: add, rename, remove, deselect and clear,
  // together with their questions.
  void structureTreeCommandsAskAgainOnDuplicates() {
    test::ScriptedDialogService dialogs;
    TFolderStructure panel;
    const auto& c = panel.controls();
    dialogs.answerInput("Bilder");
    panel.AddFolderNode();
    dialogs.answerInput("Texte");
    // After AddFolderNode nothing is selected, so the second name is again placed at the top
    // level.
    panel.AddFolderNode();  // nothing selected: top level again
    QCOMPARE(treePaths(panel), (QStringList{"Bilder", "Texte"}));
    QVERIFY(panel.selectPath("Bilder"));
    dialogs.answerInput("Neu");
    panel.AddFolderNode();
    // The same name again below the same node: told, asked again; an empty answer asks again too.
    dialogs.answerInput("Neu");
    dialogs.answerMessage(common::mrOk);
    dialogs.answerInput("");
    dialogs.answerInput("2004");
    panel.AddFolderNode();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.asked.size(), 7);
    QCOMPARE(dialogs.asked[0].title, QStringLiteral("Neuer Ordner"));
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Name des Neuen Ordners:"));
    QCOMPARE(dialogs.asked[4].text, QStringLiteral("Ein Ordner mit dem Namen Neu ist bereits vorhanden!"));
    QCOMPARE(dialogs.asked[4].type, common::mtInformation);
    // The tree is sorted, so "2004" comes before "Neu" below Bilder.
    QCOMPARE(treePaths(panel), (QStringList{"Bilder", "Bilder/2004", "Bilder/Neu", "Texte"}));

    // Renaming to a sibling's name is refused; each question starts with the node's name.
    QVERIFY(panel.selectPath("Texte"));
    dialogs.asked.clear();
    // "Bilder" is a sibling of Texte and is refused. "Neu" is taken, even though Bilder/Neu
    // exists, because only the siblings count.
    dialogs.answerInput("Bilder");
    dialogs.answerMessage(common::mrOk);
    dialogs.answerInput("Neu");  // a name elsewhere in the tree is fine
    panel.RenameFolderNode();
    QCOMPARE(dialogs.asked.size(), 3);
    QCOMPARE(dialogs.asked[0].title, QStringLiteral("Ordner umbenennen"));
    // Each rename question, including the one after the refusal, is filled in with the node's
    // current name.
    QCOMPARE(dialogs.asked[0].value, QStringLiteral("Texte"));
    QCOMPARE(dialogs.asked[2].value, QStringLiteral("Texte"));
    QCOMPARE(treePaths(panel), (QStringList{"Bilder", "Bilder/2004", "Bilder/Neu", "Neu"}));

    // Unselect: the next folder goes to the top level.
    panel.DeselectFolderNode();
    dialogs.answerInput("Alt");
    panel.AddFolderNode();
    // The top level now holds Alt, Bilder and Neu, and the sort puts Alt first in the view.
    QCOMPARE(panel.tree().root().children.size(), std::size_t(3));
    QCOMPARE(c.tree->topLevelItemCount(), 3);
    QCOMPARE(c.tree->topLevelItem(0)->text(0), QStringLiteral("Alt"));

    // Without a selection, rename says so and remove does nothing.
    panel.DeselectFolderNode();
    dialogs.asked.clear();
    dialogs.answerMessage(common::mrOk);
    panel.RenameFolderNode();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Es wurde noch kein Ordner ausgewählt !"));
    panel.RemoveFolderNode();
    // Remove without a selection leaves all five paths: Alt, Bilder, Bilder/2004, Bilder/Neu and
    // Neu.
    QCOMPARE(treePaths(panel).size(), 5);
    QVERIFY(panel.selectPath("Bilder"));
    // Removing Bilder takes its whole subtree with it.
    panel.RemoveFolderNode();
    QCOMPARE(treePaths(panel), (QStringList{"Alt", "Neu"}));
    panel.ClearFolderTree();
    QVERIFY(panel.tree().isEmpty());
    QCOMPARE(c.tree->topLevelItemCount(), 0);

    // The tree's menu holds the six commands under the buttons' captions.
    QCOMPARE(c.menu.size(), 6);
    panel.setLanguage(app::lgEnglish);
    const QList<QPushButton*> buttons{c.readTree, c.add, c.remove, c.rename, c.deselect, c.clearAll};
    // The menu actions follow the button order and change captions with the language, in both
    // directions.
    for (int i = 0; i < 6; ++i) QCOMPARE(c.menu[i]->text(), buttons[i]->text());
    QCOMPARE(c.menu[5]->text(), QStringLiteral("Clear All"));
    panel.setLanguage(app::lgGerman);
    QCOMPARE(c.menu[0]->text(), QStringLiteral("Baum einlesen"));
  }

  // Adding, renaming and removing one folder changes only its branch of the
  // view: the other items stay as they are (marked here), open branches stay
  // open, and the view shows the tree in its order.
  void structureChangeUpdatesOnlyItsBranch() {
    QTemporaryDir work;
    test::ScriptedDialogService dialogs;
    TFolderStructure panel;
    const auto& c = panel.controls();
    // A null parent deselects first, so the folder goes to the top level. A QVERIFY failure inside
    // the lambda returns from the lambda only.
    auto add = [&](const char* below, const char* name) {
      if (below) QVERIFY(panel.selectPath(below));
      else panel.DeselectFolderNode();
      dialogs.answerInput(name);
      panel.AddFolderNode();
    };
    add(nullptr, "Musik");
    add(nullptr, "Bilder");
    add(nullptr, "Texte");
    add("Bilder", "2005");
    add("Bilder", "2004");
    add("Bilder/2004", "Urlaub");
    // The view is sorted by name at every level, whatever the order of insertion.
    QCOMPARE(viewPaths(c.tree), (QStringList{"Bilder", "Bilder/2004", "Bilder/2004/Urlaub", "Bilder/2005", "Musik",
                                             "Texte"}));

    markItems(c.tree);
    add("Texte", "Briefe");
    QCOMPARE(viewPaths(c.tree), treePaths(panel));
    // Only Texte/Briefe is new. Texte, at index 2, opened to show it and stays current.
    QCOMPARE(unmarkedItems(c.tree), 1);  // the new one
    QVERIFY(c.tree->topLevelItem(2)->isExpanded());
    QCOMPARE(itemPath(c.tree->currentItem()), QStringLiteral("Texte"));

    // A rename moves the branch to its new place, open as it was.
    markItems(c.tree);
    QVERIFY(panel.selectPath("Bilder"));
    dialogs.answerInput("Zeit");
    panel.RenameFolderNode();
    // Zeit sorts last, and its branch moves there with the same items: none is unmarked.
    QCOMPARE(viewPaths(c.tree), (QStringList{"Musik", "Texte", "Texte/Briefe", "Zeit", "Zeit/2004",
                                             "Zeit/2004/Urlaub", "Zeit/2005"}));
    QCOMPARE(viewPaths(c.tree), treePaths(panel));
    QCOMPARE(unmarkedItems(c.tree), 0);
    QCOMPARE(itemPath(c.tree->currentItem()), QStringLiteral("Zeit"));
    QVERIFY(c.tree->currentItem()->isSelected());
    QVERIFY(c.tree->currentItem()->isExpanded());
    QVERIFY(c.tree->currentItem()->child(0)->isExpanded());

    // Removing selects the parent, or nothing at top level.
    QVERIFY(panel.selectPath("Zeit/2004/Urlaub"));
    panel.RemoveFolderNode();
    // After a removal the parent becomes selected.
    QCOMPARE(itemPath(panel.controls().tree->selectedItems().value(0)), QStringLiteral("Zeit/2004"));
    QVERIFY(panel.selectPath("Musik"));
    panel.RemoveFolderNode();
    // Musik was at the top level, so nothing is left selected.
    QVERIFY(c.tree->selectedItems().isEmpty());
    panel.DeselectFolderNode();
    QCOMPARE(viewPaths(c.tree), (QStringList{"Texte", "Texte/Briefe", "Zeit", "Zeit/2004", "Zeit/2005"}));
    QCOMPARE(viewPaths(c.tree), treePaths(panel));
    QCOMPARE(unmarkedItems(c.tree), 0);

    // A loaded file keeps its order until the first change sorts the whole tree.
    app::Settings settings;
    settings.Arbeitsverzeichnis = work.path();
    panel.applySettings(settings);
    QFile file(work.path() + "/Unsortiert.ord");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // In a .ord file each line ends in CRLF, and each leading tab is one level of depth.
    file.write("Texte\r\n\tb\r\n\ta\r\nBilder\r\n");
    file.close();
    // LoadTreeList fills the file list from the working directory. Unsortiert.ord is the only file
    // there, so LoadStructureFile loads it and replaces the tree.
    panel.LoadTreeList();
    panel.LoadStructureFile();
    // The loaded order is kept as the file gives it, with b before a.
    QCOMPARE(viewPaths(c.tree), (QStringList{"Texte", "Texte/b", "Texte/a", "Bilder"}));
    add(nullptr, "Musik");
    // The first change sorts the whole tree, including the loaded children a and b.
    QCOMPARE(viewPaths(c.tree), (QStringList{"Bilder", "Musik", "Texte", "Texte/a", "Texte/b"}));
    // A file in order: its first change too touches only its branch.
    QFile ordered(work.path() + "/Sortiert.ord");
    QVERIFY(ordered.open(QIODevice::WriteOnly));
    ordered.write("Bilder\r\n\t2004\r\nTexte\r\n");
    ordered.close();
    // Selecting Sortiert.ord in the list makes the next load read that file.
    c.fileList->setCurrentText("Sortiert.ord");
    panel.LoadStructureFile();
    markItems(c.tree);
    add(nullptr, "Musik");
    QCOMPARE(viewPaths(c.tree), (QStringList{"Bilder", "Bilder/2004", "Musik", "Texte"}));
    // The file was already sorted, so adding Musik builds just the one new item.
    QCOMPARE(unmarkedItems(c.tree), 1);
    QCOMPARE(dialogs.unexpected, 0);
  }

  // Covers saving a tree to a .ord file, listing the files and loading one back, including a file
  // with too deep an indentation.
  void structureFilesSaveLoadAndList() {
    QTemporaryDir work;
    test::ScriptedDialogService dialogs;
    TFolderStructure panel;
    const auto& c = panel.controls();
    app::Settings settings;
    settings.Arbeitsverzeichnis = work.path();
    panel.applySettings(settings);
    // The working directory is kept with a trailing slash.
    QCOMPARE(panel.workingDirectory(), work.path() + '/');
    QCOMPARE(c.fileList->count(), 0);
    dialogs.answerInput("Bilder");
    panel.AddFolderNode();
    QVERIFY(panel.selectPath("Bilder"));
    dialogs.answerInput("2004");
    panel.AddFolderNode();

    dialogs.answerMessage(common::mrOk);
    // An empty name field gets a message and writes no file.
    panel.SaveStructureFile();  // no file name
    QCOMPARE(dialogs.asked.last().text, QStringLiteral("Es wurde noch kein Dateiname angegeben !"));
    QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());

    c.fileName->setText("Urlaub");
    panel.SaveStructureFile();
    QFile f(work.path() + "/Urlaub.ord");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the tree in pre-order: CRLF line ends, and one tab per level below the top.
    QCOMPARE(f.readAll(), QByteArray("Bilder\r\n\t2004\r\n"));
    QCOMPARE(c.fileList->count(), 1);
    QCOMPARE(c.fileList->currentText(), QStringLiteral("Urlaub.ord"));

    panel.ClearFolderTree();
    c.fileName->clear();
    // With the name field empty, the load uses the selected list entry and writes its name back
    // without the .ord suffix. It selects no node.
    panel.LoadStructureFile();
    QCOMPARE(treePaths(panel), (QStringList{"Bilder", "Bilder/2004"}));
    QCOMPARE(c.fileName->text(), QStringLiteral("Urlaub"));
    QVERIFY(c.tree->selectedItems().isEmpty());

    // A file with a bad indentation: the folders before it stay, and the user is told.
    QFile bad(work.path() + "/kaputt.ord");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The second line has two tabs below a line with none, one level deeper than allowed.
    bad.write("Eins\r\n\t\tzu tief\r\n");
    bad.close();
    panel.LoadTreeList();
    QCOMPARE(c.fileList->count(), 2);
    c.fileList->setCurrentText("kaputt.ord");
    const auto before = dialogs.asked.size();
    dialogs.answerMessage(common::mrOk);
    panel.LoadStructureFile();
    // Eins, read before the bad line, stays in the tree, and one message is added.
    QCOMPARE(treePaths(panel), QStringList{"Eins"});
    QCOMPARE(dialogs.asked.size(), before + 1);
    QVERIFY(dialogs.asked.last().text.startsWith(QStringLiteral("Die Datei ")));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // Reads a real folder into the tree, then creates the tree below the explorer's folder or the
  // target field's folder.
  void structureReadsAFolderAndCreatesItBelowTheTarget() {
    QTemporaryDir dir;
    for (const char* sub : {"/src/Bilder/2004", "/src/Bilder/2005", "/src/.git/objects", "/src/Texte", "/elsewhere"})
      QDir().mkpath(dir.path() + sub);
    // A symbolic link is placed among the subfolders to be read.
    QVERIFY(QFile::link(dir.path() + "/elsewhere", dir.path() + "/src/Bilder/link"));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + "/target/";
    QDir().mkpath(dir.path() + "/target/Bilder");
    touch(dir.path() + "/target/Texte", 1);  // a file where a folder should go
    TFolderStructure panel;
    panel.setExplorer(&list);
    dialogs.answerFolder(dir.path() + "/src/");
    panel.ReadFolderTree();
    QCOMPARE(dialogs.asked[0].title, QStringLiteral("Verzeichnis auswählen"));
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Bitte wählen Sie das einzulesende Verzeichnis aus:"));
    // The result leaves out the dot-folder and the linked folder.
    QCOMPARE(treePaths(panel), (QStringList{"Bilder", "Bilder/2004", "Bilder/2005", "Texte"}));
    // Read again below a node; reading the same folder twice adds no duplicates.
    QVERIFY(panel.selectPath("Texte"));
    // The chosen folder's subfolders, not the folder itself, are added below the selected Texte.
    dialogs.answerFolder(dir.path() + "/src/Bilder/");
    panel.ReadFolderTree();
    panel.DeselectFolderNode();
    // Reading src again at the top level merges into the existing nodes, so the tree still has six
    // paths.
    dialogs.answerFolder(dir.path() + "/src/");
    panel.ReadFolderTree();
    QCOMPARE(treePaths(panel), (QStringList{"Bilder", "Bilder/2004", "Bilder/2005", "Texte", "Texte/2004",
                                            "Texte/2005"}));

    dialogs.answerMessage(common::mrOk);
    panel.CreateStructure();  // the target field is empty: the explorer's folder
    QCOMPARE(dialogs.asked.last().type, common::mtWarning);
    QVERIFY(dialogs.asked.last().text.contains(dir.path() + "/target/Texte"));
    // The six nodes give these counts. Bilder exists (1), Bilder/2004 and Bilder/2005 are made
    // (2), and the Texte file blocks Texte and both of its children, which are neither made nor
    // counted.
    QCOMPARE(panel.controls().report->text(), QStringLiteral("2 Verzeichnisse erstellt, 1 waren schon vorhanden."));
    QVERIFY(QFileInfo(dir.path() + "/target/Bilder/2005").isDir());
    QVERIFY(QFileInfo(dir.path() + "/target/Texte").isFile());
    QVERIFY(list.rebuildCalls > 0);

    // Into the target field's folder; twice: no message, nothing changes the second time.
    QDir().mkpath(dir.path() + "/other");
    panel.controls().target->setText(dir.path() + "/other");
    const auto asked = dialogs.asked.size();
    // The first run makes all six folders. The report shows the second run, which finds all six
    // already there and asks nothing.
    panel.CreateStructure();
    panel.CreateStructure();
    QCOMPARE(dialogs.asked.size(), asked);
    QCOMPARE(panel.controls().report->text(), QStringLiteral("0 Verzeichnisse erstellt, 6 waren schon vorhanden."));
    QVERIFY(QFileInfo(dir.path() + "/other/Texte/2005").isDir());
    QCOMPARE(dialogs.unexpected, 0);
  }

  // The Abort of the progress dialog stops a long creation between folders:
  // what was made stays and is counted, the rest is not made.
  void structureAbortCancelsTheCreation() {
    QTemporaryDir dir;
    const int count = 20000;
    QByteArray lines;
    for (int k = 0; k < count; ++k) lines += QStringLiteral("d%1\r\n").arg(k, 5, 10, QLatin1Char('0')).toUtf8();
    QFile file(dir.path() + "/flat.ord");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the byte count confirms that the whole file was written before it is loaded.
    QCOMPARE(file.write(lines), lines.size());
    file.close();
    const QString target = dir.path() + "/target";
    QVERIFY(QDir().mkpath(target));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = target + '/';
    TFolderStructure panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    panel.LoadTreeList();
    panel.controls().fileList->setCurrentText("flat.ord");
    panel.LoadStructureFile();
    QCOMPARE(int(panel.tree().nodeCount()), count);
    const auto made = [&] { return QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    int ticks = 0;
    QTimer stopper;
    // The timer fires on the UI thread, so it can only tick while CreateStructure keeps the event
    // loop running.
    stopper.setInterval(1);
    connect(&stopper, &QTimer::timeout, this, [&] {
      ++ticks;
      common::WorkerRun* run = panel.runUnderWay();
      // runUnderWay gives the run in progress, or null. Cancelling only once a folder exists
      // ensures some work was done.
      if (run && made() > 0) run->cancel();  // the first folders are made
    });
    stopper.start();
    panel.CreateStructure();
    stopper.stop();
    QVERIFY(ticks > 0);  // the UI thread was not blocked
    // CreateStructure returns only after the run is over, so no run is left afterwards.
    QVERIFY(panel.runUnderWay() == nullptr);
    const qsizetype done = made();
    QVERIFY(done > 0);
    QVERIFY(done < count);
    QCOMPARE(panel.controls().report->text(),
             QStringLiteral("%1 Verzeichnisse erstellt, 0 waren schon vorhanden. Abgebrochen.").arg(done));
    QVERIFY(list.rebuildCalls > 0);
    QCOMPARE(dialogs.unexpected, 0);
  }

  // Checks that a folder name that is not valid UTF-8 is shown with a replacement character, and
  // that saving lists that name while still writing the file.
  void structureSaveTellsNamesNotKeptExactly() {
    QTemporaryDir dir, work;
    const QByteArray raw = dir.path().toUtf8() + "/M\xfcnchen";
    // POSIX mkdir takes the raw bytes. The byte after "M" followed by "n" is not valid UTF-8.
    QVERIFY(::mkdir(raw.constData(), 0777) == 0);
    test::ScriptedDialogService dialogs;
    TFolderStructure panel;
    app::Settings settings;
    settings.Arbeitsverzeichnis = work.path();
    panel.applySettings(settings);
    dialogs.answerFolder(dir.path() + '/');
    panel.ReadFolderTree();
    QCOMPARE(panel.controls().tree->topLevelItem(0)->text(0), QStringLiteral("M\uFFFDnchen"));
    panel.controls().fileName->setText("Orte");
    dialogs.answerMessage(common::mrOk);
    panel.SaveStructureFile();
    // There are two entries: the folder question and one message about the names.
    QCOMPARE(dialogs.asked.size(), 2);
    QVERIFY(dialogs.asked[1].text.startsWith(QStringLiteral("Diese Verzeichnisnamen")));
    // The message ends with the name as the tree shows it.
    QVERIFY(dialogs.asked[1].text.endsWith(QStringLiteral("\nM\uFFFDnchen")));
    QVERIFY(QFileInfo(work.path() + "/Orte.ord").isFile());
  }

  // Pictures of the folder-tree panel with a tree, when VANTORIM_SCREENSHOT_DIR
  // names a folder (by hand under xvfb-run).
  void folderStructureScreenshots() {
    const QString out = qEnvironmentVariable("VANTORIM_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("VANTORIM_SCREENSHOT_DIR not set");
    QTemporaryDir dir, work;
    for (const char* sub : {"/Bilder/2024/Urlaub", "/Bilder/2024/Familie", "/Bilder/2025", "/Dokumente/Steuer",
                            "/Dokumente/Verträge", "/Musik", "/Projekte/Website/Entwürfe"})
      QDir().mkpath(dir.path() + sub);
    // Empty .ord files make the panel's file list show entries in the picture.
    for (const char* name : {"/Archiv.ord", "/Fotos.ord"}) touch(work.path() + name, 0);
    for (const app::TLanguage lang : {app::lgGerman, app::lgEnglish}) {
      test::ScriptedDialogService dialogs;
      gui::test::FakeExplorer list;
      list.folder = dir.path() + '/';
      TFolderStructure panel;
      panel.setLanguage(lang);
      panel.setExplorer(&list);
      app::Settings settings;
      settings.Arbeitsverzeichnis = work.path();
      panel.applySettings(settings);
      dialogs.answerFolder(dir.path() + '/');
      panel.ReadFolderTree();
      // Expanding everything shows the whole tree in the picture.
      panel.controls().tree->expandAll();
      QVERIFY(panel.selectPath("Bilder/2024"));
      panel.controls().fileName->setText(QStringLiteral("Fotos"));
      panel.controls().target->setText(QStringLiteral("/home/user/Neu"));
      panel.resize(900, 320);
      panel.show();
      QVERIFY(QTest::qWaitForWindowExposed(&panel));
      QTest::qWait(200);
      const QString code = lang == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
      panel.grab().save(out + QStringLiteral("/folder-structure-%1.png").arg(code));
    }
  }

  // Computes the fill levels of a small folder and checks the table rows, the pie slices and the
  // idle state after the computation.
  void fillLevelsFillTheTableAndThePie() {
    QTemporaryDir dir;
    // The sizes are 1 MiB directly in top, 2 MiB in a, 512 bytes deeper inside b, and 3 bytes in
    // c.
    touch(dir.path() + "/top/own", 1048576);
    touch(dir.path() + "/top/a/x", 2 * 1048576);
    touch(dir.path() + "/top/b/c/y", 512);
    touch(dir.path() + "/top/c/z", 3);
    TFolderStatistic panel;
    panel.setTortenFarbe(2);
    panel.resize(400, 600);
    QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
    panel.setActFolder(dir.path() + "/top");
    // The computation runs off the UI thread. The spy's wait keeps the event loop going until
    // computationEnded arrives, and its first argument is false for this run.
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.at(0).at(0).toBool(), false);
    // There is one row for top itself, then a, b and c, in name order.
    QCOMPARE(panel.table()->rowCount(), 4);
    QCOMPARE(panel.table()->item(0, 0)->text(), QStringLiteral("top"));
    // The top row holds only the files directly in top: the 1 MiB file.
    QCOMPARE(panel.table()->item(0, 1)->text(), folders::fillSizeText(1048576, QLocale()));
    QCOMPARE(panel.table()->item(0, 2)->text(), QString());
    QCOMPARE(panel.table()->item(2, 0)->text(), QStringLiteral("b"));
    QCOMPARE(panel.table()->item(2, 2)->text(), QStringLiteral("1"));
    QCOMPARE(panel.table()->item(2, 3)->text(), QStringLiteral("1"));
    QCOMPARE(panel.pie()->count(), 4);
    // The pie runs from the largest slice to the smallest; each keeps its row's colour.
    QStringList order;
    for (QPieSlice* slice : panel.pie()->slices()) order << slice->label().section(QStringLiteral("  "), 0, 0);
    // Sorted by size, the slices are a (2 MiB), top (1 MiB), b (512 bytes) and c (3 bytes). The
    // label text before the two spaces is the row name.
    QCOMPARE(order, QStringList({"a", "top", "b", "c"}));
    for (int i = 1; i < panel.pie()->count(); ++i)
      QVERIFY(panel.pie()->slices().at(i - 1)->value() >= panel.pie()->slices().at(i)->value());
    QCOMPARE(panel.pie()->slices().at(1)->brush().color(), QColor(230, 230, 255));
    QVERIFY(!panel.abortButton()->isEnabled());
    QVERIFY(panel.statusProgress()->text().isEmpty());

    // The same folder again clears it; a third setting computes again.
    panel.setActFolder(dir.path() + "/top");
    QVERIFY(!panel.computing());
    // After the clear, the next setting starts a new computation, here given with a trailing
    // slash.
    panel.setActFolder(dir.path() + "/top/");
    QVERIFY(panel.computing());
    QVERIFY(ended.wait(5000));
  }

  // The first computation in a shown panel: once the rows make the box scroll,
  // the table's last column still lies wholly beside the scroll bar.
  void fillTableColumnsStayClearOfTheScrollBar() {
    QTemporaryDir dir;
    // The 40 subfolders give 41 rows, enough to make the vertical scroll bar appear in a
    // 500-pixel-high panel.
    for (int i = 0; i < 40; ++i) touch(QStringLiteral("%1/top/d%2/f").arg(dir.path()).arg(i), 10);
    TFolderStatistic panel;
    panel.resize(391, 500);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
    panel.setActFolder(dir.path() + "/top");
    QVERIFY(ended.wait(10000));
    // Layout requests are only posted, so they are delivered first, to measure the layout as the
    // rows left it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    auto* box = panel.findChild<QScrollArea*>();
    QVERIFY(box);
    QVERIFY(box->verticalScrollBar()->isVisible());
    QTableWidget* table = panel.table();
    // The table's right edge is mapped into the box viewport's coordinates to compare it with the
    // viewport width.
    const int tableRight = table->mapTo(box->viewport(), QPoint(table->width(), 0)).x();
    QVERIFY2(tableRight <= box->viewport()->width(),
             qPrintable(QString("table ends at %1, box viewport %2").arg(tableRight).arg(box->viewport()->width())));
    const int last = table->columnCount() - 1;
    // The last column's right edge in the table viewport is its header position plus its width.
    const int lastRight = table->horizontalHeader()->sectionViewportPosition(last) + table->columnWidth(last);
    QVERIFY2(lastRight <= table->viewport()->width(),
             qPrintable(QString("last column ends at %1, table viewport %2 (columns %3 %4 %5 %6, box %7)")
                                   .arg(lastRight)
                                   .arg(table->viewport()->width())
                                   .arg(table->columnWidth(0))
                                   .arg(table->columnWidth(1))
                                   .arg(table->columnWidth(2))
                                   .arg(table->columnWidth(last))
                                   .arg(box->viewport()->width())));
    const QFontMetrics fm(table->horizontalHeader()->font());
    // The last column must be at least as wide as its German header text in the header font.
    QVERIFY2(table->columnWidth(last) >= fm.horizontalAdvance(QStringLiteral("Änderung")),
             qPrintable(QString("last column %1 wide").arg(table->columnWidth(last))));
  }

  // The second scan of a folder shows per subfolder what changed since the
  // first (none at all on the first), the tooltips say since when, removed
  // folders are listed, and the filter keeps what grew or is new.
  void fillLevelsShowWhatGrewSinceTheLastScan() {
    QTemporaryDir dir;
    const QString top = dir.path() + "/grew";
    touch(top + "/a/x", 1048576);
    touch(top + "/b/y", 4096);
    touch(top + "/gone/z", 100);
    TFolderStatistic panel;
    panel.setLanguage(app::lgEnglish);
    panel.resize(420, 700);
    QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
    panel.setActFolder(top);
    QVERIFY(ended.wait(5000));
    QCOMPARE(panel.table()->columnCount(), 5);
    for (int row = 0; row < panel.table()->rowCount(); ++row) QCOMPARE(panel.table()->item(row, 4)->text(), QString());
    QVERIFY(!panel.since().earlierFound);
    // The first scan finds no earlier scan but stores this one, so the second scan has something
    // to compare.
    QVERIFY(panel.since().stored);
    QVERIFY(!panel.grownOnlyBox()->isEnabled());
    QVERIFY(panel.sinceLabel()->text().startsWith(QStringLiteral("First scan")));
    for (QPieSlice* slice : panel.pie()->slices()) QCOMPARE(slice->property("tip").toString(), QString());

    // Between the scans, a grows by 2 MiB, gone is removed and new is added.
    touch(top + "/a/more", 2 * 1048576);
    QVERIFY(QDir(top + "/gone").removeRecursively());
    touch(top + "/new/n", 10);
    // The empty folder clears the panel, so setting the same path again computes it anew.
    panel.setActFolder(QString());  // clears, so the same folder computes again
    panel.setActFolder(top);
    QVERIFY(ended.wait(5000));
    QVERIFY(panel.since().earlierFound);
    const QString when = panel.since().earlier.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    QCOMPARE(panel.sinceLabel()->text(), QStringLiteral("Changes since the last scan on ") + when);
    QStringList names, changes;
    for (int row = 0; row < panel.table()->rowCount(); ++row) {
      names << panel.table()->item(row, 0)->text();
      changes << panel.table()->item(row, 4)->text();
    }
    // The rows that still exist come first, then the new folder, and the removed one comes last,
    // each marked in its name.
    QCOMPARE(names, QStringList({"grew", "a", "b", "new (new)", "gone (removed)"}));
    // grew and b are unchanged (±0). new counts from nothing (+10 Byte), and gone counts down to
    // nothing (−100 Byte).
    QCOMPARE(changes, QStringList({QString::fromUtf8("\u00b10 Byte"), "+2.0 MByte", QString::fromUtf8("\u00b10 Byte"),
                                   "+10 Byte", QString::fromUtf8("\u2212100 Byte")}));
    QCOMPARE(panel.table()->item(1, 4)->toolTip(), "+2.0 MByte since " + when);
    bool tipped = false;
    for (QPieSlice* slice : panel.pie()->slices())
      if (slice->label().startsWith("a ")) {
        QCOMPARE(slice->property("tip").toString(), "a\n+2.0 MByte since " + when);
        tipped = true;
      }
    QVERIFY(tipped);

    // Only what grew or is new.
    QVERIFY(panel.grownOnlyBox()->isEnabled());
    panel.grownOnlyBox()->setChecked(true);
    // The filter keeps a and the new folder. Unchanged rows and the removed row are hidden.
    QCOMPARE(panel.table()->rowCount(), 2);
    QCOMPARE(panel.table()->item(0, 0)->text(), QStringLiteral("a"));
    QCOMPARE(panel.table()->item(1, 0)->text(), QStringLiteral("new (new)"));

    panel.setLanguage(app::lgGerman);
    // The number follows the program's locale, the words the panel's language.
    QCOMPARE(panel.table()->item(0, 4)->toolTip(),
             common::signedSizeText(2 * 1048576, QLocale()) + QStringLiteral(" seit ") + when);
    QCOMPARE(panel.table()->horizontalHeaderItem(4)->text(), QString::fromUtf8("\u00c4nderung"));
    panel.grownOnlyBox()->setChecked(false);
    // Unchecking the filter restores all five rows, and the removed marker now reads in German.
    QCOMPARE(panel.table()->item(4, 0)->text(), QStringLiteral("gone (entfernt)"));
  }

  // A journal that cannot be opened: the scan is shown, without changes, and
  // the panel says why.
  void fillLevelsTellWhenTheScanCannotBeKept() {
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    QTemporaryDir dir, blocked;
    QDir().mkpath(blocked.path() + "/Belvantic/Vantorim/journal.sqlite");
    qputenv("XDG_DATA_HOME", blocked.path().toUtf8());
    touch(dir.path() + "/top/a/x", 1000);
    TFolderStatistic panel;
    panel.setLanguage(app::lgEnglish);
    QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
    panel.setActFolder(dir.path() + "/top");
    const bool done = ended.wait(5000);
    // The variable is restored before QVERIFY, because a failed check returns at once and would
    // leave it changed for later tests.
    qputenv("XDG_DATA_HOME", data);
    QVERIFY(done);
    // The scan itself is shown: top and a, with an empty change column.
    QCOMPARE(panel.table()->rowCount(), 2);
    QCOMPARE(panel.table()->item(1, 0)->text(), QStringLiteral("a"));
    QCOMPARE(panel.table()->item(1, 4)->text(), QString());
    QVERIFY(!panel.since().stored);
    QVERIFY2(panel.sinceLabel()->text().startsWith(QStringLiteral("The last scan of this folder cannot be read")),
             qPrintable(panel.sinceLabel()->text()));
    QVERIFY(!panel.sinceLabel()->isHidden());
  }

  // Pictures of the fill levels with their changes, with VANTORIM_SHOTS set.
  void fillLevelsWithChangesScreenshots() {
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    if (out.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    // A value of -1 for before means the folder appears only after the first scan, and -1 for
    // after means it is removed.
    const struct {
      const char* name;
      qint64 before;
      qint64 after;
    } folders[] = {{"Bilder", 6 * 1048576, 9 * 1048576}, {"Musik", 4 * 1048576, 4 * 1048576},
                   {"Projekte", 3 * 1048576, 2 * 1048576}, {"Steuer", 1048576, 1048576 + 300 * 1024},
                   {"Alt", 2 * 1048576, -1},            {"Neu", -1, 1536 * 1024}};
    for (const app::TLanguage lang : {app::lgGerman, app::lgEnglish}) {
      // A tree of its own per language: its first scan, then the changes.
      QTemporaryDir dir;
      const QString top = dir.path() + "/Dokumente";
      for (const auto& f : folders)
        if (f.before >= 0) touch(top + "/" + f.name + "/teil1", f.before);
      touch(top + "/liesmich.txt", 200 * 1024);
      // The first panel only records the first scan. The second panel then shows the changes since
      // it.
      TFolderStatistic first;
      QSignalSpy firstEnded(&first, &TFolderStatistic::computationEnded);
      first.setActFolder(top);
      QVERIFY(firstEnded.wait(5000));
      for (const auto& f : folders) {
        if (f.after < 0) QVERIFY(QDir(top + "/" + f.name).removeRecursively());
        else touch(top + "/" + f.name + "/teil1", f.after);
      }
      TFolderStatistic panel;
      panel.setLanguage(lang);
      panel.setTortenFarbe(2);
      panel.resize(440, 900);
      panel.show();
      QVERIFY(QTest::qWaitForWindowExposed(&panel));
      QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
      panel.setActFolder(top);
      QVERIFY(ended.wait(5000));
      QTest::qWait(300);
      const QString code = lang == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
      panel.grab().save(out + QStringLiteral("/grew-%1.png").arg(code));
    }
  }

  // Checks that setting a new folder during a computation drops the old one, so only the new
  // folder's rows and a single end signal appear.
  void aNewFolderReplacesTheRunningComputation() {
    QTemporaryDir dir;
    for (int i = 0; i < 30; ++i) touch(QStringLiteral("%1/big/d%2/f").arg(dir.path()).arg(i), 10);
    touch(dir.path() + "/small/only/f", 1);
    TFolderStatistic panel;
    QSignalSpy ended(&panel, &TFolderStatistic::computationEnded);
    panel.setActFolder(dir.path() + "/big");
    // The second call arrives before the big folder's computation ends.
    panel.setActFolder(dir.path() + "/small");
    QVERIFY(ended.wait(5000));
    QTRY_VERIFY(!panel.computing());
    // The small folder gives its own row and "only", with no row from big.
    QCOMPARE(panel.rows().size(), 2);  // nothing of the first folder mixed in
    QCOMPARE(panel.rows().at(1).name, QStringLiteral("only"));
    QCOMPARE(ended.size(), 1);

    panel.setActFolder(dir.path() + "/big");
    QVERIFY(ended.wait(5000));
    // Big has 31 rows, but the pie holds 20 slices. The first is "Sonstige", which sums several
    // 10-byte folders and so comes first, since the pie runs from largest to smallest.
    QCOMPARE(panel.pie()->count(), 20);
    QCOMPARE(panel.pie()->slices().at(0)->label().startsWith(QStringLiteral("Sonstige")), true);
  }
};

VANTORIM_GUI_TEST_MAIN(TestFolders)
#include "tst_folders.moc"
