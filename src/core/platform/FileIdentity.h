#pragma once
// Which file an entry is: what a change left behind, so that undo can leave a
// file alone that is no longer the one the change made.

#include <QString>

#include <cstdint>

namespace vantorim::platform {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  qint64 size = -1;
  qint64 modifiedNs = 0;  // modification time, nanoseconds since the epoch
  bool known() const { return inode != 0; }
  bool sameEntry(const FileIdentity& o) const { return known() && device == o.device && inode == o.inode; }
  bool sameContent(const FileIdentity& o) const { return sameEntry(o) && size == o.size && modifiedNs == o.modifiedNs; }
};

// The identity of the entry at `path` itself (a link is not followed);
// unknown when there is none.
FileIdentity identityOf(const QString& path);

// Reads identities as identityOf does, folder by folder: the folder of the
// last entry stays open and an entry in it is read relative to it (fstatat),
// so a run through one folder does not look up the whole path each time. An
// entry that is a folder drops the open one (it may have been moved, and
// with it every folder below it), and so does forget().
class IdentityReader {
public:
  IdentityReader() = default;
  ~IdentityReader();
  IdentityReader(const IdentityReader&) = delete;
  IdentityReader& operator=(const IdentityReader&) = delete;
  FileIdentity of(const QString& path);
  void forget();

private:
  QString m_folder;
  int m_fd = -1;
};

}  // namespace vantorim::platform
