/*
 * Connects the two explorer panes to the tool panels. listChanged and listClicked hand a pane to
 * every panel with the UsesExplorer capability through pointPanelsAt and make it the active list,
 * so panels and Actions commands work on the pane last used. listChanged also passes the first
 * selected path to the info, rename, viewer and statistic panels, depending on the visible page
 * and view mode, and refreshes the rename previews. buildThumbPopup makes the thumbnail form and
 * connects each pane's hover signal to onItemHovered, which shows the thumbnail only on the Files
 * page and only for the sides enabled in the settings.
 */
#include "gui/app/FormHaupt.h"

#include "gui/viewer/ThumbForm.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

// The main window's side of the explorer panes: their filter combos, the hand-over
// of a pane's folder and marks to the tool panels, the pane's context menu commands
// and the thumbnail pop-up over the lists.

namespace vantorim::gui {

// ---------------------------------------------------------------- filter combos

void TFormHaupt::setFilterCombos(const QString& text, bool apply) {
  // Both panes always get the same text. With apply false the text is only set, not applied.
  for (ExplorerPane* p : m_panes) {
    p->filterCombo()->setFilterText(text);
    if (apply) p->filterCombo()->applyFilter();
  }
}

void TFormHaupt::setCombosEnabled(bool on) {
  for (ExplorerPane* p : m_panes) p->filterCombo()->setEnabled(on);
}

bool TFormHaupt::combosEnabled() const {
  // True only when both panes' combos are enabled.
  return m_panes[0]->filterCombo()->isEnabled() && m_panes[1]->filterCombo()->isEnabled();
}

void TFormHaupt::applyShownKinds(bool foldersOnly) {
  for (ExplorerPane* p : m_panes) {
    p->setShowHidden(app::AppSettings.ShowHidden);
    p->setFoldersOnly(foldersOnly);
  }
}

// ---------------------------------------------------------------- hand-over

void TFormHaupt::pointPanelsAt(ExplorerPane* pane, bool withFolderSeries) {
  for (int i = 0; i < kPanelCount; ++i) {
    // listClicked passes false, so a plain click leaves the folder series panel on its current
    // pane, while a list change hands it over too. Panels not made yet have no capability and are
    // skipped.
    if (PanelId(i) == PanelId::FolderSeries01 && !withFolderSeries) continue;
    if (auto* u = capability<UsesExplorer>(PanelId(i))) u->setExplorer(pane);
  }
  m_activeList = pane;
}

void TFormHaupt::listChanged(ExplorerPane* pane) {
  // Left is decided by pointer identity with m_panes[0]; any other pane counts as the right one.
  const bool left = pane == m_panes[0];
  // 1
  const QString folder = pane->currentFolder();
  (left ? m_lastLeftFolder : m_lastRightFolder) = folder;
  const QString selected = pane->firstSelectedPath();
  const int page = m_pageHaupt->currentIndex();
  // 2
  if (page == pgFileInfo && !selected.isEmpty())
    if (auto* p = capability<FollowsFocusedItem>(PanelId::FileInfos01)) p->showItem(selected);
  // 3
  const bool renamePage = page == pgFiles && m_pageFiles->currentIndex() == fpRename;
  // The rename layers receive the selection even when it is empty.
  if (renamePage)
    if (auto* layers = capability<HasRenameLayers>(PanelId::FileRename01)) layers->SetSelectedFile(selected);
  // 4, 5
  pointPanelsAt(pane, true);
  auto* rename = capability<HasPreview>(PanelId::FileRename01);
  auto* folderRename = capability<HasPreview>(PanelId::FolderRename01);
  // Only the left pane drives the viewer and the folder statistic. The viewer is not updated while
  // either rename preview is active, and the statistic is not updated on the search page.
  if (left) {
    const bool previews = (rename && rename->PreviewActive()) || (folderRename && folderRename->PreviewActive());
    // A cleared selection or another folder leaves the last file shown.
    if (viewMode() == ViewMode::Viewer && !previews && !selected.isEmpty())
      if (auto* v = capability<FollowsFocusedItem>(PanelId::FileViewer01)) v->showItem(selected);
    if (viewMode() == ViewMode::FolderStatistic && page != pgSearch && !selected.isEmpty())
      if (auto* s = capability<FollowsFocusedItem>(PanelId::FolderStatistic01)) s->showItem(selected);
  }
  // 6, 7
  if (renamePage && rename && rename->PreviewActive() && rename->previewFollowsMarks()) rename->RefreshPreview();
  // The folder rename preview refreshes whenever it is active on its sub-page, while the file
  // rename preview also needs previewFollowsMarks.
  if (page == pgFolders && m_pageFolders->currentIndex() == dpRename && folderRename && folderRename->PreviewActive())
    folderRename->RefreshPreview();
}

void TFormHaupt::listClicked(ExplorerPane* pane) {
  pointPanelsAt(pane, false);
  // Unlike listChanged, which only passes non-empty paths, a click that leaves nothing selected on
  // the file info page clears the info panel with an empty path.
  if (m_pageHaupt->currentIndex() == pgFileInfo && pane->firstSelectedPath().isEmpty())
    if (auto* p = capability<FollowsFocusedItem>(PanelId::FileInfos01)) p->showItem(QString());
}

void TFormHaupt::VirtualExplorerTransferMarks() {
  // Acts only when the right pane is the active list. The left pane is given the right pane's
  // folder first and then the marks, which are collected as paths from the right pane's marked
  // items.
  if (m_activeList != static_cast<ExplorerInterface*>(m_panes[1])) return;
  QStringList paths;
  for (const MarkedItem& m : m_panes[1]->markedItems()) paths << m.path;
  m_panes[0]->setRoot(m_panes[1]->currentFolder());
  m_panes[0]->setMarkedPaths(paths);
  m_panes[0]->focusList();
}

// The context menu offers the Actions menu's commands of the page (the same
// actions, so the same captions and enabled state); the pane's filter goes to the panel first.
void TFormHaupt::addContextCommands(QMenu* menu, ExplorerPane* pane) {
  const int page = m_pageHaupt->currentIndex();
  if (page != pgFiles && page != pgFolders) return;
  // Runs before the filter is handed over, so the current panel already works on this pane when it
  // receives the pane's filter text.
  listClicked(pane);  // the commands work on the pane the menu belongs to
  if (auto* u = capability<UsesExplorer>(currentToolPanel())) u->setFileExtFilter(pane->filterText());
  // The same QAction objects are added, so captions and enabled state match the Actions menu. Mark
  // All is always added on these two pages.
  for (QAction* command : {m_actRename, m_actAttributes, m_actSort})
    if (pageOffers(command)) menu->addAction(command);
  menu->addAction(m_actMarkAll);
  menu->addSeparator();
}

// ---------------------------------------------------------------- thumbnail pop-up

void TFormHaupt::buildThumbPopup() {
  m_thumb = new viewer::TThumbForm(this);
  // Transparency is read from the settings once, when the pop-up is built.
  m_thumb->setTransparency(app::AppSettings.ThumbTransparenz);
  // Inside: over a list whose side shows the explorer.
  m_thumb->setInsideLists([this](QPoint global) {
    for (int side = 0; side < 2; ++side) {
      // A side counts only when its notebook is visible and shows page 0. The test is whether the
      // global point lies inside that pane's viewport rectangle mapped to global coordinates.
      if (!m_notebook[side]->isVisible() || m_notebook[side]->currentIndex() != 0) continue;
      const QWidget* port = m_panes[side]->currentView()->viewport();
      if (QRect(port->mapToGlobal(QPoint(0, 0)), port->size()).contains(global)) return true;
    }
    return false;
  });
  // side is captured by value, so each pane's hover reports its own index, 0 or 1.
  for (int side = 0; side < 2; ++side)
    connect(m_panes[side], &ExplorerPane::itemHovered, this,
            [this, side](const QString& file, bool onItem) { onItemHovered(side, file, onItem); });
}

void TFormHaupt::onItemHovered(int side, const QString& file, bool onItem) {
  // On any page other than Files, hover events are ignored entirely, including leaving an item.
  if (m_pageHaupt->currentIndex() != pgFiles) return;
  if (!onItem) {
    m_thumb->ShowThumb(QString());  // hides
    return;
  }
  const app::Settings& s = app::AppSettings;
  // The left side needs ThumbLinks and must not be in Viewer mode; the right side needs only
  // ThumbRechts.
  if (side == 0 ? !s.ThumbLinks || viewMode() == ViewMode::Viewer : !s.ThumbRechts) return;
  m_thumb->setHintSize(s.ThumbHintSize);
  m_thumb->ShowThumb(file);
  // The pop-up is placed beside the cursor only when ShowThumb actually made it visible.
  if (m_thumb->isVisible()) m_thumb->placeBeside(QCursor::pos(), frameGeometry());
}

}  // namespace vantorim::gui
