#pragma once
// A copy of a file replaced by an entry that shares the kept file's data: a
// reflink (the file system's copy-on-write clone, FICLONE: both files stay
// independent, a change to one leaves the other alone) or a hard link (one
// file under two names: a change to one is a change to both). And the way
// back: a shared entry replaced by an independent file with the same bytes.
//
// Each replacement makes the new entry beside the old one (same folder,
// O_EXCL, never through a link), gives it the old entry's owner, mode and
// times, checks that the old entry is still the one verified, and renames the
// new entry over it (renameat). That rename is the one place where the
// program replaces a file on purpose: the entry it replaces has just been
// compared byte for byte and is unchanged since, so what goes is a copy whose
// bytes stay there under the same name.

#include "core/platform/FileIdentity.h"
#include "core/platform/FileOps.h"

#include <QString>

#include <functional>

namespace vantorim::platform {

enum class ShareKind {
  Independent,  // a file of its own (what a copy was before, and what undo makes)
  Reflink,      // the data shared copy-on-write with the kept file
  HardLink,     // the kept file itself under the copy's name
};

// What a replacement keeps of the entry it replaces.
struct CopyState {
  FileIdentity identity;  // device, inode, size, modification time
  qint64 accessedNs = 0;
  qint64 changedNs = 0;   // status change time: moves on any change of the file
  unsigned uid = 0;
  unsigned gid = 0;
  unsigned mode = 0;      // permission bits with set-id and sticky bits
};

// The state of the regular file at `path` (a link is not followed).
OpResult readCopyState(const QString& path, CopyState* state);

// Whether the folder's file system can share data between files (reflinks):
// a small file is cloned there on trial. Fails with ErrorCode::NoReflinks and
// the reason when it cannot.
OpResult reflinkSupport(const QString& folder);

// Replaces the file `copy` by a reflink of (or a hard link to) `kept`. Right
// before, `copy` must still be `expected` (device, inode, size, modification
// time), be on the same volume as `kept`, not be open for writing, and hold
// exactly the bytes of `kept`; neither file may change while they are
// compared. A reflink keeps the copy's owner, mode and times; a hard link
// cannot have its own, so it is refused unless owner and mode agree (the
// times are the kept file's). `left` receives the identity of the entry now
// at `copy`. On any failure `copy` is untouched and nothing is left beside.
OpResult replaceBySharedCopy(const QString& kept, const QString& copy, ShareKind kind,
                             const FileIdentity& expected, FileIdentity* left = nullptr);

// Replaces the entry `path` (which must still be `expected`) by an
// independent file with the same bytes (read and written, so no data stays
// shared), owner, mode and times of `keep`. `left` as above.
OpResult replaceByIndependentCopy(const QString& path, const CopyState& keep, const FileIdentity& expected,
                                  FileIdentity* left = nullptr);

namespace testseam {
// Called with the copy's path after it was compared and before the new entry
// is put in its place (a test changes the copy there); empty: none.
void onShareVerified(std::function<void(const QString& copy)> hook);
}  // namespace testseam

}  // namespace vantorim::platform
