#pragma once
// The system's reasons for a failure (the texts of errno values that the core
// puts into its messages, in English) in the language of the window.

#include "core/app/Settings.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

namespace vantorim::common {

struct ItemFailure;

// `message` with every system reason it holds in `language`: the common errno
// texts (file not found, no permission, disk full, ...) are replaced by their
// translation; other text and other languages without one stay as they are.
QString translateSystemReasons(const QString& message, app::TLanguage language);

// The system reason of one errno value in `language`.
QString systemReasonText(int err, app::TLanguage language);

// One line for a failed item: its path as shown, and why in `language`.
QString failureLine(const ItemFailure& failure, app::TLanguage language);
// The lines of the first `limit` failures, in their order.
QStringList failureLines(const std::vector<ItemFailure>& failures, app::TLanguage language,
                         int limit = std::numeric_limits<int>::max());

}  // namespace vantorim::common
