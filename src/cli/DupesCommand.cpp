// vantorim-cli dupes: files of identical content below the given folders.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/garbage/DuplicateFinder.h"
#include "core/garbage/FileGathering.h"
#include "core/garbage/SharedCopies.h"
#include "core/platform/CancelSignals.h"

using namespace vantorim::garbage;
namespace support = vantorim::cli::support;

namespace {

// The groups, the counts and what the clean-up did, as one JSON object.
void printDupesJson(const DuplicateSearchResult& result, const TrashOutcome& trashed, const ShareOutcome& shared,
                    bool trashing, bool share) {
  // One object per group: the shared size and the paths in group order, the first being the file
  // kept.
  QJsonArray groups;
  for (const DuplicateGroup& g : result.groups) {
    QJsonArray files;
    for (const DuplicateEntry& e : g) files.append(e.file.path);
    // All files of a group hold identical content, so the first entry's size stands for the whole
    // group.
    groups.append(QJsonObject{{"size", double(g.front().file.size)}, {"files", files}});
  }
  QJsonObject o{{"filesFound", double(result.filesFound)},
                {"candidates", double(result.candidates)},
                {"duplicates", double(result.duplicates)},
                {"emptyFilesSkipped", double(result.emptyFilesSkipped)},
                {"groups", groups},
                {"problems", support::problemsToJson(result.problems)}};
  // The clean-up keys appear only for the option that was given, so a plain search carries no
  // "trashed", "replaced" or "journalRun".
  if (trashing) {
    o["trashed"] = QJsonArray::fromStringList(trashed.trashed);
    o["skipped"] = support::problemsToJson(trashed.skipped);
    o["journalRun"] = double(trashed.journal.run);
    if (!trashed.journal.error.isEmpty()) o["journalError"] = trashed.journal.error;
  }
  if (share) {
    o["replaced"] = QJsonArray::fromStringList(shared.replaced);
    o["bytesShared"] = double(shared.bytesShared);
    // "skipped" is written by both clean-up branches. runDupes refuses more than one clean-up
    // option, so at most one of them fills it.
    o["skipped"] = support::problemsToJson(shared.skipped);
    o["journalRun"] = double(shared.journal.run);
    // A refused share keeps its reason here. The text output instead leaves its skipped list out
    // and lets runDupes print the refusal.
    if (shared.refused) o["refused"] = shared.refusal;
    if (!shared.journal.error.isEmpty()) o["journalError"] = shared.journal.error;
  }
  support::printJson(o);
}

// The groups on standard output, one path a line and an empty line between
// groups; what the clean-up did and the counts on standard error.
void printDupesText(const DuplicateSearchResult& result, const TrashOutcome& trashed, const ShareOutcome& shared,
                    bool reflinks) {
  // Separates the groups by one empty line, written before every group but the first, so the
  // output neither starts nor ends with a blank line.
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
  for (const QString& p : shared.replaced) {
    // `reflinks` is false for --hardlink. Without a share, the replaced list is empty and nothing
    // prints.
    vantorim::cli::err() << (reflinks ? "reflinked: " : "hard-linked: ");
    vantorim::cli::writePath(vantorim::cli::err(), p);
    vantorim::cli::err() << '\n';
  }
  // After a refusal the per-file list is left out. runDupes then reports the refusal with status
  // 2.
  if (!shared.refused) support::printProblems(shared.skipped);
  // The summary and the note on empty files go to standard error, so standard output holds only
  // the paths.
  vantorim::cli::err() << result.filesFound << " files, " << result.candidates
                       << " of a shared size, " << result.duplicates << " duplicates in "
                       << result.groups.size() << " groups\n";
  if (result.emptyFilesSkipped > 0)
    vantorim::cli::err() << result.emptyFilesSkipped
                         << " empty files left out: files of size 0 hold no content to compare\n";
}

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
  const QCommandLineOption reflink(
      "reflink",
      "Replace every file but the first of each group by a reflink of the first (the file system's "
      "copy-on-write clone: the files stay independent, their space is shared). Each copy is compared "
      "byte for byte right before and keeps its owner, mode and times; 'vantorim-cli undo' makes them "
      "independent files again. Refused on a file system without reflinks (ext4, tmpfs).");
  const QCommandLineOption hardlink(
      "hardlink",
      "Replace every file but the first of each group by a hard link to the first. Warning: the files "
      "are then one file under several names, and a change to one changes all of them. Only where "
      "owner and permissions agree; undone by 'vantorim-cli undo'.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption quiet = support::quietOption();
  parser.addOptions({mask, trash, reflink, hardlink, json, quiet});
  if (auto rc = support::parseArguments(parser, "dupes", args)) return *rc;
  // Without a folder nothing is searched, and the status is 2.
  if (parser.positionalArguments().isEmpty()) {
    vantorim::cli::err() << "vantorim-cli dupes: give at least one folder; see --help\n";
    return 2;
  }
  // Counts the clean-up options given. Two or more are bad usage with status 2, refused before any
  // search starts.
  if (int(parser.isSet(trash)) + int(parser.isSet(reflink)) + int(parser.isSet(hardlink)) > 1) {
    vantorim::cli::err() << "vantorim-cli dupes: choose one of --trash-copies, --reflink and --hardlink\n";
    return 2;
  }
  const bool share = parser.isSet(reflink) || parser.isSet(hardlink);
  // Each root must be an existing folder. existingFolders has already printed the first one that
  // is not.
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return 2;

  // The line shows nothing when standard error is not a terminal or --quiet is set; the work runs
  // the same either way.
  support::ProgressLine progress("dupes", "files", parser.isSet(quiet));
  const vantorim::platform::CancelSignals stopSignals;  // Ctrl-C stops between files
  vantorim::common::RunHooks hooks;
  // Search, trash and share all read the same cancel flag, so a signal stops whichever of them is
  // running.
  hooks.cancel = stopSignals.flag();
  hooks.onStage = [&progress](const vantorim::common::RunProgress& p) {
    using vantorim::common::RunStage;
    // Turns the run stage into the word on the progress line. Any stage other than the three named
    // shows "gathering".
    progress.setStage(p.stage == RunStage::CompareFiles ? "comparing" : p.stage == RunStage::TrashItems ? "trashing"
                      : p.stage == RunStage::ShareItems ? "replacing" : "gathering");
    progress.update(p.done, p.total);
  };
  DuplicateSearchResult result =
      searchDuplicates(chooseSearchRoots(*folders), masksFromFilter(parser.value(mask)), hooks);
  TrashOutcome trashed;
  ShareOutcome shared;
  if (parser.isSet(trash)) {
    // Both clean-ups act on the marks set here, not on the groups as found. Per the help text, the
    // first file of each group is kept.
    markDuplicatesForDeletion(result.groups);
    trashed = deleteMarkedDuplicates(result.groups, hooks);
  } else if (share) {
    markDuplicatesForDeletion(result.groups);
    shared = shareMarkedDuplicates(
        result.groups, parser.isSet(reflink) ? vantorim::platform::ShareKind::Reflink : vantorim::platform::ShareKind::HardLink,
        hooks);
  }
  // Clears the progress line before anything is printed, so it never mixes with the results on
  // standard error.
  progress.finish();

  if (parser.isSet(json))
    printDupesJson(result, trashed, shared, parser.isSet(trash), share);
  else
    printDupesText(result, trashed, shared, parser.isSet(reflink));
  // A clean-up that could not be recorded in the journal is never a success.
  if (trashed.journal.refused) {
    vantorim::cli::err() << "vantorim-cli dupes: nothing was trashed: " << trashed.journal.error << '\n';
    return 2;
  }
  // For a share, a stop by signal takes precedence over every other outcome and exits with 128 +
  // the signal number, e.g. 130 for SIGINT.
  if (share) {
    if (stopSignals.exitStatus() != 0) return stopSignals.exitStatus();
    if (shared.refused) {
      vantorim::cli::err() << "vantorim-cli dupes: nothing was replaced: " << shared.refusal << '\n';
      return 2;
    }
    if (shared.journal.refused) {
      vantorim::cli::err() << "vantorim-cli dupes: nothing was replaced: " << shared.journal.error << '\n';
      return 2;
    }
    // Part of the work was done and recorded before the journal failed, so this is a partial
    // failure with status 1, not a refusal.
    if (shared.journal.stoppedByJournal) {
      vantorim::cli::err() << "vantorim-cli dupes: stopped: " << shared.journal.error << "; the "
                           << shared.replaced.size() << " files replaced before are on record\n";
      return 1;
    }
    // In JSON these figures are already in the object, so the line is printed only for text
    // output.
    if (!shared.replaced.isEmpty() && !parser.isSet(json))
      vantorim::cli::err() << shared.replaced.size() << " copies replaced, " << shared.bytesShared
                           << " bytes now shared (journal run " << shared.journal.run << ")\n";
    // Any copy left unreplaced gives 1. Files skipped by --trash-copies do not change the status.
    if (!shared.skipped.empty()) return 1;
  }
  // Trash runs check a journal stop first and then a signal, the reverse of the share branch
  // above.
  if (trashed.journal.stoppedByJournal) {
    vantorim::cli::err() << "vantorim-cli dupes: stopped: " << trashed.journal.error << "; the "
                         << trashed.trashed.size() << " files trashed before are on record\n";
    return 1;
  }
  if (stopSignals.exitStatus() != 0) return stopSignals.exitStatus();
  // Without any duplicate group the status is 1, so a script can tell "none found" from found (0).
  return result.groups.empty() ? 1 : 0;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"dupes", "find files of identical content, optionally trash the copies", &runDupes});

}  // namespace
