#pragma once
// One logging category per core area. Runs write what they did and why
// something failed through these (to standard error by Qt's default handler);
// enable the details with QT_LOGGING_RULES="vantorim.*.debug=true".

#include <QLoggingCategory>

namespace vantorim {

Q_DECLARE_LOGGING_CATEGORY(lcCommon)
Q_DECLARE_LOGGING_CATEGORY(lcRename)
Q_DECLARE_LOGGING_CATEGORY(lcGarbage)

}  // namespace vantorim
