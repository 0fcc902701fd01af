#pragma once
// Which drives the computer information shows: the volumes of the chosen media
// types, in mount-point order.

#include "core/platform/Volumes.h"

#include <QList>

#include <array>

namespace vantorim::computer {

// One flag per media type, bit n for `TMediaType` n.
using MediaTypeSet = std::array<bool, 7>;

// dtFixed and dtCDROM: what is shown when nothing was chosen yet.
MediaTypeSet defaultMediaTypes();

bool shows(const MediaTypeSet& set, platform::TMediaType type);

// The volumes whose media type is in the set, order kept.
QList<platform::VolumeInfo> drivesToShow(const QList<platform::VolumeInfo>& volumes, const MediaTypeSet& set);

}  // namespace vantorim::computer
