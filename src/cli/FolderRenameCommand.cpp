// vantorim-cli folder-rename: the five folder rules on named folders or on
// the whole tree below a folder, with preview, operation log and undo.

#include "CliSupport.h"
#include "CommandRegistry.h"

#include "core/folders/FolderRename.h"
#include "core/platform/CancelSignals.h"
#include "core/platform/NativePath.h"

#include <QFileInfo>

using namespace vantorim::folders;
using namespace vantorim::rename;
namespace support = vantorim::cli::support;
using vantorim::cli::err;
using vantorim::cli::out;

namespace {

// Looks up `value` by exact, case-sensitive match against the names in `table`, in order, and
// returns the paired value. An unknown word gives std::nullopt, and callers turn that into a
// refusal. For example, "Replace" is not found in the table of rules.
template <typename T>
std::optional<T> pick(const QString& value, std::initializer_list<std::pair<const char*, T>> table) {
  for (const auto& [name, v] : table)
    if (value == QLatin1String(name)) return v;
  return std::nullopt;
}

// Parses `text` as a decimal int and accepts it only inside lo..hi inclusive. `out` is written
// only on success, so a rejected value leaves the field as it was. With lo 0 and hi 255, "255" is
// stored, while "256", "-1" and "" all return false.
bool number(const QString& text, int lo, int hi, int& out) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Prints old and new paths of a folder rename (with its conflicts); JSON with `asJson`.
int printFolderPreview(const FolderRenameList& list, const RenamePlan& plan, bool asJson) {
  // Rows come from folderPreview for this list and plan. In JSON mode they are collected and
  // printed as one array after the loop; otherwise each row is written at once.
  QJsonArray rows;
  for (const FolderPreviewRow& row : folderPreview(list, plan)) {
    if (asJson) {
      QJsonObject o{{"old", row.oldPath}, {"new", row.finalPath}};
      // The "conflict" key is present only on rows that have a conflict, so a script can test for
      // the key itself.
      if (!row.conflict.isEmpty()) o["conflict"] = row.conflict;
      rows.append(o);
      continue;
    }
    vantorim::cli::writePath(out(), row.oldPath);
    out() << "  ->  ";
    vantorim::cli::writePath(out(), row.finalPath);
    if (!row.conflict.isEmpty()) out() << "  !! " << row.conflict;
    out() << '\n';
  }
  if (asJson) support::printJsonValue(rows);
  // The conflict count goes to stderr in both modes, yet the preview still exits with kExitOk.
  // Conflicts refuse only a real run.
  if (plan.hasConflicts()) err() << plan.conflicts << " conflicts (marked !!); a run would be refused\n";
  return support::kExitOk;
}

// Tells how a folder rename went (failures, record, counts; JSON with
// `asJson`) and returns the exit status.
int reportFolderRun(const RunResult& res, const QString& logPath, bool asJson,
                    const vantorim::platform::CancelSignals& stopSignals) {
  // Each failed rename is reported with both paths before the log state and the summary.
  for (const RunFailure& f : res.failures) {
    err() << "failed: ";
    vantorim::cli::writePath(err(), f.oldPath);
    err() << " -> ";
    vantorim::cli::writePath(err(), f.newPath);
    err() << ": " << f.reason << '\n';
  }
  // A run stopped by the log gets the longer text from stoppedByLogText. A plain unwritten-log
  // message is printed only when the run was not stopped, so at most one of the two appears.
  if (res.stoppedByLog)
    err() << support::stoppedByLogText(logPath, res.logError, res.done, res.logWritten, res.journalFailed) << '\n';
  else if (!res.logWritten)
    err() << "the operation log " << logPath << " could not be written: " << res.logError << '\n';
  if (asJson) {
    QJsonArray failures;
    for (const RunFailure& f : res.failures)
      failures.append(QJsonObject{{"old", f.oldPath}, {"new", f.newPath}, {"reason", f.reason}});
    // Counts are stored as double because that is the number type QJsonValue holds.
    support::printJson(QJsonObject{{"done", double(res.done)}, {"unchanged", double(res.unchanged)},
                                   {"failures", failures}, {"log", logPath}, {"logWritten", res.logWritten},
                                   {"undoPossible", res.undoPossible}, {"cancelled", res.cancelled}});
  } else {
    err() << res.done << " renamed, " << res.unchanged << " unchanged, " << res.failures.size() << " failed"
          << (res.cancelled ? ", cancelled" : "") << (res.undoPossible ? "; undo with --undo" : "") << '\n';
  }
  // A cancelled run exits with the status of the signal that stopped it, or 130 when CancelSignals
  // reports none.
  if (res.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  // Exit 0 needs all three: no failed folder, a written log and no stop by the log. Anything else
  // gives kExitSomeFailed, even if folders were renamed.
  return res.failures.isEmpty() && res.logWritten && !res.stoppedByLog ? support::kExitOk : support::kExitSomeFailed;
}

// Parses the options and answers --undo first. It then builds FolderRenameParams, gathers the
// folders and applies the rule. Next it plans the rename and either previews, refuses on conflicts
// or runs the plan.
int runFolderRename(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Renames folders by one rule, applied to each folder's own name:\n"
      "  replace  --search TEXT --replacement TEXT   every occurrence\n"
      "  insert   --text TEXT --position N [--from-end]  appended (or put in front) when\n"
      "           the name is shorter than N\n"
      "  cut      --count M --position N [--from-end]   N counted from 1\n"
      "  case     --case capitalize|words|upper|lower|invert   letters a-z, A-Z only\n"
      "  shorten  --length N [--from-end]             the start goes, or with --from-end the end\n"
      "Without --recursive each FOLDER is renamed (all in one parent folder); with\n"
      "--recursive every folder below FOLDER is, deepest first, never FOLDER itself;\n"
      "folders beginning with '.' are left out, links are not followed.\n"
      "Nothing is ever replaced: a run whose new names collide is refused (see --preview).\n"
      "Renames are written to the operation log, which --undo reads back.\n\n"
      "Exit status: 0 ok, 1 some folders failed, 2 refused before anything changed.");
  parser.addPositionalArgument("FOLDER", "Folders to rename, or with --recursive the top folder.", "FOLDER...");
  // The defaults given here ("replace", "0", "capitalize") are what parser.value returns when an
  // option is absent, so the checks below always have text to test.
  const QCommandLineOption rule("rule", "replace, insert, cut, case or shorten.", "RULE", "replace");
  const QCommandLineOption search("search", "Replace: the text to replace.", "TEXT");
  const QCommandLineOption replacement("replacement", "Replace: the new text.", "TEXT");
  const QCommandLineOption text("text", "Insert: the text.", "TEXT");
  const QCommandLineOption position("position", "Insert (0..255) or cut (1..255): the position.", "N");
  const QCommandLineOption count("count", "Cut: characters to remove (0..255).", "M", "0");
  const QCommandLineOption fromEnd("from-end", "Insert, cut: count the position from the end; shorten: the end goes.");
  const QCommandLineOption caseKind("case", "Case: capitalize, words, upper, lower or invert.", "KIND", "capitalize");
  const QCommandLineOption length("length", "Shorten: characters to keep (0..255).", "N", "0");
  const QCommandLineOption recursive("recursive", "Rename every folder below FOLDER.");
  const QCommandLineOption preview("preview", "Only print old and new paths.");
  const QCommandLineOption log("log", "Operation log file (default: the program's log).", "FILE");
  const QCommandLineOption undo("undo", "Rename the folders of the log back.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  parser.addOptions({rule, search, replacement, text, position, count, fromEnd, caseKind, length,
                     recursive, preview, log, undo, json});
  // parseArguments returns an exit code when parsing ends the command early; no value means go on.
  if (auto rc = support::parseArguments(parser, "folder-rename", args)) return *rc;
  // An explicit --log is made absolute; without it the stored choices name the log. The same path
  // serves the run and a later --undo.
  const QString logPath = parser.isSet(log) ? support::absolutePath(parser.value(log))
                                            : support::storedChoices().protocolPath();
  const bool asJson = parser.isSet(json);

  // --undo only reads the log back; rule options and FOLDER arguments are not looked at.
  if (parser.isSet(undo)) {
    return support::reportLogUndo("folder-rename", logPath, undoRename(logPath), asJson);
  }

  // Every refusal prints one prefixed line and exits with kExitRefused before any folder on disk
  // has changed.
  auto refuse = [](const QString& why) {
    err() << "vantorim-cli folder-rename: " << why << '\n';
    return support::kExitRefused;
  };
  FolderRenameParams p;
  const auto r = pick<FolderRule>(parser.value(rule), {{"replace", FolderRule::Replace},
                                                       {"insert", FolderRule::Insert},
                                                       {"cut", FolderRule::Cut},
                                                       {"case", FolderRule::Case},
                                                       {"shorten", FolderRule::Shorten}});
  if (!r) return refuse("unknown --rule " + parser.value(rule) + "; see --help");
  p.rule = *r;
  p.search = parser.value(search);
  p.replacement = parser.value(replacement);
  p.insertText = parser.value(text);
  // A single --from-end sets the side for insert, cut and shorten alike; only the side the chosen
  // rule uses has an effect.
  p.insertSide = p.cutSide = p.shortenSide = parser.isSet(fromEnd) ? Side::FromEnd : Side::FromStart;
  // Cut positions count from 1 and default to "1" and go to cutPosition. Every other rule stores
  // into insertPosition with default "0". For example, --rule cut without --position gives
  // cutPosition 1, and --rule insert --position 300 is refused.
  const QString pos = parser.isSet(position) ? parser.value(position) : (p.rule == FolderRule::Cut ? "1" : "0");
  if (!number(pos, p.rule == FolderRule::Cut ? 1 : 0, 255, p.rule == FolderRule::Cut ? p.cutPosition : p.insertPosition))
    return refuse("--position takes a number from " + QString(p.rule == FolderRule::Cut ? "1" : "0") + " to 255");
  // These checks run for every rule, so a bad --count or --length refuses even a replace run.
  if (!number(parser.value(count), 0, 255, p.cutCount)) return refuse("--count takes a number from 0 to 255");
  if (!number(parser.value(length), 0, 255, p.shortenTo)) return refuse("--length takes a number from 0 to 255");
  // The case kind is validated for every rule as well, with "capitalize" when the option is unset.
  const auto ck = pick<CaseKind>(parser.value(caseKind), {{"capitalize", CaseKind::Capitalize},
                                                          {"words", CaseKind::WordBeginnings},
                                                          {"upper", CaseKind::Upper},
                                                          {"lower", CaseKind::Lower},
                                                          {"invert", CaseKind::Invert}});
  if (!ck) return refuse("unknown --case " + parser.value(caseKind) + "; see --help");
  p.caseKind = *ck;

  // existingFolders yields no value when an argument is not a usable folder; that and an empty
  // list both refuse.
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders || folders->isEmpty()) return refuse("give at least one existing folder; see --help");
  FolderSelection selection;
  if (parser.isSet(recursive)) {
    if (folders->size() != 1) return refuse("--recursive takes one folder");
    // This watcher lives only for the tree walk. A signal during gathering ends the command with
    // its status before any folder is renamed.
    const vantorim::platform::CancelSignals stopSignals;
    selection = gatherFolderTree(folders->first(), stopSignals.flag());
    if (stopSignals.exitStatus()) return stopSignals.exitStatus();
  } else {
    // QFileInfo::path() gives the parent part of each path, e.g. "/a/x" gives "/a". So "/a/x" and
    // "/b/y" refuse, while "/a/x" and "/a/y" are gathered from "/a".
    const QString parent = QFileInfo(folders->first()).path();
    for (const QString& f : *folders)
      if (QFileInfo(f).path() != parent) return refuse("the folders must lie in one folder");
    selection = gatherMarkedFolders(parent, *folders);
  }
  // The rule is applied to the whole selection before planning. Missing search text and an empty
  // selection are caught here as refusals.
  const FolderRenameList list = applyFolderRule(selection, p);
  if (list.error == FolderRuleError::NoSearchText) return refuse("give the text to replace with --search");
  if (list.error == FolderRuleError::NothingMarked) return refuse("no folder to rename");

  // request stays non-const because its cancel hook is set only right before the run.
  RunRequest request = folderRunRequest(list, logPath);
  const RenamePlan plan = planRename(request);
  // Preview returns before the conflict check, so it also shows runs that would be refused.
  if (parser.isSet(preview)) return printFolderPreview(list, plan, asJson);
  // With conflicts, every clashing row is listed on stderr and the command refuses. A run
  // therefore starts only when no new name collides.
  if (plan.hasConflicts()) {
    for (const FolderPreviewRow& row : folderPreview(list, plan)) {
      if (row.conflict.isEmpty()) continue;
      err() << "conflict: ";
      vantorim::cli::writePath(err(), row.oldPath);
      err() << " -> ";
      vantorim::cli::writePath(err(), row.finalPath);
      err() << ": " << row.conflict << '\n';
    }
    return refuse(QString::number(plan.conflicts) + " conflicts; nothing was renamed (see --preview)");
  }

  // A fresh watcher covers the run. runPlan checks its flag as the cancel hook, and
  // reportFolderRun reads its exit status.
  const vantorim::platform::CancelSignals stopSignals;
  request.hooks.cancel = stopSignals.flag();
  const RunResult res = runPlan(request, plan);
  // A refused run changed nothing and is reported as a refusal with the reason from logError, not
  // as failures.
  if (res.refused) return refuse(res.logError + "; nothing was renamed");
  return reportFolderRun(res, logPath, asJson, stopSignals);
}

// The call runs during static initialisation; the bool exists only to hold its result.
[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"folder-rename", "rename folders by one rule (replace, insert, cut, case, shorten), preview, undo",
     &runFolderRename});

}  // namespace
