// The main window's page rules, undo command, explorer panes and search results.

#include "core/app/Settings.h"
#include "core/fileinfo/SharedThumbnails.h"
#include "gui/explorer/ExplorerDelegate.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/app/FormHaupt.h"
#include "gui/app/SearchResultList.h"
#include "gui/explorer/ThumbnailCache.h"
#include "gui/common/DialogService.h"
#include "gui/folders/FolderRenamePanel.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/viewer/FileViewer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QBuffer>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>

#include "core/platform/NativePath.h"

#include <QProcess>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace vantorim;
using namespace vantorim::gui;

namespace {

// A tool panel that records what the main window calls. It has every
// capability; `runs` are the run events it undoes.
class RecordingPanel : public QWidget,
                       public ToolPanel,
                       public UsesExplorer,
                       public RenamesFiles,
                       public RenamesFolders,
                       public ChangesAttributes,
                       public SortsFiles,
                       public CanUndo {
public:
  // Starts with the undoable run events it is given; every command it receives is appended to
  // calls instead of doing anything.
  explicit RecordingPanel(QList<app::UndoEvent> runs = {}) : m_runs(std::move(runs)) {}
  // Returns itself, so the window places and shows the panel like any other widget.
  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage l) override { language = l; }
  void setExplorer(ExplorerInterface* l) override { list = l; }
  void setFileExtFilter(const QString&) override {}
  QList<app::UndoEvent> undoableRuns() const override { return m_runs; }
  // FileAttributes and FolderAttributes both record UndoAttributes; every event without a case of
  // its own, FileRename and FileRenameSort among them, records UndoRename. The undone signal then
  // lets the window update its undo command.
  void undoRun(app::UndoEvent event) override {
    switch (event) {
      case app::UndoEvent::FileAttributes:
      case app::UndoEvent::FolderAttributes: calls << "UndoAttributes"; break;
      case app::UndoEvent::FileSorting: calls << "UndoSort"; break;
      case app::UndoEvent::JpegMoves: calls << "UndoMove"; break;
      default: calls << "UndoRename"; break;
    }
    emit panelSignals()->undone();
  }
  void ChangeAttributes() override { calls << "ChangeAttributes"; }
  void RenameFiles() override { calls << "RenameFiles"; }
  void RenameFolders() override { calls << "RenameFolders"; }
  void SortFiles() override { calls << "SortFiles"; }
  // Always true, so sorting is never held back by this panel.
  bool canSortNow() const override { return true; }
  // Sends the signal a real panel sends after a run; the tests call it to feed the window's undo
  // bookkeeping.
  void ran(app::UndoEvent event, bool undoPossible) { emit panelSignals()->runFinished(event, undoPossible); }

  // The events returned by undoableRuns; the window routes an undo only to the panel that reported
  // the last run.
  QList<app::UndoEvent> m_runs;
  // Last explorer handed to the panel by the window.
  ExplorerInterface* list = nullptr;
  // The language last set by the window; it starts German and is checked after ApplyLanguage.
  app::TLanguage language = app::lgGerman;
  // Names of the commands received, in order.
  QStringList calls;
};

// A failing QVERIFY here returns from this helper only; the failure is still recorded and the
// calling test goes on.
void writeFile(const QString& path, int size) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(size, 'x'));
}

// Listings come from the file system model's own thread; on a loaded CI machine they can
// take far longer than the usual five seconds.
constexpr int kListingWait = 30000;

// Shows `folder` in `pane` and waits until the list holds `count` items.
bool showFolder(ExplorerPane* pane, const QString& folder, int count) {
  // setRoot failing makes the result false at once, without waiting; otherwise the pane's item
  // count must reach exactly count within kListingWait.
  return pane->setRoot(folder) && QTest::qWaitFor([&] { return pane->itemCount() == count; }, kListingWait);
}

}  // namespace

// Every test gets a new main window from init() and loses it in cleanup(), and modal questions are
// answered by the scripted service, whose unexpected counter shows questions that had no queued
// answer.
class MainWindowTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    // A German default locale makes sizes use a decimal comma, as in "1,00 KB" further down.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    common::setDialogService(&m_dialogs);
  }

  // The globals are reset before the window is constructed, so it starts in German with default
  // settings.
  void init() {
    app::AppLanguage = app::lgGerman;
    app::AppSettings = app::Settings();
    m_window = std::make_unique<TFormHaupt>();
    m_window->resize(1200, 900);
    m_window->show();
  }

  // Destroying the window here means no panel or pane state carries into the next test.
  void cleanup() { m_window.reset(); }

  void startsWithDisabledActionsAndGermanCaption() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vantorim Steerhall V1.04 (Stand: 09.10.2005)"));
    QCOMPARE(m_window->minimumSize(), QSize(800, 565));
    QVERIFY(m_window->dualPane());
    QVERIFY(!m_window->actionUndo()->isEnabled());
    // No run has happened yet, so the undo caption holds only its prefix.
    QCOMPARE(m_window->actionUndo()->text(), QString::fromUtf8("Rückgängig: "));
    for (QAction* a : {m_window->actionRename(), m_window->actionAttributes(), m_window->actionSort(),
                       m_window->actionMarkAll()})
      QVERIFY(!a->isEnabled());
    // Checks the text of the tab at index 4.
    QCOMPARE(m_window->pageControlHaupt()->tabText(4), QString::fromUtf8("Daten Müll"));
  }

  // A command is enabled on a page only when a panel there has the operation.
  void commandsOfMissingPanelsAreDisabled() {
    // Only the real panels the window creates are present here, so each command follows the panels
    // of the current sub-page.
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    // The attributes and sorting pages have their panels: their commands are on.
    m_window->pageControlFiles()->setCurrentIndex(TFormHaupt::fpAttribute);
    QVERIFY(m_window->actionAttributes()->isEnabled());
    QVERIFY(!m_window->actionSort()->isEnabled());
    m_window->pageControlFiles()->setCurrentIndex(TFormHaupt::fpSort);
    QVERIFY(m_window->actionSort()->isEnabled());
    QVERIFY(!m_window->actionAttributes()->isEnabled());
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFolders);
    m_window->pageControlDirectories()->setCurrentIndex(TFormHaupt::dpRename);
    // The folder rename panel renames folders; without a panel the command is off.
    QVERIFY(m_window->actionRename()->isEnabled());
    // The panel is remembered before it is removed, so its widget can be deleted by the test; if
    // there was none, nothing is deleted.
    ToolPanel* folderRename = m_window->panel(PanelId::FolderRename01);
    m_window->setPanel(PanelId::FolderRename01, nullptr);
    QVERIFY(!m_window->actionRename()->isEnabled());
    if (folderRename) delete folderRename->widget();
    // The recording panel renames folders, so putting it back turns the command on again.
    m_window->setPanel(PanelId::FolderRename01, new RecordingPanel);
    QVERIFY(m_window->actionRename()->isEnabled());
  }

  void actionsFollowPagesAndSubPages() {
    // Every recording panel has all capabilities, so what is enabled below depends only on the
    // page and sub-page shown.
    for (PanelId id : {PanelId::FileAttributes01, PanelId::FileSorting01, PanelId::FolderRename01,
                       PanelId::FileAttributes02})
      m_window->setPanel(id, new RecordingPanel);
    QTabWidget* pages = m_window->pageControlHaupt();
    pages->setCurrentIndex(TFormHaupt::pgFiles);
    QVERIFY(m_window->menuAktionen()->menuAction()->isVisible());
    QCOMPARE(m_window->actionRename()->text(), QStringLiteral("Dateien umbenennen"));
    QVERIFY(m_window->actionRename()->isEnabled());
    QVERIFY(!m_window->actionAttributes()->isEnabled());
    QVERIFY(!m_window->actionSort()->isEnabled());  // rename panel not on its MP3 page
    QVERIFY(m_window->actionMarkAll()->isEnabled());
    m_window->pageControlFiles()->setCurrentIndex(TFormHaupt::fpAttribute);
    QVERIFY(!m_window->actionRename()->isEnabled());
    QVERIFY(m_window->actionAttributes()->isEnabled());
    m_window->pageControlFiles()->setCurrentIndex(TFormHaupt::fpSort);
    QVERIFY(m_window->actionSort()->isEnabled());
    QVERIFY(!m_window->actionAttributes()->isEnabled());

    // On the folders page the commands are named for folders and the left pane lists folders only.
    pages->setCurrentIndex(TFormHaupt::pgFolders);
    QCOMPARE(m_window->actionRename()->text(), QStringLiteral("Verzeichnisse umbenennen"));
    QCOMPARE(m_window->actionMarkAll()->text(), QStringLiteral("Alle Verzeichnisse markieren"));
    QVERIFY(m_window->actionRename()->isEnabled());
    QVERIFY(m_window->leftPane()->foldersOnly());
    m_window->pageControlDirectories()->setCurrentIndex(TFormHaupt::dpAttribute);
    QVERIFY(m_window->actionAttributes()->isEnabled());
    QVERIFY(!m_window->actionRename()->isEnabled());
    m_window->pageControlDirectories()->setCurrentIndex(TFormHaupt::dpSeries);
    QVERIFY(!m_window->actionAttributes()->isEnabled() && !m_window->actionRename()->isEnabled());

    // On the computer information page every command is off, and the left pane lists files again.
    pages->setCurrentIndex(TFormHaupt::pgComputerInfo);
    QVERIFY(m_window->menuAktionen()->menuAction()->isVisible());  // the menu bar does not jump
    for (QAction* a : {m_window->actionRename(), m_window->actionAttributes(), m_window->actionSort(),
                       m_window->actionMarkAll()})
      QVERIFY(!a->isEnabled());
    QVERIFY(!m_window->leftPane()->foldersOnly());
  }

  void folderAttributesRunFromTheFoldersPage() {
    // Both attribute panels are recording ones, and the files page is also left on its attributes
    // sub-page, so only the page that is current decides which panel gets the call.
    auto* attrs = new RecordingPanel;
    auto* fileAttrs = new RecordingPanel;
    m_window->setPanel(PanelId::FileAttributes02, attrs);
    m_window->setPanel(PanelId::FileAttributes01, fileAttrs);
    m_window->pageControlFiles()->setCurrentIndex(TFormHaupt::fpAttribute);
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFolders);
    m_window->pageControlDirectories()->setCurrentIndex(TFormHaupt::dpAttribute);
    m_window->actionAttributes()->trigger();
    QCOMPARE(attrs->calls, QStringList{"ChangeAttributes"});
    QVERIFY(fileAttrs->calls.isEmpty());
  }

  void filterCombosOnJpegsAndBack() {
    // The sub-page is set first, so switching to the garbage page lands straight on the JPEG page:
    // both panes' filters are locked to JPEG patterns while it is shown.
    m_window->pageControlDataGarbage()->setCurrentIndex(TFormHaupt::gpJpegs);
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgGarbage);
    for (ExplorerPane* p : {m_window->leftPane(), m_window->rightPane()}) {
      QVERIFY(!p->filterCombo()->isEnabled());
      QCOMPARE(p->filterText(), QStringLiteral("*.jpg|*.jpeg"));
      QVERIFY(p->filterCombo()->state().active());
    }
    // Leaving the page gives the filters back: enabled, showing everything and not active.
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFileInfo);
    for (ExplorerPane* p : {m_window->leftPane(), m_window->rightPane()}) {
      QVERIFY(p->filterCombo()->isEnabled());
      QCOMPARE(p->filterText(), QStringLiteral("*.*"));
      QVERIFY(!p->filterCombo()->state().active());
    }
  }

  void searchPageInSingleView() {
    // In single view the search page still needs both panes; it turns dual view on with the second
    // notebook on page 5, and leaving it goes back to single view with page 0.
    m_window->viewAction(TFormHaupt::ViewMode::Single)->trigger();
    QVERIFY(!m_window->dualPane());
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgSearch);
    QVERIFY(m_window->dualPane());
    QCOMPARE(m_window->notebookExplorer02()->currentIndex(), 5);
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    QVERIFY(!m_window->dualPane());
    QCOMPARE(m_window->notebookExplorer02()->currentIndex(), 0);
  }

  void undoBookkeepingAndLanguageReset() {
    // The rename panel reports two events and the folder attributes panel one; undo goes only to
    // the panel whose run was reported last.
    auto* rename = new RecordingPanel({app::UndoEvent::FileRename, app::UndoEvent::FileRenameSort});
    auto* folderAttrs = new RecordingPanel({app::UndoEvent::FolderAttributes});
    auto* jpegs = new RecordingPanel({app::UndoEvent::JpegMoves});
    m_window->setPanel(PanelId::FileRename01, rename);
    m_window->setPanel(PanelId::FileAttributes02, folderAttrs);
    m_window->setPanel(PanelId::FileJpegTester01, jpegs);
    QAction* undo = m_window->actionUndo();

    // A run that cannot be undone still names itself in the caption but leaves the command
    // disabled.
    rename->ran(app::UndoEvent::FileRename, false);
    QCOMPARE(undo->text(), QString::fromUtf8("&Rückgängig: Umbenennen"));
    QVERIFY(!undo->isEnabled());
    rename->ran(app::UndoEvent::FileRename, true);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->statusTip(), QStringLiteral("Alte Namen wiederherstellen"));
    // A later run from another panel replaces the earlier one, in caption and in kind(), which
    // goes from the rename value to 2.
    folderAttrs->ran(app::UndoEvent::FolderAttributes, true);
    QCOMPARE(undo->text(), QString::fromUtf8("&Rückgängig: Attribute ändern"));
    QCOMPARE(m_window->undoBook().kind(), 2);
    // Only the folder attributes panel gets the call; afterwards the command is off, while its
    // caption keeps naming the undone run.
    undo->trigger();
    QCOMPARE(folderAttrs->calls, QStringList{"UndoAttributes"});
    QVERIFY(rename->calls.isEmpty());
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QString::fromUtf8("&Rückgängig: Attribute ändern"));  // caption stays

    // A run from the rename panel sets kind() to 5; changing the language then resets the caption
    // to its bare prefix while the command stays enabled and the panel gets the new language.
    rename->ran(app::UndoEvent::FileRenameSort, true);
    QCOMPARE(m_window->undoBook().kind(), 5);
    app::AppLanguage = app::lgEnglish;
    m_window->ApplyLanguage();
    QCOMPARE(undo->text(), QStringLiteral("Undo: "));
    QVERIFY(undo->isEnabled());
    QCOMPARE(rename->language, app::lgEnglish);
    // FileRenameSort has no case of its own in RecordingPanel, so it is recorded as UndoRename;
    // kind() goes back to 0 afterwards.
    undo->trigger();
    QCOMPARE(rename->calls, QStringList{"UndoRename"});
    QCOMPARE(m_window->undoBook().kind(), 0);
    // The English caption and status tip now name the move run.
    jpegs->ran(app::UndoEvent::JpegMoves, true);
    QCOMPARE(undo->text(), QStringLiteral("&Undo: Move"));
    QCOMPARE(undo->statusTip(), QStringLiteral("Undo last moving event."));
  }

  void statusBarAndMarkAll() {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), 1);
    writeFile(dir.filePath("b.txt"), 2);
    // Sizes 1 + 2 + 1021 add up to 1024 bytes, shown as "1,00 KB" with the German decimal comma.
    writeFile(dir.filePath("c.txt"), 1021);
    QDir(dir.path()).mkdir("sub");
    // A folder named like an archive: on the files page it is marked with the files and reported
    // as a file.
    QDir(dir.path()).mkdir("archive.zip");
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 5));
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    m_window->actionMarkAll()->trigger();
    // Five items are listed; marking all on the files page takes the three files and archive.zip
    // but never the plain folder sub.
    QList<MarkedItem> marked = pane->markedItems();
    QCOMPARE(marked.size(), 4);  // the files and archive.zip, not sub
    for (const MarkedItem& m : marked) {
      QVERIFY(!m.path.endsWith("/sub"));
      QVERIFY(m.isFile);
    }
    pane->setMarkedPaths({dir.filePath("a.txt"), dir.filePath("b.txt"), dir.filePath("c.txt")});
    QCOMPARE(pane->statusPanel(0)->text(), QStringLiteral("Anzahl: 5"));
    QCOMPARE(pane->statusPanel(1)->text(), QStringLiteral("Markiert: 3"));
    QCOMPARE(pane->statusPanel(2)->text(), QStringLiteral("1,00 KB"));
    // With only a folder marked, the size panel stays empty.
    pane->setMarkedPaths({dir.filePath("sub")});
    QCOMPARE(pane->statusPanel(2)->text(), QString());

    // On the folders page the list holds only sub and archive.zip, and marking all now marks only
    // sub, since archive.zip counts as a file.
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFolders);
    m_window->actionMarkAll()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(pane->itemCount(), 2, kListingWait);
    // The count is what the list shows, not what the folder holds.
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusPanel(0)->text(), QStringLiteral("Anzahl: 2"), kListingWait);
    m_window->actionMarkAll()->trigger();
    marked = pane->markedItems();
    QCOMPARE(marked.size(), 1);
    QVERIFY(marked[0].path.endsWith("/sub"));
  }

  // Names that are not UTF-8 (Latin-1, a cut UTF-8 sequence) are listed with
  // their invalid bytes shown escaped; marked, they reach the rename panel
  // with their real bytes, which renames them, and undo brings them back.
  void namesThatAreNotUtf8AreListedMarkedAndRenamed() {
    // The two raw names are made with open() and O_EXCL on their exact bytes, which no Unicode
    // path could spell; O_EXCL makes the test fail if a name already exists.
    QTemporaryDir dir, work;
    writeFile(dir.filePath("a.txt"), 1);
    const QList<QByteArray> raw = {"latin1-\xe4\xf6\xfc.txt", "broken-\xc3(.txt"};
    for (const QByteArray& name : raw) {
      const int fd = ::open((QFile::encodeName(dir.path()) + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    // Reads the folder's names as raw bytes, without "." and "..", sorted, so renames and their
    // undo can be compared byte for byte.
    const auto namesOnDisk = [&dir] {
      QList<QByteArray> names;
      DIR* d = ::opendir(QFile::encodeName(dir.path()).constData());
      while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) names << QByteArray(e->d_name);
      if (d) ::closedir(d);
      std::sort(names.begin(), names.end());
      return names;
    };
    const QList<QByteArray> before = namesOnDisk();
    // The setting is pointed at a separate temporary folder and applied, so nothing the rename
    // writes there lands in the checked folder.
    app::AppSettings.Arbeitsverzeichnis = work.path() + '/';
    m_window->ApplySettings();
    ExplorerPane* pane = m_window->leftPane();
    pane->setViewStyle(ViewStyle::Report);
    QVERIFY(showFolder(pane, dir.path(), 3));
    QStringList shown;
    // The report view shows invalid bytes as upper-case \x escapes, for example \xE4 for the
    // Latin-1 byte.
    for (int r = 0; r < 3; ++r) shown << pane->currentView()->model()->index(r, 0).data().toString();
    QCOMPARE(shown, QStringList({"a.txt", "broken-\\xC3(.txt", "latin1-\\xE4\\xF6\\xFC.txt"}));
    QCOMPARE(pane->statusPanel(0)->text(), QStringLiteral("Anzahl: 3"));

    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    m_window->pageControlFiles()->setCurrentIndex(TFormHaupt::fpRename);
    m_window->actionMarkAll()->trigger();
    QList<QByteArray> marked;
    // Each marked path is turned back into native bytes and stripped of the folder and its slash,
    // so "/tmp/x/a.txt" becomes "a.txt"; the sorted result must equal the names on disk.
    for (const MarkedItem& m : pane->markedItems()) marked << platform::nativePath(m.path).mid(QFile::encodeName(dir.path()).size() + 1);
    std::sort(marked.begin(), marked.end());
    QCOMPARE(marked, before);

    auto* rename = dynamic_cast<rename::TFileRename*>(m_window->panel(PanelId::FileRename01)->widget());
    QVERIFY(rename);
    rename->controls().baseName->setText("Bild");
    // One Yes is queued for the rename's confirmation; unexpected staying 0 shows that no other
    // question was asked.
    m_dialogs.answerMessage(common::mrYes);
    m_window->actionRename()->trigger();
    QCOMPARE(m_dialogs.unexpected, 0);
    const QList<QByteArray> after = namesOnDisk();
    QCOMPARE(after.size(), 3);
    for (const QByteArray& name : after) QVERIFY2(name.startsWith("Bild"), name.constData());
    // Undo must bring back the exact original bytes, including the two invalid names.
    m_window->actionUndo()->trigger();
    QCOMPARE(namesOnDisk(), before);
    QTRY_COMPARE_WITH_TIMEOUT(pane->itemCount(), 3, kListingWait);
    pane->setViewStyle(ViewStyle::List);
  }

  // Entries added, removed and renamed by another process show in the list
  // within a second, without the folder being read again by hand.
  void changesByOtherProcessesShowWithinASecond() {
    // Changes are made by outside programs, and each must show within 1000 ms without the folder
    // being set again.
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), 1);
    writeFile(dir.filePath("b.txt"), 1);
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 2));
    // Reads the names of the rows under the view's root in their displayed order.
    const auto names = [pane] {
      QStringList out;
      QAbstractItemView* view = pane->currentView();
      for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
        out << view->model()->index(r, 0, view->rootIndex()).data().toString();
      return out;
    };
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    QProcess::execute(QStringLiteral("touch"), {dir.filePath("c.txt")});
    QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList({"a.txt", "b.txt", "c.txt"}), 1000);
    // sh receives the folder as $0; printf turns octal 344 into byte 0xE4, which the list shows as
    // \xE4.
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cd \"$0\" && mv a.txt \"$(printf 'd-\\344')\""), dir.path()});
    QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList({"b.txt", "c.txt", "d-\\xE4"}), 1000);
    QProcess::execute(QStringLiteral("rm"), {dir.filePath("b.txt")});
    QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList({"c.txt", "d-\\xE4"}), 1000);
    QCOMPARE(pane->statusPanel(0)->text(), QStringLiteral("Anzahl: 2"));
    ::unlink((folder + "d-\xe4").constData());  // QTemporaryDir cannot name it to remove it
  }

  // Items marked with the mouse, in the list and in the report view, are what the panels get.
  void mouseMarksReachThePanels() {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), 10);
    writeFile(dir.filePath("b.txt"), 20);
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 2));
    // The same clicks are made in the list and in the report view.
    for (ViewStyle style : {ViewStyle::List, ViewStyle::Report}) {
      pane->setViewStyle(style);
      QAbstractItemView* view = pane->currentView();
      // The list is read and sorted on a helper thread; the rows come a moment later.
      QTRY_COMPARE_WITH_TIMEOUT(view->model()->index(0, 0, view->rootIndex()).data().toString(), QStringLiteral("a.txt"), kListingWait);
      const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
      const QModelIndex second = view->model()->index(1, 0, view->rootIndex());
      // Clicks at an empty rectangle would hit nothing, so the test waits until the second row has
      // a place on screen.
      QTRY_VERIFY_WITH_TIMEOUT(view->visualRect(second).isValid() && !view->visualRect(second).isEmpty(), kListingWait);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
      // A click on the first row, then a Ctrl-click on the second, marks both; 10 + 20 bytes are
      // shown as "30 Bytes".
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(second).center());
      QCOMPARE(pane->markedItems().size(), 2);
      // The status bar follows the marks when the event loop comes round.
      QTRY_COMPARE(pane->statusPanel(1)->text(), QStringLiteral("Markiert: 2"));
      QCOMPARE(pane->statusPanel(2)->text(), QStringLiteral("30 Bytes"));
      // The first selected path is a.txt, the row clicked first.
      QCOMPARE(QFileInfo(pane->firstSelectedPath()).fileName(), QStringLiteral("a.txt"));
    }
  }

  // At first start the explorer gets at least half of the height the tool area
  // at its minimum does not need; a height kept in the settings is used instead.
  void explorerAndToolAreaShareTheHeight() {
    // With the tool area's minimum height toolMin, the layout is fair when the tools get at least
    // toolMin and the explorer at least half of the rest: with 700 px split and toolMin 200, the
    // explorer needs at least (700 - 200) / 2 = 250.
    m_window->resize(1280, 800);
    QSplitter* splitter = m_window->mainSplitter();
    QVERIFY(splitter);
    const int toolMin = m_window->toolArea()->minimumSizeHint().height();
    const auto fair = [&] {
      const QList<int> s = splitter->sizes();
      return s.value(1) >= toolMin && s.value(0) >= (s.value(0) + s.value(1) - toolMin) / 2;
    };
    QTRY_VERIFY2(fair(), qPrintable(QString("explorer %1, tools %2, tools need %3")
                                        .arg(splitter->sizes().value(0))
                                        .arg(splitter->sizes().value(1))
                                        .arg(toolMin)));
    // A larger window gives the extra height to the explorer... up to the share.
    const int toolsBefore = splitter->sizes().value(1);
    m_window->resize(1280, 1000);
    QTRY_VERIFY(fair() && splitter->sizes().value(0) + splitter->sizes().value(1) > 800);
    QVERIFY(splitter->sizes().value(1) >= toolsBefore);

    const QString key = QString::fromLatin1(TFormHaupt::kToolAreaHeightKey);
    // A height kept in the settings, toolMin + 12, must be used as-is by a window created
    // afterwards.
    QVERIFY(app::SettingsStore().writeDword(key, std::uint32_t(toolMin + 12)));
    {
      // The braces destroy the second window before the key is written back as 0.
      TFormHaupt second;
      second.resize(1280, 800);
      second.show();
      QTRY_COMPARE(second.mainSplitter()->sizes().value(1), toolMin + 12);
    }
    QVERIFY(app::SettingsStore().writeDword(key, 0));
  }

  // In the viewer view the last file chosen stays shown when the selection is
  // cleared or another folder is opened; choosing a view again resets it.
  void viewerKeepsTheLastFileShown() {
    QTemporaryDir dir, other;
    writeFile(dir.filePath("a.txt"), 10);
    writeFile(dir.filePath("b.txt"), 20);
    writeFile(other.filePath("c.txt"), 30);
    // Choosing the viewer view makes the viewer panel follow the pane's selection.
    m_window->viewAction(TFormHaupt::ViewMode::Viewer)->trigger();
    auto* viewer = dynamic_cast<viewer::TFileViewer*>(m_window->panel(PanelId::FileViewer01));
    QVERIFY(viewer);
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 2));
    pane->setMarkedPaths({dir.filePath("a.txt")});
    // A marked text file is shown on the text page; the QTRY waits for the selection to reach the
    // viewer.
    QTRY_COMPARE(viewer->filePath(), dir.filePath("a.txt"));
    QCOMPARE(viewer->currentPage(), app::ViewerPage::Text);
    // Clearing the marks, and below opening another folder, leave the last file shown.
    pane->setMarkedPaths({});
    QVERIFY(pane->firstSelectedPath().isEmpty());
    QCOMPARE(viewer->filePath(), dir.filePath("a.txt"));
    QCOMPARE(viewer->currentPage(), app::ViewerPage::Text);
    QVERIFY(showFolder(pane, other.path(), 1));
    // Lets any queued selection change arrive before the viewer is checked.
    QCoreApplication::processEvents();
    QCOMPARE(viewer->filePath(), dir.filePath("a.txt"));
    QCOMPARE(viewer->currentPage(), app::ViewerPage::Text);
    // Choosing the viewer view again empties the viewer.
    m_window->viewAction(TFormHaupt::ViewMode::Viewer)->trigger();
    QCOMPARE(viewer->currentPage(), app::ViewerPage::Blank);
  }

  // The marks read back follow a file renamed on disk; no stale path is handed out.
  void marksFollowTheDisk() {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), 1);
    writeFile(dir.filePath("b.txt"), 1);
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 2));
    pane->setMarkedPaths({dir.filePath("a.txt")});
    QCOMPARE(pane->markedItems().size(), 1);
    // After the rename on disk the marks must either be gone or name the new path; a mark on the
    // old path fails the test.
    QVERIFY(QFile::rename(dir.filePath("a.txt"), dir.filePath("c.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(pane->markedItems().isEmpty() || pane->markedItems().first().path == dir.filePath("c.txt"), kListingWait);
  }

  // Renames typed into the list or the tree never replace an entry and never leave the folder.
  void inPlaceRenamesNeverReplace() {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), 1);
    writeFile(dir.filePath("b.txt"), 2);
    QDir(dir.path()).mkdir("x");
    QDir(dir.path()).mkdir("y");
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 4));
    // The row of a.txt is looked up by its text because the row order is not fixed here.
    QAbstractItemModel* list = pane->currentView()->model();
    const QModelIndex root = pane->currentView()->rootIndex();
    QModelIndex a;
    for (int r = 0; r < list->rowCount(root); ++r)
      if (list->index(r, 0, root).data().toString() == QLatin1String("a.txt")) a = list->index(r, 0, root);
    QVERIFY(a.isValid());
    // Two refusal messages are expected: one for a name that is taken and one for a name leaving
    // the folder.
    m_dialogs.answerMessage(common::mrOk);
    m_dialogs.answerMessage(common::mrOk);
    QVERIFY(!list->setData(a, QStringLiteral("b.txt"), Qt::EditRole));
    QVERIFY(!list->setData(a, QStringLiteral("../a.txt"), Qt::EditRole));
    // The refused rename left the existing b.txt untouched at 2 bytes.
    QCOMPARE(QFileInfo(dir.filePath("b.txt")).size(), 2);
    QVERIFY(list->setData(a, QStringLiteral("c.txt"), Qt::EditRole));
    QVERIFY(QFileInfo::exists(dir.filePath("c.txt")) && !QFileInfo::exists(dir.filePath("a.txt")));

    QAbstractItemModel* tree = pane->tree()->model();
    // The tree model is indexed by path to find folder x.
    const QModelIndex x = static_cast<FolderTreeModel*>(tree)->index(dir.filePath("x"));
    m_dialogs.answerMessage(common::mrOk);
    // Renaming x to the taken y is refused with one message; both folders stay.
    QVERIFY(!tree->setData(x, QStringLiteral("y"), Qt::EditRole));
    QVERIFY(QFileInfo(dir.filePath("x")).isDir() && QFileInfo(dir.filePath("y")).isDir());
    QVERIFY(tree->setData(x, QStringLiteral("z"), Qt::EditRole));
    QVERIFY(QFileInfo(dir.filePath("z")).isDir());
    QCOMPARE(m_dialogs.unexpected, 0);
  }

  // Dropping files from one pane into the other copies or moves them and never
  // replaces a file of the same name.
  void dropBetweenPanesNeverReplaces() {
    QTemporaryDir from, to;
    writeFile(from.filePath("a.txt"), 3);
    writeFile(from.filePath("b.txt"), 4);
    writeFile(to.filePath("b.txt"), 9);
    ExplorerPane* target = m_window->rightPane();
    QVERIFY(showFolder(target, to.path(), 1));
    QAbstractItemModel* model = target->currentView()->model();
    const QModelIndex root = target->currentView()->rootIndex();
    // Copying a.txt onto the pane's root leaves the source in place and a 3-byte copy in the
    // target.
    std::unique_ptr<QMimeData> copy(makeFileMimeData({from.filePath("a.txt")}, false));
    model->dropMimeData(copy.get(), Qt::CopyAction, -1, -1, root);
    QVERIFY(QFileInfo::exists(from.filePath("a.txt")));
    QCOMPARE(QFileInfo(to.filePath("a.txt")).size(), 3);
    std::unique_ptr<QMimeData> move(makeFileMimeData({from.filePath("b.txt")}, false));
    // Moving b.txt onto a folder that already holds a b.txt replaces nothing and moves nothing.
    model->dropMimeData(move.get(), Qt::MoveAction, -1, -1, root);
    QCOMPARE(QFileInfo(to.filePath("b.txt")).size(), 9);  // the file there stays
    QCOMPARE(QFileInfo(from.filePath("b.txt")).size(), 4);  // and so does the dropped one
  }

  // A drop onto the other pane's list copies with Ctrl, moves with Shift and
  // asks without a key; a drop onto a tree folder asks as well. Nothing is replaced.
  void dropsFollowTheModifierKeys() {
    QTemporaryDir from, to;
    writeFile(from.filePath("a.txt"), 3);
    writeFile(from.filePath("b.txt"), 4);
    writeFile(from.filePath("c.txt"), 5);
    writeFile(to.filePath("c.txt"), 9);
    QDir(to.path()).mkdir("sub");
    ExplorerPane* target = m_window->rightPane();
    QVERIFY(showFolder(target, to.path(), 2));
    // Every view style takes drops (a static icon layout switches them off by itself).
    for (ViewStyle style : {ViewStyle::LargeIcon, ViewStyle::List, ViewStyle::Report, ViewStyle::Thumbs}) {
      target->setViewStyle(style);
      QVERIFY(target->currentView()->viewport()->acceptDrops());
    }
    QVERIFY(target->tree()->viewport()->acceptDrops());
    // Wraps each drop: mime data for the given paths is dropped into folder with the given keys,
    // and dropInto's result is returned.
    const auto drop = [target](const QStringList& paths, const QString& folder, Qt::KeyboardModifiers keys) {
      std::unique_ptr<QMimeData> data(makeFileMimeData(paths, false));
      return target->dropInto(data.get(), folder, keys);
    };
    // The question count before the keyed drops, to show that Ctrl and Shift ask nothing.
    const qsizetype questions = m_dialogs.asked.size();
    QVERIFY(drop({from.filePath("a.txt")}, to.path(), Qt::ControlModifier));
    QVERIFY(QFileInfo::exists(from.filePath("a.txt")));
    QCOMPARE(QFileInfo(to.filePath("a.txt")).size(), 3);
    QVERIFY(drop({from.filePath("b.txt")}, to.path(), Qt::ShiftModifier));
    QVERIFY(!QFileInfo::exists(from.filePath("b.txt")));
    QCOMPARE(QFileInfo(to.filePath("b.txt")).size(), 4);
    QCOMPARE(m_dialogs.asked.size(), questions);
    // No key: asked; Cancel does nothing, No copies.
    m_dialogs.answerMessage(common::mrCancel);
    QVERIFY(!drop({from.filePath("a.txt")}, to.filePath("sub"), Qt::NoModifier));
    QVERIFY(!QFileInfo::exists(to.filePath("sub/a.txt")));
    m_dialogs.answerMessage(common::mrNo);
    QVERIFY(drop({from.filePath("a.txt")}, to.filePath("sub"), Qt::NoModifier));
    QVERIFY(QFileInfo::exists(from.filePath("a.txt")));
    QCOMPARE(QFileInfo(to.filePath("sub/a.txt")).size(), 3);
    QCOMPARE(m_dialogs.asked.size(), questions + 2);
    // A name taken in the target: asked before anything is done; skipping
    // leaves both files as they are, and so does cancelling.
    using Reply = common::ConflictReply;
    // With a name taken, Skip and Cancel both leave the target's 9-byte c.txt and the source's
    // 5-byte c.txt as they were, even though Shift asks for a move.
    for (const Reply::Choice choice : {Reply::Skip, Reply::Cancel}) {
      m_dialogs.answerConflict(choice, false);
      drop({from.filePath("c.txt")}, to.path(), Qt::ShiftModifier);
      QCOMPARE(m_dialogs.asked.last().kind, test::ScriptedDialogService::Kind::Conflict);
      QCOMPARE(m_dialogs.asked.last().conflict.name, QStringLiteral("c.txt"));
      QCOMPARE(QFileInfo(to.filePath("c.txt")).size(), 9);
      QCOMPARE(QFileInfo(from.filePath("c.txt")).size(), 5);
    }
    // Two taken names, one question: "keep both" for all gives the new ones names of their own.
    writeFile(to.filePath("d.txt"), 9);
    writeFile(from.filePath("d.txt"), 6);
    const qsizetype before = m_dialogs.asked.size();
    // Keep both, applied to all, answers both conflicts with one question whose count is 2; the
    // new files get the names "c (2).txt" and "d (2).txt".
    m_dialogs.answerConflict(Reply::KeepBoth, true);
    QVERIFY(drop({from.filePath("c.txt"), from.filePath("d.txt")}, to.path(), Qt::ControlModifier));
    QCOMPARE(m_dialogs.asked.size(), before + 1);
    QCOMPARE(m_dialogs.asked.last().conflict.count, 2);
    QCOMPARE(QFileInfo(to.filePath("c.txt")).size(), 9);
    QCOMPARE(QFileInfo(to.filePath("c (2).txt")).size(), 5);
    QCOMPARE(QFileInfo(to.filePath("d.txt")).size(), 9);
    QCOMPARE(QFileInfo(to.filePath("d (2).txt")).size(), 6);
    // A folder dropped with Ctrl is copied whole; copied into itself, it is
    // refused with a message and nothing is made.
    QVERIFY(QDir(from.path()).mkpath("tree/inner"));
    writeFile(from.filePath("tree/inner/e.txt"), 7);
    // A folder copied with Ctrl arrives with its contents, and the source stays.
    QVERIFY(drop({from.filePath("tree")}, to.path(), Qt::ControlModifier));
    QCOMPARE(QFileInfo(to.filePath("tree/inner/e.txt")).size(), 7);
    QVERIFY(QFileInfo::exists(from.filePath("tree/inner/e.txt")));
    m_dialogs.answerMessage(common::mrOk);
    // Copying tree into its own subfolder inner is refused with a message; no tree/inner/tree is
    // created.
    QVERIFY(drop({to.filePath("tree")}, to.filePath("tree/inner"), Qt::ControlModifier));
    QVERIFY(!QFileInfo::exists(to.filePath("tree/inner/tree")));
    // A folder never goes into itself.
    m_dialogs.answerMessage(common::mrOk);
    // Moving a folder onto itself is refused with a message, and the folder stays.
    QVERIFY(drop({to.filePath("sub")}, to.filePath("sub"), Qt::ShiftModifier));
    QVERIFY(QFileInfo(to.filePath("sub")).isDir());
    QCOMPARE(m_dialogs.unexpected, 0);
  }

  // Folders first, then names in natural order; a header click sorts by size.
  void reportViewSortOrder() {
    QTemporaryDir dir;
    writeFile(dir.filePath("b10.txt"), 1);
    writeFile(dir.filePath("b9.txt"), 300);
    writeFile(dir.filePath("a.txt"), 20);
    QDir(dir.path()).mkdir("zeta");
    ExplorerPane* pane = m_window->leftPane();
    pane->setViewStyle(ViewStyle::Report);
    QVERIFY(showFolder(pane, dir.path(), 4));
    auto* view = pane->currentView();
    const auto names = [view] {
      QStringList out;
      const QModelIndex root = view->rootIndex();
      for (int r = 0; r < view->model()->rowCount(root); ++r) out << view->model()->index(r, 0, root).data().toString();
      return out;
    };
    // The folder comes first, then names in natural order, so b9 sorts before b10.
    QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList({"zeta", "a.txt", "b9.txt", "b10.txt"}), kListingWait);
    // Sorting column 1 descending orders the files 300, 20, 1 bytes; only the first three rows are
    // compared, so where the folder lands is not checked.
    view->model()->sort(1, Qt::DescendingOrder);
    QTRY_COMPARE_WITH_TIMEOUT(names().mid(0, 3), QStringList({"b9.txt", "a.txt", "b10.txt"}), kListingWait);
  }

  void filterComboEnterAddsAndFilters() {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), 1);
    writeFile(dir.filePath("b.png"), 1);
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 2));
    TVSTComboBoxFilter* combo = pane->filterCombo();
    combo->setFocus();
    combo->setEditText("*.txt");
    // Return adds the typed pattern to the list and filters: only a.txt is left.
    QTest::keyClick(combo, Qt::Key_Return);
    QVERIFY(combo->findText("*.txt") >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(pane->itemCount(), 1, kListingWait);
    QCOMPARE(pane->statusPanel(0)->text(), QStringLiteral("Anzahl: 1"));
    combo->setEditText("*.*");
    // The keypad Enter key applies a pattern too, bringing both files back.
    QTest::keyClick(combo, Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(pane->itemCount(), 2, kListingWait);
  }

  // Alt+Left / Alt+Right go back and forward, Alt+Up to the parent; Ctrl+A in the
  // tree marks nothing.
  void historyKeysAndTreeSelectAll() {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a/b");
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 1));
    // Three steps build the history: the folder, a, then a/b.
    QVERIFY(pane->setRoot(dir.filePath("a")));
    QVERIFY(pane->setRoot(dir.filePath("a/b")));
    QAbstractItemView* view = pane->currentView();
    // Folders are compared with canonical paths, so a temporary folder reached through a symbolic
    // link still matches.
    const auto folder = [pane] { return QDir::cleanPath(pane->currentFolder()); };
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(folder(), QDir(dir.filePath("a")).canonicalPath());
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(folder(), QDir(dir.path()).canonicalPath());
    QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(folder(), QDir(dir.filePath("a")).canonicalPath());
    // The forward key also works from the tree.
    QTest::keyClick(pane->tree(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(folder(), QDir(dir.filePath("a/b")).canonicalPath());
    // Going up is a new step, so the forward history is emptied.
    QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(folder(), QDir(dir.filePath("a")).canonicalPath());
    QVERIFY(pane->forwardHistory().isEmpty());  // a new step forgets the way forward
    pane->tree()->setFocus();
    QTest::keyClick(pane->tree(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A in the tree selects at most the current row.
    QVERIFY(pane->tree()->selectionModel()->selectedRows().size() <= 1);
  }

  // A missing special folder is made only when the user agrees.
  void specialFolderIsNotMadeBehindTheUsersBack() {
    const QString videos = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    // Skipped when the folder already exists, since the test must see it made.
    if (QFileInfo::exists(videos)) QSKIP("the test home already has the folder");
    ExplorerPane* pane = m_window->leftPane();
    QAction* button = nullptr;
    // The button is found through the action's data.
    for (QToolBar* bar : pane->findChildren<QToolBar*>())
      for (QAction* a : bar->actions())
        if (a->data().toString() == QLatin1String("Videos")) button = a;
    QVERIFY(button);
    const QString before = pane->currentFolder();
    const qsizetype questions = m_dialogs.asked.size();
    // Answering No makes nothing and leaves the pane in its folder; the one question asked names
    // the missing path.
    m_dialogs.answerMessage(common::mrNo);
    button->trigger();
    QVERIFY(!QFileInfo::exists(videos));
    QCOMPARE(pane->currentFolder(), before);
    QCOMPARE(m_dialogs.asked.size(), questions + 1);
    QVERIFY(m_dialogs.asked.last().text.contains(videos));
    // Answering Yes makes the folder and opens it; it is removed again afterwards.
    m_dialogs.answerMessage(common::mrYes);
    button->trigger();
    QVERIFY(QFileInfo(videos).isDir());
    QCOMPARE(QDir::cleanPath(pane->currentFolder()), QDir(videos).canonicalPath());
    QDir().rmdir(videos);
    QCOMPARE(m_dialogs.unexpected, 0);
  }

  // Dates, sizes and file types follow the program's language.
  void localeFollowsTheLanguage() {
    // ApplyLanguage also sets the default locale, which dates, sizes and file types are formatted
    // with.
    app::AppLanguage = app::lgEnglish;
    m_window->ApplyLanguage();
    QCOMPARE(QLocale().language(), QLocale::English);
    app::AppLanguage = app::lgGerman;
    m_window->ApplyLanguage();
    QCOMPARE(QLocale().language(), QLocale::German);
  }

  // The two panes sit on a splitter and share the width equally after a resize.
  void panesShareTheWidthAfterAResize() {
    m_window->SetDualPane(true);
    auto* splitter = m_window->findChild<QSplitter*>(QStringLiteral("SplitterExplorerArea"));
    QVERIFY(splitter);
    // A 200/800 split must become equal after a resize; 1 px is allowed because an odd width
    // cannot be split evenly.
    splitter->setSizes({200, 800});
    m_window->resize(1280, 800);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(splitter->sizes().at(0) - splitter->sizes().at(1)) <= 1, kListingWait);
  }

  // Large icons: names on two lines, the second shortened in the middle so the
  // numbers and extensions at their ends tell twenty similar names apart.
  void largeIconNamesWrapAndElideInTheMiddle() {
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    const QFontMetrics fm(font);
    // The width is 90 px: a short name takes one line, each of the twenty long names takes two.
    const int width = 90;
    QCOMPARE(LargeIconDelegate::nameLines(QStringLiteral("a.txt"), font, width), QStringList{"a.txt"});
    QStringList seen;
    for (int i = 1; i <= 20; ++i) {
      const QString name = QStringLiteral("notiz_aus_der_langen_besprechung_%1.txt").arg(i);
      const QStringList lines = LargeIconDelegate::nameLines(name, font, width);
      QCOMPARE(lines.size(), 2);
      for (const QString& line : lines) QVERIFY(fm.horizontalAdvance(line) <= width);
      // The second line ends with the number and extension, for example "_7.txt", and holds the
      // ellipsis U+2026, so the name was cut in the middle; all twenty results must differ.
      QVERIFY2(lines[1].endsWith(QStringLiteral("_%1.txt").arg(i)), qPrintable(lines.join('|')));
      QVERIFY(lines[1].contains(QChar(0x2026)));
      seen << lines.join('\n');
    }
    seen.removeDuplicates();
    QCOMPARE(seen.size(), 20);
  }

  // The list style cuts no name short: its column is as wide as the widest name.
  void listStyleShowsWholeNames() {
    QTemporaryDir dir;
    const QStringList names{"a.mp3", "Die Band - Zweiter Song aus dem langen Album.mp3"};
    for (const QString& n : names) writeFile(dir.filePath(n), 1);
    ExplorerPane* pane = m_window->leftPane();
    pane->setViewStyle(ViewStyle::List);
    QVERIFY(showFolder(pane, dir.path(), 2));
    QAbstractItemView* view = pane->currentView();
    const QFontMetrics fm = view->fontMetrics();
    for (int r = 0; r < 2; ++r) {
      const QModelIndex i = view->model()->index(r, 0, view->rootIndex());
      const QString name = i.data().toString();
      // Each name's rectangle must be at least 16 px wider than its text; the QTRY waits for the
      // column to grow.
      QTRY_VERIFY2(view->visualRect(i).width() >= fm.horizontalAdvance(name) + 16, qPrintable(name));
    }
  }

  void f5LeavesSearchResultsAlone() {
    QTemporaryDir dir;
    writeFile(dir.filePath("found.txt"), 10);
    SearchResultList* list = m_window->searchResults();
    list->addResults({dir.filePath("found.txt")});
    QCOMPARE(list->resultCount(), 1);
    // The found file is deleted and F5 pressed; the result must stay in the list.
    QFile::remove(dir.filePath("found.txt"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F5);
    QCOMPARE(list->resultCount(), 1);
  }

  // The real rename panel on the Files page: preview, the Actions menu, the
  // context menu and the undo command work on the left pane's marked files.
  void renamePanelThroughTheMainWindow() {
    QTemporaryDir dir, work;
    writeFile(dir.filePath("a.txt"), 1);
    writeFile(dir.filePath("b.txt"), 2);
    app::AppSettings.Arbeitsverzeichnis = work.path() + '/';
    m_window->ApplySettings();
    auto* rename = dynamic_cast<rename::TFileRename*>(m_window->panel(PanelId::FileRename01)->widget());
    auto* preview = dynamic_cast<rename::TFilenamePreview*>(m_window->panel(PanelId::FilenamePreview01)->widget());
    QVERIFY(rename && preview);
    ExplorerPane* pane = m_window->leftPane();
    QVERIFY(showFolder(pane, dir.path(), 2));
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    QVERIFY(m_window->actionRename()->isEnabled());

    QMenu menu;
    // The context menu holds exactly two program commands on this page; the second marks all
    // files, here both.
    pane->addProgramCommands(&menu, pane);
    QStringList commands;
    for (QAction* a : menu.actions())
      if (!a->isSeparator()) commands << a->text();
    QCOMPARE(commands, QStringList({"Dateien umbenennen", "Alle Dateien markieren"}));
    menu.actions().at(1)->trigger();
    QCOMPARE(pane->markedItems().size(), 2);

    rename->controls().baseName->setText("Bild");
    // The preview shows on the second notebook's page 1 with both old names and new names
    // containing "Bild".
    rename->controls().preview->click();
    QCOMPARE(m_window->notebookExplorer02()->currentIndex(), 1);
    QCOMPARE(preview->FileNamesOld().size(), 2);
    QVERIFY(preview->FileNamesNew().at(0).contains("Bild"));
    QVERIFY(preview->grid()->item(0, 0) && preview->grid()->item(0, 1));

    // One Yes is queued for the confirmation; after the rename both files start with "Bild" and
    // undo is offered.
    m_dialogs.answerMessage(common::mrYes);
    m_window->actionRename()->trigger();
    QCOMPARE(m_dialogs.unexpected, 0);
    const QStringList renamed = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(renamed.size(), 2);
    for (const QString& name : renamed) QVERIFY2(name.startsWith("Bild"), qPrintable(name));
    QVERIFY(m_window->actionUndo()->isEnabled());
    QCOMPARE(m_window->actionUndo()->text(), QStringLiteral("&Rückgängig: Umbenennen"));

    // Undo restores a.txt and b.txt and turns itself off.
    m_window->actionUndo()->trigger();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"a.txt", "b.txt"}));
    QVERIFY(!m_window->actionUndo()->isEnabled());

    // A second click switches the preview off, back to page 0.
    rename->controls().preview->click();
    QCOMPARE(m_window->notebookExplorer02()->currentIndex(), 0);
  }

  // Switching the preview on while the right pane holds the marks: the left pane
  // goes to the right pane's folder with the same items marked, the preview shows.
  void previewCarriesTheRightPanesMarksToTheLeft() {
    QTemporaryDir left, right;
    writeFile(left.filePath("other.txt"), 1);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) writeFile(right.filePath(name), 1);
    ExplorerPane* l = m_window->leftPane();
    ExplorerPane* r = m_window->rightPane();
    QVERIFY(l->setRoot(left.path()));
    QVERIFY(showFolder(r, right.path(), 3));
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    // With the marks in the right pane, the preview moves the left pane to that folder with the
    // same two files marked.
    r->setMarkedPaths({right.filePath("a.txt"), right.filePath("c.txt")});  // the rename panel now works on r
    auto* rename = dynamic_cast<rename::TFileRename*>(m_window->panel(PanelId::FileRename01)->widget());
    auto* preview = dynamic_cast<rename::TFilenamePreview*>(m_window->panel(PanelId::FilenamePreview01)->widget());
    rename->controls().preview->click();
    QCOMPARE(QDir(l->currentFolder()), QDir(right.path()));
    QTRY_COMPARE_WITH_TIMEOUT(l->itemCount(), 3, kListingWait);
    QStringList marked;
    for (const MarkedItem& m : l->markedItems()) marked << QFileInfo(m.path).fileName();
    QCOMPARE(marked, QStringList({"a.txt", "c.txt"}));
    QCOMPARE(m_window->notebookExplorer02()->currentIndex(), 1);
    QCOMPARE(preview->FileNamesOld().size(), 2);
  }

  // The folder rename as a user runs it: folders marked in the right pane, preview on
  // (the marks go to the left pane), rename. Afterwards the left list shows the new
  // names and follows the disk again.
  void folderRenameLeavesTheListShowingTheDisk() {
    QTemporaryDir left, right, work;
    app::AppSettings.Arbeitsverzeichnis = work.path() + '/';
    m_window->ApplySettings();
    QVERIFY(QDir(right.path()).mkdir("Projekt A"));
    QVERIFY(QDir(right.path()).mkdir("Projekt B"));
    ExplorerPane* l = m_window->leftPane();
    ExplorerPane* r = m_window->rightPane();
    QVERIFY(l->setRoot(left.path()));
    m_window->pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFolders);
    m_window->pageControlDirectories()->setCurrentIndex(TFormHaupt::dpRename);
    QVERIFY(showFolder(r, right.path(), 2));
    // Both folders are marked in the right pane; the preview then carries them into the left pane,
    // which the QTRY waits for.
    r->setMarkedPaths({right.filePath("Projekt A"), right.filePath("Projekt B")});
    auto* rename = dynamic_cast<folders_gui::TFolderRename*>(m_window->panel(PanelId::FolderRename01)->widget());
    QVERIFY(rename);
    // Replacing "Projekt" with "Proj" gives "Proj A" and "Proj B".
    rename->controls().searchText->setText("Projekt");
    rename->controls().replaceText->setText("Proj");
    rename->controls().preview->click();
    QTRY_COMPARE_WITH_TIMEOUT(l->itemCount(), 2, kListingWait);
    m_dialogs.answerMessage(common::mrYes);
    m_window->actionRename()->trigger();
    QCOMPARE(m_dialogs.unexpected, 0);
    QCOMPARE(QDir(right.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({"Proj A", "Proj B"}));
    // Names are sorted before comparing, since only the set of names is checked.
    const auto names = [&] {
      QStringList out;
      QAbstractItemView* view = l->currentView();
      for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
        out << view->model()->index(i, 0, view->rootIndex()).data().toString();
      out.sort();
      return out;
    };
    QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList({"Proj A", "Proj B"}), kListingWait);
    // Both views must take updates again after the rename.
    QVERIFY(l->currentView()->updatesEnabled());
    QVERIFY(r->currentView()->updatesEnabled());
  }

  // The program's context-menu items per tool page and sub-page.
  void contextMenuCommandsPerPage() {
    // Expected program commands per page and sub-page; the sub index is used only on the files and
    // folders pages, and on the search page no command is expected.
    struct Case {
      int page, sub;
      QStringList items;
    } cases[] = {
        {TFormHaupt::pgFiles, TFormHaupt::fpRename, {"Dateien umbenennen", "Alle Dateien markieren"}},
        {TFormHaupt::pgFiles, TFormHaupt::fpAttribute, {"Attribute ändern", "Alle Dateien markieren"}},
        {TFormHaupt::pgFiles, TFormHaupt::fpSort, {"Dateien sortieren", "Alle Dateien markieren"}},
        {TFormHaupt::pgFolders, TFormHaupt::dpRename, {"Verzeichnisse umbenennen", "Alle Verzeichnisse markieren"}},
        {TFormHaupt::pgFolders, TFormHaupt::dpAttribute, {"Attribute ändern", "Alle Verzeichnisse markieren"}},
        {TFormHaupt::pgFolders, TFormHaupt::dpSeries, {"Alle Verzeichnisse markieren"}},
        {TFormHaupt::pgSearch, 0, {}},
    };
    ExplorerPane* pane = m_window->leftPane();
    for (const Case& c : cases) {
      m_window->pageControlHaupt()->setCurrentIndex(c.page);
      if (c.page == TFormHaupt::pgFiles) m_window->pageControlFiles()->setCurrentIndex(c.sub);
      if (c.page == TFormHaupt::pgFolders) m_window->pageControlDirectories()->setCurrentIndex(c.sub);
      QMenu menu;
      // The menu is built new for each case, so no item carries over.
      pane->addProgramCommands(&menu, pane);
      QStringList items;
      for (QAction* a : menu.actions())
        if (!a->isSeparator()) items << a->text();
      QCOMPARE(items, QStringList(c.items.begin(), c.items.end()));
    }
  }

  // Names listed in a folder's ".hidden" file stay out of the list until hidden items are shown.
  void hiddenListIsHonoured() {
    QTemporaryDir dir;
    writeFile(dir.filePath("shown.txt"), 1);
    writeFile(dir.filePath("secret.txt"), 1);
    QFile hidden(dir.filePath(".hidden"));
    QVERIFY(hidden.open(QIODevice::WriteOnly));
    hidden.write("secret.txt\n");
    hidden.close();
    ExplorerPane* pane = m_window->leftPane();
    // The name in .hidden is left out, so only shown.txt counts.
    QVERIFY(showFolder(pane, dir.path(), 1));
    pane->setShowHidden(true);
    // With hidden items shown, all three entries count: the two files and .hidden.
    QTRY_COMPARE_WITH_TIMEOUT(pane->itemCount(), 3, kListingWait);  // with .hidden itself
  }

  // New folders: a name that would leave the folder is refused with a message; a good one is made.
  void newFolderChecksTheName() {
    QTemporaryDir dir;
    ExplorerPane* pane = m_window->leftPane();
    // The question log is cleared, so the count below holds only this test's questions.
    m_dialogs.asked.clear();
    // Each bad name, the empty one included, gets one typed answer and one message; nothing is
    // made in the folder or above it.
    for (const char* bad : {"../outside", "..", ""}) {
      m_dialogs.answerInput(QString::fromUtf8(bad));
      m_dialogs.answerMessage(common::mrOk);
      pane->createFolderIn(dir.path());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!QFileInfo::exists(QFileInfo(dir.path()).dir().filePath("outside")));
    m_dialogs.answerInput(QStringLiteral("Neu"));
    pane->createFolderIn(dir.path());
    QVERIFY(QFileInfo(dir.filePath("Neu")).isDir());
    QCOMPARE(m_dialogs.unexpected, 0);
    // Three refused names with a message each make six questions, and the good name one more:
    // seven.
    QCOMPARE(m_dialogs.asked.size(), 7);  // three names with a message each, then one name
  }

  // "link" in the search results writes symbolic links on the desktop after asking.
  void searchResultLinksOnTheDesktop() {
    QTemporaryDir dir;
    writeFile(dir.filePath("x.txt"), 3);
    SearchResultList* list = m_window->searchResults();
    list->addResults({dir.filePath("x.txt")});
    list->setMarkedPaths({dir.filePath("x.txt")});
    // A Yes is queued before each link; the first makes a link named "Verknüpfung zu x.txt" on
    // ~/Desktop pointing at the file.
    m_dialogs.answerMessage(common::mrYes);
    list->linkSelection();
    const QString desktop = QDir::homePath() + QStringLiteral("/Desktop/");
    const QFileInfo link(desktop + QString::fromUtf8("Verknüpfung zu x.txt"));
    QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
    QCOMPARE(link.symLinkTarget(), dir.filePath("x.txt"));
    m_dialogs.answerMessage(common::mrYes);
    // The name is taken by then, so the second link gets the numbered name.
    list->linkSelection();
    QVERIFY(QFileInfo(desktop + QString::fromUtf8("Verknüpfung (1) zu x.txt")).isSymLink());
    QCOMPARE(m_dialogs.unexpected, 0);
  }

  // Thumbnails are decoded off the UI thread and fit the size; with saving on
  // they go to the shared cache with the file's keys. One found there (here
  // another program's, blue for a red picture) is shown without decoding,
  // until the picture changes.
  void thumbnailsComeFromAndGoToTheSharedCache() {
    QTemporaryDir dir;
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath("rot.png");
    QVERIFY(picture.save(path));
    // A new cache per call, so nothing is kept in memory between calls; the first request must
    // return an empty image, since the picture is only queued, and the image is read after the
    // ready signal.
    const auto shown = [&](bool save) {
      ThumbnailCache cache;
      cache.setThumbnailSize(QSize(100, 100));
      cache.setStorage(save, 0);
      QSignalSpy ready(&cache, &ThumbnailCache::ready);
      if (!cache.thumbnail(path).isNull()) return QImage();  // queued first
      if (!QTest::qWaitFor([&] { return ready.count() == 1; }, kListingWait)) return QImage();
      return cache.thumbnail(path);
    };
    QImage thumb = shown(true);
    // 400x200 fitted into 100x100 keeps the aspect: 100x50.
    QCOMPARE(thumb.size(), QSize(100, 50));
    QCOMPARE(thumb.pixelColor(50, 25), QColor(Qt::red));
    const QByteArray kept = fileinfo::readThumbnail(path, fileinfo::ThumbnailSize::Normal);
    QVERIFY(!kept.isEmpty());
    // The saved copy is in the shared cache's normal size: 400x200 fitted into 128 px is 128x64.
    QCOMPARE(QImage::fromData(kept).size(), QSize(128, 64));

    QImage blue(128, 64, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(blue.save(&buffer, "PNG"));
    // A blue picture stored under the file's keys stands for another program's thumbnail; with
    // saving off it is shown as-is, which proves no decoding happened.
    QVERIFY(fileinfo::writeThumbnail(path, fileinfo::ThumbnailSize::Normal, png));
    thumb = shown(false);
    QCOMPARE(thumb.size(), QSize(100, 50));
    QCOMPARE(thumb.pixelColor(50, 25), QColor(Qt::blue));

    QFile changed(path);  // a later change of the picture makes the cached thumbnail stale
    QVERIFY(changed.open(QIODevice::ReadWrite));
    // The modification time moves 5 s ahead, so the stored entry no longer matches and the red
    // picture is decoded again.
    QVERIFY(changed.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    changed.close();
    QCOMPARE(shown(false).pixelColor(50, 25), QColor(Qt::red));
    // Nothing is written into the folder shown.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rot.png"});
  }

  void closingAsksAndNoKeepsTheWindowOpen() {
    // No keeps the window open; Yes closes it, and the panel sizes are written to the settings
    // store.
    m_dialogs.answerMessage(common::mrNo);
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    m_dialogs.answerMessage(common::mrYes);
    QVERIFY(m_window->close());
    app::SettingsStore store;
    QVERIFY(store.readDword("PanelExplorerL02").has_value());
    QVERIFY(store.readDword("PanelExplorerR02").has_value());
  }

private:
  // Declared before m_window, so it is destroyed after the window and outlives every question the
  // window may ask.
  test::ScriptedDialogService m_dialogs;
  // Made in init() and reset in cleanup().
  std::unique_ptr<TFormHaupt> m_window;
};

VANTORIM_GUI_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
