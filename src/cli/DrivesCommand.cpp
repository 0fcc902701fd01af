// vantorim-cli drives: the mounted volumes with their type, sizes and fill level.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/computer/DriveFigures.h"
#include "core/computer/DriveList.h"
#include "core/app/Settings.h"

using namespace vantorim::computer;
using namespace vantorim::platform;
namespace support = vantorim::cli::support;

namespace {

// Indexed directly by the numeric media type in both the JSON and the text output, so the order of
// these names follows the type's values.
const char* const kTypeNames[] = {"dtUnknown", "dtNotExists", "dtRemovable", "dtFixed",
                                  "dtRemote",  "dtCDROM",     "dtRAMDisk"};

int runDrives(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Lists the mounted volumes that are drives: mount point, media type, file system,\n"
      "total and free size (free for this user), fill level, label and serial.");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption all("all", "Every drive, not only the media types chosen in the program.");
  parser.addOptions({json, all});
  // Runs the command only when the parser returns empty; --help ends with 0, and a bad option ends
  // with 2.
  if (auto rc = support::parseArguments(parser, "drives", args)) return *rc;
  // Any positional argument is bad usage and ends with the same status 2.
  if (!parser.positionalArguments().isEmpty()) {
    vantorim::cli::err() << "vantorim-cli drives: takes no arguments; see --help\n";
    return 2;
  }
  // Starts with every media type allowed. Unless --all is given, that set is replaced by the media
  // types stored in the program's settings file.
  MediaTypeSet set;
  set.fill(true);
  if (!parser.isSet(all)) set = vantorim::app::SettingsStore(vantorim::app::SettingsStore::defaultFilePath()).readMediaTypes();
  // Only the volumes whose type is in the set are shown. With --all nothing is filtered by type.
  const QList<VolumeInfo> volumes = drivesToShow(listVolumes(), set);

  if (parser.isSet(json)) {
    QJsonArray drives;
    for (const VolumeInfo& v : volumes) {
      // Both outputs take their figures from the same DiskInfo, so JSON and text agree.
      const DiskInfo d = diskInfoFrom(v);
      drives.append(QJsonObject{{"root", d.root},
                                {"mediaType", kTypeNames[d.mediaType]},
                                {"ready", d.ready},
                                {"fileSystem", d.fileSystemName},
                                {"totalBytes", double(d.totalBytes)},
                                {"freeBytes", double(d.freeBytes)},
                                {"level", fillLevel(d.totalBytes, d.freeBytes)},
                                {"volumeName", d.volumeName},
                                {"serial", d.serialText},
                                {"bytesPerSector", double(d.bytesPerSector)},
                                {"sectorsPerCluster", double(d.sectorsPerCluster)},
                                {"totalClusters", double(d.totalClusters)},
                                {"freeClusters", double(d.freeClusters)}});
    }
    support::printJson(QJsonObject{{"drives", drives}});
    return 0;
  }
  auto& out = vantorim::cli::out();
  for (const VolumeInfo& v : volumes) {
    const DiskInfo d = diskInfoFrom(v);
    // One tab-separated line per drive. A volume that is not ready shows "not ready" in the
    // file-system column, and the fill level is given to one decimal place, e.g. 42.37 becomes
    // "42.4 %".
    out << d.root << '\t' << kTypeNames[d.mediaType] << '\t' << (d.ready ? d.fileSystemName : QStringLiteral("not ready"))
        << '\t' << sizeText(d.totalBytes) << '\t' << sizeText(d.freeBytes) << " free\t"
        << QString::number(fillLevel(d.totalBytes, d.freeBytes), 'f', 1) << " %\t" << d.volumeName << '\t'
        << d.serialText << '\n';
  }
  // Also 0 when no drive is listed.
  return 0;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"drives", "list the mounted drives with type, sizes and fill level", &runDrives});

}  // namespace
