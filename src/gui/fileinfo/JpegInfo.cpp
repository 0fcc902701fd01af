/*
 * Shows a JPEG file in three views, General, EXIF and IPTC, picked by checkable tool buttons whose
 * ids are the stack's page indices. load builds a Loaded, the header, a TImgData and the EXIF
 * report lines, which the file panel reads off the UI thread; show stores it, fills the General
 * view and refills the view being shown. Toggling the verbose trace reloads the file on this
 * page's own one-thread pool and queues the result back, shown only if the file and setting still
 * match. IPTC tags become label and line-edit rows; storeEdits copies the texts back into the tags
 * before rows are rebuilt or written. writeTags asks for a target, repeating for an empty name, an
 * existing file or a declined in-place write, then writes either a checked copy or the picture
 * itself.
 */
#include "gui/common/GuiHelpers.h"
#include "gui/fileinfo/JpegInfo.h"

#include "core/fileinfo/ExifReport.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/PictureCopy.h"
#include "gui/common/DialogService.h"
#include "gui/fileinfo/SavePictureDlg.h"
#include "gui/fileinfo/TagPickDlg.h"
#include "gui/fileinfo/ValuePairs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantorim::fileinfo {

using common::boldLabel;

namespace {
constexpr const char* kContext = "TFileInfos";
// The order is the index into m_generalCaptions, m_generalValues and the captions in
// applyLanguage; rows from Components on get bold captions.
enum GeneralRow { Width, Height, ResX, ResY, ThumbW, ThumbH, Components, Version, kGeneralRows };

}  // namespace

// An empty path returns a Loaded without a picture, so the IPTC view shows no tags and writing
// stays disabled.
TJPEGInfo::Loaded TJPEGInfo::load(const QString& path, bool verbose, int language) {
  Loaded out;
  out.path = path;
  out.verbose = verbose;
  if (path.isEmpty()) return out;
  out.header.setFilename(path);
  out.picture = std::make_shared<TImgData>();
  out.exifLines = exifReportLines(*out.picture, path, verbose);
  // The picture's language follows the page's language as passed in by the caller.
  out.picture->setLanguage(language);
  return out;
}

TJPEGInfo::TJPEGInfo(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgGerman) {
  setObjectName("JPEGInfo");
  m_pool.setMaxThreadCount(1);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  m_pages = new QStackedWidget(this);
  outer->addWidget(m_pages, 1);
  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(8, 10, 8, 10);
  outer->addLayout(buttons);
  auto* group = new QButtonGroup(this);
  const QStyle::StandardPixmap icons[] = {QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogDetailedView,
                                          QStyle::SP_FileDialogContentsView};
  // Button id i is both the View value and the stack index, so the icons, texts and pages must
  // keep the same order.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIcon(style()->standardIcon(icons[i]));
    b->setMinimumHeight(36);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group->addButton(b, i);
    buttons->addWidget(b);
    m_viewButtons[i] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { setView(View(i)); });
  }
  m_viewButtons[0]->setChecked(true);
  buttons->addStretch(1);

  auto* general = new QWidget(m_pages);
  buildGeneral(general);
  m_pages->addWidget(general);

  auto* exifPage = new QWidget(m_pages);
  auto* ev = new QVBoxLayout(exifPage);
  m_exifHeader = boldLabel(exifPage);
  ev->addWidget(m_exifHeader);
  m_verbose = new QCheckBox(exifPage);
  ev->addWidget(m_verbose, 0, Qt::AlignRight);
  m_exif = new QPlainTextEdit(exifPage);
  m_exif->setReadOnly(true);
  m_exif->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_exif->setObjectName("ExifText");
  ev->addWidget(m_exif, 1);
  // Changing the trace setting reads the current file again, off the UI thread.
  connect(m_verbose, &QCheckBox::clicked, this, [this] { readAgain(); });
  m_pages->addWidget(exifPage);

  auto* iptcPage = new QWidget(m_pages);
  auto* iv = new QVBoxLayout(iptcPage);
  m_iptcHeader = boldLabel(iptcPage);
  iv->addWidget(m_iptcHeader);
  auto* strip = new QHBoxLayout;
  m_choose = new QPushButton(iptcPage);
  m_write = new QPushButton(iptcPage);
  m_write->setEnabled(false);
  strip->addWidget(m_choose);
  strip->addWidget(m_write);
  strip->addStretch(1);
  iv->addLayout(strip);
  auto* line = new QHBoxLayout;
  m_headline = new QLabel(iptcPage);
  m_date = new QLabel(iptcPage);
  m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(m_headline, 1);
  line->addWidget(m_date);
  iv->addLayout(line);
  auto* scroll = new QScrollArea(iptcPage);
  scroll->setWidgetResizable(true);
  // m_rows is created without a parent; setWidget hands it to the scroll area, which owns it from
  // then on.
  m_rows = new QWidget;
  new QGridLayout(m_rows);
  scroll->setWidget(m_rows);
  iv->addWidget(scroll, 1);
  connect(m_choose, &QPushButton::clicked, this, &TJPEGInfo::chooseTags);
  connect(m_write, &QPushButton::clicked, this, [this] { writeTags(); });
  m_pages->addWidget(iptcPage);

  // writeTags asks for the target through this; it returns false on cancel and updates folder and
  // name in place.
  m_savePrompt = [this](const QString& title, QString& folder, QString& name) {
    return runSavePictureDlg(this, title, folder, name, language());
  };
  applyLanguage();
}

void TJPEGInfo::buildGeneral(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  m_generalHeader = boldLabel(page);
  v->addWidget(m_generalHeader);
  for (int i = 0; i < kGeneralRows; ++i) {
    m_generalCaptions << (i >= Components ? boldLabel(page) : new QLabel(page));
    m_generalValues << valueLabel(page);
  }
  auto pairs = [&](int a, int b) {
    return pairGroup(page, m_generalCaptions[a], m_generalValues[a], m_generalCaptions[b], m_generalValues[b]);
  };
  auto* body = new QVBoxLayout;
  auto* left = new QVBoxLayout;
  m_sizeGroup = pairs(Width, Height);
  m_resGroup = pairs(ResX, ResY);
  m_thumbGroup = pairs(ThumbW, ThumbH);
  left->addWidget(m_sizeGroup);
  left->addWidget(m_resGroup);
  left->addWidget(m_thumbGroup);
  auto* rows = new QGridLayout;
  rows->addWidget(m_generalCaptions[Components], 0, 0);
  rows->addWidget(m_generalValues[Components], 0, 1);
  rows->addWidget(m_generalCaptions[Version], 1, 0);
  rows->addWidget(m_generalValues[Version], 1, 1);
  rows->setColumnStretch(1, 1);
  left->addLayout(rows);
  body->addLayout(left);
  m_commentGroup = new QGroupBox(page);
  auto* cv = new QVBoxLayout(m_commentGroup);
  cv->setContentsMargins(2, 0, 2, 2);
  // A long comment scrolls instead of growing the page.
  m_comment = new QPlainTextEdit(m_commentGroup);
  m_comment->setReadOnly(true);
  m_comment->setFrameShape(QFrame::NoFrame);
  // At least one line of text plus six pixels.
  m_comment->setMinimumHeight(m_comment->fontMetrics().lineSpacing() + 6);
  cv->addWidget(m_comment, 1);
  body->addWidget(m_commentGroup, 1);
  v->addLayout(body, 1);
}

void TJPEGInfo::applyLanguage() {
  auto t = [this](const char* s) { return text(kContext, s); };
  const char* views[] = {"General", "EXIF", "IPTC"};
  for (int i = 0; i < 3; ++i) m_viewButtons[i]->setText(t(views[i]));
  m_generalHeader->setText(t("JPEG File Information"));
  m_sizeGroup->setTitle(t("Size [Pixel]"));
  m_thumbGroup->setTitle(t("Thumbnail Size [Pixel]"));
  m_commentGroup->setTitle(t(" Comment: "));
  const char* captions[] = {" Width: ",      " Height: ", " Horizontal: ",           " Vertical: ",
                            " Width: ",      " Height: ", " Number Of Components: ", " JFIF Version: "};
  for (int i = 0; i < kGeneralRows; ++i) m_generalCaptions[i]->setText(t(captions[i]));
  // Before any file is loaded the unit reads "dpi"; afterwards it is the header's density unit.
  m_resGroup->setTitle(t("Resolution [%1]").arg(m_loaded.path.isEmpty() ? QStringLiteral("dpi") : m_loaded.header.densityUnit));
  m_exifHeader->setText(t("EXIF Data Stored In The JPEG-File"));
  m_verbose->setText(t("Verbose Trace"));
  m_iptcHeader->setText(t("IPTC Info Stored In The JPEG-File"));
  m_choose->setText(t("Choose Tags"));
  m_write->setText(t("Write Tags ..."));
  if (m_loaded.picture) m_loaded.picture->setLanguage(language());
  // Tag descriptions follow the language, so the rows are rebuilt; edits are stored first so typed
  // text survives.
  if (m_view == Iptc && !m_filename.isEmpty()) {
    storeEdits();
    fillIptc();
  }
}

bool TJPEGInfo::verbose() const { return m_verbose->isChecked(); }

TJPEGInfo::~TJPEGInfo() {
  // Drops a reload not yet started and waits for a running one; a result queued to this object is
  // discarded by Qt once it is destroyed.
  m_pool.clear();
  m_pool.waitForDone();
}

void TJPEGInfo::readAgain() {
  if (m_filename.isEmpty()) return;
  const QString path = m_filename;
  const bool trace = verbose();
  const int lang = language();
  // Only the newest reload request needs to run; one already running still finishes and is
  // filtered when it returns.
  m_pool.clear();
  m_pool.start([this, path, trace, lang] {
    auto loaded = std::make_shared<Loaded>(load(path, trace, lang));
    QMetaObject::invokeMethod(
        this,
        [this, loaded] {
          // Shown only while it is still the file and the setting asked for.
          if (loaded->path == m_filename && loaded->verbose == verbose()) show(std::move(*loaded));
          // Emitted whether or not the result was shown.
          emit readAgainDone();
        },
        Qt::QueuedConnection);
  });
}

void TJPEGInfo::setFilename(const QString& path) {
  if (path == m_filename) return;
  show(load(path, verbose(), language()));
}

void TJPEGInfo::show(Loaded loaded) {
  // Replaces the previous reading, including its picture and any IPTC edits not yet written.
  m_loaded = std::move(loaded);
  m_filename = m_loaded.path;
  fillGeneral();
  if (m_view == Exif) fillExif();
  if (m_view == Iptc) fillIptc();
}

void TJPEGInfo::setView(View view) {
  m_view = view;
  // Checking the button keeps the group in step when the view is set from code rather than by a
  // click.
  m_viewButtons[view]->setChecked(true);
  // A page whose reading was made with another trace setting is read again.
  if (view == Exif && !m_filename.isEmpty() && m_loaded.verbose != verbose()) readAgain();
  if (view == Exif) fillExif();
  if (view == Iptc) fillIptc();
  m_pages->setCurrentIndex(view);
}

// QList::value returns null for a row out of range, which yields an empty string.
QString TJPEGInfo::generalValue(int row) const { return m_generalValues.value(row) ? m_generalValues[row]->text() : QString(); }

void TJPEGInfo::fillGeneral() {
  const TJPEGHeader& h = m_loaded.header;
  auto num = [](qint64 n) { return QString::number(n) + ' '; };
  m_resGroup->setTitle(text(kContext, "Resolution [%1]").arg(h.densityUnit));
  m_generalValues[Width]->setText(num(h.imageWidth));
  m_generalValues[Height]->setText(num(h.imageHeight));
  m_generalValues[ResX]->setText(num(h.densityX));
  m_generalValues[ResY]->setText(num(h.densityY));
  m_comment->setPlainText(h.comment);
  // Thumbnail values are set only when both sides are non-zero; otherwise the group is disabled
  // instead.
  const bool thumb = h.thumbnailWidth != 0 && h.thumbnailHeight != 0;
  if (thumb) {
    m_generalValues[ThumbW]->setText(num(h.thumbnailWidth));
    m_generalValues[ThumbH]->setText(num(h.thumbnailHeight));
  }
  m_thumbGroup->setEnabled(thumb);
  m_generalValues[Components]->setText(num(h.components));
  m_generalValues[Version]->setText(h.jfifVersion + ' ');
}

void TJPEGInfo::fillExif() {
  m_exif->setPlainText(m_loaded.exifLines.join('\n'));
  // Each fill starts at the top of the report.
  m_exif->verticalScrollBar()->setValue(0);
}

void TJPEGInfo::buildIptcRows() {
  auto* grid = static_cast<QGridLayout*>(m_rows->layout());
  // Deleting the widgets also takes them out of the grid.
  qDeleteAll(m_rowLabels);
  qDeleteAll(m_fields);
  m_rowLabels.clear();
  m_fields.clear();
  m_headline->clear();
  TIPTCdata* tags = m_loaded.picture ? m_loaded.picture->iptcData() : nullptr;
  if (!tags) return;
  tags->setLanguage(language());
  for (int i = 0; i < tags->count(); ++i) {
    const TTagEntry& e = tags->at(i);
    QLabel* label = boldLabel(m_rows);
    label->setText(e.desc);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* field = new QLineEdit(e.data, m_rows);
    if (e.maxLength > 0) field->setMaxLength(e.maxLength);
    // The tag's index in the list; storeEdits uses it to write the text back to the right tag.
    field->setProperty("tagIndex", i);
    field->setObjectName(e.name);
    label->setBuddy(field);
    grid->addWidget(label, i, 0);
    grid->addWidget(field, i, 1);
    m_rowLabels << label;
    m_fields << field;
    if (e.name == QLatin1String("ImageHeadline")) m_headline->setText(' ' + e.data);
  }
  grid->setColumnStretch(1, 1);
  // A stretching row after the last tag keeps the rows packed at the top.
  grid->setRowStretch(tags->count(), 1);
}

void TJPEGInfo::fillIptc() {
  m_date->clear();
  TIPTCdata* tags = m_loaded.picture ? m_loaded.picture->iptcData() : nullptr;
  // buildIptcRows clears the headline, so the "no IPTC" text must be set after it.
  buildIptcRows();
  if (!tags || tags->count() == 0) {
    m_headline->setText(text(kContext, " No IPTC info detected."));
  } else {
    const QDateTime created = tags->creationDate();
    // Only dates after the Unix epoch are shown; the time is left out when it is exactly midnight.
    // The English locale keeps month names the same in both languages.
    if (created.isValid() && created > QDateTime::fromSecsSinceEpoch(0)) {
      const QLocale english(QLocale::English);
      m_date->setText(english.toString(created, created.time() == QTime(0, 0) ? "MMM-dd-yyyy" : "MMM-dd-yyyy hh:mm:ss") + ' ');
    }
  }
  m_write->setEnabled(!m_filename.isEmpty() && m_loaded.picture);
}

void TJPEGInfo::storeEdits() {
  TIPTCdata* tags = m_loaded.picture ? m_loaded.picture->iptcData() : nullptr;
  if (!tags) return;
  for (QLineEdit* field : std::as_const(m_fields)) {
    const int i = field->property("tagIndex").toInt();
    // Fields whose index is no longer in the tag list are skipped.
    if (i >= 0 && i < tags->count()) tags->setValue(i, field->text());
  }
}

void TJPEGInfo::chooseTags() {
  if (!m_loaded.picture) return;
  // Edits made so far stay with their tags when the rows are built anew.
  storeEdits();
  TTagPickDlg dlg(*m_loaded.picture, language(), this);
  // Rows are rebuilt and writing enabled only when the dialog is accepted.
  if (dlg.exec() == QDialog::Accepted) {
    buildIptcRows();
    m_write->setEnabled(true);
  }
}

// Returns the written file's path, or an empty string when the user cancels or writing fails.
QString TJPEGInfo::writeTags() {
  if (!m_loaded.picture || m_filename.isEmpty()) return {};
  const QFileInfo source(m_filename);
  QString folder = source.absolutePath(), name = source.fileName();
  QString target;
  for (;;) {
    if (!m_savePrompt(text(kContext, "Save picture as:"), folder, name)) return {};
    // A blank name asks whether to try again: Yes reopens the prompt, No gives up.
    if (name.trimmed().isEmpty()) {
      if (common::LangMessageDlg(text(kContext, "You haven`t entered a name for the picture file yet.\nDo you want to "
                                                "enter a name now?"),
                                 common::mtConfirmation, {common::mbYes, common::mbNo}, language()) == common::mrYes)
        continue;
      return {};
    }
    // The source's suffix is kept whatever name is typed: "holiday.png" next to a ".jpg" source
    // becomes "holiday.jpg".
    target = QDir(folder).filePath(QFileInfo(name).completeBaseName() + '.' + source.suffix());
    // QFileInfo equality compares the paths, so this is true when the chosen name is the source
    // file itself.
    if (QFileInfo(target) == source) {
      // Into the picture itself: asked first; the old file goes to the trash.
      const int answer = common::LangMessageDlg(
          text(kContext, "Write the changed IPTC tags into the picture %1 itself?\n\nA new file is written "
                         "and checked first; the old file is moved to the trash.")
              .arg(QDir::toNativeSeparators(target)),
          common::mtConfirmation, {common::mbYes, common::mbNo, common::mbCancel}, language());
      if (answer == common::mrYes) return writeTagsInPlace();
      // No reopens the prompt for another name; Cancel ends without writing.
      if (answer == common::mrNo) continue;
      return {};
    }
    if (QFileInfo::exists(target)) {
      // A copy never replaces a file: the user picks another name.
      common::LangMessageDlg(text(kContext, "A file with the name selected by you already exists."),
                             common::mtInformation, {common::mbOK}, language());
      continue;
    }
    break;
  }
  TIPTCdata* tags = m_loaded.picture->iptcData();
  // A picture without IPTC data gets a new tag set, so the typed values have somewhere to go.
  if (!tags) tags = m_loaded.picture->createIptc();
  storeEdits();
  const platform::OpResult written = writeCheckedIptcCopy(*tags, m_filename, target);
  if (!written) {
    common::LangMessageDlg(written.error, common::mtError, {common::mbOK}, language());
    return {};
  }
  // The file panel forwards this notice as its hint text.
  emit notice(QDir::toNativeSeparators(target));
  return target;
}

QString TJPEGInfo::writeTagsInPlace() {
  TIPTCdata* tags = m_loaded.picture->iptcData();
  // As in writeTags, a picture without IPTC data gets a new tag set before the edits are stored.
  if (!tags) tags = m_loaded.picture->createIptc();
  storeEdits();
  const InPlaceWrite written = writeIptcInPlace(*tags, m_filename);
  if (!written.result) {
    common::LangMessageDlg(written.result.error, common::mtError, {common::mbOK}, language());
    return {};
  }
  emit notice(text(kContext, "IPTC tags written into %1; the old file is in the trash.")
                  .arg(QDir::toNativeSeparators(m_filename)));
  return m_filename;
}

}  // namespace vantorim::fileinfo
