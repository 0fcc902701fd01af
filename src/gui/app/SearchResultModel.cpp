/*
 * Holds search results as a flat table model. Each row keeps a folder index, an offset and length
 * into one shared UTF-16 name buffer, size, time and flags. Folder strings are stored once, and
 * metadata sits in a map keyed by the row's name offset. add appends rows and schedules a timed
 * commit; only commit announces them to views, so rowCount lags the stored count until it runs.
 * Sorting reorders rows through a permutation and remaps persistent indexes. Removal and cut
 * marking compare full paths rebuilt from folder plus name.
 */
#include "gui/app/SearchResultModel.h"

#include "core/app/ExplorerRules.h"

#include <QBrush>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>

namespace vantorim::gui {

SearchResultModel::SearchResultModel(QObject* parent) : QAbstractTableModel(parent) {
  // Single shot, so a stream of batches commits at most once per interval instead of once per
  // batch.
  m_commitTimer.setSingleShot(true);
  m_commitTimer.setInterval(kCommitInterval);
  connect(&m_commitTimer, &QTimer::timeout, this, &SearchResultModel::commit);
}

QString SearchResultModel::nameOf(const Row& r) const {
  // Example: the names "a.txt" then "bb" give the second row offset 5 and length 2.
  return QString(reinterpret_cast<const QChar*>(m_names.data() + r.nameOffset), qsizetype(r.nameLength));
}

QString SearchResultModel::pathAt(int row) const {
  // Bounded by count(), which commit treats as all stored rows. Rows not yet committed are
  // therefore reachable here even though views do not see them yet.
  if (row < 0 || row >= count()) return {};
  const Row& r = m_rows[size_t(row)];
  return m_folders[qsizetype(r.folder)] + nameOf(r);
}

QString SearchResultModel::metadataAt(int row) const {
  if (row < 0 || row >= count() || m_metadata.isEmpty()) return {};
  // A name offset stays with its row through sorting and removal, since removal leaves the name
  // buffer and the metadata untouched.
  return m_metadata.value(m_rows[size_t(row)].nameOffset);
}

bool SearchResultModel::isFolderAt(int row) const { return row >= 0 && row < count() && m_rows[size_t(row)].isDir; }

std::uint32_t SearchResultModel::folderIndex(const QString& folder) {
  // Consecutive results from the same folder skip the hash lookup. A new folder gets the next
  // index and keeps it until clear.
  if (!m_folders.isEmpty() && m_folders.constLast() == folder) return std::uint32_t(m_folders.size() - 1);
  auto it = m_folderIndex.constFind(folder);
  if (it != m_folderIndex.constEnd()) return *it;
  const auto index = std::uint32_t(m_folders.size());
  m_folders.append(folder);
  m_folderIndex.insert(folder, index);
  return index;
}

void SearchResultModel::clear() {
  // Stopping the timer keeps a pending commit from firing on emptied rows. shrink_to_fit hands the
  // buffers' memory back.
  m_commitTimer.stop();
  beginResetModel();
  m_rows.clear();
  m_rows.shrink_to_fit();
  m_names.clear();
  m_names.shrink_to_fit();
  m_folders.clear();
  m_folderIndex.clear();
  m_cutPaths.clear();
  m_metadata.clear();
  m_committed = 0;
  endResetModel();
}

void SearchResultModel::add(const QList<search::TFileInfo>& batch) {
  m_rows.reserve(m_rows.size() + size_t(batch.size()));
  for (const search::TFileInfo& info : batch) {
    Row r{};
    r.folder = folderIndex(info.Folder);
    // The name is appended to the shared buffer; its offset also keys the row's metadata.
    r.nameOffset = std::uint32_t(m_names.size());
    r.nameLength = std::uint32_t(info.Name.size());
    const char16_t* name = reinterpret_cast<const char16_t*>(info.Name.constData());
    m_names.insert(m_names.end(), name, name + info.Name.size());
    r.isDir = info.Kind == platform::EntryKind::Folder;
    // Folders get size -1, so in ascending size order they come before every file, even empty
    // ones. An invalid time is stored as 0 and shown empty.
    r.size = r.isDir ? -1 : info.Size;
    r.modified = info.LastWrite.isValid() ? info.LastWrite.toMSecsSinceEpoch() : 0;
    if (!info.MetaValue.isEmpty()) m_metadata.insert(r.nameOffset, info.MetaValue);
    m_rows.push_back(r);
  }
  // The new rows stay invisible to views until the commit.
  scheduleCommit();
}

void SearchResultModel::addPaths(const QStringList& paths) {
  QList<search::TFileInfo> batch;
  for (const QString& p : paths) {
    const QFileInfo fi(p);
    search::TFileInfo info;
    info.Name = fi.fileName();
    // The folder string ends in '/' so pathAt can simply append the name. These rows are committed
    // at once rather than waiting for the timer.
    info.Folder = fi.absolutePath() + QLatin1Char('/');
    info.Path = p;
    info.Kind = fi.isDir() ? platform::EntryKind::Folder : platform::EntryKind::File;
    info.Size = fi.isDir() ? 0 : fi.size();
    info.LastWrite = fi.lastModified();
    batch.append(info);
  }
  add(batch);
  commit();
}

void SearchResultModel::scheduleCommit() {
  // A running timer is not restarted, so a steady flow of batches still commits at each interval.
  if (!m_commitTimer.isActive()) m_commitTimer.start();
}

void SearchResultModel::commit() {
  m_commitTimer.stop();
  const int total = count();
  if (total == m_committed) return;
  // Example: with 100 rows committed and 250 stored, rows 100 to 249 are announced.
  beginInsertRows({}, m_committed, total - 1);
  m_committed = total;
  endInsertRows();
}

void SearchResultModel::removePaths(const QSet<QString>& paths) {
  // Commits first, so every stored row is visible and m_committed stays equal to the row count as
  // rows go. Walking backwards keeps the indexes of rows not yet visited valid.
  commit();
  for (int r = count() - 1; r >= 0; --r) {
    if (!paths.contains(pathAt(r))) continue;
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    --m_committed;
    endRemoveRows();
  }
}

void SearchResultModel::setCut(const QSet<QString>& paths) {
  m_cutPaths = paths;
  for (int r = 0; r < m_committed; ++r) {
    const bool cut = m_cutPaths.contains(pathAt(r));
    // Only committed rows whose flag flips emit dataChanged.
    if (cut == m_rows[size_t(r)].cut) continue;
    m_rows[size_t(r)].cut = cut;
    emit dataChanged(index(r, 0), index(r, ColCount - 1), {Qt::ForegroundRole});
  }
}

void SearchResultModel::setHeaders(const QStringList& headers, const QString& folderType) {
  m_headers = headers;
  m_folderType = folderType;
  emit headerDataChanged(Qt::Horizontal, 0, ColCount - 1);
  // The Type column is refreshed because folders display the folder-type text passed here.
  if (m_committed > 0) emit dataChanged(index(0, ColType), index(m_committed - 1, ColType), {Qt::DisplayRole});
}

double SearchResultModel::bytesPerRow() const {
  // Counts reserved capacity, not just the used size. An empty model gives 0 instead of dividing
  // by zero.
  if (m_rows.empty()) return 0;
  double bytes = double(m_rows.capacity() * sizeof(Row) + m_names.capacity() * sizeof(char16_t));
  for (const QString& f : m_folders) bytes += double(f.size()) * 2 + 32;
  bytes += double(m_folderIndex.size()) * 40;
  return bytes / double(m_rows.size());
}

// Flat table: a valid parent has no children, and only committed rows are counted.
int SearchResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_committed; }

int SearchResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_committed) return {};
  const Row& r = m_rows[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case ColName: return nameOf(r);
        case ColFolder: {
          QString f = m_folders[qsizetype(r.folder)];
          // The trailing slash is dropped for display, except for a lone "/". For example,
          // "/home/a/" shows as "/home/a".
          if (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
          return f;
        }
        case ColSize:
          if (r.isDir) return QString();
          // Folders show no size, and zero is written out as "0 Bytes".
          return r.size == 0 ? QStringLiteral("0 Bytes") : app::FormatByteSize(r.size);
        case ColType: {
          if (r.isDir) return m_folderType;
          static QMimeDatabase mimes;
          // The type comes from the name's extension only, without reading the file. The database
          // is built once and shared by all calls.
          return mimes.mimeTypeForFile(nameOf(r), QMimeDatabase::MatchExtension).comment();
        }
        case ColModified:
          return r.modified ? QLocale().toString(QDateTime::fromMSecsSinceEpoch(r.modified).toLocalTime(),
                                                 QLocale::ShortFormat)
                            : QString();
        case ColMetadata: return m_metadata.isEmpty() ? QString() : m_metadata.value(r.nameOffset);
      }
      break;
    case Qt::DecorationRole:
      if (index.column() == ColName) {
        static QFileIconProvider icons;
        return icons.icon(r.isDir ? QFileIconProvider::Folder : QFileIconProvider::File);
      }
      break;
    case Qt::TextAlignmentRole:
      if (index.column() == ColSize) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      break;
    case Qt::ForegroundRole:
      if (r.cut) return QBrush(Qt::gray);
      break;
    case kPathRole: return pathAt(index.row());
  }
  return {};
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size()) return m_headers[section];
  if (role == Qt::TextAlignmentRole && section == ColSize) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

void SearchResultModel::sort(int column, Qt::SortOrder order) {
  // Commits so pending rows are sorted too. Fewer than two rows need no reordering.
  commit();
  if (m_rows.size() < 2) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::uint32_t> perm(m_rows.size());
  for (std::uint32_t i = 0; i < perm.size(); ++i) perm[i] = i;
  // Names and folders are compared without regard to case. Each is folded
  // once here; folding both sides in every comparison of a sort of 100 000
  // rows held the window for half a second.
  std::vector<QString> nameKeys, folderKeys;
  std::vector<QString> metaKeys;
  if (column == ColMetadata) {
    metaKeys.reserve(m_rows.size());
    for (const Row& r : m_rows) metaKeys.push_back(m_metadata.value(r.nameOffset).toCaseFolded());
  }
  // Name keys are built for every column except size and time, because they also break ties for
  // metadata and folder. The Type column and any other column sort by name.
  if (column != ColSize && column != ColModified) {
    nameKeys.reserve(m_rows.size());
    for (const Row& r : m_rows) nameKeys.push_back(nameOf(r).toCaseFolded());
  }
  if (column == ColFolder) {
    folderKeys.reserve(size_t(m_folders.size()));
    // Folder keys are indexed by folder number, not by row.
    for (const QString& f : std::as_const(m_folders)) folderKeys.push_back(f.toCaseFolded());
  }
  const auto less = [&](std::uint32_t a, std::uint32_t b) {
    const Row& x = m_rows[a];
    const Row& y = m_rows[b];
    switch (column) {
      case ColSize: return x.size < y.size;
      case ColModified: return x.modified < y.modified;
      case ColMetadata:
        if (metaKeys[a] != metaKeys[b]) return metaKeys[a] < metaKeys[b];
        return nameKeys[a] < nameKeys[b];
      case ColFolder:
        if (x.folder != y.folder) return folderKeys[x.folder] < folderKeys[y.folder];
        [[fallthrough]];
      default: return nameKeys[a] < nameKeys[b];
    }
  };
  // Stable sort, so rows with equal keys keep their previous order. Descending order swaps the
  // arguments rather than reversing the result, so ties keep that order too.
  std::stable_sort(perm.begin(), perm.end(), [&](std::uint32_t a, std::uint32_t b) {
    return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
  });
  std::vector<Row> sorted(m_rows.size());
  // newPlace maps each old row to its new position, so persistent indexes such as the current item
  // and the selection follow their rows.
  std::vector<int> newPlace(m_rows.size());
  for (size_t i = 0; i < perm.size(); ++i) {
    sorted[i] = m_rows[perm[i]];
    newPlace[perm[i]] = int(i);
  }
  m_rows.swap(sorted);
  QModelIndexList after;
  for (const QModelIndex& i : before) after << index(newPlace[size_t(i.row())], i.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace vantorim::gui
