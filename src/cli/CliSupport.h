#pragma once
// Pieces shared by the subcommands: argument parsing with --help, the stored
// settings they follow, path checks and JSON output.

#include "core/common/OperationLog.h"
#include "core/garbage/RunControl.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>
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

QJsonArray problemsToJson(const std::vector<vantorim::garbage::ItemProblem>& problems);
void printProblems(const std::vector<vantorim::garbage::ItemProblem>& problems);
// JSON on standard output; name bytes that are not UTF-8 are written as
// \udc80..\udcff escapes (see common/JsonText.h).
void printJsonValue(const QJsonValue& value);

// "N restored, F could not be restored", with the entries recorded ahead of a
// step that never happened and a cut last entry named when there are any.
QString undoSummary(qsizetype restored, qsizetype failed, qsizetype notCarriedOut, qsizetype cutLines);
// A run stopped because its log could not be written: what happened and
// whether what was done can be undone.
QString stoppedByLogText(const QString& logPath, const QString& why, qsizetype done, bool logComplete);
// Undo of an operation log by a command: reports the outcome (text on standard
// error, or JSON) and gives the exit status: 2 when the log cannot be read or
// holds nothing to undo, 1 when an entry was not restored, else 0.
int reportLogUndo(const QString& command, const QString& logPath, const common::UndoOutcome& undo, bool asJson);
inline void printJson(const QJsonObject& object) { printJsonValue(QJsonValue(object)); }

}  // namespace vantorim::cli::support
