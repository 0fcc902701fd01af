/*
 * Shows a small frameless popup that stays on top, without taking focus, with a thumbnail of a
 * picture file. ShowThumb loads and fits the picture, and placeBeside moves the popup next to the
 * cursor. A timer that runs only while the popup is visible hides it once the cursor leaves the
 * area m_inside accepts, and any mouse move over it hides it too. m_lastPath stops the same path
 * from being loaded again until hideThumb forgets it.
 */
#include "gui/viewer/ThumbForm.h"

#include "core/app/ViewerRules.h"

#include <QCursor>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

namespace vantorim::viewer {

TThumbForm::TThumbForm(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ThumbForm"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(2);
  frame->setMouseTracking(true);
  layout->addWidget(frame);
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(0, 0, 0, 0);
  m_image = new QLabel(frame);
  m_image->setObjectName(QStringLiteral("HintImage"));
  m_image->setAlignment(Qt::AlignCenter);
  m_image->setMouseTracking(true);
  // Moves over the picture go to the frame and on to this form's mouseMoveEvent.
  m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
  inner->addWidget(m_image);
  resize(115, 100);
  m_cursor = [] { return QCursor::pos(); };
  m_watch.setInterval(kWatchIntervalMs);
  connect(&m_watch, &QTimer::timeout, this, &TThumbForm::watch);
}

// Clamps alpha to 0–255 and maps it to opacity 0.0–1.0, e.g. 200 gives about 0.78.
void TThumbForm::setTransparency(int alpha) { setWindowOpacity(qBound(0, alpha, 255) / 255.0); }

QSize TThumbForm::imageSize() const {
  const QPixmap pix = m_image->pixmap();
  return pix.isNull() ? QSize() : pix.size();
}

void TThumbForm::ShowThumb(const QString& path) {
  // A repeated path, including a non-picture one that hid the popup, returns without reloading.
  if (path == m_lastPath) return;
  m_lastPath = path;
  if (!app::isViewerPicture(path)) {
    hide();
    return;
  }
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) {  // a damaged picture hides the window without a message
    hide();
    return;
  }
  const QSize fitted = app::fitLongerSide(image.size(), QSize(m_hintSize, m_hintSize));
  const QImage shown =
      fitted == image.size() ? image : image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Hidden while the pixmap and size change; the extra 4 pixels are the frame's 2-pixel line on
  // each side.
  hide();
  m_image->setPixmap(QPixmap::fromImage(shown));
  setFixedSize(shown.width() + 4, shown.height() + 4);
  show();
}

void TThumbForm::placeBeside(QPoint cursor, QRect mainWindow) {
  move(app::thumbPopupPosition(cursor, size(), mainWindow));
}

void TThumbForm::hideThumb() {
  hide();
  // Forget the path, so that coming back to the same picture shows it again.
  m_lastPath.clear();
}

void TThumbForm::watch() {
  // Without an m_inside test, the watch never hides the popup.
  if (m_inside && !m_inside(m_cursor())) hideThumb();
}

void TThumbForm::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  // Any mouse move reaching the popup hides it and forgets the path.
  hideThumb();
}

void TThumbForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_watch.start();
}

void TThumbForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_watch.stop();
}

}  // namespace vantorim::viewer
