#pragma once
// The file-type statistic of one volume, gathered on a worker thread. The
// ready signal arrives on the UI thread once per run, after a stop too.

#include "core/computer/FileStatistic.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace vantorim::computer_gui {

class TFileStatistic : public QObject {
  Q_OBJECT
public:
  explicit TFileStatistic(QObject* parent = nullptr);
  ~TFileStatistic() override;  // stops a run and waits for its thread

  const QString& drive() const { return m_drive; }
  void setDrive(const QString& root);

  // Starts a run; ignored while one runs.
  void run();
  // Asks a run to end; it ends at its next entry.
  void stop();
  bool running() const { return m_thread != nullptr; }
  bool completed() const { return m_completed; }
  void setCompleted(bool value) { m_completed = value; }
  const computer::FileStatisticResult& result() const { return m_result; }
  // The comparison with the last complete statistic of the same root (a
  // stopped run is neither compared nor kept).
  const computer::TypesSince& since() const { return m_since; }
  bool compared() const { return m_compared; }
  const computer::FileStatisticProgress& progress() const { return m_progress; }

Q_SIGNALS:
  void OnStatisticReady(vantorim::computer_gui::TFileStatistic* sender);

private:
  void finished();

  QString m_drive;
  bool m_completed = false;
  std::atomic<bool> m_stop{false};
  computer::FileStatisticProgress m_progress;
  computer::FileStatisticResult m_result;     // UI thread
  computer::FileStatisticResult m_gathering;  // the worker's until it ends
  computer::TypesSince m_since;               // UI thread
  computer::TypesSince m_gatheringSince;      // the worker's until it ends
  bool m_compared = false;
  bool m_gatheringCompared = false;
  QThread* m_thread = nullptr;
};

}  // namespace vantorim::computer_gui
