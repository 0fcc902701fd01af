#pragma once
// Folder trees on disk: reading the subfolders of a folder into a tree of
// names, and creating a tree of empty folders below a target.

#include "core/common/RunModel.h"
#include "core/formats/FolderTree.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

namespace vantorim::folders {

// Adds the subfolders of `folder` (depth first, in listing order) below
// `under` (the tree's root for top level), then sorts the tree. Names that
// begin with "." are left out; links are never followed and the walk stays on
// the volume. False when `folder` cannot be read.
bool readTreeFromDisk(const QString& folder, formats::FolderTree& tree, formats::FolderNode* under = nullptr,
                      common::Cancel cancel = {});

// Names typed in are at most this long.
inline constexpr int kMaxNodeNameLength = 255;

enum class NodeNameCheck {
  Ok,
  Empty,
  Invalid,  // ".", ".." or holding a '/' or a NUL: would lead to another folder
  Taken,    // a sibling bears exactly this name (case-sensitive)
};

// Whether `name` fits a new child of `parent`, or, with `renamed` (a child of
// `parent`), that node under a new name. Names elsewhere in the tree do not matter.
NodeNameCheck checkNodeName(const formats::FolderNode& parent, const QString& name,
                            const formats::FolderNode* renamed = nullptr);

// Adds a child named `name` below `parent` (the tree's root for top level) and
// sorts the tree (only the siblings when it was in order before); null when
// checkNodeName() refuses the name.
formats::FolderNode* addNode(formats::FolderTree& tree, formats::FolderNode& parent, const QString& name);
// Renames `node` and sorts the tree (as addNode() does); false when
// checkNodeName() refuses the name.
bool renameNode(formats::FolderTree& tree, formats::FolderNode& node, const QString& name);

// Moves the nodes of `read` below `under` (the tree's root when null); a node
// whose name a sibling bears already is merged into it, so siblings stay
// distinct. Sorts the tree.
void graftTree(formats::FolderTree& tree, formats::FolderNode* under, formats::FolderTree&& read);

// The folder-tree files (".ord") in `workingDirectory` and its subfolders,
// as paths relative to it, in name order; links are not followed.
QStringList listTreeFiles(const QString& workingDirectory);

struct StructureOutcome {
  int created = 0;
  int existed = 0;                    // folders that were there already and stay as they are
  QStringList existing;               // their paths
  // Each folder not made (oldPath and newPath: the folder). Below a folder
  // refused by the plan nothing is tried; below one whose making failed, the
  // subfolders are not tried either and are listed as not made.
  QList<common::ItemFailure> failures;
  bool cancelled = false;
  QString refusal;                    // the run could not begin (the journal): nothing was made
  bool stoppedByJournal = false;      // the journal could not be written: the run stopped there
  QString journalError;
  qint64 journalRun = 0;              // the run's entry in the journal, 0 when nothing was to be made
};

// Makes target + each node's path in pre-order, as a run of the journal (tool
// "folder-tree"): each folder is on record before it is made, relative to its
// parent's descriptor. Existing folders stay; nothing is replaced (a file with
// a folder's name is a failure, and so is a link: it is never followed). A
// name that is empty, "." or "..", or holds a '/' or a NUL would lead
// elsewhere and is a failure too. A target that is no folder is one failure
// and nothing is tried. Progress counts the nodes of the tree.
StructureOutcome createStructure(const formats::FolderTree& tree, const QString& target,
                                 const common::RunHooks& hooks = {});

}  // namespace vantorim::folders
