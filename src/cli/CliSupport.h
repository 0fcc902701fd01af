#pragma once
// Pieces shared by the subcommands: argument parsing with --help, the stored
// settings they follow, path checks and JSON output.

#include "core/common/OperationLog.h"
#include "core/fileops/FileSorting.h"
#include "core/common/RunHooks.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <QElapsedTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vantorim::cli::support {

// Exit statuses of commands that change files; a run stopped by SIGINT or
// SIGTERM exits with 128 + the signal number (130, 143).
constexpr int kExitOk = 0;
constexpr int kExitSomeFailed = 1;  // some items failed, or the run cannot be undone
constexpr int kExitRefused = 2;     // bad usage, or refused before anything changed

// A path as given on the command line, made absolute and clean; empty stays empty.
QString absolutePath(const QString& path);

// Parses `args` of subcommand `name`; on --help prints the help and returns 0,
// on a bad option prints the reason and returns 2; empty when the command
// should run.
std::optional<int> parseArguments(QCommandLineParser& parser, const QString& name,
                                  const QStringList& args);

// What the program's settings give: the working directory (folder of the undo
// record and the scratch file), the file name of the undo record, and whether
// texts are English.
struct StoredChoices {
  QString workingDirectory;  // with a trailing '/'
  QString protocolFile;
  bool english = false;
  QString protocolPath() const { return workingDirectory + protocolFile; }
};
StoredChoices storedChoices();

// Absolute, clean paths of existing folders; prints the first one that is
// not a folder and returns empty.
std::optional<QStringList> existingFolders(const QStringList& paths);

// At least one path, each existing; otherwise prints why and returns false.
bool existingPaths(const QStringList& paths, const QString& name);

QJsonArray problemsToJson(const std::vector<vantorim::common::ItemFailure>& problems);
void printProblems(const std::vector<vantorim::common::ItemFailure>& problems);
// JSON on standard output; name bytes that are not UTF-8 are written as
// \udc80..\udcff escapes (see common/JsonText.h).
void printJsonValue(const QJsonValue& value);

// "N restored, F could not be restored", with the entries recorded ahead of a
// step that never happened and a cut last entry named when there are any.
QString undoSummary(qsizetype restored, qsizetype failed, qsizetype notCarriedOut, qsizetype cutLines);
// A run stopped because its log could not be written: what happened and
// whether what was done can be undone.
QString stoppedByLogText(const QString& logPath, const QString& why, qsizetype done, bool logComplete,
                         bool journal = false);
// Undo of an operation log by a command: reports the outcome (text on standard
// error, or JSON) and gives the exit status: 2 when the log cannot be read or
// holds nothing to undo, 1 when an entry was not restored, else 0.
int reportLogUndo(const QString& command, const QString& logPath, const common::UndoOutcome& undo, bool asJson);
// The same for the undo of a sort into folders, with the folders removed
// (`folderKind`: "group", "artist").
int reportSortUndo(const QString& command, const QString& logPath, const fileops::SortUndoOutcome& undo, bool asJson,
                   const char* folderKind);
inline void printJson(const QJsonObject& object) { printJsonValue(QJsonValue(object)); }

// The --quiet option of the commands that show a progress line.
QCommandLineOption quietOption();

// One line of progress on standard error while long work runs, as a terminal
// shows it: "dupes: comparing 1 204/9 310 files, 3.4 GiB, 0:12". Redrawn in
// place at most ten times a second by a helper thread and cleared at the end;
// nothing at all when standard error is not a terminal or `quiet` is set.
// The figures may be set from any thread.
class ProgressLine {
public:
  // `command` starts the line, `noun` names what is counted ("files");
  // `secondNoun`, when given, names a second count shown after it ("matches").
  ProgressLine(QString command, QString noun, bool quiet, QString secondNoun = {});
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool shown() const { return m_shown; }
  // The stage ("comparing"), a static text; nullptr for none.
  void setStage(const char* stage) { m_stage.store(stage, std::memory_order_relaxed); }
  // Items done, of `total` when known (0: unknown); bytes when known (-1: not shown).
  void update(qint64 items, qint64 total = 0, qint64 bytes = -1) {
    m_items.store(items, std::memory_order_relaxed);
    m_total.store(total, std::memory_order_relaxed);
    m_bytes.store(bytes, std::memory_order_relaxed);
  }
  void updateSecond(qint64 count) { m_second.store(count, std::memory_order_relaxed); }
  // Called on the drawing thread before each drawing, for engines whose
  // figures are counters read from outside.
  void setSampler(std::function<void(ProgressLine&)> sampler);
  // Prints through `print` (to err()) with the line taken away first; the
  // next drawing puts it back.
  void aside(const std::function<void()>& print);
  // Stops drawing and clears the line; the destructor does it too.
  void finish();

  // The text of one drawing (without the terminal's control characters).
  static QString lineText(const QString& command, const char* stage, qint64 items, qint64 total,
                          const QString& noun, qint64 bytes, qint64 elapsedMs, qint64 second = -1,
                          const QString& secondNoun = {});

private:
  void drawLoop();
  void draw();   // with m_mutex held
  void clear();  // with m_mutex held

  QString m_command, m_noun, m_secondNoun;
  bool m_shown = false;
  std::atomic<const char*> m_stage{nullptr};
  std::atomic<qint64> m_items{0}, m_total{0}, m_bytes{-1}, m_second{0};
  std::function<void(ProgressLine&)> m_sampler;
  QElapsedTimer m_clock;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  bool m_drawn = false;
  std::thread m_thread;
};

}  // namespace vantorim::cli::support
