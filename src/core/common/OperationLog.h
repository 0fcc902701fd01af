#pragma once
// The operation log every run that changes files writes and undo reads back:
// pairs of lines (path before, path after), each line ended by CR LF, paths
// written as their real bytes. A run replaces the previous log by an empty one
// before it touches the first file, records each pair before the operation it
// names (buffered, sent to the file in batches, never synced per file), and at
// the end leaves exactly the pairs that were carried out. So a run stopped at
// any moment, even killed, leaves a log that undoes what it did, and never the
// log of an earlier run.

#include "core/common/RunHooks.h"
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

  // Checks the path and that the log can be written there; the file itself
  // is not touched yet. The previous log is replaced by an empty file only
  // when the first pair is flushed, so a run that changes nothing leaves the
  // previous record alone. A refusal changes nothing.
  platform::OpResult begin(const QString& path);
  bool refused() const { return m_refused; }
  // Begun, not refused, and no write has failed: pairs may be recorded.
  bool usable() const { return m_begun && !m_refused && m_error.isEmpty(); }
  const QString& path() const { return m_path; }

  // Replaces the previous log by an empty one now: a run that cannot be
  // undone (a copy) still ends the undo of the run before it.
  platform::OpResult startEmpty();
  // Records a pair ahead of the operation it names.
  void record(const QString& before, const QString& after);
  // Sends the recorded pairs to the file and checks the write. The items of
  // those pairs may be touched only after it succeeded; once it failed, the
  // run must stop (every item done before is on record).
  platform::OpResult flush();
  // Leaves exactly `donePairs` (before, after, ...) in the file and closes it;
  // rewrites the file only when they differ from what was recorded. A log
  // never started (nothing recorded) is left as it was.
  platform::OpResult finish(const QStringList& donePairs);
  // Whether the file was replaced by this run's log.
  bool started() const { return m_started; }
  // The first failure to write, empty while all went well.
  const QString& error() const { return m_error; }

private:
  platform::LogFile m_file;
  QString m_path;
  QByteArray m_buffer;
  qsizetype m_recordedLines = 0;
  QString m_error;
  bool m_refused = false;
  bool m_begun = false;
  bool m_started = false;
};

// The line bytes of a path in the log, with its CR LF. A path whose bytes
// hold a line break is written as "%" followed by the path with "%", CR and LF
// as %25, %0D and %0A; every other path is written as its bytes (an absolute
// path never starts with "%", so the two never meet).
QByteArray logLine(const QString& path);
// The path of one log line (without its line end): reverses logLine().
QString pathFromLogLine(const QByteArray& line);

// One pair of the log as it was read.
struct LogPair {
  QString before;
  QString after;
};

// A log as it was read: the complete pairs, and what was left out. Every line
// of a complete pair ends with its line break; a log cut inside its last
// entries (a full disk, a killed process) loses only those entries.
struct LogContents {
  QList<LogPair> pairs;
  qsizetype cutLines = 0;  // trailing lines that form no complete pair
  bool finished = false;   // ends with the line a run writes when it is over
};

// The last line of the log of a run that ended (not killed): without it, the
// pairs at the end may have been recorded ahead of steps that never happened.
inline constexpr char kLogEndLine[] = "%end";

// Reads a log (CR LF, LF or CR). Lines are file names as bytes; a log of an
// older kind in Windows-1252 is read as such when its names exist that way.
// Empty optional when it cannot be read.
std::optional<LogContents> readLog(const QString& path, QString* error = nullptr);
// The complete pairs of a log only.
std::optional<QList<LogPair>> readLogPairs(const QString& path, QString* error = nullptr);

// What undo did with a log.
struct UndoOutcome {
  bool logRead = false;
  qsizetype restored = 0;
  qsizetype failed = 0;
  qsizetype notCarriedOut = 0;  // recorded ahead of a step that never happened: left alone
  qsizetype cutLines = 0;       // lines of a cut entry at the end: not read, not undone
  QList<LogPair> restoredPairs;  // last restored first, as undo took them
  QList<LogPair> failedPairs;    // likewise
  QList<ItemFailure> reasons;    // one per failed pair (oldPath: its `after`, newPath: its `before`)
  QString readError;    // why the log could not be read (logRead false)
  bool empty() const { return logRead && restored + failed + notCarriedOut == 0 && cutLines == 0; }
  // Everything the log named is back, or never happened.
  bool complete() const { return logRead && failed == 0 && cutLines == 0; }
};

// Moves every `after` back to its `before`, last pair first (so chains and
// cycles are undone in one go), recreating missing folders of `before`. Never
// replaces a file; a pair that is not two absolute paths fails. A restored
// pair is checked: its old name is there again and its new name gone.
// The log of a run that did not end (`runFinished` false: killed, or the
// machine went down) may end in pairs recorded ahead of steps that never
// happened: the trailing pairs whose old name is still there are counted
// apart and left alone. So is any pair whose new name is absent while its
// old name is there.
UndoOutcome undoPairs(const QList<LogPair>& pairs, bool runFinished = true);
// Reads the log and undoes its complete pairs.
UndoOutcome undoLog(const QString& path);

}  // namespace vantorim::common
