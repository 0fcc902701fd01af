#pragma once
// Where loadable renaming libraries may come from, and whether one may be
// loaded: a library runs with the user's rights, so a file or folder that other
// users can change must never be loaded.

#include <QString>
#include <QStringList>

namespace vantorim::platform {

// $XDG_DATA_HOME/Belvantic/Vantorim/plugins/ (not created), with trailing '/'.
QString pluginFolder();

// The folder of the libraries shipped with the program, with a trailing '/':
// `programFolder` + `fromProgram` once installed (<prefix>/bin/ +
// ../lib/<multiarch>/vantorim/plugins), else `buildTreeFolder` (the build
// tree's plugin folder, for a program that runs from the build); empty when
// neither is a folder.
QString shippedLibraryFolderFor(const QString& programFolder, const QString& fromProgram,
                                const QString& buildTreeFolder);
// The rule above for the running program.
QString shippedLibraryFolder();

// The folders libraries are loaded from, in search order: the program folder,
// the folder of the shipped libraries (when there is one), then the plugin
// folder. Never the working directory or the current folder.
QStringList libraryFolders();

// Why the library at `path` must not be loaded; empty when it may. Refused:
// not a regular file; the file or its folder (of the link and of its target)
// writable by group or others; owned by another user than the current one or root.
QString libraryLoadRefusal(const QString& path);

}  // namespace vantorim::platform
