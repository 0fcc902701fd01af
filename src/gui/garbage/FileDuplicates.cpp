/*
 * Builds the duplicate-finder panel: a checkable list of search folders on the left, and action
 * buttons, three counters, two progress bars and a status line on the right. The duplicate search
 * and the empty-folder cleanup follow the same order. chooseRoots picks the folders,
 * setRunState(true, ...) locks the controls and pushes the wait cursor, PanelRun::run does the
 * work while showCounters repaints progress, and setRunState(false, ...) unlocks them again. The
 * search result is kept in m_result, and the result dialog works on its groups through a pointer.
 * Captions are registered in m_captions and re-applied on language change and on each run-state
 * change, which also swaps the counter labels between the two run kinds.
 */
#include "gui/garbage/FileDuplicates.h"

#include "core/common/ErrorText.h"
#include "gui/common/SystemErrorText.h"
#include "core/garbage/EmptyFolders.h"
#include "core/garbage/FileGathering.h"
#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/garbage/PanelRun.h"
#include "gui/garbage/ShowFoundDuplicatesDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vantorim::garbage::gui {

namespace {
const char* kContext = "TFileDuplicates";
constexpr int kMaxListedProblems = 10;
}  // namespace

TFileDuplicates::TFileDuplicates(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }), m_run(new PanelRun(this)) {
  setObjectName("FileDuplicates01");
  using common::panel_layout::kSpacing;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);

  auto* left = new QVBoxLayout;
  c.paths = new QListWidget(this);
  c.paths->setSelectionMode(QAbstractItemView::ExtendedSelection);
  c.paths->setSortingEnabled(true);
  c.paths->setMinimumHeight(60);
  m_balloon = new common::TBalloonHint(c.paths);
  // The hint and accessible name are set inside a caption lambda so they follow the language on
  // each apply.
  m_captions.add([this] {
    m_balloon->setContent(1, tr2("Folderpathes to be scaned"), Qt::black, QColor(255, 251, 240),
                          tr2("In this listbox you can enter the folderpathes which\n"
                              "shall be scanned for duplicates / empty folders."));
    c.paths->setAccessibleName(tr2("Folderpathes to be scaned"));
  });
  left->addWidget(c.paths, 1);
  auto* pathButtons = new QGridLayout;
  c.addPath = new QPushButton(this);
  c.removePath = new QPushButton(this);
  c.selectAll = new QPushButton(this);
  c.deselectAll = new QPushButton(this);
  m_kit.caption(c.addPath, "Add Path");
  m_kit.caption(c.removePath, "Remove Path");
  m_kit.caption(c.selectAll, "Select All");
  m_kit.caption(c.deselectAll, "Deselect All");
  pathButtons->addWidget(c.addPath, 0, 0);
  pathButtons->addWidget(c.removePath, 0, 1);
  pathButtons->addWidget(c.selectAll, 1, 0);
  pathButtons->addWidget(c.deselectAll, 1, 1);
  left->addLayout(pathButtons);
  row->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  auto* actions = new QHBoxLayout;
  c.search = new QPushButton(this);
  c.viewResult = new QPushButton(this);
  c.deleteEmpty = new QPushButton(this);
  c.abort = new QPushButton(this);
  m_kit.caption(c.search, "Search Duplicates");
  m_kit.caption(c.viewResult, "View Result");
  m_kit.caption(c.deleteEmpty, "Delete Empty Folders");
  m_kit.caption(c.abort, "&Abort");
  c.abort->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  c.abort->setCursor(Qt::ArrowCursor);  // the arrow over the abort button while the wait cursor shows
  // Off until a search ends without being cancelled; setRunState then enables it from
  // m_resultViewable.
  c.viewResult->setEnabled(false);
  c.abort->setVisible(false);
  actions->addWidget(c.search);
  actions->addWidget(c.viewResult);
  actions->addWidget(c.deleteEmpty);
  actions->addWidget(c.abort);
  actions->addStretch(1);
  right->addLayout(actions);

  auto* counters = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    c.counterLabels[i] = new QLabel(this);
    c.counters[i] = new QLabel(QStringLiteral("0"), this);
    c.counters[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.counters[i]->setFrameShape(QFrame::StyledPanel);
    // Wide enough for ten digits, so growing counts do not resize the column.
    c.counters[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    counters->addWidget(c.counterLabels[i], i, 0);
    counters->addWidget(c.counters[i], i, 1);
  }
  counters->setColumnStretch(2, 1);
  // The labels depend on m_emptyFolderRun, so the flag must be set before m_captions.apply runs,
  // as setRunState and DeleteEmptyFolders do.
  m_captions.add([this] {
    if (m_emptyFolderRun) {
      c.counterLabels[0]->setText(tr2("Folders To Test"));
      c.counterLabels[1]->setText(tr2("Tested Folders"));
    } else {
      c.counterLabels[0]->setText(tr2("Files To Test"));
      c.counterLabels[1]->setText(tr2("Possible Duplicates"));
    }
    c.counterLabels[2]->setText(tr2("Found Duplicates"));
  });
  right->addLayout(counters);
  c.progress = new QProgressBar(this);
  c.marquee = new QProgressBar(this);
  // A range of 0..0 makes the bar show a busy indicator instead of a value.
  c.marquee->setRange(0, 0);
  c.marquee->setTextVisible(false);
  // Hidden bars keep their room, so a run does not move the other controls.
  for (QProgressBar* bar : {c.progress, c.marquee}) {
    QSizePolicy keep = bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keep);
    bar->setVisible(false);
    right->addWidget(bar);
  }
  c.status = new QLabel(this);
  right->addWidget(c.status);
  right->addStretch(1);
  row->addLayout(right, 4);

  connect(c.addPath, &QPushButton::clicked, this, &TFileDuplicates::AddSearchPath);
  connect(c.removePath, &QPushButton::clicked, this, &TFileDuplicates::RemoveSearchPaths);
  connect(c.selectAll, &QPushButton::clicked, this, [this] { checkAllPaths(true); });
  connect(c.deselectAll, &QPushButton::clicked, this, [this] { checkAllPaths(false); });
  connect(c.search, &QPushButton::clicked, this, &TFileDuplicates::SearchDuplicates);
  connect(c.viewResult, &QPushButton::clicked, this, &TFileDuplicates::ShowDuplicates);
  connect(c.deleteEmpty, &QPushButton::clicked, this, &TFileDuplicates::DeleteEmptyFolders);
  connect(c.abort, &QPushButton::clicked, this, &TFileDuplicates::Abort);
  applyLanguage();
}

// Cancels the background work before the panel's members are destroyed.
TFileDuplicates::~TFileDuplicates() { m_run->cancel(); }

QString TFileDuplicates::tr2(const char* source) const { return text(kContext, source); }

void TFileDuplicates::applyLanguage() { m_captions.apply(); }

void TFileDuplicates::stopWork() { m_run->cancel(); }

bool TFileDuplicates::running() const { return m_run->busy(); }

void TFileDuplicates::Abort() { m_run->cancel(); }

QStringList TFileDuplicates::searchPaths() const {
  QStringList l;
  for (int i = 0; i < c.paths->count(); ++i) l << c.paths->item(i)->text();
  return l;
}

void TFileDuplicates::addPath(const QString& folder) {
  QString path = folder;
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  if (path.isEmpty() || !c.paths->findItems(path, Qt::MatchExactly).isEmpty()) return;
  auto* item = new QListWidgetItem(path);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
  c.paths->addItem(item);
  // Remembered as the start folder for the next folder picker.
  m_lastAdded = path;
}

void TFileDuplicates::AddSearchPath() {
  QString start = m_lastAdded.isEmpty() ? QDir::homePath() : m_lastAdded;
  // Climbs to the nearest existing ancestor; for example, "/a/b/c" with only "/a" present goes
  // "/a/b/c" → "/a/b" → "/a". When path() stops changing the string, the climb ends empty and the
  // root path is used.
  while (!start.isEmpty() && !QFileInfo(start).isDir()) {
    const QString up = QFileInfo(start).path();
    start = up == start ? QString() : up;
  }
  if (start.isEmpty()) start = QDir::rootPath();
  QString folder = start;
  if (common::LangSelectDirectory(folder, tr2("Select Directory"),
                                  tr2("Please select the directory you want to add to the list:"),
                                  language()) != common::mrOk)
    return;
  addPath(folder);
}

void TFileDuplicates::RemoveSearchPaths() {
  if (c.paths->count() == 0) return;
  const QList<QListWidgetItem*> selected = c.paths->selectedItems();
  if (selected.isEmpty()) {
    common::LangMessageDlg(tr2("You haven`t marked a folderpath yet !"), common::mtInformation, {common::mbOK},
                           language());
    return;
  }
  // Deleting a QListWidgetItem also removes it from its list.
  for (QListWidgetItem* item : selected) delete item;
}

void TFileDuplicates::checkAllPaths(bool checked) {
  for (int i = 0; i < c.paths->count(); ++i) c.paths->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::optional<QStringList> TFileDuplicates::chooseRoots() {
  QStringList folders;
  for (int i = 0; i < c.paths->count(); ++i)
    if (c.paths->item(i)->checkState() == Qt::Checked) folders << c.paths->item(i)->text();
  // A non-empty list with nothing checked is a user error, not a cue to fall back to the explorer,
  // so the run does not start.
  if (c.paths->count() > 0 && folders.isEmpty()) {
    common::LangMessageDlg(tr2("No folderpath selected yet !"), common::mtInformation, {common::mbOK}, language());
    return std::nullopt;
  }
  // Only an empty list falls back to the explorer: its first marked item if that is a folder,
  // otherwise its current folder.
  if (folders.isEmpty() && m_explorer) {
    const QList<vantorim::gui::MarkedItem> marked = m_explorer->markedItems();
    if (!marked.isEmpty() && !marked.first().isFile)
      folders << marked.first().path;
    else
      folders << m_explorer->currentFolder();
  }
  if (folders.isEmpty()) return std::nullopt;
  // The collected folders still go through chooseSearchRoots, which decides the final roots or
  // refuses with an empty optional.
  return chooseSearchRoots(folders);
}

void TFileDuplicates::setRunState(bool on, bool emptyFolders) {
  m_emptyFolderRun = emptyFolders;
  // Re-applied so the counter labels match the run kind that is starting or ending.
  m_captions.apply();
  if (on) {
    for (QLabel* l : c.counters) l->setText(QStringLiteral("0"));
    // The empty-folder run has no third counter, so it is hidden for that run only.
    c.counters[2]->setVisible(!emptyFolders);
    c.counterLabels[2]->setVisible(!emptyFolders);
    // Each setRunState(true, ...) pushes one override cursor, and the matching false call pops it,
    // so every start must be paired with one stop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  c.progress->setVisible(on);
  c.marquee->setVisible(on);
  c.abort->setVisible(on);
  c.abort->setEnabled(on);
  for (QWidget* w : {static_cast<QWidget*>(c.search), static_cast<QWidget*>(c.deleteEmpty),
                     static_cast<QWidget*>(c.addPath), static_cast<QWidget*>(c.removePath),
                     static_cast<QWidget*>(c.selectAll), static_cast<QWidget*>(c.deselectAll),
                     static_cast<QWidget*>(c.paths)})
    w->setEnabled(!on);
  // View Result comes back only if a finished search left a viewable result.
  c.viewResult->setEnabled(!on && m_resultViewable);
}

void TFileDuplicates::showCounters() {
  // Called through PanelRun while work runs; the stage decides which counter and status text
  // change.
  const qint64 done = m_run->done(), total = m_run->total();
  switch (m_run->stage()) {
    case common::RunStage::GatherFiles:
      c.status->setText(tr2("Get file path"));
      c.counters[0]->setText(QString::number(done));
      break;
    case common::RunStage::CompareFiles:
      c.status->setText(tr2("Identity test: ") + QString::number(done));
      c.counters[1]->setText(QString::number(total));
      break;
    case common::RunStage::GatherFolders:
      c.status->setText(tr2("Get folder path"));
      c.counters[0]->setText(QString::number(done));
      break;
    case common::RunStage::TestFolders:
      c.status->setText(tr2("Scan folders"));
      c.counters[1]->setText(QString::number(done));
      break;
    case common::RunStage::TrashItems:
      c.status->setText(tr2("Delete Empty Folders") + ": " + QString::number(done));
      break;
    default: break;
  }
  // Both values are capped at 1,000,000 to stay within int, and the value never exceeds the
  // maximum; for example, total 500 and done 120 give maximum 500 and value 120.
  c.progress->setMaximum(int(std::min<qint64>(total, 1000000)));
  c.progress->setValue(int(std::min(done, std::min<qint64>(total, 1000000))));
}

void TFileDuplicates::SearchDuplicates() {
  if (running()) return;
  // Cleared before the roots are chosen, so a run that does not start leaves no old result
  // viewable.
  m_result = {};
  m_resultViewable = false;
  if (m_dialog) m_dialog->close();
  const std::optional<QStringList> roots = chooseRoots();
  if (!roots) return;
  // The explorer's filter takes precedence over the one given through setFileExtFilter.
  const QString masks = masksFromFilter(m_explorer ? m_explorer->filterText() : m_filter);
  setRunState(true, false);
  DuplicateSearchResult found;
  const common::RunHooks hooks = m_run->hooks();
  // found is captured by reference and read right after, so run returns only once the work has
  // ended.
  m_run->run([&] { found = searchDuplicates(*roots, masks, hooks); }, [this] { showCounters(); });
  m_result = std::move(found);
  c.counters[0]->setText(QString::number(m_result.filesFound));
  c.counters[1]->setText(QString::number(m_result.candidates));
  c.counters[2]->setText(QString::number(m_result.duplicates));
  if (m_result.cancelled)
    c.status->setText(tr2("Aborted."));
  else if (!m_result.problems.empty())
    c.status->setText(tr2("%1 file(s) could not be read and were left out.").arg(m_result.problems.size()));
  else
    c.status->clear();
  // Only an uncancelled search makes the result viewable, even if some files could not be read.
  m_resultViewable = !m_result.cancelled;
  setRunState(false, false);
  // A cancelled search neither signals nor opens the dialog.
  if (m_result.cancelled) return;
  emit searchFinished();
  ShowDuplicates();
}

void TFileDuplicates::ShowDuplicates() {
  // The old dialog is deleted later, since it may still be handling its own events.
  if (m_dialog) m_dialog->deleteLater();
  // The dialog reads and marks m_result.groups through this pointer; its filesDeleted signal makes
  // the result no longer viewable.
  m_dialog = new TShowFoundDuplicatesDlg(&m_result.groups, language(), this);
  m_dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_dialog, &TShowFoundDuplicatesDlg::filesDeleted, this, [this] {
    m_resultViewable = false;
    c.viewResult->setEnabled(false);
  });
  m_dialog->setWindowModality(Qt::ApplicationModal);
  m_dialog->show();
}

void TFileDuplicates::DeleteEmptyFolders() {
  if (running()) return;
  m_emptyFolderRun = true;  // labels of the empty-folder run, also when the roots refuse to start
  m_captions.apply();
  const std::optional<QStringList> roots = chooseRoots();
  if (!roots) return;
  setRunState(true, true);
  EmptyFolderScan scan;
  const common::RunHooks hooks = m_run->hooks();
  m_run->run([&] { scan = findEmptyFolders(*roots, hooks); }, [this] { showCounters(); });
  c.counters[0]->setText(QString::number(scan.foldersFound));
  c.counters[1]->setText(QString::number(scan.foldersTested));
  if (scan.cancelled) {
    c.status->setText(tr2("Aborted."));
    setRunState(false, true);
    return;
  }
  if (scan.folders.isEmpty()) {
    setRunState(false, true);
    common::LangMessageDlg(tr2("No empty folders found."), common::mtInformation, {common::mbOK}, language());
    return;
  }
  // The wait cursor is popped while the question shows and pushed again afterwards, so
  // setRunState(false, true) still finds one cursor to pop.
  QApplication::restoreOverrideCursor();
  const int answer = common::LangMessageDlg(
      QString::number(scan.folders.size()) + tr2(" empty folder(s) found.\nDo you really want to delete the folder(s) ?"),
      common::mtConfirmation, {common::mbYes, common::mbNo}, language());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (answer != common::mrYes) {
    c.status->clear();
    setRunState(false, true);
    return;
  }
  EmptyFolderDeletion deletion;
  // The hooks from the scan are reused for the deletion run.
  m_run->run([&] { deletion = deleteEmptyFolders(scan.folders, hooks); }, [this] { showCounters(); });
  c.status->clear();
  setRunState(false, true);
  if (!deletion.skipped.empty()) {
    // At most kMaxListedProblems failures are listed in the message.
    const QStringList lines = common::failureLines(deletion.skipped, language(), kMaxListedProblems);
    common::LangMessageDlg(tr2("%1 folder(s) moved to the trash, %2 folder(s) left in place:")
                                   .arg(deletion.trashed.size())
                                   .arg(deletion.skipped.size()) +
                               "\n" + lines.join('\n'),
                           common::mtWarning, {common::mbOK}, language());
  }
  // The explorer is rebuilt after folders were moved to the trash.
  if (m_explorer) m_explorer->rebuild();
}

}  // namespace vantorim::garbage::gui
