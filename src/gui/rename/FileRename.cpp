#include "gui/rename/FileRename.h"

#include "core/common/LogCategories.h"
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
#include "gui/common/GuiHelpers.h"
#include "gui/common/UpDownLong.h"
#include "gui/common/WorkerRun.h"
#include "gui/rename/FileList.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/rename/FunctionsLayer.h"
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
const char* const kBuiltInExtensions[] = {"*.bak", "*.doc", "*.exe", "*.gif", "*.htm", "*.html",
                                          "*.jpeg", "*.jpg", "*.mp3", "*.mpeg", "*.mpg", "*.pas",
                                          "*.res", "*.tmp", "*.txt", "*.vqf", "*.zip"};

using common::PanelKit;
namespace pl = common::panel_layout;

// The text of a masked field with every character at its place: text() drops
// the blanks and shifts what follows, so read the shown text, blanks as spaces.
QString fixedPositionText(const QLineEdit* edit) {
  if (edit->inputMask().isEmpty()) return edit->text();
  QString shown = edit->displayText();
  return shown.replace(u'_', u' ');
}

QList<MarkedItem> marksOf(const gui::ExplorerInterface& list) {
  QList<MarkedItem> out;
  for (const gui::MarkedItem& m : list.markedItems()) out.append({m.path, !m.isFile});
  return out;
}

// A grid for an option page or a part of one.
QGridLayout* pageGrid(QWidget* w) {
  auto* g = new QGridLayout(w);
  g->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  g->setSpacing(pl::kSpacing);
  return g;
}

// An edit wide enough for `sample` in its own font.
void fitWidthTo(QLineEdit* e, const QString& sample) {
  const QFontMetrics fm(e->font());
  e->setMinimumWidth(fm.horizontalAdvance(sample) + 4 * fm.averageCharWidth());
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
  c.layerPages->addWidget(buildGeneralLayer());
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

QWidget* TFileRename::buildGeneralLayer() {
  auto* layer = new QWidget(this);
  m_generalLayer = layer;
  auto* h = new QHBoxLayout(layer);
  h->setContentsMargins(2, 2, 2, 2);
  // The mode list scrolls when the tool area is lower than its twelve items.
  m_modeScroll = new QScrollArea(layer);
  m_modeScroll->setWidgetResizable(true);
  m_modeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_modeScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  static const char* const modeNames[kGeneralModeCount] = {
      "Number Index", "Character Index", "Complete Existing Filename", "Replace Symbol Series",
      "Insert Symbol Series", "Cut Out Symbol Series", "Upper/Lower Case", "Shorten Existing Filename",
      "Change File Extension", "Date / Time", "External Renaming Function", "Date Taken (EXIF)"};
  c.modeGroup = m_kit.radioGroup(nullptr, "Options",
                                 {modeNames[0], modeNames[1], modeNames[2], modeNames[3], modeNames[4], modeNames[5],
                                  modeNames[6], modeNames[7], modeNames[8], modeNames[9], modeNames[10],
                                  modeNames[11]},
                                 1, nullptr, [this](int id) { modeChanged(id); });
  c.modes = c.modeGroup->findChildren<QRadioButton*>();
  m_kit.hint(c.modeGroup, "Here you can choose the desired criterion");
  m_modeScroll->setWidget(c.modeGroup);
  m_modeScroll->setMinimumWidth(c.modeGroup->minimumSizeHint().width() +
                                m_modeScroll->verticalScrollBar()->sizeHint().width() + 4);
  h->addWidget(m_modeScroll, 1);
  c.options = new QStackedWidget(layer);
  c.options->setObjectName(QStringLiteral("OptionPages"));
  h->addWidget(c.options);
  buildOptionPages();
  return layer;
}

void TFileRename::buildOptionPages() {
  auto refreshOn = [this](QLineEdit* e) { connect(e, &QLineEdit::textChanged, this, [this] { RefreshPreview(); }); };
  auto refresh = [this](int) { RefreshPreview(); };
  // A page whose content sits in a part that may move next to another page.
  auto page = [this](const char* name) {
    QWidget* p = PanelKit::optionPage(c.options, name);
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    return p;
  };
  auto part = [](QWidget* pageWidget) {
    auto* w = new QWidget(pageWidget);
    static_cast<QHBoxLayout*>(pageWidget->layout())->addWidget(w, 1);
    return w;
  };

  // Stammname 1
  m_panelStamm1 = part(page("Stammname 1"));
  {
    QGridLayout* f = pageGrid(m_panelStamm1);
    c.baseName = m_kit.edit(m_panelStamm1, "Here you can enter the main name of the files to be renamed");
    refreshOn(c.baseName);
    f->addWidget(m_kit.label(m_panelStamm1, "Main Name"), 0, 0);
    f->addWidget(c.baseName, 0, 1, 1, 2);
    const auto digits = m_kit.numberField(m_panelStamm1, 1, 9, 1, true, "Number of positions (1-9)");
    c.digits = digits.edit;
    c.digitsUpDown = digits.upDown;
    refreshOn(c.digits);
    f->addWidget(m_kit.label(m_panelStamm1, "Number Of Positions"), 1, 0);
    f->addWidget(digits.row, 1, 1);
    const auto start = m_kit.numberField(m_panelStamm1, 0, 999999999, 0, false, "Startvalue");
    c.startValue = start.edit;
    c.startUpDown = start.upDown;
    refreshOn(c.startValue);
    f->addWidget(m_kit.label(m_panelStamm1, "Startvalue Decimal"), 2, 0);
    f->addWidget(start.row, 2, 1);
    auto* buttons = new QHBoxLayout;
    c.presetButton = m_kit.toolButton(m_panelStamm1, "Set startvalue to preselected value");
    c.presetButton->setText("S");
    c.continueButton = m_kit.toolButton(m_panelStamm1, "Set startvalue to last number ending +1");
    c.continueButton->setText("+1");
    buttons->addWidget(c.presetButton);
    buttons->addWidget(c.continueButton);
    buttons->addStretch(1);
    f->addLayout(buttons, 2, 2);
    const auto step = m_kit.numberField(m_panelStamm1, 1, 1000, 1, false, "Increment");
    c.step = step.edit;
    c.stepUpDown = step.upDown;
    refreshOn(c.step);
    f->addWidget(m_kit.label(m_panelStamm1, "Increment"), 3, 0);
    f->addWidget(step.row, 3, 1);
    c.startLetters = m_kit.edit(m_panelStamm1, "Number of characters must match the number of positions");
    c.startLetters->setText("a");
    fitWidthTo(c.startLetters, QStringLiteral("aaaaaaaaa"));
    refreshOn(c.startLetters);
    f->addWidget(m_kit.label(m_panelStamm1, "Startvalue Characters"), 4, 0);
    f->addWidget(c.startLetters, 4, 1);
    c.moreButton = m_kit.toolButton(m_panelStamm1, "Additional options", Qt::RightArrow);
    f->addWidget(c.moreButton, 4, 2, Qt::AlignRight);
    f->setRowStretch(5, 1);
    f->setColumnStretch(2, 1);
    connect(c.presetButton, &QToolButton::clicked, this, [this] { c.startUpDown->setPosition(m_startConst); });
    connect(c.continueButton, &QToolButton::clicked, this,
            [this] { c.startUpDown->setPosition(static_cast<std::int32_t>(m_ruleState.lastNumber + 1)); });
    connect(c.moreButton, &QToolButton::clicked, this, [this] { c.options->setCurrentIndex(pgStammname2); });
  }
  // Stammname 2
  m_panelStamm2 = part(page("Stammname 2"));
  {
    QGridLayout* v = pageGrid(m_panelStamm2);
    c.extCaseGroup = m_kit.radioGroup(m_panelStamm2, "File Extension:", {"Do Not Change", "Upper Case", "Lower Case"},
                                      1, nullptr, refresh);
    c.indexPlaceGroup = m_kit.radioGroup(m_panelStamm2, "Insert Index", {"At The End", "At The Beginning"}, 2, nullptr,
                                         refresh);
    c.completeGroup = m_kit.radioGroup(m_panelStamm2, "Existing Filenames",
                                       {"Main Name + Existing Filename", "Number Index + Existing Filename"}, 1,
                                       nullptr, refresh);
    c.completeGroup->setVisible(false);
    c.backButton = m_kit.toolButton(m_panelStamm2, "Back", Qt::LeftArrow);
    v->addWidget(c.extCaseGroup, 0, 0);
    v->addWidget(c.backButton, 0, 1, Qt::AlignTop);
    v->addWidget(c.indexPlaceGroup, 1, 0, 1, 2);
    v->addWidget(c.completeGroup, 2, 0, 1, 2);
    v->setRowStretch(3, 1);
    connect(c.backButton, &QToolButton::clicked, this, [this] { c.options->setCurrentIndex(pgStammname1); });
  }
  // Zeichenkette
  {
    QWidget* w = part(page("Zeichenkette"));
    QGridLayout* f = pageGrid(w);
    c.searchText = m_kit.edit(w, "Here you can enter the symbol series to be replaced.");
    c.replaceText = m_kit.edit(w, "Here you can enter the new symbol series.");
    refreshOn(c.replaceText);
    f->addWidget(m_kit.label(w, "Symbol Series"), 0, 0);
    f->addWidget(c.searchText, 0, 1);
    f->addWidget(m_kit.label(w, "Replace Through"), 1, 0);
    f->addWidget(c.replaceText, 1, 1);
    f->setRowStretch(2, 1);
  }
  // Zeichenkette einsetzen
  {
    QWidget* w = part(page("Zeichenkette einsetzen"));
    QGridLayout* f = pageGrid(w);
    c.insertText = m_kit.edit(w, "Here you can insert the sign series which shall be inserted into the filenames.");
    const auto pos = m_kit.numberField(w, 0, 255, 0, true, "Position where the sign series shall be inserted.");
    c.insertPos = pos.edit;
    refreshOn(c.insertPos);
    c.insertSideGroup = m_kit.radioGroup(w, "Position From The", {"Beginning Of The Filenames", "End Of The Filenames"},
                                         1, nullptr, refresh);
    m_kit.hint(c.insertSideGroup, "Position where the sign series shall be inserted.");
    f->addWidget(m_kit.label(w, "Sign Series To Be Inserted"), 0, 0);
    f->addWidget(c.insertText, 0, 1);
    f->addWidget(m_kit.label(w, "Position"), 1, 0);
    f->addWidget(pos.row, 1, 1, Qt::AlignLeft);
    f->addWidget(c.insertSideGroup, 2, 0, 1, 2);
    f->setRowStretch(3, 1);
  }
  // Zeichenkette ausschneiden
  {
    QWidget* w = part(page("Zeichenkette ausschneiden"));
    QGridLayout* f = pageGrid(w);
    const auto count = m_kit.numberField(w, 0, 255, 0, true, "Number Of Signs To Be Removed");
    c.cutCount = count.edit;
    const auto pos = m_kit.numberField(w, 0, 255, 0, true, "Position where the signs shall be removed");
    c.cutPos = pos.edit;
    refreshOn(c.cutPos);
    c.cutSideGroup = m_kit.radioGroup(w, "Position From The", {"Beginning Of The Filenames", "End Of The Filenames"},
                                      1, nullptr, refresh);
    m_kit.hint(c.cutSideGroup, "Position where the sign series shall be inserted.");
    f->addWidget(m_kit.label(w, "Number Of Signs To Be Removed", "Number Of Signs To Be Removed"), 0, 0);
    f->addWidget(count.row, 0, 1, Qt::AlignLeft);
    f->addWidget(m_kit.label(w, "Position"), 1, 0);
    f->addWidget(pos.row, 1, 1, Qt::AlignLeft);
    f->addWidget(c.cutSideGroup, 2, 0, 1, 2);
    f->setRowStretch(3, 1);
  }
  // Schreibung
  {
    QWidget* w = part(page("Schreibung"));
    QGridLayout* g = pageGrid(w);
    c.caseKindGroup = m_kit.radioGroup(
        w, "Upper/Lower Case", {"Capitalize", "Upper Word Beginnings", "Upper Case", "Lower Case", "Invert Cases"}, 1,
        "TFileRename.CaseKind", refresh);
    m_kit.hint(c.caseKindGroup, "Here you can choose which modification shall be undertaken");
    c.caseTargetGroup = m_kit.radioGroup(w, "Employ To", {"Filename", "File Type", "Both"}, 1, nullptr, refresh);
    g->addWidget(c.caseKindGroup, 0, 0);
    g->addWidget(c.caseTargetGroup, 0, 1, Qt::AlignTop);
    g->setRowStretch(1, 1);
  }
  // Namenkuerzen
  {
    QWidget* w = part(page("Namenkuerzen"));
    QGridLayout* g = pageGrid(w);
    QLabel* l = m_kit.label(w, "Number of digits which shall be removed from the filenames");
    l->setWordWrap(true);
    const auto count = m_kit.numberField(
        w, 0, 255, 0, true, "Here you can adjust the number of digits which shall be removed from the filenames");
    c.shortenCount = count.edit;
    refreshOn(c.shortenCount);
    // Same English items as the insert and cut sides, other German ones.
    c.shortenSideGroup = m_kit.radioGroup(w, "Remove Digits From The",
                                          {"Beginning Of The Filenames", "End Of The Filenames"}, 1,
                                          "TFileRename.ShortenSide", refresh);
    c.shortenKindGroup = m_kit.radioGroup(w, "Filenames", {"Shorten", "Shorten to x signs", "Convert to 8.3 - Format"},
                                          1, nullptr, [this](int id) {
                                            c.shortenTargetGroup->setVisible(id == 1);
                                            RefreshPreview();
                                          });
    c.shortenTargetGroup = m_kit.radioGroup(w, "Employ To", {"Name", "Name+Ending"}, 1, nullptr, refresh);
    c.shortenTargetGroup->setVisible(false);
    g->addWidget(l, 0, 0);
    g->addWidget(count.row, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(c.shortenSideGroup, 1, 0, 1, 2);
    g->addWidget(c.shortenKindGroup, 2, 0);
    g->addWidget(c.shortenTargetGroup, 2, 1, Qt::AlignTop);
    g->setRowStretch(3, 1);
  }
  // Dateiendung
  {
    QWidget* w = part(page("Dateiendung"));
    QGridLayout* f = pageGrid(w);
    c.oldExt = new QComboBox(w);
    c.newExt = new QComboBox(w);
    for (QComboBox* box : {c.oldExt, c.newExt}) {
      box->setEditable(true);
      box->setInsertPolicy(QComboBox::NoInsert);  // typed text selects, it is not added
      connect(box, &QComboBox::currentTextChanged, this, [this] { RefreshPreview(); });
    }
    c.allExt = new QCheckBox(w);
    m_kit.caption(c.allExt, "Change file extension of all marked files");
    connect(c.allExt, &QCheckBox::toggled, this, [this] { RefreshPreview(); });
    QLabel* oldLabel = m_kit.label(w, "Old File Extension");
    QLabel* newLabel = m_kit.label(w, "New File Extension");
    oldLabel->setBuddy(c.oldExt);
    newLabel->setBuddy(c.newExt);
    f->addWidget(oldLabel, 0, 0);
    f->addWidget(c.oldExt, 0, 1);
    f->addWidget(newLabel, 1, 0);
    f->addWidget(c.newExt, 1, 1);
    f->addWidget(c.allExt, 2, 0, 1, 2);
    f->setRowStretch(3, 1);
    fillExtensionBoxes();
  }
  // DatumZeit01
  m_panelDatum1 = part(page("DatumZeit01"));
  {
    QGridLayout* g = pageGrid(m_panelDatum1);
    c.dateSourceGroup = m_kit.radioGroup(m_panelDatum1, "Values To Use", {"Creation Date/Time", "Own Values"}, 2);
    c.dateLabel = m_kit.label(m_panelDatum1, "Date");
    c.date = m_kit.edit(m_panelDatum1);
    c.timeLabel = m_kit.label(m_panelDatum1, "Time");
    c.time = m_kit.edit(m_panelDatum1);
    refreshOn(c.date);
    refreshOn(c.time);
    c.date->setMaxLength(10);
    c.time->setMaxLength(8);
    fitWidthTo(c.date, QStringLiteral("00/00/0000"));
    fitWidthTo(c.time, QStringLiteral("00.00.00"));
    c.dateLabel->setBuddy(c.date);
    c.timeLabel->setBuddy(c.time);
    for (QWidget* x : std::initializer_list<QWidget*>{c.dateLabel, c.date, c.timeLabel, c.time}) x->setVisible(false);
    c.placementGroup = m_kit.radioGroup(m_panelDatum1, "Date / Time",
                                        {"Insert Before Existing File Names", "Insert Behind Existing File Names"}, 1,
                                        nullptr, refresh);
    c.arrangementGroup = m_kit.radioGroup(m_panelDatum1, "Arrangement", {"Date", "Date + Time", "Time", "Time + Date"},
                                          2, nullptr, refresh);
    c.formatButton = m_kit.toolButton(m_panelDatum1, "Date Format", Qt::RightArrow);
    auto* own = new QGridLayout;
    own->addWidget(c.dateLabel, 0, 0);
    own->addWidget(c.date, 0, 1);
    own->addWidget(c.timeLabel, 1, 0);
    own->addWidget(c.time, 1, 1);
    own->setRowStretch(2, 1);
    g->addWidget(c.dateSourceGroup, 0, 0);
    g->addLayout(own, 0, 1, 1, 2);
    g->addWidget(c.placementGroup, 1, 0, 1, 3);
    g->addWidget(c.arrangementGroup, 2, 0, 1, 2);
    g->addWidget(c.formatButton, 2, 2, Qt::AlignRight | Qt::AlignBottom);
    g->setRowStretch(3, 1);
    g->setColumnStretch(2, 1);
    connect(PanelKit::buttonsOf(c.dateSourceGroup), &QButtonGroup::idToggled, this, [this](int id, bool on) {
      if (!on) return;
      const bool own = id == 1;
      for (QWidget* x : std::initializer_list<QWidget*>{c.dateLabel, c.date, c.timeLabel, c.time}) x->setVisible(own);
      if (own) {
        // Delphi-style masks "!99/99/0000" and "!90.00.00": 9 optional, 0 required digit.
        c.date->setInputMask("00/00/9999;_");
        c.time->setInputMask("09.99.99;_");
        c.date->clear();
        c.time->clear();
      }
      RefreshPreview();
    });
    connect(c.formatButton, &QToolButton::clicked, this, [this] { c.options->setCurrentIndex(pgDatumZeit02); });
  }
  // DatumZeit02
  m_panelDatum2 = part(page("DatumZeit02"));
  {
    QGridLayout* g = pageGrid(m_panelDatum2);
    c.dateOrderGroup = m_kit.radioGroup(m_panelDatum2, "Date Format", {"DD.MM.YYYY", "MM.DD.YYYY", "YYYY.MM.DD"}, 1,
                                        nullptr, refresh);
    c.formatBackButton = m_kit.toolButton(m_panelDatum2, "Back", Qt::LeftArrow);
    g->addWidget(c.dateOrderGroup, 0, 0);
    g->addWidget(c.formatBackButton, 0, 1, Qt::AlignTop);
    g->setRowStretch(1, 1);
    connect(c.formatBackButton, &QToolButton::clicked, this, [this] { c.options->setCurrentIndex(pgDatumZeit01); });
  }
  // ExterneUmbenenung: the linked libraries and the chosen one's description.
  {
    QWidget* w = part(page("ExterneUmbenenung"));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
    m_libraryPage = new TLibraryPage(w);
    c.libraryBox = m_libraryPage->libraryBox();
    m_kit.hint(c.libraryBox, "External Renaming Function");
    connect(m_libraryPage, &TLibraryPage::libraryChanged, this, [this] { RefreshPreview(); });
    v->addWidget(m_libraryPage);
  }
  // Aufnahmedatum: names from the time a photo was taken.
  {
    QWidget* w = part(page("Aufnahmedatum"));
    QGridLayout* g = pageGrid(w);
    c.takenPattern = m_kit.edit(w, "{YYYY} {YY} {MM} {DD} {hh} {mm} {ss}: date and time taken; {sub}: sub-seconds; "
                                   "{make}, {model}: camera; {n}, {nn}, {nnn}: counter in time order");
    c.takenPattern->setText(TakenParams{}.pattern);
    fitWidthTo(c.takenPattern, QStringLiteral("{YYYY}-{MM}-{DD}_{hh}{mm}{ss}"));
    refreshOn(c.takenPattern);
    QLabel* patternLabel = m_kit.label(w, "Name Pattern");
    patternLabel->setBuddy(c.takenPattern);
    g->addWidget(patternLabel, 0, 0);
    g->addWidget(c.takenPattern, 0, 1);
    QLabel* correctionsLabel = m_kit.label(w, "Clock Corrections");
    c.takenCorrections = new QPlainTextEdit(w);
    c.takenCorrections->setTabChangesFocus(true);
    c.takenCorrections->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_kit.hint(c.takenCorrections, "One camera a line: its model and the shift of its clock, e.g. "
                                   "Canon EOS 40D +00:03:12");
    c.takenCorrections->setPlaceholderText(QStringLiteral("Canon EOS 40D +00:03:12"));
    c.takenCorrections->setMinimumHeight(QFontMetrics(c.takenCorrections->font()).lineSpacing() * 3 + 8);
    correctionsLabel->setBuddy(c.takenCorrections);
    connect(c.takenCorrections, &QPlainTextEdit::textChanged, this, [this] { RefreshPreview(); });
    g->addWidget(correctionsLabel, 1, 0, Qt::AlignTop);
    g->addWidget(c.takenCorrections, 1, 1);
    c.takenFallbackGroup = m_kit.radioGroup(w, "Files Without Date Taken", {"Use File Time", "Leave Unchanged"}, 2,
                                            nullptr, refresh);
    g->addWidget(c.takenFallbackGroup, 2, 0, 1, 2);
    g->setRowStretch(1, 1);
    g->setColumnStretch(1, 1);
  }
}

void TFileRename::fillExtensionBoxes() {
  QStringList items;
  for (const char* e : kBuiltInExtensions) items << QString::fromUtf8(e);
  items << m_additionalExt;
  items.sort(Qt::CaseInsensitive);
  for (QComboBox* box : {c.oldExt, c.newExt}) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
  }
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
  fillExtensionBoxes();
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
  static const int pageOfMode[kGeneralModeCount] = {pgStammname1, pgStammname1, pgStammname1, pgZeichenkette,
                                                    pgEinsetzen,  pgAusschneiden, pgSchreibung, pgNamenkuerzen,
                                                    pgDateiendung, pgDatumZeit01, pgExtern, pgAufnahme};
  c.options->setCurrentIndex(pageOfMode[m]);
  if (m_modeScroll && m >= 0 && m < c.modes.size()) m_modeScroll->ensureWidgetVisible(c.modes[m]);
  const bool counter = m <= 1;
  if (m <= 2) {
    c.baseName->setEnabled(true);
    if (c.baseName->isVisible()) c.baseName->setFocus();
    c.digits->setEnabled(m != 2);
    c.digitsUpDown->setEnabled(m != 2);
    for (QWidget* w : std::initializer_list<QWidget*>{c.startValue, c.startUpDown, c.step, c.stepUpDown,
                                                      c.presetButton, c.continueButton})
      w->setEnabled(m == 0);
    c.startLetters->setEnabled(m == 1);
    c.indexPlaceGroup->setVisible(m != 2);
    c.completeGroup->setVisible(m == 2);
    const bool was = m_refreshing;
    m_refreshing = true;
    setRadio(m == 2 ? c.completeGroup : c.indexPlaceGroup, 0);
    m_refreshing = was;
  }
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
  if (m == 3) {
    const QSignalBlocker b1(c.searchText), b2(c.replaceText);
    c.searchText->clear();
    c.replaceText->clear();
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

GeneralParams TFileRename::params() const {
  GeneralParams p;
  p.mode = static_cast<GeneralMode>(mode());
  p.logicalSorting = c.logicalSorting->isChecked();
  p.baseName = c.baseName->text();
  p.digits = c.digits->text().toInt();
  p.startValue = c.startValue->text();
  p.step = c.step->text().toInt();
  p.startLetters = c.startLetters->text();
  p.extensionCase = optionFromIndex<ExtensionCase>(radioIndex(c.extCaseGroup));
  p.indexPlace = optionFromIndex<IndexPlace>(radioIndex(c.indexPlaceGroup));
  p.completeVariant = optionFromIndex<CompleteVariant>(radioIndex(c.completeGroup));
  p.searchText = c.searchText->text();
  p.replacement = c.replaceText->text();
  p.insertText = c.insertText->text();
  p.insertPosition = c.insertPos->text().toInt();
  p.insertSide = optionFromIndex<Side>(radioIndex(c.insertSideGroup));
  p.cutCount = c.cutCount->text().toInt();
  p.cutPosition = c.cutPos->text().toInt();
  p.cutSide = optionFromIndex<Side>(radioIndex(c.cutSideGroup));
  p.caseKind = optionFromIndex<CaseKind>(radioIndex(c.caseKindGroup));
  p.caseTarget = optionFromIndex<CasePart>(radioIndex(c.caseTargetGroup));
  p.shortenCount = c.shortenCount->text().toInt();
  p.shortenSide = optionFromIndex<Side>(radioIndex(c.shortenSideGroup));
  p.shortenKind = optionFromIndex<ShortenKind>(radioIndex(c.shortenKindGroup));
  p.shortenTarget = optionFromIndex<ShortenPart>(radioIndex(c.shortenTargetGroup));
  p.oldExtension = c.oldExt->currentText();
  p.newExtension = c.newExt->currentText();
  p.changeAllExtensions = c.allExt->isChecked();
  p.dateSource = optionFromIndex<DateSource>(radioIndex(c.dateSourceGroup));
  p.ownDate = fixedPositionText(c.date);
  p.ownTime = fixedPositionText(c.time);
  p.dateFormat = m_dateFormat;
  p.datePlacement = optionFromIndex<DatePlacement>(radioIndex(c.placementGroup));
  p.dateArrangement = optionFromIndex<DateArrangement>(radioIndex(c.arrangementGroup));
  p.dateOrder = optionFromIndex<DateOrder>(radioIndex(c.dateOrderGroup));
  p.takenOrder = c.takenOrder->isEnabled() && c.takenOrder->isChecked();
  p.taken.pattern = c.takenPattern->text();
  p.taken.fallback = optionFromIndex<TakenFallback>(radioIndex(c.takenFallbackGroup));
  for (const QString& line : c.takenCorrections->toPlainText().split(u'\n'))
    if (const auto correction = parseTimeCorrection(line)) p.taken.corrections << *correction;
  return p;
}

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

bool TFileRename::buildNames(NameLists& lists, bool& cleared, const Placement& place) {
  m_takenSources.clear();
  if (!gather(lists, cleared)) return false;
  if (cleared) return true;
  if (m_layer == 1) return applyFunctions(lists, place);
  if (m_layer == 2 || m_layer == 3) return applyTagRule(lists, place);
  if (m_layer != 0) {
    inform(Message::UnsupportedMode);
    return false;
  }
  if (mode() == static_cast<int>(GeneralMode::External)) return applyLibrary(lists, place);
  if (mode() == static_cast<int>(GeneralMode::TakenDate)) return applyTakenDate(lists, place);
  const GeneralParams p = params();
  if (p.takenOrder) {
    QList<TimeCorrection> corrections;
    if (!takenCorrections(corrections)) return false;
    // The pictures' tags are read off the UI thread while the window goes on.
    RuleOutcome r;
    {
      const QScopedValueRollback reading(m_readingNames, true);
      common::runOffUiThread([&] { r = applyGeneralRule(p, place, lists, m_ruleState); }, {});
    }
    if (r.message != Message::None) inform(r.message, r.messageArg);
    return !r.aborted();
  }
  const RuleOutcome r = applyGeneralRule(p, place, lists, m_ruleState);
  if (r.message != Message::None) inform(r.message, r.messageArg);
  return !r.aborted();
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

bool TFileRename::applyTakenDate(NameLists& lists, const Placement& place) {
  TakenParams taken = params().taken;
  if (!takenCorrections(taken.corrections)) return false;
  TakenOutcome r;
  {
    const QScopedValueRollback reading(m_readingNames, true);
    common::runOffUiThread([&] { r = applyTakenDateRule(taken, place, lists); }, {});
  }
  if (r.message != Message::None) inform(r.message, r.messageArg);
  if (r.aborted()) return false;
  m_takenSources = r.sources;
  return true;
}

bool TFileRename::applyFunctions(NameLists& lists, const Placement& place) {
  const FunctionOutcome r = applyFunctionRule(m_functionsLayer->expression(), place, lists);
  if (r.targetMessage != Message::None) {
    inform(r.targetMessage);
    return false;
  }
  if (r.error != FunctionError::None) {
    const QString t = common::langText(language(), "vantorim::rename", functionMessageSource(r.error));
    // A number that does not convert is the conversion error: an error box.
    const auto type = r.error == FunctionError::InvalidInteger ? common::mtError : common::mtInformation;
    informText(t.contains(QLatin1String("%1")) ? t.arg(r.errorArg) : t, type);
    return false;
  }
  return true;
}

bool TFileRename::applyTagRule(NameLists& lists, const Placement& place) {
  // The tags or fonts of a folder of thousands of files take long to read
  // (seconds from a cold disk): they are read off the UI thread while the
  // window goes on.
  const bool mp3 = m_layer == 2;
  const Mp3NameForm form = m_mp3Layer->nameForm();
  const QString unknown = m_mp3Layer->unknownText();
  TagRuleOutcome r;
  {
    const QScopedValueRollback reading(m_readingNames, true);
    // A run's names and its handling of equal names come from the same layer.
    const bool holdLayer = m_busy && c.layerTabs->isEnabled();
    if (holdLayer) c.layerTabs->setEnabled(false);
    common::runOffUiThread(
        [&] { r = mp3 ? applyMp3Rule(form, place, lists, unknown) : applyTtfRule(place, lists); }, {});
    if (holdLayer) c.layerTabs->setEnabled(true);
  }
  if (r.targetMessage != Message::None) {
    inform(r.targetMessage);
    return false;
  }
  if (!r.openError.isEmpty()) {
    // Nothing is renamed when a font cannot be read.
    informText(r.openError, common::mtError);
    return false;
  }
  return true;
}

void TFileRename::SetSelectedFile(const QString& path) {
  m_selectedFile = path;
  if (m_layer == 2) m_mp3Layer->showFile(path);
  if (m_layer == 3) m_ttfLayer->showFont(path);
}

RunRequest TFileRename::runRequest(const NameLists& lists, const Placement& place) const {
  RunRequest req = runRequestFor(lists, place, logPath());
  req.makeNamesUnique = m_layer == 2;  // equal tags give "_1", "_2", ...
  return req;
}

bool TFileRename::applyLibrary(NameLists& lists, const Placement& place) {
  const LibraryOutcome r = applyLibraryRule(m_libraryPage->library(), place, lists);
  if (r.aborted()) {
    inform(r.targetMessage);
    return false;
  }
  if (r.error != LibraryError::None) {
    // Every name stays as it is and the operation goes on.
    const QString t = common::langText(language(), "vantorim::rename", libraryMessageSource(r.error));
    informText(t.contains(QLatin1String("%1")) ? t.arg(r.errorArg) : t, common::mtWarning);
    return true;
  }
  // Files the library gave no usable name keep theirs; a run reports each one.
  if (m_busy)
    for (const common::ItemFailure& f : r.failures) inform(Message::RenameFailed, f.oldPath);
  return true;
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
    qCWarning(lcRename) << "run refused:" << plan.conflicts << "conflicts";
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

// ---------------------------------------------------------------- MP3 tags and artist folders

QStringList TFileRename::gatherForTags() {
  NameLists lists;
  bool cleared = false;
  if (!gather(lists, cleared)) return {};
  if (cleared || lists.oldPaths.isEmpty()) inform(Message::NoFileMarked);
  return cleared ? QStringList() : lists.oldPaths.toStringList();
}

void TFileRename::WriteTags() {
  if (!m_explorer || !m_tagAdjustments || m_busy || m_refreshing) return;
  const QScopedValueRollback busy(m_busy, true);
  const auto tell = [this](const char* source) {
    common::LangMessageDlg(text(kContext, source), common::mtInformation, {common::mbOK}, language());
  };
  const auto askLater = [this](const char* source) {
    return common::LangMessageDlg(text(kContext, source), common::mtConfirmation, {common::mbYes, common::mbNo},
                                  language()) == common::mrYes;
  };
  const int mode = m_tagAdjustments->writeMode();
  const NameToTags fromNames = m_tagAdjustments->nameToTags();
  if (mode == 1) {
    switch (checkNameToTag(fromNames.codes, fromNames.cutOff)) {
      case TagWriteCheck::NoCutOffSign: return tell("You haven`t entered a cut-off sign yet !");
      case TagWriteCheck::FieldsUndefined: return tell("You haven`t selected the content for all data fields yet !");
      default: break;
    }
    if (fromNames.genre.isEmpty() && askLater("You haven`t selected a genre yet !\nDo you want to retrieve that now ?"))
      return;
    if (fromNames.comment.isEmpty() &&
        askLater("You haven`t entered a comment yet !\nDo you want to retrieve that now ?"))
      return;
  }
  const QStringList files = gatherForTags();
  if (files.isEmpty()) return;
  const AlbumTags album = m_tagAdjustments->albumTags();
  if (mode == 0) {
    if (album.titles.size() < files.size()) return tell("There are not enough titles\nin the title list !");
    if (album.artistList && album.artists.size() < files.size())
      return tell("There are not enough artists\nin the artist list !");
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  common::WorkerRun worker(this, text(kContext, "Writing ID3 tags ..."), text(kContext, "Abort"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();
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
  if (const Message m = checkTarget(place, targetDirectory); m != Message::None) {
    inform(m);
    return;
  }
  const QStringList files = gatherForTags();
  if (files.isEmpty()) return;
  const bool copy = place.mode == TargetMode::Copy;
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
  if (r.logRefused) {
    inform(Message::LogRefused, r.logError);
    return;
  }
  // A file that could not be sorted stays where it was; it is told, not hidden.
  for (const common::ItemFailure& f : r.failures) inform(Message::RenameFailed, f.oldPath);
  if (r.stoppedByLog) inform(Message::RunStoppedByLog, r.logError);
  else if (!copy && !r.logWritten) inform(Message::LogNotWritten, log);
  emit OnSort(!copy && r.undoPossible);
}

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
  emit OnUndo();
}

// ---------------------------------------------------------------- layout

void TFileRename::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

// On a wide panel the second pages of the counter and date modes stand next to
// their first pages; on a narrow one they sit behind arrow buttons.
void TFileRename::applyLayout() {
  const bool wide = width() >= kWideFrom;
  if (wide == m_wide) return;
  m_wide = wide;
  QWidget* page1 = c.options->widget(pgStammname1);
  QWidget* page2 = c.options->widget(pgStammname2);
  QWidget* date1 = c.options->widget(pgDatumZeit01);
  QWidget* date2 = c.options->widget(pgDatumZeit02);
  static_cast<QHBoxLayout*>((wide ? page1 : page2)->layout())->addWidget(m_panelStamm2, 1);
  static_cast<QHBoxLayout*>((wide ? date1 : date2)->layout())->addWidget(m_panelDatum2, 1);
  for (QWidget* b : std::initializer_list<QWidget*>{c.moreButton, c.backButton, c.formatButton, c.formatBackButton})
    b->setVisible(!wide);
  if (wide && c.options->currentIndex() == pgStammname2) c.options->setCurrentIndex(pgStammname1);
  if (wide && c.options->currentIndex() == pgDatumZeit02) c.options->setCurrentIndex(pgDatumZeit01);
}

}  // namespace vantorim::rename
