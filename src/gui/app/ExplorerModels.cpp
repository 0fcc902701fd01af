/*
 * Provides the editable filter box under each explorer tree and the models behind the explorer
 * lists. The filter box keeps its history in m_state: confirming text records it in the drop-down,
 * and applying it emits filterChanged. ExplorerFsModel adds a fifth column of attribute letters
 * and formats sizes and dates. ExplorerListModel sits above it: it filters the root's rows by the
 * hidden-name list and the box's masks, and adds thumbnails, greying of cut items, hints and
 * in-place renaming. ThumbnailLook reads thumbnail settings within bounds.
 */
#include "gui/app/ExplorerPane.h"
#include "gui/app/ExplorerPaneSupport.h"

#include "core/fileops/ExplorerChanges.h"

#include "core/app/ExplorerRules.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileOps.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/Volumes.h"
#include "gui/app/ThumbnailCache.h"
#include "gui/common/DialogService.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/LangText.h"

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>
#include <QMutex>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

// The filter box under each tree and the models of the lists.

namespace vantorim::gui {

using explorer::renameInPlace;

// ---------------------------------------------------------------- filter combo

TVSTComboBoxFilter::TVSTComboBoxFilter(QWidget* parent) : QComboBox(parent) {
  // NoInsert leaves history handling to confirm and m_state, not to the combo's own insertion.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  refillItems();
  setCurrentIndex(findText(QStringLiteral("*.*")));
  connect(this, &QComboBox::activated, this, [this] { applyFilter(); });
}

void TVSTComboBoxFilter::refillItems() {
  const QString text = currentText();
  // Signals stay blocked while the list is cleared and refilled. The typed text is put back
  // afterwards, and empty text becomes "*.*".
  QSignalBlocker block(this);
  clear();
  addItems(m_state.items());
  setEditText(text.isEmpty() ? QStringLiteral("*.*") : text);
}

void TVSTComboBoxFilter::confirm() {
  const QString text = currentText();
  // Whether the text is known is checked before confirmText records it. The drop-down is only
  // rebuilt when its items can have changed.
  const bool known = m_state.items().contains(text);
  m_state.confirmText(text);
  if (!known) refillItems();
}

void TVSTComboBoxFilter::setFilterText(const QString& text) {
  // Text set from outside emits no signals and does not apply the filter.
  QSignalBlocker block(this);
  const int i = findText(text);
  if (i >= 0) setCurrentIndex(i);
  setEditText(text);
}

void TVSTComboBoxFilter::applyFilter() {
  m_state.selectText(currentText());
  Q_EMIT filterChanged();
}

void TVSTComboBoxFilter::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Taken into the drop-down and applied, as a user of a filter box expects;
    // the key goes no further (it would close a dialog or the window).
    confirm();
    applyFilter();
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void TVSTComboBoxFilter::focusOutEvent(QFocusEvent* event) {
  // Leaving the box records its text in the history but does not apply it.
  confirm();
  QComboBox::focusOutEvent(event);
}

// ---------------------------------------------------------------- models

int ExplorerFsModel::columnCount(const QModelIndex& parent) const {
  // Only top-level rows have columns, five of them; the fifth holds the attribute letters.
  return parent.column() > 0 ? 0 : 5;
}

QVariant ExplorerFsModel::data(const QModelIndex& index, int role) const {
  if (index.column() == 4) {
    if (role != Qt::DisplayRole) return {};
    const QString path = filePath(index);
    auto it = m_attrCache.constFind(path);
    // Attribute letters are read once per path and then served from the cache. A read-only, hidden
    // file shows "RH".
    if (it == m_attrCache.cend()) {
      const std::uint32_t a = platform::readAttributes(path);
      QString t;
      if (a & platform::AttrReadOnly) t += 'R';
      if (a & platform::AttrHidden) t += 'H';
      if (a & platform::AttrSystem) t += 'S';
      if (a & platform::AttrArchive) t += 'A';
      it = m_attrCache.insert(path, t);
    }
    return *it;
  }
  if (role == Qt::DisplayRole && index.column() == 1 && !isDir(index)) {
    // Sizes as the status bar writes them, in the user's locale.
    const qint64 n = size(index);
    // A size of zero reads "0 Bytes". Folders fall through to the base model's text.
    return n == 0 ? QStringLiteral("0 Bytes") : app::FormatByteSize(n);
  }
  if (role == Qt::DisplayRole && index.column() == 3)
    return QLocale().toString(lastModified(index), QLocale::ShortFormat);
  return QFileSystemModel::data(index, role);
}

QVariant ExplorerFsModel::headerData(int section, Qt::Orientation o, int role) const {
  // Own header texts win for every section they cover. Beyond that, the attribute column gets no
  // header data from the base model.
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size()) return m_headers[section];
  if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && section == 1)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (section == 4) return {};
  return QFileSystemModel::headerData(section, o, role);
}

ExplorerListModel::ExplorerListModel(QObject* parent, const TVSTComboBoxFilter* combo, ThumbnailCache* thumbs)
    : QSortFilterProxyModel(parent), m_combo(combo), m_thumbs(thumbs) {
  setDynamicSortFilter(true);
  setSortCaseSensitivity(Qt::CaseInsensitive);
  // A finished thumbnail only repaints its own row's icon, and only in thumbnail mode. A path that
  // is not shown maps to an invalid index and is ignored.
  connect(m_thumbs, &ThumbnailCache::ready, this, [this](const QString& path) {
    if (!m_thumbMode) return;
    const QModelIndex i = mapFromSource(fs()->index(path));
    if (i.isValid()) Q_EMIT dataChanged(i, i, {Qt::DecorationRole});
  });
}

void ExplorerListModel::setThumbnailMode(bool on) {
  if (on == m_thumbMode) return;
  m_thumbMode = on;
  // Leaving thumbnail mode drops the pending thumbnail requests.
  if (!on) m_thumbs->clearQueue();
  // Every row under the root repaints its icon, so the list switches between thumbnails and icons
  // at once.
  if (rowCount(mapFromSource(m_root)) > 0)
    Q_EMIT dataChanged(index(0, 0, mapFromSource(m_root)),
                       index(rowCount(mapFromSource(m_root)) - 1, 0, mapFromSource(m_root)), {Qt::DecorationRole});
}

void ExplorerListModel::setCutPaths(const QStringList& paths) {
  m_cut = QSet<QString>(paths.begin(), paths.end());
  const QModelIndex root = mapFromSource(m_root);
  // All root rows are repainted so items no longer cut lose their grey as well.
  if (rowCount(root) > 0) Q_EMIT dataChanged(index(0, 0, root), index(rowCount(root) - 1, 0, root));
}

QVariant ExplorerListModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::DecorationRole && index.column() == 0 && m_thumbMode) {
    const QModelIndex src = mapToSource(index);
    if (!fs()->isDir(src) && ThumbnailCache::isPicture(fs()->fileName(src))) {
      const QImage img = m_thumbs->thumbnail(fs()->filePath(src));
      // An image no wider than one pixel is not shown; the normal icon is used instead.
      if (!img.isNull() && img.width() > 1) return img;
    }
  }
  if (role == Qt::ForegroundRole && !m_cut.isEmpty() && m_cut.contains(fs()->filePath(mapToSource(index))))
    return QColor(Qt::gray);
  if (role == Qt::EditRole && index.column() == 0) return fs()->fileName(mapToSource(index));
  // The hint shows the name, then each non-empty column 1–3 with its header, for example "a.txt",
  // then "Size: 2 KB" on the next line.
  if (role == Qt::ToolTipRole) {
    if (!m_detailedHints) return {};
    QString hint = index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
    for (int c = 1; c <= 3; ++c) {
      const QString value = index.siblingAtColumn(c).data(Qt::DisplayRole).toString();
      if (!value.isEmpty())
        hint += '\n' + headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ") +
                value;
    }
    return hint;
  }
  return QSortFilterProxyModel::data(index, role);
}

Qt::ItemFlags ExplorerListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
  if (index.column() == 0) f |= Qt::ItemIsEditable;
  return f;
}

bool ExplorerListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != 0) return false;
  // The rename goes through renameInPlace; renameFailed receives the reason when it is refused or
  // fails.
  return renameInPlace(fs()->fileInfo(mapToSource(index)), value.toString(), renameFailed);
}

void ExplorerListModel::setRootSource(const QModelIndex& root) {
  m_root = root;
  // The hidden-name list is read again each time the root changes, from the new root folder.
  m_hiddenNames = platform::readHiddenList(fs()->filePath(root));
}

bool ExplorerListModel::filterAcceptsRow(int row, const QModelIndex& parent) const {
  // Only direct children of the shown root are filtered. Other rows, such as the root's ancestors,
  // always pass so the root stays reachable.
  if (!m_root.isValid() || parent != m_root) return true;
  const QModelIndex i = fs()->index(row, 0, parent);
  const QString name = fs()->fileName(i);
  if (!m_showHidden && m_hiddenNames.contains(name)) return false;
  // The box's state decides by name, and it is told whether the entry is a folder.
  return m_combo->state().shows(name, fs()->isDir(i));
}

void ExplorerListModel::sort(int column, Qt::SortOrder order) {
  // The file-system model sorts its own rows (folders first, names in natural
  // order) as they arrive; a sorting proxy on top placed every arriving row on
  // its own and froze the window for seconds in a folder of 100 000 files.
  if (sourceModel()) sourceModel()->sort(column, order);
}

ThumbnailLook ThumbnailLook::fromSettings(const app::Settings& s) {
  ThumbnailLook l;
  // Units of ten pixels; values far outside the dialog's range are kept in bounds.
  l.size = QSize(qBound(1, s.ThumbBreite, 60) * 10, qBound(1, s.ThumbHoehe, 60) * 10);
  l.spacingX = qMax(0, s.HSpacing);
  l.spacingY = qMax(0, s.VSpacing);
  // A border type outside 0–7 keeps the default, as does a negative highlight below.
  if (s.BorderType >= 0 && s.BorderType <= 7) l.borderType = s.BorderType;
  l.borderWidth = qBound(0, s.Randgroesse, 20);
  l.borderJustForPictures = s.BorderJustForPictures;
  l.hideCaptions = s.HideCaptions;
  l.details = s.ThumbnailDetails;
  if (s.HighlightPics >= 0) l.highlight = s.HighlightPics;
  l.smallIcon = s.ShowSmallIcon;
  l.extraLargeIcons = s.ShowXLIcons;
  l.loadAllAtOnce = s.LoadAllThumbsAtOnce;
  l.detailedHints = s.DetailedHints;
  l.save = s.SaveThumbnails;
  l.storageType = s.StorageType;
  return l;
}


namespace explorer {

QString paneText(app::TLanguage language, const char* source) {
  return common::langText(language, "ExplorerPane", source);
}

QString withSlash(QString folder) {
  // Exactly one trailing slash is ensured, so a folder and a name can be joined directly.
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// A name edited in place: renamed in its folder, never replacing an entry; a
// name that would leave the folder is refused. An empty edit changes nothing.
// `failed` gets the reason of a refusal or failure.
bool renameInPlace(const QFileInfo& item, const QString& newName,
                   const std::function<void(const QString&)>& failed) {
  // An empty or unchanged name returns false without calling `failed`.
  if (newName.isEmpty() || newName == item.fileName()) return false;
  if (!app::isValidItemName(newName)) {
    if (failed) failed(newName);
    return false;
  }
  const fileops::ExplorerRunResult r = fileops::renameItem(item.absoluteFilePath(), newName);
  // The reason reported is the first per-item failure when there is one, else the overall error.
  if (!r.ok() && failed) failed(r.failures.isEmpty() ? r.error : r.failures.front().reason);
  // Success needs both a good result and at least one item actually renamed.
  return r.ok() && r.done > 0;
}

}  // namespace explorer

}  // namespace vantorim::gui
