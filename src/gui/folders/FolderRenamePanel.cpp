/*
 * Builds the folder rename panel and runs it. A mode group picks one of five option pages, and
 * every edit refreshes a linked TFilenamePreview while the preview button is down. buildList is
 * shared by the preview and the run: it turns the explorer's marks, or a folder tree when
 * recursion is on, together with params() into a FolderRenameList. RefreshPreview and
 * RenameFolders both call planRename on a request from folderRunRequest, so the preview shows the
 * same conflicts the run meets. m_busy keeps runs, undo and preview refreshes from nesting.
 */
#include "gui/folders/FolderRenamePanel.h"

#include "core/common/ErrorText.h"
#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/WorkerRun.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/common/OptionPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantorim::folders_gui {

namespace pl = common::panel_layout;
using common::PanelKit;

namespace {
const char* kContext = "TFolderRename";
}  // namespace

TFolderRename::TFolderRename(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }) {
  setObjectName(QStringLiteral("FolderRename01"));
  build();
  gui::PanelSignals* out = panelSignals();
  connect(this, &TFolderRename::OnRename, out,
          [out](bool u) { emit out->runFinished(app::UndoEvent::FolderRename, u); });
  connect(this, &TFolderRename::OnUndo, out, &gui::PanelSignals::undone);
  // The preview button's state is passed on as previewToggled.
  connect(this, &TFolderRename::OnPreviewClick, out, &gui::PanelSignals::previewToggled);
  applyLanguage();
}

TFolderRename::~TFolderRename() = default;

void TFolderRename::build() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  outer->setSpacing(pl::kSpacing);
  // The int from radio callbacks is ignored. refreshOn makes each text change of an edit rebuild
  // the preview.
  const auto refresh = [this](int) { RefreshPreview(); };
  const auto refreshOn = [this](QLineEdit* e) {
    connect(e, &QLineEdit::textChanged, this, [this] { RefreshPreview(); });
  };

  // Entry order must match the option pages added below and the FolderRule values cast in
  // params(); the callback shows page id for mode id.
  c.modeGroup = m_kit.radioGroup(this, "Options",
                                 {"Replace Symbol Series", "Insert Symbol Series", "Cut Out Symbol Series",
                                  "Upper/Lower Case", "Shorten Existing Folder Names"},
                                 1, nullptr, [this](int id) {
                                   c.options->setCurrentIndex(id);
                                   RefreshPreview();
                                 });
  m_kit.hint(c.modeGroup, "Here you can choose the desired criterion");
  auto* left = new QVBoxLayout;
  left->addWidget(c.modeGroup);
  c.recursive = new QCheckBox(this);
  m_kit.caption(c.recursive, "Search Directories Recursive");
  m_kit.hint(c.recursive, "Here you can choose whether to search the sub-directories as well");
  connect(c.recursive, &QCheckBox::toggled, this, [this] { RefreshPreview(); });
  left->addWidget(c.recursive);
  c.preview = new QPushButton(this);
  c.preview->setCheckable(true);
  m_kit.caption(c.preview, "Preview");
  m_kit.hint(c.preview, "Preview");
  connect(c.preview, &QPushButton::clicked, this, [this] { previewClicked(); });
  left->addWidget(c.preview);
  left->addStretch(1);
  outer->addLayout(left);

  c.options = new QStackedWidget(this);
  c.options->setObjectName(QStringLiteral("OptionPages"));
  outer->addWidget(c.options, 1);
  const auto page = [this](const char* name) {
    QWidget* w = PanelKit::optionPage(c.options, name);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(pl::kSpacing);
    return std::pair{w, g};
  };
  // The text and case pages are those of the file rename, in folder words.
  constexpr rename::PositionWords folderWords{"Beginning Of The Folder Names", "End Of The Folder Names"};
  {
    auto [w, g] = page("ZkErsetzen");
    const rename::ReplaceFields f = rename::addReplaceFields(m_kit, w, g);
    c.searchText = f.search;
    c.replaceText = f.replacement;
    refreshOn(c.searchText);
    refreshOn(c.replaceText);
  }
  {
    auto [w, g] = page("ZkEinsetzen");
    const rename::InsertFields f = rename::addInsertFields(
        m_kit, w, g, {"Here you can enter the sign series which shall be inserted into the directory names", folderWords},
        refresh);
    c.insertText = f.text;
    c.insertPos = f.position;
    c.insertSideGroup = f.side;
    refreshOn(c.insertText);
    refreshOn(c.insertPos);
  }
  {
    auto [w, g] = page("ZkAusschneiden");
    const rename::CutFields f =
        rename::addCutFields(m_kit, w, g, {"Number of signs to be removed", folderWords, 1}, refresh);
    c.cutCount = f.count;
    c.cutPos = f.position;
    c.cutSideGroup = f.side;
    refreshOn(c.cutCount);
    refreshOn(c.cutPos);
  }
  {
    auto [w, g] = page("GkSchreiben");
    c.caseKindGroup = rename::caseKindGroup(m_kit, w, nullptr, refresh);
    g->addWidget(c.caseKindGroup, 0, 0);
    g->setRowStretch(1, 1);
  }
  {
    auto [w, g] = page("OnKuerzen");
    // Target length for shortening, from 0 to 255.
    const auto count = m_kit.numberField(w, 0, 255, 0, true);
    c.shortenCount = count.edit;
    refreshOn(c.shortenCount);
    c.shortenSideGroup = m_kit.radioGroup(w, "Remove Digits From The",
                                          {"Beginning Of The Folder Names", "End Of The Folder Names"}, 1, nullptr,
                                          refresh);
    auto* label = m_kit.label(w, "Number Of Digits To Which The Directory Names Shall Be Shortened");
    label->setWordWrap(true);
    g->addWidget(label, 0, 0);
    g->addWidget(count.row, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(c.shortenSideGroup, 1, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setRowStretch(2, 1);
  }
}

// Puts all five radio groups back on their first option and shows page 0 before the base class
// takes the new language, so a language change also resets the chosen mode.
void TFolderRename::setLanguage(app::TLanguage value) {
  for (QGroupBox* g : {c.modeGroup, c.insertSideGroup, c.cutSideGroup, c.caseKindGroup, c.shortenSideGroup})
    PanelKit::setRadio(g, 0);
  c.options->setCurrentIndex(0);
  common::LanguageAware::setLanguage(value);
}

void TFolderRename::applyLanguage() { m_captions.apply(); }

void TFolderRename::applySettings(const app::Settings& settings) {
  setProtocolFile(settings.Protokolldatei);
  setWorkingDirectory(workingDirectoryOf(settings));
}

// Adds a missing trailing slash, so logPath() forms a path inside that folder.
void TFolderRename::setWorkingDirectory(const QString& value) {
  QString v = value;
  if (!v.endsWith(u'/')) v += u'/';
  if (v != m_workingDirectory) m_workingDirectory = v;
}

// Only the filename preview panel is linked. dynamic_cast gives null for any other widget type,
// and a null m_preview makes RefreshPreview do nothing.
void TFolderRename::linkPanel(gui::PanelId id, gui::ToolPanel* panel) {
  if (id == gui::PanelId::FilenamePreview01 && panel)
    setFilenamePreview(dynamic_cast<rename::TFilenamePreview*>(panel->widget()));
}

bool TFolderRename::previewFollowsMarks() const { return true; }

// Number fields are read with toInt, so empty or non-numeric text gives 0. Sides and case kinds
// come straight from the radio indices.
folders::FolderRenameParams TFolderRename::params() const {
  using rename::Side;
  folders::FolderRenameParams p;
  p.rule = folders::FolderRule(PanelKit::radioIndex(c.modeGroup));
  p.search = c.searchText->text();
  p.replacement = c.replaceText->text();
  p.insertText = c.insertText->text();
  p.insertPosition = c.insertPos->text().toInt();
  p.insertSide = Side(PanelKit::radioIndex(c.insertSideGroup));
  p.cutCount = c.cutCount->text().toInt();
  p.cutPosition = c.cutPos->text().toInt();
  p.cutSide = Side(PanelKit::radioIndex(c.cutSideGroup));
  p.caseKind = rename::CaseKind(PanelKit::radioIndex(c.caseKindGroup));
  p.shortenTo = c.shortenCount->text().toInt();
  p.shortenSide = Side(PanelKit::radioIndex(c.shortenSideGroup));
  return p;
}

void TFolderRename::inform(const QString& text) {
  common::LangMessageDlg(text, common::mtInformation, {common::mbOK}, language());
}

// With recursion on, the tree starts at the first marked item, or at the current folder when
// nothing is marked. Without it, only marked folders count. quiet suppresses the dialogs for
// preview use. Any error other than NothingMarked is reported as a missing replace series.
bool TFolderRename::buildList(folders::FolderRenameList& list, bool quiet) {
  if (!m_explorer) return false;
  const QList<gui::MarkedItem> marked = m_explorer->markedItems();
  folders::FolderSelection selection;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (c.recursive->isChecked()) {
    selection = folders::gatherFolderTree(marked.isEmpty() ? m_explorer->currentFolder() : marked.first().path);
  } else {
    QStringList paths;
    for (const gui::MarkedItem& m : marked)
      if (!m.isFile) paths << m.path;
    selection = folders::gatherMarkedFolders(m_explorer->currentFolder(), paths);
  }
  list = folders::applyFolderRule(selection, params());
  // The wait cursor is restored before any dialog can appear.
  QApplication::restoreOverrideCursor();
  if (list.error == folders::FolderRuleError::None) return true;
  if (quiet) return false;
  if (list.error == folders::FolderRuleError::NothingMarked) inform(m_kit.text("No folder marked yet !"));
  else inform(m_kit.text("You haven`t yet entered a\nsymbol series to be replaced !"));
  return false;
}

void TFolderRename::RefreshPreview() {
  // Returns during a run or an undo, when the preview is off, or when no explorer or preview is
  // linked.
  if (m_busy || !m_previewActive || !m_explorer || !m_preview) return;
  const QScopedValueRollback busy(m_busy, true);
  folders::FolderRenameList list;
  // Without recursion and with no marks, the preview is emptied without building a list.
  if (!c.recursive->isChecked() && m_explorer->markedItems().isEmpty()) {
    m_preview->Clear();
    return;
  }
  if (!buildList(list, true)) {
    m_preview->Clear();
    return;
  }
  // Rows whose folder cannot get its new name carry the reason.
  const auto plan = rename::planRename(folders::folderRunRequest(list, logPath()));
  QStringList oldPaths, newPaths, conflicts;
  for (const folders::FolderPreviewRow& row : folders::folderPreview(list, plan)) {
    oldPaths << row.oldPath;
    newPaths << row.finalPath;
    conflicts << row.conflict;
  }
  // A plan without conflicts hands the preview an empty list instead of one blank reason per row.
  if (!plan.hasConflicts()) conflicts.clear();
  m_preview->setFileNamesOld(oldPaths);
  m_preview->setFileNamesNew(newPaths);
  m_preview->setConflicts(conflicts);
  m_preview->Show();
}

// Reads the button state, announces it, then rebuilds or skips the preview according to the new
// state.
void TFolderRename::previewClicked() {
  m_previewActive = c.preview->isChecked();
  emit OnPreviewClick(m_previewActive);
  RefreshPreview();
}

// setChecked does not emit clicked, so previewClicked is called directly to take the same path as
// a click.
void TFolderRename::SetPreviewActive(bool value) {
  if (value == m_previewActive) return;
  c.preview->setChecked(value);
  previewClicked();
}

void TFolderRename::RenameFolders() {
  if (!m_explorer || m_busy) return;
  const QScopedValueRollback busy(m_busy, true);
  folders::FolderRenameList list;
  if (!buildList(list, false)) return;
  const QString question = m_kit.text(
      "Do you really want to rename the folders ?\nUndo is just possible\nright after action.");
  if (common::LangMessageDlg(question, common::mtWarning, {common::mbYes, common::mbNo}, language()) != common::mrYes)
    return;
  // The plan is made before the worker starts; cancel and progress hooks are added to the same
  // request afterwards.
  rename::RunRequest request = folders::folderRunRequest(list, logPath());
  const rename::RenamePlan plan = rename::planRename(request);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Renaming folders ..."), m_kit.text("Abort"));
  request.hooks.cancel = worker.cancelFlag();
  request.hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  rename::RunResult r;
  worker.run([&] { r = rename::runPlan(request, plan); });
  pause.end();
  QApplication::restoreOverrideCursor();
  // A refused run renamed nothing because its log could not be written.
  if (r.refused) {
    inform(m_kit.text("Nothing was renamed: the log cannot be written.") + u'\n' + r.logError);
    return;
  }
  // Each folder that kept its name, told after the run (the worker cannot show dialogs).
  const auto failed = [this](const QString& path) {
    return m_kit.text("Folder couldn`t be renamed.\nMaybe the folder %1\nis write protected or in use.").arg(path);
  };
  // Each of the first kNamedFailures failures gets its own dialog with its folder and reason; the
  // rest are counted in one dialog. Example: three failures beyond the limit end with "3 more
  // folders couldn`t be renamed."
  const qsizetype n = r.failures.size();
  for (qsizetype i = 0; i < std::min<qsizetype>(n, kNamedFailures); ++i) {
    const rename::RunFailure& f = r.failures[i];
    inform(failed(platform::displayPath(f.oldPath)) + u'\n' + common::errorText(f, language()));
  }
  if (n > kNamedFailures) inform(m_kit.text("%1 more folders couldn`t be renamed.").arg(n - kNamedFailures));
  // The run stopped because its log could not be written further.
  if (r.stoppedByLog) inform(rename::messageText(rename::Message::RunStoppedByLog, r.logError));
  emit OnRename(r.undoPossible);
  RefreshPreview();
}

// Restores names from the log on the worker, with the explorer paused and a wait cursor showing.
void TFolderRename::UndoRename() {
  if (m_busy) return;
  const QScopedValueRollback busy(m_busy, true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Restoring names ..."), m_kit.text("Abort"));
  const QString log = logPath();
  rename::UndoResult undone;
  worker.run([&] { undone = rename::undoRename(log); });
  pause.end();
  QApplication::restoreOverrideCursor();
  // All back: nothing to say. Otherwise the user learns what did not come back.
  if (const QString report = rename::undoReport(undone); !report.isEmpty()) inform(report);
  emit OnUndo();
}

}  // namespace vantorim::folders_gui
