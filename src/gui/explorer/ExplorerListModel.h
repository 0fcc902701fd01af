#pragma once
// The explorer list's model: the entries of one folder (fileops::FolderListing),
// read and sorted on a helper thread and handed over in two steps (a first
// sorted part at once, then the whole folder), kept up to date by inotify
// with only the changed entries (coalesced), filtered by the filter combo, the
// ".hidden" list and "folders only". Names that are not UTF-8 are shown with
// their invalid bytes escaped ("\xE4"); every operation gets the real bytes.

#include "core/fileops/FolderListing.h"
#include "core/platform/FolderWatcher.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace vantorim::gui {

class ThumbnailCache;
class TVSTComboBoxFilter;

class ExplorerListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // The icon of the file's type, for the corner of a thumbnail.
  static constexpr int TypeIconRole = Qt::UserRole + 1;

  ExplorerListModel(QObject* parent, const TVSTComboBoxFilter* combo, ThumbnailCache* thumbs);
  ~ExplorerListModel() override;

  // Reads `folder` (absolute, trailing '/'); the rows come a moment later.
  void setFolder(const QString& folder);
  // Lets go of the folder (a run is about to change many of its files): no rows, no watching.
  void release();
  // Reads the folder again; the rows stay until the new listing replaces them.
  void reload();
  const QString& folder() const { return m_folder; }
  bool loaded() const { return m_complete; }
  // errno of the last read of the folder when it could not be read (wholly); 0 when it was.
  int loadError() const { return m_loadError; }

  void setShowHidden(bool on);
  void setFoldersOnly(bool on);
  // The filter combo changed: rows are chosen again.
  void refilter();
  void setThumbnailMode(bool on);
  void setDetailedHints(bool on) { m_detailedHints = on; }
  bool detailedHints() const { return m_detailedHints; }
  // Greys out cut items.
  void setCutPaths(const QStringList& paths);
  void setHeaderTexts(const QStringList& texts);

  // Rows of the shown folder.
  int rows() const { return int(m_rows.size()); }
  QString fileName(int row) const { return m_listing.name(m_rows[std::size_t(row)]); }
  QString filePath(int row) const { return m_folder + fileName(row); }
  bool isDir(int row) const { return m_listing.leadsToFolder(m_rows[std::size_t(row)]); }
  QByteArrayView nameBytes(int row) const { return m_listing.nameBytes(m_rows[std::size_t(row)]); }
  qsizetype nameLength(int row) const { return m_listing.nameBytes(m_rows[std::size_t(row)]).size(); }
  qint64 fileSize(int row) const { return m_listing.size(m_rows[std::size_t(row)]); }
  std::uint32_t entryAt(int row) const { return m_rows[std::size_t(row)]; }
  // Row of an entry, or -1 when it is filtered out or gone.
  int rowOfEntry(std::uint32_t entry) const;
  // Sum of the sizes of the files (not folders) among rows [first, last], in
  // constant time after the first call for a listing and order.
  qint64 fileSizeSum(int first, int last) const;
  // True while a reset only reorders the same entries (a sort): marks can be kept by entry.
  bool resetKeepsEntries() const { return m_reorderReset; }
  fileops::ListOrder listOrder() const { return m_order; }
  std::size_t memoryBytes() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // Sorts on a helper thread; the rows are reordered when it is done.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  // Called with the error text when a rename failed.
  std::function<void(const QString&)> renameFailed;

Q_SIGNALS:
  // The whole folder is listed (after setFolder or reload).
  void folderLoaded(const QString& folder);
  // The shown folder was removed or moved away.
  void folderGone(const QString& folder);
  // A folder entry was added to or removed from the shown folder.
  void subfoldersChanged(const QString& folder);

private:
  void startLoad();
  // Empties the list (no folder read yet), dropping changes that wait.
  void clearListing();
  void takeSnapshot(quint64 generation, fileops::ListingSnapshot&& snapshot);
  void takeOrder(quint64 generation, quint64 listingStamp, std::vector<std::uint32_t>&& order);
  bool accepts(std::uint32_t entry) const;
  // m_rows from m_sorted and the filters, inside a reset.
  void rebuildRows();
  void filterChanged();
  void onWatcher();
  void applyChanges();
  QIcon iconFor(std::uint32_t entry) const;
  QString typeFor(std::uint32_t entry) const;
  QString attributesFor(std::uint32_t entry) const;

  const TVSTComboBoxFilter* m_combo;
  ThumbnailCache* m_thumbs;
  QString m_folder;
  fileops::FolderListing m_listing;
  std::vector<std::uint32_t> m_sorted;  // every entry not gone, in the list's order
  std::vector<std::uint32_t> m_rows;    // the entries shown, in that order
  mutable std::vector<int> m_rowOf;     // entry -> row, made when asked after a change
  mutable bool m_rowOfValid = false;
  // Sizes of the files in the rows before each row (rows + 1 sums).
  mutable std::vector<qint64> m_sizeSums;
  mutable bool m_sizeSumsValid = false;
  mutable quint64 m_sizeSumsStamp = 0;
  fileops::ListOrder m_order;
  fileops::ListOrder m_loadOrder;  // the order the folder is being read in
  bool m_complete = false;
  int m_loadError = 0;
  bool m_reorderReset = false;
  quint64 m_generation = 0;    // of the folder read now; older deliveries are dropped
  quint64 m_listingStamp = 0;  // raised by every change of the listing
  std::shared_ptr<std::atomic<bool>> m_cancel;
  QThreadPool m_pool;
  platform::FolderWatcher m_watcher;
  QSocketNotifier* m_notifier = nullptr;
  QTimer* m_coalesce = nullptr;
  platform::FolderChanges m_changes;
  QSet<QString> m_hiddenNames;
  bool m_showHidden = false;
  bool m_foldersOnly = false;
  bool m_thumbMode = false;
  bool m_detailedHints = false;
  QSet<QString> m_cut;
  QStringList m_headers;
  mutable QHash<std::uint32_t, QString> m_attrCache;
};

}  // namespace vantorim::gui
