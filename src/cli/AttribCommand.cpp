// vantorim-cli attrib: sets the attributes and the times of files or folders,
// with steps from one item to the next, and undoes the last such run.

#include "cli/CliSupport.h"
#include "cli/CommandRegistry.h"
#include "core/fileops/AttributeRun.h"
#include "core/platform/Attributes.h"
#include "core/platform/CancelSignals.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

using namespace vantorim;
using namespace vantorim::cli;
using fileops::AttributeMode;

const char* const kModes[] = {"attributes", "date", "time", "datetime", "all"};

std::optional<AttributeMode> modeByName(const QString& name) {
  for (int i = 0; i < 5; ++i)
    if (name == QLatin1String(kModes[i])) return AttributeMode(i);
  return std::nullopt;
}

// "DD.MM.YYYY" with "*" for a part that is kept; MM/DD/YYYY with --mdy.
bool parseDate(const QString& text, bool monthFirst, fileops::DateRow& row) {
  const QStringList parts = text.split(QRegularExpression(QStringLiteral("[./-]")));
  if (parts.size() != 3) return false;
  fileops::Cell* cells[] = {monthFirst ? &row.month : &row.day, monthFirst ? &row.day : &row.month, &row.year};
  const int limits[][2] = {{1, monthFirst ? 12 : 31}, {1, monthFirst ? 31 : 12}, {1980, 2099}};
  for (int i = 0; i < 3; ++i) {
    if (parts[i] == QLatin1String("*")) {
      *cells[i] = {limits[i][0], false};
      continue;
    }
    bool ok = false;
    const int v = parts[i].toInt(&ok);
    if (!ok || v < limits[i][0] || v > limits[i][1]) return false;
    *cells[i] = {v, true};
  }
  return true;
}

// "HH:MM:SS" (24 hours) with "*" for a kept part.
bool parseTime(const QString& text, fileops::TimeRow& row) {
  const QStringList parts = text.split(u':');
  if (parts.size() != 3) return false;
  fileops::Cell* cells[] = {&row.hour, &row.minute, &row.second};
  const int top[] = {23, 59, 59};
  for (int i = 0; i < 3; ++i) {
    if (parts[i] == QLatin1String("*")) {
      *cells[i] = {0, false};
      continue;
    }
    bool ok = false;
    const int v = parts[i].toInt(&ok);
    if (!ok || v < 0 || v > top[i]) return false;
    *cells[i] = {v, true};
  }
  return true;
}

// "H:M:S" step per item; a 0 part is off.
bool parseStep(const QString& text, fileops::TimeRow& row) {
  const QStringList parts = text.split(u':');
  if (parts.size() != 3) return false;
  fileops::Step* steps[] = {&row.hours, &row.minutes, &row.seconds};
  const int top[] = {23, 59, 59};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const int v = parts[i].toInt(&ok);
    if (!ok || v < 0 || v > top[i]) return false;
    *steps[i] = {v, v > 0};
  }
  return true;
}

std::optional<std::uint32_t> parseAttributes(const QString& text) {
  std::uint32_t bits = 0;
  for (const QChar c : text.toLower()) {
    switch (c.unicode()) {
      case 'r': bits |= platform::AttrReadOnly; break;
      case 'h': bits |= platform::AttrHidden; break;
      case 's': bits |= platform::AttrSystem; break;
      case 'a': bits |= platform::AttrArchive; break;
      case '-': break;
      default: return std::nullopt;
    }
  }
  return bits;
}

QJsonArray failuresJson(const QList<common::ItemFailure>& failures) {
  QJsonArray a;
  for (const common::ItemFailure& f : failures) a.append(QJsonObject{{"path", f.oldPath}, {"reason", f.reason}});
  return a;
}

// Tells how an undo went (JSON with `asJson`) and returns the exit status.
int reportAttribUndo(const fileops::AttributeUndoOutcome& u, const QString& logPath, bool asJson,
                     const platform::CancelSignals& stopSignals) {
  for (const QString& n : u.notices) err() << n << '\n';
  if (asJson) {
    out() << QJsonDocument(QJsonObject{{"log", logPath},
                                       {"recordRead", u.recordRead},
                                       {"refused", u.refused},
                                       {"refusal", u.refusal},
                                       {"entries", double(u.blocks)},
                                       {"restored", double(u.restored)},
                                       {"notRestored", double(u.failures.size())},
                                       {"cutLines", double(u.cutLines)},
                                       {"unreadLines", double(u.unreadLines)},
                                       {"cancelled", u.cancelled},
                                       {"failures", failuresJson(u.failures)}})
                 .toJson();
  }
  if (u.refused) {
    err() << "vantorim-cli attrib: the undo record " << logPath << " cannot be used: " << u.refusal
          << "; nothing was changed\n";
    return support::kExitRefused;
  }
  if (!asJson) {
    for (const common::ItemFailure& f : u.failures) err() << "not restored: " << f.oldPath << ": " << f.reason << '\n';
    if (u.cutLines > 0)
      err() << "the record ends in an entry cut while it was written (" << u.cutLines
            << " lines); it was left out: its item had not been changed\n";
    if (u.unreadLines > 0)
      err() << "the record cannot be read on from there: " << u.recordError << " (" << u.unreadLines
            << " lines); the items named there were not restored\n";
    err() << u.restored << " of " << u.blocks << " restored";
    if (!u.failures.isEmpty()) err() << ", " << u.failures.size() << " not restored";
    if (u.cancelled) err() << ", cancelled";
    err() << '\n';
  }
  if (u.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  return u.complete() ? support::kExitOk : support::kExitSomeFailed;
}

// The items to change: the given files (or folders with `onFolders`), or with
// `recursive` every one below the given folders. An exit status when the paths
// are refused.
std::optional<int> gatherItems(const QStringList& given, bool recursive, bool onFolders, QStringList& items) {
  for (const QString& g : given) {
    const QString p = support::absolutePath(g);
    const QFileInfo info(p);
    if (!info.exists() && !info.isSymLink()) {
      err() << "vantorim-cli attrib: no such file or folder: " << g << '\n';
      return support::kExitRefused;
    }
    if (recursive) {
      if (!info.isDir()) {
        err() << "vantorim-cli attrib: -r needs a folder: " << g << '\n';
        return support::kExitRefused;
      }
      items << fileops::collectRecursive(p, onFolders);
    } else if (info.isDir() == onFolders) {
      items << p;
    }
  }
  if (items.isEmpty()) {
    err() << "vantorim-cli attrib: " << (onFolders ? "no folder" : "no file") << " to change\n";
    return support::kExitRefused;
  }
  return std::nullopt;
}

int runAttrib(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Sets the attributes and the times of files (or folders with --folders) and writes an undo record.\n"
      "Modes: attributes, date (the three dates), time (created and last write), datetime, all.\n"
      "Dates as DD.MM.YYYY (MM.DD.YYYY with --mdy), times as HH:MM:SS; '*' keeps that part.\n"
      "Steps as H:M:S are added n times to the n-th item (counted from 0).\n"
      "Attributes: letters r (read-only), h (hidden), s (system), a (archive); every other is cleared.\n\n"
      "Examples:\n"
      "  vantorim-cli attrib --mode attributes --set ra *.txt\n"
      "  vantorim-cli attrib --mode datetime --date 24.12.2024 --time 18:00:00 --step 0:5:0 *.jpg\n"
      "  vantorim-cli attrib --undo");
  parser.addPositionalArgument("paths", "Files or folders; with -r the folder to walk.", "[paths...]");
  const QCommandLineOption mode("mode", "What to change: attributes, date, time, datetime, all.", "MODE", "attributes");
  const QCommandLineOption folders("folders", "Work on folders instead of files.");
  const QCommandLineOption recursive(QStringList{"r", "recursive"}, "Take every file (or folder) below the given folder.");
  const QCommandLineOption set("set", "Attributes to set (r, h, s, a; '-' for none).", "LETTERS", "-");
  const QCommandLineOption date("date", "Date of all three times.", "DATE");
  const QCommandLineOption created("created", "Date of the creation time only.", "DATE");
  const QCommandLineOption written("written", "Date of the last write only.", "DATE");
  const QCommandLineOption accessed("accessed", "Date of the last access only.", "DATE");
  const QCommandLineOption mdy("mdy", "Dates are month first.");
  const QCommandLineOption time("time", "Time of day of creation and last write.", "TIME");
  const QCommandLineOption step("step", "Step per item of creation and last write, H:M:S.", "STEP");
  const QCommandLineOption log("log", "Undo record (default: the program's operation log).", "FILE");
  const QCommandLineOption undo("undo", "Write the recorded attributes and times back.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  parser.addOptions({mode, folders, recursive, set, date, created, written, accessed, mdy, time, step, log, undo, json});
  if (const auto done = support::parseArguments(parser, "attrib", args)) return *done;
  const QString logPath = parser.isSet(log) ? support::absolutePath(parser.value(log))
                                            : support::storedChoices().protocolPath();
  const platform::CancelSignals stopSignals;
  common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();

  if (parser.isSet(undo)) {
    return reportAttribUndo(fileops::undoAttributeChange(logPath, hooks), logPath, parser.isSet(json), stopSignals);
  }

  fileops::AttributeSettings s;
  const auto m = modeByName(parser.value(mode));
  const auto bits = parseAttributes(parser.value(set));
  if (!m || !bits) {
    err() << "vantorim-cli attrib: " << (!m ? "unknown --mode" : "unknown letter in --set") << "; see --help\n";
    return support::kExitRefused;
  }
  s.mode = *m;
  s.attributes = *bits;
  const bool monthFirst = parser.isSet(mdy);
  const struct {
    const QCommandLineOption& option;
    std::vector<fileops::DateRow*> rows;
  } dates[] = {{date, {&s.createdDate, &s.writeDate, &s.accessDate}},
               {created, {&s.createdDate}},
               {written, {&s.writeDate}},
               {accessed, {&s.accessDate}}};
  // Without a date option every date part is kept.
  for (fileops::DateRow* row : {&s.createdDate, &s.writeDate, &s.accessDate})
    row->day.fixed = row->month.fixed = row->year.fixed = false;
  for (const auto& d : dates) {
    if (!parser.isSet(d.option)) continue;
    for (fileops::DateRow* row : d.rows)
      if (!parseDate(parser.value(d.option), monthFirst, *row)) {
        err() << "vantorim-cli attrib: not a date: " << parser.value(d.option) << '\n';
        return support::kExitRefused;
      }
  }
  for (fileops::TimeRow* row : {&s.createdTime, &s.writeTime}) {
    row->hour.fixed = row->minute.fixed = row->second.fixed = false;
    if (parser.isSet(time) && !parseTime(parser.value(time), *row)) {
      err() << "vantorim-cli attrib: not a time: " << parser.value(time) << '\n';
      return support::kExitRefused;
    }
    if (parser.isSet(step) && !parseStep(parser.value(step), *row)) {
      err() << "vantorim-cli attrib: not a step: " << parser.value(step) << '\n';
      return support::kExitRefused;
    }
  }

  const QStringList given = parser.positionalArguments();
  if (given.isEmpty()) {
    err() << "vantorim-cli attrib: give files or folders; see --help\n";
    return support::kExitRefused;
  }
  QStringList items;
  if (const auto refused = gatherItems(given, parser.isSet(recursive), parser.isSet(folders), items)) return *refused;
  const fileops::AttributeRunOutcome r = fileops::runAttributeChange(items, s, logPath, hooks);
  if (r.logRefused) {
    err() << "vantorim-cli attrib: " << r.logError << "; nothing was changed\n";
    return support::kExitRefused;
  }
  for (const QString& n : r.notices) err() << n << '\n';
  if (r.clockShifted > 0)
    err() << r.clockShifted << (r.clockShifted == 1 ? " item falls" : " items fall")
          << " in local time the clocks skip: its steps were taken in real time, so its local time is later "
             "than the steps alone would give\n";
  if (r.stoppedByLog) err() << "vantorim-cli attrib: " << r.logError << '\n';
  if (parser.isSet(json)) {
    out() << QJsonDocument(QJsonObject{{"done", double(r.done)}, {"impossibleDates", double(r.impossibleDates)},
                                       {"clockShifted", double(r.clockShifted)},
                                       {"failures", failuresJson(r.failures)}, {"log", logPath},
                                       {"logWritten", r.logWritten}, {"stoppedByLog", r.stoppedByLog},
                                       {"cancelled", r.cancelled}})
                 .toJson();
  } else {
    for (const common::ItemFailure& f : r.failures) err() << "failed: " << f.oldPath << ": " << f.reason << '\n';
    err() << r.done << " done, " << r.impossibleDates << " left unchanged (no such date), " << r.failures.size()
          << " failed" << (r.cancelled ? ", cancelled" : "") << (r.stoppedByLog ? ", stopped" : "")
          << (r.logWritten && r.done > 0 ? "; undo with --undo" : "") << '\n';
  }
  if (r.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  return r.failures.isEmpty() && !r.stoppedByLog ? support::kExitOk : support::kExitSomeFailed;
}

[[maybe_unused]] const bool registered = registerCommand(
    {"attrib", "set attributes and times of files or folders with steps per item, undo", &runAttrib});

}  // namespace
