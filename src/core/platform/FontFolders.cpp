/*
 * Lists the font folders fontconfig reads, each cleaned and ending in '/', and tests whether a
 * file path lies under one of them.
 */
#include "core/platform/FontFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantorim::platform {

QStringList fontFolders() {
  QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
  folders << QDir::homePath() + QStringLiteral("/.fonts");
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << data + QStringLiteral("/fonts");
  QStringList out;
  for (const QString& f : folders) {
    // The trailing '/' makes the prefix test stop at a folder boundary, so /a/fonts/ does not
    // match /a/fontsx/f.ttf; duplicates are dropped after cleaning.
    const QString clean = QDir::cleanPath(f) + u'/';
    if (!out.contains(clean)) out << clean;
  }
  return out;
}

bool isInstalledFont(const QString& path) {
  if (path.isEmpty()) return false;
  // Links are not resolved, so a font is judged by the path it was reached through.
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  for (const QString& folder : fontFolders())
    if (file.startsWith(folder)) return true;
  return false;
}

}  // namespace vantorim::platform
