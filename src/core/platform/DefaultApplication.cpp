/*
 * Asks xdg-mime for the default handler of a MIME type, with a time limit. A desktop-file name in
 * its output counts as a handler being set.
 */
#include "core/platform/DefaultApplication.h"

#include <QProcess>
#include <QStandardPaths>

namespace vantorim::platform {

bool hasDefaultApplication(const QString& mimeType) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  // Without both tools, nothing is run and the answer is false.
  if (xdgMime.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
  QProcess query;
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
  if (!query.waitForFinished(3000)) {  // bounded: a hanging desktop query must not hold the program
    query.kill();
    // Waits briefly after the kill so the process is reaped before the QProcess is destroyed.
    query.waitForFinished(1000);
    return false;
  }
  // Empty output, or output that does not end in ".desktop", counts as no handler set.
  return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         query.readAllStandardOutput().trimmed().endsWith(".desktop");
}

}  // namespace vantorim::platform
