// vantorim-cli sort: moves or copies files into group folders (initial
// character, contained text, type, size class, date) and undoes the last move.

#include "cli/CliSupport.h"
#include "cli/CommandRegistry.h"
#include "core/fileops/FileSorting.h"
#include "core/platform/CancelSignals.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace vantorim;
using namespace vantorim::cli;
using fileops::SortCriterion;

// Turns the sort command line into sort settings, gathers the files to sort, plans where each
// goes, then either prints the plan or carries it out and reports the outcome. --undo skips all of
// this and only reverses the last sort recorded in the log. runSortCommand checks the options in
// turn and returns the refusal status at the first bad value, so nothing is planned or moved until
// every option has passed. gatherSources fills the source list and the default target folder,
// planSort decides each target, runSort carries out the plan under a cancel flag tied to the stop
// signals, and reportSort turns the outcome into messages and an exit status. The order of
// kCriteria is the numbering of SortCriterion, because the index of the --by match is cast
// straight to it.
const char* const kCriteria[] = {"initial", "text", "type", "size", "date"};

// Reads a size such as "512", "4k" or "2m" as a byte count, ignoring case and surrounding spaces;
// k is 1024 and m is 1024 * 1024, so "2m" gives 2 * 1048576 = 2097152. It returns nothing when the
// rest is not a whole unsigned number, e.g. "1.5k", or "k" alone, which is empty after the chop.
std::optional<std::uint64_t> sizeValue(const QString& text) {
  QString t = text.trimmed().toLower();
  std::uint64_t unit = 1;
  if (t.endsWith(QLatin1String("m"))) unit = 1024 * 1024;
  else if (t.endsWith(QLatin1String("k"))) unit = 1024;
  // The last character is stripped only when it was a unit letter, so a plain "100" keeps all its
  // digits.
  if (unit != 1) t.chop(1);
  bool ok = false;
  const qulonglong v = t.toULongLong(&ok);
  if (!ok) return std::nullopt;
  return std::uint64_t(v) * unit;
}

// The files to sort: the given files (folders among them are left alone), or
// with `recursive` every file below the given folders that `filter` lets
// through. `firstFolder` is where the groups go unless a target is named. An
// exit status when the paths are refused.
std::optional<int> gatherSources(const QStringList& given, bool recursive, const QString& filter, QStringList& sources,
                                 QString& firstFolder) {
  // Each path is made absolute first, so both firstFolder and the source list hold absolute paths
  // whatever the working folder is.
  for (const QString& g : given) {
    const QString p = support::absolutePath(g);
    const QFileInfo info(p);
    if (recursive) {
      // With -r every given path must be a folder; the first one that is not refuses the whole
      // run, even when earlier folders were already collected.
      if (!info.isDir()) {
        err() << "vantorim-cli sort: -r needs a folder: " << g << '\n';
        return support::kExitRefused;
      }
      // Only the first folder walked becomes the default target; later folders add files but do
      // not change the target.
      if (firstFolder.isEmpty()) firstFolder = p;
      sources << fileops::collectSortFiles(p, filter);
    } else {
      // A dangling symbolic link does not count as existing, yet it is let through here and sorted
      // as the link itself.
      if (!info.exists() && !info.isSymLink()) {
        err() << "vantorim-cli sort: no such file: " << g << '\n';
        return support::kExitRefused;
      }
      if (info.isDir()) continue;  // folders are not sorted
      // Without -r the default target is the folder that holds the first file, not the file's own
      // path.
      if (firstFolder.isEmpty()) firstFolder = info.absolutePath();
      sources << p;
    }
  }
  // An empty list refuses the run, e.g. when only folders were given without -r, or when -r found
  // nothing the filter lets through.
  if (sources.isEmpty()) {
    err() << "vantorim-cli sort: no file found\n";
    return support::kExitRefused;
  }
  // nullopt means carry on; any returned value is the exit status to end with.
  return std::nullopt;
}

// Tells how a sort run went (refusal, record, failures, counts; JSON with
// `asJson`) and returns the exit status.
int reportSort(const fileops::SortOutcome& r, bool copy, const QString& logPath, bool asJson,
               const platform::CancelSignals& stopSignals) {
  // A refusal by the planner or by the log means runSort moved nothing, so both return before any
  // counts are printed.
  if (r.refused) {
    err() << "vantorim-cli sort: " << r.refusal << "; nothing was moved\n";
    return support::kExitRefused;
  }
  if (r.logRefused) {
    err() << "vantorim-cli sort: " << r.logError << "; nothing was moved\n";
    return support::kExitRefused;
  }
  // stoppedByLog means the run halted partway because writing the record failed. The second
  // warning covers a run that finished but whose log could not be completed after at least one
  // move; a copy run gets no such warning.
  if (r.stoppedByLog)
    err() << "vantorim-cli sort: stopped, the record could not be written (" << r.logError
          << "); every file moved before is on record" << (r.undoPossible ? ", undo with --undo" : "") << '\n';
  else if (!r.logWritten && !copy && r.done > 0)
    err() << "the log " << logPath << " could not be completed (" << r.logError << ")"
          << (r.undoPossible ? "; every move is on record, undo with --undo" : "; the sort cannot be undone") << '\n';
  // JSON goes to standard output, with the counts written as doubles because JSON numbers are
  // doubles. In plain mode the failures and the summary go to the error stream, and standard
  // output stays empty.
  if (asJson) {
    QJsonArray failures;
    for (const common::ItemFailure& f : r.failures)
      failures.append(QJsonObject{{"old", f.oldPath}, {"new", f.newPath}, {"reason", f.reason}});
    out() << QJsonDocument(QJsonObject{{"done", double(r.done)}, {"skipped", double(r.skipped)}, {"failures", failures},
                                       {"log", logPath}, {"logWritten", r.logWritten}, {"cancelled", r.cancelled},
                                       {"stoppedByLog", r.stoppedByLog}, {"undoPossible", r.undoPossible}})
                 .toJson();
  } else {
    for (const common::ItemFailure& f : r.failures)
      err() << "failed: " << f.oldPath << " -> " << f.newPath << ": " << f.reason << '\n';
    // Prints a summary such as "12 moved, 3 already in place, 1 failed; undo with --undo".
    err() << r.done << (copy ? " copied, " : " moved, ") << r.skipped << " already in place, " << r.failures.size()
          << " failed" << (r.cancelled ? ", cancelled" : "")
          << (r.undoPossible ? "; undo with --undo" : copy ? "; cannot be undone" : "") << '\n';
  }
  // A cancelled run exits with the status of the stop signal that was caught, or 130 when it gives
  // none, whatever the failure count.
  if (r.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  // Success needs no failures, no stop by the log, and a written log unless nothing was moved;
  // done 0 with an unwritten log still exits OK.
  return r.failures.isEmpty() && !r.stoppedByLog && (r.logWritten || r.done == 0) ? support::kExitOk
                                                                                   : support::kExitSomeFailed;
}

int runSortCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Moves (or copies) files into group folders below a target folder and writes the moves to the operation log.\n"
      "Criteria: initial (first character, folder a, b, ...), text (a string the path contains), type (extension),\n"
      "size (a size class, folder named by its lower bound in bytes), date (last write, DD-MM-YYYY;\n"
      "with --taken the day a photo was taken, from its EXIF data, for pictures that have it).\n\n"
      "Examples:\n"
      "  vantorim-cli sort --by type --to ~/Sorted ~/Downloads/*\n"
      "  vantorim-cli sort --by initial --from A --until M -r ~/Texts\n"
      "  vantorim-cli sort --by size --min 1k --max 1m --copy *.bin\n"
      "  vantorim-cli sort --undo");
  parser.addPositionalArgument("paths", "Files; with -r the folder to walk.", "[paths...]");
  const QCommandLineOption by("by", "Criterion: initial, text, type, size, date.", "CRITERION", "initial");
  const QCommandLineOption to("to", "Target folder (default: the folder of the first path).", "DIR");
  const QCommandLineOption copy("copy", "Copy instead of move (cannot be undone).");
  const QCommandLineOption recursive(QStringList{"r", "recursive"}, "Take every file below the given folder.");
  const QCommandLineOption filter("filter", "With -r: masks separated by ';' or '|'.", "MASKS", "*.*");
  const QCommandLineOption from("from", "initial: first character from (0-9, A-Z).", "CHAR");
  const QCommandLineOption until("until", "initial: first character up to (0-9, A-Z).", "CHAR");
  const QCommandLineOption minLength("min-length", "initial: minimum length of the name without extension.", "N", "0");
  const QCommandLineOption text("text", "text: the string the path must contain.", "TEXT");
  const QCommandLineOption minSize("min", "size: lower bound (bytes, or with k or m).", "SIZE", "0");
  const QCommandLineOption maxSize("max", "size: upper bound (bytes, or with k or m).", "SIZE", "0");
  const QCommandLineOption mdy("mdy", "date: folder names month first (MM-DD-YYYY).");
  const QCommandLineOption taken("taken", "date: the day a photo was taken (EXIF) where a picture has it.");
  const QCommandLineOption correct("correct", "date with --taken: clock correction of one camera, MODEL=+hh:mm:ss (repeatable).",
                                   "CORRECTION");
  const QCommandLineOption preview("preview", "Only print where each file would go.");
  const QCommandLineOption log("log", "Operation log file (default: the program's log).", "FILE");
  const QCommandLineOption undo("undo", "Move the files of the last sort back.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  parser.addOptions({by, to, copy, recursive, filter, from, until, minLength, text, minSize, maxSize, mdy, taken, correct, preview, log,
                     undo, json});
  // parseArguments returns a status when the command should end at once, e.g. after help or a
  // parse error.
  if (const auto done = support::parseArguments(parser, "sort", args)) return *done;
  // The log path is settled before --undo is checked, so an undo with the same --log reads the log
  // that the sort wrote.
  const QString logPath = parser.isSet(log) ? support::absolutePath(parser.value(log))
                                            : support::storedChoices().protocolPath();
  // --undo ignores every other sort option and every path.
  if (parser.isSet(undo))
    return support::reportSortUndo("sort", logPath, fileops::undoSort(logPath), parser.isSet(json), "group");

  fileops::SortSettings s;
  int criterion = -1;
  // The matching index in kCriteria becomes the criterion, and an unmatched --by leaves -1; the
  // default "initial" gives 0.
  for (int i = 0; i < 5; ++i)
    if (parser.value(by) == QLatin1String(kCriteria[i])) criterion = i;
  if (criterion < 0) {
    err() << "vantorim-cli sort: unknown --by '" << parser.value(by) << "'; see --help\n";
    return support::kExitRefused;
  }
  s.criterion = SortCriterion(criterion);
  s.copy = parser.isSet(copy);
  // Accepts one digit or letter, folded to upper case, so "a" becomes 'A'; an empty value, a
  // longer value or any other character is refused.
  const auto oneChar = [](const QString& v) -> std::optional<QChar> {
    const QString u = v.toUpper();
    if (u.size() != 1 || !((u[0] >= u'0' && u[0] <= u'9') || (u[0] >= u'A' && u[0] <= u'Z'))) return std::nullopt;
    return u[0];
  };
  // The range is switched on when either end is given, and a missing end defaults to 0 or Z, so
  // --from M alone covers M to Z.
  if (parser.isSet(from) || parser.isSet(until)) {
    const auto f = oneChar(parser.isSet(from) ? parser.value(from) : QStringLiteral("0"));
    const auto t = oneChar(parser.isSet(until) ? parser.value(until) : QStringLiteral("Z"));
    if (!f || !t) {
      err() << "vantorim-cli sort: --from and --until take one of 0-9, A-Z\n";
      return support::kExitRefused;
    }
    s.initialRange = true;
    s.from = *f;
    s.to = *t;
  }
  bool ok = false;
  // The default is "0"; a value that is not a number, or one outside 0 to 255, refuses the run.
  s.minimumLength = parser.value(minLength).toInt(&ok);
  if (!ok || s.minimumLength < 0 || s.minimumLength > 255) {
    err() << "vantorim-cli sort: --min-length takes 0 to 255\n";
    return support::kExitRefused;
  }
  s.text = parser.value(text);
  // Both bounds are parsed whatever the criterion, each defaulting to "0"; whether lower exceeds
  // upper is judged by planSort and reported as boundsRefused.
  const auto lo = sizeValue(parser.value(minSize)), hi = sizeValue(parser.value(maxSize));
  if (!lo || !hi) {
    err() << "vantorim-cli sort: --min and --max take a number of bytes, or with k or m\n";
    return support::kExitRefused;
  }
  s.lower = *lo;
  s.upper = *hi;
  // Folder names are day-month-year unless --mdy is given.
  s.dateFormat = parser.isSet(mdy) ? common::dfMMDDYYYY : common::dfDDMMYYYY;
  s.dateTaken = parser.isSet(taken);
  // Each --correct value is parsed on its own, and the first bad one refuses the whole run,
  // quoting the value.
  for (const QString& line : parser.values(correct)) {
    const auto c = vantorim::rename::parseTimeCorrection(line);
    if (!c) {
      err() << "vantorim-cli sort: --correct takes MODEL=+hh:mm:ss, not '" << line << "'\n";
      return support::kExitRefused;
    }
    s.corrections << *c;
  }

  // The paths are checked only after all options, so a bad option is reported even when no path
  // was given.
  const QStringList given = parser.positionalArguments();
  if (given.isEmpty()) {
    err() << "vantorim-cli sort: give files or a folder; see --help\n";
    return support::kExitRefused;
  }
  QStringList sources;
  QString firstFolder;
  if (const auto refused = gatherSources(given, parser.isSet(recursive), parser.value(filter), sources, firstFolder))
    return *refused;
  // --to overrides the folder found by gatherSources.
  s.targetRoot = parser.isSet(to) ? support::absolutePath(parser.value(to)) : firstFolder;
  // planSort decides the target of every file without touching any of them; its refusals come back
  // inside the plan.
  const fileops::SortPlan plan = fileops::planSort(sources, s);
  if (plan.boundsRefused) {
    err() << "vantorim-cli sort: the lower size bound is bigger than the upper one\n";
    return support::kExitRefused;
  }
  if (!plan.refusal.isEmpty()) {
    err() << "vantorim-cli sort: " << plan.refusal << '\n';
    return support::kExitRefused;
  }
  // Files the plan leaves out are only reported and do not stop the sort.
  for (const common::ItemFailure& f : plan.unreadable) err() << "skipped: " << f.oldPath << ": " << f.reason << '\n';
  for (const common::ItemFailure& f : plan.leftOut) err() << "skipped: " << f.oldPath << ": " << f.reason << '\n';
  // Preview prints the planned pairs and exits OK before any stop-signal handling is set up or the
  // log is touched.
  if (parser.isSet(preview)) {
    for (const fileops::SortItem& i : plan.items) out() << i.source << "  ->  " << i.target << '\n';
    return support::kExitOk;
  }
  // stopSignals stays alive until reportSort has read its exit status; the hooks carry only its
  // cancel flag.
  const platform::CancelSignals stopSignals;
  common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  const fileops::SortOutcome r = fileops::runSort(plan, s.copy, logPath, hooks);
  return reportSort(r, s.copy, logPath, parser.isSet(json), stopSignals);
}

// The registration call runs when this file's globals are initialised; the bool exists only to
// make that call.
[[maybe_unused]] const bool registered = registerCommand(
    {"sort", "move or copy files into folders by initial, text, type, size or date, undo", &runSortCommand});

}  // namespace
