#pragma once
// Words an error code in the window's language; the command line uses English.
// Only an error the code does not name (ErrorCode::Other) falls back to the
// English detail it came with.

#include "core/common/Language.h"
#include "core/platform/ErrorCode.h"

#include <QString>

namespace vantorim::platform {
struct OpResult;
}

namespace vantorim::common {

struct ItemFailure;

// `path` is the entry the error names (a taken place, a link), `sysErr` the
// errno of ErrorCode::System, `detail` the English text for Other.
QString errorText(platform::ErrorCode code, TLanguage language, const QString& path = {}, int sysErr = 0,
                  const QString& detail = {});
QString errorText(const platform::OpResult& result, TLanguage language);
QString errorText(const ItemFailure& failure, TLanguage language);

}  // namespace vantorim::common
