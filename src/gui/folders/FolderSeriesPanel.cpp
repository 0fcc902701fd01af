/*
 * Builds the panel that creates a numbered series of folders, and runs that creation. build lays
 * out the name and suffix edits, start and end number fields with up-down controls, a zero-padding
 * box, a preview label, the create button and a target folder edit, and wires every input to
 * updatePreview. request turns the fields into a FolderSeriesRequest that both updatePreview and
 * CreateSeries use. CreateSeries asks before large series, plans and creates the folders on a
 * WorkerRun while the explorer is paused, then reports a refusal, the failures and a journal stop
 * before rebuilding the explorer.
 */
#include "gui/folders/FolderSeriesPanel.h"

#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/UpDownLong.h"
#include "gui/common/WorkerRun.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace vantorim::folders_gui {

namespace pl = common::panel_layout;
using common::PanelKit;

namespace {
const char* kContext = "TFolderSeries";
// The largest 32-bit signed value: the upper bound of both number fields and the cap on a typed
// number before it reaches an up-down.
constexpr int kMaxNumber = 2147483647;
}  // namespace

TFolderSeries::TFolderSeries(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }) {
  setObjectName(QStringLiteral("FolderSeries01"));
  // build must come before applyLanguage, which writes into c.base and c.preview.
  build();
  applyLanguage();
}

TFolderSeries::~TFolderSeries() = default;

void TFolderSeries::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  outer->setSpacing(pl::kSpacing);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(m_kit.label(this, "Name"));
  c.base = m_kit.edit(this, "Mainname of the directories.");
  nameRow->addWidget(c.base, 2);
  nameRow->addWidget(m_kit.label(this, "+Number+"));
  c.suffix = m_kit.edit(this);
  nameRow->addWidget(c.suffix, 1);
  outer->addLayout(nameRow);

  auto* numbers = new QGridLayout;
  numbers->addWidget(m_kit.label(this, "Startvalue"), 0, 0);
  const PanelKit::NumberField start = m_kit.numberField(this, 0, kMaxNumber, 1, false);
  numbers->addWidget(start.row, 1, 0);
  numbers->addWidget(m_kit.label(this, "Endvalue"), 0, 1);
  // With the start field at 1 and this one at 12, a fresh panel previews a series of twelve
  // folders.
  const PanelKit::NumberField end = m_kit.numberField(this, 0, kMaxNumber, 12, false);
  numbers->addWidget(end.row, 1, 1);
  c.start = start.edit;
  c.startUpDown = start.upDown;
  c.end = end.edit;
  c.endUpDown = end.upDown;
  c.startUpDown->setThousands(false);
  c.endUpDown->setThousands(false);
  numbers->setColumnStretch(2, 1);
  outer->addLayout(numbers);

  c.pad = new QCheckBox(this);
  m_kit.caption(c.pad, "Fill Up With Zeros");
  outer->addWidget(c.pad);

  c.preview = new QLabel(this);
  c.preview->setFrameShape(QFrame::StyledPanel);
  c.preview->setAlignment(Qt::AlignCenter);
  c.preview->setTextInteractionFlags(Qt::NoTextInteraction);
  m_kit.hint(c.preview, "Preview");
  outer->addWidget(c.preview);

  c.create = new QPushButton(this);
  m_kit.caption(c.create, "Create Directory Series");
  m_kit.hint(c.create, "Create the directory series in destination directory or in current directory.");
  outer->addWidget(c.create);

  auto* dirRow = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon::fromTheme(QStringLiteral("folder")).pixmap(16, 16));
  dirRow->addWidget(icon);
  dirRow->addWidget(m_kit.label(this, "Destination Directory"), 1);
  outer->addLayout(dirRow);
  // The field's button fills c.target from a folder dialog; CreateSeries falls back to the
  // explorer's current folder when the edit is left empty.
  c.target = m_kit.targetFolderField(this, [this] { common::SelectFolderForEdit(c.target, language()); }).edit;
  m_kit.hint(c.target, "Set destination directory. Please click !!!");
  outer->addWidget(c.target);
  outer->addStretch(1);

  for (QLineEdit* e : {c.base, c.suffix, c.start, c.end})
    connect(e, &QLineEdit::textChanged, this, [this] { updatePreview(); });
  // A typed number is the up-down's number too.
  for (auto [edit, upDown] : {std::pair{c.start, c.startUpDown}, std::pair{c.end, c.endUpDown}})
    connect(edit, &QLineEdit::textEdited, upDown, [edit, upDown](const QString& t) {
      // textEdited fires only on user typing, not on setText, so this reacts to the user alone; an
      // unparsable text or the same number leaves the up-down alone. A typed 99999999999 is capped
      // to 2147483647. The cursor is saved and put back, clamped to the text's length, in case the
      // up-down rewrites the edit.
      bool ok = false;
      const qlonglong v = t.toLongLong(&ok);
      if (ok && v != upDown->Position()) {
        const int cursor = edit->cursorPosition();
        upDown->setPosition(std::int32_t(std::min<qlonglong>(v, kMaxNumber)));
        edit->setCursorPosition(std::min<int>(cursor, int(edit->text().size())));
      }
    });
  // Only the start up-down's click is watched: raising the end never moves the start, and a typed
  // start does not push the end up.
  connect(c.startUpDown, &common::TUpDownLong::OnClick, this, [this] { startChanged(); });
  connect(c.pad, &QCheckBox::toggled, this, [this] { updatePreview(); });
  connect(c.create, &QPushButton::clicked, this, [this] { CreateSeries(); });
}

void TFolderSeries::applyLanguage() {
  m_captions.apply();
  // Each language change replaces whatever name the user typed with the translated example name.
  c.base->setText(m_kit.text("Photos"));  // the example name follows the language
  updatePreview();
}

void TFolderSeries::startChanged() {
  // Keeps the range non-empty: a start clicked up to 15 while the end stands at 12 moves the end
  // to 15.
  if (c.startUpDown->Position() > c.endUpDown->Position()) c.endUpDown->setPosition(c.startUpDown->Position());
  updatePreview();
}

bool TFolderSeries::request(folders::FolderSeriesRequest& out) const {
  bool okStart = false, okEnd = false;
  out.base = c.base->text();
  out.suffix = c.suffix->text();
  // Both numbers must parse; an empty or non-numeric field makes request return false, though out
  // is still filled with the partial values.
  out.start = c.start->text().toLongLong(&okStart);
  out.end = c.end->text().toLongLong(&okEnd);
  out.padWithZeros = c.pad->isChecked();
  return okStart && okEnd;
}

QString TFolderSeries::previewText() const { return c.preview->text(); }

void TFolderSeries::updatePreview() {
  folders::FolderSeriesRequest s;
  // A field that holds no number leaves the preview empty rather than stale.
  c.preview->setText(request(s) ? folders::seriesPreview(s) : QString());
}

void TFolderSeries::CreateSeries() {
  if (m_explorer == nullptr || m_busy) return;
  // The rollback restores m_busy on every return below, so a second click while the worker runs
  // returns at the check above.
  const QScopedValueRollback busy(m_busy, true);
  folders::FolderSeriesRequest s;
  if (!request(s)) return;  // an emptied number field creates nothing
  const std::int64_t count = folders::seriesCount(s);
  if (count == 0) return;
  // Series up to kSeriesAskAbove folders are created without a question; larger ones need an
  // explicit Yes.
  if (count > folders::kSeriesAskAbove) {
    const QString question = m_kit.text("Do you really want to create %1 directories ?").arg(count);
    if (common::LangMessageDlg(question, common::mtConfirmation, {common::mbYes, common::mbNo}, language()) !=
        common::mrYes)
      return;
  }
  const QString target = c.target->text().isEmpty() ? m_explorer->currentFolder() : c.target->text();

  // The pause is ended before any message box, so the explorer resumes as soon as the run stops.
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Creating directories ..."), m_kit.text("Abort"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  folders::SeriesOutcome outcome;
  // m_worker is set only for the run's duration, which is what runUnderWay reports; the worker's
  // cancel flag is what hooks.cancel points at.
  m_worker = &worker;
  worker.run([&] { outcome = folders::createSeries(folders::planSeries(target, s), hooks); });
  m_worker = nullptr;
  pause.end();

  // A refusal means nothing was created, so only the explorer is rebuilt and no failure boxes
  // follow.
  if (!outcome.refusal.isEmpty()) {
    common::LangMessageDlg(m_kit.text("Nothing was created: the journal cannot be written.") + u'\n' + outcome.refusal,
                           common::mtWarning, {common::mbOK}, language());
    m_explorer->rebuild();
    return;
  }
  const auto message = [this](const QString& path) {
    return m_kit.text("The directory") + u'\n' + path + u'\n' + m_kit.text("couldn`t be created !");
  };
  const qsizetype failed = outcome.failures.size();
  // Up to kListedLines failures get one box each; more go into a single box, the first ones named
  // by listed and the rest counted.
  if (failed <= common::PanelKit::kListedLines) {
    for (const common::ItemFailure& f : outcome.failures)
      common::LangMessageDlg(message(platform::displayPath(f.oldPath)), common::mtWarning, {common::mbOK}, language());
  } else {
    // Thousands of boxes in a row help nobody: the first ones named, the rest counted.
    QStringList lines;
    for (const common::ItemFailure& f : outcome.failures) lines << platform::displayPath(f.oldPath);
    common::LangMessageDlg(message(m_kit.listed(lines).join(u'\n')), common::mtWarning, {common::mbOK}, language());
  }
  // A journal stop is reported after the failures, with the journal's own error on its second
  // line.
  if (outcome.stoppedByJournal)
    common::LangMessageDlg(m_kit.text("Stopped: the journal cannot be written. The directories created before are "
                                      "on record.") +
                               u'\n' + outcome.journalError,
                           common::mtWarning, {common::mbOK}, language());
  // Reached on every path past the worker run, so the explorer shows whatever was created.
  m_explorer->rebuild();
}

}  // namespace vantorim::folders_gui
