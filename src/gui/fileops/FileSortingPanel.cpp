/*
 * Builds the file sorting panel and runs sorts from it. The left criterion group switches a stack
 * of option pages; the right side holds the move/copy choice, the target folder and the recursion
 * box. SortFiles gathers files from the explorer, turns the controls into SortSettings, plans with
 * planSort, asks the user, then runs runSort on a WorkerRun while the explorer is paused, and
 * reports afterwards. UndoSort replays the log at logPath() through undoSort. m_busy keeps both
 * from starting again while one is running, and OnSort/OnUndo are passed on to the shared panel
 * signals.
 */
#include "gui/fileops/FileSortingPanel.h"

#include "core/common/ErrorText.h"
#include "gui/common/SystemErrorText.h"
#include "core/platform/NativePath.h"
#include "core/platform/PathText.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/UpDownLong.h"
#include "gui/common/WorkerRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantorim::fileops {

namespace pl = common::panel_layout;
using common::PanelKit;

namespace {

// Caption context that m_kit uses to look up every text of this panel.
const char* kContext = "TFileSorting";

// Gives 36 single-character entries, "0" to "9" and then "A" to "Z". Both range combos get this
// same list, so settings() can read the first character of either one.
QStringList initialCharacters() {
  QStringList items;
  for (char ch = '0'; ch <= '9'; ++ch) items << QString(QChar(ch));
  for (char ch = 'A'; ch <= 'Z'; ++ch) items << QString(QChar(ch));
  return items;
}

// Turns the unit combo's index into a byte multiplier: 0 (Byte) gives 1, 1 (kByte) gives 1024, 2
// (MByte) gives 1048576. Any other index, such as -1 when nothing is selected, also gives 1.
// Example: "5" with kByte gives 5 * 1024 = 5120 bytes.
std::uint64_t unitOf(const QComboBox* box) {
  switch (box->currentIndex()) {
    case 1: return 1024;
    case 2: return 1024 * 1024;
    default: return 1;
  }
}

}  // namespace

// m_kit gets a lambda rather than a value, so its texts follow whatever language is current when
// they are applied. applyLanguage runs after build() because it sets radio buttons and the page
// that build() creates.
TFileSorting::TFileSorting(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }) {
  setObjectName(QStringLiteral("FileSorting01"));
  build();
  applyLanguage();
  gui::PanelSignals* out = panelSignals();
  // A finished sort is reported as an UndoEvent::FileSorting run, passing on whether it can be
  // undone.
  connect(this, &TFileSorting::OnSort, out, [out](bool u) { emit out->runFinished(app::UndoEvent::FileSorting, u); });
  connect(this, &TFileSorting::OnUndo, out, &gui::PanelSignals::undone);
}

TFileSorting::~TFileSorting() = default;

void TFileSorting::build() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  outer->setSpacing(2 * pl::kSpacing);

  // The five entries must stay in the same order as the pages added to c.pages and as the
  // SortCriterion values. The callback shows page i for criterion i, and settings() casts the same
  // index.
  c.criterion = m_kit.radioGroup(this, "Sort according to",
                                 {"Initial Letter / Number", "Symbol Series In Filename", "Type Of File", "Size Of File",
                                  "File Date"},
                                 1, nullptr, [this](int i) { c.pages->setCurrentIndex(i); });
  m_kit.hint(c.criterion, "Here you can choose how the files shall be sorted.");
  m_criterionBalloon =
      m_kit.balloon(c.criterion, "Radiogroup `Sort according to`:", "Here you can choose how the files shall be sorted.");
  auto* left = new QVBoxLayout;
  left->addWidget(c.criterion);
  left->addStretch(1);
  outer->addLayout(left);

  c.pages = new QStackedWidget(this);
  // Criterion 0: initial characters.
  {
    QWidget* page = PanelKit::optionPage(c.pages, "Initial");
    auto* g = new QGridLayout(page);
    g->setContentsMargins(pl::kMargin, 0, pl::kMargin, 0);
    g->setSpacing(pl::kSpacing);
    // Index 0 sorts by any initial character; index 1 uses only the From/To range, which
    // settings() sends as initialRange.
    c.initialKind = m_kit.radioGroup(page, "Initial Signs", {"All", "From ... To ..."}, 1);
    g->addWidget(c.initialKind, 0, 0, 2, 1);
    c.from = new QComboBox(page);
    c.to = new QComboBox(page);
    for (QComboBox* b : {c.from, c.to}) b->addItems(initialCharacters());
    g->addWidget(c.from, 0, 1);
    g->addWidget(c.to, 1, 1);
    g->addWidget(m_kit.label(page, "Minimum Length Of The Filenames [Signs]",
                             "Here you can choose the minimum length of the filenames."),
                 2, 0);
    // Minimum name length, from 0 to 255 characters.
    const PanelKit::NumberField len = m_kit.numberField(page, 0, 255, 0, true,
                                                        "Here you can choose the minimum length of the filenames.");
    c.minLength = len.upDown;
    g->addWidget(len.row, 2, 1);
    g->setRowStretch(3, 1);
    g->setColumnStretch(2, 1);
  }
  // Criterion 1: contained string.
  {
    QWidget* page = PanelKit::optionPage(c.pages, "String");
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(pl::kMargin, 0, pl::kMargin, 0);
    v->addWidget(m_kit.label(page, "Symbol Series", "In filename included symbol series."));
    c.text = m_kit.edit(page, "In filename included symbol series.");
    v->addWidget(c.text);
    v->addStretch(1);
  }
  // The file-type criterion has no options, but it still needs an empty page here so that page 2
  // lines up with criterion 2.
  PanelKit::optionPage(c.pages, "Type");
  // Criterion 3: size bounds.
  {
    QWidget* page = PanelKit::optionPage(c.pages, "Size");
    auto* g = new QGridLayout(page);
    g->setContentsMargins(pl::kMargin, 0, pl::kMargin, 0);
    g->setSpacing(pl::kSpacing);
    const char* const labels[] = {"Minimum Filesize", "Maximum Filesize"};
    QLineEdit** edits[] = {&c.lower, &c.upper};
    QComboBox** units[] = {&c.lowerUnit, &c.upperUnit};
    for (int i = 0; i < 2; ++i) {
      g->addWidget(m_kit.label(page, labels[i]), i, 0);
      // The validator accepts only digits, including an empty field, so toULongLong in settings()
      // sees no sign. An empty field counts as 0.
      const PanelKit::NumberField f = m_kit.numberField(page, 0, 2147483647, 0, false);
      f.upDown->setThousands(false);
      f.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), f.edit));
      *edits[i] = f.edit;
      g->addWidget(f.row, i, 1);
      *units[i] = new QComboBox(page);
      (*units[i])->addItems({QStringLiteral("Byte"), QStringLiteral("kByte"), QStringLiteral("MByte")});
      g->addWidget(*units[i], i, 2);
    }
    g->setRowStretch(2, 1);
    g->setColumnStretch(3, 1);
  }
  // Criterion 4: the last write, or the day a photo was taken.
  {
    QWidget* page = PanelKit::optionPage(c.pages, "Date");
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(pl::kMargin, 0, pl::kMargin, 0);
    c.dateTaken = new QCheckBox(page);
    m_kit.caption(c.dateTaken, "Date Taken (EXIF) Where A Photo Has It");
    m_kit.hint(c.dateTaken, "Photos go into the folder of the day they were taken; other files into that of their "
                            "last change.");
    v->addWidget(c.dateTaken);
    v->addStretch(1);
  }
  // The criterion pages scroll sideways on a narrow window instead of widening it.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(c.pages);
  // The page shows the tab page behind it, as the other controls do.
  scroll->viewport()->setAutoFillBackground(false);
  c.pages->setAutoFillBackground(false);
  outer->addWidget(scroll, 1);

  auto* right = new QVBoxLayout;
  right->setSpacing(pl::kRadioSpacing);
  c.action = m_kit.radioGroup(this, "Files", {"Move and Sort", "Copy and Sort"});
  m_kit.hint(c.action, "Here you can choose what shall happen with the files to be sorted.");
  right->addWidget(c.action);
  auto* dirRow = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon::fromTheme(QStringLiteral("folder")).pixmap(16, 16));
  dirRow->addWidget(icon);
  dirRow->addWidget(m_kit.label(this, "Destination Directory"), 1);
  right->addLayout(dirRow);
  // The browse button next to the field fills it through chooseTargetRoot.
  c.target = m_kit.targetFolderField(this, [this] { chooseTargetRoot(); }).edit;
  m_kit.hint(c.target, "Set destination directory. Please click !!!");
  right->addWidget(c.target);
  c.recursive = new QCheckBox(this);
  m_kit.caption(c.recursive, "Search directories recursive");
  right->addWidget(c.recursive);
  right->addStretch(1);
  outer->addLayout(right);
}

// Besides the captions, this selects the first option of all three radio groups and shows page 0
// (initial characters). A change of language therefore also resets the criterion, the action and
// the range choice.
void TFileSorting::applyLanguage() {
  m_captions.apply();
  for (QGroupBox* g : {c.criterion, c.action, c.initialKind}) PanelKit::setRadio(g, 0);
  c.pages->setCurrentIndex(0);
}

// Only a Datum of 0 or 1 changes the date format; any other value keeps the current one.
void TFileSorting::applySettings(const app::Settings& settings) {
  m_protocolFile = settings.Protokolldatei;
  setWorkingDirectory(workingDirectoryOf(settings));
  if (settings.Datum == 0 || settings.Datum == 1) m_dateFormat = settings.dateFormat();
}

void TFileSorting::setWorkingDirectory(const QString& value) {
  // Ends the folder with a slash, so logPath() can put the file name straight after it.
  m_workingDirectory = platform::withSlash(value);
}

void TFileSorting::chooseTargetRoot() { common::SelectFolderForEdit(c.target, language()); }

// Reads each control as it stands. from/to always hold one of the 36 entries, so at(0) has a
// character to read. Sizes are multiplied by their unit, for example "2" with MByte gives 2097152
// bytes. targetRoot is left for SortFiles to fill.
SortSettings TFileSorting::settings() const {
  SortSettings s;
  s.criterion = SortCriterion(PanelKit::radioIndex(c.criterion));
  s.copy = PanelKit::radioIndex(c.action) == 1;
  s.initialRange = PanelKit::radioIndex(c.initialKind) == 1;
  s.from = c.from->currentText().at(0);
  s.to = c.to->currentText().at(0);
  s.minimumLength = c.minLength->Position();
  s.text = c.text->text();
  s.lower = c.lower->text().toULongLong() * unitOf(c.lowerUnit);
  s.upper = c.upper->text().toULongLong() * unitOf(c.upperUnit);
  s.dateFormat = m_dateFormat;
  s.dateTaken = c.dateTaken->isChecked();
  return s;
}

// Without recursion, only the marked items that are files count, and marked folders are skipped.
// With recursion, every file below the explorer's current folder that matches its filter text is
// collected. Either way an empty result shows a notice, and the caller stops on it.
QStringList TFileSorting::collectFiles() {
  QStringList files;
  if (!c.recursive->isChecked()) {
    for (const gui::MarkedItem& m : m_explorer->markedItems())
      if (m.isFile) files << m.path;
    if (files.isEmpty())
      common::LangMessageDlg(m_kit.text("No file marked yet !"), common::mtInformation, {common::mbOK}, language());
    return files;
  }
  // A deep folder takes a while: the walk runs off the UI thread.
  const QString folder = m_explorer->currentFolder(), filter = m_explorer->filterText();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  common::WorkerRun walk(this, QString(), m_kit.text("Abort"));
  // The lambda writes files by reference; the code reads it right after run returns.
  walk.run([&] { files = collectSortFiles(folder, filter); });
  QApplication::restoreOverrideCursor();
  if (files.isEmpty())
    common::LangMessageDlg(m_kit.text("No file found !"), common::mtInformation, {common::mbOK}, language());
  return files;
}

// Shows nothing for an empty list. Otherwise it shows one warning with the translated heading
// above the listed lines.
void TFileSorting::tellFailures(const char* heading, const QStringList& lines) {
  if (lines.isEmpty()) return;
  const QStringList text = QStringList{m_kit.text(heading)} + m_kit.listed(lines);
  common::LangMessageDlg(text.join(u'\n'), common::mtWarning, {common::mbOK}, language());
}

// Does nothing when no explorer is set or when another run of this panel is in progress.
void TFileSorting::SortFiles() {
  if (!m_explorer || m_busy) return;
  // Puts m_busy back to false on every return below, including the early ones.
  const QScopedValueRollback busy(m_busy, true);
  const QStringList files = collectFiles();
  if (files.isEmpty()) return;
  SortSettings s = settings();
  // An empty target field sorts into the explorer's current folder.
  s.targetRoot = c.target->text().isEmpty() ? m_explorer->currentFolder() : c.target->text();
  const SortPlan plan = planSort(files, s);
  // The plan refuses size bounds where the minimum is above the maximum.
  if (plan.boundsRefused) {
    common::LangMessageDlg(m_kit.text("Minimum size is bigger then maximum size !"), common::mtInformation,
                           {common::mbOK}, language());
    return;
  }
  // A contained-text sort with an empty series skips the refusal and empty-plan checks below. The
  // user is still asked as for any sort, and is then told that nothing was sorted.
  const bool noText = s.criterion == SortCriterion::ContainedText && s.text.isEmpty();
  if (!plan.refusal.isEmpty() && !noText) {
    // A group folder name that would lead out of the target folder.
    common::LangMessageDlg(m_kit.text("This symbol series cannot name a folder; nothing was sorted:") + u'\n' +
                               plan.refusal,
                           common::mtInformation, {common::mbOK}, language());
    return;
  }
  // With nothing to sort and nothing to report, the method returns without any dialog.
  if (!noText && plan.items.isEmpty() && plan.unreadable.isEmpty() && plan.leftOut.isEmpty()) return;
  // A copy is told it cannot be cancelled; a move is told undo is only possible right after the
  // run.
  const QString question = m_kit.text("Do you really want to sort the files ?") + u'\n' +
                           (s.copy ? m_kit.text("This action cannot be canceled !")
                                   : m_kit.text("Undo is just possible") + u'\n' + m_kit.text("right after action."));
  if (common::LangMessageDlg(question, common::mtWarning, {common::mbYes, common::mbNo}, language()) != common::mrYes)
    return;
  if (noText) {
    // Asked as every sort is; an empty series matches no file, so nothing is touched.
    common::LangMessageDlg(m_kit.text("No symbol series is given: no file was sorted."), common::mtInformation,
                           {common::mbOK}, language());
    return;
  }
  const QString log = logPath();
  // The pause is ended explicitly before any dialog, not left to the end of the scope.
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Sorting files ..."), m_kit.text("Abort"));
  common::RunHooks hooks;
  // The worker's Abort button and progress display are wired into the run through these hooks.
  hooks.cancel = worker.cancelFlag();
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  SortOutcome r;
  worker.run([&] { r = runSort(plan, s.copy, log, hooks); });
  pause.end();
  // A refused plan or a refused log means no file was touched. The message shows the refusal text
  // when there is one, and otherwise the log error.
  if (r.refused || r.logRefused) {
    common::LangMessageDlg(m_kit.text("Nothing was moved:") + u'\n' + (r.refused ? r.refusal : r.logError),
                           common::mtWarning, {common::mbOK}, language());
    return;
  }
  // Unreadable files, left-out files and files that failed during the run all go into one warning.
  QStringList lines;
  for (const common::ItemFailure& f : plan.unreadable) lines << common::failureLine(f, language());
  for (const common::ItemFailure& f : plan.leftOut) lines << common::failureLine(f, language());
  for (const common::ItemFailure& f : r.failures) lines << common::failureLine(f, language());
  tellFailures("These files could not be sorted:", lines);
  // A run stopped because its record failed keeps every earlier move on record. A move that did
  // some work but left no usable log is warned that it cannot be undone.
  if (r.stoppedByLog)
    common::LangMessageDlg(m_kit.text("The sort stopped: its record could not be written. Every file moved before is on "
                                      "record.") +
                               u'\n' + r.logError,
                           common::mtWarning, {common::mbOK}, language());
  else if (!s.copy && r.done > 0 && !r.undoPossible)
    common::LangMessageDlg(m_kit.text("The log could not be written; the sort cannot be undone.") + u'\n' + r.logError,
                           common::mtWarning, {common::mbOK}, language());
  // A copy never offers undo; a move offers it only when its log was written.
  emit OnSort(!s.copy && r.undoPossible);
}

// Replays the log at logPath() on the worker while the explorer is paused, and is blocked by
// m_busy like SortFiles.
void TFileSorting::UndoSort() {
  if (m_busy) return;
  const QScopedValueRollback busy(m_busy, true);
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Moving files back ..."), m_kit.text("Abort"));
  const QString log = logPath();
  SortUndoOutcome u;
  worker.run([&] { u = undoSort(log); });
  pause.end();
  // An unreadable log undoes nothing. OnUndo is still emitted, just as it is on the normal path.
  if (!u.moves.logRead) {
    common::LangMessageDlg(m_kit.text("The log could not be read; nothing was undone.") + u'\n' + u.moves.readError,
                           common::mtWarning, {common::mbOK}, language());
    emit OnUndo();
    return;
  }
  QStringList lines;
  for (qsizetype i = 0; i < u.moves.failedPairs.size(); ++i)
    lines << platform::displayPath(u.moves.failedPairs[i].after) + ": " + common::errorText(u.moves.reasons.value(i), language());
  tellFailures("These files could not be moved back:", lines);
  // When the last log entry was cut off, only the complete entries before it were moved back.
  if (u.moves.cutLines > 0)
    common::LangMessageDlg(m_kit.text("The log ends in an entry that was cut off; only its complete entries were undone."),
                           common::mtInformation, {common::mbOK}, language());
  emit OnUndo();
}

}  // namespace vantorim::fileops
