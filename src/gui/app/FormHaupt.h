#pragma once
// The main window: menu, toolbar, the explorer area with one or two panes above
// the tool pages, and the main status bar. It configures the panels, keeps the
// explorer area laid out for the active tool, routes commands to the panel that
// owns them and keeps the single undo command.

#include "core/app/ExplorerRules.h"
#include "core/app/UndoRouting.h"
#include "core/app/Settings.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/app/ToolPanelRegistry.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolBar;

namespace vantorim::app {
class TSHChangeNotify;
}
namespace vantorim::viewer {
class TThumbForm;
}

namespace vantorim::gui {

class SearchResultList;
class TFormInfo;

class TFormHaupt : public QMainWindow {
  Q_OBJECT
public:
  // Tool pages of PageControlHaupt.
  enum ToolPage { pgComputerInfo, pgFileInfo, pgFiles, pgFolders, pgGarbage, pgMisc, pgSearch };
  enum FilesPage { fpRename, fpAttribute, fpSort };
  enum FoldersPage { dpRename, dpAttribute, dpSeries, dpFolderTrees };
  enum GarbagePage { gpDuplicates, gpJpegs };
  enum class ViewMode { Single, Double, Viewer, FolderStatistic };

  explicit TFormHaupt(QWidget* parent = nullptr);
  ~TFormHaupt() override;

  // Parts, for the program itself and for tests.
  ExplorerPane* leftPane() const { return m_panes[0]; }
  ExplorerPane* rightPane() const { return m_panes[1]; }
  SearchResultList* searchResults() const { return m_search; }
  QTabWidget* pageControlHaupt() const { return m_pageHaupt; }
  QTabWidget* pageControlFiles() const { return m_pageFiles; }
  QTabWidget* pageControlDirectories() const { return m_pageFolders; }
  QTabWidget* pageControlDataGarbage() const { return m_pageGarbage; }
  QStackedWidget* notebookExplorer01() const { return m_notebook[0]; }
  QStackedWidget* notebookExplorer02() const { return m_notebook[1]; }
  QMenu* menuAktionen() const { return m_menuAktionen; }
  QAction* actionUndo() const { return m_actUndo; }
  QAction* actionHistory() const { return m_actHistory; }
  QAction* actionRename() const { return m_actRename; }
  QAction* actionAttributes() const { return m_actAttributes; }
  QAction* actionSort() const { return m_actSort; }
  QAction* actionMarkAll() const { return m_actMarkAll; }
  QAction* actionPreview() const { return m_actPreview; }
  QAction* viewAction(ViewMode mode) const { return m_viewActions[int(mode)]; }
  const app::UndoBook& undoBook() const { return m_undo; }
  // The panel `id`; a page beside the lists that has not been shown yet is made
  // now. Null when no such panel is registered.
  ToolPanel* panel(PanelId id) const;
  // The panel `id` as capability `C`; null when it lacks it or has not been made
  // (the pages beside the lists are made when first shown).
  template <class C>
  C* capability(PanelId id) const {
    return dynamic_cast<C*>(m_panels[int(id)]);
  }
  // The tool panel on the page the user sees.
  PanelId currentToolPanel() const;
  // Installs a panel in place of the one registered (tests).
  void setPanel(PanelId id, ToolPanel* panel);
  bool dualPane() const { return m_dual; }
  // The splitter between the explorer area (0) and the tool area (1).
  QSplitter* mainSplitter() const { return m_mainSplitter; }
  QWidget* toolArea() const { return m_toolArea; }
  // The settings value that keeps the tool area's height (pixels).
  static constexpr char kToolAreaHeightKey[] = "HoeheWerkzeugbereich";
  ViewMode viewMode() const;
  // The list the rename panel works on (the pane last worked in).
  ExplorerInterface* activeList() const { return m_activeList; }
  ExplorerPane* activePane() const;
  app::TSHChangeNotify* changeNotify() const { return m_notify; }
  // The program's own help window, when it is open.
  QWidget* helpWindow() const { return m_helpWindow; }

  void SetDualPane(bool dual);
  void SetActionCaptions(bool folders);
  void MarkAll();
  void VirtualExplorerTransferMarks();
  void VirtualExplorerListViewExThumbnailAdjustments();
  // After the options dialog: settings handed to the panels again.
  void ApplySettings();

public Q_SLOTS:
  void ApplyLanguage();

protected:
  void closeEvent(QCloseEvent* event) override;
  // Makes a panel when its page is first shown.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void FormCreate();
  void buildMenusAndToolbar();
  void buildExplorerArea();
  void buildThumbPopup();
  void onItemHovered(int side, const QString& file, bool onItem);
  void buildToolPages();
  QWidget* makePanelPage(PanelId id, QWidget* parent);
  // Makes, wires and sets up the panel `id` unless it exists.
  ToolPanel* ensurePanel(PanelId id);
  void wirePanels();
  void wirePanel(ToolPanel* panel);
  void onPreviewToggled(ToolPanel* sender, bool activated);
  void onId3TagsToggled(ToolPanel* sender, bool activated);
  void onFileListToggled(ToolPanel* sender, bool activated);
  void onFilterWanted(ToolPanel* sender, const QString& fileExtFilter);
  void onBackClicked();
  void updateActions();
  void fitToolArea();
  void placeMainSplitter();
  bool pageOffers(const QAction* command) const;
  void previewClick(bool on);
  void PageControlHauptChange(int index);
  void PageControlFilesChangeAdjustments();
  void PageControlDirectoriesChangeAdjustments();
  void PageControlDataGarbageChange();
  void setViewMode(ViewMode mode);
  void showRightPage(int page);
  int viewModePage() const;
  bool singleView() const { return viewMode() == ViewMode::Single; }
  void listChanged(ExplorerPane* pane);
  void listClicked(ExplorerPane* pane);
  void pointPanelsAt(ExplorerPane* pane, bool withFolderSeries);
  void addContextCommands(QMenu* menu, ExplorerPane* pane);
  void setFilterCombos(const QString& text, bool apply);
  void setCombosEnabled(bool on);
  bool combosEnabled() const;
  void applyShownKinds(bool foldersOnly);
  void createOptionsDialog();
  void undoRun(app::UndoEvent event, bool undoPossible);
  void undone();
  void updateUndoTexts();
  void undoClick();
  void renameClick();
  void attributesClick();
  void sortClick();
  void showAbout();
  // F1: the help page of the language in the desktop's browser, or in the
  // program's own help window when no browser is set.
  void showHelp();
  // Asks, removes the settings, leaves the files to a script that runs once
  // the program has ended, and ends the program.
  void uninstallProgram();
  void showLanguageDialog();
  // The history of runs (a modal dialog of its own, opened without blocking).
  void showHistory();
  QString T(const char* source) const;

  app::UndoBook m_undo;
  qint64 m_undoJournalRun = 0;  // the journal's run the Undo command turns back
  // Who undoes which run, indexed by the run event.
  std::array<CanUndo*, 8> m_undoers{};
  std::array<ToolPanel*, kPanelCount> m_panels{};
  std::array<QWidget*, kPanelCount> m_panelHosts{};
  ExplorerPane* m_panes[2] = {};
  QStackedWidget* m_notebook[2] = {};
  QWidget* m_explorerArea = nullptr;
  QSplitter* m_mainSplitter = nullptr;
  QWidget* m_toolArea = nullptr;
  int m_toolAreaHeight = 0;  // chosen by the user (or stored); 0: none yet
  SearchResultList* m_search = nullptr;
  QLabel* m_searchTitle = nullptr;
  QLabel* m_searchStatus = nullptr;
  QTabWidget* m_pageHaupt = nullptr;
  QTabWidget* m_pageFiles = nullptr;
  QTabWidget* m_pageFolders = nullptr;
  QTabWidget* m_pageGarbage = nullptr;
  QTabWidget* m_pageMisc = nullptr;
  QToolBar* m_toolBar = nullptr;
  QMenu* m_menuDatei = nullptr;
  QMenu* m_menuAktionen = nullptr;
  QMenu* m_menuInfo = nullptr;
  QMenu* m_menuNew = nullptr;
  QAction* m_actUndo = nullptr;
  QAction* m_actHistory = nullptr;
  QAction* m_actOptions = nullptr;
  QAction* m_actLanguage = nullptr;
  QAction* m_actUninstall = nullptr;
  QAction* m_actQuit = nullptr;
  QAction* m_actRename = nullptr;
  QAction* m_actAttributes = nullptr;
  QAction* m_actSort = nullptr;
  QAction* m_actMarkAll = nullptr;
  QAction* m_actPreview = nullptr;
  QAction* m_actHelp = nullptr;
  QAction* m_actInfo = nullptr;
  QAction* m_actNew = nullptr;
  QAction* m_actNewFolder = nullptr;
  QAction* m_actNewShortcut = nullptr;
  QAction* m_actNewFile = nullptr;
  QActionGroup* m_viewGroup = nullptr;
  std::array<QAction*, 4> m_viewActions{};
  QList<QLabel*> m_notAvailableLabels;
  ExplorerInterface* m_activeList = nullptr;
  bool m_foldersActions = false;
  bool m_dual = true;
  QString m_lastLeftFolder, m_lastRightFolder;
  TFormInfo* m_about = nullptr;
  viewer::TThumbForm* m_thumb = nullptr;
  app::TSHChangeNotify* m_notify = nullptr;
  QPointer<QWidget> m_helpWindow;
  bool m_uninstalling = false;
  bool m_ready = false;  // set up: panels made from now on get settings, language and list at once
};

}  // namespace vantorim::gui
