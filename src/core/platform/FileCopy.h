#pragma once
// Copies made relative to open folders that tell what they made: a run that
// copies a tree keeps each folder it made open for what goes into it and
// notes the identity of every entry it made from the descriptor it made it
// through, without looking any of them up by path again.
// (copyNoOverwrite and the three-argument copyNoOverwriteAt are in FileOps.h.)

#include "core/platform/FileIdentity.h"
#include "core/platform/FileOps.h"

namespace vantorim::platform {

// copyNoOverwriteAt (see FileOps.h): `from` itself must be a file (a link
// there is not followed); `made` receives the identity of the copy (device,
// inode, size, times), read from the descriptor it was written through. The
// bytes go through copy_file_range where the kernel offers it (blocks shared
// where the file system can), else through read and write.
OpResult copyNoOverwriteAt(const QString& from, int toFolder, const QString& to, FileIdentity* made);

// Makes the folder `name` in the open folder `parentFd`; fails when anything
// bears the name. `opened` receives a descriptor of the folder made (opened
// without following a link, as openFolderSafely's), `made` its identity.
OpResult makeFolderAt(int parentFd, const QString& name, FolderFd* opened = nullptr, FileIdentity* made = nullptr);

// The identity of an open file or folder (also an O_PATH descriptor);
// unknown when it cannot be read.
FileIdentity identityOfOpen(int fd);

}  // namespace vantorim::platform
