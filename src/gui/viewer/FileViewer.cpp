#include "gui/viewer/FileViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vantorim::viewer {

namespace {

constexpr const char* kContext = "TFileViewer";
// Larger text files are shown cut, so that a log of gigabytes cannot stall the UI.
constexpr qint64 kMaxTextBytes = 4 * 1024 * 1024;

QWidget* blackPage(QWidget* content, QStackedWidget* parent) {
  auto* page = new QWidget(parent);
  page->setAutoFillBackground(true);
  QPalette pal = page->palette();
  pal.setColor(QPalette::Window, Qt::black);
  page->setPalette(pal);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  if (content) layout->addWidget(content);
  return page;
}

// A text browser that shows local files only: any resource that is not a local
// file (remote pictures, style sheets) is left out instead of fetched.
class LocalTextBrowser : public QTextBrowser {
public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override {
    if (!name.isLocalFile() && !name.isRelative()) return {};
    return QTextBrowser::loadResource(type, name);
  }
};

}  // namespace

TFileViewer::TFileViewer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FileViewer01"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_pages = new QStackedWidget(this);
  layout->addWidget(m_pages);

  // Blank
  m_pages->addWidget(blackPage(nullptr, m_pages));
  // Pictures: centred, never resized by its content
  m_picture = new QLabel(m_pages);
  m_picture->setObjectName(QStringLiteral("ImagePicture"));
  m_picture->setAlignment(Qt::AlignCenter);
  m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  m_pages->addWidget(blackPage(m_picture, m_pages));
  // Movies and sound: no player is built in yet
  m_movieNote = new QLabel(m_pages);
  m_movieNote->setAlignment(Qt::AlignCenter);
  m_movieNote->setWordWrap(true);
  m_movieNote->setStyleSheet(QStringLiteral("color: white"));
  m_pages->addWidget(blackPage(m_movieNote, m_pages));
  // PDF
  m_pdf = new QPdfDocument(this);
  m_pdfView = new QPdfView(m_pages);
  m_pdfView->setDocument(m_pdf);
  m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
  m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  m_pages->addWidget(m_pdfView);
  // HTML and text
  auto* text = new LocalTextBrowser(m_pages);
  text->setOpenLinks(false);  // links are not followed inside; nothing is fetched
  text->setObjectName(QStringLiteral("TextView"));
  m_text = text;
  m_pages->addWidget(m_text);
  // Types nothing here can show
  m_unsupported = new QLabel(m_pages);
  m_unsupported->setObjectName(QStringLiteral("UnsupportedNote"));
  m_unsupported->setAlignment(Qt::AlignCenter);
  m_unsupported->setWordWrap(true);
  m_unsupported->setStyleSheet(QStringLiteral("color: white"));
  m_pages->addWidget(blackPage(m_unsupported, m_pages));

  applyLanguage();
}

TFileViewer::~TFileViewer() = default;

void TFileViewer::applyLanguage() {
  m_movieNote->setText(text(kContext, "Movies and sound cannot be played here."));
  if (currentPage() == app::ViewerPage::Unsupported) {
    m_unsupported->setText(text(kContext, "This type of file cannot be shown here:") + QStringLiteral("\n") +
                           QFileInfo(m_filePath).fileName());
  }
}

app::ViewerPage TFileViewer::currentPage() const { return static_cast<app::ViewerPage>(m_pages->currentIndex()); }

void TFileViewer::showPage(app::ViewerPage page) { m_pages->setCurrentIndex(int(page)); }

void TFileViewer::showItem(const QString& path) {
  if (path.isEmpty())
    ResetViewer();
  else
    setFilePath(path);
}

void TFileViewer::ResetViewer() {
  m_pdf->close();
  m_text->clear();
  m_filePath.clear();
  showPage(app::ViewerPage::Blank);
}

void TFileViewer::setFilePath(const QString& path) {
  if (path.isEmpty() || path == m_filePath) return;
  m_filePath = path;
  const app::ViewerPage page = app::viewerPageFor(path, false);
  if (page != app::ViewerPage::Document) m_pdf->close();
  switch (page) {
    case app::ViewerPage::Pictures: {
      showPage(page);
      QImageReader reader(path);
      reader.setDecideFormatFromContent(true);
      const QImage image = reader.read();
      if (!image.isNull()) m_image = image;  // an unreadable picture leaves the previous one
      displayPicture();
      break;
    }
    case app::ViewerPage::Document:
      showPage(page);
      m_pdf->load(path);  // a damaged document shows an empty view
      break;
    case app::ViewerPage::Text:
      showPage(page);
      showText(path);
      break;
    default:
      showPage(app::ViewerPage::Unsupported);
      applyLanguage();
      break;
  }
}

void TFileViewer::showText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    m_text->clear();
    return;
  }
  const QByteArray data = file.read(kMaxTextBytes);
  const QString ext = app::lowerExtension(path);
  if (ext == QLatin1String(".txt")) {
    m_text->setPlainText(QString::fromUtf8(data));
  } else {
    // Relative pictures and style sheets resolve beside the page.
    m_text->setSearchPaths({QFileInfo(path).absolutePath()});
    m_text->document()->setBaseUrl(QUrl::fromLocalFile(path));
    m_text->setHtml(QString::fromUtf8(data));
  }
}

QSize TFileViewer::shownPictureSize() const {
  const QPixmap pix = m_picture->pixmap();
  return pix.isNull() ? QSize() : pix.size();
}

void TFileViewer::displayPicture() {
  if (m_image.isNull()) return;
  // Fitted into at least the minimum viewer size: a smaller window cuts the
  // picture instead of squeezing the main window's layout.
  const QSize box = m_picture->size().expandedTo(app::kViewerMinimumSize);
  const QSize fitted = app::fitLongerSide(m_image.size(), box);
  const QImage shown = fitted == m_image.size()
                           ? m_image
                           : m_image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  m_picture->setPixmap(QPixmap::fromImage(shown));
}

void TFileViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (currentPage() == app::ViewerPage::Pictures) {
    m_pages->currentWidget()->layout()->activate();
    displayPicture();
  }
}

}  // namespace vantorim::viewer
