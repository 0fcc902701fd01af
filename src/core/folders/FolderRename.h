#pragma once
// Folder renaming: gathering the marked folders or the tree below a folder,
// the five rules on each folder's own name, and the run on the rename plan.
//
// Every rename changes the last part of one path only, under its parent's old
// name, and the run goes deepest first: so each folder is still found where
// the run expects it, the log holds paths that were valid when they were
// renamed, and undo in reverse order restores the whole tree.

#include "core/rename/GeneralRules.h"
#include "core/rename/RenameRun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

namespace vantorim::folders {

enum class FolderRule { Replace = 0, Insert = 1, Cut = 2, Case = 3, Shorten = 4 };

struct FolderRenameParams {
  FolderRule rule = FolderRule::Replace;
  QString search;               // replace
  QString replacement;
  QString insertText;           // insert
  int insertPosition = 0;       // 0..255
  rename::Side insertSide = rename::Side::FromStart;
  int cutCount = 0;             // 0..255
  int cutPosition = 1;          // 1..255, counted from 1
  rename::Side cutSide = rename::Side::FromStart;
  rename::CaseKind caseKind = rename::CaseKind::Capitalize;  // letters a-z and A-Z only
  int shortenTo = 0;            // 0..255
  rename::Side shortenSide = rename::Side::FromStart;  // which side loses characters
};

// The folders a run works on: full paths without trailing '/', each folder
// before its subfolders, and the root (trailing '/') the names are shown below.
struct FolderSelection {
  QString root;
  QStringList folders;
};

// The marked entries of the shown folder that are folders (a ".zip" is never
// taken, even when it is a folder).
FolderSelection gatherMarkedFolders(const QString& shownFolder, const QStringList& markedPaths);

// Every folder below `root` (the root itself excluded), depth first, a folder
// before its subfolders; folders whose name begins with "." are left out and
// never entered; links are never followed and the walk stays on the volume.
FolderSelection gatherFolderTree(const QString& root, common::Cancel cancel = {});

// The new last part of one folder name by the rule.
QString newFolderName(const QString& name, const FolderRenameParams& params);

enum class FolderRuleError { None, NothingMarked, NoSearchText };

struct FolderRenameList {
  QString root;
  QStringList oldPaths;     // as gathered
  QStringList newPaths;     // the same parent path, the new last part: what one rename does
  QStringList finalPaths;   // where each folder ends up once its parents are renamed too
  FolderRuleError error = FolderRuleError::None;
};

FolderRenameList applyFolderRule(const FolderSelection& selection, const FolderRenameParams& params);

// The run request, deepest folders first (siblings keep their order).
rename::RunRequest folderRunRequest(const FolderRenameList& list, const QString& logPath);

// One row of the preview: the folder, where it ends up, and why it cannot be
// renamed (empty when it can or when it keeps its name).
struct FolderPreviewRow {
  QString oldPath;
  QString finalPath;
  QString conflict;
};

// The plan of a request from folderRunRequest() mapped back to the list's order.
QList<FolderPreviewRow> folderPreview(const FolderRenameList& list, const rename::RenamePlan& plan);

}  // namespace vantorim::folders
