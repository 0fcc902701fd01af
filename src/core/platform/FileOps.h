#pragma once
// File operations that never replace what is already there.

#include <QString>

#include <cstdint>
#include <vector>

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
// Once a folder has been asked about often enough, and its file system tells
// names apart byte by byte (no case folding), it is read once, and a name
// missing from that listing is not looked up; an entry made after the listing
// is not seen, as with any check ahead of a run (the run itself never replaces).
class EntryProbe {
public:
  EntryProbe() = default;
  ~EntryProbe();
  EntryProbe(const EntryProbe&) = delete;
  EntryProbe& operator=(const EntryProbe&) = delete;
  bool exists(const QString& path);
  // Whether the current folder is answered from its listing (for tests).
  bool answersFromListing() const { return m_listed; }

private:
  void openFolder(QStringView folder);
  void tryListing();
  bool listed(const QByteArray& name) const;

  QString m_folder;  // with trailing '/'
  int m_fd = -1;
  qsizetype m_probes = 0;          // lookups in this folder so far
  qsizetype m_listAfter = 0;       // lookups after which the folder is read; -1: never
  bool m_listed = false;
  std::vector<std::uint32_t> m_slots;  // the listing: a hash of each name, open-addressed, 0 free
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

// How many entries of `folder` have names that are not valid UTF-8 (0 when
// the folder cannot be read). Views that decode names as UTF-8 cannot list
// them and say how many they leave out.
qsizetype countEntriesWithRawNames(const QString& folder);

// Removes a folder only when it is empty.
OpResult removeEmptyFolder(const QString& dir);

// Moves a file or folder to the freedesktop.org trash.
OpResult moveToTrash(const QString& path);

// Text of the last system error, for messages.
QString systemErrorText(int err);

}  // namespace vantorim::platform
