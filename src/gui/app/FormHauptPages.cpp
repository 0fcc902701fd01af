/*
 * Switches the main window between its pages and view modes, keeping the two explorer panes, their
 * filter combos and the right-hand notebook in line with the active page and rename side page.
 * PageControlHauptChange handles a change of main page and calls the files and folders
 * adjustments, which the sub-page changes also run on their own. The rename panel's events (file
 * list, preview, ID3 tags, filter wishes) follow one rule. A side page that needs the right
 * notebook turns single view into the dual pane, and when it ends, single view and the view mode's
 * page come back. SetDualPane stores the chosen layout in m_dual so that a resize can apply it
 * again.
 */
#include "gui/app/FormHaupt.h"
#include "gui/explorer/ExplorerArea.h"
#include "gui/common/GuiHelpers.h"

#include "core/app/ChangeNotifier.h"
#include "core/platform/SpecialFolders.h"
#include "gui/app/Application.h"
#include "gui/dialogs/FormInfo.h"
#include "gui/dialogs/FormSprache.h"
#include "gui/app/SearchResultList.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"
#include "gui/common/PaintGradient.h"

#include <QActionGroup>
#include <QCloseEvent>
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

// The main window's page switching, view modes and the rename panel's side pages.

namespace vantorim::gui {

// ---------------------------------------------------------------- page switches

// The rename panel's preview, file list and MP3 page end when its page is left.
static void leaveRenamePages(HasPreview* preview, HasRenameLayers* layers) {
  // The ID3 tags go off first, then the preview, then the file list. Either capability may be null
  // when the panel lacks it.
  if (layers && layers->ID3TagsActive()) layers->SetID3TagsActive(false);
  if (preview && preview->PreviewActive()) preview->SetPreviewActive(false);
  if (layers && layers->UseFileList()) layers->SetUseFileList(false);
}

void TFormHaupt::PageControlHauptChange(int index) {
  // Set by any step that changes the filter text or enables the combos again, so the panes
  // re-apply their filter once at the end instead of once per step.
  bool filterChanged = false;
  // 1
  if (index == pgFileInfo)
    if (auto* p = capability<FollowsFocusedItem>(PanelId::FileInfos01)) p->showItem(QString());
  // 2
  if (index == pgFiles) {
    SetActionCaptions(false);
    // On the rename sub-page, detailed hints go off for each pane whose thumbnail setting is on;
    // leaving the files page gives every pane the setting's value back.
    if (m_pageFiles->currentIndex() == fpRename) {
      if (app::AppSettings.ThumbLinks) m_panes[0]->setDetailedHints(false);
      if (app::AppSettings.ThumbRechts) m_panes[1]->setDetailedHints(false);
    }
    PageControlFilesChangeAdjustments();
  } else {
    // Leaving the files page also re-enables combos that a rename layer or the garbage JPEG page
    // disabled, resetting them to "*.*", and ends the file rename panel's side pages.
    for (ExplorerPane* p : m_panes) p->setDetailedHints(app::AppSettings.DetailedHints);
    if (!combosEnabled()) {
      setFilterCombos(QStringLiteral("*.*"), false);
      setCombosEnabled(true);
      filterChanged = true;
    }
    leaveRenamePages(capability<HasPreview>(PanelId::FileRename01), capability<HasRenameLayers>(PanelId::FileRename01));
  }
  // 3
  if (index == pgGarbage) {
    // Duplicates work on all files, so the combos get "*.*" back. The other garbage sub-pages use
    // a JPEG-only filter with the combos disabled.
    if (m_pageGarbage->currentIndex() == gpDuplicates) {
      if (!combosEnabled()) {
        setFilterCombos(QStringLiteral("*.*"), false);
        setCombosEnabled(true);
        filterChanged = true;
      }
    } else {
      if (m_panes[0]->filterCombo()->isEnabled() || m_panes[1]->filterCombo()->isEnabled()) setCombosEnabled(false);
      const QString jpeg = QStringLiteral("*.jpg|*.jpeg");
      // Example: left pane at "*.*" and right already at the JPEG filter; one differs, so both get
      // the JPEG filter and filterChanged is set.
      if (m_panes[0]->filterText() != jpeg || m_panes[1]->filterText() != jpeg) {
        setFilterCombos(jpeg, false);
        filterChanged = true;
      }
    }
  }
  // 4
  if (index == pgFolders) {
    applyShownKinds(true);
    SetActionCaptions(true);
    PageControlDirectoriesChangeAdjustments();
  } else {
    applyShownKinds(false);
    if (auto* p = capability<HasPreview>(PanelId::FolderRename01); p && p->PreviewActive()) p->SetPreviewActive(false);
  }
  // 5
  if (index == pgSearch) {
    // The search results sit on right notebook page 5. Single view turns dual while the search
    // page shows and single again when it is left. Only a right notebook still on page 5 is sent
    // back to the view mode's page.
    if (singleView()) SetDualPane(true);
    showRightPage(5);
  } else {
    if (singleView()) SetDualPane(false);
    if (m_notebook[1]->currentIndex() == 5) showRightPage(viewModePage());
  }
  updateActions();
  // 6
  if (filterChanged)
    for (ExplorerPane* p : m_panes) p->filterCombo()->applyFilter();
}

void TFormHaupt::PageControlFilesChangeAdjustments() {
  const int sub = m_pageFiles->currentIndex();
  // The rename side pages end whenever the sub-page is not rename, even when the files page is not
  // the current main page; the action and filter updates wait for the files page.
  if (sub != fpRename)
    leaveRenamePages(capability<HasPreview>(PanelId::FileRename01), capability<HasRenameLayers>(PanelId::FileRename01));
  if (m_pageHaupt->currentIndex() != pgFiles) return;
  updateActions();
  if (sub == fpRename)
    if (auto* layers = capability<HasRenameLayers>(PanelId::FileRename01)) {
      const int layer = layers->LayerPageIndex();
      // Layer 2 fixes the filter to MP3 files and layer 3 to fonts, with the combos disabled.
      // Other layers leave the filter as it is.
      if (layer == 2 || layer == 3) {
        setFilterCombos(layer == 2 ? QStringLiteral("*.mp3|*.mp+") : QStringLiteral("*.ttf"), true);
        setCombosEnabled(false);
      }
    }
}

void TFormHaupt::PageControlDirectoriesChangeAdjustments() {
  // Same pattern as the files page: the folder preview ends off its rename sub-page, and the
  // actions update only while the folders page shows.
  if (m_pageFolders->currentIndex() != dpRename)
    if (auto* p = capability<HasPreview>(PanelId::FolderRename01); p && p->PreviewActive()) p->SetPreviewActive(false);
  if (m_pageHaupt->currentIndex() != pgFolders) return;
  updateActions();
}

void TFormHaupt::PageControlDataGarbageChange() {
  // Unlike PageControlHauptChange, this re-applies the filter on every call, whether or not the
  // text changed.
  if (m_pageGarbage->currentIndex() == gpDuplicates) {
    setCombosEnabled(true);
    setFilterCombos(QStringLiteral("*.*"), false);
  } else {
    setCombosEnabled(false);
    setFilterCombos(QStringLiteral("*.jpg|*.jpeg"), false);
  }
  for (ExplorerPane* p : m_panes) p->filterCombo()->applyFilter();
  updateActions();
}

// ---------------------------------------------------------------- layout and view modes

TFormHaupt::ViewMode TFormHaupt::viewMode() const {
  // Actions 1 to 3 are cast straight to ViewMode values, so their order must match the enum. When
  // none of them is checked, Single is returned.
  for (int i = 1; i < 4; ++i)
    if (m_viewActions[i]->isChecked()) return static_cast<ViewMode>(i);
  return ViewMode::Single;
}

// Right notebook page that each view mode shows: 3 for the viewer, 4 for folder statistics, 0 for
// single and double.
int TFormHaupt::viewModePage() const {
  switch (viewMode()) {
    case ViewMode::Viewer: return 3;
    case ViewMode::FolderStatistic: return 4;
    default: return 0;
  }
}

void TFormHaupt::showRightPage(int page) { m_notebook[1]->setCurrentIndex(page); }

void TFormHaupt::SetDualPane(bool dual) {
  m_dual = dual;
  auto* area = static_cast<ExplorerArea*>(m_explorerArea);
  area->setDual(dual);
  for (int side = 0; side < 2; ++side) {
    // In dual view the left pane takes the area's half width; in single view it takes the whole
    // area. The right pane gets what remains after the half and the splitter handle, and it is
    // sized either way. Example: width 1000, half 495, handle 10 gives 495 for each side.
    const int half = area->halfWidth();
    const int w = side == 0 ? (dual ? half : area->width()) : area->width() - half - area->handleWidth();
    auto* splitter = static_cast<QSplitter*>(m_panes[side]->treePanel()->parentWidget());
    // The tree gets at least 160 pixels and the list at least 1. For a pane width of 100 the tree
    // gets 160 and the list 1.
    const int tree = qMax(160, treeWidthFor(w));
    splitter->setSizes({tree, qMax(1, w - tree)});
  }
}

void TFormHaupt::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The central widgets get their new sizes after this event; lay out then.
  QTimer::singleShot(0, this, [this] {
    SetDualPane(m_dual);
    fitToolArea();  // the panels may have changed their arrangement with the width
  });
}

void TFormHaupt::setViewMode(ViewMode mode) {
  // The rename and search states are read before the mode changes, since each mode takes the right
  // page, or single view, only when none of them is using it.
  const auto* rename = capability<HasPreview>(PanelId::FileRename01);
  const auto* layers = capability<HasRenameLayers>(PanelId::FileRename01);
  const auto* folderRename = capability<HasPreview>(PanelId::FolderRename01);
  const bool renamePreview = rename && rename->PreviewActive();
  const bool mp3 = layers && layers->ID3TagsActive();
  const bool fileList = layers && layers->UseFileList();
  const bool folderPreview = folderRename && folderRename->PreviewActive();
  const bool searchPage = m_pageHaupt->currentIndex() == pgSearch;
  m_viewActions[int(mode)]->setChecked(true);
  auto* viewer = capability<FollowsFocusedItem>(PanelId::FileViewer01);
  switch (mode) {
    case ViewMode::Single:
      if (viewer) viewer->showItem(QString());
      // Single view drops to one pane only when no side page needs the right side. The file list
      // counts here but not when the other modes pick the right page.
      if (!(mp3 || fileList || renamePreview || folderPreview || searchPage)) SetDualPane(false);
      break;
    case ViewMode::Double:
      if (viewer) viewer->showItem(QString());
      SetDualPane(true);
      if (!(renamePreview || mp3 || folderPreview || searchPage)) showRightPage(0);
      break;
    case ViewMode::Viewer:
      // Viewer and folder statistics turn the dual pane on unconditionally; the right page follows
      // the mode only when no preview, ID3 page or search holds it.
      SetDualPane(true);
      if (viewer) viewer->showItem(QString());
      if (!(renamePreview || mp3 || folderPreview || searchPage)) showRightPage(3);
      break;
    case ViewMode::FolderStatistic:
      SetDualPane(true);
      if (!(renamePreview || mp3 || folderPreview || searchPage)) showRightPage(4);
      break;
  }
}

// ---------------------------------------------------------------- rename panel events

void TFormHaupt::onFilterWanted(ToolPanel* sender, const QString& fileExtFilter) {
  const auto* layers = dynamic_cast<HasRenameLayers*>(sender);
  // A sender without rename layers counts as layer 0. Layers 2 and above fix their own filter, so
  // the combos are disabled for them.
  const int layer = layers ? layers->LayerPageIndex() : 0;
  setCombosEnabled(layer < 2);
  // Both panes get the new filter when either pane's text differs from it.
  if (m_panes[0]->filterText() != fileExtFilter || m_panes[1]->filterText() != fileExtFilter)
    setFilterCombos(fileExtFilter, true);
  updateActions();
}

void TFormHaupt::onId3TagsToggled(ToolPanel* sender, bool activated) {
  if (activated) {
    // The ID3 page and the preview both use the right notebook, so turning the tags on ends the
    // preview first. The tags then show on right page 2.
    if (auto* preview = dynamic_cast<HasPreview*>(sender); preview && preview->PreviewActive())
      preview->SetPreviewActive(false);
    if (singleView()) SetDualPane(true);
    showRightPage(2);
  } else {
    if (singleView()) SetDualPane(false);
    showRightPage(viewModePage());
  }
}

void TFormHaupt::onPreviewToggled(ToolPanel* sender, bool activated) {
  // Only the file rename panel has a file list, so the folder panel is told apart by comparing the
  // sender with its capability.
  const bool folderPanel = sender == capability<ToolPanel>(PanelId::FolderRename01);
  auto* layers = dynamic_cast<HasRenameLayers*>(sender);
  if (!activated) {
    // On switching off, a file panel whose file list is on keeps the dual pane and returns to
    // right page 0. Double view also returns to page 0; otherwise the right side goes to the view
    // mode's page.
    const bool fileList = !folderPanel && layers && layers->UseFileList();
    if (singleView() && !fileList) SetDualPane(false);
    if (folderPanel) showRightPage(viewModePage());
    else showRightPage(viewMode() == ViewMode::Double || fileList ? 0 : viewModePage());
    return;
  }
  // Left notebook page 1 is the file list. When it is not shown, or for the folder panel, the
  // marks are carried over and the panel is pointed at the left pane.
  if (folderPanel || m_notebook[0]->currentIndex() != 1) {
    VirtualExplorerTransferMarks();
    if (auto* u = dynamic_cast<UsesExplorer*>(sender)) u->setExplorer(m_panes[0]);
    if (!folderPanel) m_activeList = m_panes[0];
  }
  if (singleView()) SetDualPane(true);
  showRightPage(1);
  listClicked(m_panes[0]);
  // The marks may already sit in the left list, so no change of the list
  // would bring the names in; the preview is filled here.
  if (auto* preview = dynamic_cast<HasPreview*>(sender)) preview->RefreshPreview();
}

void TFormHaupt::onFileListToggled(ToolPanel* sender, bool activated) {
  auto* preview = dynamic_cast<HasPreview*>(sender);
  auto* layers = dynamic_cast<HasRenameLayers*>(sender);
  const bool previewOn = preview && preview->PreviewActive();
  if (activated) {
    if (singleView()) SetDualPane(true);
    // The file list goes on left notebook page 1. The right side shows page 0 unless the preview
    // is holding it.
    m_notebook[0]->setCurrentIndex(1);
    if (!previewOn) showRightPage(0);
  } else {
    // Single view comes back only when the preview is not keeping the right side.
    if (singleView() && !previewOn) SetDualPane(false);
    m_notebook[0]->setCurrentIndex(0);
    // With the file list gone the right side falls back to the view mode's page.
    if (!previewOn && !(layers && layers->ID3TagsActive()) && m_pageHaupt->currentIndex() != pgSearch)
      showRightPage(viewModePage());
  }
}

void TFormHaupt::onBackClicked() {
  // The back button ends the preview of the rename panel on the current main page; other pages
  // ignore it.
  if (m_pageHaupt->currentIndex() == pgFiles) {
    if (auto* p = capability<HasPreview>(PanelId::FileRename01)) p->SetPreviewActive(false);
  } else if (m_pageHaupt->currentIndex() == pgFolders) {
    if (auto* p = capability<HasPreview>(PanelId::FolderRename01)) p->SetPreviewActive(false);
  }
}

}  // namespace vantorim::gui
