#pragma once
// TNameDiffDelegate: draws the old and new names of the rename preview with
// what changed marked. In the new name the characters that came in (inserted
// or replacing others) are underlined on a light tint, and a place where
// characters went out carries a small struck-through bar; in the old name the
// characters that went are struck through. Colours are mixed from the view's
// palette, so they read on light and dark themes, and the lines say the same
// without colour. The diff of a row is computed when the row is painted (only
// rows on screen) and kept until the names change.

#include "core/rename/NameDiff.h"

#include <QColor>
#include <QHash>
#include <QPalette>
#include <QStyledItemDelegate>

namespace vantorim::rename {

class TNameDiffDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // The old names are in column `oldColumn`, the new ones in `newColumn`.
  explicit TNameDiffDelegate(int oldColumn, int newColumn, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Forgets the computed diffs (the names were set anew).
  void clearCache() { m_cache.clear(); }
  qsizetype cachedRows() const { return m_cache.size(); }

  // Text colour of the characters that came in, and of those that went.
  static QColor insertedColor(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);
  static QColor removedColor(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);
  // The tint behind the characters that came in.
  static QColor insertedTint(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);

 private:
  struct Entry {
    QString oldName, newName;
    NameDiff diff;
  };
  const NameDiff& diffFor(int row, const QString& oldName, const QString& newName) const;

  int m_oldColumn, m_newColumn;
  mutable QHash<int, Entry> m_cache;
};

}  // namespace vantorim::rename
