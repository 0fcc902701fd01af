#pragma once
// The folder tree of an explorer pane: "/" and below it the subfolders (and
// links to folders) of each folder, read when the folder is first opened, in
// the natural order of their names. Names are kept as their bytes; names that
// are not UTF-8 are shown escaped. Renames typed into the tree never replace.

#include <QAbstractItemModel>
#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace vantorim::gui {

class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit FolderTreeModel(QObject* parent = nullptr);
  ~FolderTreeModel() override;

  // The item of an absolute folder path (its parents read on the way); invalid when there is none.
  QModelIndex index(const QString& path);
  using QAbstractItemModel::index;
  QString filePath(const QModelIndex& index) const;
  // Reads the subfolders of a folder shown in the tree again (its items follow the disk).
  void refresh(const QString& folder);
  void setShowHidden(bool on);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

  std::function<void(const QString&)> renameFailed;

private:
  struct Node;
  Node* nodeOf(const QModelIndex& index) const;
  QModelIndex indexOf(Node* node) const;
  // The current subfolder names of a node's folder, sorted, filtered.
  std::vector<QByteArray> readChildren(const Node* node) const;
  void load(Node* node);
  // Brings a loaded node's children in line with `names` row by row.
  void sync(Node* node, const std::vector<QByteArray>& names);
  QByteArray nativePathOf(const Node* node) const;

  std::unique_ptr<Node> m_root;  // holds "/" as its only child
  bool m_showHidden = false;
};

}  // namespace vantorim::gui
