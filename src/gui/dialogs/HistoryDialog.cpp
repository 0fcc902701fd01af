/*
 * Shows the journal of runs in two tabs. The Runs tab lists up to 1000 runs; m_runList holds them
 * in the same order as the tree's rows, and row indexes are shared between the two. Selecting a
 * run makes the only undo check: planRunUndo fills the preview, and the status it yields is cached
 * per run id in m_checked for the Undo column. The undo button runs undoJournalRun on a worker
 * while every registered explorer list is paused, then reloads and reports what could not be
 * turned back. The second tab searches the journal's changes by text, and activating a found
 * change selects its run on the first tab.
 */
#include "gui/dialogs/HistoryDialog.h"

#include "core/common/ErrorText.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/WorkerRun.h"

#include <QBrush>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace vantorim::gui {

using common::ChangeKind;
using common::JournalRun;
using common::RunState;
using fileops::RunUndoSummary;

namespace {

constexpr char kContext[] = "THistoryDialog";
// Upper bounds on runs read, changes found, and failures spelled out in the undo message.
constexpr int kRunsShown = 1000;
constexpr int kFoundShown = 500;
constexpr int kProblemsListed = 20;

// The enumerators are column indexes; each trailing Count value gives the column count, and the
// resize loops stop before the last wide column of each tree.
enum RunColumn { rcId, rcStarted, rcTool, rcItems, rcState, rcUndo, rcCount };
enum PreviewColumn { pcWhat, pcKind, pcNow, pcBack, pcWhy, pcCount };
enum FoundColumn { fcRun, fcTime, fcTool, fcKind, fcOld, fcNew, fcCount };

// The journal's tool names and their words.
struct ToolWords {
  const char* tool;
  const char* words;
};
// A tool name not found here is shown as it is stored in the journal.
constexpr ToolWords kTools[] = {
    {"rename", "Rename files"},          {"folder-rename", "Rename folders"},
    {"sort", "Sort files"},              {"artist-sort", "Sort by artist"},
    {"attributes", "Change attributes"}, {"duplicates", "Duplicates"},
    {"empty-folders", "Empty folders"},  {"jpeg-mover", "Move faulty JPEGs"},
    {"folder-series", "Folder series"},  {"folder-tree", "Folder tree"},
    {"id3-tag", "ID3 tags"},
};

QString timeText(const QDateTime& when) {
  return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString shown(const QString& path) { return platform::displayPath(path); }

}  // namespace

// An empty journalPath falls back to the journal's default path.
THistoryDialog::THistoryDialog(app::TLanguage language, QWidget* parent, const QString& journalPath)
    : QDialog(parent), common::LanguageAware(language),
      m_journalPath(journalPath.isEmpty() ? common::Journal::defaultPath() : journalPath) {
  setObjectName(QStringLiteral("HistoryDialog"));
  setSizeGripEnabled(true);
  // The journal is opened only once; a failure is remembered in m_opened and shown in the summary
  // by fillRuns.
  m_opened = m_journal.open(m_journalPath).ok;
  buildLayout();
  // applyLanguage already calls fillRuns, while m_runList is still empty; reload then reads the
  // runs and fills the tree a second time.
  applyLanguage();
  reload();
  resize(920, 580);
}

THistoryDialog::~THistoryDialog() = default;

QString THistoryDialog::T(const char* source) const { return text(kContext, source); }

void THistoryDialog::buildLayout() {
  auto* outer = new QVBoxLayout(this);
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("HistoryPages"));
  outer->addWidget(m_pages, 1);

  // The runs, the selected run's changes and the undo.
  m_runPage = new QWidget(m_pages);
  auto* runLayout = new QVBoxLayout(m_runPage);
  m_split = new QSplitter(Qt::Vertical, m_runPage);
  m_split->setChildrenCollapsible(false);
  m_runs = new QTreeWidget(m_split);
  m_runs->setObjectName(QStringLiteral("HistoryRuns"));
  m_runs->setColumnCount(rcCount);
  m_runs->setRootIsDecorated(false);
  m_runs->setUniformRowHeights(true);
  m_runs->setAllColumnsShowFocus(true);
  m_runs->setSelectionMode(QAbstractItemView::SingleSelection);
  // Column widths from the first rows (the newest runs), not from every row:
  // measuring a thousand runs' texts would keep the dialog from opening at once.
  m_runs->header()->setResizeContentsPrecision(64);
  m_previewBox = new QGroupBox(m_split);
  auto* previewLayout = new QVBoxLayout(m_previewBox);
  m_preview = new QTreeWidget(m_previewBox);
  m_preview->setObjectName(QStringLiteral("HistoryPreview"));
  m_preview->setColumnCount(pcCount);
  m_preview->setRootIsDecorated(false);
  m_preview->setUniformRowHeights(true);
  // The preview only shows what an undo would do; its rows are not meant to be chosen.
  m_preview->setSelectionMode(QAbstractItemView::NoSelection);
  previewLayout->addWidget(m_preview);
  m_split->addWidget(m_runs);
  m_split->addWidget(m_previewBox);
  m_split->setStretchFactor(0, 3);
  m_split->setStretchFactor(1, 2);
  runLayout->addWidget(m_split, 1);
  auto* undoRow = new QHBoxLayout;
  m_summary = new QLabel(m_runPage);
  m_summary->setObjectName(QStringLiteral("HistorySummary"));
  m_summary->setWordWrap(true);
  m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_undo = new QPushButton(m_runPage);
  m_undo->setObjectName(QStringLiteral("HistoryUndo"));
  m_undo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
  // Stays disabled until showSelectedRun finds at least one change that can go back.
  m_undo->setEnabled(false);
  undoRow->addWidget(m_summary, 1);
  undoRow->addWidget(m_undo, 0, Qt::AlignTop);
  runLayout->addLayout(undoRow);
  m_pages->addTab(m_runPage, QString());

  // Where did this file go.
  m_searchPage = new QWidget(m_pages);
  auto* searchLayout = new QVBoxLayout(m_searchPage);
  auto* searchRow = new QHBoxLayout;
  m_searchLabel = new QLabel(m_searchPage);
  m_searchText = new QLineEdit(m_searchPage);
  m_searchText->setObjectName(QStringLiteral("HistorySearchText"));
  m_searchText->setClearButtonEnabled(true);
  m_searchLabel->setBuddy(m_searchText);
  m_searchButton = new QPushButton(m_searchPage);
  m_searchButton->setObjectName(QStringLiteral("HistorySearch"));
  m_searchButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
  searchRow->addWidget(m_searchLabel);
  searchRow->addWidget(m_searchText, 1);
  searchRow->addWidget(m_searchButton);
  searchLayout->addLayout(searchRow);
  m_found = new QTreeWidget(m_searchPage);
  m_found->setObjectName(QStringLiteral("HistoryFound"));
  m_found->setColumnCount(fcCount);
  m_found->setRootIsDecorated(false);
  m_found->setUniformRowHeights(true);
  m_found->setAllColumnsShowFocus(true);
  searchLayout->addWidget(m_found, 1);
  m_foundSummary = new QLabel(m_searchPage);
  m_foundSummary->setWordWrap(true);
  searchLayout->addWidget(m_foundSummary);
  m_pages->addTab(m_searchPage, QString());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_close = new QPushButton(this);
  m_close->setObjectName(QStringLiteral("HistoryClose"));
  buttons->addWidget(m_close);
  outer->addLayout(buttons);

  connect(m_runs, &QTreeWidget::currentItemChanged, this, [this] { showSelectedRun(); });
  connect(m_undo, &QPushButton::clicked, this, [this] { undoSelectedRun(); });
  connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_searchButton, &QPushButton::clicked, this, [this] { search(m_searchText->text()); });
  connect(m_searchText, &QLineEdit::returnPressed, this, [this] { search(m_searchText->text()); });
  // A found change leads to its run.
  connect(m_found, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // Runs older than the 1000 shown are not in the tree; then selectRun fails and the tab does
    // not switch.
    if (!item || !selectRun(item->data(fcRun, Qt::UserRole).toLongLong())) return;
    m_pages->setCurrentWidget(m_runPage);
  });
}

void THistoryDialog::applyLanguage() {
  setWindowTitle(T("History of runs"));
  m_pages->setTabText(m_pages->indexOf(m_runPage), T("Runs"));
  m_pages->setTabText(m_pages->indexOf(m_searchPage), T("Where did this file go?"));
  m_runs->setHeaderLabels({T("No."), T("Started"), T("Tool"), T("Items"), T("Ended"), T("Undo")});
  m_preview->setHeaderLabels({T("Undo"), T("Change"), T("Now"), T("Back to"), T("Why not")});
  m_found->setHeaderLabels({T("Run"), T("Time"), T("Tool"), T("Change"), T("Old path"), T("New path")});
  m_previewBox->setTitle(T("What the undo of the selected run does"));
  m_undo->setText(T("&Undo run"));
  m_undo->setToolTip(T("Turns back every change of the selected run that still verifies; the undo is a run of its own "
                       "and can be undone again."));
  m_close->setText(T("&Close"));
  m_searchLabel->setText(T("&File name or part of its path:"));
  m_searchText->setPlaceholderText(T("e.g. holiday.jpg"));
  m_searchButton->setText(T("&Find"));
  // The cached statuses are texts in the old language, so they are dropped; only the selected run
  // is checked again when fillRuns reaches showSelectedRun.
  m_checked.clear();
  fillRuns();
  // Running the last search again translates the found rows' texts as well.
  if (!m_lastSearch.isEmpty()) search(m_lastSearch);
  else m_foundSummary->clear();
}

QString THistoryDialog::toolText(const JournalRun& run) const {
  // Undo runs are named by the run they undid rather than by their tool name.
  if (run.tool == QLatin1String("undo")) return T("Undo of run %1").arg(run.undoOf);
  for (const ToolWords& t : kTools)
    if (run.tool == QLatin1String(t.tool)) return T(t.words);
  return run.tool;
}

QString THistoryDialog::stateText(RunState state) const {
  // Running, and any value the switch does not return on, ends as "did not end".
  switch (state) {
    case RunState::Finished: return T("finished");
    case RunState::Cancelled: return T("cancelled");
    case RunState::Stopped: return T("stopped");
    case RunState::Running: break;
  }
  return T("did not end");
}

QString THistoryDialog::kindText(ChangeKind kind) const {
  switch (kind) {
    case ChangeKind::Moved: return T("moved");
    case ChangeKind::CreatedFolder: return T("folder made");
    case ChangeKind::RemovedFolder: return T("folder removed");
    case ChangeKind::CreatedFile: return T("file made");
    case ChangeKind::Trashed: return T("into the trash");
    case ChangeKind::Restored: return T("out of the trash");
    case ChangeKind::Attributes: return T("attributes");
    case ChangeKind::Bytes: return T("contents");
    case ChangeKind::Copied: return T("copied");
    case ChangeKind::Shared: return T("shared copy");
  }
  // A kind the switch does not name yields an empty cell.
  return {};
}

// What is known without checking the files: undone, nothing to undo, or the
// check made when the run was selected.
QString THistoryDialog::undoStatusText(const JournalRun& run) const {
  // An undone run is marked at once; a run that ended with no done changes needs no check; every
  // other run shows its cached status, or an empty cell until it has been selected.
  if (run.undoneBy != 0) return T("undone by run %1").arg(run.undoneBy);
  if (run.done == 0 && run.state != RunState::Running) return T("nothing to undo");
  return m_checked.value(run.id);
}

void THistoryDialog::reload() {
  m_checked.clear();
  // When the journal is not open the list is empty, and fillRuns reports the open error instead.
  m_runList = m_opened ? m_journal.runs(kRunsShown) : QList<JournalRun>{};
  fillRuns();
}

void THistoryDialog::fillRuns() {
  // Remembered so the same run can be selected again after the tree is rebuilt.
  const qint64 keep = selectedRun();
  {
    // Without the blocker, clearing the tree would fire currentItemChanged and start an undo check
    // for a selection that is about to vanish.
    const QSignalBlocker quiet(m_runs);
    m_runs->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(m_runList.size());
    for (const JournalRun& r : m_runList) {
      auto* item = new QTreeWidgetItem;
      item->setData(rcId, Qt::UserRole, r.id);
      item->setText(rcId, QString::number(r.id));
      item->setTextAlignment(rcId, Qt::AlignRight | Qt::AlignVCenter);
      item->setText(rcStarted, timeText(r.started));
      item->setText(rcTool, toolText(r));
      item->setText(rcItems, T("%1 done, %2 failed").arg(r.done).arg(r.failed));
      item->setText(rcState, stateText(r.state));
      item->setText(rcUndo, undoStatusText(r));
      if (!r.folders.isEmpty()) {
        QStringList folders;
        for (const QString& f : r.folders) folders << shown(f);
        item->setToolTip(rcTool, folders.join(u'\n'));
      }
      rows << item;
    }
    m_runs->addTopLevelItems(rows);
    // The Undo column is left out; its texts change as runs get checked.
    for (int c = 0; c < rcUndo; ++c) m_runs->resizeColumnToContents(c);
  }
  if (!m_opened) {
    m_summary->setText(T("The journal of runs cannot be opened: %1").arg(m_journal.error()));
    m_undo->setEnabled(false);
    return;
  }
  if (m_runList.isEmpty()) {
    m_preview->clear();
    m_summary->setText(T("No run has changed files yet."));
    m_undo->setEnabled(false);
    return;
  }
  // If the run selected before is no longer among those shown, for example run 42 after newer runs
  // pushed it past 1000, the newest run at the top is selected.
  if (!selectRun(keep)) m_runs->setCurrentItem(m_runs->topLevelItem(0));
  showSelectedRun();
}

// Scans the rows for the id stored in the first column's UserRole; returns false when the run is
// not shown.
bool THistoryDialog::selectRun(qint64 id) {
  for (int row = 0; row < m_runs->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = m_runs->topLevelItem(row);
    if (item->data(rcId, Qt::UserRole).toLongLong() != id) continue;
    m_runs->setCurrentItem(item);
    m_runs->scrollToItem(item);
    return true;
  }
  return false;
}

qint64 THistoryDialog::selectedRun() const {
  const QTreeWidgetItem* item = m_runs ? m_runs->currentItem() : nullptr;
  // 0 means nothing is selected; undoSelectedRun does nothing for it.
  return item ? item->data(rcId, Qt::UserRole).toLongLong() : 0;
}

void THistoryDialog::updateRunRow(int row) {
  // Guards against a row the list does not have, such as -1.
  if (row < 0 || row >= m_runList.size()) return;
  if (QTreeWidgetItem* item = m_runs->topLevelItem(row)) item->setText(rcUndo, undoStatusText(m_runList[row]));
}

// The undo check of the selected run: the only one made, and only now.
void THistoryDialog::showSelectedRun() {
  m_preview->clear();
  // The row index is also the run's index in m_runList, since fillRuns adds rows in list order.
  const int row = m_runs->currentItem() ? m_runs->indexOfTopLevelItem(m_runs->currentItem()) : -1;
  if (row < 0 || row >= m_runList.size()) {
    m_summary->clear();
    m_undo->setEnabled(false);
    return;
  }
  const JournalRun& run = m_runList[row];
  // An undone run is not checked again; its undo is disabled, and undoing the undo run restores it
  // instead.
  if (run.undoneBy != 0) {
    m_summary->setText(T("Run %1 was undone by run %2; undoing run %2 carries it out again.").arg(run.id).arg(run.undoneBy));
    m_undo->setEnabled(false);
    return;
  }
  // Checks every change of the run against the files as they are now; this is the slow step, made
  // only for the selected run.
  const fileops::RunUndoPlan plan = fileops::planRunUndo(m_journal, run.id);
  const QBrush refusedText(palette().color(QPalette::Disabled, QPalette::Text));
  QList<QTreeWidgetItem*> rows;
  for (const fileops::UndoCheck& check : plan.items) {
    const common::JournalChange& c = check.change;
    auto* item = new QTreeWidgetItem;
    item->setText(pcWhat, check.possible ? T("back") : T("refused"));
    item->setText(pcKind, kindText(c.kind));
    // Within the default branch this is true only for Copied, whose now-path is the copy's target;
    // its back column reads "(into the trash)", and only CreatedFolder reads "(removed)".
    const bool hasTarget = c.kind == ChangeKind::Moved || c.kind == ChangeKind::Trashed || c.kind == ChangeKind::Copied;
    switch (c.kind) {
      case ChangeKind::Moved:
      case ChangeKind::Trashed:
        item->setText(pcNow, shown(c.target));
        item->setText(pcBack, shown(c.path));
        break;
      case ChangeKind::RemovedFolder:
        item->setText(pcBack, shown(c.path));
        break;
      case ChangeKind::Shared:
        item->setText(pcNow, shown(c.path));
        item->setText(pcBack, T("(bytes held as before)"));
        break;
      default:
        item->setText(pcNow, shown(hasTarget ? c.target : c.path));
        item->setText(pcBack, c.kind == ChangeKind::CreatedFolder ? T("(removed)") : T("(into the trash)"));
        break;
    }
    item->setToolTip(pcNow, item->text(pcNow));
    item->setToolTip(pcBack, item->text(pcBack));
    if (!check.possible) {
      const QString why = common::errorText(check.code, language(), check.about, 0, check.reason);
      item->setText(pcWhy, why);
      item->setToolTip(pcWhy, why);
      // Refused rows are drawn in the palette's disabled text colour across all columns.
      for (int col = 0; col < pcCount; ++col) item->setForeground(col, refusedText);
    }
    rows << item;
  }
  m_preview->addTopLevelItems(rows);
  // The Why not column is left out of the resize, as it can hold long reasons.
  for (int c = 0; c < pcWhy; ++c) m_preview->resizeColumnToContents(c);

  const RunUndoSummary s = fileops::summarizeRunUndo(run, plan);
  const QString firstWhy = s.firstReason.isEmpty()
                               ? QString()
                               : common::errorText(s.firstCode, language(), s.firstAbout, 0, s.firstReason);
  QString status;
  switch (s.status) {
    case RunUndoSummary::Status::NothingToUndo: status = T("nothing to undo"); break;
    case RunUndoSummary::Status::Undone: status = T("undone by run %1").arg(s.undoneBy); break;
    case RunUndoSummary::Status::Undoable: status = T("undoable"); break;
    case RunUndoSummary::Status::Partly:
      status = T("partly undoable: %1 of %2 (why: %3)").arg(s.possible).arg(s.total).arg(firstWhy);
      break;
    case RunUndoSummary::Status::NotUndoable: status = T("not undoable (why: %1)").arg(firstWhy); break;
  }
  // Caches the status so the run's Undo cell keeps it until reload or a change of language.
  m_checked.insert(run.id, status);
  updateRunRow(row);
  if (plan.items.isEmpty()) m_summary->setText(T("Run %1 changed nothing that could be undone.").arg(run.id));
  else
    m_summary->setText(T("Run %1 (%2): %3 of %4 changes would go back, %5 refused.")
                           .arg(run.id)
                           .arg(toolText(run))
                           .arg(plan.possible)
                           .arg(plan.items.size())
                           .arg(plan.refused) +
                       (firstWhy.isEmpty() ? QString() : u'\n' + T("Why not: %1").arg(firstWhy)));
  // While an undo is under way the button stays disabled.
  m_undo->setEnabled(!m_busy && plan.possible > 0);
}

void THistoryDialog::undoSelectedRun() {
  const qint64 id = selectedRun();
  if (m_busy || id == 0) return;
  // m_busy is restored at every return of this method, so a second click during the worker's run
  // is ignored.
  const QScopedValueRollback busy(m_busy, true);
  m_undo->setEnabled(false);
  fileops::RunUndoOutcome out;
  {
    std::vector<std::unique_ptr<ExplorerPause>> pauses;
    // One pause per registered explorer list, kept until the block ends.
    for (ExplorerInterface* list : std::as_const(m_explorers)) pauses.push_back(std::make_unique<ExplorerPause>(list));
    common::WorkerRun worker(this, T("Undoing the run ..."), T("Abort"));
    common::RunHooks hooks;
    hooks.cancel = worker.cancelFlag();
    hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
    const QString journal = m_journalPath;
    // The lambda captures out, hooks and id by reference; it must finish inside worker.run while
    // they are still alive.
    worker.run([&] { out = fileops::undoJournalRun(id, hooks, journal); });
  }  // the lists are read again here
  // filesChanged reports any restored change; runUndone also needs the undo run to have started.
  if (out.restored > 0) emit filesChanged();
  if (out.started && out.restored > 0) emit runUndone(id);
  reload();
  // Selects the run again after reload, so its row now shows it as undone by the new run.
  selectRun(id);

  const app::TLanguage lang = language();
  // Nothing was turned back, so only the error is shown.
  if (!out.started) {
    common::LangMessageDlg(T("The run could not be undone; nothing was changed.") + u'\n' + out.error,
                           common::mtError, {common::mbOK}, lang);
    return;
  }
  QString message;
  if (out.stoppedByJournal)
    message = T("The journal could not be written, so the undo stopped there (%1). %2 changes were turned back.")
                  .arg(out.error)
                  .arg(out.restored);
  else if (out.cancelled)
    message = T("The undo was cancelled; %1 changes were turned back.").arg(out.restored);
  if (!out.problems.isEmpty()) {
    if (!message.isEmpty()) message += u'\n';
    message += T("%1 changes were turned back; these were not:").arg(out.restored);
    // Lists at most 20 failures: with 25 problems, 20 lines follow and then "... and 5 more".
    for (qsizetype k = 0; k < out.problems.size() && k < kProblemsListed; ++k) {
      const common::ItemFailure& f = out.problems[k];
      message += u'\n' + shown(f.oldPath);
      if (!f.newPath.isEmpty() && f.newPath != f.oldPath) message += QStringLiteral(" -> ") + shown(f.newPath);
      message += QStringLiteral(": ") + common::errorText(f, lang);
    }
    if (out.problems.size() > kProblemsListed)
      message += u'\n' + T("... and %1 more").arg(out.problems.size() - kProblemsListed);
  }
  // A complete undo without problems, cancellation or journal stop shows no message.
  if (!message.isEmpty()) common::LangMessageDlg(message, common::mtWarning, {common::mbOK}, lang);
}

void THistoryDialog::search(const QString& text) {
  // Kept so applyLanguage can repeat the search; the edit is updated only when the text differs.
  m_lastSearch = text;
  if (m_searchText->text() != text) m_searchText->setText(text);
  m_found->clear();
  // A text of only blanks lists nothing, as does a journal that is not open.
  if (text.trimmed().isEmpty() || !m_opened) {
    m_foundSummary->clear();
    return;
  }
  const QList<common::FoundChange> found = m_journal.findChanges(text, kFoundShown);
  QHash<qint64, JournalRun> runs;
  QList<QTreeWidgetItem*> rows;
  for (const common::FoundChange& f : found) {
    // Each run is looked up once per search; when the journal has no record of it, a run with only
    // the id and tool is used, so the tool column still has words.
    if (!runs.contains(f.run)) {
      JournalRun known;
      known.id = f.run;
      known.tool = f.tool;
      runs.insert(f.run, m_journal.run(f.run).value_or(known));
    }
    auto* item = new QTreeWidgetItem;
    item->setData(fcRun, Qt::UserRole, f.run);
    item->setText(fcRun, QString::number(f.run));
    item->setTextAlignment(fcRun, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(fcTime, timeText(f.when));
    item->setText(fcTool, toolText(runs.value(f.run)));
    item->setText(fcKind, kindText(f.change.kind));
    item->setText(fcOld, shown(f.change.path));
    item->setText(fcNew, shown(f.change.target));
    item->setToolTip(fcOld, item->text(fcOld));
    item->setToolTip(fcNew, item->text(fcNew));
    rows << item;
  }
  m_found->addTopLevelItems(rows);
  // The New path column is left out of the resize; paths can be long.
  for (int c = 0; c < fcNew; ++c) m_found->resizeColumnToContents(c);
  m_foundSummary->setText(found.isEmpty() ? T("No change in the journal holds this text.")
                                          : T("%1 changes found; double-click one to see its run.").arg(found.size()));
}

}  // namespace vantorim::gui
