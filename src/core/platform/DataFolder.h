#pragma once
// Where the program finds its read-only files (help pages, translations,
// shipped renaming libraries): share/vantorim beside the folder of the
// executable once installed (<prefix>/bin/../share/vantorim), the build tree's
// share/vantorim while it runs from the build, else the program folder.

#include <QString>

namespace vantorim::platform {

// The data folder of the running program, with a trailing '/'.
QString dataFolder();

// The rule behind dataFolder(): the first existing of
// `programFolder`/../share/vantorim and `buildTreeFolder`, else `programFolder`.
QString dataFolderFor(const QString& programFolder, const QString& buildTreeFolder);

// The folder of the compiled translations (*.qm), with a trailing '/':
// `dataFolder`/translations/ when it exists, else the copies built into the
// program (":/i18n/").
QString translationFolderFor(const QString& dataFolder);
QString translationFolder();

}  // namespace vantorim::platform
