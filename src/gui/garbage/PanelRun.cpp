#include "gui/garbage/PanelRun.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace vantorim::garbage::gui {

PanelRun::PanelRun(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) { m_timer->setInterval(50); }

RunControl PanelRun::control() {
  RunControl c;
  c.cancel = &m_cancel;
  c.progress = [this](const RunProgress& p) {
    m_stage.store(int(p.stage), std::memory_order_relaxed);
    m_total.store(p.total, std::memory_order_relaxed);
    m_done.store(p.done, std::memory_order_relaxed);
  };
  return c;
}

void PanelRun::run(const std::function<void()>& work, const std::function<void()>& onTick) {
  m_busy = true;
  m_cancel = false;
  m_done = 0;
  m_total = 0;
  QEventLoop loop;
  QThread* thread = QThread::create(work);
  connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
  const auto tick = connect(m_timer, &QTimer::timeout, this, [&] {
    if (onTick) onTick();
  });
  m_timer->start();
  thread->start();
  loop.exec();
  thread->wait();
  delete thread;
  m_timer->stop();
  disconnect(tick);
  if (onTick) onTick();
  m_busy = false;
}

}  // namespace vantorim::garbage::gui
