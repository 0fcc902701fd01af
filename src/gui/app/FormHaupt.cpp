/*
 * Builds the main window and connects it to the explorer panes and tool panels: a menu bar, a
 * gradient toolbar, two explorer panes (each heading a stacked widget), and a vertical splitter
 * with the explorer area above a tabbed tool area. Panels come from ToolPanelRegistry factories
 * through ensurePanel. Pages beside the lists are made on first show through the event filter;
 * tool pages are made at once. Each new panel has its signals, undo kinds, rename links and search
 * list connected. The constructor's build steps depend on each other's widgets, and FormCreate
 * sets m_ready so panels made later get language and settings as they appear. fitToolArea and
 * placeMainSplitter size the tool area, and closeEvent stores the pane widths and tool height for
 * the next start.
 */
#include "gui/app/FormHaupt.h"
#include "gui/explorer/ExplorerArea.h"
#include "gui/common/GuiHelpers.h"

#include "core/app/ChangeNotifier.h"
#include "core/platform/DataFolder.h"
#include "core/fileops/ExplorerChanges.h"
#include "core/platform/SpecialFolders.h"
#include "gui/app/Application.h"
#include "gui/dialogs/FormInfo.h"
#include "gui/dialogs/HistoryDialog.h"
#include "gui/dialogs/FormOptionen.h"
#include "gui/dialogs/FormSprache.h"
#include "gui/app/SearchResultList.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"
#include "gui/common/PaintGradient.h"
#include "gui/viewer/ThumbForm.h"

#include <algorithm>

#include <QActionGroup>
#include <QEvent>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vantorim::gui {

namespace {
// Translation context that T passes to langText; the QT_TRANSLATE_NOOP entries in ApplyLanguage
// use the same literal, so their texts are found under it.
constexpr char kContext[] = "TFormHaupt";

// The toolbar, painted from white at the left to silver at the right.
class GradientToolBar : public QToolBar {
public:
  using QToolBar::QToolBar;

protected:
  // Only the gradient is painted, over the whole rect; the buttons are child widgets and paint
  // themselves on top.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    common::PaintGradient(p, rect(), true, 1, {QColor(255, 255, 255), QColor(192, 192, 192)});
  }
};

// The tool pages. The height they wish for is the one fitToolArea measured, not
// the one the shown contents happen to want.
class ToolTabWidget : public QTabWidget {
public:
  using QTabWidget::QTabWidget;
  // A height of 0 switches the override off, so sizeHint and height-for-width fall back to
  // QTabWidget's own; updateGeometry makes the layout ask again.
  void keepHeight(int height) {
    m_height = height;
    updateGeometry();
  }
  // The width stays the one QTabWidget computes; only the height is replaced while one is kept.
  QSize sizeHint() const override {
    QSize s = QTabWidget::sizeHint();
    if (m_height > 0) s.setHeight(m_height);
    return s;
  }
  // A page with word-wrapped labels (the font page) would otherwise ask for a
  // height of its own through height-for-width.
  bool hasHeightForWidth() const override { return m_height > 0 ? false : QTabWidget::hasHeightForWidth(); }

private:
  // 0 means no kept height; fitToolArea sets it to 0 to measure and then to the measured value.
  int m_height = 0;
};

}  // namespace

// Looked up on each call in the current AppLanguage, so texts set again in ApplyLanguage follow a
// language change.
QString TFormHaupt::T(const char* source) const { return common::langText(app::AppLanguage, kContext, source); }

// Each build step uses widgets of the one before it: buildToolPages adds pages to the stacks from
// buildExplorerArea, and wirePanels connects the panes made there. m_about is made last, so the
// ApplyLanguage run inside FormCreate passes it by through its null check.
TFormHaupt::TFormHaupt(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FormHaupt"));
  resize(796, 596);
  setMinimumSize(800, 565);
  buildMenusAndToolbar();
  buildExplorerArea();
  buildThumbPopup();
  buildToolPages();
  wirePanels();
  FormCreate();
  m_about = new TFormInfo(this);
}

// The change notifier is stopped before the window's children are torn down, so it no longer
// watches once destruction begins.
TFormHaupt::~TFormHaupt() {
  if (m_notify) m_notify->stop();
}

// Menu and action texts are left empty here; ApplyLanguage and SetActionCaptions fill them, so
// this must run before FormCreate.
void TFormHaupt::buildMenusAndToolbar() {
  menuBar()->setObjectName(QStringLiteral("HauptMenu"));
  menuBar()->setStyleSheet(QStringLiteral("QMenuBar { background: white; }"));
  m_menuDatei = menuBar()->addMenu(QString());
  m_menuDatei->setObjectName(QStringLiteral("HMenuDatei"));
  // Undo starts disabled and stays so until a finished run is recorded through undoRun.
  m_actUndo = m_menuDatei->addAction(QIcon::fromTheme("edit-undo"), QString(), this, [this] { undoClick(); });
  m_actUndo->setObjectName(QStringLiteral("HMenuDateiUndo"));
  m_actUndo->setEnabled(false);
  m_actUndo->setShortcut(QKeySequence::Undo);
  m_actHistory = m_menuDatei->addAction(QIcon::fromTheme("document-open-recent"), QString(), this,
                                        [this] { showHistory(); });
  m_actHistory->setObjectName(QStringLiteral("HMenuDateiVerlauf"));
  m_actHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  m_menuDatei->addSeparator();
  m_actOptions = m_menuDatei->addAction(QIcon::fromTheme("preferences-system"), QString(), this, [this] {
    // The options dialog is the child made in createOptionsDialog; if none is found, the command
    // does nothing.
    if (auto* options = findChild<app::TFormOptionen*>()) options->showOptions();
  });
  m_actOptions->setObjectName(QStringLiteral("HMenuDateiOptionen"));
  m_actLanguage = m_menuDatei->addAction(QIcon::fromTheme("preferences-desktop-locale"), QString(), this,
                                         [this] { showLanguageDialog(); });
  m_actLanguage->setObjectName(QStringLiteral("HMenuDateiSprache"));
  m_menuDatei->addSeparator();
  m_actUninstall = m_menuDatei->addAction(QIcon::fromTheme("edit-delete"), QString(), this, [this] { uninstallProgram(); });
  m_actUninstall->setObjectName(QStringLiteral("HMenuDateiProgDeInst"));
  m_actQuit = m_menuDatei->addAction(QIcon::fromTheme("application-exit"), QString(), this, [this] { close(); });
  m_actQuit->setObjectName(QStringLiteral("HMenuDateiProgEnde"));

  m_menuAktionen = menuBar()->addMenu(QString());
  m_menuAktionen->setObjectName(QStringLiteral("HMenuAktionen"));
  m_actRename = m_menuAktionen->addAction(common::themeIcon({"edit-rename", "insert-text", "accessories-text-editor"}), QString(), this, [this] { renameClick(); });
  m_actRename->setObjectName(QStringLiteral("HMenuAktionenDatUmb"));
  m_actRename->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  // The rename panel's preview button from the keyboard.
  m_actPreview = m_menuAktionen->addAction(QIcon::fromTheme("document-print-preview"), QString(), this,
                                           [this](bool on) { previewClick(on); });
  // Checkable, so the lambda receives the new checked state and passes it on like the panel's own
  // preview button.
  m_actPreview->setObjectName(QStringLiteral("HMenuAktionenVorschau"));
  m_actPreview->setCheckable(true);
  m_actPreview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  m_actAttributes = m_menuAktionen->addAction(QIcon::fromTheme("document-properties"), QString(), this,
                                              [this] { attributesClick(); });
  m_actAttributes->setObjectName(QStringLiteral("HMenuAktionenAttrAendern"));
  m_actSort = m_menuAktionen->addAction(QIcon::fromTheme("view-sort-ascending"), QString(), this, [this] { sortClick(); });
  m_actSort->setObjectName(QStringLiteral("HMenuAktionenDateienSortieren"));
  m_actMarkAll = m_menuAktionen->addAction(QIcon::fromTheme("edit-select-all"), QString(), this, [this] { MarkAll(); });
  m_actMarkAll->setObjectName(QStringLiteral("HMenuAktionenDateienMarkieren"));
  // The Actions commands stay disabled until updateActions finds a panel they can act on.
  for (QAction* a : {m_actRename, m_actPreview, m_actAttributes, m_actSort, m_actMarkAll}) a->setEnabled(false);

  m_menuInfo = menuBar()->addMenu(QString());
  m_menuInfo->setObjectName(QStringLiteral("HMenuInfo"));
  m_actHelp = m_menuInfo->addAction(QIcon::fromTheme("help-contents"), QString(), this, [this] { showHelp(); });
  m_actHelp->setObjectName(QStringLiteral("HMenuInfoHilfe"));
  m_actHelp->setShortcut(QKeySequence(Qt::Key_F1));
  m_actInfo = m_menuInfo->addAction(QIcon::fromTheme("help-about"), QString(), this, [this] { showAbout(); });
  m_actInfo->setObjectName(QStringLiteral("HMenuInfoInfo"));

  m_toolBar = new GradientToolBar(this);
  m_toolBar->setObjectName(QStringLiteral("ToolBarHaupt"));
  m_toolBar->setMovable(false);
  m_toolBar->setIconSize(QSize(22, 22));
  m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  addToolBar(Qt::TopToolBarArea, m_toolBar);
  m_toolBar->addAction(m_actUndo);
  m_toolBar->addAction(m_actOptions);
  m_toolBar->addSeparator();
  // Each command in this menu works on the active pane's current folder and does nothing when no
  // pane is active.
  m_menuNew = new QMenu(this);
  m_actNewFolder = m_menuNew->addAction(QIcon::fromTheme("folder-new"), QString(), this, [this] {
    ExplorerPane* pane = activePane();
    if (!pane) return;
    pane->createFolderIn(pane->currentFolder());
  });
  m_actNewShortcut = m_menuNew->addAction(QIcon::fromTheme("emblem-symbolic-link"), QString(), this, [this] {
    ExplorerPane* pane = activePane();
    if (!pane) return;
    // The first selected item is offered as the target; the user may edit it in the query below.
    QString target = pane->firstSelectedPath();
    if (!common::LangInputQuery(T("New Shortcut"), T("Item the shortcut points to:"), target, app::AppLanguage))
      return;
    // A relative or missing target is refused: for example "docs/a.txt" is not absolute, so the
    // message appears and no shortcut is written.
    if (target.isEmpty() || !QFileInfo(target).isAbsolute() || !QFileInfo::exists(target)) {
      common::LangMessageDlg(T("There is no file or folder of this name."), common::mtInformation, {common::mbOK},
                             app::AppLanguage);
      return;
    }
    // Any result other than Written gets the same error message.
    if (writeShortcut(pane->currentFolder(), target, app::AppLanguage) != ShortcutResult::Written)
      common::LangMessageDlg(T("The shortcut could not be created."), common::mtError, {common::mbOK}, app::AppLanguage);
  });
  // The proposed name is translated, so its wording follows the language; the user can change it
  // before anything is made.
  m_actNewFile = m_menuNew->addAction(QIcon::fromTheme("document-new"), QString(), this, [this] {
    ExplorerPane* pane = activePane();
    if (!pane) return;
    QString name = T("New Text Document.txt");
    if (!common::LangInputQuery(T("New File"), T("Name of the new file:"), name, app::AppLanguage)) return;
    // If the pane's check rejects the name, nothing is created.
    if (!pane->checkNewName(name)) return;
    // A run of the explorer in the journal: undo removes the file again.
    const fileops::ExplorerRunResult made = fileops::createFile(pane->currentFolder(), name);
    if (!made.ok()) {
      // The reason is chosen in order: the run's error text, else the first failure's reason, else
      // none, in which case the message has no second line.
      const QString why = !made.error.isEmpty() ? made.error : made.failures.isEmpty() ? QString() : made.failures.front().reason;
      common::LangMessageDlg(T("The file could not be created.") + (why.isEmpty() ? QString() : "\n" + why), common::mtError,
                             {common::mbOK}, app::AppLanguage);
    }
  });
  // This action has no slot of its own; it only carries m_menuNew.
  m_actNew = m_toolBar->addAction(QIcon::fromTheme("document-new"), QString());
  m_actNew->setObjectName(QStringLiteral("TBHNew"));
  m_actNew->setMenu(m_menuNew);
  // InstantPopup makes a click open the menu at once instead of triggering the empty action.
  if (auto* b = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actNew)))
    b->setPopupMode(QToolButton::InstantPopup);
  m_toolBar->addSeparator();
  m_toolBar->addAction(m_actRename);
  m_toolBar->addAction(m_actAttributes);
  m_toolBar->addAction(m_actSort);
  m_toolBar->addAction(m_actMarkAll);
  m_toolBar->addSeparator();
  // The loop index is cast to ViewMode. The order of viewNames, the icons below and viewHints in
  // ApplyLanguage must follow the order of ViewMode's values.
  m_viewGroup = new QActionGroup(this);
  m_viewGroup->setExclusive(true);
  const char* viewNames[4] = {"TBHAnsichtSingle", "TBHAnsichtDouble", "TBHAnsichtViewer", "TBHAnsichtFolderStatistic"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = m_toolBar->addAction(QString());
    a->setObjectName(QString::fromLatin1(viewNames[i]));
    a->setCheckable(true);
    m_viewGroup->addAction(a);
    // Exclusive, so only the triggered view stays checked.
    connect(a, &QAction::triggered, this, [this, i] { setViewMode(static_cast<ViewMode>(i)); });
    m_viewActions[i] = a;
  }
  m_viewActions[0]->setIcon(common::themeIcon({"view-paged-symbolic", "view-restore"}));
  m_viewActions[1]->setIcon(common::themeIcon({"view-dual-symbolic", "view-split-left-right"}));
  m_viewActions[2]->setIcon(common::themeIcon({"document-print-preview-symbolic", "document-preview", "image-x-generic"}));
  m_viewActions[3]->setIcon(common::pieChartIcon());
  // Double view is checked at start, matching SetDualPane(true) at the end of FormCreate.
  m_viewActions[int(ViewMode::Double)]->setChecked(true);
  m_toolBar->addSeparator();
  m_toolBar->addAction(m_actHelp);
  m_toolBar->addAction(m_actInfo);
  m_toolBar->addSeparator();
  m_toolBar->addAction(m_actQuit);
  statusBar()->setObjectName(QStringLiteral("StatusBarHaupt"));
  statusBar()->setSizeGripEnabled(true);
}

// Each side's stack gets its explorer pane as page 0; buildToolPages appends the other pages
// behind it later.
void TFormHaupt::buildExplorerArea() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("NotebookHaupt"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Side 0 gets pane "01" and stack "NotebookExplorer01"; side 1 gets the "02" names.
  for (int side = 0; side < 2; ++side) {
    m_notebook[side] = new QStackedWidget(central);
    m_notebook[side]->setObjectName(side == 0 ? "NotebookExplorer01" : "NotebookExplorer02");
    m_panes[side] = new ExplorerPane(side == 0 ? QStringLiteral("01") : QStringLiteral("02"), m_notebook[side]);
    m_notebook[side]->addWidget(m_panes[side]);
  }
  // The explorer area above the tool area, on a splitter the user can drag;
  // a bigger window gives its height to the explorer.
  m_mainSplitter = new QSplitter(Qt::Vertical, central);
  m_mainSplitter->setObjectName(QStringLiteral("SplitterHaupt"));
  m_mainSplitter->setChildrenCollapsible(false);
  // The explorer area is given both stacks and lays them out itself.
  m_explorerArea = new ExplorerArea(m_mainSplitter, m_notebook[0], m_notebook[1]);
  m_explorerArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_toolArea = new QWidget(m_mainSplitter);
  m_toolArea->setObjectName(QStringLiteral("PanelWerkzeuge"));
  auto* toolLayout = new QVBoxLayout(m_toolArea);
  toolLayout->setContentsMargins(0, 0, 0, 0);
  toolLayout->setSpacing(0);
  auto* bevel = new QFrame(m_toolArea);
  bevel->setObjectName(QStringLiteral("BevelHaupt01"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setFixedHeight(2);
  toolLayout->addWidget(bevel);
  m_pageHaupt = new ToolTabWidget(m_toolArea);
  m_pageHaupt->setObjectName(QStringLiteral("PageControlHaupt"));
  m_pageHaupt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  toolLayout->addWidget(m_pageHaupt, 1);
  m_mainSplitter->addWidget(m_explorerArea);
  m_mainSplitter->addWidget(m_toolArea);
  // With these factors, a growing window gives its extra height to the explorer, not to the tool
  // area.
  m_mainSplitter->setStretchFactor(0, 1);
  m_mainSplitter->setStretchFactor(1, 0);
  layout->addWidget(m_mainSplitter, 1);
  setCentralWidget(central);
  // The tool area's height the user chose last time, when there is one.
  if (const auto stored = app::SettingsStore().readDword(QString::fromLatin1(kToolAreaHeightKey)); stored && *stored > 0)
    m_toolAreaHeight = int(std::min<std::uint32_t>(*stored, 100000));
  // Each drag records the tool area's height, so later placeMainSplitter calls keep the user's
  // choice and closeEvent stores it.
  connect(m_mainSplitter, &QSplitter::splitterMoved, this, [this] { m_toolAreaHeight = m_mainSplitter->sizes().value(1); });
}

// The tool area gets the height the user chose (kept in the settings); without
// one, the height it wishes for, yet never more than leaves the explorer half of
// what the tool area at its minimum does not need.
void TFormHaupt::placeMainSplitter() {
  // Splitter sizes as laid out now; index 0 is the explorer area and index 1 the tool area.
  const QList<int> sizes = m_mainSplitter->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  // Before the splitter is laid out its sizes are zero, and there is nothing to divide yet.
  if (total <= 0) return;
  const int toolMin = m_toolArea->minimumSizeHint().height();
  const int explorerMin = m_explorerArea->minimumSizeHint().height();
  int tool = m_toolAreaHeight;
  // Example with no stored height: total 700, toolMin 150, explorerMin 200, sizeHint 500. The wish
  // is min(500, (700+150)/2 = 425) = 425, and the cap max(150, 700-200) = 500 leaves it at 425, so
  // the explorer gets 275.
  if (tool <= 0) tool = std::min(m_toolArea->sizeHint().height(), (total + toolMin) / 2);
  tool = std::max(tool, toolMin);
  // The explorer keeps its minimum unless the tool minimum cannot fit beside it; then the tool
  // minimum wins. A stored 600 in the example above is cut to 500.
  tool = std::min(tool, std::max(toolMin, total - explorerMin));
  // setSizes is called only on a real change, so repeated calls with the same result leave the
  // splitter alone.
  if (sizes.value(1) != tool) m_mainSplitter->setSizes({std::max(0, total - tool), tool});
}

// The host page is recorded under its id and starts empty; ensurePanel or setPanel later puts the
// panel into its layout.
QWidget* TFormHaupt::makePanelPage(PanelId id, QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  m_panelHosts[int(id)] = page;
  // Ids without a factory get a grey placeholder label instead; its text is set in ApplyLanguage
  // and setPanel removes it again.
  if (ToolPanelRegistry::instance().factory(id)) {
    // The pages beside the lists (the viewer with its movie player among
    // them, whose start alone took a quarter of a second) are made when first
    // shown or asked for. The tool pages are made now: the tool area takes
    // the height the tallest of them needs, and keeps it.
    if (parent == m_notebook[0] || parent == m_notebook[1]) page->installEventFilter(this);
    else ensurePanel(id);
  } else {
    auto* label = new QLabel(page);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #606060;"));
    layout->addWidget(label);
    m_notAvailableLabels << label;
  }
  return page;
}

// Const for callers, yet it makes the panel on demand; the result is null when the id has no host
// or no factory.
ToolPanel* TFormHaupt::panel(PanelId id) const { return const_cast<TFormHaupt*>(this)->ensurePanel(id); }

// Makes a host's panel when the host is first shown; ensurePanel removes the filter, so this
// happens once per host.
bool TFormHaupt::eventFilter(QObject* watched, QEvent* event) {
  // Every event passes on to the base class, including the Show that triggered creation.
  if (event->type() == QEvent::Show)
    for (int i = 0; i < kPanelCount; ++i)
      if (m_panelHosts[i] == watched && !m_panels[i]) {
        ensurePanel(PanelId(i));
        break;
      }
  return QMainWindow::eventFilter(watched, event);
}

// An existing panel is returned as it is; otherwise one is made from the registry's factory into
// its host page.
ToolPanel* TFormHaupt::ensurePanel(PanelId id) {
  if (ToolPanel* p = m_panels[int(id)]) return p;
  QWidget* host = m_panelHosts[int(id)];
  const ToolPanelFactory f = ToolPanelRegistry::instance().factory(id);
  if (!host || !f) return nullptr;
  // The filter is removed before the panel is made, so a Show during creation cannot start a
  // second one.
  host->removeEventFilter(this);
  ToolPanel* p = f(host);
  // The panel is stored before the linking below; the nested ensurePanel calls for linked pages
  // then find it instead of making it again.
  m_panels[int(id)] = p;
  host->layout()->addWidget(p->widget());
  wirePanel(p);
  // Fixed links of the rename panels to the pages beside the lists.
  const PanelId renamers[] = {PanelId::FileRename01, PanelId::FolderRename01};
  // A rename panel forces all three linked pages to be made, even ones beside the lists that would
  // otherwise wait for their first show.
  const PanelId linkedPages[] = {PanelId::FileList01, PanelId::FilenamePreview01, PanelId::MP3TagAdjustments};
  if (std::find(std::begin(renamers), std::end(renamers), id) != std::end(renamers))
    if (auto* r = dynamic_cast<LinksPanels*>(p))
      for (PanelId linked : linkedPages)
        if (ToolPanel* other = ensurePanel(linked)) r->linkPanel(linked, other);
  // A linked page made on its own is passed to both rename panels, so links exist whichever side
  // is made first.
  if (std::find(std::begin(linkedPages), std::end(linkedPages), id) != std::end(linkedPages))
    for (PanelId renamer : renamers)
      if (auto* r = capability<LinksPanels>(renamer)) r->linkPanel(id, p);
  // Every panel that fills search results gets the one search list made in buildToolPages.
  if (auto* s = dynamic_cast<FillsSearchResults*>(p)) s->setSearchResults(m_search);
  // Before FormCreate sets m_ready, the loops in ApplySettings and ApplyLanguage reach the panels;
  // after it, a panel made late gets language, settings and the active list here.
  if (m_ready) {
    p->setLanguage(app::AppLanguage);
    p->applySettings(app::AppSettings);
    // The explorer is passed only when an active list exists.
    if (auto* u = dynamic_cast<UsesExplorer*>(p); u && m_activeList) u->setExplorer(m_activeList);
    if (auto* u = dynamic_cast<UsesRenamingLibraries*>(p))
      if (const auto* options = findChild<app::TFormOptionen*>()) u->setRenamingLibraries(options->linkedLibraries());
    // A panel made while its host is already visible is shown at once.
    if (host->isVisible()) p->widget()->show();
    // A new panel can change the tallest page, so the tool area is measured again.
    fitToolArea();
    updateActions();
  }
  return p;
}

// Puts p under id in place of the factory panel; the host stops creating one on show, and p gets
// the same wiring, language and settings a made panel gets.
void TFormHaupt::setPanel(PanelId id, ToolPanel* p) {
  QWidget* host = m_panelHosts[int(id)];
  if (!host) return;
  // Placeholder labels are hidden and removed from m_notAvailableLabels, so ApplyLanguage no
  // longer sets their text.
  for (QLabel* l : host->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    m_notAvailableLabels.removeAll(l);
    l->hide();
  }
  host->removeEventFilter(this);  // the registered panel is no longer made
  // Undo entries that pointed to the old panel are cleared; wirePanel registers p's own kinds
  // below.
  if (ToolPanel* old = m_panels[int(id)])
    for (CanUndo*& u : m_undoers)
      if (u == dynamic_cast<CanUndo*>(old)) u = nullptr;
  // A null p leaves the id without a panel.
  m_panels[int(id)] = p;
  if (p) {
    p->widget()->setParent(host);
    host->layout()->addWidget(p->widget());
    wirePanel(p);
    p->setLanguage(app::AppLanguage);
    p->applySettings(app::AppSettings);
    if (auto* u = dynamic_cast<UsesExplorer*>(p)) u->setExplorer(m_activeList);
    if (auto* u = dynamic_cast<UsesRenamingLibraries*>(p))
      if (const auto* options = findChild<app::TFormOptionen*>()) u->setRenamingLibraries(options->linkedLibraries());
  }
  updateActions();
}

// The order of pages here fixes the tab and stack indices that the pg, fp, dp and gp constants in
// ApplyLanguage refer to; reordering needs both changed together.
void TFormHaupt::buildToolPages() {
  // Right side pages 1..5 and the file list on the left.
  m_notebook[0]->addWidget(makePanelPage(PanelId::FileList01, m_notebook[0]));
  // Right stack after the pane: preview 1, MP3 tags 2, viewer 3, folder statistic 4, search page
  // 5.
  m_notebook[1]->addWidget(makePanelPage(PanelId::FilenamePreview01, m_notebook[1]));
  m_notebook[1]->addWidget(makePanelPage(PanelId::MP3TagAdjustments, m_notebook[1]));
  m_notebook[1]->addWidget(makePanelPage(PanelId::FileViewer01, m_notebook[1]));
  m_notebook[1]->addWidget(makePanelPage(PanelId::FolderStatistic01, m_notebook[1]));
  auto* searchPage = new QWidget(m_notebook[1]);
  auto* sl = new QVBoxLayout(searchPage);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->setSpacing(0);
  m_searchTitle = new QLabel(searchPage);
  m_searchTitle->setObjectName(QStringLiteral("PanelSearchTop"));
  m_searchTitle->setFont(common::headerFont(11));
  m_searchTitle->setMinimumHeight(24);
  m_searchTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_searchTitle->setContentsMargins(6, 0, 0, 0);
  m_searchTitle->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 white, stop:1 silver);"));
  sl->addWidget(m_searchTitle);
  // The search list must exist before the tool pages below are made at once, because ensurePanel
  // hands it to each panel that fills search results.
  m_search = new SearchResultList(searchPage);
  sl->addWidget(m_search, 1);
  m_searchStatus = new QLabel(searchPage);
  m_searchStatus->setObjectName(QStringLiteral("StatusBarExplorer03"));
  m_searchStatus->setFrameShape(QFrame::StyledPanel);
  m_searchStatus->setFrameShadow(QFrame::Sunken);
  m_searchStatus->setMinimumHeight(20);
  m_search->setStatusLabel(m_searchStatus);
  sl->addWidget(m_searchStatus);
  m_notebook[1]->addWidget(searchPage);

  // Tool pages are made now through makePanelPage, since their parent is not one of the explorer
  // stacks.
  m_pageHaupt->addTab(makePanelPage(PanelId::ComputerInfo01, m_pageHaupt), QString());
  m_pageHaupt->addTab(makePanelPage(PanelId::FileInfos01, m_pageHaupt), QString());
  m_pageFiles = new QTabWidget(m_pageHaupt);
  m_pageFiles->setObjectName(QStringLiteral("PageControlFiles"));
  m_pageFiles->addTab(makePanelPage(PanelId::FileRename01, m_pageFiles), QString());
  m_pageFiles->addTab(makePanelPage(PanelId::FileAttributes01, m_pageFiles), QString());
  m_pageFiles->addTab(makePanelPage(PanelId::FileSorting01, m_pageFiles), QString());
  m_pageHaupt->addTab(m_pageFiles, QString());
  m_pageFolders = new QTabWidget(m_pageHaupt);
  m_pageFolders->setObjectName(QStringLiteral("PageControlDirectories"));
  m_pageFolders->addTab(makePanelPage(PanelId::FolderRename01, m_pageFolders), QString());
  m_pageFolders->addTab(makePanelPage(PanelId::FileAttributes02, m_pageFolders), QString());
  m_pageFolders->addTab(makePanelPage(PanelId::FolderSeries01, m_pageFolders), QString());
  m_pageFolders->addTab(makePanelPage(PanelId::FolderStructure01, m_pageFolders), QString());
  m_pageHaupt->addTab(m_pageFolders, QString());
  m_pageGarbage = new QTabWidget(m_pageHaupt);
  m_pageGarbage->setObjectName(QStringLiteral("PageControlDataGarbage"));
  m_pageGarbage->addTab(makePanelPage(PanelId::FileDuplicates01, m_pageGarbage), QString());
  m_pageGarbage->addTab(makePanelPage(PanelId::FileJpegTester01, m_pageGarbage), QString());
  m_pageHaupt->addTab(m_pageGarbage, QString());
  m_pageMisc = new QTabWidget(m_pageHaupt);
  m_pageMisc->setObjectName(QStringLiteral("PageControlMisc"));
  m_pageMisc->addTab(makePanelPage(PanelId::IconExtraction01, m_pageMisc), QString());
  m_pageHaupt->addTab(m_pageMisc, QString());
  m_pageHaupt->addTab(makePanelPage(PanelId::FileSearch01, m_pageHaupt), QString());

  // Connected after all tabs exist: adding the first tab to an empty QTabWidget emits
  // currentChanged, which these handlers must not see.
  connect(m_pageHaupt, &QTabWidget::currentChanged, this, [this](int i) { PageControlHauptChange(i); });
  connect(m_pageFiles, &QTabWidget::currentChanged, this, [this] { PageControlFilesChangeAdjustments(); });
  connect(m_pageFolders, &QTabWidget::currentChanged, this, [this] { PageControlDirectoriesChangeAdjustments(); });
  connect(m_pageGarbage, &QTabWidget::currentChanged, this, [this] { PageControlDataGarbageChange(); });
}

// Connects a panel's signals to the window. Qt::UniqueConnection keeps the member-slot connections
// single when a panel is wired again.
void TFormHaupt::wirePanel(ToolPanel* p) {
  PanelSignals* s = p->panelSignals();
  // Finished runs reach undoRun, which records them for the Undo command.
  connect(s, &PanelSignals::runFinished, this, &TFormHaupt::undoRun, Qt::UniqueConnection);
  connect(s, &PanelSignals::undone, this, &TFormHaupt::undone, Qt::UniqueConnection);
  connect(s, &PanelSignals::previewToggled, this, [this, p](bool on) {
    onPreviewToggled(p, on);
    updateActions();  // the menu item shows the state of the button
  });
  connect(s, &PanelSignals::id3TagsToggled, this, [this, p](bool on) { onId3TagsToggled(p, on); });
  connect(s, &PanelSignals::fileListToggled, this, [this, p](bool on) { onFileListToggled(p, on); });
  connect(s, &PanelSignals::filterWanted, this, [this, p](const QString& f) { onFilterWanted(p, f); });
  connect(s, &PanelSignals::backClicked, this, &TFormHaupt::onBackClicked, Qt::UniqueConnection);
  connect(s, &PanelSignals::hint, this, [this](const QString& text) { statusBar()->showMessage(text); });
  // Each undo kind maps to the panel that declared it; a later panel declaring the same kind takes
  // it over.
  if (auto* u = dynamic_cast<CanUndo*>(p))
    for (app::UndoEvent e : u->undoableRuns()) m_undoers[size_t(e)] = u;
}

// Connects the panes' signals to the window and lets each pane add the window's commands to its
// context menu.
void TFormHaupt::wirePanels() {
  // The panels are wired as they are made (ensurePanel).
  for (ExplorerPane* pane : m_panes) {
    // Either pane's changes and clicks reach the same slots; the pane is told apart there.
    connect(pane, &ExplorerPane::changed, this, &TFormHaupt::listChanged);
    connect(pane, &ExplorerPane::clicked, this, &TFormHaupt::listClicked);
    // The pane calls this hook while building its context menu and passes itself.
    pane->addProgramCommands = [this](QMenu* menu, ExplorerPane* p) { addContextCommands(menu, p); };
  }
}

// Runs once from the constructor, after every widget exists: starts change notification, applies
// settings, picks start folders, then marks the window ready and applies the language.
void TFormHaupt::FormCreate() {
  // Made with the window as parent, so it lives as long as the window; the destructor and
  // closeEvent stop it.
  m_notify = new app::TSHChangeNotify(this);
  m_notify->HardDriveOnly = false;
  // Only the home folder is watched.
  m_notify->start({QDir::homePath()});
  setWindowState(windowState() | Qt::WindowMaximized);
  const app::Settings& s = app::AppSettings;
  setWindowTitle(QStringLiteral("Vantorim Steerhall V1.04") +
                 (app::AppLanguage == app::lgEnglish ? QStringLiteral(" (Release: ") : QStringLiteral(" (Stand: ")) +
                 QStringLiteral("09.10.2005)"));
  ApplySettings();
  createOptionsDialog();
  // Both panes follow the same show-hidden setting.
  for (ExplorerPane* pane : m_panes) pane->setShowHidden(s.ShowHidden);
  VirtualExplorerListViewExThumbnailAdjustments();
  const QString desktop = platform::specialFolderPath(platform::SpecialFolder::Desktop);
  // Fallback start folder: the desktop if it is a folder, otherwise the home folder.
  const QString fallback = QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
  for (int side = 0; side < 2; ++side) {
    const QString start = side == 0 ? s.StartverzeichnisLinks : s.StartverzeichnisRechts;
    // An empty stored folder, or one setRoot rejects, sends that side to the fallback; the
    // fallback's own result is not checked.
    if (start.isEmpty() || !m_panes[side]->setRoot(start)) m_panes[side]->setRoot(fallback);
  }
  // The starting folders are recorded after the roots are set, so they hold what the panes
  // actually show.
  m_lastLeftFolder = m_panes[0]->currentFolder();
  m_lastRightFolder = m_panes[1]->currentFolder();
  pointPanelsAt(m_panes[0], true);
  // Set before ApplyLanguage so that panels made from now on configure themselves in ensurePanel.
  m_ready = true;
  ApplyLanguage();
  SetDualPane(true);
  updateActions();
}

// The only options dialog, parented to the window; the menu command and ensurePanel find it with
// findChild.
void TFormHaupt::createOptionsDialog() {
  // Created once; its list of linked libraries goes to the rename panel now and
  // after every change, its settings to the panels and lists after OK.
  auto* options = new app::TFormOptionen(app::SettingsStore(), this);
  // Every change of the linked library list goes to each panel that uses renaming libraries.
  connect(options, &app::TFormOptionen::libraryListChanged, this, [this](const QStringList& names) {
    // Panels not made yet are null, and dynamic_cast on null yields null, so they are skipped;
    // they get the list when ensurePanel makes them.
    for (ToolPanel* p : m_panels)
      if (auto* u = dynamic_cast<UsesRenamingLibraries*>(p)) u->setRenamingLibraries(names);
  });
  // After OK in the options dialog: settings go to the panels, hidden files and thumbnail look to
  // both panes.
  connect(options, &app::TFormOptionen::settingsApplied, this, [this] {
    ApplySettings();
    for (ExplorerPane* pane : m_panes) pane->setShowHidden(app::AppSettings.ShowHidden);
    VirtualExplorerListViewExThumbnailAdjustments();
  });
  const app::Settings& s = app::AppSettings;
  // An empty working folder falls back to the platform's default working directory.
  options->loadLibraryList(s.Arbeitsverzeichnis.isEmpty() ? platform::defaultWorkingDirectory() : s.Arbeitsverzeichnis);
}

// Pushes the current settings to every panel made so far and to the thumbnail popup.
void TFormHaupt::ApplySettings() {
  for (ToolPanel* p : m_panels)
    if (p) p->applySettings(app::AppSettings);
  // Skipped while no thumbnail popup exists.
  if (m_thumb) m_thumb->setTransparency(app::AppSettings.ThumbTransparenz);
}

// One look is derived from the settings and applied to both panes alike.
void TFormHaupt::VirtualExplorerListViewExThumbnailAdjustments() {
  const ThumbnailLook look = ThumbnailLook::fromSettings(app::AppSettings);
  for (ExplorerPane* pane : m_panes) pane->applyThumbnailLook(look);
}

// ---------------------------------------------------------------- language

void TFormHaupt::ApplyLanguage() {
  // Read once, so every text set below uses the same language.
  const app::TLanguage lang = app::AppLanguage;
  // Dates, sizes, file types and the order of names follow the chosen language.
  common::applyLocaleOf(lang);
  setWindowTitle(QStringLiteral("Vantorim Steerhall V1.04") +
                 (lang == app::lgEnglish ? QStringLiteral(" (Release: ") : QStringLiteral(" (Stand: ")) +
                 QStringLiteral("09.10.2005)"));
  m_menuDatei->setTitle(T("File"));
  m_actOptions->setText(T("Options"));
  m_actHistory->setText(T("History of Runs ..."));
  m_actLanguage->setText(T("Change Language"));
  m_actUninstall->setText(T("Uninstall Program"));
  m_actQuit->setText(T("Quit Program"));
  m_menuInfo->setTitle(T("Info"));
  m_actHelp->setText(T("Help"));
  m_actInfo->setText(T("Info ..."));
  m_actNew->setText(T("New"));
  m_actNewFolder->setText(T("New Folder"));
  m_actNewShortcut->setText(T("New Shortcut"));
  m_actNewFile->setText(T("New File"));
  // QT_TRANSLATE_NOOP only marks these texts for extraction under the window's context; T
  // translates them at run time.
  const char* viewHints[4] = {QT_TRANSLATE_NOOP("TFormHaupt", "Single view"), QT_TRANSLATE_NOOP("TFormHaupt", "Double view"),
                              QT_TRANSLATE_NOOP("TFormHaupt", "Viewer"), QT_TRANSLATE_NOOP("TFormHaupt", "Folder statistic")};
  for (int i = 0; i < 4; ++i) {
    m_viewActions[i]->setText(T(viewHints[i]));
    m_viewActions[i]->setStatusTip(T(viewHints[i]));
  }
  // Status tips copy each text without '&' mnemonic markers, so "&Help" shows as "Help".
  for (QAction* a : {m_actHistory, m_actOptions, m_actLanguage, m_actUninstall, m_actQuit, m_actHelp, m_actInfo, m_actNew,
                     m_actNewFolder, m_actNewShortcut, m_actNewFile})
    a->setStatusTip(a->text().remove('&'));
  // The Actions captions depend on whether the Folders page is current.
  SetActionCaptions(m_pageHaupt->currentIndex() == pgFolders);
  // Undo: neutral caption, kind and enabled state kept.
  m_undo.languageChanged();
  // Undo texts are rebuilt in the new language after languageChanged.
  updateUndoTexts();

  // The tab indices refer to the page order fixed in buildToolPages.
  m_pageHaupt->setTabText(pgComputerInfo, T("Computer Info"));
  m_pageHaupt->setTabText(pgFileInfo, T("File Info"));
  m_pageHaupt->setTabText(pgFiles, T("Files"));
  m_pageHaupt->setTabText(pgFolders, T("Folders"));
  m_pageHaupt->setTabText(pgGarbage, T("Data Garbage"));
  m_pageHaupt->setTabText(pgMisc, T("Miscellaneous"));
  m_pageHaupt->setTabText(pgSearch, T("Search"));
  m_pageFiles->setTabText(fpRename, T("Rename"));
  m_pageFiles->setTabText(fpAttribute, T("Attributes"));
  m_pageFiles->setTabText(fpSort, T("Sort"));
  m_pageFolders->setTabText(dpRename, T("Rename"));
  m_pageFolders->setTabText(dpAttribute, T("Attributes"));
  m_pageFolders->setTabText(dpSeries, T("Series"));
  m_pageFolders->setTabText(dpFolderTrees, T("Foldertrees"));
  m_pageGarbage->setTabText(gpDuplicates, T("Duplicates"));
  // These two captions are not translated.
  m_pageGarbage->setTabText(gpJpegs, QStringLiteral("JPEGs"));
  m_pageMisc->setTabText(0, QStringLiteral("Icons"));
  m_searchTitle->setText(T("Search Results"));
  // Every placeholder page shows the same text.
  for (QLabel* l : std::as_const(m_notAvailableLabels)) l->setText(T("This tool is not available yet."));
  for (ExplorerPane* pane : m_panes) pane->setLanguage(lang);
  m_search->setLanguage(lang);
  for (ToolPanel* p : m_panels)
    if (p) p->setLanguage(lang);
  if (m_about) m_about->setLanguage(lang);
  // New texts can wrap differently and change the pages' height, so the tool area is measured
  // again.
  fitToolArea();
}

// The tool area is as high as its panels want (at least as high as the tallest
// needs, their layouts' minimum in this font and language), measured here and
// then kept: the pages' wishes change with what they show (a picture's comment,
// a font's sample), and the explorer panes would grow and shrink with each file
// clicked. The explorer area takes the rest; the window keeps room for both.
void TFormHaupt::fitToolArea() {
  // Pages not shown yet are not polished, and their hints would be too small.
  for (QWidget* w : m_pageHaupt->findChildren<QWidget*>()) w->ensurePolished();
  // The cast is valid because m_pageHaupt is made as a ToolTabWidget in buildExplorerArea.
  auto* tools = static_cast<ToolTabWidget*>(m_pageHaupt);
  // The kept height is dropped first, so the hints below come from the pages' contents and not
  // from the last measurement.
  tools->keepHeight(0);
  const int needed = tools->minimumSizeHint().height();
  // The old minimum is cleared before the new one is set.
  tools->setMinimumHeight(0);
  tools->setMinimumHeight(needed);
  // The kept height is the larger of the minimum and the preferred height: minimum 180 and
  // preferred 240 keep 240.
  tools->keepHeight(std::max(needed, tools->sizeHint().height()));
  // The layout is activated so that the new minimum reaches QMainWindow::minimumSizeHint on the
  // next line.
  centralWidget()->layout()->activate();
  // The window's minimum is at least 800 by 565, grown to what the layouts now need.
  setMinimumSize(QSize(800, 565).expandedTo(QMainWindow::minimumSizeHint()));
  // Places the splitter within the new sizes.
  placeMainSplitter();
}

// m_foldersActions records which wording is in use; the captions switch between file and folder
// versions.
void TFormHaupt::SetActionCaptions(bool folders) {
  m_foldersActions = folders;
  m_menuAktionen->setTitle(T("Actions"));
  m_actRename->setText(folders ? T("Rename Folders") : T("Rename Files"));
  m_actAttributes->setText(T("Change Attributes"));
  m_actSort->setText(folders ? T("Sort Folder") : T("Sort Files"));
  m_actMarkAll->setText(folders ? T("Mark All Folders") : T("Mark All Files"));
  m_actPreview->setText(T("Preview"));
  // Tooltips and status tips copy the captions just set.
  for (QAction* a : {m_actRename, m_actPreview, m_actAttributes, m_actSort, m_actMarkAll}) {
    a->setToolTip(a->text());
    a->setStatusTip(a->text());
  }
}

// ---------------------------------------------------------------- dialogs

void TFormHaupt::showAbout() { m_about->exec(); }

// Opens the history of runs without blocking the window; at most one history dialog exists at a
// time.
void TFormHaupt::showHistory() {
  // An open dialog is a child of the window, so findChild finds it and no second one is made.
  if (findChild<THistoryDialog*>()) return;  // already open
  auto* dialog = new THistoryDialog(app::AppLanguage, this);
  // Deleted on close, so findChild stops finding it once it closes.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The lists are paused during an undo and read again after it.
  QList<ExplorerInterface*> lists;
  for (ExplorerPane* pane : m_panes)
    if (pane) lists << pane;
  // Null panes are left out of the list.
  dialog->setExplorers(lists);
  // The run the Undo command would turn back, undone here, leaves it nothing to undo.
  connect(dialog, &THistoryDialog::runUndone, this, [this](qint64 run) {
    // Only an undo of the run behind the Undo command clears that command; other runs leave it as
    // it is.
    if (run == m_undoJournalRun) undone();
  });
  // open() shows the dialog window-modal and returns at once, unlike exec() in showLanguageDialog.
  dialog->open();
}

// Opens the language dialog modally over a local settings store.
void TFormHaupt::showLanguageDialog() {
  app::SettingsStore store;
  TFormSprache dlg(store, this);
  // Translations are installed before ApplyLanguage, so T already finds the new texts.
  connect(&dlg, &TFormSprache::applyLanguage, this, [this] {
    installTranslations(common::languageCode(app::AppLanguage));
    ApplyLanguage();
  });
  // Blocks until the dialog closes; the connection ends with the dialog.
  dlg.exec();
}

// Handles closing the window: asks for confirmation unless uninstalling, then stores sizes and
// stops background work and change notification.
void TFormHaupt::closeEvent(QCloseEvent* event) {
  // During uninstall the panels' background work and the notifier are stopped and the window
  // closes without a question.
  if (m_uninstalling) {  // no question and no settings written: they are gone
    for (ToolPanel* p : m_panels)
      if (auto* b = dynamic_cast<RunsInBackground*>(p)) b->stopWork();
    if (m_notify) m_notify->stop();
    event->accept();
    return;
  }
  // Any answer but Yes ignores the event, and the window stays open.
  if (common::LangMessageDlg(T("Do you really want to quit the program ?"), common::mtConfirmation,
                             {common::mbYes, common::mbNo}, app::AppLanguage) != common::mrYes) {
    event->ignore();
    return;
  }
  // Written only on a confirmed quit: both tree panels' widths and the tool area's height.
  app::SettingsStore store;
  store.writeDword(QString::fromLatin1(app::keys::PanelExplorerL02), std::uint32_t(m_panes[0]->treePanel()->width()));
  store.writeDword(QString::fromLatin1(app::keys::PanelExplorerR02), std::uint32_t(m_panes[1]->treePanel()->width()));
  // buildExplorerArea reads this value back on the next start.
  store.writeDword(QString::fromLatin1(kToolAreaHeightKey), std::uint32_t(m_mainSplitter->sizes().value(1)));
  // Background work in every panel made so far is stopped before the window closes.
  for (ToolPanel* p : m_panels)
    if (auto* b = dynamic_cast<RunsInBackground*>(p)) b->stopWork();
  if (m_notify) m_notify->stop();
  event->accept();
}

}  // namespace vantorim::gui
