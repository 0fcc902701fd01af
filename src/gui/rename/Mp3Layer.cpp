/*
 * Builds the MP3 layer of the rename panel in three columns: the name form and run buttons, the
 * five text fields of the shown tag, and genre, track, version, save and remove. m_tag holds the
 * tag of the shown file. showFile fills the controls from it with m_showing set, so programmatic
 * changes are not counted as edits. Changes the user makes go through edited, which sets
 * m_modified and enables Save only while a version is checked. saveFields copies the controls back
 * into m_tag and writes it through writeTagAsRun. showFile offers to save unsaved edits before it
 * switches files.
 */
#include "gui/rename/Mp3Layer.h"

#include "core/rename/Mp3TagWrite.h"

#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/UpDownLong.h"
#include "gui/rename/MP3TagAdjustments.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantorim::rename {

namespace {
const char* kContext = "TMp3Layer";
namespace pl = common::panel_layout;

// Case-insensitive, and only the part after the last dot counts: "Song.MP3" passes, while
// "song.mp3.bak" does not.
bool isMp3Name(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  return ext == QLatin1String("mp3") || ext == QLatin1String("mp+");
}
}  // namespace

TMp3Layer::TMp3Layer(QWidget* parent)
    : QWidget(parent), common::LanguageAware(app::lgEnglish), m_kit(m_captions, kContext, [this] { return language(); }) {
  common::PanelKit& kit = m_kit;
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(pl::kMargin, 2, pl::kMargin, 2);
  outer->setSpacing(pl::kSpacing);

  // Left: the name form and the run buttons.
  auto* left = new QVBoxLayout;
  left->setSpacing(pl::kSpacing);
  m_forms = kit.radioGroup(this, " Rename to: ",
                           {"Artist + Title", "Title + Artist", "Track + Artist + Title", "Track + Title + Artist"}, 1,
                           nullptr, [this](int) { emit nameFormChanged(); });
  m_forms->setObjectName(QStringLiteral("Mp3NameForm"));
  kit.hint(m_forms, "Here you can choose the form of the new filename.");
  left->addWidget(m_forms);
  auto* runRow = new QHBoxLayout;
  // The write button stays disabled until the settings button is pressed; see setSettingsPressed.
  c.sort = kit.button(this, "Sort", "Sort after artist saved in id3 tag", "Mp3Sort");
  c.write = kit.button(this, "Set ID3 Tags", "Write id3 tags to mp3 - files", "Mp3WriteTags");
  c.write->setEnabled(false);
  c.settings = new QToolButton(this);
  c.settings->setObjectName(QStringLiteral("Mp3Settings"));
  c.settings->setCheckable(true);
  c.settings->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  runRow->addWidget(c.sort);
  runRow->addWidget(c.write);
  runRow->addWidget(c.settings);
  runRow->addStretch(1);
  left->addLayout(runRow);
  left->addStretch(1);
  outer->addLayout(left);
  connect(c.sort, &QPushButton::clicked, this, &TMp3Layer::sortClicked);
  connect(c.write, &QPushButton::clicked, this, &TMp3Layer::writeClicked);
  connect(c.settings, &QToolButton::toggled, this, [this](bool on) {
    setSettingsPressed(on);
    emit settingsToggled(on);
  });

  // Middle: the text fields of the shown tag.
  auto* fields = new QGridLayout;
  fields->setSpacing(pl::kSpacing);
  const struct {
    const char* label;
    const char* hint;
    QLineEdit** edit;
    const char* name;
  } rows[] = {{"Title", "Title saved in id3 tag", &c.title, "TagTitle"},
              {"Artist", "Artist saved in id3 tag", &c.artist, "TagArtist"},
              {"Album", "Album saved in id3 tag", &c.album, "TagAlbum"},
              {"Year", "Year of publishing saved in id3 tag", &c.year, "TagYear"},
              {"Comment", "Comment saved in id3 tag", &c.comment, "TagComment"}};
  int row = 0;
  for (const auto& r : rows) {
    fields->addWidget(kit.label(this, r.label), row, 0);
    *r.edit = kit.edit(this, r.hint);
    (*r.edit)->setObjectName(QString::fromLatin1(r.name));
    (*r.edit)->setMaxLength(30);
    fields->addWidget(*r.edit, row, 1);
    connect(*r.edit, &QLineEdit::textEdited, this, &TMp3Layer::edited);
    ++row;
  }
  c.year->setMaxLength(4);
  c.year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c.year));
  fields->setColumnStretch(1, 1);
  fields->setRowStretch(row, 1);
  outer->addLayout(fields, 3);

  // Right: genre, track, version and the save and remove buttons.
  auto* side = new QGridLayout;
  side->setSpacing(pl::kSpacing);
  side->addWidget(new QLabel(QStringLiteral("Genre"), this), 0, 0);
  c.genre = new QComboBox(this);
  c.genre->setObjectName(QStringLiteral("TagGenre"));
  kit.hint(c.genre, "Genre saved in id3 tag");
  fillGenreBox(c.genre);
  side->addWidget(c.genre, 0, 1);
  // activated fires only on the user's choice, so setCurrentIndex in showFile does not count as an
  // edit.
  connect(c.genre, &QComboBox::activated, this, &TMp3Layer::edited);
  side->addWidget(new QLabel(QStringLiteral("Track"), this), 1, 0);
  const common::PanelKit::NumberField track = kit.numberField(this, 0, 255, 0, true, "Track number saved in id3 tag");
  c.track = track.edit;
  c.track->setObjectName(QStringLiteral("TagTrack"));
  c.trackUpDown = track.upDown;
  side->addWidget(track.row, 1, 1, Qt::AlignLeft);
  // textChanged, unlike textEdited, also fires when the up-down arrows change the number, so arrow
  // clicks count as edits.
  connect(c.track, &QLineEdit::textChanged, this, [this] {
    if (!m_showing) edited();
  });
  c.version = kit.radioGroup(this, " ID3 Tag ", {"V1.0", "V1.1"}, 2, nullptr, [this](int i) { versionPicked(i); });
  c.version->setObjectName(QStringLiteral("TagVersion"));
  kit.hint(c.version, "ID3 Tag Version");
  side->addWidget(c.version, 2, 0, 1, 2);
  c.save = kit.button(this, "Save Changes", "Save Changes", "TagSave");
  c.remove = kit.button(this, "Remove ID3 Tag", "Remove ID3 Tag", "TagRemove");
  side->addWidget(c.save, 3, 0, 1, 2);
  side->addWidget(c.remove, 4, 0, 1, 2);
  side->setRowStretch(5, 1);
  outer->addLayout(side, 2);
  connect(c.save, &QPushButton::clicked, this, [this] { saveFields(); });
  // The tag keeps its place in the file: removing empties every field, and
  // saving writes the empty tag over the old one.
  connect(c.remove, &QPushButton::clicked, this, [this] {
    {
      // The rollback ends with the inner block, before edited runs, so the single edited call at
      // the end marks the tag modified if a version is checked.
      const QScopedValueRollback showing(m_showing, true);
      for (QLineEdit* e : {c.title, c.artist, c.album, c.year, c.comment}) e->clear();
      c.genre->setCurrentIndex(-1);
      static_cast<common::TUpDownLong*>(c.trackUpDown)->setPosition(0);
    }
    edited();
  });

  // Starts with empty, disabled fields; m_modified is still false, so no save question is asked.
  showFile(QString());
  setSettingsPressed(false);
  setLanguage(app::lgGerman);
}

// The enum value is the index of the checked button, so the order of the four captions fixes which
// form each value means.
Mp3NameForm TMp3Layer::nameForm() const { return static_cast<Mp3NameForm>(common::PanelKit::radioIndex(m_forms)); }

void TMp3Layer::setNameForm(Mp3NameForm form) { common::PanelKit::setRadio(m_forms, static_cast<int>(form)); }

QString TMp3Layer::unknownText() const { return text(kContext, "Unknown"); }

void TMp3Layer::applyLanguage() {
  // The version group keeps its item: captions only.
  m_captions.apply();
  // The settings button's hint texts are not in the caption table, so they are set again in the
  // new language here.
  setSettingsPressed(c.settings->isChecked());
}

void TMp3Layer::setSettingsPressed(bool pressed) {
  {
    // Keeps setChecked from emitting toggled, so a call from outside does not send settingsToggled
    // back.
    const QSignalBlocker block(c.settings);
    c.settings->setChecked(pressed);
  }
  c.write->setEnabled(pressed);
  const QString hint = m_kit.text(pressed ? "Hide possible adjustments" : "Show possible adjustments");
  c.settings->setToolTip(hint);
  c.settings->setStatusTip(hint);
  c.settings->setAccessibleName(hint);
}

void TMp3Layer::setFieldsEnabled(bool on) {
  // Track and its up-down are left out here; they follow the chosen version instead.
  for (QWidget* w : std::initializer_list<QWidget*>{c.title, c.artist, c.album, c.year, c.comment, c.genre, c.version})
    w->setEnabled(on);
}

void TMp3Layer::showFile(const QString& path, bool reread) {
  // Asked before anything changes, so a Yes still writes the fields of the old file into the old
  // tag.
  if (m_modified) {
    const QString q = m_kit.text("Do you want to save the changes ?");
    if (common::LangMessageDlg(q, common::mtConfirmation, {common::mbYes, common::mbNo}, language()) == common::mrYes)
      saveFields();
  }
  const QScopedValueRollback showing(m_showing, true);
  auto* upDown = static_cast<common::TUpDownLong*>(c.trackUpDown);
  if (path.isEmpty() || !isMp3Name(path)) {
    for (QLineEdit* e : {c.title, c.artist, c.album, c.year, c.comment}) e->clear();
    upDown->setPosition(0);
    c.genre->setCurrentIndex(-1);
    // An exclusive button group does not let its checked button be unchecked, so exclusivity is
    // switched off for that one step. With no version checked, edited keeps the tag unmodified.
    if (QAbstractButton* b = common::PanelKit::buttonsOf(c.version)->checkedButton()) {
      common::PanelKit::buttonsOf(c.version)->setExclusive(false);
      b->setChecked(false);
      common::PanelKit::buttonsOf(c.version)->setExclusive(true);
    }
    setFieldsEnabled(false);
    c.track->setEnabled(false);
    upDown->setEnabled(false);
    c.save->setEnabled(false);
    c.remove->setEnabled(false);
    m_tag = formats::TID3Tag();
    m_modified = false;
    return;
  }
  setFieldsEnabled(true);
  // The same file without reread keeps the current tag object, and the fields are refilled from
  // it.
  if (path != m_tag.fileName() || reread) {
    // A fresh tag object: a tag that cannot be read shows empty fields, never the last file's.
    formats::TID3Tag fresh;
    fresh.setFileName(path);
    m_tag = fresh;
  }
  c.title->setText(m_tag.title());
  c.artist->setText(m_tag.artist());
  c.album->setText(m_tag.album());
  c.year->setText(m_tag.year());
  c.comment->setText(m_tag.comment());
  // A genre name not found in the box gives index -1, an empty genre.
  c.genre->setCurrentIndex(c.genre->findText(m_tag.genre()));
  // A tag without a track number is shown as V1.0 with track 0; otherwise the track text becomes
  // the up-down position.
  const bool v11 = !m_tag.noTrack();
  upDown->setPosition(v11 ? m_tag.track().toInt() : 0);
  common::PanelKit::setRadio(c.version, v11 ? 1 : 0);
  c.track->setEnabled(v11);
  upDown->setEnabled(v11);
  c.remove->setEnabled(!m_tag.fileName().isEmpty());
  // Filling the fields is not an edit, so Save starts disabled.
  c.save->setEnabled(false);
  m_modified = false;
}

void TMp3Layer::edited() {
  if (m_showing) return;
  if (!common::PanelKit::buttonsOf(c.version)->checkedButton()) {
    m_modified = false;
    c.save->setEnabled(false);
    return;
  }
  m_modified = true;
  c.save->setEnabled(true);
}

void TMp3Layer::versionPicked(int index) {
  const bool v11 = index == 1;
  c.track->setEnabled(v11);
  // The track number exists only in V1.1, so the number field and its arrows follow the picked
  // version.
  c.trackUpDown->setEnabled(v11);
  edited();
}

bool TMp3Layer::saveFields() {
  m_tag.setTitle(c.title->text());
  m_tag.setArtist(c.artist->text());
  m_tag.setAlbum(c.album->text());
  m_tag.setYear(c.year->text());
  m_tag.setComment(c.comment->text());
  m_tag.setGenre(c.genre->currentText());
  m_tag.setTrack(QString::number(static_cast<common::TUpDownLong*>(c.trackUpDown)->Position()));
  // Radio index 0 (V1.0) means the tag carries no track number.
  m_tag.setNoTrack(common::PanelKit::radioIndex(c.version) == 0);
  c.save->setEnabled(false);
  // Cleared before the write, so a failed write does not lead showFile to ask about saving again.
  m_modified = false;
  // A file that is not MPEG audio gets no tag: its last bytes may be data.
  const bool audio = formats::looksLikeMpegAudio(m_tag.fileName());
  const bool ok = audio && rename::writeTagAsRun(m_tag).ok;
  if (!ok) {
    QString t = audio ? m_kit.text("Data couldn`t be changed.\nMaybe the file %1\nis write protected or in use.")
                      : m_kit.text("The file %1\nis not MPEG audio; no tag was written.");
    common::LangMessageDlg(t.arg(platform::displayPath(m_tag.fileName())), common::mtInformation, {common::mbOK},
                           language());
    // m_tag then matches the file again, while the fields keep the typed text until the next
    // showFile.
    m_tag.read();  // the fields of the file as it is
  }
  return ok;
}

// Only the flag is cleared; the fields and the Save button stay as they are, and the next showFile
// asks nothing.
void TMp3Layer::dropEdits() { m_modified = false; }

}  // namespace vantorim::rename
