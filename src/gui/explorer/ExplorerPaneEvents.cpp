/*
 * Routes user input on the explorer pane's list, report and tree views through one event filter,
 * which checks which view or viewport each event came from. Drag and drop is decided here:
 * dropFolderAt picks the target folder under the cursor, Shift asks for a move, and dropInto does
 * the work while the view is only told of a copy. Keys pass through handleNavigationKey for
 * Alt+arrow history moves first, then reach list- or tree-specific actions, and Return reaches
 * activate, which enters folders or opens files. The two context menus bind their actions to this
 * pane's clipboard, trash, rename and properties methods. Mouse moves over the list emit
 * itemHovered, and a release there emits clicked.
 */
#include "gui/explorer/ExplorerPane.h"
#include "gui/explorer/ExplorerPaneSupport.h"

#include "core/app/ExplorerRules.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeView>
#include <QUrl>

// What the explorer pane does with the user's input: drops, mouse moves over
// the list, keys, double clicks and the context menus of the list and the tree.

namespace vantorim::gui {

// In the tree, the folder under the point, or empty when there is none, so a drop on blank tree
// space is refused. In the list or report, a folder row under the point, else the shown folder
// m_folder, so a drop on a file or on blank space goes into the current folder.
QString ExplorerPane::dropFolderAt(QObject* viewport, const QPoint& pos) const {
  if (viewport == m_tree->viewport()) {
    const QModelIndex i = m_tree->indexAt(pos);
    return i.isValid() ? m_treeModel->filePath(i) : QString();
  }
  // Any viewport other than the tree's and the report's is taken to be the list's.
  const QAbstractItemView* view = viewport == m_reportView->viewport() ? static_cast<QAbstractItemView*>(m_reportView)
                                                                        : m_listView;
  const QModelIndex i = view->indexAt(pos);
  if (i.isValid() && m_model->isDir(i.row())) return m_model->filePath(i.row());
  return m_folder;
}

// Returns true when the key was used. Only Alt on its own counts, so Alt+Shift+Left falls through
// to the caller.
bool ExplorerPane::handleNavigationKey(QObject* watched, const QKeyEvent* key) {
  if (key->modifiers() == Qt::AltModifier) {
    if (key->key() == Qt::Key_Left) {
      goBack();
      return true;
    }
    if (key->key() == Qt::Key_Right) {
      goForward();
      return true;
    }
    if (key->key() == Qt::Key_Up) {
      goUp();
      return true;
    }
  }
  // Marking every folder of the tree is of no use and slow on a large tree.
  if (watched == m_tree && key->matches(QKeySequence::SelectAll)) return true;
  return false;
}

void ExplorerPane::activate(const QModelIndex& index) {
  // An index past the model's rows is ignored.
  if (!index.isValid() || index.row() >= m_model->rows()) return;
  const QString path = m_model->filePath(index.row());
  // A folder whose name app::countsAsFile treats as a file is opened with the desktop's handler
  // instead of being entered.
  if (m_model->isDir(index.row()) && !app::countsAsFile(true, m_model->fileName(index.row()))) {
    setRoot(path);
    return;
  }
  // fileUrl carries the path's real bytes, so names that are not UTF-8 still open.
  QDesktopServices::openUrl(explorer::fileUrl(path));
}

void ExplorerPane::showContextMenu(const QPoint& globalPos) {
  QMenu menu(this);
  // Program commands, when that callback is set, head the menu above the file commands.
  if (addProgramCommands) addProgramCommands(&menu, this);
  // Cut, Copy, Delete, Rename and Properties are disabled when no row is marked. Paste depends
  // only on the clipboard holding URLs.
  const bool any = !markedRows().isEmpty();
  QAction* cut = menu.addAction(QIcon::fromTheme("edit-cut"), tr2("Cu&t"), this, [this] { copyToClipboard(true); });
  QAction* copy = menu.addAction(QIcon::fromTheme("edit-copy"), tr2("&Copy"), this, [this] { copyToClipboard(false); });
  QAction* paste = menu.addAction(QIcon::fromTheme("edit-paste"), tr2("&Paste"), this, [this] { pasteFromClipboard(); });
  cut->setEnabled(any);
  copy->setEnabled(any);
  paste->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasUrls());
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("user-trash"), tr2("&Delete"), this, [this] { deleteToTrash(); })->setEnabled(any);
  menu.addAction(tr2("Rena&me"), this, [this] { renameCurrent(); })->setEnabled(any);
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("document-properties"), tr2("P&roperties"), this, [this] { showProperties(); })
      ->setEnabled(any);
  menu.exec(globalPos);
}

// These actions act on the clicked folder, captured by its path, not on the tree's selection. A
// click beside any item shows no menu.
void ExplorerPane::showTreeContextMenu(const QModelIndex& index, const QPoint& globalPos) {
  if (!index.isValid()) return;
  const QString folder = m_treeModel->filePath(index);
  QMenu menu(this);
  menu.addAction(QIcon::fromTheme("folder-new"), tr2("New &Folder"), this, [this, folder] { createFolderIn(folder); });
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("edit-cut"), tr2("Cu&t"), this,
                 [this, folder] { copyToClipboard({folder}, true); });
  menu.addAction(QIcon::fromTheme("edit-copy"), tr2("&Copy"), this,
                 [this, folder] { copyToClipboard({folder}, false); });
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("user-trash"), tr2("&Delete"), this, [this, folder] { trashPaths({folder}); });
  const QPersistentModelIndex item(index);  // the tree may change while the menu is open
  // Starts in-place editing, which ends in FolderTreeModel::setData doing the rename.
  menu.addAction(tr2("Rena&me"), this, [this, item] {
    if (item.isValid()) m_tree->edit(item);
  });
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("document-properties"), tr2("P&roperties"), this,
                 [this, folder] { showItemProperties(folder, m_language); });
  menu.exec(globalPos);
}

bool ExplorerPane::eventFilter(QObject* watched, QEvent* event) {
  // The filter can be called before the views exist, and then leaves events to the widget.
  if (!m_listView || !m_reportView) return QWidget::eventFilter(watched, event);  // still being built
  // Drops are done here, by the modifier rules, never by the models on their own.
  const bool dropTarget = watched == m_listView->viewport() || watched == m_reportView->viewport() ||
                          watched == m_tree->viewport();
  // Both DragEnter and DragMove are accepted only with URLs and a non-empty target folder.
  // Returning true keeps the views' own drag handling from running.
  if (dropTarget && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    auto* drag = static_cast<QDropEvent*>(event);
    const bool ok = drag->mimeData()->hasUrls() &&
                    !dropFolderAt(watched, drag->position().toPoint()).isEmpty();
    if (ok) {
      drag->setDropAction(drag->modifiers() & Qt::ShiftModifier ? Qt::MoveAction : Qt::CopyAction);
      drag->accept();
    } else {
      drag->ignore();
    }
    return true;
  }
  if (dropTarget && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    // This may be empty for blank tree space, and dropInto then decides what happens.
    const QString folder = dropFolderAt(watched, drop->position().toPoint());
    // Reported as a copy: the source view must not remove rows on its own.
    if (dropInto(drop->mimeData(), folder, drop->modifiers())) {
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
    } else {
      drop->ignore();
    }
    return true;
  }
  // Not consumed: a mouse move still falls through to the checks below. Folders report an empty
  // path with true, so a hover over a folder differs from one off every item.
  if ((watched == m_listView->viewport() || watched == m_reportView->viewport()) &&
      event->type() == QEvent::MouseMove) {
    const QAbstractItemView* view = watched == m_reportView->viewport() ? static_cast<QAbstractItemView*>(m_reportView)
                                                                          : m_listView;
    const QModelIndex i = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (!i.isValid()) {
      emit itemHovered(QString(), false);
    } else {
      emit itemHovered(m_model->isDir(i.row()) ? QString() : m_model->filePath(i.row()), true);
    }
  }
  if (watched == m_tree || watched == m_tree->viewport()) {
    const QEvent::Type t = event->type();
    // Any press, wheel turn or key in the tree turns m_treeFollow off.
    if (t == QEvent::MouseButtonPress || t == QEvent::Wheel || t == QEvent::KeyPress) m_treeFollow = false;
    // A right click opens the folder's menu without going into the folder.
    if (watched == m_tree->viewport() && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
      return true;
    if (watched == m_tree && t == QEvent::KeyPress && handleNavigationKey(watched, static_cast<QKeyEvent*>(event)))
      return true;
    // Delete in the tree trashes the current folder, and the key is consumed even when no folder
    // is current.
    if (watched == m_tree && t == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      const QModelIndex c = m_tree->currentIndex();
      if (c.isValid()) trashPaths({m_treeModel->filePath(c)});
      return true;
    }
    // Every other tree event goes back to the tree itself and never reaches the list checks below.
    return false;
  }
  // A click anywhere in the list, also beside the items, hands the list over.
  if ((watched == m_listView->viewport() || watched == m_reportView->viewport()) &&
      event->type() == QEvent::MouseButtonRelease) {
    Q_EMIT clicked(this);
    // Not consumed, so the view still handles the release as usual.
    return false;
  }
  if ((watched == m_listView || watched == m_reportView) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (handleNavigationKey(watched, key)) return true;
    if (key->key() == Qt::Key_Delete) {
      deleteToTrash();
      return true;
    }
    if (key->key() == Qt::Key_F2) {
      renameCurrent();
      return true;
    }
    if (key->key() == Qt::Key_Backspace) {
      goUp();
      return true;
    }
    // Copy, cut and paste are matched by the platform's key sequences, not by fixed keys.
    if (key->matches(QKeySequence::Copy)) { copyToClipboard(false); return true; }
    if (key->matches(QKeySequence::Cut)) { copyToClipboard(true); return true; }
    if (key->matches(QKeySequence::Paste)) { pasteFromClipboard(); return true; }
    // Return and Enter act on the current row, whether or not it is marked.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const QModelIndex c = m_selection->currentIndex();
      if (c.isValid()) activate(c);
      return true;
    }
  }
  // Events on other objects, and unhandled list events, get the default handling.
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantorim::gui
