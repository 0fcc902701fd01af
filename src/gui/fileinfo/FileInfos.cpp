/*
 * Builds the file information panel: a left column with the icon, name, size, preview, attributes
 * and dates of one item, and a stack of pages on the right for bitmap, JPEG and TrueType files.
 * refresh fills the quick parts at once and, when a preview or a kind page is needed, hands a
 * Reading to a one-thread pool; the worker fills it and queues showReading back to the UI thread.
 * A shared atomic generation counter, raised by each refresh and by stopWork, lets both the worker
 * and showReading drop results of an older item. m_pending is true from queueing until a current
 * reading is shown.
 */
#include "gui/fileinfo/FileInfos.h"

#include "gui/fileinfo/FileAttributeBox.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantorim::fileinfo {

namespace {
constexpr const char* kContext = "TFileInfos";

// Each format QImageReader can decode, as a dotted lower-case suffix ("JPG" becomes ".jpg"),
// sorted; refresh builds this list once through a static.
QStringList previewExtensions() {
  QStringList out;
  for (const QByteArray& f : QImageReader::supportedImageFormats()) out << '.' + QString::fromLatin1(f).toLower();
  out.sort();
  return out;
}

QLabel* framed(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setFrameShape(QFrame::StyledPanel);
  return l;
}
}  // namespace

// Everything read for one item off the UI thread.
struct TFileInfos::Reading {
  // The counter value at queueing time; a reading counts only while the shared counter still
  // equals it.
  int generation = 0;
  QString path;
  QImage preview;
  // Picks which of the three Loaded members the worker fills and which stack page showReading
  // turns to.
  Page page = Other;
  TJPEGInfo::Loaded jpeg;
  TBitmapInfo::Loaded bitmap;
  TFontTTFInfo::Loaded font;
};

// Keeps the aspect ratio and scales only pictures larger than kPreviewSize (80). For 400x200, w is
// larger, so the result is 80 x 80*200/400 = 80x40; for 100x300 it is 80*100/300 = 26 x 80. The
// product is taken in qint64 so that 80*w cannot overflow int.
QSize TFileInfos::previewSize(int w, int h) {
  if (w <= kPreviewSize && h <= kPreviewSize) return {w, h};
  if (h >= w) return {int(qint64(kPreviewSize) * w / h), kPreviewSize};
  return {kPreviewSize, int(qint64(kPreviewSize) * h / w)};
}

// The whole name is kept when it fits with one extra space. Otherwise characters are chopped from
// the end until the rest plus "  ..." fits, and "..." is appended, so the result still has that
// room to spare; a width too small for any character yields "...".
QString TFileInfos::shortenedName(const QString& name, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(name + ' ') <= width) return name;
  QString rest = name;
  while (!rest.isEmpty() && metrics.horizontalAdvance(rest + QStringLiteral("  ...")) > width) rest.chop(1);
  return rest + QStringLiteral("...");
}

TFileInfos::TFileInfos(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgGerman) {
  setObjectName("FileInfos01");
  // With one thread, readings run one after another, and clear() in refresh drops any that have
  // not started.
  m_pool.setMaxThreadCount(1);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* left = new QFrame(this);
  left->setFrameShape(QFrame::StyledPanel);
  left->setMinimumWidth(250);
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  outer->addWidget(left);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(2, 2, 2, 2);
  lv->setSpacing(2);

  auto* strip = new QGridLayout;
  strip->setSpacing(1);
  m_icon = framed(left);
  m_icon->setFixedSize(40, 38);
  m_icon->setAlignment(Qt::AlignCenter);
  strip->addWidget(m_icon, 0, 0, 2, 1);
  QFont bold = font();
  bold.setBold(true);
  m_nameCaption = new QLabel(left);
  m_nameCaption->setFont(bold);
  m_name = new QLabel(left);
  m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_name->setMinimumWidth(20);
  // Ignored so that a long name cannot widen the column; showName shortens the text to the label's
  // width instead.
  m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_sizeCaption = new QLabel(left);
  m_sizeCaption->setFont(bold);
  m_size = new QLabel(left);
  m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  strip->addWidget(m_nameCaption, 0, 1);
  strip->addWidget(m_name, 0, 2);
  strip->addWidget(m_sizeCaption, 1, 1);
  strip->addWidget(m_size, 1, 2);
  strip->setColumnStretch(2, 1);
  lv->addLayout(strip);

  auto* middle = new QHBoxLayout;
  m_preview = framed(left);
  // Four pixels more than the preview so the frame does not cover the scaled picture.
  m_preview->setFixedSize(kPreviewSize + 4, kPreviewSize + 4);
  m_preview->setAlignment(Qt::AlignCenter);
  m_preview->setObjectName("Preview");
  middle->addWidget(m_preview);
  m_attributes = new TFileAttributeBox(left);
  middle->addWidget(m_attributes, 1);
  lv->addLayout(middle);
  m_dates = new TFileDates(left);
  lv->addWidget(m_dates, 1);

  m_pages = new QStackedWidget(this);
  m_pages->setObjectName("NoteBookRechts");
  m_pages->setFrameShape(QFrame::StyledPanel);
  auto* other = new QWidget(m_pages);
  other->setObjectName("Sonstige");
  m_bitmap = new TBitmapInfo(m_pages);
  m_jpeg = new TJPEGInfo(m_pages);
  m_font = new TFontTTFInfo(m_pages);
  // The order of insertion must match the Page values 0 to 3, because page() and showReading
  // convert between stack index and enum.
  m_pages->addWidget(other);
  m_pages->addWidget(m_bitmap);
  m_pages->addWidget(m_jpeg);
  m_pages->addWidget(m_font);
  outer->addWidget(m_pages, 1);

  // The dates, attribute and JPEG widgets pass their notice texts on as the panel's hint; the
  // string-based connect is resolved at run time.
  for (QObject* source : {static_cast<QObject*>(m_dates), static_cast<QObject*>(m_attributes),
                          static_cast<QObject*>(m_jpeg)})
    connect(source, SIGNAL(notice(QString)), panelSignals(), SIGNAL(hint(QString)));
  applyLanguage();
  // Starts in the empty state, with no icon, size or preview and the Other page showing.
  refresh(QString());
}

TFileInfos::~TFileInfos() { stopWork(); }

void TFileInfos::stopWork() {
  // Raising the counter makes a running task and any showReading already queued discard their
  // result; clear drops tasks not yet started and waitForDone blocks until the running one
  // returns.
  ++*m_generation;
  m_pool.clear();
  m_pool.waitForDone();
}

void TFileInfos::setLanguage(app::TLanguage value) {
  common::LanguageAware::setLanguage(value);
  m_bitmap->setLanguage(value);
  m_attributes->setLanguage(value);
  m_dates->setLanguage(value);
  m_jpeg->setLanguage(value);
  m_font->setLanguage(value);
}

void TFileInfos::applyLanguage() {
  // Depends on m_isFile, so refresh sets that flag before it calls this.
  m_nameCaption->setText(text(kContext, m_isFile ? " File Name: " : " Folder Name: "));
  m_sizeCaption->setText(text(kContext, " File Size [Byte]: "));
}

TFileInfos::Page TFileInfos::page() const { return Page(m_pages->currentIndex()); }

void TFileInfos::showName() {
  // Uses the label's current width, which is why resizeEvent shows the name again.
  m_name->setText(shortenedName(m_fullName, m_name->fontMetrics(), m_name->width()));
}

void TFileInfos::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  showName();
}

void TFileInfos::setFilename(const QString& path) {
  if (path != m_filename) refresh(path);
}

void TFileInfos::refresh(const QString& path) {
  m_filename = path;
  const QFileInfo info(path);
  // The trailing space matches the space shortenedName adds when it measures the full name.
  m_fullName = path.isEmpty() ? QString() : info.fileName() + ' ';
  m_name->setToolTip(info.fileName());
  // False for an empty path, a missing path and a folder; this hides the size and keeps the
  // preview off.
  m_isFile = !path.isEmpty() && info.exists() && !info.isDir();
  m_sizeCaption->setVisible(m_isFile);
  m_size->setText(m_isFile ? QString::number(info.size()) + ' ' : QString());
  applyLanguage();
  showName();
  m_icon->setPixmap(path.isEmpty() || !info.exists() ? QPixmap() : m_icons.largePixmap(info));
  m_preview->clear();
  m_attributes->setFileName(path);
  m_dates->setFileName(path);

  // For "Photo.JPG" this gives ".jpg"; a name without a suffix gives an empty string, which
  // matches no page.
  const QString ext = path.isEmpty() || info.suffix().isEmpty() ? QString() : '.' + info.suffix().toLower();
  Page page = Other;
  if (ext == QLatin1String(".bmp")) page = Bitmap;
  if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg")) page = Jpeg;
  if (ext == QLatin1String(".ttf")) page = Font;
  // A font is added to the application only while its page shows it.
  if (page != Font) m_font->release();
  // Only Other is shown at once; a kind page is shown by showReading when its data arrives.
  if (page == Other) m_pages->setCurrentIndex(Other);
  static const QStringList previewable = previewExtensions();
  const bool preview = m_isFile && previewable.contains(ext);
  // Whatever is still being read belongs to an older item.
  ++*m_generation;
  m_pool.clear();
  m_pending = false;
  // Nothing to read: no preview and no kind page, so m_pending stays false.
  if (!preview && page == Other) return;

  // Pictures and headers are read on the worker; a newer item makes this one stale.
  auto reading = std::make_shared<Reading>();
  // Read after the increment above, so this reading belongs to the current item.
  reading->generation = m_generation->load();
  reading->path = path;
  reading->page = page;
  // The checkbox and language are read here on the UI thread; the worker gets plain copies.
  const bool verbose = m_jpeg->verbose();
  const int language = this->language();
  // The task keeps its own reference, so the counter it checks stays valid as long as the task
  // holds it.
  std::shared_ptr<std::atomic<int>> generation = m_generation;
  m_pending = true;
  m_pool.start([this, reading, generation, preview, verbose, language] {
    // Checked between the slow steps, so a newer item cuts the remaining work short.
    auto stale = [&] { return generation->load() != reading->generation; };
    if (stale()) return;
    if (preview) {
      QImageReader reader(reading->path);
      const QSize full = reader.size();
      // The decoder scales while reading; when the header gives no valid size, the picture is read
      // at its own size, or read() returns a null image.
      if (full.isValid()) reader.setScaledSize(previewSize(full.width(), full.height()));
      reading->preview = reader.read();
    }
    if (stale()) return;
    if (reading->page == Jpeg) reading->jpeg = TJPEGInfo::load(reading->path, verbose, language);
    if (reading->page == Bitmap) reading->bitmap = TBitmapInfo::load(reading->path);
    if (reading->page == Font) reading->font = TFontTTFInfo::load(reading->path);
    if (stale()) return;
    // Queued to the UI thread; since the counter can change before it runs, showReading checks it
    // once more.
    QMetaObject::invokeMethod(this, [this, reading] { showReading(reading); }, Qt::QueuedConnection);
  });
}

void TFileInfos::showReading(const std::shared_ptr<Reading>& reading) {
  // A refresh or stopWork after the worker finished makes this reading stale.
  if (reading->generation != m_generation->load()) return;
  m_pending = false;
  ++m_shown;
  m_preview->setPixmap(reading->preview.isNull() ? QPixmap() : QPixmap::fromImage(reading->preview));
  if (reading->page == Bitmap) m_bitmap->show(reading->bitmap);
  // The JPEG and font results are moved into their pages; the bitmap result is passed as it
  // stands.
  if (reading->page == Jpeg) m_jpeg->show(std::move(reading->jpeg));
  if (reading->page == Font) m_font->display(std::move(reading->font));
  m_pages->setCurrentIndex(reading->page);
  emit readingShown(reading->path);
}

}  // namespace vantorim::fileinfo
