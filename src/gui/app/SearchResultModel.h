#pragma once
// The rows of the search-result list, kept compact: one small record per result,
// names in one shared character store and each folder stored once. Icons and
// type names are made only for the rows a view asks for. Rows arrive in batches
// and are committed to views at most every `kCommitInterval`, so a search of a
// million files fills the list without long layout passes.

#include "core/search/FindFile.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace vantorim::gui {

class SearchResultModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { ColName, ColFolder, ColSize, ColType, ColModified, ColMetadata, ColCount };
  static constexpr int kPathRole = Qt::UserRole + 1;
  static constexpr int kCommitInterval = 50;  // ms

  explicit SearchResultModel(QObject* parent = nullptr);

  void clear();
  // Takes results as the search hands them over; they reach the views with the next commit.
  void add(const QList<search::TFileInfo>& batch);
  // Reads the paths from the disk (for callers without engine results).
  void addPaths(const QStringList& paths);
  // Hands every waiting row to the views now.
  void commit();
  // Rows, committed and waiting.
  int count() const { return int(m_rows.size()); }
  // Whether any row holds metadata values that matched (the column is then shown).
  bool hasMetadata() const { return !m_metadata.isEmpty(); }
  QString metadataAt(int row) const;
  QString pathAt(int row) const;
  bool isFolderAt(int row) const;
  // Drops the rows of these paths.
  void removePaths(const QSet<QString>& paths);
  void setCut(const QSet<QString>& paths);
  void setHeaders(const QStringList& headers, const QString& folderType);
  // Bytes held per row on average (records, names, folders), for measurements.
  double bytesPerRow() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

private:
  struct Row {
    std::uint32_t folder;
    std::uint32_t nameOffset;
    std::uint32_t nameLength;
    bool isDir;
    bool cut;
    std::int64_t size;
    std::int64_t modified;  // ms since the epoch, UTC
  };
  QString nameOf(const Row& r) const;
  std::uint32_t folderIndex(const QString& folder);
  void scheduleCommit();

  std::vector<Row> m_rows;      // in display order
  std::vector<char16_t> m_names;
  QStringList m_folders;
  QHash<QString, std::uint32_t> m_folderIndex;
  int m_committed = 0;
  QTimer m_commitTimer;
  QStringList m_headers;
  QString m_folderType;
  QSet<QString> m_cutPaths;
  // The metadata values of the rows that have some, by the row's name offset
  // (unique per row and kept by sorting), so rows without stay small.
  QHash<std::uint32_t, QString> m_metadata;
};

}  // namespace vantorim::gui
