#pragma once
// What went wrong, as a code the front ends word in their own language
// (common::errorText); the readable English text beside it goes to the log.

#include <cstdint>

namespace vantorim::platform {

enum class ErrorCode : std::uint8_t {
  None = 0,
  Other,              // only the English detail says it
  System,             // the errno says it
  NameTaken,          // the place is taken by another entry
  NoLongerThere,      // the item (or what a run left) is gone
  NotSameFile,        // another file is there now than the one the run left
  ChangedByLaterRun,  // a later run changed the item
  NotInTrash,         // the trash no longer holds the item
  NotUndoable,        // this kind of change cannot be turned back
  ChangedSince,       // the item's state is not the one the run left
  LinkRefused,        // a symbolic link where the program reads or writes for a change
  ForeignFile,        // a file of another account where the program writes its own
  NotPlainFile,       // a folder or device where a plain file must be
  NoDosAttributes,    // the file system keeps no system or archive attribute
  DotNameAlwaysHidden,
  LineBreakInName,
  CreationTimeNotSettable,
  FolderToOtherVolume,
  JournalUnwritable,  // the journal could not be written: the run stopped there
  RecordUnwritable,   // the run's own record could not be written: the run stopped there
  GroupFailed,        // another rename of its group failed
  FolderNotEmpty,
  RecordDamaged,      // the record of a change cannot be read
  NoReflinks,         // the file system cannot share data between files
  OtherVolume,        // a file lies on another volume than the one it must share data with
  NotSameContent,     // a copy does not hold the same bytes as its kept file
  ChangedWhileCompared,
  OwnerDiffers,       // a hard link cannot keep the copy's own owner or permissions
  OwnerNotKept,       // the owner of a replaced file cannot be given to its replacement
  InUse,              // another program has the file open for writing
  JournalRefused,     // the journal could not be begun: the item was not touched
  ChangedWhileRead,   // the file changed (grew shorter) while it was read
  ChangedSinceCompared,  // the file is not the one that was compared
  KeeperChanged,      // the kept file of a duplicate group is gone or changed
  InProtectedFolder,  // inside a protected system folder
  NoLongerFolder,     // a folder was planned, something else is there now
  UnreadableJpeg,     // the JPEG marker chain cannot be read
  IntoItself,         // a folder would go into itself or below itself
  SpecialFile,        // a FIFO, socket or device, which a copy leaves out
};

}  // namespace vantorim::platform
