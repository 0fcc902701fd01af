// vantorim-cli jpegslim: JPEG files made smaller by removing metadata.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/garbage/JpegTester.h"

#include <QDir>
#include <QFileInfo>

using namespace vantorim::garbage;
namespace support = vantorim::cli::support;

namespace {

// Parses with QCommandLineParser; parseArguments gives back an exit status only when the run ends
// there (help, bad options), otherwise the command goes on.
int runJpegSlim(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Makes JPEG files smaller. Folders are searched for *.jpg and *.jpeg at any depth.\n"
      "The new content of a file is written beside it; then the old file goes into the\n"
      "trash and the new one takes its place, so a file is never left half-written.\n"
      "The run is recorded in the journal: `vantorim-cli undo` gives every old file back.");
  parser.addPositionalArgument("FILE", "File or folder (several allowed).", "FILE...");
  const QCommandLineOption app("app", "Remove segments of graphic programs (APP1, APP2, APP12, APP13, APP14).");
  const QCommandLineOption comments("comments", "Remove the first comment segment.");
  const QCommandLineOption trailing("trailing", "Cut the data after the end-of-image marker.");
  const QCommandLineOption copiesTo("copies-to", "Reduce copies in DIR instead of the files themselves.", "DIR");
  const QCommandLineOption workDir("work-dir", "Folder of the scratch file (default: the program's working directory).", "DIR");
  const QCommandLineOption json("json", "Print the result as JSON.");
  parser.addOptions({app, comments, trailing, copiesTo, workDir, json});
  if (auto rc = support::parseArguments(parser, "jpegslim", args)) return *rc;
  // At least one kind of removal has to be chosen; without one no file is touched.
  if (!parser.isSet(app) && !parser.isSet(comments) && !parser.isSet(trailing)) {
    vantorim::cli::err() << "vantorim-cli jpegslim: choose what to remove: --app, --comments or --trailing\n";
    return 2;
  }
  // Every path is checked before any file is collected or changed.
  if (!support::existingPaths(parser.positionalArguments(), "jpegslim")) return 2;
  JpegReduceOptions o;
  o.applicationSegments = parser.isSet(app);
  o.comments = parser.isSet(comments);
  o.trailingData = parser.isSet(trailing);
  o.reduceCopies = parser.isSet(copiesTo);
  // The target is made absolute and cleaned, so "../x" and "x/." name the same folder as the plain
  // path.
  if (o.reduceCopies) o.targetFolder = QDir::cleanPath(QFileInfo(parser.value(copiesTo)).absoluteFilePath());
  // --work-dir wins over the stored working directory.
  o.workingDirectory = parser.isSet(workDir) ? parser.value(workDir) : support::storedChoices().workingDirectory;
  const JpegReduceResult r = ReduceJpegFiles(collectJpegFiles(parser.positionalArguments()), o);
  // This refusal is reported before any output, so with --json no JSON is printed for it.
  if (r.refusal == JpegReduceResult::Refusal::NoScratchFile) {
    support::printProblems(r.problems);
    return 2;
  }
  if (parser.isSet(json)) {
    QJsonArray files;
    for (const auto& [path, saved] : r.reduced)
      files.append(QJsonObject{{"path", path}, {"saved", double(saved)}});
    QJsonObject o{{"files", files}, {"savings", double(r.savings)},
                  {"problems", support::problemsToJson(r.problems)}, {"journalRun", double(r.journal.run)}};
    if (!r.journal.error.isEmpty()) o["journalError"] = r.journal.error;
    support::printJson(o);
  } else {
    for (const auto& [path, saved] : r.reduced) vantorim::cli::out() << saved << '\t' << path << '\n';
    support::printProblems(r.problems);
    // The summary goes to stderr so that stdout holds only the "saved TAB path" lines.
    vantorim::cli::err() << r.done << " files, " << r.savings << " bytes saved\n";
  }
  // A run that could not be recorded in the journal is never a success.
  if (r.journal.refused) {
    vantorim::cli::err() << "vantorim-cli jpegslim: nothing was changed: " << r.journal.error << '\n';
    return 2;
  }
  // A run stopped by the journal ends with status 1; the files already reduced are listed above
  // and counted in the message.
  if (r.journal.stoppedByJournal) {
    vantorim::cli::err() << "vantorim-cli jpegslim: stopped: " << r.journal.error << "; the "
                         << r.reduced.size() << " files reduced before are on record\n";
    return 1;
  }
  // Otherwise success needs an empty problem list; any problem gives 2.
  return r.problems.empty() ? 0 : 2;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"jpegslim", "make JPEG files smaller by removing metadata and trailing data", &runJpegSlim});

}  // namespace
