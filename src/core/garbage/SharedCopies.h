#pragma once
// Duplicates replaced by shared copies instead of trashed: each marked copy
// becomes a reflink of its group's kept file (copy-on-write: the files stay
// independent, the space is shared) or, on the user's explicit choice, a hard
// link to it (one file under both names: a change to one is a change to
// both). Each copy is compared byte for byte with the kept file right before
// it is replaced, keeps its owner, mode and times (a hard link only where
// they agree), and is recorded in the journal (tool "dedupe-share", changes
// of kind Shared), so undo makes it an independent file again.

#include "core/garbage/DuplicateFinder.h"
#include "core/platform/SharedCopy.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vantorim::garbage {

struct ShareOutcome {
  QStringList replaced;              // copies now sharing their kept file's bytes
  std::vector<ItemFailure> skipped;  // changed, other volume, no reflinks, failed
  qint64 bytesShared = 0;            // the size of the copies replaced
  // Every copy lies on a file system that cannot share data (reflinks
  // asked for): nothing was tried, `refusal` says why.
  bool refused = false;
  QString refusal;
  bool cancelled = false;
  JournalState journal;  // the run in the journal, or why there is none
};

// Replaces every marked copy by a shared copy (`kind` Reflink or HardLink)
// of the first unmarked file of its group, which must still be as it was
// compared. A copy that changed since the search, lies on another volume
// than its kept file, is open for writing, or differs in a byte is left
// alone and reported. For reflinks each volume is tried once first (see
// platform::reflinkSupport); copies on one without them are reported with the
// reason. A group marked whole has no kept file and is left alone.
ShareOutcome shareMarkedDuplicates(const std::vector<DuplicateGroup>& groups, platform::ShareKind kind,
                                   const RunHooks& hooks = {});

// Whether reflinks can be made where the groups' files lie (each volume tried
// once, in the folder of its first file): success when on one at least,
// else the first reason why not (the window disables the choice with it).
platform::OpResult reflinkSupportFor(const std::vector<DuplicateGroup>& groups);

}  // namespace vantorim::garbage
