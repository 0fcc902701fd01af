#pragma once
// Folder trees on disk: reading the subfolders of a folder into a tree of
// names, and creating a tree of empty folders below a target.

#include "core/formats/FolderTree.h"

#include <QList>
#include <QString>

#include <atomic>

namespace vantorim::folders {

// Adds the subfolders of `folder` (depth first, in listing order) below
// `under` (the tree's root for top level), then sorts the tree. Names that
// begin with "." are left out; links are never followed and the walk stays on
// the volume. False when `folder` cannot be read.
bool readTreeFromDisk(const QString& folder, formats::FolderTree& tree, formats::FolderNode* under = nullptr,
                      const std::atomic_bool* cancel = nullptr);

struct StructureFailure {
  QString path;
  QString reason;
};

struct StructureOutcome {
  int created = 0;
  int existed = 0;                    // folders that were there already and stay as they are
  QList<StructureFailure> failures;   // each folder not made; its subfolders are not tried
};

// Makes target + each node's path in pre-order. Existing folders stay; nothing
// is replaced (a file with a folder's name is a failure). A name that is
// empty, "." or "..", or holds a '/' or a NUL would lead elsewhere and is a
// failure too.
StructureOutcome createStructure(const formats::FolderTree& tree, const QString& target);

}  // namespace vantorim::folders
