#pragma once
// The system's reasons for a failure (the texts of errno values that the core
// puts into its messages, in English) in the language of the window.

#include "core/app/Settings.h"

#include <QString>

namespace vantorim::common {

// `message` with every system reason it holds in `language`: the common errno
// texts (file not found, no permission, disk full, ...) are replaced by their
// translation; other text and other languages without one stay as they are.
QString translateSystemReasons(const QString& message, app::TLanguage language);

// The system reason of one errno value in `language`.
QString systemReasonText(int err, app::TLanguage language);

}  // namespace vantorim::common
