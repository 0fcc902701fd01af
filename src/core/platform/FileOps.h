#pragma once
// File operations that never replace what is already there.

#include "core/platform/ErrorCode.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vantorim::platform {

// Outcome of one operation on one item: when !ok, `code` (with `sysErr` for a
// system error and `path` for the entry it names) says what went wrong for
// the front ends to word, `error` in English for the log and the command line.
struct OpResult {
  bool ok = true;
  QString error;
  ErrorCode code = ErrorCode::None;
  int sysErr = 0;
  QString path;
  static OpResult success() { return {}; }
  static OpResult failure(QString why) { return {false, std::move(why), ErrorCode::Other, 0, {}}; }
  static OpResult failure(ErrorCode code, QString why, QString path = {}) {
    return {false, std::move(why), code, 0, std::move(path)};
  }
  static OpResult systemFailure(int err);
  // A system error told in words of its own (the entry named, what was tried).
  static OpResult systemFailure(int err, QString why, QString path = {}) {
    return {false, std::move(why), ErrorCode::System, err, std::move(path)};
  }
  // The same failure, told with another English text.
  OpResult withText(QString why) const {
    OpResult r = *this;
    r.error = std::move(why);
    return r;
  }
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
  // The same for a path given as its folder (with trailing '/') and name.
  bool exists(QStringView folder, QStringView name);
  // A hint that exists(path) follows soon (see FolderNames::prefetch).
  void prefetch(const QString& path) const;
  void prefetch(QStringView folder, QStringView name) const;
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

// Copies the file `from` to `to`; fails when `to` exists. Keeps the
// modification time; fails (and leaves no file) when the copy's size is not
// the original's.
OpResult copyNoOverwrite(const QString& from, const QString& to);
// The same into the open folder `toFolder` (a descriptor from
// openFolderSafely) under the last component of `to`: a run copying many
// files into one folder opens it once.
OpResult copyNoOverwriteAt(const QString& from, int toFolder, const QString& to);

// What the symbolic link `link` points at, as its bytes; empty with the errno
// in `error` when it cannot be read (or is not a link).
QByteArray readLinkTarget(const QString& link, int* error = nullptr);

// An open folder descriptor, closed with the object.
class FolderFd {
public:
  FolderFd() = default;
  explicit FolderFd(int fd) : m_fd(fd) {}
  ~FolderFd() { reset(); }
  FolderFd(FolderFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  FolderFd& operator=(FolderFd&& other) noexcept;
  FolderFd(const FolderFd&) = delete;
  FolderFd& operator=(const FolderFd&) = delete;
  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  void reset(int fd = -1);

private:
  int m_fd = -1;
};

// Whether a symbolic link of this owner may be followed on the way to a file
// the program changes: links of the running user and of the system (root)
// are; a link another account planted (in a shared folder) is not.
bool isTrustedLinkOwner(unsigned uid);

// Opens a folder one step at a time from "/" (or the working folder), so that
// what is checked is what is used afterwards: every step is opened without
// following a link, and a link on the way is followed only when its owner is
// trusted (isTrustedLinkOwner). The descriptor serves *at calls (O_PATH).
// `sysErr` gets the errno of a failure (0 when a refused link stopped it).
FolderFd openFolderSafely(const QString& folder, QString* error = nullptr, int* sysErr = nullptr);
// The failure of openFolderSafely: a system error by its errno, else the text.
inline OpResult folderFailure(const QString& why, int sysErr, const QString& folder) {
  return sysErr != 0 ? OpResult::systemFailure(sysErr, why, folder) : OpResult::failure(why);
}
// The same for a path (as bytes) relative to the open folder `start`.
FolderFd openFolderSafelyAt(int start, const QByteArray& path, QString* error = nullptr);

// Splits a path into its folder (without trailing '/', "/" for the root, "."
// for a bare name) and its last component.
std::pair<QString, QString> splitLastComponent(const QString& path);

struct MakePathOptions {
  // Called with each folder before it is made, parents first; a failure stops
  // before that folder is made (a run puts the folder on record first).
  std::function<OpResult(const QString&)> beforeMaking;
  // The last folder, when it was there already, must be a real folder (not a
  // link) that belongs to the running user.
  bool ownLastFolder = false;
  // Receives the descriptor of the last folder (see openFolderSafely).
  FolderFd* opened = nullptr;
  // Receives each folder made, parents first.
  QStringList* made = nullptr;
  // Permission bits of the folders made (reduced by the umask).
  unsigned mode = 0777;
};

// Creates a folder with all missing parents; succeeds when it already exists.
// Each missing folder is made relative to its parent's descriptor (mkdirat);
// a link on the way is followed only when its owner is trusted.
OpResult makePath(const QString& dir, const MakePathOptions& options = {});

// Creates one folder whose parent exists; fails when anything bears the name.
// The name's bytes reach the file system unchanged.
OpResult makeFolder(const QString& dir);

// Makes the symbolic link `link` (its folder must exist) pointing at
// `target`; fails when anything bears the name.
OpResult makeSymbolicLink(const QString& link, const QString& target);

// Why an existing side file (a list kept beside a log, a folder's ".hidden")
// in `folderFd` must not be read or changed: "it is a symbolic link", "it is
// not a plain file" (a FIFO), "it belongs to another user". Empty when it
// may, or when it does not exist (then *exists is false).
QString sideFileRefusal(int folderFd, const QByteArray& name, bool* exists = nullptr);

// Moves `from` into the open folder `folderFd` under `name`, never replacing
// anything (renameat2 with RENAME_NOREPLACE). `to` is the same target as a
// path, for the fallbacks of renameNoReplace (another volume, old kernels).
OpResult moveIntoFolder(const QString& from, int folderFd, const QString& name, const QString& to);

// How many entries of `folder` have names that are not valid UTF-8 (0 when
// the folder cannot be read). Views that decode names as UTF-8 cannot list
// them and say how many they leave out.
qsizetype countEntriesWithRawNames(const QString& folder);

// Removes a folder only when it is empty (its parent reached as by openFolderSafely).
OpResult removeEmptyFolder(const QString& dir);

// Removes the entry `name` (not a folder) of an open folder.
OpResult removeFileAt(int folderFd, const QString& name);

// Moves a file or folder to the freedesktop.org trash; `trashedAs`, when given,
// receives the item's path in the trash.
OpResult moveToTrash(const QString& path, QString* trashedAs = nullptr);

// Takes an item moved to the trash (its path there, as moveToTrash gave it)
// back to `original`, which must be free, and removes its trash info.
OpResult restoreFromTrash(const QString& trashedAs, const QString& original);

// The item in the trash that was moved there from `original` (the newest
// one), empty when there is none: a run killed before it could record where
// an item went still finds it.
QString findInTrash(const QString& original);

// Text of the last system error, for messages.
QString systemErrorText(int err);

}  // namespace vantorim::platform
