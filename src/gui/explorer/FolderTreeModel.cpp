/*
 * Holds a lazily read tree of the file system's folders in one column, under an invisible root
 * whose only child is "/". Nodes keep raw name bytes and own their children, and a path is rebuilt
 * by walking up the parents. A node's children are read on its first fetchMore, or when
 * index(path) walks through it. sync brings a loaded node's children in line with a fresh sorted
 * listing, removing gone names and inserting new ones in place so that kept nodes keep their
 * items; refresh, setShowHidden, index(path) and setData all rely on it. Folders named with a
 * leading dot are left out unless m_showHidden is set.
 */
#include "gui/explorer/FolderTreeModel.h"

#include "gui/explorer/ExplorerPane.h"
#include "gui/explorer/ExplorerPaneSupport.h"

#include "core/common/NaturalOrder.h"
#include "core/fileops/FolderListing.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"

#include <QAbstractFileIconProvider>
#include <QIcon>
#include <QMimeData>

#include <algorithm>

namespace vantorim::gui {

// Each node owns its children. parent points back without owning, and loaded is set once the
// children have been read, even when there were none.
struct FolderTreeModel::Node {
  QByteArray name;  // bytes; "/" for the root folder
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  bool loaded = false;
  // The row is found by a linear scan of the parent's children, and a node without a parent is row
  // 0.
  int row() const {
    if (!parent) return 0;
    for (std::size_t r = 0; r < parent->children.size(); ++r)
      if (parent->children[r].get() == this) return int(r);
    return 0;
  }
};

// m_root stands for the invalid index. Marking it loaded keeps fetchMore from ever reading it, so
// "/" stays its only row.
FolderTreeModel::FolderTreeModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {
  auto slash = std::make_unique<Node>();
  slash->name = "/";
  slash->parent = m_root.get();
  m_root->children.push_back(std::move(slash));
  m_root->loaded = true;
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderTreeModel::indexOf(Node* node) const {
  if (!node || node == m_root.get()) return {};
  return createIndex(node->row(), 0, node);
}

// Example: for "/" then "usr" then "lib", "/" gives "/", "usr" gives "/usr" (no extra slash is
// added after "/"), and "lib" gives "/usr/lib".
QByteArray FolderTreeModel::nativePathOf(const Node* node) const {
  if (!node || node == m_root.get()) return {};
  if (node->parent == m_root.get()) return "/";
  QByteArray up = nativePathOf(node->parent);
  if (!up.endsWith('/')) up += '/';
  return up + node->name;
}

QString FolderTreeModel::filePath(const QModelIndex& index) const {
  return index.isValid() ? platform::pathFromNative(nativePathOf(nodeOf(index))) : QString();
}

// Names are sorted with common::naturalCompare on their raw bytes. sync relies on this same order
// on every read.
std::vector<QByteArray> FolderTreeModel::readChildren(const Node* node) const {
  std::vector<QByteArray> names = platform::listSubfolders(platform::pathFromNative(nativePathOf(node)));
  if (!m_showHidden)
    names.erase(std::remove_if(names.begin(), names.end(), [](const QByteArray& n) { return n.startsWith('.'); }),
                names.end());
  std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
    return common::naturalCompare(a.constData(), std::size_t(a.size()), b.constData(), std::size_t(b.size())) < 0;
  });
  return names;
}

void FolderTreeModel::load(Node* node) {
  if (node->loaded) return;
  // Set before reading, so an empty read is not repeated. With no children, dataChanged makes the
  // view ask hasChildren again, which is now false.
  node->loaded = true;
  const std::vector<QByteArray> names = readChildren(node);
  if (names.empty()) {
    // No expander any more.
    const QModelIndex i = indexOf(node);
    if (i.isValid()) Q_EMIT dataChanged(i, i);
    return;
  }
  beginInsertRows(indexOf(node), 0, int(names.size()) - 1);
  for (const QByteArray& n : names) {
    auto child = std::make_unique<Node>();
    child->name = n;
    child->parent = node;
    node->children.push_back(std::move(child));
  }
  endInsertRows();
}

void FolderTreeModel::sync(Node* node, const std::vector<QByteArray>& names) {
  const QModelIndex parent = indexOf(node);
  // Gone first, then the new ones at their place; the ones that stay keep their items.
  for (int r = int(node->children.size()) - 1; r >= 0; --r) {
    if (std::find(names.begin(), names.end(), node->children[std::size_t(r)]->name) != names.end()) continue;
    beginRemoveRows(parent, r, r);
    node->children.erase(node->children.begin() + r);
    endRemoveRows();
  }
  // Relies on the kept children already standing in the listing's order. Example: children [a, c]
  // with names [a, b, c]: k=0 matches, k=1 finds c instead of b and inserts b, and k=2 then
  // matches c.
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k < node->children.size() && node->children[k]->name == names[k]) continue;
    auto child = std::make_unique<Node>();
    child->name = names[k];
    child->parent = node;
    beginInsertRows(parent, int(k), int(k));
    node->children.insert(node->children.begin() + std::ptrdiff_t(k), std::move(child));
    endInsertRows();
  }
}

void FolderTreeModel::refresh(const QString& folder) {
  const QModelIndex i = index(folder);
  Node* node = i.isValid() ? nodeOf(i) : nullptr;
  // Only a folder read before is reread. index() may still load the folders on the way to it.
  if (node && node->loaded) sync(node, readChildren(node));
}

void FolderTreeModel::setShowHidden(bool on) {
  if (on == m_showHidden) return;
  m_showHidden = on;
  // Every folder read so far is brought in line.
  std::vector<Node*> stack{m_root->children.front().get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->loaded) continue;
    sync(n, readChildren(n));
    for (auto& c : n->children) stack.push_back(c.get());
  }
}

// A path that does not start with "/" gives an invalid index. Empty parts, from "//" or a closing
// slash, are skipped. A name missing from a folder read earlier triggers one reread before giving
// up, and "/" alone gives the "/" node's index.
QModelIndex FolderTreeModel::index(const QString& path) {
  if (!path.startsWith('/')) return {};
  Node* node = m_root->children.front().get();
  const QByteArray bytes = platform::nativePath(path);
  for (const QByteArray& part : bytes.split('/')) {
    if (part.isEmpty()) continue;
    const bool readNow = !node->loaded;
    load(node);
    const auto find = [&]() -> Node* {
      for (auto& c : node->children)
        if (c->name == part) return c.get();
      return nullptr;
    };
    Node* next = find();
    if (!next && !readNow) {
      // Read before the folder was made: the folder's items follow the disk again.
      sync(node, readChildren(node));
      next = find();
    }
    if (!next) return {};
    node = next;
  }
  return indexOf(node);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  Node* p = nodeOf(parent);
  if (column != 0 || row < 0 || std::size_t(row) >= p->children.size()) return {};
  return createIndex(row, 0, p->children[std::size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return indexOf(nodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

// An unread folder claims to have children, so the view shows an expander before anything is read.
bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  const Node* n = nodeOf(parent);
  return n->loaded ? !n->children.empty() : true;
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const { return !nodeOf(parent)->loaded; }

void FolderTreeModel::fetchMore(const QModelIndex& parent) { load(nodeOf(parent)); }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* n = nodeOf(index);
  switch (role) {
    // Display shows the escaped name, while editing starts from the plain name.
    case Qt::DisplayRole: return fileops::escapedName(platform::pathFromNative(n->name));
    case Qt::EditRole: return platform::pathFromNative(n->name);
    case Qt::DecorationRole: {
      // Built once and shared by every row.
      static const QIcon icon = QAbstractFileIconProvider().icon(QAbstractFileIconProvider::Folder);
      return icon;
    }
    default: return {};
  }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  // Only "/" is not editable.
  if (nodeOf(index)->parent != m_root.get()) f |= Qt::ItemIsEditable;
  return f;
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  Node* n = nodeOf(index);
  if (n->parent == m_root.get()) return false;
  // renameFailed receives the reason of a refusal. On success the parent is reread, so the renamed
  // folder comes back as a new, unread node at its sorted place.
  if (!explorer::renameInPlace(filePath(index), value.toString(), renameFailed)) return false;
  Node* parentNode = n->parent;
  sync(parentNode, readChildren(parentNode));
  return true;
}

QStringList FolderTreeModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* FolderTreeModel::mimeData(const QModelIndexList& indexes) const {
  QStringList paths;
  for (const QModelIndex& i : indexes)
    if (i.isValid()) paths << filePath(i);
  // Only valid indexes contribute a path to the drag data.
  return makeFileMimeData(paths, false);
}

}  // namespace vantorim::gui
