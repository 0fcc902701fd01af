/*
 * Shows search results in a sortable multi-column tree view over SearchResultModel and acts on the
 * selected rows. The actions are copy or cut to the clipboard, moving to the trash, desktop
 * shortcuts, dragging out, properties, and opening with the desktop's program. The search feeds
 * rows through addFound or addResults and makes them visible with commitResults or
 * focusFirstResult. Each path-based action first collects paths in display order through
 * selectedPaths. Texts are looked up per language under one context and re-applied when the
 * language changes. Cut paths are held both here and in the model, which greys them.
 */
#include "gui/app/SearchResultList.h"

#include "core/app/ExplorerRules.h"
#include "core/app/NameFilter.h"
#include "core/fileops/ExplorerChanges.h"
#include "core/platform/FileOps.h"
#include "core/platform/SpecialFolders.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace vantorim::gui {

namespace {
// Context name under which every tr2 text is looked up.
constexpr char kContext[] = "SearchResultList";
using Col = SearchResultModel::Column;
}  // namespace

SearchResultList::SearchResultList(QWidget* parent) : QTreeView(parent), m_model(new SearchResultModel(this)) {
  setObjectName(QStringLiteral("VirtualExplorerListviewEx03"));
  setModel(m_model);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSortingEnabled(true);
  sortByColumn(-1, Qt::AscendingOrder);  // found order until the user sorts
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setAllColumnsShowFocus(true);
  // Widths in pixels, given by model column. moveSection below changes only the visual order, not
  // these indexes.
  header()->resizeSection(Col::ColName, 220);
  header()->resizeSection(Col::ColFolder, 200);
  header()->resizeSection(Col::ColSize, 80);
  header()->resizeSection(Col::ColType, 120);
  header()->resizeSection(Col::ColMetadata, 220);
  // The values that matched stand beside the name; the column is shown only
  // by a search with metadata criteria.
  header()->moveSection(Col::ColMetadata, Col::ColFolder);
  setColumnHidden(Col::ColMetadata, true);
  setEnabled(false);  // inactive until a search fills it
  // Double click (or Enter) opens an item with the program the desktop gives it.
  connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    // pathAt gives an empty path for a row outside the model, and nothing is opened then.
    const QString path = m_model->pathAt(index.row());
    if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  });
  retranslate();
}

QString SearchResultList::tr2(const char* source) const { return common::langText(m_language, kContext, source); }

void SearchResultList::retranslate() {
  // Six headers in model column order. The second argument is the text the Type column shows for
  // folders.
  m_model->setHeaders({tr2("Name"), tr2("In Folder"), tr2("Size"), tr2("Type"), tr2("Modified"), tr2("Metadata")},
                      tr2("Folder"));
}

void SearchResultList::setLanguage(app::TLanguage language) {
  // Same language: nothing is translated again.
  if (language == m_language) return;
  m_language = language;
  retranslate();
}

void SearchResultList::clearResults() {
  m_model->clear();
  m_cut.clear();
  // The metadata column hides again; addFound shows it once the model reports metadata.
  setColumnHidden(Col::ColMetadata, true);
}

void SearchResultList::addResults(const QStringList& paths) {
  setEnabled(true);
  // The model reads these paths from the disk and commits them at once.
  m_model->addPaths(paths);
}

void SearchResultList::addFound(const QList<search::TFileInfo>& batch) {
  // An empty batch leaves the list as it was, which is disabled before the first result.
  if (batch.isEmpty()) return;
  setEnabled(true);
  m_model->add(batch);
  if (m_model->hasMetadata() && isColumnHidden(Col::ColMetadata)) setColumnHidden(Col::ColMetadata, false);
}

void SearchResultList::commitResults() { m_model->commit(); }

int SearchResultList::resultCount() const { return m_model->count(); }

void SearchResultList::focusFirstResult() {
  // Commits first, because rowCount counts only committed rows. A list that already has focus
  // keeps its current item.
  m_model->commit();
  if (m_model->rowCount() == 0 || hasFocus()) return;
  setFocus(Qt::OtherFocusReason);
  const QModelIndex first = m_model->index(0, 0);
  setCurrentIndex(first);
  selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SearchResultList::setStatusText(const QString& text) {
  if (m_status) m_status->setText(text);
}

QStringList SearchResultList::selectedPaths() const {
  QModelIndexList rows = selectionModel()->selectedRows(Col::ColName);
  // selectedRows follows the order in which rows were selected; sorting by row gives the paths in
  // display order.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList paths;
  for (const QModelIndex& i : rows) paths << m_model->pathAt(i.row());
  return paths;
}

QList<MarkedItem> SearchResultList::markedItems() const {
  // Kind and name come from the results; asking the disk for each marked
  // path held the window for a third of a second with 100 000 marked.
  QModelIndexList rows = selectionModel()->selectedRows(Col::ColName);
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<MarkedItem> items;
  items.reserve(rows.size());
  for (const QModelIndex& i : rows) {
    const QString path = m_model->pathAt(i.row());
    // The name is the text after the last '/'. With no '/', lastIndexOf gives -1, so the whole
    // path is used.
    items.append({path, app::countsAsFile(m_model->isFolderAt(i.row()), path.mid(path.lastIndexOf('/') + 1))});
  }
  return items;
}

QString SearchResultList::focusedPath() const {
  const QModelIndex c = currentIndex();
  // The current row counts only when it is selected. Otherwise the first selected row in display
  // order is used, or an empty path when nothing is selected.
  if (c.isValid() && selectionModel()->isRowSelected(c.row(), {}))
    return m_model->pathAt(c.row());
  const QStringList paths = selectedPaths();
  return paths.isEmpty() ? QString() : paths.first();
}

void SearchResultList::setMarkedPaths(const QStringList& paths) {
  const QSet<QString> wanted(paths.begin(), paths.end());
  // Commits so pending rows can be marked too. Whole rows are selected and any earlier selection
  // is cleared, so paths missing from the list simply stay unselected.
  m_model->commit();
  QItemSelection sel;
  for (int r = 0; r < m_model->rowCount(); ++r)
    if (wanted.contains(m_model->pathAt(r))) sel.select(m_model->index(r, 0), m_model->index(r, Col::ColCount - 1));
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void SearchResultList::markCut(const QStringList& paths) {
  // The new set replaces the old one. A plain copy passes an empty list, which clears every cut
  // mark.
  m_cut = QSet<QString>(paths.begin(), paths.end());
  m_model->setCut(m_cut);
}

void SearchResultList::copySelection(bool cut) {
  const QStringList paths = selectedPaths();
  if (paths.isEmpty()) return;
  QApplication::clipboard()->setMimeData(makeFileMimeData(paths, cut));
  markCut(cut ? paths : QStringList());
}

void SearchResultList::deleteSelection() {
  QStringList paths = selectedPaths();
  if (paths.isEmpty()) return;
  // Sorted by path for the trash call. The question counts every selected item.
  paths.sort();
  const QString question = tr2("Do you want to move these %1 items to the trash?").arg(paths.size());
  if (common::LangMessageDlg(question, common::mtConfirmation, {common::mbYes, common::mbNo}, m_language) !=
      common::mrYes)
    return;
  // One run of the explorer in the journal: undo brings the items back.
  QStringList failures;
  const QSet<QString> gone(paths.begin(), paths.end());
  const fileops::ExplorerRunResult trashed = fileops::trashItems(paths);
  if (trashed.refused || trashed.stoppedByJournal) failures << trashed.error;
  for (const common::ItemFailure& f : trashed.failures)
    failures << QFileInfo(f.oldPath).fileName() + QStringLiteral(": ") + f.reason;
  // The list shows what the search found; trashed items leave it.
  QSet<QString> removed;
  // Only paths that no longer exist leave the list, so items the trash refused stay visible.
  // Failures are shown afterwards with file name and reason.
  for (const QString& p : gone)
    if (!QFileInfo::exists(p)) removed.insert(p);
  m_model->removePaths(removed);
  if (!failures.isEmpty())
    common::LangMessageDlg(failures.join('\n'), common::mtError, {common::mbOK}, m_language);
}

void SearchResultList::linkSelection() {
  const QStringList paths = selectedPaths();
  if (paths.isEmpty()) return;
  const QString question =
      tr2("It isn`t possible to create shortcuts here.\r\nDo you want to create shortcuts on the desktop instead ?")
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (common::LangMessageDlg(question, common::mtConfirmation, {common::mbYes, common::mbNo}, m_language) !=
      common::mrYes)
    return;
  const QString desktop = platform::specialFolderPath(platform::SpecialFolder::Desktop);
  // With no desktop folder, or one that cannot be created, the action ends without a message.
  if (desktop.isEmpty() || !QDir().mkpath(desktop)) return;
  QStringList failures;
  for (const QString& p : paths)  // an item whose 21 names are all taken is skipped
    if (writeShortcut(desktop, p, m_language) == ShortcutResult::Failed) failures << QFileInfo(p).fileName();
  if (!failures.isEmpty())
    common::LangMessageDlg(tr2("These shortcuts could not be created:") + QStringLiteral("\n") + failures.join('\n'),
                           common::mtError, {common::mbOK}, m_language);
}

void SearchResultList::selectOnKeyboardEntry() {
  // Skipped while the list holds the mouse grab, while the list is empty, and when a selection
  // already exists.
  if (!hasFocus() || QWidget::mouseGrabber() == this || m_model->rowCount() == 0) return;
  if (!selectionModel()->selectedRows().isEmpty()) return;
  QModelIndex c = currentIndex();
  if (!c.isValid()) c = m_model->index(0, 0);
  selectionModel()->select(c, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  setCurrentIndex(c);
}

void SearchResultList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    event->accept();  // the results are what the search found; nothing is re-read
    return;
  }
  if (event->matches(QKeySequence::Copy)) return copySelection(false);
  if (event->matches(QKeySequence::Cut)) return copySelection(true);
  if (event->matches(QKeySequence::Paste)) return;  // accepted and ignored
  if (event->key() == Qt::Key_Delete) return deleteSelection();
  QTreeView::keyPressEvent(event);
}

void SearchResultList::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  // Deferred to the event loop so it runs after the view's own focus handling. Mouse focus is left
  // out.
  if (event->reason() != Qt::MouseFocusReason) QTimer::singleShot(0, this, [this] { selectOnKeyboardEntry(); });
}

void SearchResultList::contextMenuEvent(QContextMenuEvent* event) {
  // Right-clicking an already selected row keeps a multi-row selection. Clicking empty space
  // leaves the selection unchanged.
  const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
  if (at.isValid() && !selectionModel()->isRowSelected(at.row(), {}))  // right click selects
    selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // Every action in the menu is disabled when nothing is selected.
  const bool any = !selectedPaths().isEmpty();
  QMenu menu(this);
  menu.addAction(QIcon::fromTheme("edit-cut"), tr2("Cu&t"), this, [this] { copySelection(true); })->setEnabled(any);
  menu.addAction(QIcon::fromTheme("edit-copy"), tr2("&Copy"), this, [this] { copySelection(false); })->setEnabled(any);
  menu.addSeparator();
  menu.addAction(tr2("Create &Shortcut"), this, [this] { linkSelection(); })->setEnabled(any);
  menu.addAction(QIcon::fromTheme("user-trash"), tr2("&Delete"), this, [this] { deleteSelection(); })->setEnabled(any);
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("document-properties"), tr2("P&roperties"), this, [this] {
    // Properties apply to focusedPath only, not to every selected item.
    showItemProperties(focusedPath(), m_language);
  })->setEnabled(any);
  menu.exec(event->globalPos());
}

void SearchResultList::startDrag(Qt::DropActions actions) {
  const QStringList paths = selectedPaths();
  if (paths.isEmpty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(makeFileMimeData(paths, false));
  // Only copy, move and link are offered, with copy as the default. The mime data is never marked
  // as cut here.
  drag->exec(actions & (Qt::CopyAction | Qt::MoveAction | Qt::LinkAction), Qt::CopyAction);
}

}  // namespace vantorim::gui
