/*
 * Builds the general layer: a scrollable radio list of the twelve modes beside a stack of option
 * pages, all stored in the shared TRenameControls. Each page is an empty row made by page(), and
 * its content is a part() placed in that row. setWide can then move the second counter and date
 * parts beside their first ones. Edits and radio choices emit optionsChanged, and the mode buttons
 * emit modeChosen. showMode switches the page and enables the fields of a mode, and params reads
 * every control back into GeneralParams.
 */
#include "gui/rename/GeneralLayer.h"

#include "gui/common/UpDownLong.h"
#include "gui/rename/LibraryPage.h"
#include "gui/common/OptionPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantorim::rename {

namespace {

using common::PanelKit;
namespace pl = common::panel_layout;

// Always offered in both extension boxes. fillExtensionBoxes adds further ones and sorts the whole
// list.
const char* const kBuiltInExtensions[] = {"*.bak", "*.doc", "*.exe", "*.gif", "*.htm", "*.html",
                                          "*.jpeg", "*.jpg", "*.mp3", "*.mpeg", "*.mpg", "*.pas",
                                          "*.res", "*.tmp", "*.txt", "*.vqf", "*.zip"};

// The words of the position groups of the file rename.
constexpr PositionWords kFileWords{"Beginning Of The Filenames", "End Of The Filenames"};

// The text of a masked field with every character at its place: text() drops
// the blanks and shifts what follows, so read the shown text, blanks as spaces.
QString fixedPositionText(const QLineEdit* edit) {
  // An unmasked field has no blanks to lose, so its text is returned as typed.
  if (edit->inputMask().isEmpty()) return edit->text();
  // Suppose the time mask "09.99.99;_" has only "12.3" typed. The shown text is "12.3_.__", which
  // becomes "12.3 .  ", so each digit keeps its position.
  QString shown = edit->displayText();
  return shown.replace(u'_', u' ');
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
  // The sample's width plus four average characters. The time field, for example, gets the width
  // of "00.00.00" plus four characters.
  e->setMinimumWidth(fm.horizontalAdvance(sample) + 4 * fm.averageCharWidth());
}

}  // namespace

// The build calls create the option pages in this order. showMode and setWide address pages by the
// pg indexes, so this order and those indexes must agree.
TGeneralLayer::TGeneralLayer(TRenameControls& controls, common::PanelKit& kit, QWidget* parent)
    : QWidget(parent), c(controls), m_kit(kit) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(2, 2, 2, 2);
  buildModeList(h);
  // Created before the build calls, because each page() call puts its page into this stack.
  c.options = new QStackedWidget(this);
  c.options->setObjectName(QStringLiteral("OptionPages"));
  h->addWidget(c.options);
  buildCounterPages();
  buildTextPages();
  buildCasePage();
  buildShortenPage();
  buildExtensionPage();
  buildDatePages();
  buildLibraryPage();
  buildTakenPage();
}

void TGeneralLayer::buildModeList(QHBoxLayout* h) {
  // The mode list scrolls when the tool area is lower than its twelve items.
  m_modeScroll = new QScrollArea(this);
  m_modeScroll->setWidgetResizable(true);
  m_modeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_modeScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  static const char* const modeNames[kGeneralModeCount] = {
      "Number Index", "Character Index", "Complete Existing Filename", "Replace Symbol Series",
      "Insert Symbol Series", "Cut Out Symbol Series", "Upper/Lower Case", "Shorten Existing Filename",
      "Change File Extension", "Date / Time", "External Renaming Function", "Date Taken (EXIF)"};
  // Choosing a mode only emits modeChosen. The page changes when showMode is called.
  c.modeGroup = m_kit.radioGroup(nullptr, "Options",
                                 {modeNames[0], modeNames[1], modeNames[2], modeNames[3], modeNames[4], modeNames[5],
                                  modeNames[6], modeNames[7], modeNames[8], modeNames[9], modeNames[10],
                                  modeNames[11]},
                                 1, nullptr, [this](int id) { emit modeChosen(id); });
  // showMode indexes this list by mode number, so it relies on the buttons coming back in the
  // order they were added.
  c.modes = c.modeGroup->findChildren<QRadioButton*>();
  m_kit.hint(c.modeGroup, "Here you can choose the desired criterion");
  m_modeScroll->setWidget(c.modeGroup);
  // Horizontal scrolling is off, so the vertical scroll bar's width is added to keep a shown bar
  // from covering the buttons.
  m_modeScroll->setMinimumWidth(c.modeGroup->minimumSizeHint().width() +
                                m_modeScroll->verticalScrollBar()->sizeHint().width() + 4);
  h->addWidget(m_modeScroll, 1);
}

QWidget* TGeneralLayer::page(const char* name) {
  // A zero-margin row that holds one part, or two when setWide moves a second page's part in
  // beside the first.
  QWidget* p = PanelKit::optionPage(c.options, name);
  auto* h = new QHBoxLayout(p);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  return p;
}

// The part of a page that holds its content; it may move next to another page.
QWidget* TGeneralLayer::part(QWidget* pageWidget) {
  auto* w = new QWidget(pageWidget);
  // Relies on the page's layout being the QHBoxLayout made by page(). Stretch 1 shares the width
  // evenly when two parts stand together.
  static_cast<QHBoxLayout*>(pageWidget->layout())->addWidget(w, 1);
  return w;
}

void TGeneralLayer::refreshOn(QLineEdit* e) {
  // textChanged also fires on changes made in code. Where a change must not refresh, the edit's
  // signals are blocked, as showMode does for the replace page.
  connect(e, &QLineEdit::textChanged, this, [this] { emit optionsChanged(); });
}

void TGeneralLayer::buildCounterPages() {
  // Radio groups pass the chosen id, which is ignored here: any choice only means the options
  // changed.
  const auto refresh = [this](int) { emit optionsChanged(); };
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
    // Nine letters is the widest start value, matching the nine positions allowed for the digits.
    fitWidthTo(c.startLetters, QStringLiteral("aaaaaaaaa"));
    refreshOn(c.startLetters);
    f->addWidget(m_kit.label(m_panelStamm1, "Startvalue Characters"), 4, 0);
    f->addWidget(c.startLetters, 4, 1);
    c.moreButton = m_kit.toolButton(m_panelStamm1, "Additional options", Qt::RightArrow);
    f->addWidget(c.moreButton, 4, 2, Qt::AlignRight);
    f->setRowStretch(5, 1);
    f->setColumnStretch(2, 1);
    connect(c.presetButton, &QToolButton::clicked, this, [this] { emit presetWanted(); });
    connect(c.continueButton, &QToolButton::clicked, this, [this] { emit continueWanted(); });
    // On a narrow panel this button and the back button switch between the two counter pages.
    // setWide hides them when both parts share one page.
    connect(c.moreButton, &QToolButton::clicked, this, [this] { c.options->setCurrentIndex(pgStammname2); });
  }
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
    // showMode shows this group only for mode 2 and hides the index place group in its place.
    c.completeGroup->setVisible(false);
    c.backButton = m_kit.toolButton(m_panelStamm2, "Back", Qt::LeftArrow);
    v->addWidget(c.extCaseGroup, 0, 0);
    v->addWidget(c.backButton, 0, 1, Qt::AlignTop);
    v->addWidget(c.indexPlaceGroup, 1, 0, 1, 2);
    v->addWidget(c.completeGroup, 2, 0, 1, 2);
    v->setRowStretch(3, 1);
    connect(c.backButton, &QToolButton::clicked, this, [this] { c.options->setCurrentIndex(pgStammname1); });
  }
}

void TGeneralLayer::buildTextPages() {
  const auto refresh = [this](int) { emit optionsChanged(); };
  {
    QWidget* w = part(page("Zeichenkette"));
    const ReplaceFields f = addReplaceFields(m_kit, w, pageGrid(w));
    c.searchText = f.search;
    c.replaceText = f.replacement;
    refreshOn(c.replaceText);
  }
  {
    QWidget* w = part(page("Zeichenkette einsetzen"));
    const InsertFields f = addInsertFields(
        m_kit, w, pageGrid(w),
        {"Here you can insert the sign series which shall be inserted into the filenames.", kFileWords,
         "Position where the sign series shall be inserted."},
        refresh);
    c.insertText = f.text;
    c.insertPos = f.position;
    c.insertSideGroup = f.side;
    refreshOn(c.insertPos);
  }
  {
    QWidget* w = part(page("Zeichenkette ausschneiden"));
    const CutFields f = addCutFields(m_kit, w, pageGrid(w),
                                     {"Number Of Signs To Be Removed", kFileWords, 0,
                                      "Position where the sign series shall be inserted.",
                                      "Number Of Signs To Be Removed"},
                                     refresh);
    c.cutCount = f.count;
    c.cutPos = f.position;
    c.cutSideGroup = f.side;
    refreshOn(c.cutPos);
  }
}

void TGeneralLayer::buildCasePage() {
  const auto refresh = [this](int) { emit optionsChanged(); };
  QWidget* w = part(page("Schreibung"));
  QGridLayout* g = pageGrid(w);
  c.caseKindGroup = caseKindGroup(m_kit, w, "TFileRename.CaseKind", refresh);
  c.caseTargetGroup = m_kit.radioGroup(w, "Employ To", {"Filename", "File Type", "Both"}, 1, nullptr, refresh);
  g->addWidget(c.caseKindGroup, 0, 0);
  g->addWidget(c.caseTargetGroup, 0, 1, Qt::AlignTop);
  g->setRowStretch(1, 1);
}

void TGeneralLayer::buildShortenPage() {
  const auto refresh = [this](int) { emit optionsChanged(); };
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
                                          // The target choice only matters for kind 1, "Shorten to
                                          // x signs", so the group is shown only while that kind
                                          // is chosen.
                                          c.shortenTargetGroup->setVisible(id == 1);
                                          emit optionsChanged();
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

void TGeneralLayer::buildExtensionPage() {
  QWidget* w = part(page("Dateiendung"));
  QGridLayout* f = pageGrid(w);
  c.oldExt = new QComboBox(w);
  c.newExt = new QComboBox(w);
  for (QComboBox* box : {c.oldExt, c.newExt}) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);  // typed text selects, it is not added
    connect(box, &QComboBox::currentTextChanged, this, [this] { emit optionsChanged(); });
  }
  c.allExt = new QCheckBox(w);
  m_kit.caption(c.allExt, "Change file extension of all marked files");
  connect(c.allExt, &QCheckBox::toggled, this, [this] { emit optionsChanged(); });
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
  // Fills both boxes with the built-in extensions and leaves them with no item chosen.
  fillExtensionBoxes({});
}

void TGeneralLayer::buildDatePages() {
  const auto refresh = [this](int) { emit optionsChanged(); };
  m_panelDatum1 = part(page("DatumZeit01"));
  {
    QGridLayout* g = pageGrid(m_panelDatum1);
    // No change callback here. The idToggled handler below switches the own-value fields and emits
    // optionsChanged.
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
    // The own date and time fields start hidden and appear only while Own Values is chosen.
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
      // idToggled fires for the button turned off as well as the one turned on. Only the second is
      // handled, so one choice emits one refresh.
      if (!on) return;
      const bool own = id == 1;
      for (QWidget* x : std::initializer_list<QWidget*>{c.dateLabel, c.date, c.timeLabel, c.time}) x->setVisible(own);
      if (own) {
        // Delphi-style masks "!99/99/0000" and "!90.00.00": 9 optional, 0 required digit.
        c.date->setInputMask("00/00/9999;_");
        // Only the first hour digit is optional; minutes and seconds are required.
        c.time->setInputMask("09.99.99;_");
        // Cleared after the mask is set, so entry starts from blank positions.
        c.date->clear();
        c.time->clear();
      }
      emit optionsChanged();
    });
    connect(c.formatButton, &QToolButton::clicked, this, [this] { c.options->setCurrentIndex(pgDatumZeit02); });
  }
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
}

void TGeneralLayer::buildLibraryPage() {
  QWidget* w = part(page("ExterneUmbenenung"));
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  m_libraryPage = new TLibraryPage(w);
  c.libraryBox = m_libraryPage->libraryBox();
  m_kit.hint(c.libraryBox, "External Renaming Function");
  connect(m_libraryPage, &TLibraryPage::libraryChanged, this, [this] { emit optionsChanged(); });
  v->addWidget(m_libraryPage);
}

void TGeneralLayer::buildTakenPage() {
  const auto refresh = [this](int) { emit optionsChanged(); };
  QWidget* w = part(page("Aufnahmedatum"));
  QGridLayout* g = pageGrid(w);
  c.takenPattern = m_kit.edit(w, "{YYYY} {YY} {MM} {DD} {hh} {mm} {ss}: date and time taken; {sub}: sub-seconds; "
                                 "{make}, {model}: camera; {n}, {nn}, {nnn}: counter in time order");
  // Starts from TakenParams' default pattern, so an untouched field gives params that same
  // pattern.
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
  // Room for three text lines plus a margin. A line spacing of 16 pixels, for example, gives 3 ×
  // 16 + 8 = 56.
  c.takenCorrections->setMinimumHeight(QFontMetrics(c.takenCorrections->font()).lineSpacing() * 3 + 8);
  correctionsLabel->setBuddy(c.takenCorrections);
  connect(c.takenCorrections, &QPlainTextEdit::textChanged, this, [this] { emit optionsChanged(); });
  g->addWidget(correctionsLabel, 1, 0, Qt::AlignTop);
  g->addWidget(c.takenCorrections, 1, 1);
  c.takenFallbackGroup = m_kit.radioGroup(w, "Files Without Date Taken", {"Use File Time", "Leave Unchanged"}, 2,
                                          nullptr, refresh);
  g->addWidget(c.takenFallbackGroup, 2, 0, 1, 2);
  g->setRowStretch(1, 1);
  g->setColumnStretch(1, 1);
}

// Shows the page of mode `m` and enables the fields it uses.
void TGeneralLayer::showMode(int m) {
  // Maps mode number to page index. Modes 0 to 2 share the first counter page and differ only in
  // the fields set below.
  static const int pageOfMode[kGeneralModeCount] = {pgStammname1, pgStammname1, pgStammname1, pgZeichenkette,
                                                    pgEinsetzen,  pgAusschneiden, pgSchreibung, pgNamenkuerzen,
                                                    pgDateiendung, pgDatumZeit01, pgExtern, pgAufnahme};
  // Modes outside 0 to kGeneralModeCount − 1 change nothing.
  if (m < 0 || m >= kGeneralModeCount) return;
  c.options->setCurrentIndex(pageOfMode[m]);
  // Scrolls the mode list so the chosen mode's button is in view.
  if (m < c.modes.size()) m_modeScroll->ensureWidgetVisible(c.modes[m]);
  // Mode 0 enables start value, increment and the preset buttons, and mode 1 enables only the
  // start letters. Mode 2 also disables the digits and shows the existing-filename choice instead
  // of the index place.
  if (m <= 2) {
    c.baseName->setEnabled(true);
    // Focus moves only while the field is shown.
    if (c.baseName->isVisible()) c.baseName->setFocus();
    c.digits->setEnabled(m != 2);
    c.digitsUpDown->setEnabled(m != 2);
    for (QWidget* w : std::initializer_list<QWidget*>{c.startValue, c.startUpDown, c.step, c.stepUpDown,
                                                      c.presetButton, c.continueButton})
      w->setEnabled(m == 0);
    c.startLetters->setEnabled(m == 1);
    c.indexPlaceGroup->setVisible(m != 2);
    c.completeGroup->setVisible(m == 2);
    // The choice of the page's first item is part of the mode: no refresh of its own.
    const QSignalBlocker quiet(this);
    PanelKit::setRadio(m == 2 ? c.completeGroup : c.indexPlaceGroup, 0);
  }
  if (m == 3) {
    // Mode 3 starts with empty search and replace texts. The blockers stop the clearing from
    // emitting textChanged, so the replace field's refresh doesn't fire.
    const QSignalBlocker b1(c.searchText), b2(c.replaceText);
    c.searchText->clear();
    c.replaceText->clear();
  }
}

GeneralParams TGeneralLayer::params(DateFormat dateFormat) const {
  // Each radio group is read as the index of its checked button, which optionFromIndex turns into
  // the option type.
  const auto radio = [](const QGroupBox* g) { return PanelKit::radioIndex(g); };
  GeneralParams p;
  p.mode = static_cast<GeneralMode>(radio(c.modeGroup));
  // logicalSorting and takenOrder are not built in this layer, so they must already be set in c
  // before params runs.
  p.logicalSorting = c.logicalSorting->isChecked();
  p.baseName = c.baseName->text();
  // toInt gives 0 for empty or non-numeric text, so a cleared field reads as 0.
  p.digits = c.digits->text().toInt();
  p.startValue = c.startValue->text();
  p.step = c.step->text().toInt();
  p.startLetters = c.startLetters->text();
  p.extensionCase = optionFromIndex<ExtensionCase>(radio(c.extCaseGroup));
  p.indexPlace = optionFromIndex<IndexPlace>(radio(c.indexPlaceGroup));
  p.completeVariant = optionFromIndex<CompleteVariant>(radio(c.completeGroup));
  p.searchText = c.searchText->text();
  p.replacement = c.replaceText->text();
  p.insertText = c.insertText->text();
  p.insertPosition = c.insertPos->text().toInt();
  p.insertSide = optionFromIndex<Side>(radio(c.insertSideGroup));
  p.cutCount = c.cutCount->text().toInt();
  p.cutPosition = c.cutPos->text().toInt();
  p.cutSide = optionFromIndex<Side>(radio(c.cutSideGroup));
  p.caseKind = optionFromIndex<CaseKind>(radio(c.caseKindGroup));
  p.caseTarget = optionFromIndex<CasePart>(radio(c.caseTargetGroup));
  p.shortenCount = c.shortenCount->text().toInt();
  p.shortenSide = optionFromIndex<Side>(radio(c.shortenSideGroup));
  p.shortenKind = optionFromIndex<ShortenKind>(radio(c.shortenKindGroup));
  p.shortenTarget = optionFromIndex<ShortenPart>(radio(c.shortenTargetGroup));
  p.oldExtension = c.oldExt->currentText();
  p.newExtension = c.newExt->currentText();
  p.changeAllExtensions = c.allExt->isChecked();
  p.dateSource = optionFromIndex<DateSource>(radio(c.dateSourceGroup));
  // Keeps blank mask positions as spaces, so each part of the date and time stays at its position.
  p.ownDate = fixedPositionText(c.date);
  p.ownTime = fixedPositionText(c.time);
  p.dateFormat = dateFormat;
  p.datePlacement = optionFromIndex<DatePlacement>(radio(c.placementGroup));
  p.dateArrangement = optionFromIndex<DateArrangement>(radio(c.arrangementGroup));
  p.dateOrder = optionFromIndex<DateOrder>(radio(c.dateOrderGroup));
  // The order flag counts only while its box is enabled; an unchecked or disabled box gives false.
  p.takenOrder = c.takenOrder->isEnabled() && c.takenOrder->isChecked();
  p.taken.pattern = c.takenPattern->text();
  p.taken.fallback = optionFromIndex<TakenFallback>(radio(c.takenFallbackGroup));
  // Each line of the corrections box is parsed on its own. Lines for which parseTimeCorrection
  // yields nothing are left out.
  for (const QString& line : c.takenCorrections->toPlainText().split(u'\n'))
    if (const auto correction = parseTimeCorrection(line)) p.taken.corrections << *correction;
  return p;
}

void TGeneralLayer::fillExtensionBoxes(const QStringList& additional) {
  QStringList items;
  for (const char* e : kBuiltInExtensions) items << QString::fromUtf8(e);
  // Added extensions are merged and sorted with the built-in ones without removing duplicates, so
  // an added "*.txt" is listed twice.
  items << additional;
  items.sort(Qt::CaseInsensitive);
  for (QComboBox* box : {c.oldExt, c.newExt}) {
    // Blocked so a refill does not emit optionsChanged through currentTextChanged.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    // No item is selected and the edit text is empty, so no extension is chosen after a refill.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
  }
}

// On a wide panel the second pages of the counter and date modes stand next to
// their first pages; on a narrow one they sit behind arrow buttons.
void TGeneralLayer::setWide(bool wide) {
  QWidget* page1 = c.options->widget(pgStammname1);
  QWidget* page2 = c.options->widget(pgStammname2);
  QWidget* date1 = c.options->widget(pgDatumZeit01);
  QWidget* date2 = c.options->widget(pgDatumZeit02);
  // Adding the second part to another page's row moves it there: beside the first part when wide,
  // back on its own page when narrow.
  static_cast<QHBoxLayout*>((wide ? page1 : page2)->layout())->addWidget(m_panelStamm2, 1);
  static_cast<QHBoxLayout*>((wide ? date1 : date2)->layout())->addWidget(m_panelDatum2, 1);
  for (QWidget* b : std::initializer_list<QWidget*>{c.moreButton, c.backButton, c.formatButton, c.formatBackButton})
    b->setVisible(!wide);
  // When wide, the second pages are left empty, so a panel showing one switches to the matching
  // first page.
  if (wide && c.options->currentIndex() == pgStammname2) c.options->setCurrentIndex(pgStammname1);
  if (wide && c.options->currentIndex() == pgDatumZeit02) c.options->setCurrentIndex(pgDatumZeit01);
}

}  // namespace vantorim::rename
