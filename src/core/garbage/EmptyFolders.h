#pragma once
// Empty folders: folders below the search roots whose recursive size is 0
// (they hold nothing but empty files and empty folders), moved to the trash
// deepest first. The roots themselves are never taken.

#include "core/garbage/GarbageRun.h"

#include <QStringList>

#include <vector>

namespace vantorim::garbage {

struct EmptyFolderScan {
  QStringList folders;  // sorted; parents before their subfolders; no trailing "/"
  qint64 foldersFound = 0;   // "Zu prüfende Verzeichnisse"
  qint64 foldersTested = 0;  // "Geprüfte Verzeichnisse"
  // Folders that could not be opened or read completely; each keeps itself and
  // every folder above it out of the list.
  std::vector<ItemFailure> problems;
  bool cancelled = false;
};

// A folder counts as empty when every file at any depth below it has size 0
// and everything below it was read completely. A link, device, pipe or socket
// anywhere below it makes it not empty: it may point at data the user keeps.
// A folder that cannot be read (no permission, the open-file limit) may hold
// anything, so it is never empty, nor is any folder above it.
EmptyFolderScan findEmptyFolders(const QStringList& roots, const RunHooks& hooks = {});

struct EmptyFolderDeletion {
  QStringList trashed;
  std::vector<ItemFailure> skipped;  // no longer empty, or the trash refused
  bool cancelled = false;
  JournalState journal;  // the run in the journal ("empty-folders"), or why there is none
};

// Moves the folders to the trash from the last to the first (deepest first).
// Each folder is checked again right before: one that is no longer empty is
// skipped and reported. The clean-up is a run in the journal: each folder is
// written there before it goes to the trash, so it can be undone
// (fileops::undoJournalRun); a journal that cannot be begun refuses the
// clean-up, one that cannot be written stops it.
EmptyFolderDeletion deleteEmptyFolders(const QStringList& folders, const RunHooks& hooks = {});

}  // namespace vantorim::garbage
