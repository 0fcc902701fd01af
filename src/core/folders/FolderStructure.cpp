/*
 * Edits an in-memory folder tree by adding, renaming and grafting nodes while keeping sibling
 * names distinct and the tree sorted. It also reads a folder's subfolders into such a tree, lists
 * the tree files below a folder, and makes a tree's folders below a target as a journalled run.
 * createStructure first plans in pre-order: existing, invalid and blocked nodes are settled up
 * front, and the subtrees of refused nodes are skipped. The remaining nodes become steps. During
 * the run a folder that failed marks its descendants through notMade. This works because pre-order
 * places each parent's step before its children's.
 */
#include "core/folders/FolderStructure.h"

#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>

namespace vantorim::folders {

namespace {

bool leadsElsewhere(const QString& name) {
  // A NUL or '/' inside a name, or "." and "..", would leave a single-level folder name.
  return name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
         name.contains(QChar(0));
}

// Recurses into children whose names match, so equal names at any depth combine into one node, and
// other children are moved over with their parent pointer reset.
void mergeInto(formats::FolderNode& target, formats::FolderNode& source) {
  for (auto& c : source.children) {
    if (formats::FolderNode* same = target.child(c->name)) {
      mergeInto(*same, *c);
    } else {
      c->parent = &target;
      target.children.push_back(std::move(c));
    }
  }
  // Moved-out entries and entries merged away are dropped together, leaving source with no
  // children.
  source.children.clear();
}

// The whole tree ends in order after a change below `parent`: when it was in
// order before, sorting those siblings is enough (and keeps a large tree quick).
void sortAfterChange(formats::FolderTree& tree, formats::FolderNode& parent) {
  if (tree.isSorted()) tree.sortChildren(parent);
  else tree.sort();
}

}  // namespace

NodeNameCheck checkNodeName(const formats::FolderNode& parent, const QString& name,
                            const formats::FolderNode* renamed) {
  // An empty name is reported as Empty before the other tests. A node renamed to its own name
  // passes, because the sibling found is `renamed` itself.
  if (name.isEmpty()) return NodeNameCheck::Empty;
  if (leadsElsewhere(name)) return NodeNameCheck::Invalid;
  const formats::FolderNode* same = parent.child(name);
  if (same && same != renamed) return NodeNameCheck::Taken;
  return NodeNameCheck::Ok;
}

formats::FolderNode* addNode(formats::FolderTree& tree, formats::FolderNode& parent, const QString& name) {
  // A refused name returns null and leaves the tree unchanged.
  if (checkNodeName(parent, name) != NodeNameCheck::Ok) return nullptr;
  formats::FolderNode* node = parent.addChild(name);
  sortAfterChange(tree, parent);
  return node;
}

bool renameNode(formats::FolderTree& tree, formats::FolderNode& node, const QString& name) {
  // The root has no parent and so can never be renamed.
  if (!node.parent || checkNodeName(*node.parent, name, &node) != NodeNameCheck::Ok) return false;
  node.name = name;
  sortAfterChange(tree, *node.parent);
  return true;
}

void graftTree(formats::FolderTree& tree, formats::FolderNode* under, formats::FolderTree&& read) {
  // Only the children of `read`'s root move, so `read` ends up empty.
  mergeInto(under ? *under : tree.root(), read.root());
  // The grafted nodes can be in any order, so the whole tree is sorted rather than just one
  // sibling list.
  tree.sort();
}

QStringList listTreeFiles(const QString& workingDirectory) {
  QStringList out;
  // An empty directory name gives an empty list without walking anything.
  if (workingDirectory.isEmpty()) return out;
  platform::WalkOptions options;
  options.oneVolume = true;
  platform::DirectoryWalker walker(options);
  const QString root = platform::DirectoryWalker::folderPath(workingDirectory);
  walker.onEntry = [&](const platform::WalkEntry& e) {
    if (e.isFolder()) return true;
    // Only regular files count, so a link named ".ord" is skipped. The extension test ignores
    // case.
    if (e.kind() == platform::EntryKind::File && e.name().endsWith(QLatin1String(".ord"), Qt::CaseInsensitive))
      out << e.path().mid(root.size());
    return true;
  };
  walker.walk(root);
  // Files directly in the folder first, then those in subfolders.
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
    const bool subA = a.contains(u'/'), subB = b.contains(u'/');
    // Names without '/' are top-level files and sort before any name in a subfolder.
    if (subA != subB) return !subA;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  return out;
}

bool readTreeFromDisk(const QString& folder, formats::FolderTree& tree, formats::FolderNode* under,
                      common::Cancel cancel) {
  formats::FolderNode* top = under ? under : &tree.root();
  platform::WalkOptions options;
  options.oneVolume = true;
  options.cancel = cancel.flag();
  platform::DirectoryWalker walker(options);
  const QString root = platform::DirectoryWalker::folderPath(folder);
  // Each folder's node, by the folder's path with '/'.
  QHash<QString, formats::FolderNode*> nodeOf;
  // The root key has the same '/'-ending form as e.folder(), so top-level folders find `top`.
  nodeOf.insert(root, top);
  bool rootRead = true;
  walker.onError = [&](const QString& failed, const QString&) {
    // Only a failure to read the root itself makes the result false; unreadable subfolders are
    // skipped quietly.
    if (failed == root) rootRead = false;
  };
  walker.onEntry = [&](const platform::WalkEntry& e) {
    if (!e.isFolder()) return true;
    if (e.rawName()[0] == '.') return false;
    formats::FolderNode* parent = nodeOf.value(e.folder());
    // A folder whose parent has no node is not entered, so nothing below a skipped folder is
    // added.
    if (!parent) return false;
    // The key is the path plus '/', the form its children report as e.folder().
    nodeOf.insert(e.path() + u'/', parent->addChild(e.name()));
    return true;
  };
  const bool walked = walker.walk(root);
  // The tree is sorted even after a failed or cancelled walk, so whatever was read stays in place.
  tree.sort();
  return walked && rootRead;
}

StructureOutcome createStructure(const formats::FolderTree& tree, const QString& target,
                                 const common::RunHooks& hooks) {
  StructureOutcome out;
  const QString base = target.endsWith(u'/') ? target : target + u'/';
  const auto fail = [&](const QString& path, const QString& reason) {
    out.failures.append({path, path, reason});
    if (hooks.onFailure) hooks.onFailure(out.failures.back());
  };
  // The target is stat'ed following links, so a link that leads to a folder is accepted. The
  // per-node stat below does not follow links, so a link in a node's place is a failure.
  const platform::EntryStat top = platform::statPathFollowingLinks(base);
  if (!top.ok || top.kind != platform::EntryKind::Folder) {
    fail(base, QStringLiteral("the target is no folder"));
    return out;
  }
  // The plan: what exists stays, what cannot be a folder fails (nothing below
  // it is tried), the rest becomes one step each, parents before children.
  common::RunExecution exec;
  QSet<const formats::FolderNode*> skipped;
  const std::vector<const formats::FolderNode*> nodes = tree.preOrder();
  for (const formats::FolderNode* node : nodes) {
    // Pre-order has already visited the parent, so a skipped mark passes down a whole subtree and
    // each skipped node still counts toward progress.
    if (node->parent && skipped.contains(node->parent)) {
      skipped.insert(node);
      ++exec.itemsBefore;
      continue;
    }
    const QString path = base + node->path();
    const QString& name = node->name;
    if (name.isEmpty() || leadsElsewhere(name)) {
      fail(path, QStringLiteral("not a folder name"));
      skipped.insert(node);
      ++exec.itemsBefore;
      continue;
    }
    const platform::EntryStat st = platform::statPath(path);
    // An existing folder is counted and listed and gets no step.
    if (st.ok && st.kind == platform::EntryKind::Folder) {
      ++out.existed;
      out.existing << path;
      ++exec.itemsBefore;
      continue;
    }
    if (st.ok) {
      fail(path, QStringLiteral("a file or link bears this name"));
      skipped.insert(node);
      ++exec.itemsBefore;
      continue;
    }
    common::RunStep step;
    step.kind = common::ChangeKind::CreatedFolder;
    step.from = step.itemFrom = step.itemTo = path;
    // step.item is the step's own index; itemCount is every node, and the nodes settled in the
    // plan are covered by itemsBefore.
    step.item = exec.steps.size();
    exec.steps.append(step);
  }
  if (exec.steps.isEmpty()) return out;  // nothing to make: the journal's history stays clean

  common::RunRecorder recorder;
  // The journal records the target as a cleaned path without a trailing '/'.
  if (const platform::OpResult begun = recorder.begin(QStringLiteral("folder-tree"), {QDir::cleanPath(base)});
      !begun) {
    out.refusal = begun.error;
    return out;
  }
  // A folder whose making failed: its subfolders are not tried.
  QSet<QString> notMade;
  exec.itemCount = qsizetype(nodes.size());
  exec.journal = &recorder;
  exec.act = [&](common::RunStep& step) {
    const QString parent = platform::splitLastComponent(step.from).first;
    // Paths are built as base + node path, so the parent's string matches what was stored. Marking
    // this folder too carries the skip down to grandchildren.
    if (notMade.contains(parent)) {
      notMade.insert(step.from);
      return platform::OpResult::failure(QStringLiteral("not tried: the folder above it was not made"));
    }
    platform::OpResult made = platform::makeFolder(step.from);
    if (made) {
      ++out.created;
      return made;
    }
    notMade.insert(step.from);
    // EEXIST here means something that is not a folder took the name, so the error is given that
    // wording.
    if (made.error == platform::systemErrorText(EEXIST)) made.error = QStringLiteral("a file or link bears this name");
    return made;
  };
  const LogArea logArea(lcFolders);
  const common::RunOutcome done = common::executeRun(exec, hooks);
  out.failures += done.failures;
  out.cancelled = done.cancelled;
  out.stoppedByJournal = done.stoppedByLog;
  out.journalError = done.logError;
  out.journalRun = done.journalRun;
  return out;
}

}  // namespace vantorim::folders
