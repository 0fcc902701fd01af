#include "gui/explorer/ExplorerPane.h"
#include "gui/explorer/ExplorerPaneSupport.h"
#include "gui/explorer/ExplorerDelegate.h"

#include "core/app/ExplorerRules.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"
#include "core/platform/SpecialFolders.h"
#include "gui/explorer/ThumbnailCache.h"
#include "gui/common/DialogService.h"
#include "gui/common/SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

// The explorer pane's folder, history, view styles and status bar; the pane is
// built in ExplorerPaneBuild.cpp, its marks are kept in ExplorerPaneMarks.cpp,
// mouse, keys, drops and menus are handled in ExplorerPaneEvents.cpp and the
// file commands are in ExplorerFileOps.cpp.

namespace vantorim::gui {

namespace {
using explorer::paneText;
using explorer::withSlash;
}  // namespace

QString ExplorerPane::tr2(const char* source) const { return paneText(m_language, source); }

void ExplorerPane::openSpecialFolder(platform::SpecialFolder folder) {
  const QString path = platform::specialFolderPath(folder);
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isDir()) {
    // Never made behind the user's back: many desktops have no such folder on purpose.
    const QString question = tr2("The folder \"%1\" does not exist. Create it?").arg(path);
    if (common::LangMessageDlg(question, common::mtConfirmation, {common::mbYes, common::mbNo}, m_language) !=
        common::mrYes)
      return;
    if (!QDir().mkpath(path)) {
      common::LangMessageDlg(tr2("The folder could not be created."), common::mtError, {common::mbOK}, m_language);
      return;
    }
  }
  setRoot(path);
}

void ExplorerPane::retranslate() {
  for (QAction* a : m_specialBar->actions()) {
    const QByteArray name = a->data().toString().toLatin1();
    a->setToolTip(tr2(name.constData()));
    a->setStatusTip(a->toolTip());
  }
  const char* viewHints[5] = {QT_TRANSLATE_NOOP("ExplorerPane", "Large icons"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "Small icons"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "List"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "Details"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "Thumbnails")};
  for (int i = 0; i < 5; ++i) {
    m_viewButtons[i]->setToolTip(tr2(viewHints[i]));
    m_viewButtons[i]->setStatusTip(m_viewButtons[i]->toolTip());
  }
  m_model->setHeaderTexts({tr2("Name"), tr2("Size"), tr2("Type"), tr2("Modified"), tr2("Attributes")});
  updateStatusBar();
}

void ExplorerPane::setLanguage(app::TLanguage language) {
  if (language == m_language) return;
  m_language = language;
  m_combo->setLanguage(language);
  retranslate();
}

void ExplorerPane::onFolderLoaded(const QString& folder) {
  if (folder != m_folder) return;
  fitListColumn();
  updateStatusBar();
  queueAllThumbnails();
  applyRestore();
}

void ExplorerPane::setShowHidden(bool on) {
  if (on == m_showHidden) return;
  m_showHidden = on;
  m_model->setShowHidden(on);
  m_treeModel->setShowHidden(on);
}

void ExplorerPane::setFoldersOnly(bool on) {
  if (on == m_foldersOnly) return;
  m_foldersOnly = on;
  m_model->setFoldersOnly(on);
}

QAbstractItemView* ExplorerPane::currentView() const {
  return m_style == ViewStyle::Report ? static_cast<QAbstractItemView*>(m_reportView) : m_listView;
}

void ExplorerPane::setViewStyle(ViewStyle style) {
  m_style = style;
  m_viewButtons[int(style)]->setChecked(true);
  m_model->setThumbnailMode(style == ViewStyle::Thumbs);
  if (style == ViewStyle::Report) {
    m_views->setCurrentWidget(m_reportView);
    return;
  }
  fitListColumn();
  m_views->setCurrentWidget(m_listView);
  m_listView->setItemDelegate(new QStyledItemDelegate(m_listView));
  m_listView->setGridSize(QSize());
  m_listView->setSpacing(0);
  switch (style) {
    case ViewStyle::LargeIcon:
      m_listView->setViewMode(QListView::IconMode);
      m_listView->setFlow(QListView::LeftToRight);  // a flow set before outlives the mode change
      m_listView->setIconSize(QSize(32, 32));
      m_listView->setItemDelegate(new LargeIconDelegate(m_listView));
      m_listView->setGridSize(LargeIconDelegate::cellSize(m_listView->fontMetrics(), 32) + QSize(4, 4));
      break;
    case ViewStyle::SmallIcon:
      m_listView->setViewMode(QListView::ListMode);
      m_listView->setFlow(QListView::LeftToRight);
      m_listView->setIconSize(QSize(16, 16));
      m_listView->setGridSize(QSize(180, 20));
      break;
    case ViewStyle::List:
      m_listView->setViewMode(QListView::ListMode);
      m_listView->setFlow(QListView::TopToBottom);
      m_listView->setIconSize(QSize(16, 16));
      m_listView->setGridSize(QSize(kListColumnWidth, kListRowHeight));
      break;
    case ViewStyle::Thumbs: {
      m_listView->setViewMode(QListView::IconMode);
      m_listView->setFlow(QListView::LeftToRight);
      m_listView->setIconSize(m_look.size);
      m_listView->setItemDelegate(new ThumbnailDelegate(m_listView, &m_look));
      const QSize cell = ThumbnailDelegate(nullptr, &m_look).sizeHint({}, {});
      m_listView->setGridSize(cell + QSize(m_look.spacingX, m_look.spacingY));
      queueAllThumbnails();
      break;
    }
    case ViewStyle::Report: break;
  }
  m_listView->setWrapping(true);
  m_listView->setResizeMode(QListView::Adjust);
  m_listView->setMovement(QListView::Static);
  // A static layout switches dragging and drops off; items still go to other folders.
  m_listView->setDragEnabled(true);
  m_listView->viewport()->setAcceptDrops(true);
}

void ExplorerPane::queueAllThumbnails() {
  if (m_style != ViewStyle::Thumbs || !m_look.loadAllAtOnce) return;
  for (int r = 0, n = m_model->rows(); r < n; ++r) m_model->index(r, 0).data(Qt::DecorationRole);
}

void ExplorerPane::applyThumbnailLook(const ThumbnailLook& look) {
  m_look = look;
  setDetailedHints(look.detailedHints);
  m_thumbs->setThumbnailSize(look.size);
  m_thumbs->setStorage(look.save, look.storageType);
  if (m_style == ViewStyle::Thumbs) setViewStyle(ViewStyle::Thumbs);  // redraw
}

// In the list style all names of a column share one width, as wide as the
// widest name (the view's own cell would cut "Die Band - Zweiter Song.mp3"),
// but never wider than the list itself. The width comes from a bounded sample
// of the names (the longest ones by their number of characters, a few hundred
// of them), so a folder of 100 000 names costs no more than one of 500.
void ExplorerPane::fitListColumn() {
  if (m_style != ViewStyle::List) return;
  constexpr int kSample = 256;
  const QFontMetrics fm = m_listView->fontMetrics();
  // icon, the gaps around it and the delegate's text margins
  const int decoration = m_listView->iconSize().width() + 3 * m_listView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
  const int n = m_model->rows();
  std::vector<std::pair<qsizetype, int>> longest;  // (characters, row)
  longest.reserve(std::size_t(std::min(n, kSample)) + 1);
  const auto shorter = [](const std::pair<qsizetype, int>& a, const std::pair<qsizetype, int>& b) { return a.first > b.first; };
  for (int r = 0; r < n; ++r) {
    const qsizetype length = m_model->nameLength(r);
    if (int(longest.size()) == kSample && length <= longest.front().first) continue;
    longest.emplace_back(length, r);
    std::push_heap(longest.begin(), longest.end(), shorter);
    if (int(longest.size()) > kSample) {
      std::pop_heap(longest.begin(), longest.end(), shorter);
      longest.pop_back();
    }
  }
  int widest = kListColumnWidth;
  for (const auto& [length, row] : longest)
    widest = std::max(widest, fm.horizontalAdvance(m_model->index(row, 0).data().toString()) + decoration);
  widest = std::min(widest, std::max(kListColumnWidth, m_listView->viewport()->width()));
  if (widest != m_listView->gridSize().width()) m_listView->setGridSize(QSize(widest, kListRowHeight));
}

bool ExplorerPane::setRoot(const QString& folder) {
  // By the path's bytes: a folder whose name is not UTF-8 is shown like any other.
  if (folder.isEmpty() || platform::statPathFollowingLinks(folder).kind != platform::EntryKind::Folder) return false;
  QString path = platform::canonicalPath(folder);
  if (path.isEmpty()) path = platform::absolutePath(folder);
  m_thumbs->clearQueue();
  m_kept.reset();
  m_selection->clearSelection();
  const QString before = m_folder;
  m_folder = withSlash(path);
  m_model->setFolder(m_folder);
  fitListColumn();
  if (!m_historyStep && !before.isEmpty() && before != m_folder) {
    m_backHistory.append(before);
    if (m_backHistory.size() > 100) m_backHistory.removeFirst();
    m_forwardHistory.clear();
  }
  m_treeFollow = true;
  showFolderInTree();
  m_restore.reset();
  m_marksChanged = false;  // told right here
  m_refreshTimer->stop();
  updateStatusBar();
  Q_EMIT folderChanged(m_folder);
  Q_EMIT changed(this);
  return true;
}

bool ExplorerPane::goBack() {
  // Folders removed since are skipped.
  while (!m_backHistory.isEmpty()) {
    const QString target = m_backHistory.takeLast();
    const QString from = m_folder;
    m_historyStep = true;
    const bool shown = setRoot(target);
    m_historyStep = false;
    if (shown) {
      m_forwardHistory.append(from);
      return true;
    }
  }
  return false;
}

bool ExplorerPane::goForward() {
  while (!m_forwardHistory.isEmpty()) {
    const QString target = m_forwardHistory.takeLast();
    const QString from = m_folder;
    m_historyStep = true;
    const bool shown = setRoot(target);
    m_historyStep = false;
    if (shown) {
      m_backHistory.append(from);
      return true;
    }
  }
  return false;
}

bool ExplorerPane::goUp() {
  if (m_folder == QLatin1String("/") || m_folder.isEmpty()) return false;
  const QString folder = m_folder.chopped(1);
  return setRoot(folder.left(std::max<qsizetype>(1, folder.lastIndexOf('/'))));
}

void ExplorerPane::showFolderInTree() {
  const QModelIndex t = m_treeModel->index(m_folder.size() > 1 ? m_folder.chopped(1) : m_folder);
  if (!t.isValid()) return;
  const QSignalBlocker block(m_tree->selectionModel());
  m_tree->setCurrentIndex(t);
  m_tree->scrollTo(t);
}

QString ExplorerPane::currentFolder() const { return m_folder; }
QString ExplorerPane::filterText() const { return m_combo->currentText(); }

void ExplorerPane::focusList() { currentView()->setFocus(); }

int ExplorerPane::itemCount() const { return m_model->rows(); }

void ExplorerPane::updateStatusBar() {
  if (m_updateDepth > 0) return;  // paused for a run: shown again when it ends
  // Summed over the selection's ranges, a few numbers per row, never through indexes.
  qint64 size = 0, marked = 0;
  for (const auto& [top, bottom] : markedRanges()) {
    size += m_model->fileSizeSum(top, bottom);
    marked += bottom - top + 1;
  }
  QString count = tr2("Number: ") + QString::number(itemCount());
  if (m_model->loaded() && m_model->loadError() != 0)
    // An empty list is never passed off as an empty folder.
    count += QStringLiteral(" - ") + common::translateSystemReasons(
        tr2("The folder could not be read: %1").arg(platform::systemErrorText(m_model->loadError())), m_language);
  m_status[0]->setText(count);
  m_status[1]->setText(tr2("Marked: ") + QString::number(marked));
  m_status[2]->setText(app::FormatByteSize(size, QLocale()));
}

void ExplorerPane::onSelectionChanged() {
  // The marks can change many times in one go (rows of a re-read arriving or
  // leaving); the status bar and the panels that follow the marks are told
  // once, when the event loop comes round again.
  m_markCache.reset();
  requestRefresh(true);
}

void ExplorerPane::requestRefresh(bool marksChanged) {
  if (marksChanged) m_marksChanged = true;
  if (!m_refreshTimer->isActive()) m_refreshTimer->start();
}

void ExplorerPane::flushRefresh() {
  m_refreshTimer->stop();
  const bool marksChanged = std::exchange(m_marksChanged, false);
  updateStatusBar();
  if (marksChanged) Q_EMIT changed(this);
}

}  // namespace vantorim::gui
