#pragma once
// Where items are after a run: the paths of a list of items carried through
// the rename steps of a run, in the order the steps were done.

#include <QStringList>

namespace vantorim::common {

// `steps` is the run's record as old path, new path, old path, new path, ...
// in the order the steps were carried out (temporary names of cycles
// included). Each of `paths` is followed through every later step that starts
// where the item stands; the result holds the paths the items have at the
// end, in the order of `paths`. Items no step touched keep their path. A step
// that starts nowhere an item stands changes nothing.
QStringList pathsAfterSteps(const QStringList& paths, const QStringList& steps);

}  // namespace vantorim::common
