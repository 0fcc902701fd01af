// The MP3 layer's operations of the rename panel: writing ID3 tags into the
// gathered files, and sorting them into one folder per artist (and back).

#include "gui/rename/FileRename.h"

#include "core/fileops/ArtistSort.h"
#include "core/platform/NativePath.h"
#include "core/rename/Mp3TagWrite.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/WorkerRun.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/rename/MP3TagAdjustments.h"
#include "gui/rename/Mp3Layer.h"

#include <QApplication>
#include <QGroupBox>
#include <QScopedValueRollback>

namespace vantorim::rename {

namespace {
// Translation context for the text() lookups in this file; the sorting texts use the
// "TFileSorting" context instead.
const char* kContext = "TFileRename";
}  // namespace

// A false gather() means a message or an abort has already ended the operation, so the result is
// empty and nothing more is said. A cleared gather, or one that found no files, is told as
// NoFileMarked, and the result is empty in both cases.
QStringList TFileRename::gatherForTags() {
  NameLists lists;
  bool cleared = false;
  if (!gather(lists, cleared)) return {};
  if (cleared || lists.oldPaths.isEmpty()) inform(Message::NoFileMarked);
  return cleared ? QStringList() : lists.oldPaths.toStringList();
}

void TFileRename::WriteTags() {
  // Nothing happens without an explorer and a tag page, or while a run or a preview refresh is
  // under way. The rollback sets m_busy for this scope and restores it on every return below.
  if (!m_explorer || !m_tagAdjustments || m_busy || m_refreshing) return;
  const QScopedValueRollback busy(m_busy, true);
  // tell shows an information box. With askLater, a Yes means the user wants to fill in the
  // missing value first, so WriteTags returns without writing.
  const auto tell = [this](const char* source) {
    common::LangMessageDlg(text(kContext, source), common::mtInformation, {common::mbOK}, language());
  };
  const auto askLater = [this](const char* source) {
    return common::LangMessageDlg(text(kContext, source), common::mtConfirmation, {common::mbYes, common::mbNo},
                                  language()) == common::mrYes;
  };
  // Mode 0 writes with writeAlbumTags and the page's album tags; any other mode writes with
  // writeTagsFromNames. The checks below apply only to mode 1.
  const int mode = m_tagAdjustments->writeMode();
  const NameToTags fromNames = m_tagAdjustments->nameToTags();
  if (mode == 1) {
    // Only the two named check results stop the write with a message; any other result goes on.
    switch (checkNameToTag(fromNames.codes, fromNames.cutOff)) {
      case TagWriteCheck::NoCutOffSign: return tell("You haven`t entered a cut-off sign yet !");
      case TagWriteCheck::FieldsUndefined: return tell("You haven`t selected the content for all data fields yet !");
      default: break;
    }
    // An empty genre or comment only asks. Answering No writes the tags without it.
    if (fromNames.genre.isEmpty() && askLater("You haven`t selected a genre yet !\nDo you want to retrieve that now ?"))
      return;
    if (fromNames.comment.isEmpty() &&
        askLater("You haven`t entered a comment yet !\nDo you want to retrieve that now ?"))
      return;
  }
  // Gathering comes after the setting checks, so files are only walked once the settings are
  // complete.
  const QStringList files = gatherForTags();
  if (files.isEmpty()) return;
  const AlbumTags album = m_tagAdjustments->albumTags();
  // Album mode needs one title per file, and also one artist per file when the page uses an artist
  // list. For example, 12 files with 10 titles stop here, before any file is touched.
  if (mode == 0) {
    if (album.titles.size() < files.size()) return tell("There are not enough titles\nin the title list !");
    if (album.artistList && album.artists.size() < files.size())
      return tell("There are not enough artists\nin the artist list !");
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  common::WorkerRun worker(this, text(kContext, "Writing ID3 tags ..."), text(kContext, "Abort"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();
  // Progress counts go to the worker's dialog, and its cancel flag lets Abort stop the write part
  // way.
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  TagWriteResult r;
  worker.run([&] { r = mode == 0 ? writeAlbumTags(files, album, hooks) : writeTagsFromNames(files, fromNames, hooks); });
  QApplication::restoreOverrideCursor();
  // Failures are told after the run: the worker cannot show dialogs.
  for (const common::ItemFailure& f : r.failures) {
    const QString t = text(kContext, "ID3 Tag couldn`t be inserted.\nMaybe the file %1\nis write protected or in use.");
    common::LangMessageDlg(t.arg(platform::displayPath(f.oldPath)), common::mtInformation, {common::mbOK}, language());
  }
  // Files that got no tag are told, not passed over in silence.
  if (!r.skippedFiles.isEmpty()) {
    QStringList shown;
    // At most 20 skipped files are listed. For example, 25 skipped files show 20 paths followed by
    // a final "...".
    for (const QString& f : r.skippedFiles.mid(0, 20)) shown << platform::displayPath(f);
    if (r.skippedFiles.size() > 20) shown << QStringLiteral("...");
    const QString t = text(kContext, "These files are not MPEG audio or their tag cannot be read; no tag was written:");
    common::LangMessageDlg(t + u'\n' + shown.join(u'\n'), common::mtInformation, {common::mbOK}, language());
  }
  // The shown tag may have been replaced: show it as it is now.
  m_mp3Layer->dropEdits();
  if (!m_mp3Layer->shownFile().isEmpty()) m_mp3Layer->showFile(m_mp3Layer->shownFile(), true);
}

void TFileRename::SortFiles() {
  if (!m_explorer || m_busy || m_refreshing) return;
  const QScopedValueRollback busy(m_busy, true);
  // Sorting always moves or copies.
  if (placement().mode == TargetMode::Rename) setRadio(c.targetGroup, int(TargetMode::Move));
  const Placement place = placement();
  QString targetDirectory;
  // checkTarget fills targetDirectory. Any message other than None ends the sort before files are
  // gathered.
  if (const Message m = checkTarget(place, targetDirectory); m != Message::None) {
    inform(m);
    return;
  }
  const QStringList files = gatherForTags();
  if (files.isEmpty()) return;
  const bool copy = place.mode == TargetMode::Copy;
  // The plan is made before the question, inside its own block, so the reading dialog closes
  // before the confirmation box opens.
  fileops::ArtistSortPlan plan;
  {
    // Reading the tags of many files takes a while.
    common::WorkerRun reading(this, text(kContext, "Reading ID3 tags ..."), text(kContext, "Abort"));
    reading.run([&] { plan = fileops::planArtistSort(files, targetDirectory); });
  }
  const QString question = text("TFileSorting", "Do you really want to sort the files ?") + u'\n' +
                           (copy ? text("TFileSorting", "This action cannot be canceled !")
                                 : text("TFileSorting", "Undo is just possible") + u'\n' +
                                       text("TFileSorting", "right after action."));
  if (common::LangMessageDlg(question, common::mtWarning, {common::mbYes, common::mbNo}, language()) != common::mrYes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The explorer is paused over the whole run; pause.end() resumes it before any message is shown.
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, text("TFileSorting", "Sorting files ..."), text(kContext, "Abort"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  fileops::SortOutcome r;
  const QString log = logPath();
  worker.run([&] { r = fileops::runSort(plan.plan, copy, log, hooks); });
  pause.end();
  QApplication::restoreOverrideCursor();
  // When the log is refused, nothing else is reported and OnSort is not emitted.
  if (r.logRefused) {
    inform(Message::LogRefused, r.logError);
    return;
  }
  // A file that could not be sorted stays where it was; it is told, not hidden.
  for (const common::ItemFailure& f : r.failures) inform(Message::RenameFailed, f.oldPath);
  // A sort stopped by the log is told first. A move whose log was not written is also told,
  // because UndoSort reads its moves back from that same log.
  if (r.stoppedByLog) inform(Message::RunStoppedByLog, r.logError);
  else if (!copy && !r.logWritten) inform(Message::LogNotWritten, log);
  // Copies can never be undone, so only a move can report that undo is possible.
  emit OnSort(!copy && r.undoPossible);
}

// The undo reads the log at logPath(), so the working directory and protocol file must be
// unchanged since the sort.
void TFileRename::UndoSort() {
  if (m_busy || m_refreshing) return;
  const QScopedValueRollback busy(m_busy, true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, text("TFileSorting", "Moving files back ..."), text(kContext, "Abort"));
  const QString log = logPath();
  fileops::SortUndoOutcome u;
  worker.run([&] { u = fileops::undoSort(log); });
  pause.end();
  QApplication::restoreOverrideCursor();
  // All back: nothing to say. Otherwise the user learns what did not come back.
  if (const QString report = undoReport(u.moves); !report.isEmpty()) informText(report, common::mtWarning);
  // OnUndo is emitted whether or not every file came back.
  emit OnUndo();
}

}  // namespace vantorim::rename
