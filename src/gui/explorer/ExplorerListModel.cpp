/*
 * A table model of one folder in five columns (name, size, type, modified, attributes) whose rows
 * are entry numbers of a fileops::FolderListing. Loads and reorders run on a one-thread pool and
 * come back through queued calls carrying m_generation, and for sorts m_listingStamp, so a result
 * meant for an earlier folder or listing is dropped. m_sorted holds every listed entry in the
 * current order; m_rows is the part of it that passes the filters, and the row lookup and size
 * sums are rebuilt from it on demand. Watcher events gather in m_changes and are applied a short
 * pause after they start, once the load is complete: name by name for small batches, by a full
 * reload for large ones.
 */
#include "gui/explorer/ExplorerListModel.h"

#include "gui/common/GuiLogCategories.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/explorer/ExplorerPaneSupport.h"
#include "gui/explorer/ThumbnailCache.h"

#include "core/app/ExplorerRules.h"
#include "core/fileops/ExplorerChanges.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"

#include <QAbstractFileIconProvider>
#include <QColor>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace vantorim::gui {

namespace {

// Changes of more entries than this are taken by reading the folder again.
constexpr qsizetype kMaxSingleChanges = 128;
// Changes are gathered this long before the list follows them.
constexpr int kCoalesceMs = 40;

// Icons and type names from the name alone, cached per extension; files are never opened.
struct TypeLook {
  QIcon icon;
  QString type;
};

// Looked up by the lower-cased text after the last dot; names without a dot or whose only dot is
// the first character share the empty suffix. The MIME type comes from the extension alone. The
// icon falls back from the theme icon to the generic theme icon to the plain file icon; an unknown
// type with a suffix shows the suffix in capitals, so "x.abc" shows "ABC".
const TypeLook& lookOf(const QString& name) {
  static QHash<QString, TypeLook> bySuffix;
  const qsizetype dot = name.lastIndexOf('.');
  const QString suffix = dot > 0 ? name.mid(dot + 1).toLower() : QString();
  auto it = bySuffix.constFind(suffix);
  if (it != bySuffix.cend()) return *it;
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  TypeLook look;
  look.icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
  if (look.icon.isNull()) look.icon = QAbstractFileIconProvider().icon(QAbstractFileIconProvider::File);
  look.type = mime.isDefault() && !suffix.isEmpty() ? suffix.toUpper() : mime.comment();
  return *bySuffix.insert(suffix, look);
}

const QIcon& folderIcon() {
  static const QIcon icon = QAbstractFileIconProvider().icon(QAbstractFileIconProvider::Folder);
  return icon;
}

}  // namespace

ExplorerListModel::ExplorerListModel(QObject* parent, const TVSTComboBoxFilter* combo, ThumbnailCache* thumbs)
    : QAbstractTableModel(parent), m_combo(combo), m_thumbs(thumbs) {
  // One thread: at most one load or sort runs at a time.
  m_pool.setMaxThreadCount(1);
  m_coalesce = new QTimer(this);
  m_coalesce->setSingleShot(true);
  m_coalesce->setInterval(kCoalesceMs);
  connect(m_coalesce, &QTimer::timeout, this, &ExplorerListModel::applyChanges);
  // Without a valid watcher descriptor no notifier is made and the list does not follow changes on
  // disk.
  if (m_watcher.fd() >= 0) {
    m_notifier = new QSocketNotifier(m_watcher.fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExplorerListModel::onWatcher);
  }
  // Only a thumbnail under the current folder in thumbnail mode matters; the rest of its path
  // after m_folder is looked up as a name, and only that row's column-0 decoration is repainted.
  connect(m_thumbs, &ThumbnailCache::ready, this, [this](const QString& path) {
    if (!m_thumbMode || !path.startsWith(m_folder)) return;
    const qint64 entry = m_listing.find(platform::nativePath(path.mid(m_folder.size())));
    const int row = entry < 0 ? -1 : rowOfEntry(std::uint32_t(entry));
    if (row >= 0) Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
  });
}

// Cancelling first lets a running load stop early; waitForDone then ensures no pool task still
// uses the model once it is gone.
ExplorerListModel::~ExplorerListModel() {
  if (m_cancel) m_cancel->store(true);
  m_pool.waitForDone();
}

void ExplorerListModel::setFolder(const QString& folder) {
  m_folder = folder;
  m_hiddenNames = platform::readHiddenList(folder);
  m_attrCache.clear();
  clearListing();
  // Watched before it is read: nothing that changes meanwhile is missed.
  m_watcher.watch(folder);
  startLoad();
}

// The generation bump makes any snapshot or order still queued be dropped; the watcher stops and
// the list is emptied.
void ExplorerListModel::release() {
  if (m_cancel) m_cancel->store(true);
  ++m_generation;
  m_watcher.stop();
  clearListing();
}

// Pending changes go with the old listing; the stamp bump makes sort results taken from it be
// sorted again instead of taken.
void ExplorerListModel::clearListing() {
  m_changes.clear();
  m_coalesce->stop();
  beginResetModel();
  m_listing = fileops::FolderListing();
  m_sorted.clear();
  m_rows.clear();
  m_rowOfValid = m_sizeSumsValid = false;
  m_complete = false;
  m_loadError = 0;
  ++m_listingStamp;
  endResetModel();
}

// Unlike setFolder the old rows stay visible until the first snapshot replaces them.
void ExplorerListModel::reload() {
  if (m_folder.isEmpty()) return;
  m_hiddenNames = platform::readHiddenList(m_folder);
  m_attrCache.clear();
  m_changes.clear();
  m_coalesce->stop();
  m_watcher.watch(m_folder);
  startLoad();
}

// Each load gets its own cancel flag and generation; the earlier load's flag is set, so it stops
// handing over snapshots. m_loadOrder records the order the snapshots will come in.
void ExplorerListModel::startLoad() {
  if (m_cancel) m_cancel->store(true);
  m_cancel = std::make_shared<std::atomic<bool>>(false);
  const quint64 generation = ++m_generation;
  const QString folder = m_folder;
  const fileops::ListOrder how = m_order;
  m_loadOrder = how;
  const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
  // The pool is waited for in the destructor, so the model outlives the read;
  // a delivery still queued when the model goes is dropped with its event.
  m_pool.start([this, generation, folder, how, cancel] {
    fileops::loadFolder(
        folder, how,
        [&](fileops::ListingSnapshot&& s) {
          if (cancel->load()) return;
          auto held = std::make_shared<fileops::ListingSnapshot>(std::move(s));
          QMetaObject::invokeMethod(
              this, [this, generation, held] { takeSnapshot(generation, std::move(*held)); }, Qt::QueuedConnection);
        },
        1000, cancel.get());
  });
}

// Each snapshot replaces the whole listing and order in one reset; snapshots of an earlier
// generation are ignored.
void ExplorerListModel::takeSnapshot(quint64 generation, fileops::ListingSnapshot&& snapshot) {
  if (generation != m_generation) return;
  m_reorderReset = false;
  beginResetModel();
  m_listing = std::move(snapshot.listing);
  m_sorted = std::move(snapshot.order);
  m_complete = snapshot.complete;
  m_loadError = snapshot.error;
  // A read error is only logged once the load is complete.
  if (m_complete && m_loadError != 0)
    qCWarning(lcGuiExplorer) << "folder" << platform::displayPath(m_folder) << "not read:"
                             << platform::systemErrorText(m_loadError);
  ++m_listingStamp;
  m_attrCache.clear();
  rebuildRows();
  endResetModel();
  // Example: the load ran by name and the user asked for size meanwhile. m_order is set back to
  // the load's order so sort sees a change and does not return early, then the size reorder starts
  // on the pool.
  if (m_complete && (m_loadOrder.column != m_order.column || m_loadOrder.descending != m_order.descending)) {
    // Sorted otherwise while it was read: in the order asked for now.
    const fileops::ListOrder wanted = m_order;
    m_order = m_loadOrder;
    sort(int(wanted.column), wanted.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
  if (m_complete) {
    Q_EMIT folderLoaded(m_folder);
    // Changes that arrived during the load were held, since onWatcher starts the timer only once
    // the load is complete; they are applied now.
    if (!m_changes.empty()) m_coalesce->start();
  }
}

// Dot names are hidden unless shown; when there is no .hidden list and no active filter, the entry
// is accepted without making a QString of its name.
bool ExplorerListModel::accepts(std::uint32_t entry) const {
  const bool folder = m_listing.leadsToFolder(entry);
  if (m_foldersOnly && !folder) return false;
  const QByteArrayView bytes = m_listing.nameBytes(entry);
  if (!m_showHidden && bytes.startsWith('.')) return false;
  if (!m_showHidden && m_hiddenNames.isEmpty() && (!m_combo || !m_combo->state().active())) return true;
  const QString name = m_listing.name(entry);
  if (!m_showHidden && m_hiddenNames.contains(name)) return false;
  return !m_combo || m_combo->state().shows(name, folder);
}

// m_rows keeps m_sorted's order, with the filtered-out entries left out.
void ExplorerListModel::rebuildRows() {
  m_rows.clear();
  m_rows.reserve(m_sorted.size());
  for (const std::uint32_t e : m_sorted)
    if (accepts(e)) m_rows.push_back(e);
  m_rowOfValid = m_sizeSumsValid = false;
}

// Built on first use after a change: -1 for entries not shown, and for entry numbers past the
// table.
int ExplorerListModel::rowOfEntry(std::uint32_t entry) const {
  if (!m_rowOfValid) {
    m_rowOf.assign(m_listing.count(), -1);
    for (std::size_t r = 0; r < m_rows.size(); ++r) m_rowOf[m_rows[r]] = int(r);
    m_rowOfValid = true;
  }
  return entry < m_rowOf.size() ? m_rowOf[entry] : -1;
}

// Example: rows of a 10-byte file, a folder and a 5-byte file give sums 0, 10, 10, 15; rows 1 to 2
// return 15 - 10 = 5. The range is clamped to the rows, and an empty range returns 0.
qint64 ExplorerListModel::fileSizeSum(int first, int last) const {
  // Sums over the rows kept once per listing and order (the sizes of the
  // files in rows before each row), so that the status bar asks for any
  // range of marks in constant time, whatever was marked.
  if (!m_sizeSumsValid || m_sizeSumsStamp != m_listingStamp) {
    m_sizeSums.assign(m_rows.size() + 1, 0);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
      const std::uint32_t e = m_rows[r];
      m_sizeSums[r + 1] = m_sizeSums[r] + (m_listing.leadsToFolder(e) ? 0 : m_listing.size(e));
    }
    m_sizeSumsValid = true;
    m_sizeSumsStamp = m_listingStamp;
  }
  first = std::max(0, first);
  last = std::min(last, rows() - 1);
  return last < first ? 0 : m_sizeSums[std::size_t(last) + 1] - m_sizeSums[std::size_t(first)];
}

// Counted by the capacities of the vectors, so reserved room counts as well as what is used.
std::size_t ExplorerListModel::memoryBytes() const {
  return m_listing.memoryBytes() + (m_sorted.capacity() + m_rows.capacity()) * sizeof(std::uint32_t) +
         m_rowOf.capacity() * sizeof(int) + m_sizeSums.capacity() * sizeof(qint64);
}

// A filter reset rebuilds the rows from m_sorted in the same order; m_reorderReset stays false,
// marking it as not a reorder.
void ExplorerListModel::filterChanged() {
  m_reorderReset = false;
  beginResetModel();
  rebuildRows();
  endResetModel();
}

void ExplorerListModel::setShowHidden(bool on) {
  if (on == m_showHidden) return;
  m_showHidden = on;
  filterChanged();
}

void ExplorerListModel::setFoldersOnly(bool on) {
  if (on == m_foldersOnly) return;
  m_foldersOnly = on;
  filterChanged();
}

void ExplorerListModel::refilter() { filterChanged(); }

// Leaving thumbnail mode drops the thumbnails still queued; the column-0 decorations of all rows
// are refreshed so thumbnails and icons swap.
void ExplorerListModel::setThumbnailMode(bool on) {
  if (on == m_thumbMode) return;
  m_thumbMode = on;
  if (!on) m_thumbs->clearQueue();
  if (rows() > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, 0), {Qt::DecorationRole});
}

// Full paths; data greys a row whose folder plus name is in this set.
void ExplorerListModel::setCutPaths(const QStringList& paths) {
  m_cut = QSet<QString>(paths.begin(), paths.end());
  if (rows() > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, 0), {Qt::ForegroundRole});
}

void ExplorerListModel::setHeaderTexts(const QStringList& texts) {
  m_headers = texts;
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, 4);
}

int ExplorerListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }
int ExplorerListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QIcon ExplorerListModel::iconFor(std::uint32_t entry) const {
  if (m_listing.leadsToFolder(entry)) return folderIcon();
  return lookOf(m_listing.name(entry)).icon;
}

QString ExplorerListModel::typeFor(std::uint32_t entry) const {
  if (m_listing.leadsToFolder(entry)) return explorer::folderTypeName();
  return lookOf(m_listing.name(entry)).type;
}

// Letters in the order R, H, S, A, for example "RA"; cached per entry until the entry changes or
// the listing is replaced.
QString ExplorerListModel::attributesFor(std::uint32_t entry) const {
  auto it = m_attrCache.constFind(entry);
  if (it == m_attrCache.cend()) {
    const std::uint32_t a = platform::readAttributes(m_folder + m_listing.name(entry));
    QString t;
    if (a & platform::AttrReadOnly) t += 'R';
    if (a & platform::AttrHidden) t += 'H';
    if (a & platform::AttrSystem) t += 'S';
    if (a & platform::AttrArchive) t += 'A';
    it = m_attrCache.insert(entry, t);
  }
  return *it;
}

QVariant ExplorerListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows()) return {};
  const std::uint32_t e = m_rows[std::size_t(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case 0: return fileops::escapedName(m_listing.name(e));
        case 1: {
          if (m_listing.leadsToFolder(e)) return QString();
          const qint64 n = m_listing.size(e);
          // A size of 0 shows "0 Bytes" rather than going through FormatByteSize.
          return n == 0 ? QStringLiteral("0 Bytes") : app::FormatByteSize(n);
        }
        case 2: return typeFor(e);
        case 3:
          return QLocale().toString(platform::dateTimeFromNs(m_listing.lastWriteNs(e)).toLocalTime(),
                                    QLocale::ShortFormat);
        case 4: return attributesFor(e);
        default: return {};
      }
    // The editor starts from the plain name, not the escaped text shown in the list.
    case Qt::EditRole: return column == 0 ? QVariant(m_listing.name(e)) : QVariant();
    case Qt::DecorationRole:
      if (column != 0) return {};
      // Thumbnails only in thumbnail mode and only for files with picture names; an image of width
      // 1 or less counts as none, and the type icon is shown instead.
      if (m_thumbMode && !m_listing.leadsToFolder(e)) {
        const QString name = m_listing.name(e);
        if (ThumbnailCache::isPicture(name)) {
          const QImage img = m_thumbs->thumbnail(m_folder + name);
          if (!img.isNull() && img.width() > 1) return img;
        }
      }
      return iconFor(e);
    case TypeIconRole: return column == 0 ? QVariant(iconFor(e)) : QVariant();
    case Qt::TextAlignmentRole:
      if (column == 1) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case Qt::ForegroundRole:
      if (!m_cut.isEmpty() && m_cut.contains(m_folder + m_listing.name(e))) return QColor(Qt::gray);
      return {};
    // With detailed hints the tooltip is the name plus each non-empty column from 1 to 3, labelled
    // with its header text.
    case Qt::ToolTipRole: {
      if (!m_detailedHints) return {};
      QString hint = index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
      for (int c = 1; c <= 3; ++c) {
        const QString value = index.siblingAtColumn(c).data(Qt::DisplayRole).toString();
        if (!value.isEmpty())
          hint += '\n' + headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ") + value;
      }
      return hint;
    }
    default: return {};
  }
}

QVariant ExplorerListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole && section < m_headers.size()) return m_headers[section];
  if (role == Qt::TextAlignmentRole && section == 1) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags ExplorerListModel::flags(const QModelIndex& index) const {
  // An invalid index is the empty area of the folder, which takes drops; among the rows only
  // folders take drops, and only column 0 is editable.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == 0) f |= Qt::ItemIsEditable;
  if (index.row() < rows() && m_listing.leadsToFolder(m_rows[std::size_t(index.row())])) f |= Qt::ItemIsDropEnabled;
  return f;
}

bool ExplorerListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != 0 || !index.isValid() || index.row() >= rows()) return false;
  // On failure renameInPlace reports through renameFailed, and false keeps the edit from being
  // taken.
  return explorer::renameInPlace(filePath(index.row()), value.toString(), renameFailed);
}

void ExplorerListModel::sort(int column, Qt::SortOrder order) {
  // The column is clamped to 0-4. With nothing listed yet only m_order is stored, and the next
  // load is read in that order.
  const fileops::ListOrder how{fileops::ListColumn(std::clamp(column, 0, 4)), order == Qt::DescendingOrder};
  if (how.column == m_order.column && how.descending == m_order.descending) return;
  m_order = how;
  if (m_sorted.empty()) return;
  // Reordered on the helper thread over a copy, taken back only when the
  // listing has not changed meanwhile (else sorted again).
  auto listing = std::make_shared<fileops::FolderListing>(m_listing);
  auto entries = std::make_shared<std::vector<std::uint32_t>>(m_sorted);
  const quint64 generation = m_generation, stamp = m_listingStamp;
  m_pool.start([this, listing, entries, how, generation, stamp] {
    auto order = std::make_shared<std::vector<std::uint32_t>>(listing->order(std::move(*entries), how));
    QMetaObject::invokeMethod(
        this, [this, generation, stamp, order] { takeOrder(generation, stamp, std::move(*order)); },
        Qt::QueuedConnection);
  });
}

// Orders of an earlier generation are dropped; if the listing changed since the copy, m_order is
// set to a column that matches nothing so sort does not return early, and the same order is
// computed again.
void ExplorerListModel::takeOrder(quint64 generation, quint64 listingStamp, std::vector<std::uint32_t>&& order) {
  if (generation != m_generation) return;
  if (listingStamp != m_listingStamp) {
    // Changed while it was sorted: sorted again.
    const fileops::ListOrder how = m_order;
    m_order = {fileops::ListColumn(-1), false};
    sort(int(how.column), how.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    return;
  }
  // m_reorderReset is true only during this reset, which tells it apart from a filter or load
  // reset.
  m_reorderReset = true;
  beginResetModel();
  m_sorted = std::move(order);
  rebuildRows();
  endResetModel();
  m_reorderReset = false;
}

QStringList ExplorerListModel::mimeTypes() const {
  return {QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files")};
}

// Views pass one index per column; each row is put in once.
QMimeData* ExplorerListModel::mimeData(const QModelIndexList& indexes) const {
  QStringList paths;
  QSet<int> seen;
  for (const QModelIndex& i : indexes)
    if (i.isValid() && !seen.contains(i.row())) {
      seen.insert(i.row());
      paths << filePath(i.row());
    }
  return makeFileMimeData(paths, false);
}

bool ExplorerListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) {
  QString folder = m_folder;
  // The drop goes into the folder row it was dropped on, else into the shown folder.
  if (parent.isValid() && parent.row() < rows() && isDir(parent.row())) folder = filePath(parent.row());
  else if (row >= 0 && row < rows() && isDir(row) && parent.isValid()) folder = filePath(row);
  const QStringList sources = explorer::localPaths(data);
  if (sources.isEmpty() || folder.isEmpty() || (action != Qt::CopyAction && action != Qt::MoveAction)) return false;
  // The transfer runs here directly, without the conflict questions and progress dialog of
  // ExplorerPane::transferInto; true only when at least one item was done.
  const fileops::ExplorerRunResult r = fileops::transferInto(sources, folder, action == Qt::MoveAction);
  return r.done > 0;
}

void ExplorerListModel::onWatcher() {
  // The timer starts only when the load is complete and it is not already running, so a burst of
  // events is applied together about 40 ms after its first event.
  m_watcher.take(m_changes);
  if (!m_changes.empty() && m_complete && !m_coalesce->isActive()) m_coalesce->start();
}

void ExplorerListModel::applyChanges() {
  if (!m_complete || m_changes.empty()) return;
  platform::FolderChanges changes = std::move(m_changes);
  m_changes.clear();
  if (changes.folderGone) {
    Q_EMIT folderGone(m_folder);
    return;
  }
  // Example: 200 changed names exceed the 128 handled one by one, so the folder is read again.
  if (changes.rescan || changes.names.size() > kMaxSingleChanges) {
    reload();
    return;
  }
  bool subfolders = false, hiddenList = false;
  // Both m_sorted and m_rows are kept ordered by this comparison, so lower_bound finds each
  // insertion point.
  const auto less = [this](std::uint32_t a, std::uint32_t b) { return m_listing.before(a, b, m_order); };
  const auto takeOut = [this](std::uint32_t entry) {
    const int row = rowOfEntry(entry);
    if (row >= 0) {
      beginRemoveRows({}, row, row);
      m_rows.erase(m_rows.begin() + row);
      m_rowOfValid = m_sizeSumsValid = false;
      endRemoveRows();
    }
    const auto at = std::find(m_sorted.begin(), m_sorted.end(), entry);
    if (at != m_sorted.end()) m_sorted.erase(at);
  };
  const auto putIn = [&](std::uint32_t entry) {
    m_sorted.insert(std::lower_bound(m_sorted.begin(), m_sorted.end(), entry, less), entry);
    if (!accepts(entry)) return;
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), entry, less);
    const int row = int(at - m_rows.begin());
    beginInsertRows({}, row, row);
    m_rows.insert(at, entry);
    m_rowOfValid = m_sizeSumsValid = false;
    endInsertRows();
  };
  for (const QByteArray& name : std::as_const(changes.names)) {
    if (name == ".hidden") hiddenList = true;
    platform::ListedEntry e;
    const bool present = platform::listEntry(m_folder, name, e);
    const qint64 found = m_listing.find(name);
    // Every change bumps the stamp, so an order being computed on the pool is recomputed instead
    // of taken.
    ++m_listingStamp;
    if (found < 0) {
      if (!present) continue;  // came and went
      const std::uint32_t entry = m_listing.add(name, e);
      subfolders |= e.leadsToFolder;
      putIn(entry);
      continue;
    }
    const auto entry = std::uint32_t(found);
    m_attrCache.remove(entry);
    if (!present) {
      // A vanished entry leaves the rows and the order and is marked gone in the listing; a
      // vanished folder changes the subfolders.
      subfolders |= m_listing.leadsToFolder(entry);
      takeOut(entry);
      m_listing.markGone(entry);
      continue;
    }
    // A file that became a folder or the other way round changes the subfolders too.
    subfolders |= m_listing.leadsToFolder(entry) != e.leadsToFolder;
    m_listing.update(entry, e);
    // Still between its neighbours: the row stays (and keeps its mark).
    const auto at = std::find(m_sorted.begin(), m_sorted.end(), entry);
    const bool inPlace = at != m_sorted.end() && (at == m_sorted.begin() || less(*(at - 1), entry)) &&
                         (at + 1 == m_sorted.end() || less(entry, *(at + 1)));
    const int row = rowOfEntry(entry);
    // The row stays when the entry keeps its place and is still shown or still hidden; all five
    // columns are repainted. Otherwise it is taken out and put back, which also covers an entry
    // the filter now shows or hides.
    if (inPlace && (row >= 0) == accepts(entry)) {
      if (row >= 0) Q_EMIT dataChanged(index(row, 0), index(row, 4));
      continue;
    }
    takeOut(entry);
    putIn(entry);
  }
  // A changed .hidden list is read again and the rows rebuilt once, after all names of the batch.
  if (hiddenList) {
    m_hiddenNames = platform::readHiddenList(m_folder);
    filterChanged();
  }
  // Emitted at most once per batch.
  if (subfolders) Q_EMIT subfoldersChanged(m_folder);
}

}  // namespace vantorim::gui
