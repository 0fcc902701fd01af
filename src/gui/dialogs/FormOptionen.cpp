/*
 * A modal, frameless options dialog with three tabs: basic settings, thumbnails and linked
 * libraries. The constructor builds the widgets and sets their texts. showOptions calls prepare,
 * which re-translates, resets the tabs and fills the controls from AppSettings, and then runs
 * exec. OK calls applyValues, which gathers every control into a copy of the settings, checks it,
 * writes it through the settings store and only then replaces AppSettings and accepts. The library
 * tab works apart from OK and Cancel: each add or remove writes the list to the folder given to
 * loadLibraryList at once and emits libraryListChanged.
 */
#include "gui/dialogs/FormOptionen.h"

#include "core/app/DllList.h"
#include "core/app/OptionValues.h"
#include "core/common/FileHelpers.h"
#include "core/rename/RenamingLibrary.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"
#include "gui/common/PaintGradient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vantorim::app {

namespace {

// The translation context that t() passes on every lookup.
const char* kContext = "TFormOptionen";

// Indexed by the same i as m_edits 0 to 2 and the folder buttons: left start folder, right start
// folder, working directory.
const char* const kFolderCaptions[3] = {"Select Left Start-Directory", "Select Right Start-Directory",
                                        "Select Working Directory"};
const char* const kFolderPrompts[3] = {"Please select the start directory:", "Please select the start directory:",
                                       "Please select the working directory:"};
// The combo box shows these texts untranslated. The selected index is stored as BorderType, so the
// order must stay as it is; fillFromSettings clamps a stored index to 0..7.
const char* const kBorderStyles[8] = {"tbBumped", "tbDoubleRaised", "tbDoubleSunken", "tbEtched",
                                      "tbFramed", "tbNone",         "tbRaised",       "tbSunken"};

QSlider* slider(QWidget* parent, int lo, int hi, int tick) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setRange(lo, hi);
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(tick);
  // The page step equals the tick interval, so PageUp/PageDown and clicks on the groove move by
  // one tick.
  s->setPageStep(tick);
  return s;
}

// The live hint of a track bar: its value (times `factor`) at the mouse.
void liveHint(QSlider* s, int factor) {
  // The slider is the connection's context, so the connection ends with it. The tooltip also
  // changes on programmatic setValue, as in fillFromSettings, but it pops up only while the slider
  // is visible. With factor 10, a value of 12 shows "120".
  QObject::connect(s, &QSlider::valueChanged, s, [s, factor](int v) {
    s->setToolTip(QString::number(v * factor));
    if (s->isVisible()) QToolTip::showText(QCursor::pos(), s->toolTip(), s);
  });
}

}  // namespace

TFormOptionen::TFormOptionen(SettingsStore store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_store(std::move(store)) {
  setObjectName(QStringLiteral("FormOptionen"));
  setModal(true);
  build();
  // Texts are set once here so the dialog is complete before its first show; prepare sets them
  // again each time it is opened.
  applyLanguage();
}

// The language is read at each call, so running applyLanguage again picks up a changed
// AppLanguage.
QString TFormOptionen::t(const char* source) const { return common::langText(AppLanguage, kContext, source); }

void TFormOptionen::paintEvent(QPaintEvent* event) {
  // The base paint runs first so the yellow frame is drawn over it, not under it.
  QDialog::paintEvent(event);
  QPainter painter(this);
  common::PaintYellowFrame(painter, rect());
}

void TFormOptionen::build() {
  // The contents sit inside the yellow frame (paintEvent), the language dialog's.
  auto* v = new QVBoxLayout(this);
  // The margins keep every child widget inside the frame that paintEvent draws, which is kFrame
  // wide.
  v->setContentsMargins(kFrame + 6, kFrame + 4, kFrame + 6, kFrame + 6);
  m_title = new QLabel(this);
  QFont bold = m_title->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  m_title->setFont(bold);
  v->addWidget(m_title);
  m_tabs = new QTabWidget(this);
  // Tabs get empty captions here; applyLanguage names them by index 0, 1, 2, so this order must
  // match.
  m_tabs->addTab(buildBasicTab(), QString());
  m_tabs->addTab(buildThumbnailTab(), QString());
  m_tabs->addTab(buildLibraryTab(), QString());
  v->addWidget(m_tabs, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_ok = new QPushButton(this);
  m_ok->setObjectName(QStringLiteral("BitBtn01"));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(this);
  m_cancel->setObjectName(QStringLiteral("BitBtn02"));
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  v->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, [this] {
    // The dialog closes only when applyValues succeeds. On a refusal it stays open, showing the
    // tab and the focus that applyValues chose.
    if (applyValues()) accept();
  });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TFormOptionen::buildBasicTab() {
  auto* page = new QWidget(m_tabs);
  page->setObjectName(QStringLiteral("TabSheetPCOBasicAdjustments"));
  auto* grid = new QGridLayout(page);
  // Rows 0 to 2 are folders with a picker button; row 3 is the log file name, the only one of the
  // four that is typed.
  for (int i = 0; i < 4; ++i) {
    m_editLabels[i] = new QLabel(page);
    m_edits[i] = new QLineEdit(page);
    m_edits[i]->setObjectName(QStringLiteral("Edit0%1").arg(i + 1));
    m_editLabels[i]->setBuddy(m_edits[i]);
    grid->addWidget(m_editLabels[i], i, 0);
    grid->addWidget(m_edits[i], i, 1);
    if (i < 3) {
      // Folders are chosen with the folder picker, not typed.
      m_edits[i]->setReadOnly(true);
      m_folderButtons[i] = new QToolButton(page);
      m_folderButtons[i]->setObjectName(QStringLiteral("SpeedButton0%1").arg(i + 1));
      m_folderButtons[i]->setText(QStringLiteral("..."));
      grid->addWidget(m_folderButtons[i], i, 2);
      // i is captured by value so each button opens the picker for its own row and its own caption
      // and prompt.
      connect(m_folderButtons[i], &QToolButton::clicked, this, [this, i] { chooseFolder(i); });
    }
  }
  m_startLabel = new QLabel(page);
  m_startValue = new QLineEdit(page);
  m_startValue->setObjectName(QStringLiteral("EditStartWert"));
  // Digits only; Backspace and the other editing keys work as usual.
  m_startValue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_startValue));
  m_startLabel->setBuddy(m_startValue);
  grid->addWidget(m_startLabel, 4, 0);
  grid->addWidget(m_startValue, 4, 1);

  auto* lower = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    auto* col = new QVBoxLayout;
    m_memoLabels[i] = new QLabel(page);
    m_memos[i] = new QPlainTextEdit(page);
    m_memos[i]->setObjectName(QStringLiteral("OptMemo%1").arg(i + 1));
    // Kept for the layout; their contents are not stored and change nothing.
    m_memos[i]->setEnabled(false);
    m_memos[i]->setMaximumHeight(90);
    // Caption on its list: the date and time groups beside make the row taller
    // than caption and list, and the room left over goes below them.
    col->addWidget(m_memoLabels[i]);
    col->addWidget(m_memos[i]);
    col->addStretch(1);
    lower->addLayout(col);
  }
  auto* formats = new QVBoxLayout;
  m_dateGroup = new QGroupBox(page);
  m_dateGroup->setObjectName(QStringLiteral("OptRadioGroup1"));
  auto* dg = new QVBoxLayout(m_dateGroup);
  m_timeGroup = new QGroupBox(page);
  m_timeGroup->setObjectName(QStringLiteral("OptRadioGroup2"));
  auto* tg = new QVBoxLayout(m_timeGroup);
  // Each radio button's parent is its group box, so date and time choices are exclusive within
  // their own group only.
  for (int i = 0; i < 2; ++i) {
    m_date[i] = new QRadioButton(m_dateGroup);
    dg->addWidget(m_date[i]);
    m_time[i] = new QRadioButton(m_timeGroup);
    tg->addWidget(m_time[i]);
  }
  formats->addWidget(m_dateGroup);
  formats->addWidget(m_timeGroup);
  lower->addLayout(formats);
  grid->addLayout(lower, 5, 0, 1, 3);
  m_showHidden = new QCheckBox(page);
  m_showHidden->setObjectName(QStringLiteral("ShowHiddenFilesAndFolders"));
  grid->addWidget(m_showHidden, 6, 0, 1, 3);
  // How long the history of runs keeps them (0: no limit).
  m_journalGroup = new QGroupBox(page);
  m_journalGroup->setObjectName(QStringLiteral("JournalLimits"));
  auto* jg = new QHBoxLayout(m_journalGroup);
  // A box's minimum of 0 shows the "No Limit" special text that applyLanguage sets. The upper
  // bounds are 36500 days and 1000000 runs.
  const auto limitBox = [this](QLabel*& label, QSpinBox*& box, const char* name, int most) {
    label = new QLabel(m_journalGroup);
    box = new QSpinBox(m_journalGroup);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, most);
    label->setBuddy(box);
  };
  limitBox(m_journalDaysLabel, m_journalDays, "JournalDays", 36500);
  limitBox(m_journalRunsLabel, m_journalRuns, "JournalRuns", 1000000);
  jg->addWidget(m_journalDaysLabel);
  jg->addWidget(m_journalDays);
  jg->addSpacing(16);
  jg->addWidget(m_journalRunsLabel);
  jg->addWidget(m_journalRuns);
  jg->addStretch(1);
  grid->addWidget(m_journalGroup, 7, 0, 1, 3);
  // Row 8 is empty; its stretch takes any extra height so the rows above keep their size.
  grid->setRowStretch(8, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* TFormOptionen::buildThumbnailTab() {
  auto* page = new QWidget(m_tabs);
  page->setObjectName(QStringLiteral("TabSheetPCOKleinbilder"));
  auto* v = new QVBoxLayout(page);

  m_popGroup = new QGroupBox(page);
  auto* pg = new QGridLayout(m_popGroup);
  m_popLeft = new QCheckBox(m_popGroup);
  m_popLeft->setObjectName(QStringLiteral("PopUpThumbLinks"));
  m_popRight = new QCheckBox(m_popGroup);
  m_popRight->setObjectName(QStringLiteral("PopUpThumbRechts"));
  m_hintSizeLabel = new QLabel(m_popGroup);
  m_hintSize = new QSpinBox(m_popGroup);
  m_hintSize->setObjectName(QStringLiteral("ThumbHintGroesse"));
  m_hintSize->setRange(50, 500);
  m_hintSizeLabel->setBuddy(m_hintSize);
  m_transparencyLabel = new QLabel(m_popGroup);
  // The 0 to 255 range fits the std::uint8_t that applyValues casts it to.
  m_transparency = slider(m_popGroup, 0, 255, 5);
  m_transparency->setObjectName(QStringLiteral("OptionenTrackBar01"));
  m_transparencyLabel->setBuddy(m_transparency);
  for (QLabel*& l : m_transparencyEnds) l = new QLabel(m_popGroup);
  pg->addWidget(m_popLeft, 0, 0);
  pg->addWidget(m_popRight, 1, 0);
  pg->addWidget(m_hintSizeLabel, 0, 1);
  pg->addWidget(m_hintSize, 0, 2);
  pg->addWidget(m_transparencyLabel, 1, 1);
  auto* tr = new QHBoxLayout;
  tr->addWidget(m_transparencyEnds[0]);
  tr->addWidget(m_transparency, 1);
  tr->addWidget(m_transparencyEnds[1]);
  pg->addLayout(tr, 1, 2, 1, 2);
  pg->setColumnStretch(3, 1);
  v->addWidget(m_popGroup);

  m_thumbGroup = new QGroupBox(page);
  auto* tgl = new QVBoxLayout(m_thumbGroup);
  m_thumbTabs = new QTabWidget(m_thumbGroup);
  tgl->addWidget(m_thumbTabs);
  v->addWidget(m_thumbGroup, 1);

  auto* thumbs = new QWidget(m_thumbTabs);
  auto* g = new QGridLayout(thumbs);
  m_highlightLabel = new QLabel(thumbs);
  m_highlight = new QComboBox(thumbs);
  m_highlight->setObjectName(QStringLiteral("ComboBoxKBVHighlight"));
  // Three empty items whose texts applyLanguage sets by index. The index is stored as
  // HighlightPics, and fillFromSettings clamps it to 0..2.
  for (int i = 0; i < 3; ++i) m_highlight->addItem(QString());
  m_borderTypeLabel = new QLabel(thumbs);
  m_borderType = new QComboBox(thumbs);
  m_borderType->setObjectName(QStringLiteral("ComboBoxBorderType"));
  for (const char* s : kBorderStyles) m_borderType->addItem(QString::fromLatin1(s));
  m_highlightLabel->setBuddy(m_highlight);
  m_borderTypeLabel->setBuddy(m_borderType);
  auto* form = new QFormLayout;
  form->addRow(m_highlightLabel, m_highlight);
  form->addRow(m_borderTypeLabel, m_borderType);
  g->addLayout(form, 0, 0);
  auto* checks = new QVBoxLayout;
  // The lambda captures thumbs and checks by reference; it is used only inside this function.
  const auto box = [&](QCheckBox*& b, const char* name) {
    b = new QCheckBox(thumbs);
    b->setObjectName(QString::fromLatin1(name));
    checks->addWidget(b);
  };
  box(m_borderPictures, "CheckBoxBorderJustForPictures");
  box(m_hideCaption, "CheckBoxHideCaption");
  box(m_details, "CheckBoxThumbnailDetails");
  box(m_detailHint, "CheckBoxDetailHint");
  box(m_smallIcon, "CheckBoxShowSmallIcon");
  box(m_xlIcons, "CheckBoxShowXLIcons");
  box(m_loadAll, "CheckBoxLoadAllThumbsAtOnce");
  g->addLayout(checks, 1, 0);
  auto* sliders = new QFormLayout;
  m_borderSize = slider(thumbs, 2, 10, 1);
  m_borderSize->setObjectName(QStringLiteral("TrackBarRandGroesse"));
  // Width and height run from 2 to 15. Their hints multiply by 10, so 15 shows as 150 pixels.
  m_thumbWidth = slider(thumbs, 2, 15, 1);
  m_thumbWidth->setObjectName(QStringLiteral("TrackBarThumbBreite"));
  m_thumbHeight = slider(thumbs, 2, 15, 1);
  m_thumbHeight->setObjectName(QStringLiteral("TrackBarThumbHoehe"));
  m_hSpacing = slider(thumbs, 0, 50, 5);
  m_hSpacing->setObjectName(QStringLiteral("TrackBarHSpacing"));
  m_vSpacing = slider(thumbs, 0, 50, 5);
  m_vSpacing->setObjectName(QStringLiteral("TrackBarVSpacing"));
  QSlider* all[5] = {m_borderSize, m_thumbWidth, m_thumbHeight, m_hSpacing, m_vSpacing};
  for (int i = 0; i < 5; ++i) {
    m_sliderLabels[i] = new QLabel(thumbs);
    m_sliderLabels[i]->setBuddy(all[i]);
    sliders->addRow(m_sliderLabels[i], all[i]);
  }
  liveHint(m_borderSize, 1);
  liveHint(m_thumbWidth, 10);  // the hint shows pixels
  liveHint(m_thumbHeight, 10);
  liveHint(m_hSpacing, 1);
  liveHint(m_vSpacing, 1);
  g->addLayout(sliders, 0, 1, 2, 1);
  g->setColumnStretch(1, 1);
  m_thumbTabs->addTab(thumbs, QString());

  auto* cache = new QWidget(m_thumbTabs);
  auto* cv = new QVBoxLayout(cache);
  m_cached = new QCheckBox(cache);
  m_cached->setObjectName(QStringLiteral("CheckBoxUseCachedThumbs"));
  m_storageGroup = new QGroupBox(cache);
  m_storageGroup->setObjectName(QStringLiteral("RadioGroupStorageType"));
  auto* sv = new QVBoxLayout(m_storageGroup);
  for (QRadioButton*& r : m_storage) {
    r = new QRadioButton(m_storageGroup);
    sv->addWidget(r);
  }
  cv->addWidget(m_cached);
  cv->addWidget(m_storageGroup);
  cv->addStretch(1);
  m_thumbTabs->addTab(cache, QString());

  // Coupled controls.
  connect(m_hideCaption, &QCheckBox::toggled, this, [this](bool on) { m_vSpacing->setValue(on ? 2 : 20); });
  // This follows only changes of state. fillFromSettings therefore also sets the enabled state
  // directly, because setChecked with an unchanged value emits no toggled.
  connect(m_cached, &QCheckBox::toggled, m_storageGroup, &QWidget::setEnabled);
  return page;
}

QWidget* TFormOptionen::buildLibraryTab() {
  auto* page = new QWidget(m_tabs);
  page->setObjectName(QStringLiteral("TabSheetPCOExternalDLL"));
  auto* g = new QGridLayout(page);
  m_linkedLabel = new QLabel(page);
  m_linked = new QListWidget(page);
  m_linked->setObjectName(QStringLiteral("ListBoxOptionen01"));
  // Extended selection lets removeLibraries delete several entries at once.
  m_linked->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorting keeps the list ordered whatever order the file had. linkedLibraries reads the rows in
  // this sorted order, so that is the order written and emitted.
  m_linked->setSortingEnabled(true);
  m_availableLabel = new QLabel(page);
  m_available = new QListWidget(page);
  m_available->setObjectName(QStringLiteral("AvailableLibraries"));
  m_linkedLabel->setBuddy(m_linked);
  m_availableLabel->setBuddy(m_available);
  m_addLib = new QPushButton(page);
  m_addLib->setObjectName(QStringLiteral("BitBtnOpt01"));
  m_removeLib = new QPushButton(page);
  m_removeLib->setObjectName(QStringLiteral("BitBtnOpt02"));
  g->addWidget(m_linkedLabel, 0, 0);
  g->addWidget(m_availableLabel, 0, 2);
  g->addWidget(m_linked, 1, 0);
  auto* mid = new QVBoxLayout;
  mid->addStretch(1);
  mid->addWidget(m_addLib);
  mid->addWidget(m_removeLib);
  mid->addStretch(1);
  g->addLayout(mid, 1, 1);
  g->addWidget(m_available, 1, 2);
  connect(m_addLib, &QPushButton::clicked, this, [this] { addLibrary(); });
  connect(m_removeLib, &QPushButton::clicked, this, [this] { removeLibraries(); });
  // A double-click in the available list does the same as the add button.
  connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { addLibrary(); });
  return page;
}

void TFormOptionen::applyLanguage() {
  m_title->setText(t("Options"));
  m_tabs->setTabText(0, t("Basic Adjustments"));
  m_tabs->setTabText(1, t("Thumbnails"));
  m_tabs->setTabText(2, t("External DLLs"));
  const char* editTexts[4] = {"Start Folder Left", "Start Folder Right", "Working Directory", "Name Of The Log File"};
  for (int i = 0; i < 4; ++i) m_editLabels[i]->setText(t(editTexts[i]));
  m_startLabel->setText(t("Constant Value For Start Value Button"));
  m_memoLabels[0]->setText(t("Your Own File Extensions"));
  m_memoLabels[1]->setText(t("Your Own Filter Masks"));
  m_dateGroup->setTitle(t("Date Format"));
  m_date[0]->setText(t("Day/Month/Year"));
  m_date[1]->setText(t("Month/Day/Year"));
  m_timeGroup->setTitle(t("Time Format"));
  m_time[0]->setText(t("24 Hours"));
  m_time[1]->setText(t("12 Hours"));
  m_showHidden->setText(t("Show Hidden Files And Folders"));
  m_journalGroup->setTitle(t("History Of Runs"));
  m_journalDaysLabel->setText(t("Keep Runs For Days"));
  m_journalRunsLabel->setText(t("Keep At Most Runs"));
  // A spin box shows its special value text when it is at its minimum, here 0.
  for (QSpinBox* box : {m_journalDays, m_journalRuns}) box->setSpecialValueText(t("No Limit"));
  m_popGroup->setTitle(t("PopUp Thumbnail Preview"));
  m_popLeft->setText(t("Left"));
  m_popRight->setText(t("Right"));
  m_hintSizeLabel->setText(t("Size [Pixel]"));
  m_transparencyLabel->setText(t("Transparency"));
  m_transparencyEnds[0]->setText(t("Transparent"));
  m_transparencyEnds[1]->setText(t("Opaque"));
  m_thumbGroup->setTitle(t("Thumbnail Preview"));
  m_thumbTabs->setTabText(0, t("Thumbnails"));
  m_thumbTabs->setTabText(1, t("Cache"));
  m_highlightLabel->setText(t("Highlight"));
  const char* highlights[3] = {"No Highlight", "Same Color", "Multi Color"};
  for (int i = 0; i < 3; ++i) m_highlight->setItemText(i, t(highlights[i]));
  m_borderTypeLabel->setText(t("Border"));
  m_borderPictures->setText(t("Border Just For Pictures"));
  m_hideCaption->setText(t("Hide Caption"));
  m_details->setText(t("Show Thumbnail With Details"));
  m_detailHint->setText(t("Show Detailed Hint"));
  m_smallIcon->setText(t("Show Small Icon"));
  m_xlIcons->setText(t("Show XL Icons (WinXP)"));
  m_loadAll->setText(t("Load All Thumbs At Once"));
  const char* sliders[5] = {"Border Size", "Width", "Height", "Horizontal Spacing", "Vertical Spacing"};
  for (int i = 0; i < 5; ++i) m_sliderLabels[i]->setText(t(sliders[i]));
  m_cached->setText(t("Use Cached Thumbs"));
  m_storageGroup->setTitle(t("Storage Location"));
  m_storage[0]->setText(t("Central"));
  m_storage[1]->setText(t("Per Folder"));
  m_linkedLabel->setText(t("Linked DLLs"));
  m_availableLabel->setText(t("Available DLLs"));
  m_addLib->setText(t("Add DLL"));
  m_removeLib->setText(t("Remove DLL"));
  m_ok->setText(t("&OK"));
  m_cancel->setText(t("&Abort"));
}

// Loads every control from AppSettings. For Datum, Zeit and StorageType, 1 checks the second
// button and any other value checks the first, so one button per group is always checked.
void TFormOptionen::fillFromSettings() {
  const Settings& s = AppSettings;
  const QString folders[3] = {s.StartverzeichnisLinks, s.StartverzeichnisRechts, s.Arbeitsverzeichnis};
  for (int i = 0; i < 3; ++i) {
    m_edits[i]->setText(folders[i]);
    m_edits[i]->setToolTip(folders[i]);
  }
  m_edits[3]->setText(s.Protokolldatei);
  m_startValue->setText(QString::number(s.Startwert));
  m_date[s.Datum == 1 ? 1 : 0]->setChecked(true);
  m_time[s.Zeit == 1 ? 1 : 0]->setChecked(true);
  m_showHidden->setChecked(s.ShowHidden);
  m_journalDays->setValue(s.JournalDays);
  m_journalRuns->setValue(s.JournalRuns);
  m_popLeft->setChecked(s.ThumbLinks);
  m_popRight->setChecked(s.ThumbRechts);
  m_hintSize->setValue(s.ThumbHintSize);
  m_transparency->setValue(s.ThumbTransparenz);
  // Clamping keeps an out-of-range stored index from leaving the combo box with no selection.
  m_highlight->setCurrentIndex(std::clamp(s.HighlightPics, 0, 2));
  m_borderType->setCurrentIndex(std::clamp(s.BorderType, 0, 7));
  m_borderPictures->setChecked(s.BorderJustForPictures);
  {
    // Filling is no user choice: the spacing keeps its stored value.
    const QSignalBlocker block(m_hideCaption);
    // Checking the box with its signal blocked keeps the coupled lambda from overwriting VSpacing,
    // which is set from the settings further down.
    m_hideCaption->setChecked(s.HideCaptions);
  }
  m_details->setChecked(s.ThumbnailDetails);
  m_detailHint->setChecked(s.DetailedHints);
  m_smallIcon->setChecked(s.ShowSmallIcon);
  m_xlIcons->setChecked(s.ShowXLIcons);
  m_loadAll->setChecked(s.LoadAllThumbsAtOnce);
  m_borderSize->setValue(s.Randgroesse);
  m_thumbWidth->setValue(s.ThumbBreite);
  m_thumbHeight->setValue(s.ThumbHoehe);
  m_hSpacing->setValue(s.HSpacing);
  m_vSpacing->setValue(s.VSpacing);
  m_cached->setChecked(s.SaveThumbnails);
  m_storageGroup->setEnabled(s.SaveThumbnails);
  m_storage[s.StorageType == 1 ? 1 : 0]->setChecked(true);
  m_available->clear();
  // The available list is rebuilt on every open, so it reflects the libraries present at that
  // moment.
  m_available->addItems(rename::availableLibraries());
}

void TFormOptionen::prepare() {
  // Texts are set before filling so that the fill's tooltips and items appear in the current
  // language. Both tab widgets return to their first page on every open.
  applyLanguage();
  m_tabs->setCurrentIndex(0);
  m_thumbTabs->setCurrentIndex(0);
  fillFromSettings();
  m_ok->setFocus();
}

int TFormOptionen::showOptions() {
  prepare();
  return exec();
}

void TFormOptionen::chooseFolder(int i) {
  QLineEdit* e = m_edits[i];
  QString folder = e->text();
  if (!folder.isEmpty()) {
    // If the drive is not ready, the field is reset to "/" and no picker is shown.
    if (!common::DriveReady(folder)) {
      e->setText(QStringLiteral("/"));
      return;
    }
    // A path that is not a directory is replaced by the nearest existing folder as the picker's
    // start. Empty text is passed on as it is.
    if (!QFileInfo(folder).isDir()) folder = common::NearestExistingFolder(folder);
  }
  const int r = common::LangSelectDirectory(folder, t(kFolderCaptions[i]), t(kFolderPrompts[i]), AppLanguage);
  // The field changes only when the picker returns mrOk with a non-empty folder; otherwise the old
  // text stays.
  if (r != common::mrOk || folder.isEmpty()) return;
  e->setText(folder);
  e->setToolTip(folder);
}

bool TFormOptionen::applyValues() {
  // The work is done on a copy, so AppSettings stays unchanged after any refusal or failed write.
  Settings s = AppSettings;
  s.StartverzeichnisLinks = withTrailingSlash(m_edits[0]->text());
  s.StartverzeichnisRechts = withTrailingSlash(m_edits[1]->text());
  s.Arbeitsverzeichnis = withTrailingSlash(m_edits[2]->text());
  s.Protokolldatei = m_edits[3]->text();
  s.Datum = m_date[1]->isChecked() ? 1 : 0;
  s.Zeit = m_time[1]->isChecked() ? 1 : 0;
  OptionProblem startProblem = OptionProblem::None;
  // The start value is parsed here but judged only after all fields are read. startProblem says
  // why parsing gave no value.
  const auto start = parseStartValue(m_startValue->text(), &startProblem);
  s.ShowHidden = m_showHidden->isChecked();
  s.JournalDays = m_journalDays->value();
  s.JournalRuns = m_journalRuns->value();
  s.ThumbLinks = m_popLeft->isChecked();
  s.ThumbRechts = m_popRight->isChecked();
  s.ThumbHintSize = m_hintSize->value();
  s.ThumbTransparenz = static_cast<std::uint8_t>(m_transparency->value());
  s.HighlightPics = m_highlight->currentIndex();
  s.BorderType = m_borderType->currentIndex();
  s.BorderJustForPictures = m_borderPictures->isChecked();
  s.HideCaptions = m_hideCaption->isChecked();
  s.ThumbnailDetails = m_details->isChecked();
  s.DetailedHints = m_detailHint->isChecked();
  s.ShowSmallIcon = m_smallIcon->isChecked();
  s.ShowXLIcons = m_xlIcons->isChecked();
  s.LoadAllThumbsAtOnce = m_loadAll->isChecked();
  s.SaveThumbnails = m_cached->isChecked();
  s.StorageType = m_storage[1]->isChecked() ? 1 : 0;
  s.Randgroesse = m_borderSize->value();
  s.ThumbBreite = m_thumbWidth->value();
  s.ThumbHoehe = m_thumbHeight->value();
  s.HSpacing = m_hSpacing->value();
  s.VSpacing = m_vSpacing->value();

  // Every value is checked before anything is written or applied.
  const auto refuse = [this](const char* text, QWidget* focus, const QString& arg = {}) {
    const QString m = t(text);
    common::LangMessageDlg(m.contains(QLatin1String("%1")) ? m.arg(arg) : m, common::mtInformation,
                           {common::mbOK}, AppLanguage);
    if (focus) focus->setFocus();
    return false;
  };
  if (!start) {
    // The first tab is shown so that the field about to receive focus is visible.
    m_tabs->setCurrentIndex(0);
    return startProblem == OptionProblem::StartValueTooLarge
               ? refuse("The start value must be a number from 0 to 2147483647.", m_startValue)
               : refuse("Please enter a start value.", m_startValue);
  }
  s.Startwert = *start;
  const OptionCheck check = checkOptionValues(s);
  switch (check.problem) {
    case OptionProblem::None: break;
    case OptionProblem::NoWorkingDirectory:
      m_tabs->setCurrentIndex(0);
      // Focus goes to the picker button because the working-directory field is read-only.
      return refuse("Please choose a working directory.", m_folderButtons[2]);
    case OptionProblem::NoLogFileName:
      m_tabs->setCurrentIndex(0);
      return refuse("Please enter the name of the log file.", m_edits[3]);
    case OptionProblem::LogFileNameWithFolder:
      m_tabs->setCurrentIndex(0);
      return refuse("The name of the log file must not contain \"/\".", m_edits[3]);
    default:
      // For any other problem the message names check.field; neither the tab nor the focus is
      // changed.
      return refuse("The value of %1 is out of range.", nullptr, check.field);
  }
  QString error;
  // A failed write shows the store's error text and keeps the dialog open, with nothing applied.
  if (!writeOptionValues(m_store, s, &error)) {
    refuse("The settings could not be stored:\n%1", nullptr, error);
    return false;
  }
  // AppSettings is replaced only after a successful write. Journal limits are applied next, and
  // the signal is emitted last, so listeners see the new settings.
  AppSettings = s;
  applyJournalLimits(s);
  emit settingsApplied();
  return true;
}

// ---------------------------------------------------------------- libraries

void TFormOptionen::loadLibraryList(const QString& workingDirectory) {
  // The folder is remembered for saveLibraryList. The list read from it is announced at once.
  m_libraryListFolder = workingDirectory;
  m_linked->clear();
  m_linked->addItems(readDllList(workingDirectory));
  emit libraryListChanged(linkedLibraries());
}

QStringList TFormOptionen::linkedLibraries() const {
  QStringList names;
  for (int i = 0; i < m_linked->count(); ++i) names << m_linked->item(i)->text();
  return names;
}

void TFormOptionen::saveLibraryList() {
  // With no folder loaded, nothing is written, but the signal still reports the current list.
  if (!m_libraryListFolder.isEmpty()) writeDllList(m_libraryListFolder, linkedLibraries());  // errors ignored
  emit libraryListChanged(linkedLibraries());
}

void TFormOptionen::addLibrary() {
  const QListWidgetItem* chosen = m_available->currentItem();
  if (!chosen) return;
  // Only the file name part is linked: an entry "/a/b/x.so" is added as "x.so", and the duplicate
  // check uses that name.
  const QString name = QFileInfo(chosen->text()).fileName();
  if (linkedLibraries().contains(name)) return;  // exact, case-sensitive
  m_linked->addItem(name);
  saveLibraryList();
}

void TFormOptionen::removeLibraries() {
  const QList<QListWidgetItem*> chosen = m_linked->selectedItems();
  if (chosen.isEmpty()) return;
  // Deleting a QListWidgetItem also takes it out of its list.
  for (QListWidgetItem* item : chosen) delete item;
  saveLibraryList();
}

// ---------------------------------------------------------------- dragging

void TFormOptionen::mousePressEvent(QMouseEvent* event) {
  // The offset is kept only for a left press. The base handlers still run, so the dialog's own
  // mouse handling goes on as usual.
  if (event->button() == Qt::LeftButton) m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TFormOptionen::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragFrom);
  QDialog::mouseMoveEvent(event);
}

}  // namespace vantorim::app
