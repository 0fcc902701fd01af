/*
 * Keeps a tree of folder names in owned child lists and turns it into the folder-tree file's lines
 * and back. readFolderTree rebuilds the tree from indentation, climbing parent links to place each
 * line. writeFolderTree walks preOrder() and writes each node's depth in TABs. sort() and
 * sortChildren() order siblings through SiblingOrder, and sort() marks the tree sorted until
 * clear(). saveFolderTreeFile writes through a journaled run that trashes a replaced file first,
 * and loadFolderTreeFile clears the tree before reading.
 */
#include "core/formats/FolderTree.h"

#include "core/common/LogCategories.h"
#include "core/common/RunModel.h"
#include "core/common/TextFile.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include <QCollator>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace vantorim::formats {

// The child is appended at the end, so siblings keep insertion order until sorted; the returned
// pointer lives as long as the node stays in its parent's list.
FolderNode* FolderNode::addChild(const QString& childName) {
  auto node = std::make_unique<FolderNode>();
  node->name = childName;
  node->parent = this;
  children.push_back(std::move(node));
  return children.back().get();
}

// Counts ancestors starting from -1, so a top-level node, whose only ancestor is the invisible
// root, has depth 0 and the root itself has -1.
int FolderNode::depth() const {
  int d = -1;
  for (const FolderNode* n = parent; n; n = n->parent) ++d;
  return d;
}

QString FolderNode::path() const {
  QStringList parts;
  // Stops before the root, whose name is left out; a top-level node "a" with a child "b" gives
  // "a/b" for the child.
  for (const FolderNode* n = this; n && n->parent; n = n->parent) parts.prepend(n->name);
  return parts.join(u'/');
}

FolderNode* FolderNode::child(const QString& childName) const {
  for (const auto& c : children)
    if (c->name == childName) return c.get();
  return nullptr;
}

void FolderTree::remove(FolderNode* node) {
  // Null and the root are ignored. Erasing the owning pointer frees the node and its whole
  // subtree, so `node` and any pointer into that subtree dangle afterwards.
  if (!node || !node->parent) return;
  auto& siblings = node->parent->children;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [node](const auto& c) { return c.get() == node; }),
                 siblings.end());
}

namespace {

// Letters decide first; case only orders names that are otherwise equal,
// small letters first. The C locale has no collation, so plain folding is used there.
class SiblingOrder {
public:
  // The case-insensitive collator lets letters decide first; lessName breaks the remaining ties.
  SiblingOrder() : m_plain(QLocale().language() == QLocale::C) { m_collator.setCaseSensitivity(Qt::CaseInsensitive); }
  // True when the children were out of order.
  bool sort(FolderNode& parent) const {
    const auto less = [this](const auto& a, const auto& b) { return lessName(a->name, b->name); };
    // A list already in order is left untouched and reported as unmoved, which is how sort()
    // learns whether anything changed.
    if (std::is_sorted(parent.children.begin(), parent.children.end(), less)) return false;
    // Stable, so identical names, which still compare equal after the case tie-break, keep their
    // order.
    std::stable_sort(parent.children.begin(), parent.children.end(), less);
    return true;
  }

private:
  bool lessName(const QString& a, const QString& b) const {
    int c = m_plain ? QString::compare(a, b, Qt::CaseInsensitive) : m_collator.compare(a, b);
    // For names equal apart from case, the exact comparison is negated so the small letter wins:
    // for "abc" and "ABC", 'a' (97) is above 'A' (65), so the comparison is positive, the negation
    // is negative, and "abc" sorts first.
    if (c == 0) c = -QString::compare(a, b, Qt::CaseSensitive);
    return c < 0;
  }
  QCollator m_collator;
  bool m_plain;
};

}  // namespace

bool FolderTree::sort() {
  const SiblingOrder order;
  bool moved = false;
  std::function<void(FolderNode&)> sortNode = [&](FolderNode& n) {
    // The sort is called before the || so that every node is sorted even after an earlier one
    // moved. The recursion goes as deep as the tree, which readFolderTree keeps below
    // kMaxFolderTreeDepth.
    moved = order.sort(n) || moved;
    for (auto& c : n.children) sortNode(*c);
  };
  sortNode(m_root);
  m_sorted = true;
  return moved;
}

void FolderTree::sortChildren(FolderNode& parent) { SiblingOrder().sort(parent); }

std::vector<const FolderNode*> FolderTree::preOrder() const {
  std::vector<const FolderNode*> out;
  // Iterative, so that a very deep tree cannot exhaust the stack.
  std::vector<const FolderNode*> stack;
  // Children are pushed in reverse so the first child is popped first; each node comes before its
  // subtree and siblings come in list order.
  for (auto it = m_root.children.rbegin(); it != m_root.children.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const FolderNode* n = stack.back();
    stack.pop_back();
    out.push_back(n);
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

QByteArray writeFolderTree(const FolderTree& tree) {
  QStringList lines;
  // Each line is the node's depth in TABs followed by its name.
  for (const FolderNode* n : tree.preOrder()) lines << QString(n->depth(), u'\t') + n->name;
  return common::joinLinesCrLf(lines);
}

FolderTreeReadResult readFolderTree(const QByteArray& bytes, FolderTree& tree) {
  tree.clear();
  FolderTreeReadResult result;
  FolderNode* last = nullptr;
  int lastDepth = 0;
  int lineNo = 0;
  for (const QString& line : common::splitLines(common::decodeText(bytes))) {
    ++lineNo;
    // A byte-order mark inside the text is no part of the indentation or of a
    // folder name; written back at the start of the file it would be taken for
    // the file's own mark.
    QString text = line;
    text.remove(QChar(0xFEFF));
    // Depth counts leading TABs and spaces alike, one level per character. An empty line gives a
    // node with an empty name.
    int depth = 0;
    while (depth < text.size() && (text[depth] == u'\t' || text[depth] == u' ')) ++depth;
    const QString name = text.mid(depth);
    // The first line always becomes a top-level node at level 0, whatever its indentation.
    if (!last) {
      last = tree.root().addChild(name);
      lastDepth = 0;
      continue;
    }
    // A line may go at most one level deeper than the line before; going back up any number of
    // levels is allowed.
    if (depth > lastDepth + 1) {
      result.ok = false;
      result.errorLine = lineNo;
      result.error = QStringLiteral("line %1: invalid level").arg(lineNo);
      return result;
    }
    // Depth 2048 or more is refused, so the deepest node read has depth 2047.
    if (depth >= kMaxFolderTreeDepth) {
      result.ok = false;
      result.errorLine = lineNo;
      result.error = QStringLiteral("line %1: more than %2 levels").arg(lineNo).arg(kMaxFolderTreeDepth);
      return result;
    }
    FolderNode* parent = last;
    // Climbs from the last node up to the new node's parent. For lastDepth 2 and depth 1 it climbs
    // twice, from the level-2 node to its level-0 grandparent, which receives the new level-1
    // node. When depth is lastDepth + 1 the loop does not run and the last node becomes the
    // parent.
    for (int d = lastDepth + 1; d > depth; --d) parent = parent->parent;
    last = parent->addChild(name);
    lastDepth = depth;
  }
  return result;
}

QStringList namesNotKeptExactly(const FolderTree& tree) {
  QStringList out;
  // Paths come in pre-order, so a parent is listed before its children.
  for (const FolderNode* n : tree.preOrder())
    if (platform::holdsRawBytes(n->name)) out << n->path();
  return out;
}

bool saveFolderTreeFile(const QString& path, const FolderTree& tree, QString& error) {
  const auto failed = [&](const QString& reason) {
    error = platform::writeFailureText(path, reason);
    return false;
  };
  // A run of the journal: a new file is a file made; a file written over goes
  // to the trash first and the new one is made in its place (the two stand or
  // fall together), so undo from the journal brings the old file back.
  const platform::EntryStat old = platform::statPath(path);
  // An existing entry that is not a plain file is refused before anything is recorded or changed;
  // a symbolic link gets its own reason.
  if (old.ok && old.kind != platform::EntryKind::File)
    return failed(old.kind == platform::EntryKind::Symlink ? QStringLiteral("it is a symbolic link")
                                                        : QStringLiteral("it is not a plain file"));
  common::RunExecution exec;
  if (old.ok) {
    common::RunStep away;
    away.kind = common::ChangeKind::Trashed;
    away.from = away.itemFrom = away.itemTo = path;
    away.group = 0;
    away.lastOfItem = false;
    exec.steps.append(away);
  }
  common::RunStep made;
  made.kind = common::ChangeKind::CreatedFile;
  made.from = made.itemFrom = made.itemTo = path;
  // The made step shares group 0 with the trash step when there is an old file; -1 leaves it on
  // its own when the file is new.
  made.group = old.ok ? 0 : -1;
  exec.steps.append(made);
  exec.itemCount = 1;

  common::RunRecorder recorder;
  // The journal is begun for the folder that holds the file; when it cannot be begun, nothing is
  // written.
  if (const platform::OpResult begun =
          recorder.begin(QStringLiteral("folder-tree"), {platform::splitLastComponent(path).first});
      !begun)
    return failed(begun.error);
  exec.journal = &recorder;
  // The bytes are built once, before the run, and the write step uses them.
  const QByteArray bytes = writeFolderTree(tree);
  exec.act = [&](common::RunStep& step) {
    if (step.kind == common::ChangeKind::Trashed) {
      QString entry;
      const platform::OpResult trashed = platform::moveToTrash(step.from, &entry);
      // The trash entry is kept in step.to so that revert can bring the file back from it.
      if (trashed) step.to = entry;
      return trashed;
    }
    platform::SafeWriteOptions options;
    options.replaceExisting = false;  // never over a file that appeared meanwhile
    return platform::writeFileSafely(step.from, bytes, options);
  };
  // Revert moves the entry named in step.to back to the step's path.
  exec.revert = [](const common::RunStep& step) { return platform::restoreFromTrash(step.to, step.from); };
  const LogArea logArea(lcFormats);
  const common::RunOutcome out = common::executeRun(exec, {});
  // A failure to log is reported ahead of step failures, and of those only the first reason is
  // reported.
  if (out.stoppedByLog) return failed(out.logError);
  if (!out.failures.isEmpty()) return failed(out.failures.front().reason);
  return true;
}

FolderTreeReadResult loadFolderTreeFile(const QString& path, FolderTree& tree) {
  // The tree is cleared first, so a file that cannot be opened leaves it empty.
  tree.clear();
  QFile f;
  QString error;
  if (!platform::openForReading(f, path, &error)) {
    FolderTreeReadResult r;
    r.ok = false;
    r.error = QStringLiteral("cannot open %1: %2").arg(path, error);
    qCInfo(lcFormats) << "folder tree not read:" << r.error;
    return r;
  }
  FolderTreeReadResult read = readFolderTree(f.readAll(), tree);
  if (!read.ok)
    qCInfo(lcFormats) << "folder tree" << platform::displayPath(path) << "not read:" << read.error;
  return read;
}

}  // namespace vantorim::formats
