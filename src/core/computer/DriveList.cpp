/*
 * Picks which volumes to list from a flag set with one flag per media type, defaulting to fixed
 * and CD-ROM drives.
 */
#include "core/computer/DriveList.h"

namespace vantorim::computer {

MediaTypeSet defaultMediaTypes() {
  MediaTypeSet set{};
  set[platform::dtFixed] = true;
  set[platform::dtCDROM] = true;
  return set;
}

bool shows(const MediaTypeSet& set, platform::TMediaType type) {
  // A media type beyond the set's size is never shown.
  return static_cast<std::size_t>(type) < set.size() && set[type];
}

QList<platform::VolumeInfo> drivesToShow(const QList<platform::VolumeInfo>& volumes, const MediaTypeSet& set) {
  QList<platform::VolumeInfo> out;
  for (const platform::VolumeInfo& v : volumes)
    if (shows(set, v.mediaType)) out.push_back(v);
  return out;
}

}  // namespace vantorim::computer
