// vantorim-cli fill: how a folder's content is spread over its subfolders.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/folders/FolderFill.h"
#include "core/platform/CancelSignals.h"

#include <QLocale>

#include <algorithm>
#include <optional>

using namespace vantorim::folders;
namespace support = vantorim::cli::support;

namespace {

// Returns an empty string for zero so unchanged rows leave the column blank, and adds "+" only for
// positive counts because QString::number already writes the minus sign: 3 gives "+3 files", -2
// gives "-2 files".
QString fileDelta(qint64 count) {
  return count == 0 ? QString() : (count > 0 ? QStringLiteral("+") : QString()) + QString::number(count) + QStringLiteral(" files");
}

// A removed row gets no "bytes" because it has no current size, and it carries "removed": true
// instead; the delta fields appear only when the row has a delta, and "new" only when that delta
// marks the subfolder as new.
QJsonObject deltaJson(const FillRow& r, bool gone) {
  QJsonObject row{{"name", r.name}, {"path", r.path}};
  if (!gone) row.insert("bytes", double(r.bytes));
  if (r.delta) {
    row.insert("deltaBytes", double(r.delta->bytes));
    row.insert("deltaFiles", double(r.delta->count));
    if (r.delta->isNew) row.insert("new", true);
  }
  if (gone) row.insert("removed", true);
  return row;
}

// The rows of a complete scan against the folder's last scan.
int printSince(const QString& folder, const QList<FillRow>& rows, const FillSince& since, bool asJson) {
  // The C locale keeps size texts the same whatever the user's locale is.
  const QLocale c(QLocale::C);
  if (asJson) {
    QJsonArray current, gone;
    for (const FillRow& r : rows) current.append(deltaJson(r, false));
    for (const FillRow& r : since.gone) gone.append(deltaJson(r, true));
    QJsonObject object{{"folder", folder}, {"rows", current}, {"gone", gone}, {"stored", since.stored}};
    // "earlier" is JSON null when no earlier scan was found, so readers can tell a first scan from
    // a comparison.
    object.insert("earlier", since.earlierFound ? QJsonValue(since.earlier.toString(Qt::ISODate)) : QJsonValue());
    if (!since.error.isEmpty()) object.insert("error", since.error);
    support::printJson(object);
    return support::kExitOk;
  }
  auto& out = vantorim::cli::out();
  if (!since.earlierFound) {
    // Without an earlier scan there are three texts: the earlier scan exists but cannot be read,
    // this scan was stored for next time, or neither.
    out << (since.readFailed ? "The earlier scan of " : "No earlier scan of ");
    vantorim::cli::writePath(out, folder);
    out << (since.readFailed           ? " cannot be read.\n"
            : since.stored         ? "; this one is kept for the next comparison.\n"
                                   : ".\n");
    for (const FillRow& r : rows) {
      vantorim::cli::writePath(out, r.name);
      // Pads the name to column 31 with at least one space: "docs" (4 characters) gets 27 spaces,
      // and a 40-character name still gets one.
      out << QString(std::max<qsizetype>(1, 31 - r.name.size()), u' ') << fillSizeText(r.bytes, c) << '\n';
    }
    return support::kExitOk;
  }
  out << "Changes since the scan of " << since.earlier.toString(QStringLiteral("yyyy-MM-dd HH:mm")) << ":\n";
  // The padding is measured on name plus mark, so " (new)" and " (removed)" rows keep the size and
  // file columns aligned with plain rows.
  const auto line = [&](const FillRow& r, const QString& mark) {
    const QString name = r.name + mark;
    vantorim::cli::writePath(out, r.name);
    out << mark << QString(std::max<qsizetype>(1, 31 - name.size()), u' ')
        << QStringLiteral("%1 %2\n").arg(vantorim::common::signedSizeText(r.delta ? r.delta->bytes : 0, c, true), 14)
               .arg(fileDelta(r.delta ? r.delta->count : 0), 12);
  };
  // The total adds the byte delta of each current row (0 where a row has none) and of each removed
  // row.
  qint64 total = 0;
  for (const FillRow& r : rows) {
    line(r, r.delta && r.delta->isNew ? QStringLiteral(" (new)") : QString());
    total += r.delta ? r.delta->bytes : 0;
  }
  for (const FillRow& r : since.gone) {
    line(r, QStringLiteral(" (removed)"));
    total += r.delta->bytes;
  }
  // A negative width in QString::arg left-aligns, so "total" fills 30 columns and the signed sum
  // lines up under the size column.
  out << QStringLiteral("%1 %2\n").arg(QStringLiteral("total"), -30).arg(vantorim::common::signedSizeText(total, c, true), 14);
  return support::kExitOk;
}

int runFill(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Prints one row for the files directly in FOLDER and one per subfolder (names\n"
      "beginning with a dot left out): total size, files and folders below it. Links are\n"
      "never followed, a file with several hard links counts once, the walk stays on the\n"
      "volume of FOLDER.\n"
      "Each complete scan is kept (in the journal's database) for the next comparison;\n"
      "--since-last prints per subfolder how much it grew or shrank since then.");
  parser.addPositionalArgument("FOLDER", "Folder.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption sinceLast("since-last",
                                     "Print the change per subfolder since the last scan of FOLDER (a signed size,\n"
                                     "the change in files), subfolders new or removed since, and when that scan was.");
  const QCommandLineOption quiet = support::quietOption();
  parser.addOptions({json, sinceLast, quiet});
  // parseArguments gives an exit code when the command must end here (for example after help or a
  // parse error); no value means carry on.
  if (auto rc = support::parseArguments(parser, "fill", args)) return *rc;
  if (parser.positionalArguments().size() != 1) {
    vantorim::cli::err() << "vantorim-cli fill: give exactly one folder; see --help\n";
    return support::kExitRefused;
  }
  const auto folders = support::existingFolders(parser.positionalArguments());
  if (!folders) return support::kExitRefused;

  // The cancel flag goes into the hooks so a stop signal ends computeFillLevels early; exitStatus
  // is used for the final exit code.
  const vantorim::platform::CancelSignals stopSignals;
  vantorim::common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  support::ProgressLine progress("fill", "folders", parser.isSet(quiet));
  // Atomics let the progress sampler read these counters while the scan callbacks write them.
  std::atomic<qint64> started{0}, count{0}, bytes{0};
  hooks.onProgress = [&](qsizetype done, qsizetype total) {
    // Capped at total - 1, so when done reaches total the line still names the last row: done 5 of
    // 5 shows 4.
    started = std::min(done, total - 1);  // the row being read
    count = total;
  };
  progress.setSampler([&](support::ProgressLine& line) { line.update(started.load(), count.load(), bytes.load()); });
  // Each finished row adds its bytes to the running byte count the progress line shows.
  const FillResult result =
      computeFillLevels(folders->front(), hooks, [&](const FillRow& row) { bytes += qint64(row.bytes); });
  progress.finish();

  // Only a complete scan is compared and kept.
  QList<FillRow> rows = result.rows;
  std::optional<FillSince> since;
  // A cancelled scan is neither compared nor stored, so since stays empty and a partial table
  // never becomes the baseline.
  if (!result.cancelled) since = compareWithLastScan(folders->front(), rows);
  // A comparison error is reported even without --since-last, because the scan is compared and
  // kept on every complete run.
  if (since && !since->error.isEmpty()) vantorim::cli::err() << "vantorim-cli fill: " << since->error << '\n';
  // A failed store only affects the exit code when --since-last was asked for.
  const bool storeFailed = parser.isSet(sinceLast) && since && !since->stored;

  // A cancelled run with --since-last falls through to the plain table and then leaves with the
  // stop status.
  if (parser.isSet(sinceLast) && !result.cancelled) {
    const int rc = printSince(folders->front(), rows, *since, parser.isSet(json));
    for (const QString& e : result.errors) vantorim::cli::err() << e << '\n';
    // The listing may print fine and still end with kExitSomeFailed when rows had errors or the
    // scan could not be stored.
    if (!result.errors.isEmpty() || storeFailed) return support::kExitSomeFailed;
    return rc;
  }

  if (parser.isSet(json)) {
    // This rows is the JSON array and shadows the copied list above.
    QJsonArray rows;
    for (const FillRow& r : result.rows) {
      QJsonObject row{{"name", r.name}, {"path", r.path}, {"bytes", double(r.bytes)}};
      // The row for files directly in FOLDER has no file or folder counts.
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
    // Columns: name left-aligned in 30, size right-aligned in 18, files and folders right-aligned
    // in 10 each; both counts stay blank for the folder's own row.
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
    // The status from the stop signal wins; 130 is used when there is none.
    return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  }
  return result.errors.isEmpty() ? support::kExitOk : support::kExitSomeFailed;
}

// Registers at static initialisation; the flag itself is never read.
[[maybe_unused]] const bool registered =
    vantorim::cli::registerCommand({"fill", "fill levels of a folder's subfolders", &runFill});

}  // namespace
