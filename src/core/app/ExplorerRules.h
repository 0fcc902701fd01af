#pragma once
// Small rules of the explorer panes: size texts, shortcut names, mark all,
// and the filter against repeated change notifications.

#include "core/common/ItemName.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>

namespace vantorim::app {

// "%d Bytes" below 1024, then KB, MB and GB with two decimals in the locale's
// decimal separator and no thousands separator; empty for 0 and negative sizes.
QString FormatByteSize(std::int64_t n, const QLocale& locale = QLocale());

// Name of a new shortcut (a symbolic link) to `name` in `folder`:
// folder + "/" + plainPrefix + " " + name, else numberedPrefix with %d = 1..20 in
// the same pattern, the first that `exists` denies; empty when all 21 are taken.
QString MakeShortcutName(const QString& folder, const QString& name, const QString& plainPrefix,
                         const QString& numberedPrefix,
                         const std::function<bool(const QString&)>& exists);

// Whether mark all selects a top-level item. Folders page: exactly the folders
// that are not *.zip; every other page: everything else.
bool markAllSelects(bool isFolder, const QString& name, bool foldersPage);

// Whether a name typed for a new or renamed item names exactly one entry of its
// folder (core/common/ItemName.h).
using common::isValidItemName;

// Drops a change notification equal to the one before it (same code, same paths).
class DuplicateNotificationFilter {
public:
  // True when the notification is new (and remembers it).
  bool accept(std::uint32_t code, const QString& path1, const QString& path2);

private:
  bool m_has = false;
  std::uint32_t m_code = 0;
  QString m_path1, m_path2;
};

}  // namespace vantorim::app
