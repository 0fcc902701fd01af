#pragma once
// Whether the desktop has a program set for a kind of file.

#include <QString>

namespace vantorim::platform {

// True when the desktop names a default program for `mimeType` ("text/html");
// false when none is set or the desktop cannot be asked.
bool hasDefaultApplication(const QString& mimeType);

}  // namespace vantorim::platform
