#pragma once
// The folders the system's fonts are installed in (those fontconfig reads).

#include <QString>
#include <QStringList>

namespace vantorim::platform {

// The font folders, each with a trailing '/': the user's and the system's
// ($XDG_DATA_HOME/fonts, ~/.fonts, <each XDG data folder>/fonts).
QStringList fontFolders();

// True when the file lies in one of the font folders or below one: the system
// has the font installed already.
bool isInstalledFont(const QString& path);

}  // namespace vantorim::platform
