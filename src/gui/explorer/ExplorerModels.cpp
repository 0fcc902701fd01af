#include "gui/explorer/ExplorerPane.h"
#include "gui/explorer/ExplorerPaneSupport.h"

#include "core/common/ErrorText.h"
#include "core/fileops/ExplorerChanges.h"

#include "core/app/ExplorerRules.h"
#include "core/platform/Attributes.h"
#include "core/platform/NativePath.h"
#include "core/platform/FileOps.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/Volumes.h"
#include "gui/explorer/ThumbnailCache.h"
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

// The filter box under each tree, the thumbnail look and the helpers the
// explorer's units share.

namespace vantorim::gui {

using explorer::renameInPlace;

// ---------------------------------------------------------------- filter combo

TVSTComboBoxFilter::TVSTComboBoxFilter(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  refillItems();
  setCurrentIndex(findText(QStringLiteral("*.*")));
  connect(this, &QComboBox::activated, this, [this] { applyFilter(); });
}

void TVSTComboBoxFilter::refillItems() {
  const QString text = currentText();
  QSignalBlocker block(this);
  clear();
  addItems(m_state.items());
  setEditText(text.isEmpty() ? QStringLiteral("*.*") : text);
}

void TVSTComboBoxFilter::confirm() {
  const QString text = currentText();
  const bool known = m_state.items().contains(text);
  m_state.confirmText(text);
  if (!known) refillItems();
}

void TVSTComboBoxFilter::setFilterText(const QString& text) {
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
  confirm();
  QComboBox::focusOutEvent(event);
}

ThumbnailLook ThumbnailLook::fromSettings(const fileinfo::ThumbnailSettings& s) {
  ThumbnailLook l;
  // Units of ten pixels; values far outside the dialog's range are kept in bounds.
  l.size = QSize(qBound(1, s.ThumbBreite, 60) * 10, qBound(1, s.ThumbHoehe, 60) * 10);
  l.spacingX = qMax(0, s.HSpacing);
  l.spacingY = qMax(0, s.VSpacing);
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

// A name edited in place: renamed in its folder, never replacing an entry; a
// name that would leave the folder is refused. An empty edit changes nothing.
// `failed` gets the reason of a refusal or failure.
bool renameInPlace(const QString& path, const QString& newName,
                   const std::function<void(const QString&)>& failed) {
  const QString oldName = path.mid(path.lastIndexOf('/') + 1);
  if (newName.isEmpty() || newName == oldName) return false;
  if (!app::isValidItemName(newName)) {
    if (failed) failed(newName);
    return false;
  }
  const fileops::ExplorerRunResult r = fileops::renameItem(path, newName);
  if (!r.ok() && failed) failed(r.failures.isEmpty() ? r.error : common::errorText(r.failures.front(), app::AppLanguage));
  return r.ok() && r.done > 0;
}

QString folderTypeName() { return paneText(app::AppLanguage, QT_TRANSLATE_NOOP("ExplorerPane", "Folder")); }

QUrl fileUrl(const QString& path) {
  if (!platform::holdsRawBytes(path)) return QUrl::fromLocalFile(path);
  return QUrl::fromEncoded("file://" + platform::nativePath(path).toPercentEncoding("/"));
}

QStringList localPaths(const QMimeData* data) {
  QStringList out;
  if (!data) return out;
  for (const QUrl& u : data->urls())
    if (u.isLocalFile())
      out << platform::pathFromNative(QByteArray::fromPercentEncoding(u.path(QUrl::FullyEncoded).toLatin1()));
  return out;
}

}  // namespace explorer

}  // namespace vantorim::gui
