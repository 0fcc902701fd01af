#include "core/common/StepPaths.h"

#include <QHash>

namespace vantorim::common {

QStringList pathsAfterSteps(const QStringList& paths, const QStringList& steps) {
  // Where each item stands now -> its index. A step moves the item standing at
  // its old path; an item moved away no longer answers to that path, so a
  // cycle (a -> tmp, b -> a, tmp -> b) ends with a at b and b at a.
  QHash<QString, qsizetype> standing;
  standing.reserve(paths.size());
  QStringList out = paths;
  for (qsizetype i = 0; i < paths.size(); ++i) standing.insert(paths[i], i);
  for (qsizetype s = 0; s + 1 < steps.size(); s += 2) {
    const auto it = standing.constFind(steps[s]);
    if (it == standing.constEnd()) continue;
    const qsizetype item = *it;
    standing.erase(it);
    out[item] = steps[s + 1];
    standing.insert(steps[s + 1], item);
  }
  return out;
}

}  // namespace vantorim::common
