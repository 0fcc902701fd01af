#pragma once
// File operations that never replace what is already there.

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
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

// The names of one folder as a set of hashes: a name it lacks is surely not
// in the folder; one it holds may be (hashes can meet), and is looked up.
class FolderNames {
public:
  FolderNames() = default;
  explicit FolderNames(QString folder) : m_folder(std::move(folder)) {}
  const QString& folder() const { return m_folder; }  // with trailing '/'
  void reserve(std::size_t count);
  void add(const char* name, std::size_t length);
  // Adds many names, held as spans (offset, length) of one buffer.
  void addAll(const char* base, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans);
  bool mayHold(const char* name, std::size_t length) const;
  // Loads the slot of a name ahead of mayHold(): a listing of a large folder
  // does not fit the caches.
  void prefetch(const char* name, std::size_t length) const;

private:
  void grow();
  void insert(std::uint32_t hash);  // with room for it

  QString m_folder;
  std::size_t m_count = 0;
  std::vector<std::uint32_t> m_slots;  // open-addressed, 0 free
};

// entryExists for many paths, most of them in one folder: the last folder is
// held open and each name is looked up in it alone, not along its whole path.
// Once a folder has been asked about often enough, and its file system tells
// names apart byte by byte (no case folding), it is read once, and a name
// missing from that listing is not looked up; an entry made after the listing
// is not seen, as with any check ahead of a run (the run itself never replaces).
class EntryProbe {
public:
  EntryProbe() = default;
  // `known`: a complete listing of one folder, read just before (by the walk
  // that gathered the files), used instead of reading that folder again.
  explicit EntryProbe(std::shared_ptr<const FolderNames> known) : m_known(std::move(known)) {}
  ~EntryProbe();
  EntryProbe(const EntryProbe&) = delete;
  EntryProbe& operator=(const EntryProbe&) = delete;
  bool exists(const QString& path);
  // A hint that exists(path) follows soon (see FolderNames::prefetch).
  void prefetch(const QString& path) const;
  // Whether the current folder is answered from its listing (for tests).
  bool answersFromListing() const { return m_listing != nullptr; }

private:
  void openFolder(QStringView folder);
  void tryListing();

  QString m_folder;  // with trailing '/'
  int m_fd = -1;
  qsizetype m_probes = 0;          // lookups in this folder so far
  qsizetype m_listAfter = 0;       // lookups after which the folder is read; -1: never
  std::shared_ptr<const FolderNames> m_known;
  FolderNames m_read;                       // the listing read here
  const FolderNames* m_listing = nullptr;   // the current folder's listing, if any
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

// Moves a file or folder to the freedesktop.org trash; `trashedAs`, when given,
// receives the item's path in the trash.
OpResult moveToTrash(const QString& path, QString* trashedAs = nullptr);

// Takes an item moved to the trash (its path there, as moveToTrash gave it)
// back to `original`, which must be free, and removes its trash info.
OpResult restoreFromTrash(const QString& trashedAs, const QString& original);

// Text of the last system error, for messages.
QString systemErrorText(int err);

}  // namespace vantorim::platform
