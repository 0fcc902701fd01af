/*
 * Routes the Undo command and the Actions menu commands to the tool panel the user is looking at.
 * For undo, undoRun records a finished run in m_undo together with the journal's newest run id,
 * and updateUndoTexts rebuilds the Undo action's caption, hints and enabled state from m_undo;
 * undoClick then hands the stored run kind to the CanUndo registered for it in m_undoers. For the
 * Actions menu, currentToolPanel maps the visible main page and its sub-page to a PanelId, and
 * pageOffers decides which commands that page offers. The click handlers look up the panel's
 * capability by dynamic_cast and call it only when it is there, so a panel that has not been made,
 * or lacks the operation, leaves the command without effect.
 */
#include "gui/app/FormHaupt.h"
#include "gui/explorer/ExplorerArea.h"
#include "gui/common/GuiHelpers.h"

#include "core/app/ChangeNotifier.h"
#include "core/fileops/RunUndo.h"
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

// The main window's commands: undo routing and the Actions menu.

namespace vantorim::gui {

// ---------------------------------------------------------------- undo

void TFormHaupt::undoRun(app::UndoEvent event, bool undoPossible) {
  m_undo.runFinished(event, undoPossible);
  // Only a run that can be undone keeps a journal run id; otherwise 0 clears it, so Undo never
  // points at a run it cannot turn back.
  m_undoJournalRun = undoPossible ? fileops::newestRunId() : 0;
  updateUndoTexts();
}

void TFormHaupt::undone() {
  m_undo.undone();
  updateUndoTexts();
}

void TFormHaupt::updateUndoTexts() {
  QString caption, hint;
  switch (m_undo.caption()) {
    case app::UndoCaption::Neutral: caption = hint = T("Undo: "); break;
    case app::UndoCaption::Rename:
      caption = T("&Undo: Rename");
      hint = T("Reestablish old names");
      break;
    case app::UndoCaption::Sort:
      caption = T("&Undo: Sort");
      hint = T("Move files back to their starting location");
      break;
    case app::UndoCaption::ChangeAttributes:
      caption = T("&Undo: Change Attributes");
      hint = T("Reestablish old attributes");
      break;
    case app::UndoCaption::Move:
      caption = T("&Undo: Move");
      hint = T("Undo last moving event.");
      break;
  }
  m_actUndo->setText(caption);
  m_actUndo->setToolTip(hint);
  m_actUndo->setStatusTip(hint);
  // The enabled state comes from m_undo alone, independent of which caption was chosen above.
  m_actUndo->setEnabled(m_undo.enabled());
}

void TFormHaupt::undoClick() {
  const auto event = static_cast<app::UndoEvent>(m_undo.kind());
  // A kind of 0, or one at or beyond the 8 slots of m_undoers, returns without effect, and so does
  // an empty slot. For example, kind 3 with m_undoers[3] set calls that undoer's undoRun with
  // event 3.
  if (m_undo.kind() == 0 || m_undo.kind() >= m_undoers.size()) return;
  if (CanUndo* u = m_undoers[size_t(event)]) u->undoRun(event);
}

// ---------------------------------------------------------------- actions

PanelId TFormHaupt::currentToolPanel() const {
  // Sub-page indexes are clamped with qBound, so an out-of-range index cannot read outside the
  // arrays. For example, -1 on the Files page becomes 0, which gives FileRename01. The default
  // branch covers pgSearch and any other index.
  switch (m_pageHaupt->currentIndex()) {
    case pgComputerInfo: return PanelId::ComputerInfo01;
    case pgFileInfo: return PanelId::FileInfos01;
    case pgFiles: {
      const PanelId ids[] = {PanelId::FileRename01, PanelId::FileAttributes01, PanelId::FileSorting01};
      return ids[qBound(0, m_pageFiles->currentIndex(), 2)];
    }
    case pgFolders: {
      const PanelId ids[] = {PanelId::FolderRename01, PanelId::FileAttributes02, PanelId::FolderSeries01,
                             PanelId::FolderStructure01};
      return ids[qBound(0, m_pageFolders->currentIndex(), 3)];
    }
    case pgGarbage:
      // Every Garbage sub-page other than gpJpegs maps to the duplicates panel.
      return m_pageGarbage->currentIndex() == gpJpegs ? PanelId::FileJpegTester01 : PanelId::FileDuplicates01;
    case pgMisc: return PanelId::IconExtraction01;
    default: return PanelId::FileSearch01;
  }
}

// The commands a page offers: renaming on the rename pages, attributes on the
// attribute pages, sorting on the sort page and on a rename page that can sort.
bool TFormHaupt::pageOffers(const QAction* command) const {
  const int page = m_pageHaupt->currentIndex();
  // Only the Files and Folders pages offer commands. On any other page even Mark All is not
  // offered.
  if (page != pgFiles && page != pgFolders) return false;
  const PanelId id = currentToolPanel();
  if (command == m_actMarkAll) return true;
  if (command == m_actRename) return id == PanelId::FileRename01 || id == PanelId::FolderRename01;
  if (command == m_actAttributes) return id == PanelId::FileAttributes01 || id == PanelId::FileAttributes02;
  if (command == m_actSort) {
    const SortsFiles* sorter = capability<SortsFiles>(id);
    // On a rename page Sort is offered only when that panel has SortsFiles and reports canSortNow.
    // A panel that has not been made yields a null capability, so nothing is offered.
    return id == PanelId::FileSorting01 || (sorter && sorter->canSortNow());
  }
  return false;
}

// The Actions menu stays in place; a command is enabled when the page offers
// it and the panel on the page has the operation.
void TFormHaupt::updateActions() {
  const PanelId id = currentToolPanel();
  // Each command needs both the page's offer and the matching capability. On the sort page with
  // its panel not made yet, Sort stays disabled.
  m_actRename->setEnabled(pageOffers(m_actRename) &&
                          (capability<RenamesFiles>(id) != nullptr || capability<RenamesFolders>(id) != nullptr));
  m_actAttributes->setEnabled(pageOffers(m_actAttributes) && capability<ChangesAttributes>(id) != nullptr);
  m_actSort->setEnabled(pageOffers(m_actSort) && capability<SortsFiles>(id) != nullptr);
  m_actMarkAll->setEnabled(pageOffers(m_actMarkAll));
  // Preview exists only on the rename pages, and its checked state mirrors what the panel reports.
  const HasPreview* preview = pageOffers(m_actRename) ? capability<HasPreview>(id) : nullptr;
  m_actPreview->setEnabled(preview != nullptr);
  m_actPreview->setChecked(preview && preview->PreviewActive());
}

void TFormHaupt::previewClick(bool on) {
  if (!pageOffers(m_actRename)) return;
  if (auto* p = capability<HasPreview>(currentToolPanel())) p->SetPreviewActive(on);
  // Re-reading the panel afterwards makes the checked state follow the panel rather than the
  // click.
  updateActions();
}

void TFormHaupt::renameClick() {
  const PanelId id = currentToolPanel();
  // The main page picks the interface: the Files page calls RenamesFiles, the Folders page calls
  // RenamesFolders.
  if (m_pageHaupt->currentIndex() == pgFiles) {
    if (auto* p = capability<RenamesFiles>(id)) p->RenameFiles();
  } else if (m_pageHaupt->currentIndex() == pgFolders) {
    if (auto* p = capability<RenamesFolders>(id)) p->RenameFolders();
  }
}

void TFormHaupt::attributesClick() {
  const int page = m_pageHaupt->currentIndex();
  if (page != pgFiles && page != pgFolders) return;
  if (auto* p = capability<ChangesAttributes>(currentToolPanel())) p->ChangeAttributes();
}

void TFormHaupt::sortClick() {
  if (m_pageHaupt->currentIndex() != pgFiles) return;
  // canSortNow is checked again at click time, so a Sort triggered from the context menu also
  // respects the panel's current state.
  if (auto* p = capability<SortsFiles>(currentToolPanel()); p && p->canSortNow()) p->SortFiles();
}

ExplorerPane* TFormHaupt::activePane() const {
  // Each pane is compared as an ExplorerInterface with m_activeList. The result is null while no
  // pane is active, for example before any list has been used.
  for (ExplorerPane* p : m_panes)
    if (static_cast<ExplorerInterface*>(p) == m_activeList) return p;
  return nullptr;
}

void TFormHaupt::MarkAll() {
  ExplorerPane* pane = activePane();
  if (!pane) return;
  // The flag tells markAll whether the Folders page is the one shown.
  pane->markAll(m_pageHaupt->currentIndex() == pgFolders);
}

}  // namespace vantorim::gui
