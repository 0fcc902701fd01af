/*
 * ExplorerPane's file actions plus helpers for the clipboard, shortcuts and item properties. New
 * folder names are checked by app::isValidItemName before anything is written; copy and cut put
 * the paths on the clipboard as URLs with GNOME and KDE cut markers, and paste reads them back.
 * Copies, moves from paste or drop, and trashing all go through runWithProgress, which pauses the
 * pane's list updates, runs the fileops call on a worker with cancel and progress hooks, and hands
 * back a result that failureLines turns into one error message. While such a run is going
 * m_fileRunBusy is set and a second transfer or trash does nothing; conflicts of a transfer are
 * all asked before the run starts.
 */
#include "gui/explorer/ExplorerPane.h"
#include "gui/explorer/ExplorerPaneSupport.h"

#include "core/common/ErrorText.h"
#include "core/app/ExplorerRules.h"
#include "core/fileops/ExplorerChanges.h"
#include "core/fileops/FolderListing.h"
#include "core/platform/NativePath.h"
#include "core/platform/Attributes.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/Volumes.h"
#include "gui/explorer/ThumbnailCache.h"
#include "gui/common/DialogService.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/LangText.h"
#include "gui/common/SystemErrorText.h"
#include "gui/common/WorkerRun.h"

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>
#include <QMutex>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

// The pane's file operations: new folders, names checked before use, the
// clipboard, the trash and in-place renames.

namespace vantorim::gui {

using explorer::paneText;
using explorer::renameInPlace;
using explorer::withSlash;

// Cancelling the prompt or giving an invalid name leaves before anything is written; the tree at
// folder is refreshed whether or not the create worked.
void ExplorerPane::createFolderIn(const QString& folder) {
  QString name = tr2("New Folder");
  if (!common::LangInputQuery(tr2("New Folder"), tr2("Name of the new folder:"), name, m_language)) return;
  if (!checkNewName(name)) return;
  if (!fileops::createFolder(folder, name).ok())
    common::LangMessageDlg(tr2("The folder could not be created."), common::mtError, {common::mbOK}, m_language);
  m_treeModel->refresh(folder);
}

void ExplorerPane::reportRenameFailure(const QString& why) const {
  common::LangMessageDlg(tr2("The item could not be renamed:") + QStringLiteral("\n") + why, common::mtError,
                         {common::mbOK}, m_language);
}

// Returns true at once for a valid name; otherwise the user is told the rule and the caller stops.
bool ExplorerPane::checkNewName(const QString& name) const {
  if (app::isValidItemName(name)) return true;
  common::LangMessageDlg(tr2("A name must not be empty, \".\" or \"..\" and must not contain \"/\"."),
                         common::mtInformation, {common::mbOK}, m_language);
  return false;
}

// Three formats for the same paths: text/uri-list through setUrls, the GNOME list whose first line
// is "cut" or "copy" followed by one encoded URL per line, and, for a cut only, the KDE marker
// "1". The object is new and passes to whoever takes it, the clipboard or the drag.
QMimeData* makeFileMimeData(const QStringList& paths, bool cut) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  QByteArray gnome = cut ? "cut" : "copy";
  for (const QString& p : paths) {
    urls << explorer::fileUrl(p);
    gnome += '\n' + explorer::fileUrl(p).toEncoded();
  }
  data->setUrls(urls);
  data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
  if (cut) data->setData(QStringLiteral("application/x-kde-cutselection"), "1");
  return data;
}

void ExplorerPane::copyToClipboard(bool cut) { copyToClipboard(selectedPaths(), cut); }

void ExplorerPane::copyToClipboard(const QStringList& paths, bool cut) {
  if (paths.isEmpty()) return;
  QApplication::clipboard()->setMimeData(makeFileMimeData(paths, cut));
  // The model paints cut paths grey; a copy clears the grey marks of an earlier cut.
  m_model->setCutPaths(cut ? paths : QStringList());
}

void ExplorerPane::pasteFromClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasUrls()) return;
  // Either marker makes it a cut, so cuts placed on the clipboard by programs that write only one
  // of the two formats are moved too.
  const bool cut = data->data(QStringLiteral("application/x-kde-cutselection")).startsWith('1') ||
                   data->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("cut");
  transferInto(explorer::localPaths(data), m_folder, cut);
  // After a cut has been pasted the clipboard is emptied, so a second paste finds no URLs and
  // cannot move the same items again, and the grey marks go.
  if (cut) {
    QApplication::clipboard()->clear();
    m_model->setCutPaths({});
  }
}


namespace {

// One line per item that was not done: its name and why.
QStringList failureLines(const fileops::ExplorerRunResult& r) {
  QStringList lines;
  // An IntoItself refusal gets its translated text, other refusals and journal stops their error
  // as given; then each failed item adds "name: reason".
  if (r.refused && r.code == platform::ErrorCode::IntoItself)
    lines << common::errorText(r.code, app::AppLanguage, r.about);
  else if (r.refused || r.stoppedByJournal)
    lines << r.error;
  for (const common::ItemFailure& f : r.failures)
    lines << platform::displayPath(QFileInfo(f.oldPath).fileName()) + QStringLiteral(": ") + common::errorText(f, app::AppLanguage);
  return lines;
}

}  // namespace

fileops::ExplorerRunResult ExplorerPane::runWithProgress(
    const char* label, const std::function<fileops::ExplorerRunResult(const common::RunHooks&)>& work) {
  // Off the UI thread; the dialog with its cancel button appears after 400 ms.
  m_fileRunBusy = true;
  // The result r is filled inside worker.run and read after it; the hooks give the work the
  // worker's cancel flag and let it report done/total counts to the dialog.
  common::WorkerRun worker(this, tr2(label), tr2("Cancel"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  fileops::ExplorerRunResult r;
  // The list does not follow the run file by file (thousands of changes
  // read the folder again and again beside the run); it reads the folder
  // once when the run has ended.
  beginUpdate();
  worker.run([&] { r = work(hooks); });
  endUpdate();
  // The busy flag drops only after endUpdate, so transferInto and trashPaths keep returning early
  // until the list has caught up.
  m_fileRunBusy = false;
  // A cancelled run still returns its result, so the caller also reports the items that failed
  // before the stop.
  if (r.cancelled)
    common::LangMessageDlg(tr2("Stopped: %1 items were done. Undo in the history takes them back.").arg(r.done),
                           common::mtInformation, {common::mbOK}, m_language);
  return r;
}

std::optional<fileops::ConflictAnswers> ExplorerPane::askConflicts(const QStringList& sources, const QString& folder,
                                                                  bool move) const {
  // All conflicts are found before anything is touched and asked about
  // once; "for all" answers the rest. Nothing is ever written over.
  const QList<fileops::TransferConflict> conflicts = fileops::findTransferConflicts(sources, folder, move);
  fileops::ConflictAnswers answers;
  for (qsizetype k = 0; k < conflicts.size(); ++k) {
    const fileops::TransferConflict& c = conflicts[k];
    common::ConflictQuestion question;
    question.name = fileops::escapedName(c.to.mid(c.to.lastIndexOf(u'/') + 1));
    question.folder = fileops::escapedName(folder);
    // The count is the conflicts still ahead including this one: with 5 conflicts, the third
    // question says 3.
    question.count = int(conflicts.size() - k);
    question.move = move;
    question.takenByRun = c.takenByRun;
    const common::ConflictReply reply = common::LangAskConflict(question, m_language);
    fileops::OnConflict choice = fileops::OnConflict::Skip;
    switch (reply.choice) {
      case common::ConflictReply::Cancel: return std::nullopt;
      case common::ConflictReply::Skip: choice = fileops::OnConflict::Skip; break;
      case common::ConflictReply::KeepBoth: choice = fileops::OnConflict::KeepBoth; break;
      case common::ConflictReply::Replace:
        // A single Replace on a name the run itself takes becomes Skip for that item, since such
        // names are never replaced.
        choice = c.takenByRun ? fileops::OnConflict::Skip : fileops::OnConflict::Replace;
        break;
    }
    if (reply.forAll) {
      // The run's own names cannot be replaced: they are kept apart instead.
      answers.all = choice;
      // When the answer for all is Replace, every remaining conflict from this one on whose name
      // the run takes is entered as KeepBoth, while all stays Replace.
      for (qsizetype rest = k; rest < conflicts.size(); ++rest)
        if (conflicts[rest].takenByRun && choice == fileops::OnConflict::Replace)
          answers.items.insert(conflicts[rest].item, fileops::OnConflict::KeepBoth);
      // No more questions after "for all"; conflicts answered one by one before this keep their
      // own entries in items.
      break;
    }
    answers.items.insert(c.item, choice);
  }
  return answers;
}

void ExplorerPane::transferInto(const QStringList& sources, const QString& folder, bool move) {
  if (m_fileRunBusy) return;
  const std::optional<fileops::ConflictAnswers> answers = askConflicts(sources, folder, move);
  // No answers means the user cancelled a question: nothing is copied or moved.
  if (!answers) return;
  const QStringList failures = failureLines(runWithProgress(
      move ? QT_TRANSLATE_NOOP("ExplorerPane", "Moving ...") : QT_TRANSLATE_NOOP("ExplorerPane", "Copying ..."),
      [&](const common::RunHooks& hooks) { return fileops::transferInto(sources, folder, move, hooks, *answers); }));
  // The tree follows: the target, and the sources' folders when they were moved.
  m_treeModel->refresh(folder);
  if (move)
    for (const QString& source : sources) m_treeModel->refresh(source.left(std::max<qsizetype>(1, source.lastIndexOf('/'))));
  if (!failures.isEmpty())
    common::LangMessageDlg(common::translateSystemReasons(failures.join('\n'), m_language), common::mtError,
                           {common::mbOK}, m_language);
}

// Shift moves and Control copies without asking; with neither the user is asked. False means the
// drop was not taken.
bool ExplorerPane::dropInto(const QMimeData* data, const QString& folder, Qt::KeyboardModifiers modifiers) {
  const QStringList sources = explorer::localPaths(data);
  if (sources.isEmpty() || folder.isEmpty()) return false;
  bool move = false;
  if (modifiers & Qt::ShiftModifier) {
    move = true;
  } else if (!(modifiers & Qt::ControlModifier)) {
    // Without a key the user says what the drop does; nothing happens unasked.
    const QString question = tr2("Move the dropped items to \"%1\"? (No: copy them)").arg(folder);
    const int answer = common::LangMessageDlg(question, common::mtConfirmation,
                                              {common::mbYes, common::mbNo, common::mbCancel}, m_language);
    // Any answer but Yes or No, including closing the dialog, is treated as Cancel.
    if (answer == common::mrCancel || (answer != common::mrYes && answer != common::mrNo)) return false;
    move = answer == common::mrYes;
  }
  transferInto(sources, folder, move);
  return true;
}

void ExplorerPane::deleteToTrash() { trashPaths(selectedPaths()); }

void ExplorerPane::trashPaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // One item is named in the question (escaped, by its last path part); more are counted.
  const QString question = paths.size() == 1
                               ? tr2("Do you want to move \"%1\" to the trash?").arg(fileops::escapedName(paths[0].mid(paths[0].lastIndexOf('/') + 1)))
                               : tr2("Do you want to move these %1 items to the trash?").arg(paths.size());
  if (common::LangMessageDlg(question, common::mtConfirmation, {common::mbYes, common::mbNo}, m_language) !=
      common::mrYes)
    return;
  if (m_fileRunBusy) return;
  const QStringList failures = failureLines(runWithProgress(
      QT_TRANSLATE_NOOP("ExplorerPane", "Moving to the trash ..."),
      [&](const common::RunHooks& hooks) { return fileops::trashItems(paths, hooks); }));
  // Each trashed path refreshes its parent folder in the tree, with "/" for items directly under
  // the root as in transferInto.
  for (const QString& path : paths) m_treeModel->refresh(path.left(std::max<qsizetype>(1, path.lastIndexOf('/'))));
  if (!failures.isEmpty())
    common::LangMessageDlg(common::translateSystemReasons(failures.join('\n'), m_language), common::mtError,
                           {common::mbOK}, m_language);
}

// Edits the current item when it is selected, otherwise the first marked row; column 0 is always
// edited because the model makes only that column editable.
void ExplorerPane::renameCurrent() {
  QModelIndex c = m_selection->currentIndex();
  if (!c.isValid() || !m_selection->isSelected(c.siblingAtColumn(0))) {
    const QModelIndexList rows = markedRows();
    if (rows.isEmpty()) return;
    c = rows.first();
  }
  currentView()->edit(c.siblingAtColumn(0));
}

void ExplorerPane::showProperties() { showItemProperties(focusedPath(), m_language); }

// MakeShortcutName builds a free name from the "Shortcut to" and numbered "Shortcut (%d) to"
// patterns, checked with platform::entryExists; an empty name means none was free, and no link is
// made.
ShortcutResult writeShortcut(const QString& folder, const QString& target, app::TLanguage language) {
  const QString link = app::MakeShortcutName(folder, QFileInfo(target).fileName(), paneText(language, "Shortcut to"),
                                             paneText(language, "Shortcut (%d) to"), platform::entryExists);
  if (link.isEmpty()) return ShortcutResult::NamesTaken;
  // A run of the explorer in the journal: undo removes the shortcut again.
  return fileops::createLink(link, target).ok() ? ShortcutResult::Written : ShortcutResult::Failed;
}

// Shows name, folder, size (left out for folders), local modification time and attribute words,
// with "-" when no attribute is set. A path directly under the root, such as "/x", has its slash
// at 0 and gets "/" as its folder.
void showItemProperties(const QString& path, app::TLanguage language) {
  if (path.isEmpty()) return;
  // By the path's bytes (links followed, as the list shows them).
  const platform::EntryStat info = platform::statPathFollowingLinks(path);
  const qsizetype slash = path.lastIndexOf('/');
  const QString name = path.mid(slash + 1), folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
  const std::uint32_t a = platform::readAttributes(path);
  QStringList attrs;
  if (a & platform::AttrReadOnly) attrs << paneText(language, "read-only");
  if (a & platform::AttrHidden) attrs << paneText(language, "hidden");
  if (a & platform::AttrSystem) attrs << paneText(language, "system");
  if (a & platform::AttrArchive) attrs << paneText(language, "archive");
  const auto line = [language](const char* label, const QString& value) {
    return paneText(language, label) + value + '\n';
  };
  const bool folderItem = info.ok && info.kind == platform::EntryKind::Folder;
  const QString text =
      fileops::escapedName(name) + QStringLiteral("\n\n") + line("Folder: ", fileops::escapedName(folder)) +
      (folderItem ? QString() : line("Size: ", app::FormatByteSize(info.size))) +
      line("Modified: ", QLocale().toString(platform::dateTimeFromNs(info.lastWriteNs).toLocalTime(), QLocale::LongFormat)) +
      paneText(language, "Attributes: ") + (attrs.isEmpty() ? QStringLiteral("-") : attrs.join(", "));
  common::LangMessageDlg(text, common::mtInformation, {common::mbOK}, language);
}

void ExplorerPane::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

}  // namespace vantorim::gui
