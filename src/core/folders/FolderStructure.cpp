#include "core/folders/FolderStructure.h"

#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vantorim::folders {

namespace {

bool leadsElsewhere(const QString& name) {
  return name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
         name.contains(QChar(0));
}

void mergeInto(formats::FolderNode& target, formats::FolderNode& source) {
  for (auto& c : source.children) {
    if (formats::FolderNode* same = target.child(c->name)) {
      mergeInto(*same, *c);
    } else {
      c->parent = &target;
      target.children.push_back(std::move(c));
    }
  }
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
  if (name.isEmpty()) return NodeNameCheck::Empty;
  if (leadsElsewhere(name)) return NodeNameCheck::Invalid;
  const formats::FolderNode* same = parent.child(name);
  if (same && same != renamed) return NodeNameCheck::Taken;
  return NodeNameCheck::Ok;
}

formats::FolderNode* addNode(formats::FolderTree& tree, formats::FolderNode& parent, const QString& name) {
  if (checkNodeName(parent, name) != NodeNameCheck::Ok) return nullptr;
  formats::FolderNode* node = parent.addChild(name);
  sortAfterChange(tree, parent);
  return node;
}

bool renameNode(formats::FolderTree& tree, formats::FolderNode& node, const QString& name) {
  if (!node.parent || checkNodeName(*node.parent, name, &node) != NodeNameCheck::Ok) return false;
  node.name = name;
  sortAfterChange(tree, *node.parent);
  return true;
}

void graftTree(formats::FolderTree& tree, formats::FolderNode* under, formats::FolderTree&& read) {
  mergeInto(under ? *under : tree.root(), read.root());
  tree.sort();
}

QStringList listTreeFiles(const QString& workingDirectory) {
  QStringList out;
  if (workingDirectory.isEmpty()) return out;
  platform::WalkOptions options;
  options.oneVolume = true;
  platform::DirectoryWalker walker(options);
  const QString root = platform::DirectoryWalker::folderPath(workingDirectory);
  walker.onEntry = [&](const platform::WalkEntry& e) {
    if (e.isFolder()) return true;
    if (e.kind() == platform::EntryKind::File && e.name().endsWith(QLatin1String(".ord"), Qt::CaseInsensitive))
      out << e.path().mid(root.size());
    return true;
  };
  walker.walk(root);
  // Files directly in the folder first, then those in subfolders.
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
    const bool subA = a.contains(u'/'), subB = b.contains(u'/');
    if (subA != subB) return !subA;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  return out;
}

bool readTreeFromDisk(const QString& folder, formats::FolderTree& tree, formats::FolderNode* under,
                      const std::atomic_bool* cancel) {
  formats::FolderNode* top = under ? under : &tree.root();
  platform::WalkOptions options;
  options.oneVolume = true;
  options.cancel = cancel;
  platform::DirectoryWalker walker(options);
  const QString root = platform::DirectoryWalker::folderPath(folder);
  // Each folder's node, by the folder's path with '/'.
  QHash<QString, formats::FolderNode*> nodeOf;
  nodeOf.insert(root, top);
  bool rootRead = true;
  walker.onError = [&](const QString& failed, const QString&) {
    if (failed == root) rootRead = false;
  };
  walker.onEntry = [&](const platform::WalkEntry& e) {
    if (!e.isFolder()) return true;
    if (e.rawName()[0] == '.') return false;
    formats::FolderNode* parent = nodeOf.value(e.folder());
    if (!parent) return false;
    nodeOf.insert(e.path() + u'/', parent->addChild(e.name()));
    return true;
  };
  const bool walked = walker.walk(root);
  tree.sort();
  return walked && rootRead;
}

StructureOutcome createStructure(const formats::FolderTree& tree, const QString& target) {
  StructureOutcome out;
  const QString base = target.endsWith(u'/') ? target : target + u'/';
  const platform::EntryStat top = platform::statPathFollowingLinks(base);
  if (!top.ok || top.kind != platform::EntryKind::Folder) {
    out.failures.append({base, QStringLiteral("the target is no folder")});
    return out;
  }
  QSet<const formats::FolderNode*> skipped;
  for (const formats::FolderNode* node : tree.preOrder()) {
    if (node->parent && skipped.contains(node->parent)) {
      skipped.insert(node);
      continue;
    }
    const QString path = base + node->path();
    const QString& name = node->name;
    QString reason;
    if (name.isEmpty() || leadsElsewhere(name)) {
      reason = QStringLiteral("not a folder name");
    } else {
      const platform::EntryStat st = platform::statPath(path);
      if (st.ok && st.kind == platform::EntryKind::Folder) {
        ++out.existed;
        out.existing << path;
        continue;
      }
      if (st.ok) {
        reason = QStringLiteral("a file or link bears this name");
      } else if (const platform::OpResult made = platform::makeFolder(path); made) {
        ++out.created;
        continue;
      } else {
        reason = made.error;
      }
    }
    out.failures.append({path, reason});
    skipped.insert(node);
  }
  return out;
}

}  // namespace vantorim::folders
