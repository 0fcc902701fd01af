#pragma once
// Every entry below a folder, for comparing a tree before and after a run.

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

namespace vantorim::test {

// Every entry below `folder` (relative, sorted), folders with a trailing '/'.
inline QStringList tree(const QString& folder) {
  QStringList out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    out << p.mid(folder.size() + 1) + (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? "/" : "");
  }
  out.sort();
  return out;
}

}  // namespace vantorim::test
