/*
 * Picks the folder to show first from the command-line arguments, trying them in order and
 * stopping at the first that names an existing folder or file.
 */
#include "core/app/StartFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vantorim::app {

QString startFolderFromArguments(const QStringList& arguments, const QString& currentFolder) {
  for (const QString& argument : arguments) {
    if (argument.isEmpty() || argument.startsWith('-')) continue;
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"))) {
      const QUrl url(argument);
      if (!url.isLocalFile()) continue;
      path = url.toLocalFile();
    }
    if (QDir::isRelativePath(path)) path = QDir(currentFolder).absoluteFilePath(path);
    const QFileInfo info(path);
    if (info.isDir()) return QDir::cleanPath(info.absoluteFilePath());
    // A file gives the folder that holds it, e.g. /home/u/a.jpg gives /home/u.
    if (info.isFile()) return QDir::cleanPath(info.absolutePath());
  }
  return {};
}

}  // namespace vantorim::app
