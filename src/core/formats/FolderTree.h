#pragma once
// A tree of folder names and its folder-tree file (".ord"): one line per
// node in pre-order, as many TABs as the node's depth, then the name, CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vantorim::formats {

struct FolderNode {
  QString name;
  FolderNode* parent = nullptr;
  std::vector<std::unique_ptr<FolderNode>> children;

  FolderNode* addChild(const QString& childName);
  int depth() const;
  // The names from the top-level ancestor down to this node, joined with '/'.
  QString path() const;
  // The child with exactly this name (case-sensitive), or null.
  FolderNode* child(const QString& childName) const;
};

class FolderTree {
public:
  // The invisible root; its children are the top-level nodes.
  FolderNode& root() { return m_root; }
  const FolderNode& root() const { return m_root; }
  bool isEmpty() const { return m_root.children.empty(); }
  void clear() {
    m_root.children.clear();
    m_sorted = false;
  }
  // Removes a node with its subtree.
  void remove(FolderNode* node);
  // Siblings in alphabetical order, letters first and case only separating
  // otherwise equal names (locale-aware, case-sensitive). True when any
  // siblings changed places.
  bool sort();
  // The same order for the children of `parent` alone.
  void sortChildren(FolderNode& parent);
  // Whether every list of siblings is known to be in order: true after sort()
  // until clear() (a tree read from a file keeps the order of its lines).
  // FolderNode::addChild does not keep it: sort the siblings after it.
  bool isSorted() const { return m_sorted; }
  // Every node in pre-order.
  std::vector<const FolderNode*> preOrder() const;
  int nodeCount() const { return int(preOrder().size()); }

private:
  FolderNode m_root;
  bool m_sorted = false;
};

// The deepest level a folder-tree file may reach. A path can hold no more
// levels than this (PATH_MAX is 4096 bytes), and the tree's recursive work
// (sorting, freeing, showing) must never run out of stack on a hostile file.
inline constexpr int kMaxFolderTreeDepth = 2048;

struct FolderTreeReadResult {
  bool ok = true;
  QString error;
  int errorLine = 0;  // 1-based line of an invalid level
};

// The file's bytes: UTF-8 without byte-order mark, CR LF line ends; an empty
// tree gives no bytes.
QByteArray writeFolderTree(const FolderTree& tree);
// Reads into `tree` (which is cleared first). On an invalid level the nodes
// read so far stay and the result names the line.
FolderTreeReadResult readFolderTree(const QByteArray& bytes, FolderTree& tree);

// The paths of nodes whose names hold bytes that are not UTF-8 (read from
// disk): a folder-tree file is text and keeps them with a '?' for each such
// byte, so the folders made from it would bear other names.
QStringList namesNotKeptExactly(const FolderTree& tree);

bool saveFolderTreeFile(const QString& path, const FolderTree& tree, QString& error);
FolderTreeReadResult loadFolderTreeFile(const QString& path, FolderTree& tree);

}  // namespace vantorim::formats
