#pragma once
// The run context every engine gets: a cancel flag polled between items,
// progress, and the failures of single items as they happen. One item failure
// type serves every tool: its code is worded by the front end
// (common::errorText), its English reason goes to the log and the command line.

#include "core/platform/FileOps.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace vantorim::common {

// One item that could not be carried out: `reason` in English (for the log and
// the command line), `code` with `sysErr` and `about` (the entry the error
// names) for the window to word it (common::errorText).
struct ItemFailure {
  QString oldPath;
  QString newPath;
  QString reason;
  platform::ErrorCode code = platform::ErrorCode::Other;
  int sysErr = 0;
  QString about;
  static ItemFailure of(QString oldPath, QString newPath, const platform::OpResult& r) {
    return {std::move(oldPath), std::move(newPath), r.error, r.code, r.sysErr, r.path};
  }
  // An item that was not handled, for a tool whose items have one path.
  static ItemFailure of(QString path, const platform::OpResult& r) { return of(std::move(path), {}, r); }
  static ItemFailure of(QString path, platform::ErrorCode code, QString reason, QString about = {}) {
    return {std::move(path), {}, std::move(reason), code, 0, std::move(about)};
  }
  static ItemFailure ofSystem(QString path, int err) { return of(std::move(path), platform::OpResult::systemFailure(err)); }
};

// What a run is busy with, for a front end that shows more than a count (a
// search before a clean-up has stages of its own).
enum class RunStage {
  Steps,          // the changes of a run (executeRun)
  GatherFiles,    // walking the roots for files
  CompareFiles,   // content comparison of equal-size files
  GatherFolders,  // walking the roots for folders
  TestFolders,    // recursive size of each folder
  TrashItems,     // moving items to the trash
  ShareItems,     // replacing copies by shared copies of their kept files
  TestJpegs,      // damage test of JPEG files
  ReduceJpegs,    // slimming of JPEG files
};

struct RunProgress {
  RunStage stage = RunStage::Steps;
  qint64 done = 0;
  qint64 total = 0;   // 0 when not known yet
  QString item;       // the path being handled, when there is one
  qint64 amount = 0;  // a running total of the stage besides the items (bytes saved by slimming)
};

struct RunHooks {
  const std::atomic_bool* cancel = nullptr;                         // polled between items
  std::function<void(qsizetype done, qsizetype total)> onProgress;  // after every item
  std::function<void(const ItemFailure&)> onFailure;                // each failed item, as it happens
  std::function<void(const RunProgress&)> onStage;                  // stage, item and amount, when wanted
  bool cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
  // Progress of a run in stages: to onStage when set, else the count to onProgress.
  void report(RunStage stage, qint64 done, qint64 total, const QString& item = {}, qint64 amount = 0) const {
    if (onStage)
      onStage(RunProgress{stage, done, total, item, amount});
    else if (onProgress)
      onProgress(qsizetype(done), qsizetype(total));
  }
};

// The cancel of an engine that only reads (a listing, a walk, a statistic):
// the flag of whoever asked, polled between items; none means never cancelled.
// Made from a bare flag or from a run's hooks, so a front end hands on either.
class Cancel {
public:
  Cancel() = default;
  Cancel(const std::atomic_bool* flag) : m_flag(flag) {}  // implicit: a front end passes its flag as it is
  Cancel(const RunHooks& hooks) : m_flag(hooks.cancel) {}
  bool requested() const { return m_flag != nullptr && m_flag->load(std::memory_order_relaxed); }
  // The flag itself, for the platform layer's walkers (which know no common types).
  const std::atomic_bool* flag() const { return m_flag; }

private:
  const std::atomic_bool* m_flag = nullptr;
};

}  // namespace vantorim::common
