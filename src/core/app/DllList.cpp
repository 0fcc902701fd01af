/*
 * Reads and writes the DLL name list kept in a fixed file in the working directory. Both
 * directions sort the names case-insensitively, so the list on disk and in memory share one order.
 */
#include "core/app/DllList.h"

#include "core/common/TextFile.h"
#include "core/platform/FileOps.h"

#include <QDir>

#include <algorithm>

namespace vantorim::app {

namespace {
QString listPath(const QString& workingDirectory) {
  return QDir(workingDirectory).filePath(QString::fromLatin1(kDllListFileName));
}
}  // namespace

void sortDllNames(QStringList& names) {
  // The sort is stable, so names that differ only in case keep their relative order, for example
  // "a.dll" before "A.dll" if that is how they arrived.
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
}

// On a failed read, ok is set to false and the list is empty. Blank lines are dropped, but the
// other lines are kept untrimmed.
QStringList readDllList(const QString& workingDirectory, bool* ok) {
  QString text;
  const bool read = common::readTextFile(listPath(workingDirectory), text);
  if (ok) *ok = read;
  if (!read) return {};
  QStringList names;
  for (const QString& line : common::splitLines(text))
    if (!line.trimmed().isEmpty()) names << line;
  sortDllNames(names);
  return names;
}

// The names are taken by value, so sorting them leaves the caller's list untouched.
bool writeDllList(const QString& workingDirectory, QStringList names, QString* error) {
  sortDllNames(names);
  (void)platform::makePath(workingDirectory);
  return common::writeFileAtomic(listPath(workingDirectory), common::joinLinesCrLf(names), error);
}

}  // namespace vantorim::app
