#pragma once
// A log file written as a run goes: replaced by an empty file when opened,
// never through a symbolic link (its folder is reached without following a
// link another account planted, its name never), then appended to. Writes
// reach the kernel at once (they survive a killed process); nothing is
// synced to the disk.
// Writes honour the failure seam of the safe write (tests of full volumes).

#include "core/platform/FileOps.h"

#include <QByteArray>
#include <QString>

namespace vantorim::platform {

class LogFile {
public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Creates the file or empties it; refuses a symbolic link in the last step,
  // anything but a plain file, and a file of another user.
  OpResult openEmpty(const QString& path);
  // Whether openEmpty(path) would succeed, without changing anything.
  static OpResult checkWritable(const QString& path);
  // Writes all bytes at the end of the file.
  OpResult append(const QByteArray& bytes);
  void close();
  bool isOpen() const { return m_fd >= 0; }

private:
  int m_fd = -1;
};

}  // namespace vantorim::platform
