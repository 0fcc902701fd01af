// vantorim-cli icons: the icons of programs, libraries and icon files,
// optionally saved as icon or bitmap files numbered from 0.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/formats/IconReader.h"
#include "core/formats/IconWriter.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

using namespace vantorim::formats;
namespace support = vantorim::cli::support;

namespace {

// The limit counts icons across all files together, not per file.
constexpr int kMaxIcons = 4096;

// Refuses --ico with --bmp and checks the paths. It then reads the icons of every file up to
// kMaxIcons, saves them all in one call, and finally prints the result per file.
int runIcons(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Lists the icons of Windows programs and libraries (*.exe, *.dll, PE32 and PE32+)\n"
      "and of icon files: per icon the image the 32 x 32 large icon shows. With --ico\n"
      "or --bmp all icons are saved into DIR as 0.ico, 1.ico, ... (each icon takes the\n"
      "first free number counting up from its own position). At most 4096 icons.");
  parser.addPositionalArgument("FILE", "Program, library or icon file (several allowed).", "FILE...");
  const QCommandLineOption ico("ico", "Save every icon as an icon file into DIR.", "DIR");
  const QCommandLineOption bmp("bmp", "Save every icon as a bitmap file into DIR.", "DIR");
  const QCommandLineOption json("json", "Print the result as JSON.");
  parser.addOptions({ico, bmp, json});
  if (auto rc = support::parseArguments(parser, "icons", args)) return *rc;
  if (parser.isSet(ico) && parser.isSet(bmp)) {
    vantorim::cli::err() << "vantorim-cli icons: give --ico or --bmp, not both\n";
    // Both save options together refuse with exit 2 before any file is read.
    return 2;
  }
  if (!support::existingPaths(parser.positionalArguments(), "icons")) return 2;
  const bool saving = parser.isSet(ico) || parser.isSet(bmp);
  // The save folder is made absolute and cleaned once; it stays empty when nothing is saved.
  const QString target = saving ? QDir::cleanPath(QFileInfo(parser.value(parser.isSet(ico) ? ico : bmp)).absoluteFilePath())
                                : QString();

  // First every icon is read; then all are saved as one run in the journal.
  std::vector<std::pair<QString, IconReadResult>> read;
  std::vector<IconImage> images;
  for (const QString& path : parser.positionalArguments()) {
    // Once the limit is reached, the remaining files are neither read nor listed.
    if (int(images.size()) >= kMaxIcons) break;
    IconReadResult r = readIconsFromFile(path);
    // The last file is trimmed so the total lands exactly on the limit: with 4000 icons held and a
    // file of 200, it keeps 96.
    if (int(images.size() + r.icons.size()) > kMaxIcons) r.icons.resize(std::size_t(kMaxIcons) - images.size());
    for (const ExtractedIcon& icon : r.icons) images.push_back(icon.image);
    // The trimmed result is kept, so the print loop below walks the same icons in the same order
    // as `images`.
    read.emplace_back(path, std::move(r));
  }
  IconSaveRun saved;
  // All images go to one save call, so the whole save becomes one journal run.
  if (saving && !images.empty())
    saved = saveIconsNumbered(images, target, parser.isSet(ico) ? IconFileType::Icon : IconFileType::Bitmap);

  std::size_t total = 0;
  QJsonArray files;
  for (const auto& [path, r] : read) {
    QJsonArray icons;
    if (!r.error.isEmpty()) vantorim::cli::err() << "vantorim-cli icons: " << path << ": " << r.error << '\n';
    if (!parser.isSet(json)) vantorim::cli::out() << path << ": " << r.icons.size() << " icons\n";
    for (const ExtractedIcon& icon : r.icons) {
      // saved.icons is indexed by `total`, the running count across all files, which matches the
      // order icons were pushed into `images`. Without saving it is empty, so each icon gets a
      // default IconSave and nothing extra is printed.
      const IconSave save = total < saved.icons.size() ? saved.icons[total] : IconSave{};
      ++total;
      if (!save.error.isEmpty()) vantorim::cli::err() << "vantorim-cli icons: " << save.error << '\n';
      const QString size = QStringLiteral("%1x%2").arg(icon.image.width).arg(icon.image.height);
      if (parser.isSet(json)) {
        QJsonObject o{{"index", icon.index},
                      {"size", size},
                      {"bitsPerPixel", icon.image.sourceBitsPerPixel},
                      {"images", QJsonArray::fromStringList(QStringList(icon.groupImages.begin(), icon.groupImages.end()))}};
        if (!icon.resourceName.isEmpty()) o["resource"] = icon.resourceName;
        if (!save.path.isEmpty()) o["saved"] = save.path;
        icons.append(o);
      } else {
        auto& o = vantorim::cli::out();
        o << "  " << icon.index << ": " << size << " @" << icon.image.sourceBitsPerPixel << " bits";
        if (!icon.resourceName.isEmpty()) o << " (" << icon.resourceName << ')';
        if (!save.path.isEmpty()) o << " -> " << save.path;
        o << '\n';
      }
    }
    if (r.skipped && !parser.isSet(json))
      vantorim::cli::out() << "  " << r.skipped << " icons could not be read\n";
    if (parser.isSet(json))
      files.append(QJsonObject{{"file", path}, {"icons", icons}, {"skipped", r.skipped}, {"error", r.error}});
  }
  if (parser.isSet(json)) {
    QJsonObject o{{"files", files}, {"count", int(total)}};
    // journalRun is reported whenever saving was asked for, even if there were no images to save.
    if (saving) o["journalRun"] = double(saved.journalRun);
    if (!saved.journalError.isEmpty()) o["journalError"] = saved.journalError;
    support::printJson(o);
  }
  // A save that could not be recorded in the journal is never a success.
  if (saved.journalRefused) {
    vantorim::cli::err() << "vantorim-cli icons: nothing was saved: " << saved.journalError << '\n';
    return 2;
  }
  if (saved.stoppedByJournal) {
    vantorim::cli::err() << "vantorim-cli icons: stopped: " << saved.journalError << '\n';
    return 2;
  }
  // Any failed save exits 2. Otherwise the exit is 1 when no icon was found at all and 0 else. A
  // read error in one file alone does not change the status.
  if (saved.failed() > 0) return 2;
  return total == 0 ? 1 : 0;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"icons", "list the icons of programs, libraries and icon files, save them as .ico or .bmp", &runIcons});

}  // namespace
