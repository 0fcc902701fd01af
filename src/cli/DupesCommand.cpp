// vantorim-cli dupes: files of identical content below the given folders.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/garbage/DuplicateFinder.h"
#include "core/garbage/FileGathering.h"

using namespace vantorim::garbage;
namespace support = vantorim::cli::support;

namespace {

int runDupes(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Finds files of identical content below the folders and prints them in groups,\n"
      "separated by an empty line; the first file of each group is the one kept.\n"
      "Files of size 0 are never duplicates (they hold no content); their number is\n"
      "reported. Paths are printed with their real bytes; in JSON a byte of a name\n"
      "that is not valid UTF-8 is written as the escape \\udc80..\\udcff.");
  parser.addPositionalArgument("ROOT", "Folder to search (several allowed).", "ROOT...");
  const QCommandLineOption mask("mask", "File-name masks, separated by ';' or '|' (default *).", "MASKS", "*");
  const QCommandLineOption trash("trash-copies",
                                 "Move every file but the first of each group to the trash, each "
                                 "checked to be unchanged since the comparison.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption quiet = support::quietOption();
  parser.addOptions({mask, trash, json, quiet});
  if (auto rc = support::parseArguments(parser, "dupes", args)) return *rc;
  if (parser.positionalArguments().isEmpty()) {
    vantorim::cli::err() << "vantorim-cli dupes: give at least one folder; see --help\n";
    return 2;
  }
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return 2;

  support::ProgressLine progress("dupes", "files", parser.isSet(quiet));
  vantorim::common::RunHooks hooks;
  hooks.onStage = [&progress](const vantorim::common::RunProgress& p) {
    progress.setStage(p.stage == vantorim::common::RunStage::CompareFiles ? "comparing" : p.stage == vantorim::common::RunStage::TrashItems ? "trashing" : "gathering");
    progress.update(p.done, p.total);
  };
  DuplicateSearchResult result =
      searchDuplicates(chooseSearchRoots(*folders), masksFromFilter(parser.value(mask)), hooks);
  TrashOutcome trashed;
  if (parser.isSet(trash)) {
    markDuplicatesForDeletion(result.groups);
    trashed = deleteMarkedDuplicates(result.groups, hooks);
  }
  progress.finish();

  if (parser.isSet(json)) {
    QJsonArray groups;
    for (const DuplicateGroup& g : result.groups) {
      QJsonArray files;
      for (const DuplicateEntry& e : g) files.append(e.file.path);
      groups.append(QJsonObject{{"size", double(g.front().file.size)}, {"files", files}});
    }
    QJsonObject o{{"filesFound", double(result.filesFound)},
                  {"candidates", double(result.candidates)},
                  {"duplicates", double(result.duplicates)},
                  {"emptyFilesSkipped", double(result.emptyFilesSkipped)},
                  {"groups", groups},
                  {"problems", support::problemsToJson(result.problems)}};
    if (parser.isSet(trash)) {
      o["trashed"] = QJsonArray::fromStringList(trashed.trashed);
      o["skipped"] = support::problemsToJson(trashed.skipped);
      o["journalRun"] = double(trashed.journal.run);
      if (!trashed.journal.error.isEmpty()) o["journalError"] = trashed.journal.error;
    }
    support::printJson(o);
  } else {
    bool first = true;
    for (const DuplicateGroup& g : result.groups) {
      if (!first) vantorim::cli::out() << '\n';
      first = false;
      for (const DuplicateEntry& e : g) {
        vantorim::cli::writePath(vantorim::cli::out(), e.file.path);
        vantorim::cli::out() << '\n';
      }
    }
    support::printProblems(result.problems);
    for (const QString& p : trashed.trashed) {
      vantorim::cli::err() << "trashed: ";
      vantorim::cli::writePath(vantorim::cli::err(), p);
      vantorim::cli::err() << '\n';
    }
    support::printProblems(trashed.skipped);
    vantorim::cli::err() << result.filesFound << " files, " << result.candidates
                         << " of a shared size, " << result.duplicates << " duplicates in "
                         << result.groups.size() << " groups\n";
    if (result.emptyFilesSkipped > 0)
      vantorim::cli::err() << result.emptyFilesSkipped
                           << " empty files left out: files of size 0 hold no content to compare\n";
  }
  // A clean-up that could not be recorded in the journal is never a success.
  if (trashed.journal.refused) {
    vantorim::cli::err() << "vantorim-cli dupes: nothing was trashed: " << trashed.journal.error << '\n';
    return 2;
  }
  if (trashed.journal.stoppedByJournal) {
    vantorim::cli::err() << "vantorim-cli dupes: stopped: " << trashed.journal.error << "; the "
                         << trashed.trashed.size() << " files trashed before are on record\n";
    return 1;
  }
  return result.groups.empty() ? 1 : 0;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"dupes", "find files of identical content, optionally trash the copies", &runDupes});

}  // namespace
