#pragma once
// The rename run over built name lists: a plan that checks every new name
// against the file system and the run itself and orders shifts, swaps and
// cycles; the run on the run model with its operation log; and the undo that
// reads the log back.

#include "core/common/RunModel.h"
#include "core/rename/Gathering.h"
#include "core/rename/RenameMessages.h"
#include "core/platform/FileOps.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace vantorim::rename {

using RunFailure = common::ItemFailure;

struct RunRequest {
  common::PathList oldPaths;
  common::PathList newPaths;   // same length as oldPaths
  TargetMode mode = TargetMode::Rename;
  QString logPath;             // replaced by an empty log before the first file, written as the run goes
  bool makeNamesUnique = false; // MP3 layer: "_1", "_2", ... before the extension when taken
  common::RunHooks hooks;       // cancel polled between files, progress, each failed file as it happens
  // Where new names may lead: a rename stays in the file's folder; a move or a
  // copy goes into targetDirectory (with trailing '/') or into the file's folder
  // relative to recursionRoot below it. A new name that leads anywhere else
  // (a '/' in the name), that is empty, "." or "..", or that holds a NUL or a
  // line break fails like a file that cannot be renamed. An old path with a
  // line break is renamed (the log escapes it): that is how such names are mended.
  QString targetDirectory;
  QString recursionRoot;
  // A complete listing of the files' folder, read by the walk that gathered
  // them just before: the plan checks taken names against it instead of
  // reading the folder again.
  std::shared_ptr<const platform::FolderNames> knownListing;
  // The tool the journal names for the run ("rename", "folder-rename", ...).
  QString tool = QStringLiteral("rename");
};

// The run of built name lists: their paths, the placement's mode and target
// directory, the recursion root, and the log to write.
RunRequest runRequestFor(const NameLists& lists, const Placement& placement, const QString& logPath);

// What stops one entry of a plan before anything is renamed.
enum class PlanIssue {
  None,          // will be renamed
  Unchanged,     // the new path is the old one: nothing to do, not a failure
  InvalidName,   // the new name leads out of its place or cannot be logged
  TakenOutside,  // a file that is not renamed by this run bears the new name
  SameTarget,    // an earlier entry of the run gets the same new name
  ListedTwice,   // the same file stands twice in the run
  FolderStays,   // it lies in a folder of the run that keeps its name after all
};

struct PlannedEntry {
  // An entry inside a folder that the run renames (a folder and its files in
  // one list) is planned on the folder's new name: both paths are where the
  // file is when its turn comes, and its step comes after the folder's.
  QString oldPath;
  QString newPath;             // for the MP3 layer: the unique name chosen
  PlanIssue issue = PlanIssue::None;
  QString reason;              // readable reason when the entry is a conflict
  bool isConflict() const { return issue != PlanIssue::None && issue != PlanIssue::Unchanged; }
};

// One rename in the order of the run: an entry renamed directly, or one of the
// two steps of the entry that opens a cycle (to its cycle's temporary name
// first, from it last).
struct PlannedStep {
  enum class Via : std::uint8_t { Direct, ToTemporary, FromTemporary };
  qsizetype entry = 0;
  int cycle = -1;                  // index into RenamePlan::temporaries; -1 outside cycles
  Via via = Via::Direct;
};

// The entries of a plan, in the order of the request: the paths as folder and
// name (each folder once), an issue per entry and the reasons of the few that
// have one. Entries are read as PlannedEntry values, made when asked for.
class PlannedEntries {
public:
  qsizetype size() const { return oldPaths.size(); }
  bool isEmpty() const { return size() == 0; }
  PlannedEntry at(qsizetype i) const;
  PlannedEntry operator[](qsizetype i) const { return at(i); }
  PlanIssue issue(qsizetype i) const { return issues[std::size_t(i)]; }
  bool isConflict(qsizetype i) const { return issue(i) != PlanIssue::None && issue(i) != PlanIssue::Unchanged; }
  QString reason(qsizetype i) const { return reasons.value(i); }

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PlannedEntry;
    using difference_type = qsizetype;
    using pointer = void;
    using reference = PlannedEntry;
    const_iterator(const PlannedEntries* list, qsizetype i) : m_list(list), m_i(i) {}
    PlannedEntry operator*() const { return m_list->at(m_i); }
    const_iterator& operator++() {
      ++m_i;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return m_i == other.m_i; }
    bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

  private:
    const PlannedEntries* m_list;
    qsizetype m_i;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  common::PathList oldPaths;
  common::PathList newPaths;
  std::vector<PlanIssue> issues;
  QHash<qsizetype, QString> reasons;  // of the entries with an issue other than Unchanged
};

struct RenamePlan {
  PlannedEntries entries;
  // The order the renames are done in, by entry: the paths are taken from the
  // entries when the run starts, so a plan holds each path once.
  std::vector<PlannedStep> steps;
  QStringList temporaries;         // the free temporary name of each cycle
  qsizetype conflicts = 0;         // entries that cannot be renamed
  qsizetype unchanged = 0;
  qsizetype cycles = 0;            // cycles taken through a temporary name
  bool hasConflicts() const { return conflicts > 0; }
};

// Checks every new path against the file system and against the run and
// orders the renames: a file whose new name is the old name of another file of
// the run goes after that one; a cycle (swap, rotation) goes through a free
// temporary name in the folder of its first file; an entry inside a folder of
// the run is planned on the folder's new path and goes after it. Touches nothing.
RenamePlan planRename(const RunRequest& request);

// The English reason of an issue (translated through "vantorim::rename").
QString issueText(PlanIssue issue);

struct RunResult {
  QStringList log;             // old path, new path, ... of every rename done (temporary steps included)
  QList<RunFailure> failures;
  qsizetype done = 0;          // files renamed, moved or copied
  qsizetype unchanged = 0;     // entries whose new path equals the old one
  qsizetype conflicts = 0;     // entries the plan stopped (reported as failures)
  bool cancelled = false;
  bool refused = false;        // the log path was refused or cannot be written: nothing was changed
  bool stoppedByLog = false;   // the log or the journal failed during the run: it stopped there, every done rename is on record
  bool journalFailed = false;  // it was the journal (logError says why)
  bool logWritten = false;
  QString logError;            // why the log could not be written
  // OnRename's argument: rename and move runs whose log was written and that renamed something.
  bool undoPossible = false;
  qint64 journalRun = 0;       // the run in the journal, 0 when it changed nothing
};

// Plans and runs. Entries the plan stops are reported as failures and the
// others go on; callers that refuse a run with conflicts check planRename()
// first. A log path that is a link or a file other than an operation log is
// refused before anything changes.
RunResult runRename(const RunRequest& request);
RunResult runPlan(const RunRequest& request, const RenamePlan& plan);

using UndoResult = common::UndoOutcome;

// Renames every logged new path back to its old path, last pair first, so that
// chains and cycles are restored in one go; missing folders of old paths are
// created again; a cut entry at the end is left out (and counted), a pair
// recorded ahead of a rename that never happened is left alone, and a pair
// that does not hold two absolute paths fails. Never replaces a file: when a file already
// bears the old name, both stay as they are.
UndoResult undoRename(const QString& logPath);

}  // namespace vantorim::rename
