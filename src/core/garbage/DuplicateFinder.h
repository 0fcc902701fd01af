#pragma once
// The duplicate finder: files of identical content below the search roots,
// in groups whose first entry is the reference file, and the deletion of the
// marked copies to the trash.

#include "core/garbage/ContentGrouping.h"
#include "core/garbage/GarbageRun.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vantorim::garbage {

struct DuplicateEntry {
  FileRecord file;
  bool marked = false;  // to be deleted
};

// At least two files of identical content; entry 0 is the reference file.
using DuplicateGroup = std::vector<DuplicateEntry>;

struct DuplicateSearchResult {
  std::vector<DuplicateGroup> groups;
  qint64 filesFound = 0;   // "Zu prüfende Dateien"
  qint64 candidates = 0;   // "Mögliche Duplikate"
  qint64 duplicates = 0;   // "Gefundene Duplikate"
  // Files of size 0 found by the walk: they hold no content, so a copy of one
  // saves nothing and removing it may break what relies on its name (a
  // package's __init__.py). They are never candidates.
  qint64 emptyFilesSkipped = 0;
  std::vector<ItemFailure> problems;  // unreadable folders and files
  bool cancelled = false;
};

// Walks each root (see chooseSearchRoots) for regular files matching the
// masks (";"-separated), then groups them by content. Files of size 0 are
// left out (counted in emptyFilesSkipped).
DuplicateSearchResult searchDuplicates(const QStringList& roots, const QString& masks,
                                       const RunHooks& hooks = {});

// Marks every file of every group except the reference file.
void markDuplicatesForDeletion(std::vector<DuplicateGroup>& groups);

// What the marks would do: how many files go, the space they free, and the
// groups in which every file is marked (deleting would leave no copy).
struct MarkSummary {
  qint64 files = 0;
  qint64 bytes = 0;
  std::vector<std::size_t> groupsWithoutKeeper;
};
MarkSummary summarizeMarks(const std::vector<DuplicateGroup>& groups);

// Why a file found by the search is no longer as it was compared (gone, or
// another size, change time or inode); success when it still is.
platform::OpResult changedReason(const FileRecord& f);

struct TrashOutcome {
  QStringList trashed;
  std::vector<ItemFailure> skipped;  // changed, protected or failed
  bool cancelled = false;
  JournalState journal;  // the run in the journal ("duplicates"), or why there is none
};

// Moves the marked files to the trash. Each file must still be the file that
// was compared: same size and same change time, and the group's reference
// file must still be there unchanged; otherwise it is skipped and reported.
// Files inside the protected system folders are never deleted. The clean-up is
// a run in the journal: each file is written there before it goes to the
// trash, so it can be undone (fileops::undoJournalRun); a journal that cannot
// be begun refuses the clean-up, one that cannot be written stops it.
TrashOutcome deleteMarkedDuplicates(const std::vector<DuplicateGroup>& groups,
                                    const RunHooks& hooks = {});

}  // namespace vantorim::garbage
