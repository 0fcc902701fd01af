#pragma once
// The logging category of the platform layer ("vantorim.platform"). It is
// declared here because the platform layer includes no other core area;
// core/common/LogCategories.h lists it with the others.

#include <QLoggingCategory>

namespace vantorim {

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

}  // namespace vantorim
