/*
 * Resolves well-known folder paths: user folders through QStandardPaths, the trash and the
 * program's data and cache folders from the XDG variables with fallbacks below the home folder,
 * and the program's own folder. The data and cache folders are created when asked for and come
 * back with a trailing slash, as do the program and temporary folders, while specialFolderPath
 * returns paths without one. isInProtectedSystemFolder matches a path against a fixed list of
 * system folders.
 */
#include "core/platform/SpecialFolders.h"
#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace vantorim::platform {

namespace {

// $VAR when it is an absolute path, else the fallback below the home folder.
QString xdgBase(const char* var, const char* fallback) {
  // An empty or relative value falls back, so XDG_CACHE_HOME=cache gives the home folder plus
  // /.cache.
  const QString value = qEnvironmentVariable(var);
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return value;
  return QDir::homePath() + '/' + QLatin1String(fallback);
}

QString createdFolder(const QString& path) {
  (void)makePath(path);
  return withSlash(QDir::cleanPath(path));
}

}  // namespace

QString specialFolderPath(SpecialFolder folder) {
  const auto location = [](QStandardPaths::StandardLocation l) {
    return QDir::cleanPath(QStandardPaths::writableLocation(l));
  };
  switch (folder) {
    case SpecialFolder::Desktop: return location(QStandardPaths::DesktopLocation);
    case SpecialFolder::Documents: return location(QStandardPaths::DocumentsLocation);
    case SpecialFolder::Pictures: return location(QStandardPaths::PicturesLocation);
    case SpecialFolder::Music: return location(QStandardPaths::MusicLocation);
    case SpecialFolder::Videos: return location(QStandardPaths::MoviesLocation);
    case SpecialFolder::Downloads: return location(QStandardPaths::DownloadLocation);
    case SpecialFolder::Home: return QDir::cleanPath(QDir::homePath());
    case SpecialFolder::Trash: return QDir::cleanPath(xdgBase("XDG_DATA_HOME", ".local/share") + "/Trash/files");
  }
  return {};
}

QString programFolder() {
  // Without a QCoreApplication object the folder comes from the resolved link /proc/self/exe
  // instead.
  QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
  if (dir.isEmpty()) dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return withSlash(dir);
}

QString temporaryFolder() { return withSlash(QDir::cleanPath(QDir::tempPath())); }

QString defaultWorkingDirectory() {
  return createdFolder(xdgBase("XDG_DATA_HOME", ".local/share") + "/Belvantic/Vantorim");
}

QString cacheFolder() {
  return createdFolder(xdgBase("XDG_CACHE_HOME", ".cache") + "/Belvantic/Vantorim");
}

const QStringList& protectedSystemFolders() {
  static const QStringList folders = {"/usr", "/etc", "/boot", "/bin", "/sbin", "/lib", "/lib64", "/var/lib"};
  return folders;
}

bool isInProtectedSystemFolder(const QString& path) {
  if (path.isEmpty()) return false;
  // A relative path is taken against the current folder: lib/x in /usr becomes /usr/lib/x.
  const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
  if (clean == "/") return true;  // the root holds them all
  // Compare both the path as given and with links resolved (/bin -> /usr/bin).
  QStringList candidates = {clean};
  const QString canonical = QFileInfo(clean).canonicalFilePath();
  if (!canonical.isEmpty() && canonical != clean) candidates << canonical;
  // A folder matches itself or with '/' after it, so /lib64/x matches /lib64 but /libfoo matches
  // nothing; the resolved form is added only when the path exists and differs.
  for (const QString& candidate : candidates)
    for (const QString& folder : protectedSystemFolders())
      if (candidate == folder || candidate.startsWith(folder + '/')) return true;
  return false;
}

}  // namespace vantorim::platform
