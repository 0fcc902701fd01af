#pragma once
// A long run off the UI thread: the work runs on a worker thread while the
// window's event loop goes on; a progress dialog with a cancel button appears
// when the run lasts longer than a moment. The worker reports progress through
// atomics that a timer shows, so a run of many items never floods the event queue.

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>

class QProgressDialog;
class QWidget;

namespace vantorim::common {

// Runs `work` on a worker thread while the window's event loop goes on, and
// returns when it has ended; `onTick` runs on the UI thread every 50 ms
// meanwhile and once at the end. The one way the program runs long work.
void runOffUiThread(const std::function<void()>& work, const std::function<void()>& onTick);

// Runs `read` on a pool thread without waiting for it, and hands its result to
// `deliver` on the UI thread, unless `receiver` has gone meanwhile. For short
// reads that may block (a folder, a mount) and must never stall the window.
template <typename Receiver, typename Read, typename Deliver>
void readInBackground(Receiver* receiver, Read read, Deliver deliver) {
  QPointer<Receiver> guard(receiver);
  QThreadPool::globalInstance()->start([guard, read = std::move(read), deliver = std::move(deliver)]() mutable {
    auto result = read();
    QMetaObject::invokeMethod(qApp, [guard, deliver = std::move(deliver), result = std::move(result)]() mutable {
      if (guard) deliver(guard.data(), std::move(result));
    });
  });
}

class WorkerRun : public QObject {
  Q_OBJECT
public:
  // The dialog appears after this many milliseconds of work.
  static constexpr int kShowAfterMs = 400;

  WorkerRun(QWidget* parent, const QString& label, const QString& cancelText);
  ~WorkerRun() override;

  // Runs `work` on a worker thread and returns when it has ended. The caller
  // guards against starting a second run from the event loop meanwhile.
  void run(const std::function<void()>& work);

  // Thread-safe: how far the work is.
  void report(qint64 done, qint64 total);
  // The flag the work polls between items; set by the cancel button.
  const std::atomic_bool* cancelFlag() const { return &m_cancel; }
  void cancel() { m_cancel = true; }
  QProgressDialog* dialog() const { return m_dialog; }

signals:
  // On the UI thread, whenever the dialog shows new progress.
  void progressShown(qint64 done, qint64 total);

private:
  void showProgress();

  QProgressDialog* m_dialog;
  std::atomic_bool m_cancel{false};
  std::atomic<qint64> m_done{0};
  std::atomic<qint64> m_total{0};
};

}  // namespace vantorim::common
