/*
 * Builds and runs a panel that changes the attributes and timestamps of either files or folders,
 * chosen by m_use. build lays out a mode group, a recursive check box, four attribute boxes and,
 * inside a scroll area, two stacked pages: a date/time grid and an increment grid. applyLayout
 * moves the increment block beside the grid when the panel is wide enough. settings() reads every
 * widget into an AttributeSettings. ChangeAttributes collects items, asks for confirmation and
 * runs runAttributeChange on a worker while the explorer is paused, then reports notices and
 * failures; UndoAttributes replays the log file. m_busy blocks a second run while one is in
 * progress.
 */
#include "gui/common/GuiHelpers.h"
#include "gui/fileops/FileAttributes.h"

#include "core/common/ErrorText.h"
#include "core/platform/Attributes.h"
#include "core/platform/NativePath.h"
#include "core/platform/PathText.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/UpDownLong.h"
#include "gui/common/WorkerRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantorim::fileops {

namespace pl = common::panel_layout;
using common::PanelKit;

using common::boldLabel;

namespace {

// Translation context for every text looked up through m_kit.
const char* kContext = "TFileAttributes";
// From this width the increment block stands beside the date/time block.
constexpr int kWideFrom = 1154;


}  // namespace

// build must run before applyLanguage, which fills the mode buttons and headings that build
// creates.
TFileAttributes::TFileAttributes(QWidget* parent, TUseAttrFor use)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }), m_use(use) {
  setObjectName(use == uafFiles ? QStringLiteral("FileAttributes01") : QStringLiteral("FileAttributes02"));
  build();
  applyLanguage();
  gui::PanelSignals* out = panelSignals();
  // m_use is read when the signal fires, so a later setUseAttributesFor picks the matching undo
  // event.
  connect(this, &TFileAttributes::OnAttributesChanged, out, [this, out](bool undoPossible) {
    emit out->runFinished(m_use == uafFiles ? app::UndoEvent::FileAttributes : app::UndoEvent::FolderAttributes,
                          undoPossible);
  });
  connect(this, &TFileAttributes::OnUndo, out, &gui::PanelSignals::undone);
}

TFileAttributes::~TFileAttributes() = default;

// ---------------------------------------------------------------- building

void TFileAttributes::build() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  outer->setSpacing(2 * pl::kSpacing);

  auto* left = new QVBoxLayout;
  left->setSpacing(pl::kSpacing);
  // The five captions stay empty here; applyLanguage sets the file or folder texts.
  c.modeGroup = m_kit.radioGroup(this, "Change", {"", "", "", "", ""});
  m_kit.hint(c.modeGroup, "Here you can choose what you would like to change.");
  left->addWidget(c.modeGroup);
  c.recursive = new QCheckBox(this);
  m_kit.caption(c.recursive, "Search directories recursive");
  m_kit.hint(c.recursive, "Here you can choose whether to search the sub-directories as well.");
  left->addWidget(c.recursive);
  left->addStretch(1);
  outer->addLayout(left);

  auto* attrs = new QVBoxLayout;
  attrs->setSpacing(pl::kRadioSpacing);
  c.attributeHeading = boldLabel(this);
  attrs->addWidget(c.attributeHeading);
  const struct {
    QCheckBox** box;
    const char* caption;
  } boxes[] = {{&c.readOnly, "Read Only"}, {&c.archive, "Archive"}, {&c.hidden, "Hidden"}, {&c.system, "System"}};
  for (const auto& b : boxes) {
    *b.box = new QCheckBox(this);
    m_kit.caption(*b.box, b.caption);
    attrs->addWidget(*b.box);
  }
  attrs->addStretch(1);
  outer->addLayout(attrs);

  c.pages = new QStackedWidget(this);
  m_dateTimePage = buildDateTimePage();
  m_incrementPage = buildIncrementPage();
  c.pages->addWidget(m_dateTimePage);
  c.pages->addWidget(m_incrementPage);
  // The grid scrolls sideways on a narrow window instead of widening it.
  m_scroll = new QScrollArea(this);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_scroll->setWidget(c.pages);
  // The page shows the tab page behind it, as the other controls do.
  m_scroll->viewport()->setAutoFillBackground(false);
  c.pages->setAutoFillBackground(false);
  outer->addWidget(m_scroll, 1);
  connect(c.toIncrement, &QToolButton::clicked, this, [this] { c.pages->setCurrentIndex(1); });
  connect(c.toDateTime, &QToolButton::clicked, this, [this] { c.pages->setCurrentIndex(0); });
  // The grid must be filled before applyLayout, which measures the date/time page's minimum width.
  placeGridColumns();
  applyLayout();
}

QWidget* TFileAttributes::buildDateTimePage() {
  auto* page = new QWidget(c.pages);
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2 * pl::kSpacing);
  auto* block = new QWidget(page);
  m_grid = new QGridLayout(block);
  m_grid->setContentsMargins(0, 0, 0, 0);
  m_grid->setHorizontalSpacing(pl::kSpacing);
  m_grid->setVerticalSpacing(pl::kSpacing);
  c.dateHeading = boldLabel(block);
  c.timeHeading = boldLabel(block);

  // Columns in field order: day 1–31, month 1–12, year 1980–2099, hour 0–23, minute and second
  // 0–59.
  static const int lo[6] = {1, 1, 1980, 0, 0, 0};
  static const int hi[6] = {31, 12, 2099, 23, 59, 59};
  static const int start[6] = {1, 1, 1980, 0, 0, 0};
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 6; ++col) {
      // Row 2 holds the last access date only, so its three time cells keep a null row;
      // placeGridColumns and settings() never touch them.
      if (r == 2 && col >= 3) continue;  // the last access has a date only
      GridCell& cell = c.cells[r][col];
      const PanelKit::NumberField f = m_kit.numberField(block, lo[col], hi[col], start[col], true);
      // The year is shown without a thousands separator, so 1980 does not appear as "1,980".
      if (col == 2) f.upDown->setThousands(false);
      // Wide enough for four digits in every field.
      f.edit->setMinimumWidth(f.edit->fontMetrics().horizontalAdvance(QStringLiteral("2099")));
      cell.check = new QCheckBox(block);
      // Each value carries a check box, and settings() passes its state alongside the value.
      cell.check->setChecked(true);
      auto* box = new QWidget(block);
      auto* bh = new QHBoxLayout(box);
      bh->setContentsMargins(0, 0, 0, 0);
      bh->setSpacing(1);
      bh->addWidget(f.row);
      bh->addWidget(cell.check);
      cell.row = box;
      cell.upDown = f.upDown;
    }
  }
  // Only the created and last-write rows have times, so only they get an am/pm box.
  for (int r = 0; r < 2; ++r) {
    c.ampm[r] = new QComboBox(block);
    c.ampm[r]->addItems({QStringLiteral("am"), QStringLiteral("pm")});
  }
  h->addWidget(block);

  c.toIncrement = m_kit.toolButton(page, "Increment", Qt::RightArrow);
  auto* side = new QVBoxLayout;
  side->addWidget(c.toIncrement);
  side->addStretch(1);
  h->addLayout(side);
  h->addStretch(1);
  return page;
}

QWidget* TFileAttributes::buildIncrementPage() {
  auto* page = new QWidget(c.pages);
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2 * pl::kSpacing);
  c.toDateTime = m_kit.toolButton(page, "Date / Time", Qt::LeftArrow);
  auto* side = new QVBoxLayout;
  side->addWidget(c.toDateTime);
  side->addStretch(1);
  h->addLayout(side);

  m_incrementBlock = new QWidget(page);
  auto* g = new QGridLayout(m_incrementBlock);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(pl::kSpacing);
  g->setVerticalSpacing(pl::kSpacing);
  auto* heading = boldLabel(m_incrementBlock);
  m_kit.caption(heading, "Increment");
  g->addWidget(heading, 0, 0, 1, 4);
  const char* const columns[] = {"Hours", "Minutes", "Seconds"};
  for (int col = 0; col < 3; ++col) g->addWidget(m_kit.label(m_incrementBlock, columns[col]), 1, col + 1);
  const char* const rows[] = {"Created", "Last Write"};
  static const int hi[3] = {23, 59, 59};
  // Step ranges are 0–23 hours and 0–59 minutes and seconds, starting at 0 with their boxes
  // unchecked.
  for (int r = 0; r < 2; ++r) {
    g->addWidget(m_kit.label(m_incrementBlock, rows[r]), r + 2, 0);
    for (int col = 0; col < 3; ++col) {
      GridCell& cell = c.steps[r][col];
      const PanelKit::NumberField f = m_kit.numberField(m_incrementBlock, 0, hi[col], 0, true);
      f.edit->setMinimumWidth(f.edit->fontMetrics().horizontalAdvance(QStringLiteral("2099")));
      cell.check = new QCheckBox(m_incrementBlock);
      auto* box = new QWidget(m_incrementBlock);
      auto* bh = new QHBoxLayout(box);
      bh->setContentsMargins(0, 0, 0, 0);
      bh->setSpacing(1);
      bh->addWidget(f.row);
      bh->addWidget(cell.check);
      cell.row = box;
      cell.upDown = f.upDown;
      g->addWidget(box, r + 2, col + 1);
    }
  }
  g->setRowStretch(4, 1);
  h->addWidget(m_incrementBlock);
  h->addStretch(1);
  return page;
}

// Day and month swap columns with the date format; the am/pm boxes take a
// column after the hour only in 12-hour format.
void TFileAttributes::placeGridColumns() {
  // Each call takes every item out of the grid (only the layout items are deleted, not the
  // widgets) and places everything again. The column labels and row labels are created once and
  // found again later by object name, with their position kept in the "col" and "row" properties.
  QWidget* block = c.dateHeading->parentWidget();
  while (m_grid->count() > 0) delete m_grid->takeAt(0);
  const bool monthFirst = m_dateFormat == app::dfMMDDYYYY;
  const bool twelve = m_timeFormat == app::tf12Hours;
  // Grid columns: 0 row labels, 1..3 date, 4 hour, 5 am/pm (12 h), then minute and second.
  const int dateCol[3] = {monthFirst ? 2 : 1, monthFirst ? 1 : 2, 3};
  const int timeCol[3] = {4, twelve ? 6 : 5, twelve ? 7 : 6};
  m_grid->addWidget(c.dateHeading, 0, 1, 1, 3);
  m_grid->addWidget(c.timeHeading, 0, 4, 1, twelve ? 4 : 3);
  static const char* const columns[6] = {"Day", "Month", "Year", "Hour", "Minute", "Sec."};
  QList<QLabel*> cols = block->findChildren<QLabel*>(QStringLiteral("column"));
  if (cols.isEmpty()) {
    for (int i = 0; i < 6; ++i) {
      QLabel* l = m_kit.label(block, columns[i]);
      l->setObjectName(QStringLiteral("column"));
      l->setProperty("col", i);
      cols << l;
    }
  }
  for (QLabel* l : cols) {
    const int i = l->property("col").toInt();
    m_grid->addWidget(l, 1, i < 3 ? dateCol[i] : timeCol[i - 3]);
  }
  QList<QLabel*> rows = block->findChildren<QLabel*>(QStringLiteral("rowLabel"));
  if (rows.isEmpty()) {
    const char* const names[3] = {"Created", "Last Write", "Last Access"};
    for (int r = 0; r < 3; ++r) {
      QLabel* l = m_kit.label(block, names[r]);
      l->setObjectName(QStringLiteral("rowLabel"));
      l->setProperty("row", r);
      rows << l;
    }
  }
  // Data rows start at grid row 2, under the heading row and the column-label row.
  for (QLabel* l : rows) m_grid->addWidget(l, l->property("row").toInt() + 2, 0);
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 6; ++col) {
      if (!c.cells[r][col].row) continue;
      m_grid->addWidget(c.cells[r][col].row, r + 2, col < 3 ? dateCol[col] : timeCol[col - 3]);
    }
  for (int r = 0; r < 2; ++r) {
    c.ampm[r]->setVisible(twelve);
    if (twelve) m_grid->addWidget(c.ampm[r], r + 2, 5);
  }
  // Rows 2–4 hold the data; the stretch in row 5 keeps them at the top.
  m_grid->setRowStretch(5, 1);
}

// Every call selects the first mode again, including a call made through setUseAttributesFor.
void TFileAttributes::applyLanguage() {
  const bool files = m_use == uafFiles;
  m_captions.apply();
  static const char* const fileModes[5] = {"File Attributes", "File Date", "File Time", "File Date/Time",
                                           "File Attributes/Date/Time"};
  static const char* const folderModes[5] = {"Folder Attributes", "Folder Date", "Folder Time", "Folder Date/Time",
                                             "Folder Attributes/Date/Time"};
  const QList<QAbstractButton*> items = PanelKit::buttonsOf(c.modeGroup)->buttons();
  // Extra buttons beyond the five texts are left unchanged.
  for (int i = 0; i < items.size() && i < 5; ++i) items[i]->setText(m_kit.text(files ? fileModes[i] : folderModes[i]));
  setMode(0);
  c.attributeHeading->setText(m_kit.text(files ? "File Attributes" : "Folder Attributes"));
  c.dateHeading->setText(m_kit.text(files ? "File Date" : "Folder Date"));
  c.timeHeading->setText(m_kit.text(files ? "File Time" : "Folder Time"));
}

void TFileAttributes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

// On a wide panel the increment block stands beside the date/time block and
// the flip buttons go; on a narrow one the two are pages behind the buttons.
void TFileAttributes::applyLayout() {
  // Side by side only where both blocks fit at their minimum width as well.
  int needed = layout()->minimumSize().width() - m_scroll->minimumSizeHint().width() +
               m_dateTimePage->minimumSizeHint().width();
  if (!m_wide) needed += m_incrementBlock->minimumSizeHint().width() + 2 * pl::kSpacing - c.toIncrement->sizeHint().width();
  const bool wide = width() >= std::max(kWideFrom, needed);
  // The parent check lets the first call place the block even when the mode is unchanged.
  if (wide == m_wide && m_incrementBlock->parentWidget()) return;
  m_wide = wide;
  QWidget* host = wide ? m_dateTimePage : m_incrementPage;
  auto* layout = static_cast<QHBoxLayout*>(host->layout());
  // Reparenting takes the block out of its old layout and hides it, hence the insert and show. The
  // date page's layout is block, button column, stretch, so index 2 puts the block after the
  // hidden button. On the increment page, index 1 puts it back between the button column and the
  // stretch.
  m_incrementBlock->setParent(host);
  layout->insertWidget(wide ? 2 : 1, m_incrementBlock);
  m_incrementBlock->show();
  c.toIncrement->setVisible(!wide);
  c.toDateTime->setVisible(!wide);
  // When wide, the increment page is empty, so the date page is brought to the front.
  if (wide) c.pages->setCurrentIndex(0);
}

// ---------------------------------------------------------------- properties

void TFileAttributes::applySettings(const app::Settings& settings) {
  m_protocolFile = settings.Protokolldatei;
  setWorkingDirectory(workingDirectoryOf(settings));
  // Values other than 0 and 1 leave the current formats unchanged.
  if (settings.Datum == 0 || settings.Datum == 1) setDateFormat(settings.dateFormat());
  if (settings.Zeit == 0 || settings.Zeit == 1) setTimeFormat(settings.timeFormat());
}

void TFileAttributes::setUseAttributesFor(TUseAttrFor value) {
  m_use = value;
  applyLanguage();
}

void TFileAttributes::setDateFormat(app::TDateFormat value) {
  // Skipping an unchanged value avoids rebuilding the grid.
  if (value == m_dateFormat) return;
  m_dateFormat = value;
  placeGridColumns();
}

void TFileAttributes::setTimeFormat(app::TTimeFormat value) {
  if (value == m_timeFormat) return;
  m_timeFormat = value;
  const bool twelve = value == app::tf12Hours;
  // The hour range becomes 1–12 or 0–23 and the position is reset, so an hour typed earlier is
  // lost when the format changes.
  for (int r = 0; r < 2; ++r) {
    common::TUpDownLong* u = c.cells[r][3].upDown;
    u->setMin(twelve ? 1 : 0);
    u->setMax(twelve ? 12 : 23);
    u->setPosition(twelve ? 1 : 0);
  }
  placeGridColumns();
}

void TFileAttributes::setWorkingDirectory(const QString& value) {
  m_workingDirectory = platform::withSlash(value);
}

int TFileAttributes::mode() const { return PanelKit::radioIndex(c.modeGroup); }
void TFileAttributes::setMode(int index) { PanelKit::setRadio(c.modeGroup, index); }

// Attribute flags are OR-ed together from the four boxes. In 12-hour format the hour is converted
// by hourOf12HourEntry, with pm being am/pm index 1; increment steps are copied as they stand.
AttributeSettings TFileAttributes::settings() const {
  AttributeSettings s;
  s.mode = AttributeMode(mode());
  if (c.readOnly->isChecked()) s.attributes |= platform::AttrReadOnly;
  if (c.archive->isChecked()) s.attributes |= platform::AttrArchive;
  if (c.hidden->isChecked()) s.attributes |= platform::AttrHidden;
  if (c.system->isChecked()) s.attributes |= platform::AttrSystem;
  const auto cell = [this](int r, int col) {
    return Cell{c.cells[r][col].upDown->Position(), c.cells[r][col].check->isChecked()};
  };
  DateRow* dates[3] = {&s.createdDate, &s.writeDate, &s.accessDate};
  for (int r = 0; r < 3; ++r) *dates[r] = {cell(r, 0), cell(r, 1), cell(r, 2)};
  TimeRow* times[2] = {&s.createdTime, &s.writeTime};
  for (int r = 0; r < 2; ++r) {
    Cell hour = cell(r, 3);
    if (m_timeFormat == app::tf12Hours) hour.value = hourOf12HourEntry(hour.value, c.ampm[r]->currentIndex() == 1);
    times[r]->hour = hour;
    times[r]->minute = cell(r, 4);
    times[r]->second = cell(r, 5);
    Step* steps[3] = {&times[r]->hours, &times[r]->minutes, &times[r]->seconds};
    for (int col = 0; col < 3; ++col) *steps[col] = {c.steps[r][col].upDown->Position(), c.steps[r][col].check->isChecked()};
  }
  return s;
}

// ---------------------------------------------------------------- runs

QStringList TFileAttributes::collectItems() {
  const bool files = m_use == uafFiles;
  QStringList items;
  if (!c.recursive->isChecked()) {
    for (const gui::MarkedItem& m : m_explorer->markedItems())
      if (m.isFile == files) items << m.path;
    if (items.isEmpty())
      common::LangMessageDlg(m_kit.text(files ? "No file marked yet !" : "No folder marked yet !"), common::mtInformation,
                             {common::mbOK}, language());
    return items;
  }
  // A deep folder takes a while: the walk runs off the UI thread.
  const QString folder = m_explorer->currentFolder();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  common::WorkerRun walk(this, QString(), m_kit.text("Abort"));
  // items is captured by reference and filled when the walk finishes; collectRecursive receives
  // the opposite of the files flag.
  walk.run([&] { items = collectRecursive(folder, !files); });
  QApplication::restoreOverrideCursor();
  if (items.isEmpty())
    common::LangMessageDlg(m_kit.text(files ? "No file found !" : "No folder found !"), common::mtInformation,
                           {common::mbOK}, language());
  return items;
}

// Each notice gets its own box; all failures share one box with the heading, one line per item
// giving its display path and error text.
void TFileAttributes::tellOutcome(const QList<common::ItemFailure>& failures, const QStringList& notices,
                                  const char* heading) {
  // The engine's notices are English; the known ones have a translation.
  for (const QString& n : notices)
    common::LangMessageDlg(m_kit.text(n.toUtf8().constData()), common::mtWarning, {common::mbOK}, language());
  if (failures.isEmpty()) return;
  QStringList named;
  for (const common::ItemFailure& f : failures)
    named << platform::displayPath(f.oldPath) + QStringLiteral(": ") + common::errorText(f, language());
  const QStringList lines = QStringList{m_kit.text(heading)} + m_kit.listed(named);
  common::LangMessageDlg(lines.join(u'\n'), common::mtWarning, {common::mbOK}, language());
}

void TFileAttributes::ChangeAttributes() {
  if (!m_explorer || m_busy) return;
  // The rollback resets m_busy on every return path, including the early returns after a refusal.
  const QScopedValueRollback busy(m_busy, true);
  const QStringList items = collectItems();
  if (items.isEmpty()) return;
  const QString question = m_kit.text(m_use == uafFiles ? "Do you really want to change the file attributes ?"
                                                        : "Do you really want to change the folder attributes ?") +
                           u'\n' + m_kit.text("Undo is just possible") + u'\n' + m_kit.text("right after action.");
  if (common::LangMessageDlg(question, common::mtWarning, {common::mbYes, common::mbNo}, language()) != common::mrYes)
    return;
  // Widgets and the log path are read before the worker starts, so the worker lambda uses only
  // these locals.
  const AttributeSettings s = settings();
  const QString log = logPath();
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Changing attributes ..."), m_kit.text("Abort"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  AttributeRunOutcome r;
  worker.run([&] { r = runAttributeChange(items, s, log, hooks); });
  pause.end();
  // A refused log means nothing was touched, so no signal is emitted and undo stays as it was.
  if (r.logRefused) {
    common::LangMessageDlg(m_kit.text("Nothing was changed:") + u'\n' + r.logError, common::mtWarning, {common::mbOK},
                           language());
    return;
  }
  QStringList notices = r.notices;
  if (r.impossibleDates > 0)
    notices << m_kit.text("%1 items were left unchanged: their date does not exist.").arg(r.impossibleDates);
  if (r.clockShifted > 0)
    notices << m_kit.text("%1 items fall in local time the clocks skip: their steps were taken in real time, so "
                          "their local times are later than the steps alone would give.")
                   .arg(r.clockShifted);
  if (r.stoppedByLog)
    notices << m_kit.text("The undo record could not be written, so the run was stopped. The items changed until "
                          "then can be undone.") +
                   u'\n' + r.logError;
  tellOutcome(r.failures, notices, "These items could not be changed:");
  // Undo is offered only if the log was written and at least one item was changed.
  emit OnAttributesChanged(r.logWritten && r.done > 0);
}

void TFileAttributes::UndoAttributes() {
  if (m_busy) return;
  const QScopedValueRollback busy(m_busy, true);
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Restoring attributes ..."), m_kit.text("Abort"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  const QString log = logPath();
  AttributeUndoOutcome u;
  worker.run([&] { u = undoAttributeChange(log, hooks); });
  pause.end();
  // A refused undo emits nothing, so the undo command stays available.
  if (u.refused) {
    // Nothing was changed: the command stays, so the user may try again.
    common::LangMessageDlg(m_kit.text("The undo record cannot be used; nothing was changed:") + u'\n' + u.refusal,
                           common::mtWarning, {common::mbOK}, language());
    return;
  }
  QStringList notices = u.notices;
  if (u.cutLines > 0)
    notices << m_kit.text("The undo record ends in an entry cut while it was written; it was left out, its item "
                          "had not been changed.");
  if (u.unreadLines > 0)
    notices << m_kit.text("The rest of the undo record cannot be read; the items named there were not restored:") +
                   u'\n' + u.recordError;
  // OnUndo is emitted whenever the record was usable, even if some items failed.
  tellOutcome(u.failures, notices, "These items could not be restored:");
  emit OnUndo();
}

QList<app::UndoEvent> TFileAttributes::undoableRuns() const {
  return {m_use == uafFiles ? app::UndoEvent::FileAttributes : app::UndoEvent::FolderAttributes};
}

// The event argument is ignored: this panel has a single undoable run.
void TFileAttributes::undoRun(app::UndoEvent) { UndoAttributes(); }

}  // namespace vantorim::fileops
