/*
 * Gathers the file-type statistic of one root on a QThread and hands it to the UI thread. The
 * worker writes only the gathering fields and the progress. finished then moves them into the
 * result fields and emits OnStatisticReady, so readers of result() see whole runs only.
 */
#include "gui/computer/FileStatisticJob.h"

#include <QThread>

namespace vantorim::computer_gui {

TFileStatistic::TFileStatistic(QObject* parent) : QObject(parent) {}

TFileStatistic::~TFileStatistic() {
  if (m_thread) {
    m_stop = true;
    m_thread->wait();
    delete m_thread;
  }
}

void TFileStatistic::setDrive(const QString& root) {
  if (root == m_drive) return;
  m_drive = root;
}

void TFileStatistic::run() {
  if (m_thread || m_drive.isEmpty()) return;
  m_completed = false;
  m_stop = false;
  m_progress.files = 0;
  m_progress.folders = 0;
  m_result = {};
  m_since = {};
  m_compared = false;
  const QString root = m_drive;
  // The root is copied, so a setDrive during the run does not affect it.
  m_thread = QThread::create([this, root] {
    m_gathering = computer::collectFileStatistic(root, &m_stop, &m_progress);
    m_gatheringSince = {};
    // Only a run that was neither stopped nor blocked at an unreadable root is compared with the
    // last scan.
    m_gatheringCompared = !m_gathering.stopped && m_gathering.rootReadable;
    if (m_gatheringCompared) m_gatheringSince = computer::compareWithLastScan(m_gathering);
  });
  connect(m_thread, &QThread::finished, this, &TFileStatistic::finished);
  m_thread->start();
}

void TFileStatistic::stop() { m_stop = true; }

// Reached through a queued connection, because QThread::finished is emitted on the worker thread.
// deleteLater is used because the thread object is still emitting that signal.
void TFileStatistic::finished() {
  if (!m_thread) return;
  m_thread->wait();
  m_thread->deleteLater();
  m_thread = nullptr;
  m_result = std::move(m_gathering);
  m_gathering = {};
  m_since = std::move(m_gatheringSince);
  m_gatheringSince = {};
  m_compared = m_gatheringCompared;
  m_completed = true;
  Q_EMIT OnStatisticReady(this);
}

}  // namespace vantorim::computer_gui
