/*
 * Runs blocking work on a separate thread while the UI thread keeps processing events, and shows a
 * modal progress dialog for such runs. The worker writes its progress into atomics through
 * report(). A 50 ms timer on the UI thread reads them in showProgress() and updates the dialog, so
 * only the UI thread touches the dialog. Cancel only sets m_cancel; the dialog stops nothing by
 * itself.
 */
#include "gui/common/WorkerRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace vantorim::common {

void runOffUiThread(const std::function<void()>& work, const std::function<void()>& onTick) {
  QEventLoop loop;
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (onTick) onTick();
  });
  QThread* thread = QThread::create(work);
  QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
  timer.start();
  thread->start();
  // The local loop keeps the window responsive until the thread's finished signal quits it. wait()
  // then ensures the thread has fully ended before it is deleted.
  loop.exec();
  thread->wait();
  delete thread;
  timer.stop();
  // A last tick after the thread ends shows the final counts.
  if (onTick) onTick();
}

WorkerRun::WorkerRun(QWidget* parent, const QString& label, const QString& cancelText)
    : QObject(parent), m_dialog(new QProgressDialog(label, cancelText, 0, 0, parent)) {
  m_dialog->setWindowModality(Qt::WindowModal);
  m_dialog->setAutoReset(false);
  m_dialog->setAutoClose(false);
  m_dialog->setMinimumDuration(kShowAfterMs);
  m_dialog->reset();  // hidden until the first update after kShowAfterMs
  connect(m_dialog, &QProgressDialog::canceled, this, [this] { m_cancel = true; });
}

WorkerRun::~WorkerRun() { delete m_dialog; }

void WorkerRun::report(qint64 done, qint64 total) {
  m_total.store(total, std::memory_order_relaxed);
  m_done.store(done, std::memory_order_relaxed);
}

void WorkerRun::showProgress() {
  const qint64 total = m_total.load(std::memory_order_relaxed);
  const qint64 done = m_done.load(std::memory_order_relaxed);
  // The dialog counts in int; large runs are scaled to per mille.
  const bool scaled = total > 1000000;
  m_dialog->setMaximum(int(scaled ? 1000 : total));
  // Above a million both values become per mille: 2,500,000 of 5,000,000 shows as 500 of 1000.
  m_dialog->setValue(int(scaled ? done * 1000 / std::max<qint64>(total, 1) : done));
  emit progressShown(done, total);
}

void WorkerRun::run(const std::function<void()>& work) {
  m_cancel = false;
  m_done = 0;
  m_total = 0;
  m_dialog->setValue(0);  // starts the dialog's own clock for kShowAfterMs
  runOffUiThread(work, [this] { showProgress(); });
  m_dialog->reset();
  m_dialog->hide();
}

}  // namespace vantorim::common
