#pragma once
// Whether a typed name can name an entry of a folder (new or renamed items of
// the explorer and its engines).

#include <QChar>
#include <QLatin1String>
#include <QString>

namespace vantorim::common {

// Whether a name typed for a new or renamed item names exactly one entry of its
// folder: not empty, not "." or "..", no "/" and no NUL.
inline bool isValidItemName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

}  // namespace vantorim::common
