// vantorim-cli undo: turns back a run of the journal (the newest one that
// changed something and is not undone, or the one given), each change checked
// first; --preview says what would move back and what is refused, and why.

#include "cli/CliSupport.h"
#include "cli/CommandRegistry.h"
#include "core/common/Journal.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/CancelSignals.h"
#include "core/platform/NativePath.h"

#include <QCommandLineParser>

namespace {

using namespace vantorim;
using namespace vantorim::cli;
using common::ChangeKind;

// What turning a change back does, in words.
QString backText(const common::JournalChange& c) {
  // Picks a journal run, checks it, then either previews what would go back or undoes it and
  // prints a summary. runUndoCommand opens the journal, takes the given run or the newest undoable
  // one, refuses a run that was already undone or that changed nothing, and gets one check per
  // change from planRunUndo. Preview prints each check through backText and changes nothing.
  // Otherwise undoJournalRun carries out the undo, with hooks for cancelling, progress and
  // failures, and each failure is printed through printFailure. The exit status is kExitOk,
  // kExitSomeFailed, kExitRefused, or the stop signal's status, with 130 when it gives none.
  const QString path = platform::displayPath(c.path), target = platform::displayPath(c.target);
  // Moved is shown from its target back to its path, the reverse of the recorded move; Attributes
  // and Bytes have no wording and fall through to the bare path.
  switch (c.kind) {
    case ChangeKind::Moved: return QStringLiteral("%1 -> %2").arg(target, path);
    case ChangeKind::Trashed: return QStringLiteral("%1 back from the trash (%2)").arg(path, target);
    case ChangeKind::Restored: return QStringLiteral("%1 into the trash again").arg(path);
    case ChangeKind::Copied: return QStringLiteral("the copy %1 into the trash").arg(target);
    case ChangeKind::CreatedFile: return QStringLiteral("the new file %1 into the trash").arg(path);
    case ChangeKind::CreatedFolder: return QStringLiteral("remove the new folder %1").arg(path);
    case ChangeKind::RemovedFolder: return QStringLiteral("make the folder %1 again").arg(path);
    case ChangeKind::Shared:
      return QStringLiteral("%1 holds its bytes as before again (kept file %2)").arg(path, target);
    case ChangeKind::Attributes:
    case ChangeKind::Bytes: break;
  }
  return path;
}

// Names the old path, and the new one only when it is set and differs, e.g. "not undone: a.txt ->
// b/a.txt: reason".
void printFailure(const common::ItemFailure& f) {
  err() << "not undone: " << platform::displayPath(f.oldPath);
  if (!f.newPath.isEmpty() && f.newPath != f.oldPath) err() << " -> " << platform::displayPath(f.newPath);
  err() << ": " << f.reason << '\n';
}

int runUndoCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Undoes a run from the journal of runs (see 'vantorim-cli history'): without RUN the newest run that\n"
      "changed something and is not undone yet. Every change is checked first (the same file is still there,\n"
      "no later run touched it, its old place is free) and turned back last change first; a change that does\n"
      "not verify is left alone and named with the reason. The undo is a run of its own, so undoing it again\n"
      "redoes the run.\n"
      "Exit status: 0 all back, 1 some change refused or failed, 2 no such run, nothing to undo or the\n"
      "journal cannot be opened, 130/143 stopped by SIGINT/SIGTERM.\n\n"
      "Examples:\n"
      "  vantorim-cli undo --preview\n"
      "  vantorim-cli undo\n"
      "  vantorim-cli undo 12");
  parser.addPositionalArgument("RUN", "The number of the run (see history); default: the newest undoable run.",
                               "[RUN]");
  const QCommandLineOption preview("preview", "Only list what would move back and what is refused, and why.");
  parser.addOptions({preview, support::quietOption()});
  if (const auto done = support::parseArguments(parser, "undo", args)) return *done;
  const QStringList given = parser.positionalArguments();
  // Only one run number is taken; more than one refuses.
  if (given.size() > 1) {
    err() << "vantorim-cli undo: takes one run number; see --help\n";
    return support::kExitRefused;
  }
  qint64 run = 0;
  if (!given.isEmpty()) {
    bool ok = false;
    // Run numbers start at 1, so 0 and negative numbers are refused; inside the function 0 means
    // that no number was given.
    run = given.first().toLongLong(&ok);
    if (!ok || run < 1) {
      err() << "vantorim-cli undo: '" << given.first() << "' is no run number; see 'vantorim-cli history'\n";
      return support::kExitRefused;
    }
  }
  common::Journal journal;
  // The journal is opened before a run is chosen, because both the newest-run lookup and run()
  // read from it; the message names the default journal path.
  if (const platform::OpResult opened = journal.open(); !opened) {
    err() << "vantorim-cli undo: cannot open the journal " << platform::displayPath(common::Journal::defaultPath())
          << " (" << opened.error << "); nothing undone\n";
    return support::kExitRefused;
  }
  if (run == 0) {
    // newestUndoableRun gives 0 when no run is left to undo.
    run = fileops::newestUndoableRun(journal);
    if (run == 0) {
      err() << "vantorim-cli undo: no run in the journal is left to undo\n";
      return support::kExitRefused;
    }
  }
  const std::optional<common::JournalRun> entry = journal.run(run);
  if (!entry) {
    err() << "vantorim-cli undo: there is no run " << run << " in the journal; see 'vantorim-cli history'\n";
    return support::kExitRefused;
  }
  // A run that was already undone is refused, and the message points to undoing the undo run
  // instead.
  if (entry->undoneBy != 0) {
    err() << "vantorim-cli undo: run " << run << " was undone by run " << entry->undoneBy
          << "; undoing that run carries it out again (see 'vantorim-cli history')\n";
    return support::kExitRefused;
  }
  const fileops::RunUndoPlan plan = fileops::planRunUndo(journal, run);
  // An empty plan means the run recorded no changes.
  if (plan.items.isEmpty()) {
    err() << "vantorim-cli undo: run " << run << " (" << entry->tool << ") changed nothing; nothing to undo\n";
    return support::kExitRefused;
  }

  if (parser.isSet(preview)) {
    for (const fileops::UndoCheck& c : plan.items) {
      if (c.possible) out() << "back: " << backText(c.change) << '\n';
      else out() << "refused: " << backText(c.change) << ": " << c.reason << '\n';
    }
    err() << "run " << run << " (" << entry->tool << "): " << plan.possible << " would go back, " << plan.refused
          << " refused; nothing was changed\n";
    // Preview exits OK only when no change would be refused.
    return plan.refused == 0 ? support::kExitOk : support::kExitSomeFailed;
  }

  const platform::CancelSignals stopSignals;
  support::ProgressLine progress("undo", "changes", parser.isSet(support::quietOption()));
  common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  hooks.onProgress = [&progress](qsizetype done, qsizetype total) { progress.update(done, total); };
  // Each failure is printed through the progress line's aside as soon as it happens, not after the
  // run.
  hooks.onFailure = [&progress](const common::ItemFailure& f) { progress.aside([&] { printFailure(f); }); };
  // journal.path() is the journal opened above, so the undo works on the same file that was
  // checked.
  const fileops::RunUndoOutcome r = fileops::undoJournalRun(run, hooks, journal.path());
  progress.finish();
  // When the undo never started, nothing was changed and the error is the reason.
  if (!r.started) {
    err() << "vantorim-cli undo: " << r.error << "; nothing undone\n";
    return support::kExitRefused;
  }
  // Reuses the stop message written for sorts, swapping its undo hint, because here the changes
  // are redone by undoing this undo run.
  if (r.stoppedByJournal)
    err() << support::stoppedByLogText({}, r.error, r.restored, true, true).replace("undo with --undo",
                                                                                     "undo the undo to redo them")
          << '\n';
  err() << "run " << run << " (" << entry->tool << "): " << r.restored << " back, " << r.refused << " refused, "
        << r.failed << " failed" << (r.cancelled ? ", cancelled" : "");
  // The number of the undo run is given only when something was actually restored.
  if (r.undoRun != 0 && r.restored > 0) err() << "; this undo is run " << r.undoRun;
  err() << '\n';
  if (r.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  // complete() decides between full success and some changes refused or failed.
  return r.complete() ? support::kExitOk : support::kExitSomeFailed;
}

[[maybe_unused]] const bool registered = registerCommand(
    {"undo", "undo a run from the journal (the newest, or any earlier one), preview what goes back", &runUndoCommand});

}  // namespace
