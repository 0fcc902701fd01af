#pragma once
// The ordered file list: full paths the user collects from the explorer's
// marks and arranges by hand or by logical sorting; the rename panel renames
// them in exactly this order.

#include "core/rename/Gathering.h"

#include <QString>
#include <QStringList>

namespace vantorim::rename {

class OrderedFileList {
public:
  const QStringList& entries() const { return m_entries; }
  qsizetype size() const { return m_entries.size(); }
  bool isEmpty() const { return m_entries.isEmpty(); }

  // Appends the marked files (and folders named *.zip) in the order given;
  // a path already in the list, or twice among the marks, takes no second row.
  // Returns the number of rows added.
  qsizetype addMarked(const QList<MarkedItem>& marked);
  // Appends paths as they are, without doubles; returns the number added.
  qsizetype addPaths(const QStringList& paths);

  // Moves row `from` to `to` (both clamped to the rows); returns where it landed,
  // -1 for a row that does not exist.
  qsizetype move(qsizetype from, qsizetype to);
  qsizetype moveUp(qsizetype row) { return move(row, row - 1); }
  qsizetype moveDown(qsizetype row) { return move(row, row + 1); }
  qsizetype moveToTop(qsizetype row) { return move(row, 0); }
  qsizetype moveToBottom(qsizetype row) { return move(row, m_entries.size() - 1); }

  // Removes one row; false when it does not exist.
  bool remove(qsizetype row);
  void clear() { m_entries.clear(); }
  // Logical sorting by the first number of the file names.
  void sortLogically();

private:
  QStringList m_entries;
};

}  // namespace vantorim::rename
