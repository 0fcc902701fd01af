#include "gui/rename/FileRename.h"

#include "core/common/OperationLog.h"
#include "core/common/StepPaths.h"
#include "core/fileops/ArtistSort.h"
#include "core/platform/NativePath.h"
#include "core/rename/Mp3TagWrite.h"
#include "core/rename/NameFunctions.h"
#include "core/rename/RenameRun.h"
#include "core/rename/RenamingLibrary.h"
#include "core/rename/TagRules.h"
#include "gui/common/DialogService.h"
#include "gui/common/GuiLogCategories.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/UpDownLong.h"
#include "gui/common/WorkerRun.h"
#include "gui/rename/FileList.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/rename/FunctionsLayer.h"
#include "gui/rename/GeneralLayer.h"
#include "gui/rename/MP3TagAdjustments.h"
#include "gui/rename/Mp3Layer.h"
#include "gui/rename/TtfLayer.h"
#include "gui/rename/LibraryPage.h"
#include "gui/common/ExplorerInterface.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QFontMetrics>
#include <QGridLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace vantorim::rename {

namespace {

const char* kContext = "TFileRename";

// Below this width the second option pages sit behind arrow buttons; from it
// on they stand next to the first.
constexpr int kWideFrom = 1070;

const char* const kLayerFilters[4] = {"*.*", "*.*", "*.mp3|*.mp+", "*.ttf"};
using common::PanelKit;
namespace pl = common::panel_layout;

QList<MarkedItem> marksOf(const gui::ExplorerInterface& list) {
  QList<MarkedItem> out;
  for (const gui::MarkedItem& m : list.markedItems()) out.append({m.path, !m.isFile});
  return out;
}

}  // namespace

int TFileRename::radioIndex(const QGroupBox* group) { return PanelKit::radioIndex(group); }

void TFileRename::setRadio(QGroupBox* group, int index) { PanelKit::setRadio(group, index); }

TFileRename::TFileRename(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }) {
  build();
  applyLanguage();
  modeChanged(mode());
  setRenameLayers(m_layers | 0x100);  // force the first application
  gui::PanelSignals* out = panelSignals();
  connect(this, &TFileRename::OnRename, out, [out](bool u) { emit out->runFinished(app::UndoEvent::FileRename, u); });
  connect(this, &TFileRename::OnSort, out, [out](bool u) { emit out->runFinished(app::UndoEvent::FileRenameSort, u); });
  connect(this, &TFileRename::OnUndo, out, &gui::PanelSignals::undone);
  connect(this, &TFileRename::OnPreviewClick, out, &gui::PanelSignals::previewToggled);
  connect(this, &TFileRename::OnID3TagsClick, out, &gui::PanelSignals::id3TagsToggled);
  connect(this, &TFileRename::OnUseFileListClick, out, &gui::PanelSignals::fileListToggled);
  connect(this, &TFileRename::OnPageControlChange, out, &gui::PanelSignals::filterWanted);
}

TFileRename::~TFileRename() = default;

// ---------------------------------------------------------------- building

void TFileRename::build() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  c.layerTabs = new QTabBar(this);
  c.layerTabs->setExpanding(false);  // tabs as wide as their captions, as the other tool pages
  c.layerTabs->setDrawBase(false);
  for (int i = 0; i < 4; ++i) c.layerTabs->addTab(QString());
  c.layerPages = new QStackedWidget(this);
  c.layerPages->setObjectName(QStringLiteral("RenameLayers"));
  m_general = new TGeneralLayer(c, m_kit, c.layerPages);
  m_libraryPage = m_general->libraryPage();
  c.layerPages->addWidget(m_general);
  connect(m_general, &TGeneralLayer::modeChosen, this, [this](int m) { modeChanged(m); });
  connect(m_general, &TGeneralLayer::optionsChanged, this, [this] { RefreshPreview(); });
  connect(m_general, &TGeneralLayer::presetWanted, this, [this] { c.startUpDown->setPosition(m_startConst); });
  connect(m_general, &TGeneralLayer::continueWanted, this,
          [this] { c.startUpDown->setPosition(static_cast<std::int32_t>(m_ruleState.lastNumber + 1)); });
  m_functionsLayer = new TFunctionsLayer(c.layerPages);
  c.layerPages->addWidget(m_functionsLayer);
  m_mp3Layer = new TMp3Layer(c.layerPages);
  c.layerPages->addWidget(m_mp3Layer);
  m_ttfLayer = new TTtfLayer(c.layerPages);
  c.layerPages->addWidget(m_ttfLayer);
  connect(m_mp3Layer, &TMp3Layer::nameFormChanged, this, [this] { RefreshPreview(); });
  connect(m_mp3Layer, &TMp3Layer::writeClicked, this, &TFileRename::WriteTags);
  connect(m_mp3Layer, &TMp3Layer::sortClicked, this, &TFileRename::SortFiles);
  connect(m_mp3Layer, &TMp3Layer::settingsToggled, this, &TFileRename::SetID3TagsActive);
  left->addWidget(c.layerTabs);
  left->addWidget(c.layerPages, 1);
  outer->addLayout(left, 1);
  m_strip = buildCommonStrip();
  outer->addWidget(m_strip);
  connect(c.layerTabs, &QTabBar::currentChanged, this, [this](int i) { layerChanged(i); });
}

QWidget* TFileRename::buildCommonStrip() {
  auto* strip = new QWidget(this);
  strip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* v = new QVBoxLayout(strip);
  v->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  v->setSpacing(pl::kRadioSpacing);

  c.targetGroup = m_kit.radioGroup(strip, "Rename files",
                                   {"", "and move to destination directory", "and copy to destination directory"}, 1,
                                   nullptr, [this](int) { RefreshPreview(); });
  c.targetModes = c.targetGroup->findChildren<QRadioButton*>();
  // The first choice has no caption of its own: it renames in place.
  m_kit.hint(c.targetModes[0], "Rename in the same directory");
  v->addWidget(c.targetGroup);

  auto* dirRow = new QHBoxLayout;
  auto* icon = new QLabel(strip);
  icon->setPixmap(QIcon::fromTheme("folder").pixmap(16, 16));
  dirRow->addWidget(icon);
  dirRow->addWidget(m_kit.label(strip, "Destination Directory"), 1);
  v->addLayout(dirRow);
  const PanelKit::TargetFolderField target = m_kit.targetFolderField(strip, [this] { chooseTargetDirectory(); });
  c.targetDir = target.edit;
  m_balloon = target.balloon;
  c.targetDir->setObjectName("EditZielverzeichnis");
  m_kit.hint(c.targetDir, "Set destination directory. Please click !!!");
  v->addWidget(c.targetDir);

  c.recursive = new QCheckBox(strip);
  m_kit.caption(c.recursive, "Search Directories Recursive");
  m_kit.hint(c.recursive, "Here you can choose whether to search the sub-directories as well");
  c.useFileList = new QCheckBox(strip);
  m_kit.caption(c.useFileList, "File List");
  c.logicalSorting = new QCheckBox(strip);
  c.logicalSorting->setVisible(false);
  c.logicalSorting->setEnabled(false);
  m_kit.caption(c.logicalSorting, "Logical Sorting");
  m_kit.hint(c.logicalSorting, "Logical sorting after the first number within the file name.");
  c.takenOrder = new QCheckBox(strip);
  c.takenOrder->setEnabled(false);
  m_kit.caption(c.takenOrder, "Order By Date Taken");
  m_kit.hint(c.takenOrder, "Number the files in the order their photos were taken (EXIF, with the clock corrections "
                           "of the date taken mode)");
  c.preview = new QPushButton(strip);
  c.preview->setCheckable(true);
  // The pressed state must be plain to see: the preview stays on until released.
  c.preview->setStyleSheet(QStringLiteral("QPushButton:checked { background: palette(highlight); "
                                          "color: palette(highlighted-text); border: 1px solid palette(dark); "
                                          "border-radius: 3px; padding: 3px; }"));
  m_kit.caption(c.preview, "Preview");
  m_kit.hint(c.preview, "Preview");
  for (QWidget* w : std::initializer_list<QWidget*>{c.recursive, c.useFileList, c.logicalSorting, c.takenOrder, c.preview})
    v->addWidget(w);
  v->addStretch(1);
  connect(c.recursive, &QCheckBox::clicked, this, [this] { recursiveClicked(); });
  connect(c.useFileList, &QCheckBox::clicked, this, [this] { useFileListClicked(); });
  connect(c.logicalSorting, &QCheckBox::toggled, this, [this](bool on) {
    if (on) c.takenOrder->setChecked(false);  // one order at a time
    RefreshPreview();
  });
  connect(c.takenOrder, &QCheckBox::toggled, this, [this](bool on) {
    if (on) c.logicalSorting->setChecked(false);
    RefreshPreview();
  });
  connect(c.preview, &QPushButton::clicked, this, [this] { previewClicked(); });
  return strip;
}

// ---------------------------------------------------------------- properties

void TFileRename::setWorkingDirectory(const QString& value) {
  QString v = value;
  if (!v.endsWith('/')) v += '/';
  if (v != m_workingDirectory) m_workingDirectory = v;
}

void TFileRename::setFileExtFilter(const QString& value) {
  if (value == m_fileExtFilter) return;
  m_fileExtFilter = value;
  m_patterns = splitFilePatterns(value);
}

void TFileRename::setAdditionalFileExt(const QStringList& value) {
  m_additionalExt = value;
  m_general->fillExtensionBoxes(m_additionalExt);
}

void TFileRename::setDllList(const QStringList& value) {
  m_dllList = value;
  m_libraryPage->setLibraries(value);
}

void TFileRename::setLogicalSorting(bool value) {
  if (value == m_logicalSortingOffered) return;
  m_logicalSortingOffered = value;
  if (!value) c.logicalSorting->setChecked(false);
  c.logicalSorting->setVisible(value);
  c.logicalSorting->setEnabled(false);  // the next choice of mode 0 or 1 enables it
}

void TFileRename::setRenameLayers(TSetRenameLayers value) {
  const bool force = value & 0x100;
  value &= kAllRenameLayers;
  if (!force && value == m_layers) return;
  m_layers = value;
  // Tab index -> member: 0 general, 1 functions, 2 MP3, 3 TTF.
  const TSetRenameLayers member[4] = {rlGeneral, rlFunctions, rlMP3, rlTTF};
  for (int i = 0; i < 4; ++i) c.layerTabs->setTabVisible(i, (m_layers & member[i]) != 0);
  if (!(m_layers & member[m_layer]))
    for (int i = 0; i < 4; ++i)
      if (m_layers & member[i]) {
        c.layerTabs->setCurrentIndex(i);
        break;
      }
}

// ---------------------------------------------------------------- language

// Captions only: every option, the mode and the page stay as the user left them.
void TFileRename::applyLanguage() {
  const QSignalBlocker blockTabs(c.layerTabs);
  const char* tabs[4] = {"General", "Functions", "MP3", "TTF"};
  for (int i = 0; i < 4; ++i) c.layerTabs->setTabText(i, text(kContext, tabs[i]));
  m_captions.apply();
  m_functionsLayer->setLanguage(language());
  m_mp3Layer->setLanguage(language());
  m_ttfLayer->setLanguage(language());
  m_libraryPage->setLanguage(language());
}

// ---------------------------------------------------------------- reactions

int TFileRename::mode() const { return radioIndex(c.modeGroup); }

void TFileRename::setMode(int m) {
  if (m < 0 || m >= kGeneralModeCount) return;
  // Choosing the mode already chosen still applies its rules (the recursive
  // box of modes 0-2, the page), which another layer may have changed.
  if (m == mode())
    modeChanged(m);
  else
    c.modes[m]->setChecked(true);
}

void TFileRename::modeChanged(int m) {
  m_general->showMode(m);
  const bool counter = m <= 1;
  c.logicalSorting->setEnabled(counter && m_logicalSortingOffered);
  c.takenOrder->setEnabled(counter);
  if (m <= 2) {
    c.recursive->setChecked(false);
    m_recursive = false;
    c.recursive->setEnabled(false);
  } else if (m == 5) {
    c.recursive->setEnabled(false);  // keeps its checked state
  } else {
    c.recursive->setEnabled(true);
  }
  RefreshPreview();
}

void TFileRename::setCurrentLayer(int layer) { c.layerTabs->setCurrentIndex(layer); }

void TFileRename::layerChanged(int layer) {
  if (layer < 0 || layer > 3) return;
  c.layerPages->setCurrentIndex(layer);
  m_layer = layer;
  if (layer != 2 && m_id3Active) SetID3TagsActive(false);
  if (layer == 0) {
    setMode(0);
    c.useFileList->setEnabled(true);
  } else {
    c.recursive->setEnabled(true);
    c.recursive->setChecked(false);
    m_recursive = false;
    c.logicalSorting->setEnabled(false);
    c.useFileList->setEnabled(false);
    c.useFileList->setChecked(false);
    m_useFileList = false;
    SetSelectedFile(m_selectedFile);
  }
  emit OnPageControlChange(QString::fromUtf8(kLayerFilters[layer]));
}

void TFileRename::useFileListClicked() {
  m_useFileList = c.useFileList->isChecked();
  if (m_useFileList && c.recursive->isChecked()) {
    c.recursive->setChecked(false);
    m_recursive = false;
  }
  RefreshPreview();
  emit OnUseFileListClick(m_useFileList);
}

void TFileRename::recursiveClicked() {
  m_recursive = c.recursive->isChecked();
  if (m_recursive && c.useFileList->isChecked()) {
    c.useFileList->setChecked(false);
    useFileListClicked();
  }
  RefreshPreview();
}

void TFileRename::previewClicked() {
  m_previewActive = c.preview->isChecked();
  if (m_fileList && m_useFileList) RefreshPreview();
  emit OnPreviewClick(m_previewActive);
  // Asked for with the button, the message of the options also comes as a box, once.
  if (m_previewActive && m_preview && !m_preview->message().isEmpty() && !m_liveText.isEmpty())
    common::LangMessageDlg(m_liveText, m_liveType, {common::mbOK}, language());
}

void TFileRename::SetPreviewActive(bool value) {
  if (value == m_previewActive) return;
  c.preview->setChecked(value);
  previewClicked();
}

void TFileRename::SetUseFileList(bool value) {
  if (value == m_useFileList) return;
  c.useFileList->setChecked(value);
  useFileListClicked();
}

void TFileRename::SetID3TagsActive(bool value) {
  if (value == m_id3Active) return;
  m_id3Active = value;
  m_mp3Layer->setSettingsPressed(value);
  c.preview->setEnabled(!value);
  emit OnID3TagsClick(value);
}

bool TFileRename::RecursiveSearch() const { return c.recursive->isChecked(); }

void TFileRename::applySettings(const app::Settings& settings) {
  setProtocolFile(settings.Protokolldatei);
  setStartConst(settings.Startwert);
  setWorkingDirectory(workingDirectoryOf(settings));
  // Only the values 0 and 1 change the format.
  if (settings.Datum == 0 || settings.Datum == 1) setDateFormat(settings.dateFormat());
}

QList<app::UndoEvent> TFileRename::undoableRuns() const {
  return {app::UndoEvent::FileRename, app::UndoEvent::FileRenameSort};
}

void TFileRename::undoRun(app::UndoEvent event) {
  if (event == app::UndoEvent::FileRenameSort) UndoSort();
  else UndoRename();
}

void TFileRename::linkPanel(gui::PanelId id, gui::ToolPanel* panel) {
  if (id == gui::PanelId::FileList01 && panel) {
    if (auto* list = dynamic_cast<TFileList*>(panel->widget())) {
      const QPointer<TFileList> guarded(list);
      setFileList([guarded] { return guarded ? guarded->entries() : QStringList(); });
    }
  }
  if (id == gui::PanelId::FilenamePreview01 && panel)
    setFilenamePreview(dynamic_cast<TFilenamePreview*>(panel->widget()));
  if (id == gui::PanelId::MP3TagAdjustments && panel)
    setTagAdjustments(dynamic_cast<TMP3TagAdjustments*>(panel->widget()));
}

void TFileRename::chooseTargetDirectory() {
  common::SelectFolderForEdit(c.targetDir, language());
  RefreshPreview();
}

// ---------------------------------------------------------------- names, run, undo

GeneralParams TFileRename::params() const { return m_general->params(m_dateFormat); }

Placement TFileRename::placement() const {
  return {static_cast<TargetMode>(radioIndex(c.targetGroup)), c.targetDir->text()};
}

QString TFileRename::msg(Message message, const QString& arg) const {
  const QString t = common::langText(language(), "vantorim::rename", messageSourceText(message));
  return t.contains(QLatin1String("%1")) ? t.arg(arg) : t;
}

void TFileRename::inform(Message message, const QString& arg) {
  // A number that does not convert is the conversion error: an error box.
  informText(msg(message, arg), message == Message::InvalidInteger ? common::mtError : common::mtInformation);
}

void TFileRename::informText(const QString& text, common::TMsgDlgType type) {
  if (m_liveRefresh) {
    // A box per keystroke or per step of a counter cannot be used.
    if (m_liveText.isEmpty()) {
      m_liveText = text;
      m_liveType = type;
    }
    return;
  }
  common::LangMessageDlg(text, type, {common::mbOK}, language());
}

bool TFileRename::gather(NameLists& lists, bool& cleared) {
  cleared = false;
  GatherRequest req;
  if (c.useFileList->isChecked()) {
    req.source = GatherSource::FileList;
    req.fileListAttached = static_cast<bool>(m_fileList);
    if (m_fileList) req.fileList = m_fileList();
  } else if (c.recursive->isChecked()) {
    req.source = GatherSource::Recursive;
    req.currentFolder = m_explorer ? m_explorer->currentFolder() : QString();
    req.patterns = m_patterns;
    // Repaint once per folder; clicks and keys wait until the names are built.
    req.pump = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    if (m_explorer) req.marked = marksOf(*m_explorer);
    req.previewActive = m_previewActive;
  }
  GatherResult g = gatherFiles(req);
  if (req.source == GatherSource::Recursive) QApplication::restoreOverrideCursor();
  if (!g.ok) {
    if (g.message != Message::None) inform(g.message);
    return false;
  }
  if (g.clearPreview) {
    cleared = true;
    return true;
  }
  lists = std::move(g.lists);
  return true;
}

RenameRecipe TFileRename::recipe(const Placement& place) const {
  RenameRecipe r;
  r.placement = place;
  switch (m_layer) {
    case 1:
      r.kind = RuleKind::Functions;
      r.functions = m_functionsLayer->expression();
      break;
    case 2:
      r.kind = RuleKind::Mp3;
      r.mp3Form = m_mp3Layer->nameForm();
      r.unknownArtist = m_mp3Layer->unknownText();
      break;
    case 3: r.kind = RuleKind::TrueType; break;
    default:
      r.general = params();
      r.library = m_libraryPage->library();
      break;
  }
  return r;
}

bool TFileRename::buildNames(NameLists& lists, bool& cleared, const Placement& place) {
  m_takenSources.clear();
  if (!gather(lists, cleared)) return false;
  if (cleared) return true;
  if (m_layer < 0 || m_layer > 3) {
    inform(Message::UnsupportedMode);
    return false;
  }
  RenameRecipe r = recipe(place);
  const RuleKind kind = r.effectiveKind();
  if (kind == RuleKind::General && (r.general.mode == GeneralMode::TakenDate || r.general.takenOrder) &&
      !takenCorrections(r.general.taken.corrections))
    return false;
  RecipeHooks hooks;
  hooks.state = &m_ruleState;
  RecipeOutcome out;
  if (r.readsFiles()) {
    // Tags, fonts and the times pictures were taken take long to read for
    // thousands of files (seconds from a cold disk): they are read off the
    // UI thread while the window goes on.
    const QScopedValueRollback reading(m_readingNames, true);
    // A run's names and its handling of equal names come from the same layer.
    const bool holdLayer = m_busy && c.layerTabs->isEnabled() && (kind == RuleKind::Mp3 || kind == RuleKind::TrueType);
    if (holdLayer) c.layerTabs->setEnabled(false);
    common::runOffUiThread([&] { out = rename::buildNames(r, lists, hooks); }, {});
    if (holdLayer) c.layerTabs->setEnabled(true);
  } else {
    out = rename::buildNames(r, lists, hooks);
  }
  return reportNames(out);
}

bool TFileRename::takenCorrections(QList<TimeCorrection>& out) {
  out.clear();
  for (const QString& line : c.takenCorrections->toPlainText().split(u'\n')) {
    if (line.trimmed().isEmpty()) continue;
    const auto correction = parseTimeCorrection(line);
    if (!correction) {
      inform(Message::InvalidCorrection, line.trimmed());
      return false;
    }
    out << *correction;
  }
  return true;
}

bool TFileRename::reportNames(const RecipeOutcome& r) {
  if (isAbort(r.message)) {
    inform(r.message, r.messageArg);
    return false;
  }
  if (r.functionError != FunctionError::None) {
    const QString t = common::langText(language(), "vantorim::rename", functionMessageSource(r.functionError));
    // A number that does not convert is the conversion error: an error box.
    const auto type = r.functionError == FunctionError::InvalidInteger ? common::mtError : common::mtInformation;
    informText(t.contains(QLatin1String("%1")) ? t.arg(r.functionArg) : t, type);
    return false;
  }
  if (!r.openError.isEmpty()) {
    // Nothing is renamed when a font cannot be read.
    informText(r.openError, common::mtError);
    return false;
  }
  if (r.message != Message::None) inform(r.message, r.messageArg);
  if (r.libraryError != LibraryError::None) {
    // Every name stays as it is and the operation goes on.
    const QString t = common::langText(language(), "vantorim::rename", libraryMessageSource(r.libraryError));
    informText(t.contains(QLatin1String("%1")) ? t.arg(r.libraryArg) : t, common::mtWarning);
    return true;
  }
  // Files the library gave no usable name keep theirs; a run reports each one.
  if (m_busy)
    for (const common::ItemFailure& f : r.failures) inform(Message::RenameFailed, f.oldPath);
  m_takenSources = r.sources;
  return true;
}

void TFileRename::SetSelectedFile(const QString& path) {
  m_selectedFile = path;
  if (m_layer == 2) m_mp3Layer->showFile(path);
  if (m_layer == 3) m_ttfLayer->showFont(path);
}

RunRequest TFileRename::runRequest(const NameLists& lists, const Placement& place) const {
  RunRequest req = runRequestFor(lists, place, logPath());
  req.makeNamesUnique = recipe(place).makesNamesUnique();  // equal tags give "_1", "_2", ...
  return req;
}

void TFileRename::RefreshPreview() {
  // Asked for while names are read or a refresh waits for its plan: the
  // preview is refreshed once more when they are done.
  if (m_readingNames || m_planning) {
    m_refreshAgain = true;
    return;
  }
  do {
    m_refreshAgain = false;
    refreshPreviewOnce();
  } while (m_refreshAgain);
}

void TFileRename::refreshPreviewOnce() {
  // Never while a run or an undo changes the files the preview would read.
  if (m_refreshing || m_busy || !m_previewActive || !m_explorer) return;
  const QScopedValueRollback refreshing(m_refreshing, true);
  const QScopedValueRollback live(m_liveRefresh, true);
  m_liveText.clear();
  const bool nothingMarked = !c.useFileList->isChecked() && !c.recursive->isChecked() && m_explorer->markedItems().isEmpty();
  if (nothingMarked) {
    if (m_preview) {
      m_preview->Clear();
      m_preview->clearMessage();
    }
    return;
  }
  NameLists lists;
  bool cleared = false;
  const Placement place = placement();
  const bool built = buildNames(lists, cleared, place);
  if (!m_preview) return;
  if (!m_liveText.isEmpty()) {
    // The names of the last good options are gone: the grid shows nothing old.
    m_preview->showMessage(m_liveText);
  } else if (!built || cleared) {
    m_preview->Clear();
    m_preview->clearMessage();
  } else {
    // The rows whose new name cannot be had are marked with the reason. The
    // plan looks at every target on the disk: for many files it is made off
    // the UI thread while the window goes on.
    RenamePlan plan;
    const RunRequest request = runRequest(lists, place);
    if (lists.oldPaths.size() < kPlanOffUiThreadFrom) {
      plan = planRename(request);
    } else {
      const QScopedValueRollback planning(m_planning, true);
      common::runOffUiThread([&] { plan = planRename(request); }, {});
      if (m_refreshAgain || !m_preview) return;  // the marks or options changed meanwhile: planned again
    }
    QStringList conflicts;
    if (plan.hasConflicts()) {
      conflicts.reserve(plan.entries.size());
      for (qsizetype i = 0; i < plan.entries.size(); ++i)
        conflicts << (plan.entries.isConflict(i) ? plan.entries.reason(i) : QString());
    }
    // The MP3 layer's plan gives equal names "_1", "_2": the preview shows those.
    QStringList newPaths = lists.newPaths.toStringList();
    for (qsizetype i = 0; i < plan.entries.size() && i < newPaths.size(); ++i)
      newPaths[i] = plan.entries.newPaths.at(i);
    m_preview->setFileNamesNew(newPaths);
    m_preview->setFileNamesOld(lists.oldPaths.toStringList());
    m_preview->setConflicts(conflicts);
    // The taken-date mode says per row where the name came from.
    QStringList sources;
    if (m_takenSources.size() == lists.oldPaths.size()) {
      sources.reserve(m_takenSources.size());
      for (const NameSource source : m_takenSources)
        sources << common::langText(language(), "vantorim::rename", nameSourceSourceText(source));
    }
    m_preview->setSources(sources);
    m_preview->Show();
  }
}

void TFileRename::RenameFiles() {
  // A run requested while a run, an undo or a preview refresh is under way
  // (from a message box's event loop) is refused.
  if (!m_explorer || m_busy || m_refreshing) return;
  const QScopedValueRollback busy(m_busy, true);
  NameLists lists;
  bool cleared = false;
  const Placement place = placement();
  if (!buildNames(lists, cleared, place)) return;
  if (cleared || lists.oldPaths.isEmpty()) {
    // Nothing to rename: the log keeps the last run's undo data.
    if (m_preview) m_preview->Clear();
    inform(Message::NoFileMarked);
    return;
  }
  RunRequest req = runRequest(lists, place);
  // Planned before the question: a run with conflicts is refused, nothing changes.
  // The plan looks at every target on the disk: for many files it is made off
  // the UI thread (m_busy keeps other runs and refreshes out meanwhile).
  RenamePlan plan;
  if (lists.oldPaths.size() < kPlanOffUiThreadFrom) plan = planRename(req);
  else common::runOffUiThread([&] { plan = planRename(req); }, {});
  if (plan.hasConflicts()) {
    qCWarning(vantorim::gui::lcGuiRename) << "run refused:" << plan.conflicts << "conflicts";
    inform(Message::RunConflicts, QString::number(plan.conflicts));
    return;
  }
  const TargetMode mode = place.mode;
  const QString question = msg(mode == TargetMode::Copy ? Message::QuestionNotUndoable : Message::QuestionUndoable);
  if (common::LangMessageDlg(question, common::mtWarning, {common::mbYes, common::mbNo}, language()) != common::mrYes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The list neither follows the renames nor repaints until the end, then is rebuilt once.
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, text("TFileRename", "Renaming files ..."), text("TFileRename", "Abort"));
  m_worker = &worker;
  req.hooks.cancel = worker.cancelFlag();
  req.hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  RunResult r;
  worker.run([&] { r = runPlan(req, plan); });
  m_worker = nullptr;
  if (mode != TargetMode::Copy && !r.log.isEmpty() && pause.list()) {
    // The list is read once at the end, with the marked files under their new names.
    QStringList marks;
    for (const gui::MarkedItem& m : pause.list()->markedItems()) marks << m.path;
    pause.list()->setMarkedPaths(common::pathsAfterSteps(marks, r.log));
  }
  pause.end();  // the outermost end rebuilds the list once
  QApplication::restoreOverrideCursor();
  if (r.refused) {
    inform(Message::LogRefused, r.logError);
    return;
  }
  // Failures are told after the run: the worker cannot show dialogs.
  for (const RunFailure& f : r.failures) inform(Message::RenameFailed, f.oldPath);
  if (r.stoppedByLog) inform(Message::RunStoppedByLog, r.logError);
  else if (!r.logWritten && mode != TargetMode::Copy) inform(Message::LogNotWritten, logPath());
  emit OnRename(r.undoPossible);
}

void TFileRename::UndoRename() {
  if (m_busy || m_refreshing) return;
  const QScopedValueRollback busy(m_busy, true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, text("TFileRename", "Restoring names ..."), text("TFileRename", "Abort"));
  const QString log = logPath();
  UndoResult undone;
  worker.run([&] { undone = undoRename(log); });
  if (undone.restored > 0 && pause.list()) {
    // The list is read once at the end, with the restored files marked.
    QStringList marks;
    marks.reserve(undone.restoredPairs.size());
    for (auto p = undone.restoredPairs.crbegin(); p != undone.restoredPairs.crend(); ++p) marks << p->before;
    pause.list()->setMarkedPaths(marks);
  }
  pause.end();
  QApplication::restoreOverrideCursor();
  // All back: nothing to say. Otherwise the user learns what did not come back.
  if (const QString report = undoReport(undone); !report.isEmpty()) informText(report, common::mtWarning);
  emit OnUndo();
}

// ---------------------------------------------------------------- layout

void TFileRename::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

void TFileRename::applyLayout() {
  const bool wide = width() >= kWideFrom;
  if (wide == m_wide) return;
  m_wide = wide;
  m_general->setWide(wide);
}

}  // namespace vantorim::rename
