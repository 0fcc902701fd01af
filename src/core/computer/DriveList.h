#pragma once
// Which drives the computer information shows: the volumes of the chosen media
// types, in mount-point order.

#include "core/computer/ComputerSettings.h"
#include "core/platform/Volumes.h"

#include <QList>

#include <array>

namespace vantorim::computer {

// dtFixed and dtCDROM: what is shown when nothing was chosen yet.
MediaTypeSet defaultMediaTypes();

bool shows(const MediaTypeSet& set, platform::TMediaType type);

// The volumes whose media type is in the set, order kept.
QList<platform::VolumeInfo> drivesToShow(const QList<platform::VolumeInfo>& volumes, const MediaTypeSet& set);

}  // namespace vantorim::computer
