#pragma once
// One run's entry in the journal: begun before anything is touched (a run
// whose journal cannot be written is not started), its changes written ahead
// in batches, each change marked done with what it left behind, and the run's
// end. `executeRun` drives it; a run that changes files outside executeRun
// uses the same calls in the same order.

#include "core/common/Journal.h"
#include "core/platform/FileIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vantorim::common {

class RunRecorder {
public:
  RunRecorder();
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Opens the journal (the user's, or `journalPath`) and begins a run of
  // `tool` over `folders`. A failure means the run must not start.
  platform::OpResult begin(const QString& tool, const QStringList& folders, qint64 undoOf = 0,
                           const QString& journalPath = {});
  bool usable() const { return m_run != 0 && m_error.isEmpty(); }
  qint64 runId() const { return m_run; }
  const QString& error() const { return m_error; }
  // The file set aside because it was damaged, when the journal was begun anew.
  QString setAsideAs() const;
  Journal& journal() { return *m_journal; }

  // Writes the changes ahead of their items, together with the done marks
  // waiting; ids are filled in. Once it failed the run must stop.
  platform::OpResult writeAhead(QList<JournalChange>& changes);
  // Marks a change done (written with the next batch or the end), with the
  // target or the state it turned out to leave when they differ from those
  // written ahead (empty: keep them).
  void markDone(qint64 changeId, const QString& leftBehind, const QString& newTarget = {},
                const QByteArray& newAfter = {});
  // The same with the identity of what it left, read by the step itself.
  void markDone(qint64 changeId, const platform::FileIdentity& left, const QString& newTarget = {},
                const QByteArray& newAfter = {});
  // Takes back a done mark not written yet (a step reverted).
  void unmarkDone(qint64 changeId);
  // Writes the remaining marks and the run's end.
  platform::OpResult finish(RunState state, qint64 done, qint64 failed);

private:
  std::unique_ptr<Journal> m_journal;
  qint64 m_run = 0;
  QString m_error;
  QList<DoneMark> m_pending;
  platform::IdentityReader m_identities;  // what the done changes left, read folder by folder
};

namespace testseam {
// Limits every journal opened from now on to `pages` database pages (0: no
// limit), so that its writes fail as on a full volume.
void limitJournalPages(int pages);
// The limit set, for other writers of the journal (0: none).
int journalPageLimit();
}  // namespace testseam

}  // namespace vantorim::common
