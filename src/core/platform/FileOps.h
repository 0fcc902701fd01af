#pragma once
// File operations that never replace what is already there.

#include <QString>

namespace vantorim::platform {

// Outcome of one operation on one item; `error` is a readable reason when !ok.
struct OpResult {
  bool ok = true;
  QString error;
  static OpResult success() { return {}; }
  static OpResult failure(QString why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

// Renames or moves `from` to `to`; fails when `to` exists (file, folder or link).
// A change of letter case only, which a case-insensitive file system (vfat,
// exfat) sees as a taken name, goes through renameThroughTemporaryName().
OpResult renameNoReplace(const QString& from, const QString& to);

// Whether a directory entry of this name exists (a dangling symbolic link counts).
bool entryExists(const QString& path);

// entryExists for many paths, most of them in one folder: the last folder is
// held open and each name is looked up in it alone, not along its whole path.
class EntryProbe {
public:
  EntryProbe() = default;
  ~EntryProbe();
  EntryProbe(const EntryProbe&) = delete;
  EntryProbe& operator=(const EntryProbe&) = delete;
  bool exists(const QString& path);

private:
  QString m_folder;  // with trailing '/'
  int m_fd = -1;
};

// Renames `from` to a free temporary name in its folder and that to `to`,
// neither step replacing anything; when the second step fails the entry gets
// its old name back.
OpResult renameThroughTemporaryName(const QString& from, const QString& to);

// Copies the file `from` to `to`; fails when `to` exists. Keeps the modification time.
OpResult copyNoOverwrite(const QString& from, const QString& to);

// Creates a folder with all missing parents; succeeds when it already exists.
OpResult makePath(const QString& dir);

// Creates one folder whose parent exists; fails when anything bears the name.
// The name's bytes reach the file system unchanged.
OpResult makeFolder(const QString& dir);

// Removes a folder only when it is empty.
OpResult removeEmptyFolder(const QString& dir);

// Moves a file or folder to the freedesktop.org trash.
OpResult moveToTrash(const QString& path);

// Text of the last system error, for messages.
QString systemErrorText(int err);

}  // namespace vantorim::platform
