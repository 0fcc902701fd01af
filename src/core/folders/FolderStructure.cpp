#include "core/folders/FolderStructure.h"

#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"

#include <QHash>
#include <QSet>

namespace vantorim::folders {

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
  QSet<const formats::FolderNode*> skipped;
  for (const formats::FolderNode* node : tree.preOrder()) {
    if (node->parent && skipped.contains(node->parent)) {
      skipped.insert(node);
      continue;
    }
    const QString path = base + node->path();
    const QString& name = node->name;
    QString reason;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(QChar(0))) {
      reason = QStringLiteral("not a folder name");
    } else {
      const platform::EntryStat st = platform::statPath(path);
      if (st.ok && st.kind == platform::EntryKind::Folder) {
        ++out.existed;
        continue;
      }
      if (st.ok) {
        reason = QStringLiteral("a file or link bears this name");
      } else if (const platform::OpResult made = platform::makePath(path); made) {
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
