/*
 * Clears the cancel flag and counters before each run and blocks until the worker ends. The
 * engines get hooks that write progress into atomics, which the UI tick reads.
 */
#include "gui/garbage/PanelRun.h"

#include "gui/common/WorkerRun.h"

namespace vantorim::garbage::gui {

PanelRun::PanelRun(QObject* parent) : QObject(parent) {}

common::RunHooks PanelRun::hooks() {
  common::RunHooks c;
  c.cancel = &m_cancel;
  // Called from the worker thread; the four values are stored one by one, so a tick may read
  // values from two different reports.
  c.onStage = [this](const common::RunProgress& p) {
    m_stage.store(int(p.stage), std::memory_order_relaxed);
    m_total.store(p.total, std::memory_order_relaxed);
    m_done.store(p.done, std::memory_order_relaxed);
    m_amount.store(p.amount, std::memory_order_relaxed);
  };
  return c;
}

void PanelRun::run(const std::function<void()>& work, const std::function<void()>& onTick) {
  m_busy = true;
  m_cancel = false;
  m_done = 0;
  m_total = 0;
  m_amount = 0;
  common::runOffUiThread(work, onTick);
  m_busy = false;
}

}  // namespace vantorim::garbage::gui
