/*
 * Builds the tag settings page of the MP3 layer as two scrolling tabs: album tags typed once, and
 * tags taken from file names that are split into up to five data fields. The tab index is the
 * write mode, and albumTags and nameToTags read the controls when a write run starts. The field
 * boxes are created empty and only applyLanguage fills them, in the sorted order of the current
 * language. m_codes mirrors the visible field boxes; fieldChosen refreshes it after each choice,
 * and fieldCountPicked resets it to Unset.
 */
#include "gui/rename/MP3TagAdjustments.h"

#include "core/formats/ID3Tag.h"
#include "gui/common/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantorim::rename {

namespace {

const char* kContext = "TMP3TagAdjustments";
namespace pl = common::panel_layout;

// The contents a data field can hold, in code order of their English names.
struct FieldItem {
  TagField code;
  const char* source;
};
// The order here does not matter for the boxes: fillFieldBoxes sorts the translated names, so the
// item order follows the language while the stored data stays the code.
const FieldItem kFieldItems[] = {{TagField::Album, "Album"},
                                 {TagField::Artist, "Artist"},
                                 {TagField::Title, "Title"},
                                 {TagField::Track, "Track"},
                                 {TagField::Year, "Year"}};

// Indexed by box number in buildNameTab's loop, so it must keep exactly five entries.
const char* const kFieldHints[5] = {
    "Here you can choose the content of the first data field.",
    "Here you can choose the content of the second data field.",
    "Here you can choose the content of the third data field.",
    "Here you can choose the content of the fourth data field.",
    "Here you can choose the content of the fifth data field."};

// Splitting "a\nb\n" gives "a", "b", ""; only that single trailing empty line is dropped. An empty
// edit gives one empty string, which is dropped too, so the result is an empty list.
QStringList linesOf(const QPlainTextEdit* edit) {
  QStringList lines = edit->toPlainText().split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the line break after the last line
  return lines;
}

// A strip with the tab's title and its clear button.
QWidget* titleStrip(QWidget* parent, QLabel*& title, QToolButton*& clear) {
  auto* strip = new QWidget(parent);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(pl::kMargin, 2, pl::kMargin, 2);
  title = new QLabel(strip);
  QFont f = title->font();
  f.setPointSize(12);
  f.setBold(true);
  title->setFont(f);
  row->addWidget(title, 1);
  clear = new QToolButton(strip);
  clear->setIcon(clear->style()->standardIcon(QStyle::SP_DialogResetButton));
  row->addWidget(clear);
  return strip;
}

}  // namespace

// The sort is case-insensitive, and index -1 leaves the box without a selection, so currentText
// stays empty until a genre is chosen.
void fillGenreBox(QComboBox* box) {
  QStringList names = formats::TID3Tag::genres();
  names.sort(Qt::CaseInsensitive);
  box->clear();
  box->addItems(names);
  box->setCurrentIndex(-1);
}

TMP3TagAdjustments::TMP3TagAdjustments(QWidget* parent)
    : QWidget(parent), common::LanguageAware(app::lgEnglish), m_kit(m_captions, kContext, [this] { return language(); }) {
  setObjectName(QStringLiteral("MP3TagAdjustments"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  c.tabs = new QTabWidget(this);
  // Each tab scrolls, so the page never sets the main window's smallest size.
  for (QWidget* page : {buildAlbumTab(), buildNameTab()}) {
    auto* scroll = new QScrollArea(c.tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    // Both the page and the viewport stop painting their own background, so the gradient from
    // paintEvent shows through the tabs.
    page->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    c.tabs->addTab(scroll, QString());
  }
  outer->addWidget(c.tabs, 1);
  // Runs after every control exists, because applyLanguage touches the tabs, captions, field boxes
  // and radio groups.
  setLanguage(app::lgGerman);
}

QVBoxLayout* TMP3TagAdjustments::tabLayout(QWidget* page, const char* title, QToolButton*& clear) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  v->setSpacing(pl::kSpacing);
  QLabel* label = nullptr;
  v->addWidget(titleStrip(page, label, clear));
  // Registered through m_kit, so the title and the clear button's hint are translated again each
  // time applyLanguage runs the caption table.
  m_kit.caption(label, title);
  m_kit.hint(clear, "Delete Entries");
  return v;
}

QWidget* TMP3TagAdjustments::buildAlbumTab() {
  common::PanelKit& kit = m_kit;
  auto* page = new QWidget(this);
  QVBoxLayout* v = tabLayout(page, "Set Album Tags", c.albumClear);
  connect(c.albumClear, &QToolButton::clicked, this, &TMP3TagAdjustments::clearAlbumTab);

  auto* grid = new QGridLayout;
  grid->setSpacing(pl::kSpacing);
  // These three headings are the same in every language.
  grid->addWidget(new QLabel(QStringLiteral("Album"), page), 0, 0);
  c.album = kit.edit(page, "Name of the album");
  c.album->setObjectName(QStringLiteral("AlbumName"));
  grid->addWidget(c.album, 0, 1, 1, 3);
  auto* artistHead = new QHBoxLayout;
  artistHead->addWidget(new QLabel(QStringLiteral("Interpret"), page));
  c.artistIsList = new QCheckBox(page);
  kit.caption(c.artistIsList, "List");
  artistHead->addWidget(c.artistIsList);
  artistHead->addStretch(1);
  grid->addLayout(artistHead, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Titel"), page), 1, 2, 1, 2);
  auto* artistColumn = new QVBoxLayout;
  c.artist = kit.edit(page, "Name of artist/group");
  c.artist->setObjectName(QStringLiteral("AlbumArtist"));
  c.artistList = new QPlainTextEdit(page);
  c.artistList->setObjectName(QStringLiteral("ArtistList"));
  kit.hint(c.artistList, "List of artists/groups");
  c.artistList->setVisible(false);
  artistColumn->addWidget(c.artist);
  artistColumn->addWidget(c.artistList, 1);
  artistColumn->addStretch(0);
  grid->addLayout(artistColumn, 2, 0, 1, 2);
  c.titleList = new QPlainTextEdit(page);
  c.titleList->setObjectName(QStringLiteral("TitleList"));
  kit.hint(c.titleList, "List of titles available");
  grid->addWidget(c.titleList, 2, 2, 1, 2);
  grid->setRowStretch(2, 1);
  connect(c.artistIsList, &QCheckBox::toggled, this, [this](bool list) {
    c.artist->setVisible(!list);
    c.artistList->setVisible(list);
  });

  grid->addWidget(kit.label(page, "Year"), 3, 0);
  c.year = kit.edit(page, "Year of publishing");
  c.year->setObjectName(QStringLiteral("AlbumYear"));
  // Only digits can be typed, and an empty year is accepted.
  c.year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c.year));
  grid->addWidget(c.year, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Genre"), page), 3, 2);
  c.albumGenre = new QComboBox(page);
  c.albumGenre->setObjectName(QStringLiteral("AlbumGenre"));
  kit.hint(c.albumGenre, "Genre");
  fillGenreBox(c.albumGenre);
  grid->addWidget(c.albumGenre, 3, 3);
  grid->addWidget(kit.label(page, "Comment"), 4, 0);
  c.albumComment = kit.edit(page, "Comment");
  c.albumComment->setObjectName(QStringLiteral("AlbumComment"));
  grid->addWidget(c.albumComment, 4, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  v->addLayout(grid, 1);

  auto* versionRow = new QHBoxLayout;
  // Button 0 is V1.0 and button 1 is V1.1; albumTags tests index 1.
  c.version = kit.radioGroup(page, "ID3 Tag Version", {"V1.0", "V1.1"}, 2);
  c.version->setObjectName(QStringLiteral("AlbumVersion"));
  kit.hint(c.version, "Here you can choose the id3 tag version");
  versionRow->addWidget(c.version);
  QLabel* note = kit.label(page, "At version 1.1 the 1. titel in the list will get the trackno. 1, the 2. trackno 2 aso.");
  note->setWordWrap(true);
  versionRow->addWidget(note, 1);
  v->addLayout(versionRow);
  return page;
}

QWidget* TMP3TagAdjustments::buildNameTab() {
  common::PanelKit& kit = m_kit;
  auto* page = new QWidget(this);
  QVBoxLayout* v = tabLayout(page, "Filename -> ID3 Tag", c.nameClear);
  connect(c.nameClear, &QToolButton::clicked, this, &TMP3TagAdjustments::clearNameTab);

  c.fieldCount = kit.radioGroup(page, "Number of data fields per filename", {"1", "2", "3", "4", "5"}, 5, nullptr,
                                [this](int i) { fieldCountPicked(i); });
  c.fieldCount->setObjectName(QStringLiteral("DataFieldCount"));
  kit.hint(c.fieldCount, "Here you can choose the number of data fields contained within the filenames.");
  v->addWidget(c.fieldCount);

  auto* boxes = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    auto* box = new QComboBox(page);
    box->setObjectName(QStringLiteral("DataField%1").arg(i + 1));
    kit.hint(box, kFieldHints[i]);
    box->setVisible(i == 0);
    // activated fires only when the user picks an item, so the refills in fillFieldBoxes and the
    // programmatic changes in clearNameTab do not run the duplicate check.
    connect(box, &QComboBox::activated, this, [this, i] { fieldChosen(i); });
    c.fields << box;
    boxes->addWidget(box, 1);
  }
  v->addLayout(boxes);

  auto* grid = new QGridLayout;
  grid->setSpacing(pl::kSpacing);
  grid->addWidget(kit.label(page, "Cut-Off Sign"), 0, 0);
  c.cutOff = new QLineEdit(page);
  c.cutOff->setObjectName(QStringLiteral("CutOffSign"));
  // The sign is the first character; behind it only dots can be typed.
  c.cutOff->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(.\\.*)?")), c.cutOff));
  c.cutOff->setEnabled(false);
  // Sized for about eight average characters, enough for a sign followed by a few dots.
  c.cutOff->setMaximumWidth(c.cutOff->fontMetrics().averageCharWidth() * 8);
  grid->addWidget(c.cutOff, 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("Genre"), page), 1, 0);
  c.nameGenre = new QComboBox(page);
  c.nameGenre->setObjectName(QStringLiteral("NameGenre"));
  fillGenreBox(c.nameGenre);
  grid->addWidget(c.nameGenre, 1, 1);
  grid->addWidget(kit.label(page, "Comment"), 2, 0);
  c.nameComment = new QLineEdit(page);
  c.nameComment->setObjectName(QStringLiteral("NameComment"));
  grid->addWidget(c.nameComment, 2, 1);
  grid->setColumnStretch(1, 1);
  v->addLayout(grid);
  v->addStretch(1);
  return page;
}

void TMP3TagAdjustments::fillFieldBoxes() {
  for (QComboBox* box : c.fields) {
    // The choice is kept by its code, not its index, because the translated names sort into a
    // different order in each language.
    const QVariant kept = box->currentData();
    QList<QPair<QString, int>> items;
    for (const FieldItem& f : kFieldItems) items.append({m_kit.text(f.source), int(f.code)});
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Keeps the box silent while it is emptied and refilled, so the transient index changes reach
    // no slot.
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& [text, code] : items) box->addItem(text, code);
    // A box with no choice before gets index -1 again; otherwise findData finds the same code at
    // its new place.
    box->setCurrentIndex(kept.isValid() ? box->findData(kept) : -1);
  }
}

void TMP3TagAdjustments::applyLanguage() {
  // The tab texts are set here, since the tabs were added with empty titles and are not in the
  // caption table.
  const char* tabs[2] = {"Set Album Tags", "Filename -> ID3 Tag"};
  for (int i = 0; i < 2; ++i) c.tabs->setTabText(i, m_kit.text(tabs[i]));
  m_captions.apply();
  fillFieldBoxes();
  // Every setting of the language selects version 1.1 and one data field.
  common::PanelKit::setRadio(c.version, 1);
  common::PanelKit::setRadio(c.fieldCount, 0);
  fieldCountPicked(0);
}

// Tab 0 is mode 0 (album tags) and tab 1 is mode 1 (file name to tags).
int TMP3TagAdjustments::writeMode() const { return c.tabs->currentIndex(); }

void TMP3TagAdjustments::setWriteMode(int mode) { c.tabs->setCurrentIndex(mode); }

AlbumTags TMP3TagAdjustments::albumTags() const {
  AlbumTags t;
  t.album = c.album->text();
  t.artist = c.artist->text();
  t.year = c.year->text();
  // Empty when no genre is selected.
  t.genre = c.albumGenre->currentText();
  t.comment = c.albumComment->text();
  t.artistList = c.artistIsList->isChecked();
  t.artists = linesOf(c.artistList);
  t.titles = linesOf(c.titleList);
  t.version11 = common::PanelKit::radioIndex(c.version) == 1;
  return t;
}

NameToTags TMP3TagAdjustments::nameToTags() const {
  NameToTags t;
  // Only the first m_fieldCount codes are passed; with two fields, for example, codes 3 and 4 are
  // left out even if they were set earlier.
  t.codes = m_codes.mid(0, m_fieldCount);
  const QString sign = c.cutOff->text();
  // Only the first character is the separator; the dots the validator allows behind it are not
  // read here.
  t.cutOff = sign.isEmpty() ? QChar() : sign.at(0);
  t.genre = c.nameGenre->currentText();
  t.comment = c.nameComment->text();
  return t;
}

void TMP3TagAdjustments::setDataFieldCount(int n) {
  // n counts from 1, while the radio index counts from 0.
  common::PanelKit::setRadio(c.fieldCount, n - 1);
  fieldCountPicked(n - 1);
}

void TMP3TagAdjustments::fieldCountPicked(int index) {
  m_fieldCount = index + 1;
  for (int i = 0; i < 5; ++i) c.fields[i]->setVisible(i < m_fieldCount);
  // A separator only matters when a name holds more than one field.
  c.cutOff->setEnabled(m_fieldCount > 1);
  // The boxes keep their texts; only a new choice sets a code again.
  for (TagField& code : m_codes) code = TagField::Unset;
}

void TMP3TagAdjustments::chooseDataField(int index, TagField content) {
  // value returns null for an index outside 0..4, so such a call does nothing.
  QComboBox* box = c.fields.value(index);
  if (!box) return;
  // A content not in the box gives index -1, and fieldChosen then stores Unset for that field.
  box->setCurrentIndex(box->findData(int(content)));
  fieldChosen(index);
}

void TMP3TagAdjustments::fieldChosen(int index) {
  QComboBox* box = c.fields[index];
  // Only the visible boxes are compared; empty boxes are skipped. For example, with three fields,
  // Artist in box 0 and Artist picked in box 2, the message is shown and box 2 is emptied.
  for (int i = 0; i < m_fieldCount; ++i) {
    if (i == index || c.fields[i]->currentIndex() < 0) continue;
    if (c.fields[i]->currentData() == box->currentData()) {
      common::LangMessageDlg(m_kit.text("This field is already used in a diffrent position."), common::mtInformation,
                             {common::mbOK}, language());
      box->setCurrentIndex(-1);
      return;
    }
  }
  // The codes are rebuilt from every visible box, and an empty box gives invalid data, which
  // becomes Unset.
  for (int i = 0; i < m_fieldCount; ++i) {
    const QVariant code = c.fields[i]->currentData();
    m_codes[i] = code.isValid() ? TagField(code.toInt()) : TagField::Unset;
  }
}

void TMP3TagAdjustments::clearAlbumTab() {
  c.album->clear();
  c.artist->clear();
  c.year->clear();
  c.albumComment->clear();
  c.artistList->clear();
  c.titleList->clear();
  c.albumGenre->setCurrentIndex(-1);
}

void TMP3TagAdjustments::clearNameTab() {
  for (QComboBox* box : c.fields) box->setCurrentIndex(-1);
  c.nameGenre->setCurrentIndex(-1);
  c.nameComment->clear();
  c.cutOff->clear();
  // Also resets m_codes through fieldCountPicked, so no code stays set after the clear.
  setDataFieldCount(1);
}

void TMP3TagAdjustments::paintEvent(QPaintEvent*) {
  // Grey on the right fading to white on the left.
  QPainter p(this);
  // The gradient runs from the top right corner to the top left, so colour stop 0 is the right
  // edge.
  QLinearGradient g(rect().topRight(), rect().topLeft());
  g.setColorAt(0, QColor(192, 192, 192));
  g.setColorAt(1, Qt::white);
  p.fillRect(rect(), g);
}

}  // namespace vantorim::rename
