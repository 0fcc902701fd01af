// vantorim-cli fill: how a folder's content is spread over its subfolders.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/folders/FolderFill.h"
#include "core/platform/CancelSignals.h"

#include <QLocale>

#include <algorithm>

using namespace vantorim::folders;
namespace support = vantorim::cli::support;

namespace {

int runFill(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Prints one row for the files directly in FOLDER and one per subfolder (names\n"
      "beginning with a dot left out): total size, files and folders below it. Links are\n"
      "never followed, a file with several hard links counts once, the walk stays on the\n"
      "volume of FOLDER.");
  parser.addPositionalArgument("FOLDER", "Folder.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption quiet = support::quietOption();
  parser.addOptions({json, quiet});
  if (auto rc = support::parseArguments(parser, "fill", args)) return *rc;
  if (parser.positionalArguments().size() != 1) {
    vantorim::cli::err() << "vantorim-cli fill: give exactly one folder; see --help\n";
    return support::kExitRefused;
  }
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return support::kExitRefused;

  const vantorim::platform::CancelSignals stopSignals;
  vantorim::common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  support::ProgressLine progress("fill", "folders", parser.isSet(quiet));
  std::atomic<qint64> started{0}, count{0}, bytes{0};
  hooks.onProgress = [&](qsizetype done, qsizetype total) {
    started = std::min(done, total - 1);  // the row being read
    count = total;
  };
  progress.setSampler([&](support::ProgressLine& line) { line.update(started.load(), count.load(), bytes.load()); });
  const FillResult result =
      computeFillLevels(folders->front(), hooks, [&](const FillRow& row) { bytes += qint64(row.bytes); });
  progress.finish();

  if (parser.isSet(json)) {
    QJsonArray rows;
    for (const FillRow& r : result.rows) {
      QJsonObject row{{"name", r.name}, {"path", r.path}, {"bytes", double(r.bytes)}};
      if (!r.isFolderItself) {
        row.insert("files", double(r.files));
        row.insert("folders", double(r.folders));
      }
      rows.append(row);
    }
    support::printJson(QJsonObject{{"folder", folders->front()},
                                   {"rows", rows},
                                   {"errors", QJsonArray::fromStringList(result.errors)},
                                   {"stopped", result.cancelled}});
  } else {
    auto& out = vantorim::cli::out();
    const QLocale c(QLocale::C);
    for (const FillRow& r : result.rows)
      out << QStringLiteral("%1 %2 %3 %4\n")
                 .arg(r.name, -30)
                 .arg(fillSizeText(r.bytes, c), 18)
                 .arg(r.isFolderItself ? QString() : QString::number(r.files), 10)
                 .arg(r.isFolderItself ? QString() : QString::number(r.folders), 10);
    for (const QString& e : result.errors) vantorim::cli::err() << e << '\n';
  }
  if (result.cancelled) {
    vantorim::cli::err() << "vantorim-cli fill: stopped; the table is incomplete\n";
    return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  }
  return result.errors.isEmpty() ? support::kExitOk : support::kExitSomeFailed;
}

[[maybe_unused]] const bool registered =
    vantorim::cli::registerCommand({"fill", "fill levels of a folder's subfolders", &runFill});

}  // namespace
