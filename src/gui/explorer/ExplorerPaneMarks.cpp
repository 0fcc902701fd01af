#include "gui/explorer/ExplorerPane.h"

#include "core/app/ExplorerRules.h"
#include "core/platform/NativePath.h"

#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>

// The marks of the explorer list: read as row ranges, set by path, kept over a
// reset of the list and over a pause for a run that changes many files.

namespace vantorim::gui {

void ExplorerPane::keepMarksOverReset() {
  if (m_kept || !m_selection->hasSelection()) return;
  KeptMarks kept;
  kept.byEntry = m_model->resetKeepsEntries();
  if (kept.byEntry) {
    for (const QItemSelectionRange& r : m_selection->selection())
      for (int row = r.top(); row <= r.bottom() && row < m_model->rows(); ++row) kept.entries.push_back(m_model->entryAt(row));
    const QModelIndex c = m_selection->currentIndex();
    if (c.isValid() && c.row() < m_model->rows()) kept.current = m_model->entryAt(c.row());
  } else {
    kept.paths = selectedPaths();
  }
  m_kept = std::move(kept);
}

void ExplorerPane::restoreMarksAfterReset() {
  if (!m_kept) return;
  const KeptMarks kept = std::move(*m_kept);
  m_kept.reset();
  if (!kept.byEntry) {
    markPaths(kept.paths);
    return;
  }
  std::vector<int> rows;
  rows.reserve(kept.entries.size());
  for (const std::uint32_t e : kept.entries)
    if (const int row = m_model->rowOfEntry(e); row >= 0) rows.push_back(row);
  m_selection->select(rowSelection(std::move(rows)), QItemSelectionModel::ClearAndSelect);
  if (kept.current >= 0)
    if (const int row = m_model->rowOfEntry(std::uint32_t(kept.current)); row >= 0)
      m_selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
  // The marked items come in a new order, which the panels take as the order to work in.
  requestRefresh(true);
}

void ExplorerPane::applyRestore() {
  if (!m_restore) return;
  const Restore r = std::move(*m_restore);
  m_restore.reset();
  markPaths(r.marks);
  currentView()->verticalScrollBar()->setValue(r.vscroll);
  currentView()->horizontalScrollBar()->setValue(r.hscroll);
}

QModelIndexList ExplorerPane::markedRows() const {
  // A row counts as marked when any of its cells is selected. The selection is
  // read as ranges: listing every selected cell of 100 000 rows took seconds.
  const QModelIndex root = m_listView->rootIndex();
  std::vector<int> rows;
  for (const QItemSelectionRange& r : m_selection->selection()) {
    if (r.parent() != root) continue;
    for (int row = r.top(); row <= r.bottom(); ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QModelIndexList out;
  out.reserve(qsizetype(rows.size()));
  for (int row : rows) out << m_model->index(row, 0, root);
  return out;
}

QItemSelection ExplorerPane::rowSelection(std::vector<int> rows) const {
  // Neighbouring rows become one range; one range per row made selecting all
  // rows of a large folder take minutes.
  const QModelIndex root = m_listView->rootIndex();
  const int lastColumn = m_model->columnCount(root) - 1;
  std::sort(rows.begin(), rows.end());
  QItemSelection sel;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
    sel.append(QItemSelectionRange(m_model->index(rows[i], 0, root), m_model->index(rows[j], lastColumn, root)));
    i = j + 1;
  }
  return sel;
}

std::vector<std::pair<int, int>> ExplorerPane::markedRanges() const {
  // A row counts as marked when any of its cells is selected; overlapping and
  // neighbouring ranges are joined.
  std::vector<std::pair<int, int>> ranges;
  for (const QItemSelectionRange& r : m_selection->selection())
    if (!r.parent().isValid()) ranges.emplace_back(r.top(), std::min(r.bottom(), m_model->rows() - 1));
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> joined;
  for (const auto& r : ranges) {
    if (r.first > r.second) continue;
    if (!joined.empty() && r.first <= joined.back().second + 1) joined.back().second = std::max(joined.back().second, r.second);
    else joined.push_back(r);
  }
  return joined;
}

QList<MarkedItem> ExplorerPane::markedItems() const {
  if (m_pausedMarks) return *m_pausedMarks;
  if (m_markCache && m_markCacheFolder == m_folder) return *m_markCache;
  QList<MarkedItem> items;
  // Marked rows are children of the shown folder: its path and the name's
  // bytes make the item's path, decoded once.
  QByteArray path = platform::nativePath(m_folder);
  const qsizetype base = path.size();
  for (const auto& [top, bottom] : markedRanges()) {
    items.reserve(items.size() + (bottom - top + 1));
    for (int row = top; row <= bottom; ++row) {
      path.truncate(base);
      path.append(m_model->nameBytes(row));
      const bool folder = m_model->isDir(row);
      QString item = platform::pathFromNative(path);
      items.append({item, folder ? app::countsAsFile(true, item.mid(m_folder.size())) : true});
    }
  }
  m_markCache = items;
  m_markCacheFolder = m_folder;
  return items;
}

QStringList ExplorerPane::selectedPaths() const {
  QStringList paths;
  for (const MarkedItem& m : markedItems()) paths << m.path;
  return paths;
}

QString ExplorerPane::firstSelectedPath() const {
  const QModelIndex root = m_listView->rootIndex();
  int first = -1;
  for (const QItemSelectionRange& r : m_selection->selection())
    if (r.parent() == root && (first < 0 || r.top() < first)) first = r.top();
  return first < 0 || first >= m_model->rows() ? QString() : m_model->filePath(first);
}

QString ExplorerPane::focusedPath() const {
  const QModelIndex c = m_selection->currentIndex();
  if (c.isValid() && m_selection->isSelected(c.siblingAtColumn(0)))
    return m_model->filePath(c.row());
  const QList<MarkedItem> items = markedItems();
  return items.isEmpty() ? QString() : items.first().path;
}

void ExplorerPane::beginUpdate() {
  // For a run that changes many files: neither follow the changes row by row
  // nor repaint; endUpdate() reads the folder once.
  if (m_updateDepth++ == 0) {
    // The marks, the scroll position and the marked items as the panels read
    // them are kept for the pause. The list lets go of its model: a model that
    // still holds the folder re-sorts and re-reads it while the run renames
    // its files, which held the window for seconds in the middle of a run.
    m_pausedMarks = markedItems();
    Restore restore;
    for (const MarkedItem& m : std::as_const(*m_pausedMarks)) restore.marks << m.path;
    restore.vscroll = currentView()->verticalScrollBar()->value();
    restore.hscroll = currentView()->horizontalScrollBar()->value();
    currentView()->setUpdatesEnabled(false);
    m_kept.reset();
    m_model->release();  // holds no folder until the pause ends
    m_restore = std::move(restore);
  }
}

void ExplorerPane::endUpdate() {
  if (m_updateDepth > 0 && --m_updateDepth == 0) {
    currentView()->setUpdatesEnabled(true);
    rebuild();  // with a fresh model, which watches the folder again
  }
}

void ExplorerPane::rebuild() {
  // The marks named while the list was paused (a run's new names), else the
  // ones it had; both are taken once the folder has been read again.
  Restore restore;
  if (m_restore) {
    restore = *m_restore;
  } else {
    restore.marks = selectedPaths();
    restore.vscroll = currentView()->verticalScrollBar()->value();
    restore.hscroll = currentView()->horizontalScrollBar()->value();
  }
  if (m_marksAfterPause) restore.marks = std::move(*m_marksAfterPause);
  m_marksAfterPause.reset();
  m_pausedMarks.reset();
  const QString folder = m_folder;
  m_kept.reset();
  if (!setRoot(folder)) m_model->release();
  m_restore = std::move(restore);
}

void ExplorerPane::setMarkedPaths(const QStringList& paths) {
  if (m_updateDepth > 0) {
    // Paused for a run: the model still holds the old names. These marks are
    // taken when the folder has been read again at the end of the pause.
    m_marksAfterPause = paths;
    return;
  }
  m_restore.reset();
  markPaths(paths);
}

void ExplorerPane::markPaths(const QStringList& paths) {
  if (!m_model->loaded() && !m_model->folder().isEmpty()) {
    // The folder is still being read: the marks are set once it is.
    Restore restore;
    restore.marks = paths;
    restore.vscroll = currentView()->verticalScrollBar()->value();
    restore.hscroll = currentView()->horizontalScrollBar()->value();
    m_restore = std::move(restore);
    return;
  }
  // Paths in the shown folder are found by one pass over its rows, comparing
  // the names' bytes.
  QSet<QByteArray> names;
  for (const QString& path : paths) {
    QString p = path;
    if (p.size() > 1 && p.endsWith('/')) p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    if (slash >= 0 && QStringView(p).left(slash + 1) == m_folder) names.insert(platform::nativePath(p.mid(slash + 1)));
  }
  std::vector<int> rows;
  for (int r = 0, n = m_model->rows(); r < n && !names.isEmpty(); ++r)
    if (names.remove(m_model->nameBytes(r).toByteArray())) rows.push_back(r);
  m_selection->select(rowSelection(std::move(rows)), QItemSelectionModel::ClearAndSelect);
  flushRefresh();  // whoever set the marks sees the status bar and the panels follow at once
}

void ExplorerPane::markAll(bool foldersPage) {
  std::vector<int> rows;
  const int n = m_model->rows();
  rows.reserve(std::size_t(n));
  for (int r = 0; r < n; ++r) {
    // Only a folder's name matters (a folder named *.zip counts as a file).
    const bool folder = m_model->isDir(r);
    if (app::markAllSelects(folder, folder ? m_model->fileName(r) : QString(), foldersPage)) rows.push_back(r);
  }
  m_restore.reset();
  m_selection->select(rowSelection(std::move(rows)), QItemSelectionModel::ClearAndSelect);
  flushRefresh();
  focusList();
}

}  // namespace vantorim::gui
