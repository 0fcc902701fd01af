/*
 * Keeps one run's entry in the journal through begin, writeAhead, markDone or unmarkDone, and
 * finish, in that order. Done marks wait in m_pending and reach the database only with the next
 * batch written ahead or at finish, so a reverted step's mark can still be taken back. The keep
 * limits are process-wide atomics, applied by prune whenever a run begins.
 */
#include "core/common/RunRecorder.h"

#include "core/common/LogCategories.h"
#include "core/platform/FileIdentity.h"

#include <algorithm>
#include <atomic>

namespace vantorim::common {

namespace {
// 0 means no page limit; only the test seam sets it.
std::atomic_int g_journalPages{0};
std::atomic_int g_keepDays{JournalLimits{}.keepDays};
std::atomic_int g_keepRuns{JournalLimits{}.keepRuns};
}  // namespace

// Negative limits are clamped to 0.
void setJournalLimits(JournalLimits limits) {
  g_keepDays = std::max(0, limits.keepDays);
  g_keepRuns = std::max(0, limits.keepRuns);
}

JournalLimits journalLimits() { return {g_keepDays.load(), g_keepRuns.load()}; }

namespace testseam {
void limitJournalPages(int pages) { g_journalPages = pages; }
int journalPageLimit() { return g_journalPages.load(); }
}  // namespace testseam

RunRecorder::RunRecorder() : m_journal(std::make_unique<Journal>()) {}
RunRecorder::~RunRecorder() = default;

QString RunRecorder::setAsideAs() const { return m_journal->setAsideAs(); }

platform::OpResult RunRecorder::begin(const QString& tool, const QStringList& folders, qint64 undoOf,
                                      const QString& journalPath) {
  // Resets the state so a recorder can begin again; m_run stays 0 until beginRun succeeds, which
  // keeps usable() false after any early return.
  m_run = 0;
  m_pending.clear();
  m_error.clear();
  if (const platform::OpResult opened = m_journal->open(journalPath.isEmpty() ? Journal::defaultPath() : journalPath);
      !opened) {
    m_error = opened.error;
    qCWarning(lcCommon) << tool << "not started:" << m_error;
    return opened;
  }
  if (const int pages = g_journalPages.load(); pages > 0) m_journal->limitPages(pages);
  m_run = m_journal->beginRun(tool, folders, undoOf);
  if (m_run == 0) {
    m_error = QStringLiteral("the journal cannot be written: %1").arg(m_journal->error());
    qCWarning(lcCommon) << tool << "not started:" << m_error;
    return platform::OpResult::failure(m_error);
  }
  // Old runs go as a new one comes (cheap: the runs table is small); the
  // new one counts among those kept.
  const JournalLimits limits = journalLimits();
  m_journal->prune(limits.keepDays, limits.keepRuns);
  return platform::OpResult::success();
}

platform::OpResult RunRecorder::writeAhead(QList<JournalChange>& changes) {
  if (!usable()) return platform::OpResult::failure(m_error.isEmpty() ? QStringLiteral("no run begun") : m_error);
  // The waiting done marks go in the same batch as the new changes, so each mark is committed no
  // later than the changes after it.
  const platform::OpResult written = m_journal->writeBatch(m_run, changes, m_pending);
  if (!written) {
    // Setting m_error makes usable() false, so every later writeAhead fails at once and the run
    // must stop.
    m_error = QStringLiteral("the journal cannot be written: %1").arg(written.error);
    qCWarning(lcCommon) << m_error;
    return platform::OpResult::failure(m_error);
  }
  // Marks are dropped only once written; on failure they stay pending for finish to try again.
  m_pending.clear();
  return written;
}

void RunRecorder::markDone(qint64 changeId, const QString& leftBehind, const QString& newTarget,
                           const QByteArray& newAfter) {
  // Id 0 is a change never written ahead (executeRun's changeIds start at 0), so there is no row
  // to mark.
  if (changeId == 0) return;
  // The identity is read by path now; an empty path (a removed folder) gives an empty identity.
  m_pending.append(
      {changeId, leftBehind.isEmpty() ? FileIdentity{} : m_identities.of(leftBehind), newTarget, newAfter});
}

void RunRecorder::markDone(qint64 changeId, const platform::FileIdentity& left, const QString& newTarget,
                           const QByteArray& newAfter) {
  if (changeId == 0) return;
  m_pending.append({changeId, left, newTarget, newAfter});
}

void RunRecorder::unmarkDone(qint64 changeId) {
  // Turning a step back may have moved a folder, so identities read before could be stale.
  m_identities.forget();  // the step was turned back: a folder may have moved
  // Scans from the end so removeAt does not shift entries still to be visited; every mark with
  // that id goes.
  for (qsizetype k = m_pending.size() - 1; k >= 0; --k)
    if (m_pending[k].id == changeId) m_pending.removeAt(k);
}

platform::OpResult RunRecorder::finish(RunState state, qint64 done, qint64 failed) {
  if (m_run == 0) return platform::OpResult::failure(m_error);
  QList<JournalChange> none;
  platform::OpResult marks = m_pending.isEmpty() ? platform::OpResult::success()
                                                 : m_journal->writeBatch(m_run, none, m_pending);
  if (marks) m_pending.clear();
  // The run's end is written even when the marks failed; the marks' failure is then returned in
  // its place.
  const platform::OpResult ended = m_journal->finishRun(m_run, state, done, failed);
  if (!marks) return marks;
  return ended;
}

}  // namespace vantorim::common
