/*
 * Defines the platform logging category; debug messages are off by default.
 */
#include "core/platform/LogCategory.h"

namespace vantorim {

Q_LOGGING_CATEGORY(lcPlatform, "vantorim.platform", QtInfoMsg)

}  // namespace vantorim
