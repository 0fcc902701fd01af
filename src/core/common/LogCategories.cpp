#include "core/common/LogCategories.h"

namespace vantorim {

Q_LOGGING_CATEGORY(lcCommon, "vantorim.common", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRename, "vantorim.rename", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGarbage, "vantorim.garbage", QtInfoMsg)

}  // namespace vantorim
