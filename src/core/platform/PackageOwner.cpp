#include "core/platform/PackageOwner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vantorim::platform {

namespace {

bool dpkgLists(const QString& dpkgQuery, const QString& path) {
  QProcess query;
  query.setProcessChannelMode(QProcess::SeparateChannels);
  query.start(dpkgQuery, {QStringLiteral("--search"), QStringLiteral("--"), path});
  // Bounded: a busy package database must not hold the program up for long.
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished(1000);
    return false;
  }
  return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool isOwnedByPackage(const QString& path) {
  const QString dpkgQuery = QStandardPaths::findExecutable(QStringLiteral("dpkg-query"));
  if (dpkgQuery.isEmpty() || path.isEmpty()) return false;
  if (dpkgLists(dpkgQuery, path)) return true;
  // /bin and /usr/bin are one folder on merged systems; dpkg knows one name.
  const QString resolved = QFileInfo(path).canonicalFilePath();
  return !resolved.isEmpty() && resolved != path && dpkgLists(dpkgQuery, resolved);
}

}  // namespace vantorim::platform
