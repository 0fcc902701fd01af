// vantorim-cli stat: files of a folder tree or a volume counted and summed per type.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/computer/FileStatistic.h"
#include "core/platform/CancelSignals.h"

#include <QDir>
#include <QFileInfo>


using namespace vantorim::computer;
namespace support = vantorim::cli::support;

namespace {

// Counts the files below one folder or volume per type and prints the types either as JSON or as a
// table with a summary line. runStat accepts exactly one existing folder, then walks it with
// collectFileStatistic while a progress line samples counters that the walk updates. The inner
// scope ends the progress line and the stop-signal handling before anything is printed, keeping
// only the signal's exit status. A walk stopped by a signal still prints what it counted and then
// exits with that status. megabytes formats a byte count as megabytes with three decimals.
QString megabytes(std::int64_t bytes) { return QString::number(toMegabytes(bytes), 'f', 3); }

int runStat(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Counts the files below a folder, or on a whole volume when given its mount point,\n"
      "by type (extension, lower case, at most 6 characters with the dot) and prints the\n"
      "types sorted by total size, largest first. Stays on the volume of the folder, never\n"
      "enters /proc, /sys, /dev or hidden folders, counts a file with several hard links once.");
  parser.addPositionalArgument("FOLDER", "Folder or volume mount point.", "FOLDER|VOLUME");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption quiet = support::quietOption();
  parser.addOptions({json, quiet});
  if (auto rc = support::parseArguments(parser, "stat", args)) return *rc;
  // Two or more paths are refused, and so is none.
  if (parser.positionalArguments().size() != 1) {
    vantorim::cli::err() << "vantorim-cli stat: give exactly one folder; see --help\n";
    return support::kExitRefused;
  }
  // When existingFolders gives nothing back, the command refuses.
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return support::kExitRefused;

  // Ctrl+C ends the walk at once; what was counted is still printed, marked as stopped.
  FileStatisticResult r;
  // Kept outside the block because stopSignals ends with it, but its status is needed after
  // printing.
  int stopStatus = 0;
  {
    const vantorim::platform::CancelSignals stopSignals;
    FileStatisticProgress counted;
    support::ProgressLine progress("stat", "files", parser.isSet(quiet), "folders");
    // The sampler reads the counters the walk updates, using relaxed loads, since the values are
    // only shown and need no ordering with other data.
    progress.setSampler([&counted](support::ProgressLine& line) {
      line.update(counted.files.load(std::memory_order_relaxed));
      line.updateSecond(counted.folders.load(std::memory_order_relaxed));
    });
    r = collectFileStatistic(folders->front(), stopSignals.flag(), &counted);
    progress.finish();
    stopStatus = stopSignals.exitStatus();
  }

  // An unreadable root prints no figures at all and ends with kExitSomeFailed.
  if (!r.rootReadable) {
    vantorim::cli::err() << "vantorim-cli stat: cannot read " << r.root << '\n';
    return support::kExitSomeFailed;
  }
  if (parser.isSet(json)) {
    QJsonArray types;
    for (const FileType& t : r.types)
      types.append(QJsonObject{{"extension", t.extension}, {"count", double(t.count)}, {"bytes", double(t.totalBytes)}});
    support::printJson(QJsonObject{{"root", r.root},
                                   {"files", double(r.fileCount)},
                                   {"totalBytes", double(r.totalBytes)},
                                   {"folders", double(r.folderCount)},
                                   {"unreadableFolders", double(r.unreadableFolders)},
                                   {"stopped", r.stopped},
                                   {"types", types}});
  } else {
    auto& out = vantorim::cli::out();
    // A negative width in QString::arg aligns left, so the type sits left in 8 columns while the
    // count and megabytes sit right in 12 and 14.
    out << QStringLiteral("%1 %2 %3\n").arg("Filetype", -8).arg("Number", 12).arg("MByte", 14);
    for (const FileType& t : r.types)
      out << QStringLiteral("%1 %2 %3\n").arg(t.extension.isEmpty() ? QStringLiteral("(none)") : t.extension, -8)
                 .arg(t.count, 12).arg(megabytes(t.totalBytes), 14);
    // The summary goes to the error stream, so standard output holds only the table.
    vantorim::cli::err() << r.fileCount << " files, " << r.types.size() << " types, " << r.totalBytes
                         << " bytes in " << r.folderCount << " folders";
    if (r.unreadableFolders) vantorim::cli::err() << ", " << r.unreadableFolders << " folders unreadable";
    vantorim::cli::err() << '\n';
  }
  if (r.stopped) {
    vantorim::cli::err() << "vantorim-cli stat: stopped; the figures are incomplete\n";
    // A stop outranks success; the exit status is the signal's, or 130 when it gives none.
    return stopStatus ? stopStatus : 130;
  }
  return support::kExitOk;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"stat", "count the files of a folder or volume by type, sorted by total size", &runStat});

}  // namespace
