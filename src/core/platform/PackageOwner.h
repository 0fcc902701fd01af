#pragma once
// Whether a file belongs to a package of the system's package manager, which
// then is the one to remove it.

#include <QString>

namespace vantorim::platform {

// True when dpkg lists `path` (or the path it resolves to) as a file of an
// installed package; false when it does not or no dpkg is there to ask.
bool isOwnedByPackage(const QString& path);

}  // namespace vantorim::platform
