// vantorim-cli walk: walks a folder tree the way every engine walks it; with
// --sizes it prints the sizes below the folder (what fill levels and file-type
// statistics are built on). A tool to check and time the walk.

#include "CliSupport.h"
#include "CommandRegistry.h"

#include "core/platform/SizeWalk.h"

using namespace vantorim::platform;
namespace support = vantorim::cli::support;

namespace {

// Walks one folder with walkSizes and prints the totals for each folder directly inside it and
// then the grand total, either as tab-separated lines or as JSON, and after that names the folders
// it could not read. The progress line samples the file and byte counters that the walk updates
// through options.progress. The exit status is 2 for a usage error or any unreadable folder, and 0
// otherwise. --sizes changes nothing because sizes are the only mode, and -s drops only the lines
// for the folders inside.
int runWalk(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Walks FOLDER (never through links, never into FIFOs or devices) and prints the\n"
      "sizes below it: for each folder directly inside it, then the total line\n"
      "\"<bytes>\\t<allocated>\\t<files>\\t<folders>\\t<path>\". Hard-linked files count once.\n"
      "Folders that cannot be read are reported and give exit status 2.");
  parser.addPositionalArgument("FOLDER", "Folder to walk.");
  const QCommandLineOption sizes("sizes", "Print the sizes (the default and only mode).");
  const QCommandLineOption oneVolume({"x", "one-volume"}, "Stay on the folder's volume.");
  const QCommandLineOption totalOnly({"s", "summary"}, "Print only the total line.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption quiet = support::quietOption();
  parser.addOptions({sizes, oneVolume, totalOnly, json, quiet});
  if (auto rc = support::parseArguments(parser, "walk", args)) return *rc;
  if (parser.positionalArguments().size() != 1) {
    vantorim::cli::err() << "vantorim-cli walk: give one folder; see --help\n";
    // Usage errors return 2 directly rather than a support constant.
    return 2;
  }
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return 2;

  SizeWalkOptions options;
  options.oneVolume = parser.isSet(oneVolume);
  SizeWalkProgress counted;
  // The walk writes its running counts into counted, which the sampler below reads.
  options.progress = &counted;
  support::ProgressLine progress("walk", "files", parser.isSet(quiet));
  progress.setSampler([&counted](support::ProgressLine& line) {
    line.update(qint64(counted.files.load(std::memory_order_relaxed)), 0,
                qint64(counted.bytes.load(std::memory_order_relaxed)));
  });
  const FolderSizes r = walkSizes(folders->first(), options);
  progress.finish();

  if (parser.isSet(json)) {
    auto totals = [](const SizeTotals& t) {
      return QJsonObject{{"bytes", double(t.bytes)}, {"allocated", double(t.allocated)},
                         {"files", double(t.files)}, {"folders", double(t.folders)}};
    };
    QJsonArray children;
    // With -s the children array stays empty but is still present in the JSON.
    if (!parser.isSet(totalOnly))
      for (const auto& c : r.children) {
        QJsonObject o = totals(c.totals);
        o["path"] = c.path;
        children.append(o);
      }
    QJsonObject o = totals(r.total);
    // The total is labelled with the folder as existingFolders returned it, not with a path taken
    // from the walk.
    o["path"] = folders->first();
    o["children"] = children;
    o["errors"] = QJsonArray::fromStringList(r.errors);
    support::printJson(o);
  } else {
    auto line = [](const SizeTotals& t, const QString& path) {
      // Each line reads "bytes, allocated, files, folders, path" separated by tabs, and the total
      // comes last after the folders inside.
      vantorim::cli::out() << t.bytes << '\t' << t.allocated << '\t' << t.files << '\t' << t.folders << '\t';
      vantorim::cli::writePath(vantorim::cli::out(), path);
      vantorim::cli::out() << '\n';
    };
    if (!parser.isSet(totalOnly))
      for (const auto& c : r.children) line(c.totals, c.path);
    line(r.total, folders->first());
  }
  // Unreadable folders are listed on the error stream after the output, in both modes.
  for (const QString& e : r.errors) {
    vantorim::cli::err() << "vantorim-cli walk: ";
    vantorim::cli::writePath(vantorim::cli::err(), e);
    vantorim::cli::err() << '\n';
  }
  // Any unreadable folder makes the exit status 2, even though all sizes were printed.
  return r.errors.isEmpty() ? 0 : 2;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"walk", "walk a folder tree and print the sizes below it (--sizes)", &runWalk});

}  // namespace
