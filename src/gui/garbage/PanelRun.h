#pragma once
// A garbage panel's run off the UI thread (common::runOffUiThread). The panel
// shows its own counters, progress bar and abort button, so unlike WorkerRun
// there is no dialog: the engines report through atomics that the tick hands
// to the panel.

#include "core/common/RunHooks.h"

#include <QObject>

#include <atomic>
#include <functional>

namespace vantorim::garbage::gui {

class PanelRun : public QObject {
  Q_OBJECT
public:
  explicit PanelRun(QObject* parent = nullptr);

  // Runs `work` on a worker thread and returns when it has ended; `onTick`
  // runs on the UI thread every 50 ms meanwhile and once at the end.
  void run(const std::function<void()>& work, const std::function<void()>& onTick);
  bool busy() const { return m_busy; }

  // Thread-safe.
  void cancel() { m_cancel = true; }
  bool cancelRequested() const { return m_cancel.load(); }
  // The hooks the engines get: the flag polled, the progress stored.
  common::RunHooks hooks();

  common::RunStage stage() const { return common::RunStage(m_stage.load(std::memory_order_relaxed)); }
  qint64 done() const { return m_done.load(std::memory_order_relaxed); }
  qint64 total() const { return m_total.load(std::memory_order_relaxed); }
  // The running total the stage reports besides the items (bytes saved so far).
  qint64 amount() const { return m_amount.load(std::memory_order_relaxed); }

private:
  bool m_busy = false;
  std::atomic_bool m_cancel{false};
  std::atomic_int m_stage{0};
  std::atomic<qint64> m_done{0};
  std::atomic<qint64> m_total{0};
  std::atomic<qint64> m_amount{0};
};

}  // namespace vantorim::garbage::gui
