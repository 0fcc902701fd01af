#pragma once
// Every entry below a folder, for comparing a tree before and after a run.

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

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

// Every file with its bytes, and every folder ("<folder>"), below `root`, by full path.
inline std::map<QString, QByteArray> treeWithBytes(const QString& root) {
  std::map<QString, QByteArray> tree;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    tree[path] = QFileInfo(path).isDir() ? QByteArray("<folder>") : readAll(path);
  }
  return tree;
}

// The entries that differ between two such trees (the first few), empty when none.
inline std::string treeDifferences(const std::map<QString, QByteArray>& expected,
                                   const std::map<QString, QByteArray>& now) {
  QStringList lines;
  qsizetype count = 0;
  const auto note = [&](const QString& line) {
    if (++count <= 5) lines << line;
  };
  for (const auto& [path, bytes] : expected) {
    const auto it = now.find(path);
    if (it == now.end()) note("missing: " + path);
    else if (it->second != bytes) note("other bytes: " + path);
  }
  for (const auto& [path, bytes] : now)
    if (expected.count(path) == 0) note("added: " + path);
  if (count > 5) lines << QStringLiteral("... %1 in all").arg(count);
  return lines.join('\n').toStdString();
}

}  // namespace vantorim::test
