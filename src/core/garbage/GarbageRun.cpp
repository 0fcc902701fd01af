#include "core/garbage/GarbageRun.h"

#include "core/platform/FileOps.h"

namespace vantorim::garbage {

common::RunHooks hooksFor(const RunHooks& hooks, RunStage stage, std::function<QString(qsizetype)> itemPath) {
  common::RunHooks steps = hooks;
  if (hooks.onStage || hooks.onProgress)
    steps.onProgress = [hooks, stage, itemPath = std::move(itemPath)](qsizetype done, qsizetype total) {
      hooks.report(stage, done, total, itemPath && done > 0 ? itemPath(done - 1) : QString());
    };
  return steps;
}

QStringList runFolders(const QList<common::RunStep>& steps) {
  constexpr qsizetype kShown = 8;
  QStringList folders;
  for (const common::RunStep& s : steps) {
    const qsizetype slash = s.from.lastIndexOf(u'/');
    const QString folder = slash <= 0 ? QStringLiteral("/") : s.from.left(slash);
    if (!folders.contains(folder)) folders << folder;
    if (folders.size() >= kShown) break;
  }
  return folders;
}

platform::OpResult trashStep(common::RunStep& step) {
  QString entry;
  const platform::OpResult trashed = platform::moveToTrash(step.from, &entry);
  if (trashed) step.to = entry;
  return trashed;
}

}  // namespace vantorim::garbage
