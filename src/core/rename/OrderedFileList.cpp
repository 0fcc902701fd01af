/*
 * Holds the ordered list of full paths in one QStringList. New rows come only through addPaths,
 * which keeps any path from standing twice; addMarked filters the marks before handing them on.
 * move, remove and logical sorting rearrange the list in place.
 */
#include "core/rename/OrderedFileList.h"

#include "core/rename/GeneralRules.h"
#include "core/rename/NameText.h"

#include <QSet>

#include <algorithm>

namespace vantorim::rename {

qsizetype OrderedFileList::addMarked(const QList<MarkedItem>& marked) {
  QStringList paths;
  for (const MarkedItem& m : marked) {
    // A marked folder is kept only when its name ends in .zip in any letter case; every marked
    // file passes.
    if (m.isFolder && !fileNameOf(m.path).toLower().endsWith(QLatin1String(".zip"))) continue;
    paths << m.path;
  }
  return addPaths(paths);
}

qsizetype OrderedFileList::addPaths(const QStringList& paths) {
  // The set starts from the rows already listed and grows with each path taken, so doubles within
  // one call are dropped as well.
  QSet<QString> known(m_entries.begin(), m_entries.end());
  qsizetype added = 0;
  for (const QString& p : paths) {
    if (p.isEmpty() || known.contains(p)) continue;
    known.insert(p);
    m_entries << p;
    ++added;
  }
  return added;
}

qsizetype OrderedFileList::move(qsizetype from, qsizetype to) {
  if (from < 0 || from >= m_entries.size()) return -1;
  // Example with 5 rows: move(2, 9) lands at 4, and moveUp(0) returns 0 with nothing moved.
  to = std::clamp<qsizetype>(to, 0, m_entries.size() - 1);
  if (to != from) m_entries.move(from, to);
  return to;
}

bool OrderedFileList::remove(qsizetype row) {
  if (row < 0 || row >= m_entries.size()) return false;
  m_entries.removeAt(row);
  return true;
}

void OrderedFileList::sortLogically() { logicalSort(m_entries); }

}  // namespace vantorim::rename
