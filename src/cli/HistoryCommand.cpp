// vantorim-cli history: the runs in the journal, newest first, with whether
// each can still be undone; with --file, where a file went (every done change
// whose path or target holds the text).

#include "cli/CliSupport.h"
#include "cli/CommandRegistry.h"
#include "core/common/Journal.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/NativePath.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace vantorim;
using namespace vantorim::cli;
using common::ChangeKind;
using common::RunState;
using fileops::RunUndoSummary;

// Running has no text of its own and falls through to "did not end", as does any value outside the
// switch. A run whose entry still says Running is therefore shown as not having ended.
QString stateText(RunState state) {
  switch (state) {
    case RunState::Finished: return QStringLiteral("finished");
    case RunState::Cancelled: return QStringLiteral("cancelled");
    case RunState::Stopped: return QStringLiteral("stopped");
    case RunState::Running: break;
  }
  return QStringLiteral("did not end");
}

// Each change kind gets a fixed word; a value outside the switch prints as "change".
QString kindText(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Moved: return QStringLiteral("moved");
    case ChangeKind::CreatedFolder: return QStringLiteral("created folder");
    case ChangeKind::RemovedFolder: return QStringLiteral("removed folder");
    case ChangeKind::CreatedFile: return QStringLiteral("created file");
    case ChangeKind::Trashed: return QStringLiteral("trashed");
    case ChangeKind::Restored: return QStringLiteral("restored");
    case ChangeKind::Attributes: return QStringLiteral("attributes");
    case ChangeKind::Bytes: return QStringLiteral("bytes");
    case ChangeKind::Copied: return QStringLiteral("copied");
    case ChangeKind::Shared: return QStringLiteral("shared copy");
  }
  return QStringLiteral("change");
}

// Gives human-readable local time; an invalid time prints as empty text.
QString timeText(const QDateTime& when) {
  return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Local time with its offset from UTC, so a script can compare instants.
QString isoTime(const QDateTime& when) {
  // An invalid time gives an empty string, so the JSON field holds "" rather than a made-up date.
  if (!when.isValid()) return {};
  const QDateTime local = when.toLocalTime();
  // For example, 14:00 UTC in a zone two hours ahead gives a string ending "T16:00:00.000+02:00".
  return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString toolText(const common::JournalRun& run) {
  // A run that undoes another names that run: tool T with undoOf 12 shows as "T of run 12". undoOf
  // 0 means the run undoes nothing.
  return run.undoOf != 0 ? QStringLiteral("%1 of run %2").arg(run.tool).arg(run.undoOf) : run.tool;
}

// Fixed short words for the JSON "status" field; undoText below gives the sentence for people.
const char* statusWord(RunUndoSummary::Status status) {
  switch (status) {
    case RunUndoSummary::Status::NothingToUndo: return "nothing";
    case RunUndoSummary::Status::Undone: return "undone";
    case RunUndoSummary::Status::Undoable: return "undoable";
    case RunUndoSummary::Status::Partly: return "partly";
    case RunUndoSummary::Status::NotUndoable: return "not-undoable";
  }
  return "nothing";
}

// For Partly with possible 3 and total 5, this gives "partly undoable: 3 of 5 (why: " followed by
// the first reason and ")".
QString undoText(const RunUndoSummary& s) {
  switch (s.status) {
    case RunUndoSummary::Status::NothingToUndo: return QStringLiteral("nothing to undo");
    case RunUndoSummary::Status::Undone: return QStringLiteral("undone by run %1").arg(s.undoneBy);
    case RunUndoSummary::Status::Undoable: return QStringLiteral("undoable");
    case RunUndoSummary::Status::Partly:
      return QStringLiteral("partly undoable: %1 of %2 (why: %3)").arg(s.possible).arg(s.total).arg(s.firstReason);
    case RunUndoSummary::Status::NotUndoable: return QStringLiteral("not undoable (why: %1)").arg(s.firstReason);
  }
  return {};
}

// journal.runs(limit) yields at most `limit` runs. The undo state of each is computed from the
// journal per run, in both JSON and text mode.
int listRuns(const common::Journal& journal, int limit, bool asJson) {
  const QList<common::JournalRun> runs = journal.runs(limit);
  if (asJson) {
    QJsonArray list;
    for (const common::JournalRun& r : runs) {
      const RunUndoSummary s = fileops::summarizeRunUndo(journal, r);
      QJsonArray folders;
      for (const QString& f : r.folders) folders.append(platform::displayPath(f));
      // Optional keys appear only when they carry meaning: undoneBy for undone runs, possible and
      // total when total is above 0, and why when a reason exists.
      QJsonObject undo{{"status", statusWord(s.status)}, {"text", undoText(s)}};
      if (s.status == RunUndoSummary::Status::Undone) undo.insert("undoneBy", double(s.undoneBy));
      if (s.total > 0) {
        undo.insert("possible", double(s.possible));
        undo.insert("total", double(s.total));
      }
      if (!s.firstReason.isEmpty()) undo.insert("why", s.firstReason);
      QJsonObject entry{{"id", double(r.id)},           {"started", isoTime(r.started)},
                        {"tool", r.tool},               {"done", double(r.done)},
                        {"failed", double(r.failed)},   {"changes", double(r.changes)},
                        {"state", stateText(r.state)},  {"folders", folders},
                        {"undo", undo}};
      if (r.ended.isValid()) entry.insert("ended", isoTime(r.ended));
      if (r.undoOf != 0) entry.insert("undoOf", double(r.undoOf));
      list.append(entry);
    }
    // The journal path is included so a script knows which file was read.
    support::printJson(QJsonObject{{"journal", platform::displayPath(journal.path())}, {"runs", list}});
    return support::kExitOk;
  }
  // An empty journal is not an error: a note goes to stderr and the exit status is 0.
  if (runs.isEmpty()) {
    err() << "no runs in the journal " << platform::displayPath(journal.path()) << '\n';
    return support::kExitOk;
  }
  for (const common::JournalRun& r : runs) {
    const RunUndoSummary s = fileops::summarizeRunUndo(journal, r);
    // Columns are padded: id right-aligned to 5, tool to 14, counts to 18 and state to 11.
    // leftJustified pads but does not cut, so a longer tool name shifts the rest of that row.
    out() << QString::number(r.id).rightJustified(5) << "  " << timeText(r.started) << "  "
          << toolText(r).leftJustified(14) << "  "
          << QStringLiteral("%1 done, %2 failed").arg(r.done).arg(r.failed).leftJustified(18) << "  "
          << stateText(r.state).leftJustified(11) << "  " << undoText(s) << '\n';
  }
  return support::kExitOk;
}

int listChanges(const common::Journal& journal, const QString& pattern, int limit, bool asJson) {
  // findChanges returns at most `limit` changes whose path or target holds `pattern`.
  const QList<common::FoundChange> found = journal.findChanges(pattern, limit);
  if (asJson) {
    QJsonArray list;
    for (const common::FoundChange& f : found) {
      QJsonObject entry{{"run", double(f.run)},
                        {"time", isoTime(f.when)},
                        {"tool", f.tool},
                        {"kind", kindText(f.change.kind)},
                        {"path", platform::displayPath(f.change.path)}};
      // A target is written only for changes that have one, such as a move.
      if (!f.change.target.isEmpty()) entry.insert("target", platform::displayPath(f.change.target));
      list.append(entry);
    }
    support::printJson(QJsonObject{{"pattern", platform::displayPath(pattern)}, {"changes", list}});
    return support::kExitOk;
  }
  // No match is not an error: a note goes to stderr and the exit status is 0.
  if (found.isEmpty()) {
    err() << "no change in the journal holds '" << platform::displayPath(pattern) << "'\n";
    return support::kExitOk;
  }
  for (const common::FoundChange& f : found) {
    out() << "run " << f.run << "  " << timeText(f.when) << "  " << f.tool << "  " << kindText(f.change.kind) << "  "
          << platform::displayPath(f.change.path);
    if (!f.change.target.isEmpty()) out() << " -> " << platform::displayPath(f.change.target);
    out() << '\n';
  }
  return support::kExitOk;
}

int runHistoryCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Lists the runs that changed files, newest first, from the journal of runs: number, start time, tool,\n"
      "items done and failed, how the run ended (finished, cancelled, stopped, did not end) and whether it\n"
      "can be undone now (undoable, undone by run N, partly undoable: K of M with the first reason).\n"
      "With --file, lists where a file went: every change carried out whose old or new path holds the text.\n\n"
      "Examples:\n"
      "  vantorim-cli history\n"
      "  vantorim-cli history --limit 5 --json\n"
      "  vantorim-cli history --file holiday.jpg\n"
      "  vantorim-cli undo 12 --preview");
  const QCommandLineOption file("file", "Where did this file go: changes whose path or target holds TEXT.", "TEXT");
  const QCommandLineOption limit("limit", "At most N runs (default 20) or changes (default 200).", "N");
  const QCommandLineOption json("json", "Print the result as JSON.");
  parser.addOptions({file, limit, json});
  if (const auto done = support::parseArguments(parser, "history", args)) return *done;
  // History takes no paths; any positional argument refuses.
  if (!parser.positionalArguments().isEmpty()) {
    err() << "vantorim-cli history: takes no paths; see --help\n";
    return support::kExitRefused;
  }
  // The default limit depends on the mode: 200 changes with --file, 20 runs otherwise. An explicit
  // --limit replaces either, and "0", "100001" or "abc" refuse.
  int count = parser.isSet(file) ? 200 : 20;
  if (parser.isSet(limit)) {
    bool ok = false;
    count = parser.value(limit).toInt(&ok);
    if (!ok || count < 1 || count > 100000) {
      err() << "vantorim-cli history: --limit takes 1 to 100000\n";
      return support::kExitRefused;
    }
  }
  // --file with empty text is refused before the journal is opened.
  if (parser.isSet(file) && parser.value(file).isEmpty()) {
    err() << "vantorim-cli history: --file needs a text to look for\n";
    return support::kExitRefused;
  }
  common::Journal journal;
  // The journal opens at its default location. If opening fails, the command refuses and names
  // that default path with the error.
  if (const platform::OpResult opened = journal.open(); !opened) {
    err() << "vantorim-cli history: cannot open the journal " << platform::displayPath(common::Journal::defaultPath())
          << " (" << opened.error << ")\n";
    return support::kExitRefused;
  }
  return parser.isSet(file) ? listChanges(journal, parser.value(file), count, parser.isSet(json))
                            : listRuns(journal, count, parser.isSet(json));
}

[[maybe_unused]] const bool registered = registerCommand(
    {"history", "the runs that changed files, whether each can be undone; where a file went", &runHistoryCommand});

}  // namespace
