#pragma once
// The explorer's own changes as runs: copy, move, trash, a new folder, empty
// file or shortcut, a name edited in place and a drop. Each goes through executeRun and the journal,
// so it can be undone like any tool's run and shows in the history.

#include "core/common/RunModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantorim::fileops {

enum class ExplorerChange { Copy, Move, Trash, NewFolder, Rename, NewFile, NewLink };

// The journal's tool name of each change.
QString explorerToolName(ExplorerChange change);

// What a copy or move does with an item whose name is taken in the target
// folder. Nothing is ever written over: Report leaves the item and counts it
// as failed, Skip leaves it quietly, KeepBoth gives it a free name beside the
// other ("name (2).ext"), Replace moves the other entry into the trash first
// (one change of the run, so undo brings it back).
enum class OnConflict { Report, Skip, KeepBoth, Replace };

// An item of a copy or move whose name is taken, found before anything is touched.
struct TransferConflict {
  qsizetype item = 0;       // its index in the sources
  QString from;
  QString to;               // the taken name
  bool takenByRun = false;  // another item of the same run goes there
  bool targetIsFolder = false;
};

// The answers to the conflicts of one run: per item, else `all`.
struct ConflictAnswers {
  OnConflict all = OnConflict::Report;
  QHash<qsizetype, OnConflict> items;
  OnConflict forItem(qsizetype item) const { return items.value(item, all); }
};

// A name for a second item called like the last part of `path`, in the same
// folder: "name (2).ext", "name (3).ext", ... (a folder's name keeps no
// ending; a name that already ends in " (N)" counts on from N + 1); the first
// that is neither an entry nor in `taken`. Empty when none is found.
QString keepBothName(const QString& path, const QSet<QString>& taken = {}, bool folder = false);

struct ExplorerRunResult {
  bool refused = false;            // nothing was changed: `error` says why
  QString error;
  qsizetype done = 0;
  qsizetype skipped = 0;           // items left alone as the conflict answers said
  QList<common::ItemFailure> failures;  // each item not done, with its reason
  bool cancelled = false;
  bool stoppedByJournal = false;
  qint64 journalRun = 0;
  QStringList madePaths;           // where the items are now (targets, new folder)
  platform::ErrorCode code = platform::ErrorCode::Other;  // of the refusal, for the window's wording
  QString about;                   // the path the refusal names
  bool ok() const { return !refused && failures.isEmpty() && !cancelled && !stoppedByJournal; }
};

// The items of a copy or move of `sources` into `folder` whose names are
// taken there (by an entry or by an earlier item of the same run).
QList<TransferConflict> findTransferConflicts(const QStringList& sources, const QString& folder, bool move);

// Copies or moves `sources` into `folder` under their names; never writes
// over an entry: a taken name is handled as `answers` say. A folder is never
// put into itself or below itself (a copy so planned is refused whole). A
// folder is moved within its volume; it is copied whole, planned before
// anything is touched: its folders, files and symbolic links (as links), each
// an item of the run; other kinds of entries are failures. A file moved to
// another volume is copied and its original put into the trash.
ExplorerRunResult transferInto(const QStringList& sources, const QString& folder, bool move,
                               const common::RunHooks& hooks = {}, const ConflictAnswers& answers = {});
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
