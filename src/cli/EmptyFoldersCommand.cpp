// vantorim-cli empty-folders: folders holding nothing but empty files and folders.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/garbage/EmptyFolders.h"
#include "core/garbage/FileGathering.h"

using namespace vantorim::garbage;
namespace support = vantorim::cli::support;

namespace {

int runEmptyFolders(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Lists the folders below the given folders whose files all have size 0\n"
      "(at any depth); the given folders themselves are never listed. A folder that\n"
      "cannot be read completely keeps itself and every folder above it off the list;\n"
      "it is reported and the exit status is 2. Paths are printed with their real bytes;\n"
      "in JSON a byte of a name that is not valid UTF-8 is written as \\udc80..\\udcff.");
  parser.addPositionalArgument("ROOT", "Folder to search (several allowed).", "ROOT...");
  const QCommandLineOption trash("trash", "Move the empty folders to the trash, deepest first.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption quiet = support::quietOption();
  parser.addOptions({trash, json, quiet});
  if (auto rc = support::parseArguments(parser, "empty-folders", args)) return *rc;
  if (parser.positionalArguments().isEmpty()) {
    vantorim::cli::err() << "vantorim-cli empty-folders: give at least one folder; see --help\n";
    return 2;
  }
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return 2;

  // Counts folders, not files. The stages shown are gathering, testing and trashing.
  support::ProgressLine progress("empty-folders", "folders", parser.isSet(quiet));
  vantorim::common::RunHooks hooks;
  hooks.onStage = [&progress](const vantorim::common::RunProgress& p) {
    progress.setStage(p.stage == vantorim::common::RunStage::TestFolders ? "testing" : p.stage == vantorim::common::RunStage::TrashItems ? "trashing" : "gathering");
    progress.update(p.done, p.total);
  };
  // The scan only lists folders; nothing is changed unless --trash is given.
  const EmptyFolderScan scan = findEmptyFolders(chooseSearchRoots(*folders), hooks);
  EmptyFolderDeletion deletion;
  // Trashes only what the scan listed. Without --trash, `deletion` stays empty, which the later
  // journal checks rely on.
  if (parser.isSet(trash)) deletion = deleteEmptyFolders(scan.folders, hooks);
  progress.finish();

  // The JSON carries the tested count, the folders and the read problems. The trash keys are added
  // only with --trash.
  if (parser.isSet(json)) {
    QJsonObject o{{"foldersTested", double(scan.foldersTested)},
                  {"emptyFolders", QJsonArray::fromStringList(scan.folders)},
                  {"problems", support::problemsToJson(scan.problems)}};
    if (parser.isSet(trash)) {
      o["trashed"] = QJsonArray::fromStringList(deletion.trashed);
      o["skipped"] = support::problemsToJson(deletion.skipped);
      o["journalRun"] = double(deletion.journal.run);
      if (!deletion.journal.error.isEmpty()) o["journalError"] = deletion.journal.error;
    }
    support::printJson(o);
  } else {
    for (const QString& f : scan.folders) {
      vantorim::cli::writePath(vantorim::cli::out(), f);
      vantorim::cli::out() << '\n';
    }
    // A folder that could not be read is named by the failure's oldPath, with the reason after it.
    for (const auto& p : scan.problems) {
      vantorim::cli::err() << "not read: ";
      vantorim::cli::writePath(vantorim::cli::err(), p.oldPath);
      vantorim::cli::err() << ": " << p.reason << '\n';
    }
    for (const QString& p : deletion.trashed) {
      vantorim::cli::err() << "trashed: ";
      vantorim::cli::writePath(vantorim::cli::err(), p);
      vantorim::cli::err() << '\n';
    }
    support::printProblems(deletion.skipped);
    // The summary goes to standard error, so standard output holds only the folder paths.
    vantorim::cli::err() << scan.foldersTested << " folders tested, " << scan.folders.size()
                         << " empty\n";
  }
  // Read problems take precedence over every other outcome. The status is 2 even after some
  // folders were trashed, since the listing may have left folders out.
  if (!scan.problems.empty()) return 2;
  // A clean-up that could not be recorded in the journal is never a success.
  if (deletion.journal.refused) {
    vantorim::cli::err() << "vantorim-cli empty-folders: nothing was trashed: " << deletion.journal.error << '\n';
    return 2;
  }
  // Folders trashed before the journal failed stay on record, so the run ends with 1 rather than
  // 2.
  if (deletion.journal.stoppedByJournal) {
    vantorim::cli::err() << "vantorim-cli empty-folders: stopped: " << deletion.journal.error << "; the "
                         << deletion.trashed.size() << " folders trashed before are on record\n";
    return 1;
  }
  // With no empty folder found the status is 1, otherwise 0, as in dupes.
  return scan.folders.isEmpty() ? 1 : 0;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"empty-folders", "find folders without data, optionally trash them", &runEmptyFolders});

}  // namespace
