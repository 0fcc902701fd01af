#pragma once
// The explorer's own changes as runs: copy, move, trash, a new folder, empty
// file or shortcut, a name edited in place and a drop. Each goes through executeRun and the journal,
// so it can be undone like any tool's run and shows in the history.

#include "core/common/RunModel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vantorim::fileops {

enum class ExplorerChange { Copy, Move, Trash, NewFolder, Rename, NewFile, NewLink };

// The journal's tool name of each change.
QString explorerToolName(ExplorerChange change);

struct ExplorerRunResult {
  bool refused = false;            // nothing was changed: `error` says why
  QString error;
  qsizetype done = 0;
  QList<common::ItemFailure> failures;  // each item not done, with its reason
  bool cancelled = false;
  bool stoppedByJournal = false;
  qint64 journalRun = 0;
  QStringList madePaths;           // where the items are now (targets, new folder)
  bool ok() const { return !refused && failures.isEmpty() && !cancelled && !stoppedByJournal; }
};

// Copies or moves `sources` into `folder` under their names; never replaces
// an entry. A folder is never put into itself or below itself; folders are
// only moved (within their volume); a file moved to another volume is copied
// and its original put into the trash.
ExplorerRunResult transferInto(const QStringList& sources, const QString& folder, bool move,
                               const common::RunHooks& hooks = {});
// Moves the items to the trash.
ExplorerRunResult trashItems(const QStringList& paths, const common::RunHooks& hooks = {});
// Makes the folder `name` in `folder`.
ExplorerRunResult createFolder(const QString& folder, const QString& name);
// Makes the empty file `name` in `folder`; never replaces an entry.
ExplorerRunResult createFile(const QString& folder, const QString& name);
// Makes the symbolic link `link` to `target` (a shortcut); never replaces an entry.
ExplorerRunResult createLink(const QString& link, const QString& target);
// Renames an item within its folder. An invalid name (empty, ".", "..",
// holding "/") is refused.
ExplorerRunResult renameItem(const QString& path, const QString& newName);

}  // namespace vantorim::fileops
