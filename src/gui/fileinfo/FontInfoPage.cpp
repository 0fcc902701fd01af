/*
 * Shows the names stored in a TrueType font and a sample set in that font. load runs off the UI
 * thread: it reads the names through TTTFInfo, finds out whether the font is installed, and reads
 * the file bytes only when they are needed for a sample and the file is not over kMaxFontBytes.
 * display runs on the UI thread: it empties the page, removes the previous application font, fills
 * the labels and, for a font that is not installed, registers the bytes with QFontDatabase to draw
 * the sample. On failure a note takes the sample's place; it is kept untranslated so applyLanguage
 * can translate it again. m_fontId records the registered font so release, display and the
 * destructor can remove it.
 */
#include "gui/fileinfo/FontInfoPage.h"

#include "core/formats/TTFInfo.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FontFolders.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/TrueTypeIcons.h"

#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantorim::fileinfo {

namespace {
constexpr const char* kContext = "TFontTTFInfo";
// The name and sample block grows up to this width; the raised filler to its right takes the rest
// of the row.
constexpr int kLeftBlockMaxWidth = 650;
constexpr int kSamplePointSize = 14;

QFrame* raisedPanel(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::StyledPanel);
  f->setFrameShadow(QFrame::Raised);
  return f;
}

QFrame* loweredLine(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

}  // namespace

QString TFontTTFInfo::sampleText() {
  return QStringLiteral("ab cd ef gh ij kl mn op qr st uv wx yz\nAB CD EF GH IJ KL MN OP QR ST UV WX YZ\n01 23 45 67 89");
}

TFontTTFInfo::Loaded TFontTTFInfo::load(const QString& path) {
  Loaded out;
  out.path = path;
  // An empty path gives a Loaded with opened left true and no names; display leaves the page empty
  // for it.
  if (path.isEmpty()) return out;
  formats::TTTFInfo info;
  if (!info.setFilename(path)) {
    out.opened = false;
    out.error = info.error();
    return out;
  }
  out.copyright = info.copyright();
  out.family = info.familyName();
  out.style = info.styleName();
  out.fullName = info.fullName();
  out.installed = platform::isInstalledFont(path);
  // No bytes are read when there are no names, since display then shows only a note, or for an
  // installed font, which is drawn by its family.
  if (out.fullName.isEmpty() || out.installed) return out;
  QFile file;
  QString why;
  if (!platform::openForReading(file, path, &why)) {
    out.opened = false;
    out.error = why;
    return out;
  }
  // The size is checked before readAll, so a file over 64 MiB is never read into memory and data
  // stays empty.
  if (file.size() > kMaxFontBytes) {
    out.tooLarge = true;
    return out;
  }
  out.data = file.readAll();
  return out;
}

TFontTTFInfo::TFontTTFInfo(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgGerman) {
  setObjectName("FontTTFInfo");
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  m_left = new QWidget(this);
  m_left->setObjectName("FontLeftBlock");
  m_left->setMaximumWidth(kLeftBlockMaxWidth);
  outer->addWidget(m_left, 1);
  auto* filler = raisedPanel(this);
  filler->setObjectName("FontFiller");
  filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  outer->addWidget(filler, 0);

  auto* lv = new QVBoxLayout(m_left);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->setSpacing(0);
  auto* titleBar = raisedPanel(m_left);
  auto* tv = new QHBoxLayout(titleBar);
  tv->setContentsMargins(2, 2, 2, 2);
  tv->addWidget(common::trueTypeIconLabel(titleBar, common::TrueTypeIcon::Left));
  m_title = common::boldLabel(titleBar);
  m_title->setAlignment(Qt::AlignCenter);
  tv->addWidget(m_title, 1);
  tv->addWidget(common::trueTypeIconLabel(titleBar, common::TrueTypeIcon::Right));
  lv->addWidget(titleBar);

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  lv->addLayout(body, 1);
  auto* names = raisedPanel(m_left);
  names->setObjectName("FontNames");
  body->addWidget(names, 11);
  auto* grid = new QGridLayout(names);
  grid->setContentsMargins(2, 2, 6, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  // Value rows sit in grid rows 0, 2, 4 and 6, with a sunken line in each odd row between them and
  // none after the last.
  for (int v = 0; v < kValues; ++v) {
    m_captions[v] = common::boldLabel(names);
    m_values[v] = new QLabel(names);
    m_values[v]->setWordWrap(true);
    m_values[v]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_values[v]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int row = 2 * v;
    grid->addWidget(m_captions[v], row, 0, v == Copyright ? Qt::AlignTop : Qt::AlignVCenter);
    grid->addWidget(m_values[v], row, 1);
    if (v + 1 < kValues) grid->addWidget(loweredLine(names), row + 1, 0, 1, 2);
  }
  m_values[Copyright]->setAlignment(Qt::AlignCenter);
  m_values[Copyright]->setObjectName("FontCopyright");
  m_values[FullName]->setObjectName("FontFullName");
  // The copyright notice takes the room it needs; the full name the rest.
  m_values[Copyright]->setMinimumHeight(4 * fontMetrics().lineSpacing());
  grid->setRowStretch(0, 3);
  grid->setRowStretch(2 * FullName, 1);
  grid->setColumnStretch(1, 1);
  // Fixed texts, the same in both languages.
  m_captions[Copyright]->setText(QStringLiteral(" Copyright: "));
  m_captions[Family]->setText(QStringLiteral(" Name: "));

  auto* sampleArea = raisedPanel(m_left);
  body->addWidget(sampleArea, 9);
  auto* sv = new QVBoxLayout(sampleArea);
  sv->setContentsMargins(4, 4, 4, 4);
  m_sample = new QLabel(sampleArea);
  m_sample->setObjectName("FontSample");
  m_sample->setAlignment(Qt::AlignCenter);
  m_sample->setWordWrap(true);
  // The sample's width must not follow its text: a long line of a wide font wraps.
  m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  m_sample->setMinimumWidth(120);
  sv->addWidget(m_sample);
  applyLanguage();
}

TFontTTFInfo::~TFontTTFInfo() { removeFont(); }

void TFontTTFInfo::applyLanguage() {
  m_title->setText(text(kContext, "TrueType Font Information"));
  m_captions[Style]->setText(text(kContext, " Name Of Style: "));
  m_captions[FullName]->setText(text(kContext, " Complete Name: "));
  // m_note holds the source text, so a change of language translates the note anew; the detail,
  // such as an error text, is appended untranslated on its own line.
  if (m_note) {
    const QString note = text(kContext, m_note);
    m_sample->setText(m_noteDetail.isEmpty() ? note : note + '\n' + m_noteDetail);
  }
}

void TFontTTFInfo::removeFont() {
  // -1 means no font was added, so repeated calls are harmless.
  if (m_fontId < 0) return;
  QFontDatabase::removeApplicationFont(m_fontId);
  m_fontId = -1;
}

void TFontTTFInfo::clearValues() {
  for (QLabel* l : m_values) l->clear();
  m_sample->clear();
  // Sets the sample back to the widget's own font, so it refers to no added font before removeFont
  // runs.
  m_sample->setFont(font());
  m_note = nullptr;
  m_noteDetail.clear();
}

void TFontTTFInfo::showNote(const char* source, const QString& detail) {
  m_note = source;
  m_noteDetail = detail;
  applyLanguage();
}

void TFontTTFInfo::release() {
  // The sample leaves the font before the font leaves the application.
  clearValues();
  removeFont();
  m_filename.clear();
}

void TFontTTFInfo::display(Loaded loaded) {
  clearValues();
  removeFont();
  m_filename = loaded.path;
  // An empty path leaves the page empty after the clearing above.
  if (loaded.path.isEmpty()) return;
  if (!loaded.opened) {
    showNote("The font file cannot be opened.", loaded.error);
    return;
  }
  if (loaded.fullName.isEmpty()) {
    showNote("This file holds no font names that can be read.");
    return;
  }
  m_values[Copyright]->setText(loaded.copyright);
  // The values are right-aligned; the trailing space keeps them off the frame's edge.
  m_values[Family]->setText(loaded.family + u' ');
  m_values[Style]->setText(loaded.style + u' ');
  m_values[FullName]->setText(loaded.fullName + u' ');
  if (loaded.tooLarge) {
    showNote("The font file is too large to draw a sample.");
    return;
  }
  QString family = loaded.family;
  if (!loaded.installed) {
    // Returns -1 when Qt cannot load the data; a valid id with no families is treated the same
    // way.
    m_fontId = QFontDatabase::addApplicationFontFromData(loaded.data);
    const QStringList families = QFontDatabase::applicationFontFamilies(m_fontId);
    if (m_fontId < 0 || families.isEmpty()) {
      removeFont();
      showNote("The font cannot be drawn: the file is damaged or not a TrueType font.");
      return;
    }
    // The family Qt reports for the added font is used for the sample, not the name read from the
    // file.
    family = families.first();
  }
  QFont sampleFont = font();
  sampleFont.setFamilies({family});
  sampleFont.setPointSize(kSamplePointSize);
  // The style is set only when the font database lists it for the family; otherwise the family's
  // default style is drawn.
  if (QFontDatabase::styles(family).contains(loaded.style)) sampleFont.setStyleName(loaded.style);
  m_sample->setFont(sampleFont);
  m_sample->setText(sampleText());
}

}  // namespace vantorim::fileinfo
