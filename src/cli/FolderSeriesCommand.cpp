// vantorim-cli folder-series: a run of numbered folders in a target folder.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/folders/FolderSeries.h"
#include "core/platform/CancelSignals.h"
#include "core/platform/NativePath.h"

using namespace vantorim::folders;
namespace support = vantorim::cli::support;

namespace {

// Reads the options into a FolderSeriesRequest and checks the number range. It answers --preview
// without touching disk, then checks the target folder and the count limit before creating the
// series under a signal watcher.
int runFolderSeries(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Creates the folders BASE+number+SUFFIX for every number from --start to --end in\n"
      "FOLDER. Existing folders stay as they are; nothing is ever replaced. Each folder that\n"
      "cannot be created is reported and the run goes on. The run is kept in the journal:\n"
      "`undo` removes the folders it made again (those still empty).\n\n"
      "Exit status: 0 ok, 1 some folders could not be made, 2 refused, 130/143 stopped by a signal.");
  parser.addPositionalArgument("FOLDER", "Target folder.");
  // With no options the names run from Fotos1 to Fotos12, or with --pad from Fotos01 to Fotos12,
  // as the end value 12 has two digits.
  const QCommandLineOption base("base", "Base name.", "TEXT", "Fotos");
  const QCommandLineOption suffix("suffix", "Suffix after the number.", "TEXT");
  const QCommandLineOption start("start", "First number.", "N", "1");
  const QCommandLineOption end("end", "Last number.", "N", "12");
  const QCommandLineOption pad("pad", "Pad the numbers with zeros to the width of the end value.");
  const QCommandLineOption preview("preview", "Print the first and last name only.");
  const QCommandLineOption yes("yes", "Create more than 10000 folders without refusing.");
  for (const auto& o : {base, suffix, start, end, pad, preview, yes}) parser.addOption(o);
  if (auto rc = support::parseArguments(parser, "folder-series", args)) return *rc;

  FolderSeriesRequest request;
  bool okStart = false, okEnd = false;
  request.base = parser.value(base);
  request.suffix = parser.value(suffix);
  // toLongLong reads values beyond int so the range test below can refuse them instead of letting
  // them wrap.
  request.start = parser.value(start).toLongLong(&okStart);
  request.end = parser.value(end).toLongLong(&okEnd);
  request.padWithZeros = parser.isSet(pad);
  // Both numbers must parse and lie in 0..2147483647, the int range; "-1" or "3000000000" refuses.
  if (!okStart || !okEnd || request.start < 0 || request.end < 0 || request.start > 2147483647 || request.end > 2147483647) {
    vantorim::cli::err() << "vantorim-cli folder-series: --start and --end take numbers from 0 to 2147483647\n";
    return support::kExitRefused;
  }
  // Preview needs only the request, so it runs before the folder argument is checked and works
  // without FOLDER.
  if (parser.isSet(preview)) {
    vantorim::cli::out() << seriesPreview(request) << '\n';
    return support::kExitOk;
  }
  if (parser.positionalArguments().size() != 1) {
    vantorim::cli::err() << "vantorim-cli folder-series: give exactly one target folder; see --help\n";
    return support::kExitRefused;
  }
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return support::kExitRefused;
  // A series counted above kSeriesAskAbove is refused unless --yes is given; the message repeats
  // the count.
  if (seriesCount(request) > kSeriesAskAbove && !parser.isSet(yes)) {
    vantorim::cli::err() << "vantorim-cli folder-series: " << seriesCount(request)
                         << " folders; give --yes to create more than " << kSeriesAskAbove << '\n';
    return support::kExitRefused;
  }

  const vantorim::platform::CancelSignals stopSignals;
  vantorim::common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  // Each folder that cannot be created is printed as it fails, and the run goes on with the next
  // one.
  hooks.onFailure = [](const vantorim::common::ItemFailure& f) {
    vantorim::cli::err() << "cannot create " << vantorim::platform::displayPath(f.oldPath) << ": " << f.reason << '\n';
  };
  const SeriesOutcome outcome = createSeries(planSeries(folders->front(), request), hooks);
  // A run that could not be recorded in the journal made nothing.
  if (!outcome.refusal.isEmpty()) {
    vantorim::cli::err() << "vantorim-cli folder-series: nothing was created: " << outcome.refusal << '\n';
    return support::kExitRefused;
  }
  // The counts are printed before the journal check, so even a stopped run reports how many
  // folders it made.
  vantorim::cli::err() << outcome.created << " created, " << outcome.existed << " existed already, "
                       << outcome.failures.size() << " failed\n";
  if (outcome.stoppedByJournal) {
    vantorim::cli::err() << "vantorim-cli folder-series: stopped: the journal could not be written ("
                         << outcome.journalError << "); the " << outcome.created
                         << " folders created before are on record\n";
    // A stop by the journal is checked before cancellation, so a run both stopped and cancelled
    // exits with kExitSomeFailed.
    return support::kExitSomeFailed;
  }
  // A cancelled run exits with its signal's status, or 130 when none is reported.
  if (outcome.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  return outcome.failures.isEmpty() ? support::kExitOk : support::kExitSomeFailed;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"folder-series", "create a run of numbered folders", &runFolderSeries});

}  // namespace
