// vantorim-cli jpegtest: JPEG files without their end-of-image marker.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/garbage/JpegTester.h"
#include "core/platform/CancelSignals.h"

#include <QDir>
#include <QFileInfo>

using namespace vantorim::garbage;
namespace support = vantorim::cli::support;

namespace {

// Exit statuses for a test without undo: 0 when damaged files were found, 1 when none, so the
// status can be used as a "found something" test.
int runJpegTest(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Tests JPEG files: a file is damaged when no end-of-image marker stands in its\n"
      "last quarter. Folders are searched for *.jpg and *.jpeg at any depth. Without\n"
      "--copy-to or --move-to the damaged files are only listed.");
  parser.addPositionalArgument("PATH", "File or folder (several allowed).", "PATH...");
  const QCommandLineOption copyTo("copy-to", "Copy damaged files into DIR/Defekt (or DIR/Invalid).", "DIR");
  const QCommandLineOption moveTo("move-to", "Move damaged files there; --undo moves them back.", "DIR");
  const QCommandLineOption undo("undo", "Move the files of the last move back.");
  const QCommandLineOption english("english", "Name the folder and files \"Invalid\" instead of \"Defekt\" (default: the program's language).");
  const QCommandLineOption german("german", "Name the folder and files \"Defekt\".");
  const QCommandLineOption workDir("work-dir", "Folder of the undo record (default: the program's working directory).", "DIR");
  const QCommandLineOption log("log", "File name of the undo record (default: the program's log file name).", "NAME");
  const QCommandLineOption json("json", "Print the result as JSON.");
  parser.addOptions({copyTo, moveTo, undo, english, german, workDir, log, json});
  if (auto rc = support::parseArguments(parser, "jpegtest", args)) return *rc;
  // The stored choices are read once and serve as defaults for the undo record folder, its name
  // and the language.
  const support::StoredChoices stored = support::storedChoices();
  const QString work = parser.isSet(workDir) ? parser.value(workDir) : stored.workingDirectory;
  const QString record = parser.isSet(log) ? parser.value(log) : stored.protocolFile;
  // --english wins; otherwise the stored language holds unless --german is given: stored English
  // with --german gives German, and both flags together give English.
  const bool inEnglish = parser.isSet(english) || (stored.english && !parser.isSet(german));

  // --undo is handled before the copy/move conflict and the path check, so positional paths are
  // ignored with it.
  if (parser.isSet(undo)) {
    const UndoMoveResult u = UndoMove(work, record);
    if (u.recordMissing) {
      vantorim::cli::err() << "vantorim-cli jpegtest: no undo record in " << work << " (" << u.recordError
                           << "); nothing undone\n";
      return support::kExitRefused;
    }
    // An undo record that exists but holds no move is refused like a missing one, with the same
    // status.
    if (u.empty()) {
      vantorim::cli::err() << "vantorim-cli jpegtest: the undo record in " << work << " holds no move; nothing undone\n";
      return support::kExitRefused;
    }
    if (parser.isSet(json)) {
      support::printJson({{"restored", QJsonArray::fromStringList(u.restored)},
                          {"failed", support::problemsToJson(u.failed)},
                          {"notCarriedOut", double(u.notCarriedOut)},
                          {"cutLines", double(u.cutLines)}});
    } else {
      for (const QString& p : u.restored) vantorim::cli::out() << p << '\n';
      support::printProblems(u.failed);
      vantorim::cli::err() << support::undoSummary(u.restored.size(), qsizetype(u.failed.size()), u.notCarriedOut,
                                                   u.cutLines)
                           << '\n';
    }
    // Restored files go to stdout, one per line; any failed restore makes the status
    // kExitSomeFailed.
    return u.failed.empty() ? support::kExitOk : support::kExitSomeFailed;
  }
  if (parser.isSet(copyTo) && parser.isSet(moveTo)) {
    vantorim::cli::err() << "vantorim-cli jpegtest: give --copy-to or --move-to, not both\n";
    return 2;
  }
  if (!support::existingPaths(parser.positionalArguments(), "jpegtest")) return 2;
  const bool acting = parser.isSet(copyTo) || parser.isSet(moveTo);
  // The folders damaged files go to are never searched again.
  const QString target =
      acting ? QDir::cleanPath(QFileInfo(parser.value(parser.isSet(moveTo) ? moveTo : copyTo)).absoluteFilePath())
             : QString();
  // damagedFilesFolders is built from the target and the working directory; when only listing, the
  // target is an empty string.
  const QStringList files =
      collectJpegFiles(parser.positionalArguments(), {}, damagedFilesFolders(target, work));

  JpegTestResult result;
  // The signal guard lives until the end of the function, since its exitStatus is read at the end
  // to choose the exit status.
  const vantorim::platform::CancelSignals stopSignals;  // Ctrl-C stops between files
  vantorim::common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  if (acting) {
    JpegTestOptions o;
    o.mode = parser.isSet(moveTo) ? JpegTestOptions::Mode::Move : JpegTestOptions::Mode::Copy;
    o.targetFolder = target;
    o.workingDirectory = support::absolutePath(work);
    o.protocolFile = record;
    o.language = inEnglish ? vantorim::common::lgEnglish : vantorim::common::lgGerman;
    result = TestJpegFiles(files, o, hooks);
    // A refused run moved nothing, so it ends here without listing any files.
    if (result.refused) {
      vantorim::cli::err() << "vantorim-cli jpegtest: " << result.undoRecordError << "; nothing was moved\n";
      return support::kExitRefused;
    }
  } else {
    for (const QString& f : files) {
      // Cancellation is checked before each file, so tested counts only the files actually
      // checked.
      if (hooks.cancelled()) {
        result.cancelled = true;
        break;
      }
      ++result.tested;
      // Listing only: the target stays empty, which later drops the " -> target" part and the JSON
      // objects.
      if (!IsJpegComplete(f)) result.damaged.emplace_back(f, QString());
    }
  }

  if (parser.isSet(json)) {
    QJsonArray damaged;
    for (const auto& [from, to] : result.damaged)
      damaged.append(acting ? QJsonValue(QJsonObject{{"path", from}, {"target", to}}) : QJsonValue(from));
    QJsonObject o{{"tested", double(result.tested)}, {"damaged", damaged},
                  {"problems", support::problemsToJson(result.problems)}};
    if (acting) {
      o["damagedFolder"] = result.damagedFolder;
      o["undoPossible"] = result.undoPossible;
      if (!result.undoRecordError.isEmpty()) o["undoRecordError"] = result.undoRecordError;
      o["journalRun"] = double(result.journal.run);
    }
    support::printJson(o);
  } else {
    for (const auto& [from, to] : result.damaged)
      vantorim::cli::out() << from << (to.isEmpty() ? QString() : " -> " + to) << '\n';
    support::printProblems(result.problems);
    vantorim::cli::err() << result.tested << " files tested, " << result.damaged.size() << " damaged\n";
    // stoppedByRecord means the run stopped partway with the earlier moves on record; an error
    // without it means the run went on but the record is missing, so the whole move cannot be
    // undone.
    if (result.stoppedByRecord)
      vantorim::cli::err() << "stopped: the undo record could not be written (" << result.undoRecordError
                           << "); the files moved before are on record and can be moved back with --undo\n";
    else if (!result.undoRecordError.isEmpty())
      vantorim::cli::err() << "the undo record could not be written (" << result.undoRecordError
                           << "); this move cannot be undone\n";
  }
  // The order sets precedence: a signal wins (130 if the guard gives no status), then a stop by
  // the record, then a record error, and only then the found/not-found status.
  if (result.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  if (result.stoppedByRecord) return support::kExitSomeFailed;
  if (!result.undoRecordError.isEmpty()) return support::kExitRefused;
  return result.damaged.empty() ? 1 : 0;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"jpegtest", "find damaged JPEG files, copy or move them aside, undo the move", &runJpegTest});

}  // namespace
