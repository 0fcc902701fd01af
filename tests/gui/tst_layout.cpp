// The main window at 1280 x 800 in DejaVu Sans 10 pt, German and English: every
// page of every notebook and every option page of every panel is shown in turn
// (found by walking the tab widgets and stacked widgets, so panels added later
// are covered too), and no visible widget may overlap a visible sibling, nor a
// control be squeezed below its minimum size hint.

#include "core/app/Settings.h"
#include "gui/app/Application.h"
#include "gui/app/FormHaupt.h"
#include "core/formats/IconWriter.h"
#include "gui/search/FileSearch.h"
#include "gui/search/IconExtraction.h"
#include <QCheckBox>
#include <QSignalSpy>
#include <QThread>
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"
#include "gui/common/UpDownLong.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/dialogs/FormOptionen.h"
#include "gui/app/SearchResultList.h"
#include "gui/dialogs/HistoryDialog.h"
#include "gui/garbage/ShowFoundDuplicatesDlg.h"
#include "gui/rename/FileList.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/folders/FolderStatistic.h"
#include "gui/folders/FolderStructurePanel.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace vantorim;
using namespace vantorim::gui;

namespace {

// Controls whose text or content must be seen whole.
bool isControl(const QWidget* w) {
  // Labels count only when they carry text, so empty labels used as spacers or picture holders are
  // never reported as squeezed; the label test runs first and returns, so a label never falls
  // through to the button or edit tests.
  if (qobject_cast<const QLabel*>(w)) return !static_cast<const QLabel*>(w)->text().isEmpty();
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QGroupBox*>(w);
}

// Widgets that place their own children (tab bars, tool bars, scroll bars, the
// editors inside item views): their parts are not laid out by the panel.
bool isSelfDrawn(const QWidget* p) {
  // Combo boxes and spin boxes are here as well as in isControl: the box itself is still checked,
  // but the line edit and buttons it places inside itself are not.
  return qobject_cast<const QTabBar*>(p) || qobject_cast<const QToolBar*>(p) || qobject_cast<const QScrollBar*>(p) ||
         qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
         qobject_cast<const QAbstractSpinBox*>(p);
}

// Walks the ancestors only, never w itself, and stops at root, so a tab bar is still checked while
// its own children are skipped, and nothing above the checked window is ever consulted.
bool insideSelfDrawn(const QWidget* w, const QWidget* root) {
  for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
    if (isSelfDrawn(p)) return true;
  return false;
}

// Builds the text of a report line: the class name, the visible text (empty for types other than
// label, button, group box and line edit) and the nearest object name found from w upwards, for
// example QPushButton "OK" in buttonBox; path stays empty if no ancestor is named.
QString describe(const QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  else if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
  QString path;
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (!p->objectName().isEmpty()) {
      path = p->objectName();
      break;
    }
  return QStringLiteral("%1 \"%2\" in %3").arg(QString::fromLatin1(w->metaObject()->className()), text, path);
}

// Layout requests can post further requests, for example a child that changes size makes its
// parent lay out again, so three rounds of sending them and running the event loop are done before
// any geometry is read.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
}

// Holds the window being checked and the problems found; visit() may be handed any widget inside
// the window as its root, but every check() always scans the whole window.
class LayoutChecker {
public:
  explicit LayoutChecker(QWidget* window) : m_window(window) {}

  // Checks the current state first, then switches each outermost tab widget or stacked widget
  // below root through all its pages, recursing into each page with a longer location text such as
  // "window > Tab > stack[2]", and finally puts the container back on the page it was showing.
  void visit(QWidget* root, const QString& where) {
    check(where);
    QList<QWidget*> containers;
    collectContainers(root, containers);
    for (QWidget* c : containers) {
      if (auto* tabs = qobject_cast<QTabWidget*>(c)) {
        // The old index is kept so each container is left as found and the next container is
        // walked against the window's normal state.
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
          // A tab the user cannot see is never made current, so its page is not checked.
          if (!tabs->isTabVisible(i)) continue;
          tabs->setCurrentIndex(i);
          settle();
          // tabText returns a copy, so removing the ampersand mnemonic markers changes only the
          // location text: "&Files" becomes "Files".
          visit(tabs->widget(i), where + " > " + tabs->tabText(i).remove('&'));
        }
        tabs->setCurrentIndex(was);
      } else if (auto* stack = qobject_cast<QStackedWidget*>(c)) {
        const int was = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
          // Stacked pages have no visibility flag of their own, so every page is shown in turn.
          stack->setCurrentIndex(i);
          settle();
          const QString name = stack->widget(i)->objectName();
          // The page is named by its object name when it has one, otherwise by its index: the
          // third unnamed page of stack "pages" is reported as "pages[2]".
          visit(stack->widget(i), where + " > " + stack->objectName() + "[" + (name.isEmpty() ? QString::number(i) : name) + "]");
        }
        // Restoring the page and settling again means the next container's check sees the layout
        // as it was before this walk.
        stack->setCurrentIndex(was);
        settle();
      }
    }
  }

  // Unique lines of the form "location: fault", kept in the order found; the tests print them all
  // before a single assertion.
  QStringList problems;

private:
  // A QTabWidget keeps its pages in a QStackedWidget child of its own, and the tab branch of
  // visit() already switches that one; so a stacked widget whose parent is a tab widget is not a
  // container of its own.
  static bool isContainer(const QWidget* w) {
    if (qobject_cast<const QTabWidget*>(w)) return true;
    // Any stacked widget that sits directly inside a tab widget is skipped here, not only the tab
    // widget's internal one.
    return qobject_cast<const QStackedWidget*>(w) && !qobject_cast<const QTabWidget*>(w->parentWidget());
  }

  // Searches depth first and stops at the first container on each branch, so containers nested
  // inside a page are only found when visit() recurses into that page, after the page has been
  // made current.
  static void collectContainers(QWidget* w, QList<QWidget*>& out) {
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Separate windows such as dialogs are not entered, so the options dialog belonging to the
      // main window is walked only by its own test.
      if (child->isWindow()) continue;
      if (isContainer(child)) out << child;
      else collectContainers(child, out);
    }
  }

  // Visits every descendant of the window, hidden ones included, and checks only the visible ones;
  // a widget on a page that is not current is therefore never reported for that location.
  void check(const QString& where) {
    for (QWidget* w : m_window->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->isWindow() || insideSelfDrawn(w, m_window)) continue;
      // Parts a composite control places itself (the up-down pair) are its own business.
      if (isControl(w) && w->parentWidget() && w->parentWidget()->layout()) {
        // What the layout honours: an explicit minimum before the hint.
        QSize hint = w->minimumSizeHint();
        // An explicit minimum replaces the hint per dimension: a hint of 80x24 with minimumWidth
        // 120 is checked as 120x24.
        if (w->minimumWidth() > 0) hint.setWidth(w->minimumWidth());
        if (w->minimumHeight() > 0) hint.setHeight(w->minimumHeight());
        // Falling short in either dimension alone is enough to be reported.
        if (w->width() < hint.width() || w->height() < hint.height())
          report(where, QStringLiteral("%1 squeezed to %2x%3 below %4x%5")
                            .arg(describe(w))
                            .arg(w->width())
                            .arg(w->height())
                            .arg(hint.width())
                            .arg(hint.height()));
      }
      // No two visible siblings may overlap, whatever they are: controls,
      // lists, views, containers. Only the parts a scroll area or a
      // self-drawn control places itself are left to it.
      if (qobject_cast<QAbstractScrollArea*>(w) || isSelfDrawn(w)) continue;
      // Only visible children that are not windows are compared, so a hidden sibling may share its
      // place with a shown one.
      QList<QWidget*> kids;
      for (QWidget* k : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (k->isVisible() && !k->isWindow()) kids << k;
      // Each pair is compared once: five children give ten comparisons. QRect::intersects needs at
      // least one shared pixel, so widgets that merely touch edge to edge pass.
      for (int i = 0; i < kids.size(); ++i)
        for (int j = i + 1; j < kids.size(); ++j)
          if (kids[i]->geometry().intersects(kids[j]->geometry()))
            report(where, QStringLiteral("%1 overlaps %2").arg(describe(kids[i]), describe(kids[j])));
    }
  }

  // A location checked twice, for example two tabs with the same text, lists each fault once.
  void report(const QString& where, const QString& what) {
    const QString line = where + ": " + what;
    if (!problems.contains(line)) problems << line;
  }

  // The window scanned by every check(), independent of the root that visit() is handed.
  QWidget* m_window;
};

}  // namespace

// Each layout test exists once per language through its _data rows; the screenshot tests take
// pictures only and make no layout checks.
class LayoutTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Sizes depend on the font, so when the font is missing the whole test case is skipped; setting
  // it application-wide before any window exists means every widget created later uses it, and
  // modal questions go to the scripted service.
  void initTestCase() {
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
      QSKIP("DejaVu Sans is not installed");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    QApplication::setFont(font);
    common::setDialogService(&m_dialogs);
  }

  void everyPageFits_data() {
    // The language travels as an int and is cast back to app::TLanguage in each test.
    QTest::addColumn<int>("language");
    QTest::newRow("German") << int(app::lgGerman);
    QTest::newRow("English") << int(app::lgEnglish);
  }

  // Settings and language are reset before the window is built, so each row starts from the
  // defaults and translations for that row's language are installed first.
  void everyPageFits() {
    QFETCH(int, language);
    app::AppSettings = app::Settings();
    app::AppLanguage = app::TLanguage(language);
    installTranslations(common::languageCode(app::AppLanguage));
    auto window = std::make_unique<TFormHaupt>();
    // Clearing any maximised or minimised state lets the 1280x800 size hold.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    settle();
    // With LAYOUT_DEBUG set, named widgets and all tab and stacked widgets are printed with their
    // size, size hint and minimum, as a help for reading a failure.
    if (qEnvironmentVariableIsSet("LAYOUT_DEBUG"))
      for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() || qobject_cast<QTabWidget*>(w) || qobject_cast<QStackedWidget*>(w))
          qDebug() << w->metaObject()->className() << w->objectName() << w->size() << w->minimumSizeHint() << w->minimumSize();
    // The walk covers these pages only when their panels sit on them.
    for (PanelId id : {PanelId::FileList01, PanelId::ComputerInfo01, PanelId::FileRename01})
      QVERIFY2(window->panel(id), qPrintable(QStringLiteral("no panel %1").arg(int(id))));
    // The options dialog is a window of its own, not one of the pages.
    auto* options = window->findChild<app::TFormOptionen*>();
    // The options dialog must exist, be a window of its own and be hidden; collectContainers never
    // enters windows, so it is checked only by optionsDialogFits.
    QVERIFY(options && options->isWindow() && !options->isVisible());
    LayoutChecker checker(window.get());
    checker.visit(window.get(), QStringLiteral("window"));
    // Every problem is written out first so a single run shows all faults, then one assertion
    // fails the row.
    for (const QString& p : std::as_const(checker.problems)) qWarning("%s", qPrintable(p));
    QVERIFY2(checker.problems.isEmpty(), "controls overlap or are squeezed (listed above)");
  }

  // The same two language rows as the main window test.
  void optionsDialogFits_data() { everyPageFits_data(); }

  // Every tab of the options dialog at the dialog's own size.
  void optionsDialogFits() {
    // Settings are reset and translations installed before the dialog is built, so it shows the
    // default values in the row's language.
    QFETCH(int, language);
    app::AppSettings = app::Settings();
    app::AppLanguage = app::TLanguage(language);
    installTranslations(common::languageCode(app::AppLanguage));
    app::TFormOptionen dialog{app::SettingsStore()};
    // prepare() runs before show(), so the checked layout is the one the dialog has after it.
    dialog.prepare();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    settle();
    LayoutChecker checker(&dialog);
    checker.visit(&dialog, QStringLiteral("options"));
    for (const QString& p : std::as_const(checker.problems)) qWarning("%s", qPrintable(p));
    QVERIFY2(checker.problems.isEmpty(), "controls overlap or are squeezed (listed above)");
  }

  void historyDialogFits_data() { everyPageFits_data(); }

  // Both pages of the history of runs at the dialog's own size.
  void historyDialogFits() {
    QFETCH(int, language);
    // The history dialog takes its language from its constructor; the settings are not reset for
    // it.
    gui::THistoryDialog dialog{app::TLanguage(language)};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    settle();
    LayoutChecker checker(&dialog);
    checker.visit(&dialog, QStringLiteral("history"));
    for (const QString& p : std::as_const(checker.problems)) qWarning("%s", qPrintable(p));
    QVERIFY2(checker.problems.isEmpty(), "controls overlap or are squeezed (listed above)");
  }

  void duplicatesDialogFits_data() { everyPageFits_data(); }

  // The duplicate result with its choice of what happens to the marked files,
  // each choice shown (the note below the choice grows with it).
  void duplicatesDialogFits() {
    // One group of three files with identical ten-byte content; the recorded size 10 is the length
    // of "same bytes".
    QFETCH(int, language);
    QTemporaryDir dir;
    // The dialog is handed a pointer to groups; groups is declared before the dialog, so it is
    // destroyed after it and outlives every use.
    std::vector<garbage::DuplicateGroup> groups(1);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("same bytes");
      f.close();
      garbage::FileRecord r;
      r.path = dir.filePath(name);
      r.size = 10;
      groups[0].push_back({r, false});
    }
    garbage::gui::TShowFoundDuplicatesDlg dialog(&groups, app::TLanguage(language));
    // The duplicates are marked before the dialog is shown.
    dialog.markDuplicates();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    using Action = garbage::gui::TShowFoundDuplicatesDlg::MarkedAction;
    // A new checker per action keeps the problems of one choice out of the next; each choice is
    // settled first because the note below it changes size.
    for (const Action action : {Action::Trash, Action::Reflink, Action::HardLink}) {
      dialog.setMarkedAction(action);
      settle();
      LayoutChecker checker(&dialog);
      checker.visit(&dialog, QStringLiteral("duplicates"));
      for (const QString& p : std::as_const(checker.problems)) qWarning("%s", qPrintable(p));
      QVERIFY2(checker.problems.isEmpty(), "controls overlap or are squeezed (listed above)");
    }
  }

  // Pictures of the window for looking at it as a user does; only with
  // VANTORIM_SHOTS set to a folder (run under xvfb-run for the real look).
  void screenshots() {
    // Like the two other picture tests, it is skipped unless VANTORIM_SHOTS names an output
    // folder.
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    if (out.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    QTemporaryDir dir;
    // Twenty files of 100, 200, ... 2000 bytes, so the size column differs from row to row.
    for (int i = 1; i <= 20; ++i) {
      QFile f(dir.filePath(QStringLiteral("notiz_%1.txt").arg(i)));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(i * 100, 'x'));
    }
    app::AppSettings = app::Settings();
    app::AppLanguage = app::lgGerman;
    installTranslations(common::languageCode(app::AppLanguage));
    TFormHaupt window;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ExplorerPane* pane = window.leftPane();
    QVERIFY(pane->setRoot(dir.path()));
    // The listing is filled asynchronously, so the test waits until all twenty rows are there
    // before the first picture.
    QTRY_COMPARE(pane->itemCount(), 20);
    settle();
    window.grab().save(out + "/window-explorer-de.png");
    window.pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
    auto* rename = dynamic_cast<rename::TFileRename*>(window.panel(PanelId::FileRename01)->widget());
    QVERIFY(rename);
    rename->setMode(7);
    settle();
    window.grab().save(out + "/rename-shorten-de.png");
    rename->setMode(9);
    rename::TFileRename::setRadio(rename->controls().dateSourceGroup, 1);
    settle();
    window.grab().save(out + "/rename-date-de.png");
    rename->setMode(0);
    rename->controls().baseName->setText("Notiz");
    rename->controls().digitsUpDown->setPosition(2);
    // All files are marked before the preview is switched on; the wait on the second notebook
    // turning to page 1 makes sure the preview is showing before the picture is taken.
    window.actionMarkAll()->trigger();
    rename->controls().preview->click();
    QTRY_VERIFY(window.notebookExplorer02()->currentIndex() == 1);
    settle();
    window.grab().save(out + "/rename-preview-20-de.png");
    // A second click switches the preview off again, so the next pictures start without it.
    rename->controls().preview->click();
    settle();

    // The file list on the left, filled from the marks of the right pane.
    auto* fileList = dynamic_cast<rename::TFileList*>(window.panel(PanelId::FileList01)->widget());
    QVERIFY(fileList);
    ExplorerPane* right = window.rightPane();
    QVERIFY(right->setRoot(dir.path()));
    QTRY_COMPARE(right->itemCount(), 20);
    QStringList some;
    for (int i = 1; i <= 12; ++i) some << dir.filePath(QStringLiteral("notiz_%1.txt").arg(i));
    // Twelve of the twenty files are marked in the right pane; the file list is pointed at that
    // pane and its add button then takes those marks.
    right->setMarkedPaths(some);
    // Switching the file list on turns the first explorer notebook to page 1, which the test waits
    // for before the list is filled.
    rename->SetUseFileList(true);
    QTRY_VERIFY(window.notebookExplorer01()->currentIndex() == 1);
    fileList->setExplorer(right);
    fileList->addButton()->click();
    settle();
    window.grab().save(out + "/file-list-de.png");
    rename->SetUseFileList(false);

    // The functions layer of the rename panel.
    rename->setCurrentLayer(1);
    settle();
    window.grab().save(out + "/rename-functions-de.png");
    rename->setCurrentLayer(0);
    settle();

    // The search page while a search runs and when it has finished.
    window.pageControlHaupt()->setCurrentIndex(TFormHaupt::pgSearch);
    auto* search = dynamic_cast<search::TFileSearch*>(window.panel(PanelId::FileSearch01)->widget());
    QVERIFY(search);
    // Forty folders, each with a subfolder, give the recursive search many folders to enter.
    for (int i = 0; i < 40; ++i) QDir().mkpath(dir.filePath(QStringLiteral("ordner%1/unter").arg(i)));
    auto walk = search->engine().OnFolderChange;
    // The wrapper keeps a copy of the original handler and calls it after sleeping 40 ms, so the
    // results stay the same while the run is slowed down enough that the picture taken 600 ms
    // after the start shows it still running.
    search->engine().OnFolderChange = [walk](search::TFindFile& e, const QString& f, search::TFolderIgnore& i) {
      QThread::msleep(40);
      walk(e, f, i);
    };
    search->c.fileName->setText(QStringLiteral("*.txt"));
    search->c.location->setText(dir.path() + QLatin1Char('/'));
    search->c.recursive->setChecked(true);
    // The spy exists before StartSearch, so a finish signal sent early is not missed; the test
    // then waits up to 20 s for it.
    QSignalSpy finished(search, &search::TFileSearch::OnSearchFinished);
    search->StartSearch();
    QTest::qWait(600);
    window.grab().save(out + "/search-running-de.png");
    QVERIFY(finished.wait(20000));
    settle();
    window.grab().save(out + "/search-finished-de.png");

    // Icon tiles of icon files.
    window.pageControlHaupt()->setCurrentIndex(TFormHaupt::pgMisc);
    auto* icons = dynamic_cast<search::TIconExtraction*>(window.panel(PanelId::IconExtraction01)->widget());
    QVERIFY(icons);
    QString error;
    // Twenty-four 32x32 icons, each with a different colour pattern, are written into the same
    // folder.
    for (int i = 0; i < 24; ++i) {
      formats::IconImage img;
      img.width = img.height = 32;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          // Each pixel packs three 8-bit values at bit 16, bit 8 and bit 0; for icon 0 at x=1, y=2
          // that is 8 << 16 | 16 << 8 | 0.
          img.color.push_back(((x * 8 + i * 10) & 0xFF) << 16 | ((y * 8) & 0xFF) << 8 | ((i * 37) & 0xFF));
          // Mask value 1 for pixels whose squared distance from (16,16) exceeds 225, that is
          // farther than 15: the corner (0,0) gives 256 + 256 = 512, so 1; the centre gives 0.
          img.mask.push_back((x - 16) * (x - 16) + (y - 16) * (y - 16) > 225 ? 1 : 0);
        }
      img.sourceBitsPerPixel = 24;
      QVERIFY(formats::writeIconFile(dir.filePath(QStringLiteral("icon%1.ico").arg(i)), img, error));
    }
    icons->c.recursive->setChecked(true);
    // The panel reads the left pane, whose folder is then set to the icon folder; waitForRun
    // blocks until the search has ended, so the picture shows its result.
    icons->setExplorer(pane);
    QVERIFY(pane->setRoot(dir.path()));
    icons->SearchIcons();
    icons->waitForRun();
    settle();
    window.grab().save(out + "/icons-de.png");
  }

  // Pictures of the attributes pages (files and folders) and the sorting page
  // in both languages; only with VANTORIM_SHOTS set.
  void fileToolScreenshots() {
    // Runs once per language, with "de" or "en" in each picture's file name; the window lives
    // inside the loop, so each language gets a new one.
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    if (out.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    for (const app::TLanguage language : {app::lgGerman, app::lgEnglish}) {
      const QString code = language == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
      app::AppSettings = app::Settings();
      app::AppLanguage = language;
      installTranslations(common::languageCode(app::AppLanguage));
      TFormHaupt window;
      window.setWindowState(Qt::WindowNoState);
      window.resize(1280, 800);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFiles);
      window.pageControlFiles()->setCurrentIndex(1);
      settle();
      window.grab().save(out + "/attributes-files-" + code + ".png");
      window.pageControlFiles()->setCurrentIndex(2);
      settle();
      window.grab().save(out + "/sorting-" + code + ".png");
      window.pageControlHaupt()->setCurrentIndex(TFormHaupt::pgFolders);
      window.pageControlDirectories()->setCurrentIndex(1);
      settle();
      window.grab().save(out + "/attributes-folders-" + code + ".png");
      window.pageControlDirectories()->setCurrentIndex(2);
      settle();
      window.grab().save(out + "/folder-series-" + code + ".png");
      // The folder-tree page with a small tree read from disk.
      QTemporaryDir trees;
      // mkpath also makes the folders in between, so the tree holds Bilder, Bilder/2024 and the
      // rest.
      for (const char* sub : {"/Bilder/2024/Urlaub", "/Bilder/2025", "/Dokumente/Steuer", "/Musik"})
        QDir().mkpath(trees.path() + sub);
      auto* structure = dynamic_cast<folders_gui::TFolderStructure*>(window.panel(PanelId::FolderStructure01));
      QVERIFY(structure != nullptr);
      window.pageControlDirectories()->setCurrentIndex(3);
      // The folder answer is queued before ReadFolderTree, so any folder question it asks is
      // answered with the temporary tree.
      m_dialogs.answerFolder(trees.path() + '/');
      structure->ReadFolderTree();
      QVERIFY(structure->selectPath("Bilder/2024/Urlaub"));
      settle();
      window.grab().save(out + "/folder-structure-window-" + code + ".png");
      // The fill levels of the build tree the test runs from: real data in the pie.
      window.viewAction(TFormHaupt::ViewMode::FolderStatistic)->trigger();
      auto* fill = dynamic_cast<folders_gui::TFolderStatistic*>(window.panel(PanelId::FolderStatistic01));
      QVERIFY(fill != nullptr);
      // The spy is made before setActFolder, so an ended signal sent at once is still caught.
      QSignalSpy ended(fill, &folders_gui::TFolderStatistic::computationEnded);
      // The folder above the test binary's directory is measured, so the picture shows real data.
      fill->setActFolder(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
      QVERIFY(ended.wait(20000));
      settle();
      window.grab().save(out + "/fill-levels-" + code + ".png");
      // The options with the history's limits.
      app::TFormOptionen options{app::SettingsStore()};
      options.prepare();
      options.show();
      QVERIFY(QTest::qWaitForWindowExposed(&options));
      settle();
      options.grab().save(out + "/options-" + code + ".png");
    }
  }

  // The search page with metadata criteria filled in and the results of a
  // keyword search with their metadata column, in both languages; only with
  // VANTORIM_SHOTS set.
  void metadataSearchScreenshots() {
    // Skipped unless VANTORIM_SHOTS is set.
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    if (out.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    QTemporaryDir dir;
    // Small JPEGs, each with an APP13 segment holding its IPTC keywords.
    const auto picture = [](const QList<QByteArray>& keywords) {
      // Each keyword becomes a record of three fixed bytes, a two-byte length whose high byte is
      // always 0, and the keyword; "Strand" gives 3 + 2 + 6 = 11 bytes, so a keyword longer than
      // 255 bytes would not fit.
      QByteArray sets;
      for (const QByteArray& k : keywords)
        sets.append("\x1C\x02\x19", 3).append(char(0)).append(char(k.size())).append(k);
      // The literal contains zero bytes, so its length of 22 is given explicitly; the four bytes
      // appended next end with the record bytes' size, high byte first.
      QByteArray block("Photoshop 3.0\0" "8BIM\x04\x04\0\0", 22);
      block.append(char(0)).append(char(0)).append(char(sets.size() >> 8)).append(char(sets.size() & 0xFF));
      block += sets;
      // The block is padded to an even size; for {"Strand", "Sommer"} it is 22 + 4 + 22 = 48
      // bytes, already even.
      if (block.size() % 2) block += '\0';
      // The segment length counts its own two bytes, so the 48-byte block above gives 50.
      const int length = int(block.size()) + 2;
      QByteArray jpeg("\xFF\xD8\xFF\xED", 4);
      jpeg.append(char(length >> 8)).append(char(length & 0xFF)).append(block).append("\xFF\xD9", 2);
      return jpeg;
    };
    // The expected count of four at the end is the number of pictures with a keyword starting
    // "Strand" (Strand, Strandkorb, Strandbad, Strand 1962); the search text is lower case, so
    // matching must ignore case and accept longer keywords.
    const struct {
      const char* name;
      QList<QByteArray> keywords;
    } pictures[] = {
        {"Urlaub/IMG_0412.jpg", {"Strand", "Sommer"}},  {"Urlaub/IMG_0413.jpg", {"Strandkorb", "Ostsee"}},
        {"Urlaub/IMG_0420.jpg", {"Hafen"}},             {"Familie/IMG_1001.jpg", {"Geburtstag"}},
        {"Familie/IMG_1002.jpg", {"Strandbad", "Kinder"}}, {"Archiv/scan_017.jpg", {"Postkarte", "Strand 1962"}},
    };
    for (const auto& p : pictures) {
      // Every picture lies in a subfolder, so it is created first; the search below must be
      // recursive to find them.
      QDir().mkpath(QFileInfo(dir.filePath(p.name)).path());
      QFile f(dir.filePath(p.name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(picture(p.keywords));
    }
    for (const app::TLanguage language : {app::lgGerman, app::lgEnglish}) {
      const QString code = language == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
      app::AppSettings = app::Settings();
      app::AppLanguage = language;
      installTranslations(common::languageCode(app::AppLanguage));
      TFormHaupt window;
      window.setWindowState(Qt::WindowNoState);
      window.resize(1280, 800);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.pageControlHaupt()->setCurrentIndex(TFormHaupt::pgSearch);
      auto* panel = dynamic_cast<search::TFileSearch*>(window.panel(PanelId::FileSearch01)->widget());
      QVERIFY(panel != nullptr);
      panel->c.fileName->setText(QStringLiteral("*.jpg"));
      panel->c.location->setText(dir.path() + '/');
      panel->c.recursive->setChecked(true);
      panel->c.keyword->setText(QStringLiteral("strand"));
      // The width field is emptied and the date box unchecked before the search starts.
      panel->c.minWidth->setText(QString());
      panel->c.takenFrom->setChecked(false);
      QSignalSpy finished(panel, &search::TFileSearch::OnSearchFinished);
      panel->StartSearch();
      QVERIFY(finished.wait(20000));
      // Exactly the four pictures described at the table are expected.
      QCOMPARE(window.searchResults()->resultCount(), 4);
      settle();
      window.grab().save(out + "/metasearch-" + code + ".png");
    }
  }

private:
  // Installed as the dialog service in initTestCase, so it must live as long as the test object.
  test::ScriptedDialogService m_dialogs;
};

VANTORIM_GUI_TEST_MAIN(LayoutTest)
#include "tst_layout.moc"
