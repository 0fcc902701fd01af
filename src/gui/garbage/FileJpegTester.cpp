/*
 * Builds the JPEG panel with two tabs. The first tests JPEGs and copies or moves the invalid ones
 * to a destination; the second strips chosen data from the originals or from copies. Shared
 * controls beside the tabs set recursion, the destination folder, three counters, progress and
 * abort. Both actions gather files through collectFiles, then run garbage::TestJpegFiles or
 * garbage::ReduceJpegFiles under PanelRun while showProgress updates the counters, and afterwards
 * report undo-record, journal and per-file problems. A test run announces through runFinished
 * whether its moves can be undone, and undoRun routes UndoEvent::JpegMoves to UndoMove. The
 * explorer is paused around every run that changes files.
 */
#include "gui/garbage/FileJpegTester.h"

#include "core/common/ErrorText.h"
#include "gui/common/SystemErrorText.h"
#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/garbage/PanelRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantorim::garbage::gui {

namespace {
const char* kContext = "TFileJpegTester";
constexpr int kMaxListedProblems = 10;
// Tab indexes, matching the order of the addTab calls below.
enum Page { pgTest = 0, pgReduce = 1 };
}  // namespace

using common::PanelKit;

TFileJpegTester::TFileJpegTester(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }), m_run(new PanelRun(this)) {
  setObjectName("FileJpegTester01");
  using common::panel_layout::kMargin;
  using common::panel_layout::kSpacing;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);

  c.pages = new QTabWidget(this);
  auto* testPage = new QWidget;
  auto* tv = new QVBoxLayout(testPage);
  tv->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  c.testMode = m_kit.radioGroup(testPage, "Invalid Files",
                                {"Copy To Destination Directory", "Move To Destination Directory"});
  tv->addWidget(c.testMode);
  auto* testButtons = new QHBoxLayout;
  c.test = new QPushButton(testPage);
  m_kit.caption(c.test, "Search Invalid Files");
  m_kit.hint(c.test, "Start search for invalid files");
  c.viewResult = new QPushButton(testPage);
  m_kit.caption(c.viewResult, "View Search Result");
  testButtons->addWidget(c.test);
  testButtons->addWidget(c.viewResult);
  testButtons->addStretch(1);
  tv->addLayout(testButtons);
  tv->addStretch(1);
  c.pages->addTab(testPage, QString());

  auto* reducePage = new QWidget;
  auto* rv = new QHBoxLayout(reducePage);
  rv->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  c.reduceMode = m_kit.radioGroup(reducePage, "Options", {"Reduce Original Files", "Reduce Copies"});
  rv->addWidget(c.reduceMode);
  auto* checks = new QVBoxLayout;
  c.removeApplication = new QCheckBox(reducePage);
  c.removeComments = new QCheckBox(reducePage);
  c.removeTrailing = new QCheckBox(reducePage);
  m_kit.caption(c.removeApplication, "Remove Entries Of Graphic-Programs");
  m_kit.caption(c.removeComments, "Remove Comments");
  m_kit.caption(c.removeTrailing, "Remove Linked Entries");
  checks->addWidget(c.removeApplication);
  checks->addWidget(c.removeComments);
  checks->addWidget(c.removeTrailing);
  c.reduce = new QPushButton(reducePage);
  m_kit.caption(c.reduce, "Reduce Files");
  auto* reduceRow = new QHBoxLayout;
  reduceRow->addWidget(c.reduce);
  reduceRow->addStretch(1);
  checks->addLayout(reduceRow);
  checks->addStretch(1);
  rv->addLayout(checks, 1);
  c.pages->addTab(reducePage, QString());
  m_captions.add([this] {
    c.pages->setTabText(pgTest, tr2("Search Invalid JPEGs"));
    c.pages->setTabText(pgReduce, tr2("Reduce JPEGs"));
    // The third label depends on the current tab, and the currentChanged connection re-applies the
    // captions so it switches with the tab.
    c.counterLabels[2]->setText(c.pages->currentIndex() == pgTest ? tr2("Number Of Invalid Files")
                                                                  : tr2("Actuell Savings [Byte]"));
  });
  row->addWidget(c.pages, 3);

  auto* shared = new QVBoxLayout;
  c.recursive = new QCheckBox(this);
  m_kit.caption(c.recursive, "Search Directories Recursive");
  shared->addWidget(c.recursive);
  shared->addWidget(m_kit.label(this, "Destination Directory", "Set destination directory. Please click !!!"));
  const PanelKit::TargetFolderField target =
      m_kit.targetFolderField(this, [this] { common::SelectFolderForEdit(c.targetDir, language()); });
  c.targetDir = target.edit;
  m_kit.hint(c.targetDir, "Set destination directory. Please click !!!");
  shared->addWidget(c.targetDir);
  auto* counters = new QGridLayout;
  const char* labels[2] = {"Files To Test", "Tested Files"};
  for (int i = 0; i < 3; ++i) {
    // Only the first two labels get kit captions; the third gets its text from the tab-dependent
    // caption lambda.
    c.counterLabels[i] = i < 2 ? m_kit.label(this, labels[i]) : new QLabel(this);
    c.counters[i] = new QLabel(QStringLiteral("0"), this);
    c.counters[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.counters[i]->setFrameShape(QFrame::StyledPanel);
    c.counters[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    counters->addWidget(c.counterLabels[i], i, 0);
    counters->addWidget(c.counters[i], i, 1);
  }
  counters->setColumnStretch(0, 1);
  shared->addLayout(counters);
  shared->addWidget(m_kit.label(this, "Progress Visualization"));
  auto* progressRow = new QHBoxLayout;
  c.progress = new QProgressBar(this);
  c.abort = new QPushButton(this);
  m_kit.caption(c.abort, "Abort");
  c.abort->setCursor(Qt::ArrowCursor);
  // Enabled only while a run is in progress, through setRunState.
  c.abort->setEnabled(false);
  progressRow->addWidget(c.progress, 1);
  progressRow->addWidget(c.abort);
  shared->addLayout(progressRow);
  shared->addStretch(1);
  row->addLayout(shared, 2);

  connect(c.pages, &QTabWidget::currentChanged, this, [this] { m_captions.apply(); });
  connect(c.test, &QPushButton::clicked, this, &TFileJpegTester::TestJpegFiles);
  connect(c.viewResult, &QPushButton::clicked, this, &TFileJpegTester::ShowInvalidFolder);
  connect(c.reduce, &QPushButton::clicked, this, &TFileJpegTester::ReduceJpegFiles);
  connect(c.abort, &QPushButton::clicked, this, &TFileJpegTester::Abort);
  applyLanguage();
}

TFileJpegTester::~TFileJpegTester() { m_run->cancel(); }

QString TFileJpegTester::tr2(const char* source) const { return text(kContext, source); }

void TFileJpegTester::applyLanguage() { m_captions.apply(); }

void TFileJpegTester::applySettings(const app::Settings& settings) {
  setProtocolFile(settings.Protokolldatei);
  setWorkingDirectory(workingDirectoryOf(settings));
}

void TFileJpegTester::setWorkingDirectory(const QString& value) {
  QString v = value;
  // A trailing slash is appended so file names can be joined to the directory directly; an empty
  // value stays empty.
  if (!v.isEmpty() && !v.endsWith('/')) v += '/';
  m_workingDirectory = v;
}

void TFileJpegTester::stopWork() { m_run->cancel(); }
void TFileJpegTester::Abort() { m_run->cancel(); }
bool TFileJpegTester::running() const { return m_run->busy(); }

void TFileJpegTester::inform(const QString& text, int type) const {
  common::LangMessageDlg(text, common::TMsgDlgType(type), {common::mbOK}, language());
}

void TFileJpegTester::setRunState(bool on) {
  if (on) {
    for (QLabel* l : c.counters) l->setText(QStringLiteral("0"));
    c.progress->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  for (QWidget* w : {static_cast<QWidget*>(c.test), static_cast<QWidget*>(c.viewResult),
                     static_cast<QWidget*>(c.reduce), static_cast<QWidget*>(c.pages)})
    w->setEnabled(!on);
  c.abort->setEnabled(on);
}

void TFileJpegTester::showProgress() {
  const qint64 done = m_run->done(), total = m_run->total();
  // While files are gathered, only the "Files To Test" counter changes and the bar is left as it
  // is.
  if (m_run->stage() == common::RunStage::GatherFiles) {
    c.counters[0]->setText(QString::number(done));
    return;
  }
  c.counters[1]->setText(QString::number(done));
  // The savings grow with each slimmed file, not only at the end.
  if (m_run->stage() == common::RunStage::ReduceJpegs) c.counters[2]->setText(QString::number(m_run->amount()));
  // Capped at 1,000,000 to stay within int, with the value never above the maximum.
  c.progress->setMaximum(int(std::min<qint64>(total, 1000000)));
  c.progress->setValue(int(std::min(done, std::min<qint64>(total, 1000000))));
}

std::optional<QStringList> TFileJpegTester::collectFiles() {
  QStringList files;
  // Without recursion, only the explorer's marked files count; marked folders are ignored.
  if (!c.recursive->isChecked()) {
    if (m_explorer)
      for (const vantorim::gui::MarkedItem& item : m_explorer->markedItems())
        if (item.isFile) files << item.path;
    if (files.isEmpty()) {
      inform(tr2("There are no marked files yet !"), common::mtInformation);
      return std::nullopt;
    }
  } else {
    // Without an explorer, the walk gets an empty folder path.
    const QString folder = m_explorer ? m_explorer->currentFolder() : QString();
    const common::RunHooks hooks = m_run->hooks();
    bool cancelled = false;
    m_run->run(
        [&] {
          files = collectJpegFiles({folder}, hooks);
          // The cancel state is read inside the work so it matches the walk that just ended.
          cancelled = hooks.cancelled();
        },
        [this] { showProgress(); });
    // A cancelled walk ends quietly, while an empty result is reported to the user.
    if (cancelled) return std::nullopt;
    if (files.isEmpty()) {
      inform(tr2("No Files Found !"), common::mtInformation);
      return std::nullopt;
    }
  }
  c.counters[0]->setText(QString::number(files.size()));
  return files;
}

void TFileJpegTester::TestJpegFiles() {
  if (running()) return;
  // Locked before collectFiles so that the recursive walk runs with the controls disabled; every
  // early return unlocks them again.
  setRunState(true);
  const std::optional<QStringList> files = collectFiles();
  if (!files) {
    setRunState(false);
    return;
  }
  JpegTestOptions options;
  // Index 1 is the "Move To Destination Directory" choice.
  const bool move = PanelKit::radioIndex(c.testMode) == 1;
  options.mode = move ? JpegTestOptions::Mode::Move : JpegTestOptions::Mode::Copy;
  options.targetFolder = c.targetDir->text();
  options.workingDirectory = m_workingDirectory;
  options.protocolFile = m_protocolFile;
  options.language = language();
  // Stored so that ShowInvalidFolder can later point the explorer there.
  m_invalidFolder = damagedFilesFolder(options.targetFolder, options.workingDirectory, options.language);
  vantorim::gui::ExplorerPause pause(m_explorer);
  JpegTestResult result;
  const common::RunHooks hooks = m_run->hooks();
  m_run->run([&] { result = garbage::TestJpegFiles(*files, options, hooks); }, [this] { showProgress(); });
  m_lastTest = result;
  c.counters[1]->setText(QString::number(result.tested));
  c.counters[2]->setText(QString::number(result.damaged.size()));
  // The explorer resumes before any message box shows.
  pause.end();
  setRunState(false);
  // A run stopped by the record takes precedence; otherwise a refusal or any record error gives
  // the second warning.
  if (result.stoppedByRecord)
    inform(tr2("The undo record could not be written, the run stopped there; the files moved before can be moved back:") +
               "\n" + result.undoRecordError,
           common::mtWarning);
  else if (result.refused || !result.undoRecordError.isEmpty())
    inform(tr2("The undo record could not be written, the moves cannot be undone:") + "\n" + result.undoRecordError,
           common::mtWarning);
  if (!result.problems.empty()) {
    const QStringList lines = common::failureLines(result.problems, language(), kMaxListedProblems);
    inform(tr2("%1 file(s) could not be handled:").arg(result.problems.size()) + "\n" + lines.join('\n'),
           common::mtWarning);
  }
  // Undo is offered only for moves whose result says undo is possible.
  emit panelSignals()->runFinished(app::UndoEvent::JpegMoves, move && result.undoPossible);
}

void TFileJpegTester::ShowInvalidFolder() {
  if (m_explorer && !m_invalidFolder.isEmpty()) m_explorer->setRoot(m_invalidFolder);
}

// Only JPEG-move events are handled here; any other event is ignored.
void TFileJpegTester::undoRun(app::UndoEvent event) {
  if (event == app::UndoEvent::JpegMoves) UndoMove();
}

void TFileJpegTester::UndoMove() {
  if (running()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  vantorim::gui::ExplorerPause pause(m_explorer);
  // Reads the undo record from the working directory and the protocol file.
  const UndoMoveResult r = garbage::UndoMove(m_workingDirectory, m_protocolFile);
  pause.end();
  QApplication::restoreOverrideCursor();
  if (r.recordMissing)
    inform(tr2("The undo record cannot be read, nothing was moved back:") + "\n" + r.recordError, common::mtWarning);
  else if (r.restored.isEmpty() && r.failed.empty() && r.notCarriedOut == 0)
    inform(tr2("The undo record holds no move, nothing was moved back."), common::mtWarning);
  if (!r.failed.empty()) {
    const QStringList lines = common::failureLines(r.failed, language(), kMaxListedProblems);
    inform(tr2("%1 file(s) could not be moved back:").arg(r.failed.size()) + "\n" + lines.join('\n'),
           common::mtWarning);
  }
  emit panelSignals()->undone();
}

void TFileJpegTester::ReduceJpegFiles() {
  if (running()) return;
  JpegReduceOptions options;
  options.applicationSegments = c.removeApplication->isChecked();
  options.comments = c.removeComments->isChecked();
  options.trailingData = c.removeTrailing->isChecked();
  options.reduceCopies = PanelKit::radioIndex(c.reduceMode) == 1;
  options.targetFolder = c.targetDir->text();
  options.workingDirectory = m_workingDirectory;
  // All options are checked before setRunState, so these early returns have nothing to unlock.
  if (!options.applicationSegments && !options.comments && !options.trailingData) {
    inform(tr2("You haven`t choosen the data which shall be removed, yet !"), common::mtInformation);
    return;
  }
  // Only copies need a destination; originals are reduced in place.
  if (options.reduceCopies && options.targetFolder.isEmpty()) {
    inform(tr2("You haven`t entered a destination directory yet !"), common::mtInformation);
    return;
  }
  setRunState(true);
  const std::optional<QStringList> files = collectFiles();
  if (!files) {
    setRunState(false);
    return;
  }
  // The wait cursor is popped for the warning and pushed back, so the later setRunState(false)
  // still pops exactly one.
  QApplication::restoreOverrideCursor();
  const int answer = common::LangMessageDlg(
      tr2("If you are not sure whether your graficprogram is able to display\n"
          "the reduced files, please choose the function `reduce copies`\n"
          "first or test it with backup files.\n\n"
          "Press abort to make the necessary adjustments."),
      common::mtWarning, {common::mbOK, common::mbAbort}, language());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only OK proceeds; Abort, or closing the box, ends the run with the controls unlocked.
  if (answer != common::mrOk) {
    setRunState(false);
    return;
  }
  vantorim::gui::ExplorerPause pause(m_explorer);
  JpegReduceResult result;
  const common::RunHooks hooks = m_run->hooks();
  m_run->run([&] { result = garbage::ReduceJpegFiles(*files, options, hooks); }, [this] {
    showProgress();
  });
  m_lastReduction = result;
  c.counters[1]->setText(QString::number(result.done));
  c.counters[2]->setText(QString::number(result.savings));
  pause.end();
  setRunState(false);
  // Refusals end the run early and skip the final ready or aborted message.
  if (result.refusal == JpegReduceResult::Refusal::NoScratchFile) {
    inform(tr2("The scratch file could not be created in the working directory."), common::mtError);
    return;
  }
  if (result.journal.refused) {
    inform(tr2("The journal cannot be written, no file was changed:\n%1").arg(result.journal.error), common::mtError);
    return;
  }
  // A run stopped by the journal is reported but still goes on to the problem list and the final
  // message.
  if (result.journal.stoppedByJournal)
    inform(tr2("The reduction stopped: the journal cannot be written (%1). The files reduced before are on "
               "record and can be undone.")
               .arg(result.journal.error),
           common::mtError);
  if (!result.problems.empty()) {
    const QStringList lines = common::failureLines(result.problems, language(), kMaxListedProblems);
    inform(tr2("%1 file(s) could not be handled:").arg(result.problems.size()) + "\n" + lines.join('\n'),
           common::mtWarning);
  }
  // A cancelled run still reports, as aborted, the files it reduced before stopping.
  inform(result.cancelled ? tr2("The reduction of the jpeg-files has been aborted.")
                          : tr2("The reduction of the jpeg-files is ready."),
         common::mtInformation);
}

}  // namespace vantorim::garbage::gui
