#pragma once
// The operation log every run that changes files writes and undo reads back:
// pairs of lines (path before, path after), each line ended by CR LF, paths
// written as their real bytes. A run replaces the previous log by an empty one
// before it touches the first file, records each pair before the operation it
// names (buffered, sent to the file in batches, never synced per file), and at
// the end leaves exactly the pairs that were carried out. So a run stopped at
// any moment, even killed, leaves a log that undoes what it did, and never the
// log of an earlier run.

#include "core/platform/FileOps.h"
#include "core/platform/LogFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantorim::common {

// Whether the bytes can be an operation log of this program: empty, or text
// without NUL bytes whose lines are absolute paths or numbers (the layouts of
// every panel that writes the log).
bool looksLikeOperationLog(const QByteArray& bytes);

// Why `path` must not take a new operation log (a symbolic link, a folder, a
// file that is not an operation log); empty when it may.
QString logPathRefusal(const QString& path);

class OperationLog {
public:
  // Pairs sent to the file at once: small enough that a killed run leaves
  // few recorded pairs it never carried out, large enough to cost nothing.
  static constexpr qsizetype kBatchPairs = 64;

  // Checks the path, then replaces the previous log by an empty file. A
  // refusal changes nothing; a log that cannot be written is reported (the
  // run may go on, but cannot be undone).
  platform::OpResult begin(const QString& path);
  bool refused() const { return m_refused; }
  bool isOpen() const { return m_file.isOpen(); }
  const QString& path() const { return m_path; }

  // Records a pair ahead of the operation it names.
  void record(const QString& before, const QString& after);
  // Sends the recorded pairs to the file.
  platform::OpResult flush();
  // Leaves exactly `donePairs` (before, after, ...) in the file and closes it;
  // rewrites the file only when they differ from what was recorded.
  platform::OpResult finish(const QStringList& donePairs);
  // The first failure to write, empty while all went well.
  const QString& error() const { return m_error; }

private:
  platform::LogFile m_file;
  QString m_path;
  QByteArray m_buffer;
  qsizetype m_recordedLines = 0;
  QString m_error;
  bool m_refused = false;
};

// The line bytes of a path in the log.
QByteArray logLine(const QString& path);

// One pair of the log as it was read.
struct LogPair {
  QString before;
  QString after;
};

// Reads the pairs of a log (CR LF, LF or CR). Lines are file names as bytes; a
// log of an older kind in Windows-1252 is read as such when its names exist
// that way. A trailing unpaired line is dropped. Empty when it cannot be read.
std::optional<QList<LogPair>> readLogPairs(const QString& path, QString* error = nullptr);

// What undo did with a log.
struct UndoOutcome {
  bool logRead = false;
  qsizetype restored = 0;
  qsizetype failed = 0;
  QList<LogPair> failedPairs;
  QStringList reasons;  // one per failed pair
};

// Moves every `after` back to its `before`, last pair first (so chains and
// cycles are undone in one go), recreating missing folders of `before`. Never
// replaces a file; a pair that is not two absolute paths fails.
UndoOutcome undoPairs(const QList<LogPair>& pairs);

}  // namespace vantorim::common
