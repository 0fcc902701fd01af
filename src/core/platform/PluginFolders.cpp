#include "core/platform/PluginFolders.h"

#include "core/platform/DataFolder.h"
#include "core/platform/NativePath.h"
#include "core/platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace vantorim::platform {

namespace {

// Why `path` (a file or a folder) is not safe; empty when it is.
QString ownershipRefusal(const QString& path, bool folder) {
  struct stat st {};
  if (::stat(nativePath(path).constData(), &st) != 0) return QStringLiteral("%1 cannot be read").arg(path);
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
    return QStringLiteral("%1 is not a %2").arg(path, folder ? QStringLiteral("folder") : QStringLiteral("file"));
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return QStringLiteral("%1 can be changed by other users").arg(path);
  if (st.st_uid != ::getuid() && st.st_uid != 0)
    return QStringLiteral("%1 belongs to another user").arg(path);
  return {};
}

}  // namespace

QString pluginFolder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/Belvantic/Vantorim/plugins")) + u'/';
}

QStringList libraryFolders() {
  QStringList folders{programFolder()};
  // Without an installed or staged data folder it falls back to the program folder.
  if (const QString data = dataFolder(); !folders.contains(data)) folders << data;
  folders << pluginFolder();
  return folders;
}

QString libraryLoadRefusal(const QString& path) {
  const QFileInfo link(path);
  QString why = ownershipRefusal(link.absolutePath(), true);
  if (!why.isEmpty()) return why;
  const QString target = link.canonicalFilePath();
  if (target.isEmpty()) return QStringLiteral("%1 cannot be read").arg(path);
  why = ownershipRefusal(QFileInfo(target).absolutePath(), true);
  if (!why.isEmpty()) return why;
  return ownershipRefusal(target, false);
}

}  // namespace vantorim::platform
