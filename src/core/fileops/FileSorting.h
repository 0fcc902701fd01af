#pragma once
// Sorting files into group folders below a target root: by initial character,
// by a string contained in the path, by type, by a size class or by date.
// Moves never replace a file and are recorded in the operation log ahead of
// each move (before, after pairs); copies cannot be undone and leave the log
// empty. Undo moves every file back and removes the group folders the run
// created when they are empty again.

#include "core/common/Language.h"
#include "core/common/OperationLog.h"
#include "core/common/RunModel.h"
#include "core/rename/TakenDateNames.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vantorim::fileops {

enum class SortCriterion : int { InitialCharacter = 0, ContainedText = 1, FileType = 2, SizeClass = 3, FileDate = 4 };

struct SortSettings {
  SortCriterion criterion = SortCriterion::InitialCharacter;
  bool copy = false;
  // Initial character: all, or only names from `from` to `to` ('0'..'9', 'A'..'Z').
  bool initialRange = false;
  QChar from = u'0', to = u'0';
  int minimumLength = 0;
  // Contained text (case-sensitive, the folder part of the path counts too).
  QString text;
  // Size class in bytes, both bounds included.
  std::uint64_t lower = 0, upper = 0;
  common::TDateFormat dateFormat = common::dfDDMMYYYY;
  // Date: the day a photo was taken (EXIF, after the camera's clock
  // correction) instead of the last write; files without it take the last write.
  bool dateTaken = false;
  QList<rename::TimeCorrection> corrections;
  QString targetRoot;  // with or without trailing '/'
};

struct SortItem {
  QString source;
  QString target;  // group folder + file name, before any uniqueness rule
};

struct SortPlan {
  QList<SortItem> items;
  QString root;                         // the target root, with trailing '/'
  bool boundsRefused = false;           // the upper size bound is below the lower one
  QString refusal;                      // why nothing may be sorted (an empty or unusable group name)
  QList<common::ItemFailure> unreadable;  // files whose size or date could not be read (they take no part)
  QList<common::ItemFailure> leftOut;     // files that keep their place, with the reason (dotfiles, no initial)
  QString tool = QStringLiteral("sort");  // the run's name in the journal
};

// Why `group` cannot name a group folder below the target root (empty, "."
// or "..", or holding "/" or a NUL); empty when it can.
QString groupNameRefusal(const QString& group);

// The group folder (with trailing '/') and target of every taking part file,
// in the order of `sources`. Files without a group take no part.
SortPlan planSort(const QStringList& sources, const SortSettings& settings);

struct SortOutcome {
  QStringList log;                 // pairs done (moves), before/after
  QStringList createdFolders;      // group folders the run created, parents first
  QList<common::ItemFailure> failures;
  qsizetype done = 0;
  qsizetype skipped = 0;           // files that already stood at their target
  bool cancelled = false;
  bool refused = false;            // the plan was refused (see refusal): nothing was touched
  QString refusal;
  bool logRefused = false;         // the log or its folder list cannot be used: nothing was touched
  bool stoppedByLog = false;       // a write of the record failed: the run stopped there (all done moves are on record)
  bool logWritten = false;         // the log holds exactly the done moves
  bool undoPossible = false;       // moves were done and their record is on disk
  bool journalFailed = false;      // the journal could not be written (refused, or the run stopped there)
  qint64 journalRun = 0;           // the run's entry in the journal, 0 when none was begun
  QString logError;
};

// Moves or copies the files of the plan. Each target is made unique among
// existing files first; when its folder or the move cannot be made, the target
// is cleaned of invalid characters and tried once more.
//
// A move is on record before it happens: the pairs of each batch are written
// to the log and the write checked before the batch's files move, and each
// group folder is written to the folder list beside the log
// (createdFoldersPath) and that write checked before the folder is made. A
// failed write stops the run at once. Group folders are made relative to
// their parent's descriptor; an existing group folder must be a real folder
// of the running user, else no file goes there (reported). A group name that
// could lead out of the target root refuses the whole plan.
//
// The run is a run of the journal (tool `plan.tool`): every group folder it
// makes is a change CreatedFolder before the first file that goes there, every
// file a change Moved (Copied for a copy), each batch written ahead; undo from
// the journal moves the files back and then removes the folders.
SortOutcome runSort(const SortPlan& plan, bool copy, const QString& logPath, const common::RunHooks& hooks);

struct SortUndoOutcome {
  common::UndoOutcome moves;
  qsizetype foldersRemoved = 0;
  QString folderListError;  // why the folder list could not be read (its folders stay)
};
// Moves the files back, last first (the complete entries of the log; a cut
// last entry is counted, see UndoOutcome), then removes the group folders the
// run listed that are empty again, deepest first.
SortUndoOutcome undoSort(const QString& logPath);

// Where the list of group folders a sort created is kept, beside its log.
QString createdFoldersPath(const QString& logPath);

// Files below `folder` matching the filter (masks separated by ";" or "|";
// "*.*" and empty take every file), not system files, hidden folders not entered.
QStringList collectSortFiles(const QString& folder, const QString& filter);

}  // namespace vantorim::fileops
