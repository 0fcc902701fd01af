/*
 * Chooses the folder of read-only data by checking candidates in a fixed order, falling back to
 * the program folder. Translations come from its translations subfolder, or else from the resource
 * path.
 */
#include "core/platform/DataFolder.h"

#include "core/platform/PathText.h"
#include "core/platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

#ifndef VANTORIM_BUILD_DATA_DIR
#define VANTORIM_BUILD_DATA_DIR ""
#endif

namespace vantorim::platform {

QString dataFolderFor(const QString& programFolder, const QString& buildTreeFolder) {
  // For example, "/usr/bin/" plus "../share/vantorim" cleans to "/usr/share/vantorim".
  const QString installed = QDir::cleanPath(withSlash(programFolder) + QStringLiteral("../share/vantorim"));
  if (QFileInfo(installed).isDir()) return withSlash(installed);
  // An empty build folder, the default when the macro is undefined, is skipped.
  if (!buildTreeFolder.isEmpty() && QFileInfo(buildTreeFolder).isDir()) return withSlash(QDir::cleanPath(buildTreeFolder));
  return withSlash(programFolder);
}

QString dataFolder() {
  return dataFolderFor(programFolder(), QStringLiteral(VANTORIM_BUILD_DATA_DIR));
}

QString translationFolderFor(const QString& dataFolder) {
  const QString folder = withSlash(dataFolder) + QStringLiteral("translations");
  if (QFileInfo(folder).isDir()) return withSlash(folder);
  return QStringLiteral(":/i18n/");
}

QString translationFolder() { return translationFolderFor(dataFolder()); }

}  // namespace vantorim::platform
