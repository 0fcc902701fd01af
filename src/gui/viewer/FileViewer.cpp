/*
 * Builds the viewer as a stack of pages: blank, picture, movie, PDF, text and unsupported.
 * currentPage and showPage convert between the stack's index and app::ViewerPage, so the order of
 * the addWidget calls must match that enum's values. setFilePath picks a page from the path and
 * loads the file into it. Movie and sound files go through openMovie, which creates one
 * QMediaPlayer lazily and drives it through the strip's buttons, a 100 ms timer and the player's
 * signals. m_noteLead and m_noteDetail keep the note shown over the video so applyLanguage can
 * translate it again, and m_resumeWhenShown carries a paused file across hide and show events.
 */
#include "gui/viewer/FileViewer.h"

#include "core/platform/NativePath.h"
#include "gui/common/GuiLogCategories.h"
#include "gui/viewer/LocalTextBrowser.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QHBoxLayout>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPdfDocument>
#include <QPdfView>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <algorithm>
#include <climits>

namespace vantorim::viewer {

namespace {

// Set only through testseam::setSoundDevices; the default leaves the answer to QMediaDevices in
// haveSoundDevice.
testseam::SoundDevices g_soundDevices = testseam::SoundDevices::AsTheSystemSays;

// The file's name and the back end's reason, kept as they are when the language changes.
QString failureDetail(const QMediaPlayer& player) {
  // Each part starts with a newline, so the result can be appended straight after the translated
  // lead in showMovieNote, e.g. "...cannot be played:\nclip.avi\n<reason>"; an empty reason is
  // left out.
  QString detail = QStringLiteral("\n") + QFileInfo(player.source().toLocalFile()).fileName();
  if (!player.errorString().isEmpty()) detail += QStringLiteral("\n") + player.errorString();
  return detail;
}

// A forced answer from the tests wins; otherwise a device exists when Qt lists at least one audio
// output.
bool haveSoundDevice() {
  switch (g_soundDevices) {
    case testseam::SoundDevices::None: return false;
    case testseam::SoundDevices::Present: return true;
    case testseam::SoundDevices::AsTheSystemSays: break;
  }
  return !QMediaDevices::audioOutputs().isEmpty();
}

// Source texts passed to text() with kContext; kCannotPlayHere is also stored as m_noteLead, which
// a string literal outlives.
constexpr const char* kContext = "TFileViewer";
constexpr const char* kCannotPlayHere = "Movies and sound cannot be played here.";
// Larger text files are shown cut, so that a log of gigabytes cannot stall the UI.
constexpr qint64 kMaxTextBytes = 4 * 1024 * 1024;

// A plain QWidget paints its palette's Window colour only with autoFillBackground set.
void fillBackground(QWidget* w, const QColor& colour) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, colour);
  w->setPalette(pal);
}

void makeBlack(QWidget* w) { fillBackground(w, Qt::black); }

// Wraps content in a borderless black page; null content gives the empty Blank page.
QWidget* blackPage(QWidget* content, QStackedWidget* parent) {
  auto* page = new QWidget(parent);
  makeBlack(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  if (content) layout->addWidget(content);
  return page;
}

// The black movie display: the video in a centred square, a note over the
// whole panel when the file cannot be played.
class MovieDisplay : public QWidget {
public:
  explicit MovieDisplay(QWidget* parent) : QWidget(parent) { makeBlack(this); }
  QWidget* video = nullptr;
  QLabel* note = nullptr;

protected:
  // The children are placed by hand, not by a layout, so the note can lie over the whole display
  // while the video keeps the rectangle from app::movieDisplayRect; both are redone on every
  // resize.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (video) video->setGeometry(app::movieDisplayRect(size()));
    if (note) note->setGeometry(rect());
  }
};

}  // namespace

// Pages are added in the order of app::ViewerPage's values; inserting or moving one here shifts
// every later page's index.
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
  // Ignored keeps a large pixmap from growing the label and the viewer with it; displayPicture
  // fits the picture to the label instead.
  m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  m_pages->addWidget(blackPage(m_picture, m_pages));
  // Movies and sound
  m_pages->addWidget(buildMoviePage());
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

// The MovieDisplay stretches above a white control strip. The handlers are wired before any player
// exists, so each one first checks m_player.
QWidget* TFileViewer::buildMoviePage() {
  auto* page = new QWidget(m_pages);
  makeBlack(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* display = new MovieDisplay(page);
  display->setObjectName(QStringLiteral("MovieDisplay"));
  m_display = display;
  m_video = new QVideoWidget(display);
  m_video->setObjectName(QStringLiteral("MovieVideo"));
  makeBlack(m_video);
  display->video = m_video;
  m_movieNote = new QLabel(display);
  m_movieNote->setObjectName(QStringLiteral("MovieNote"));
  m_movieNote->setAlignment(Qt::AlignCenter);
  m_movieNote->setWordWrap(true);
  m_movieNote->setStyleSheet(QStringLiteral("color: white"));
  m_movieNote->hide();
  display->note = m_movieNote;
  layout->addWidget(display, 1);

  // The white strip below: player buttons, time panel, position bar.
  auto* strip = new QWidget(page);
  strip->setObjectName(QStringLiteral("MovieBar"));
  fillBackground(strip, Qt::white);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The theme's icon is used when the theme has one, else the style's standard pixmap.
  const auto button = [&](const char* name, const char* icon, QStyle::StandardPixmap fallback) {
    auto* b = new QToolButton(strip);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), style()->standardIcon(fallback)));
    b->setAutoRaise(true);
    row->addWidget(b);
    return b;
  };
  m_play = button("MoviePlay", "media-playback-start", QStyle::SP_MediaPlay);
  m_pause = button("MoviePause", "media-playback-pause", QStyle::SP_MediaPause);
  m_stop = button("MovieStop", "media-playback-stop", QStyle::SP_MediaStop);
  m_back = button("MovieBack", "media-skip-backward", QStyle::SP_MediaSkipBackward);
  m_time = new QLabel(QStringLiteral("0:00"), strip);
  m_time->setObjectName(QStringLiteral("MovieTime"));
  m_time->setAlignment(Qt::AlignCenter);
  m_time->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Wide enough for a five-character time such as "00:00" plus 12 pixels for the sunken frame.
  m_time->setMinimumWidth(m_time->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 12);
  row->addWidget(m_time);
  m_track = new QSlider(Qt::Horizontal, strip);
  m_track->setObjectName(QStringLiteral("MovieTrackBar"));
  // Enabled only once durationChanged reports a positive length.
  m_track->setEnabled(false);
  row->addWidget(m_track, 1);
  layout->addWidget(strip);

  // Moves the bar and time label every 100 ms while playing; the paths that pause, stop or end
  // playback stop it too.
  m_timer = new QTimer(this);
  m_timer->setInterval(100);
  connect(m_timer, &QTimer::timeout, this, &TFileViewer::updatePosition);
  connect(m_play, &QToolButton::clicked, this, [this] {
    if (!m_player || m_player->source().isEmpty() || m_noteLead) return;  // the note says why not
    m_player->play();
    m_timer->start();
  });
  connect(m_pause, &QToolButton::clicked, this, [this] {
    if (!m_player) return;
    // Pause toggles: from paused it resumes; from playing it pauses and updates the bar once to
    // where playback stopped; in any other state it does nothing.
    if (m_player->playbackState() == QMediaPlayer::PausedState) {
      m_player->play();
      m_timer->start();
    } else if (m_player->playbackState() == QMediaPlayer::PlayingState) {
      m_player->pause();
      m_timer->stop();
      updatePosition();
    }
  });
  // Stop and Back both go to the start without playing.
  connect(m_stop, &QToolButton::clicked, this, &TFileViewer::rewind);
  connect(m_back, &QToolButton::clicked, this, &TFileViewer::rewind);
  // Only the user moves the bar through these; the timer sets it without them.
  connect(m_track, &QSlider::sliderReleased, this, [this] {
    if (!m_player) return;
    m_player->setPosition(m_track->value());
    m_player->play();
    m_timer->start();
  });
  connect(m_track, &QSlider::actionTriggered, this, [this](int action) {
    if (!m_player || action == QAbstractSlider::SliderMove) return;  // dragging seeks on release
    // actionTriggered arrives before the value changes, so the slider's new place is read from
    // sliderPosition, not value.
    m_player->setPosition(m_track->sliderPosition());
    m_player->play();
    m_timer->start();
  });
  return page;
}

bool TFileViewer::ensurePlayer() {
  // The player, its outputs and connections are made once and reused for every later file;
  // closePlayer only clears its source.
  if (!m_player) {
    m_player = new QMediaPlayer(this);
    // GStreamer needs an audio output even without a sound device; Qt's FFmpeg
    // back end (chosen with QT_MEDIA_BACKEND) crashes on one without a device.
    const bool ffmpeg = qEnvironmentVariable("QT_MEDIA_BACKEND") == QLatin1String("ffmpeg");
    if (!ffmpeg || !QMediaDevices::audioOutputs().isEmpty()) {
      m_audio = new QAudioOutput(this);
      m_player->setAudioOutput(m_audio);
    }
    m_player->setVideoOutput(m_video);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
      // Signals from the bar are blocked so that clamping its value to the new maximum does not
      // seek. The length is capped at INT_MAX for the int slider, and the page step is a tenth of
      // it kept within 1 to 60 seconds: 300000 ms gives 30000, a 4000 ms clip gives 1000.
      const QSignalBlocker block(m_track);
      m_track->setMaximum(int(std::min<qint64>(ms, INT_MAX)));
      m_track->setPageStep(int(std::clamp<qint64>(ms / 10, 1000, 60000)));
      m_track->setEnabled(ms > 0);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
      // Any position strictly between start and end counts as progress, which onEndOfMedia uses to
      // tell real playback from an instant end.
      if (ms > 0 && ms < m_player->duration()) m_progressed = true;
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, &TFileViewer::onPlayerError);
    // Invalid media is reported as an error. Once loaded or buffered, a sound file that nothing
    // can make heard is refused. The end goes to onEndOfMedia.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::InvalidMedia) onPlayerError();
      if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) refuseUnheardSound();
      if (status == QMediaPlayer::EndOfMedia) onEndOfMedia();
    });
  }
  // False when Qt has no usable media back end; the player stays created either way.
  return m_player->isAvailable();
}

void TFileViewer::openMovie(const QString& path) {
  // Starts from a stopped player with no note. setSource may emit errors or a status at once, and
  // the handlers then show the note or refuse the sound before the checks below read the player's
  // state.
  closePlayer();
  if (!ensurePlayer()) {
    showMovieNote(kCannotPlayHere);
    return;
  }
  // Reset before setSource, since signals that setSource emits may already read them.
  m_progressed = false;
  m_sinceOpened.start();
  m_player->setSource(QUrl::fromLocalFile(path));
  if (m_player->error() != QMediaPlayer::NoError) return;  // the note is already shown
  if (m_player->mediaStatus() == QMediaPlayer::LoadedMedia && refuseUnheardSound()) return;
  // A viewer that is not on screen leaves playing to showEvent.
  if (isVisible()) {
    m_player->play();
    m_timer->start();
  } else {
    m_resumeWhenShown = true;
  }
}

void TFileViewer::closePlayer() {
  // Clearing the source makes later error signals from the player return early at onPlayerError's
  // source check.
  m_timer->stop();
  m_resumeWhenShown = false;
  if (m_player) {
    m_player->stop();
    m_player->setSource(QUrl());
  }
  // Blocked so that resetting the bar does not seek.
  const QSignalBlocker block(m_track);
  m_track->setValue(0);
  m_track->setMaximum(0);
  m_track->setEnabled(false);
  m_time->setText(app::playTimeText(0));
  showMovieNote(nullptr);
}

void TFileViewer::showMovieNote(const char* lead, const QString& detail) {
  // Only the untranslated lead is kept, so applyLanguage can translate it again; the detail is
  // appended unchanged. A null lead clears the text, hides the note and shows the video again.
  m_noteLead = lead;
  m_noteDetail = detail;
  m_movieNote->setText(lead ? text(kContext, lead) + detail : QString());
  m_movieNote->setVisible(lead);
  m_video->setVisible(!lead);
}

// isVisible is false while any ancestor is hidden, so this is empty while the Movies page or the
// viewer is not shown.
QString TFileViewer::movieNote() const { return m_movieNote->isVisible() ? m_movieNote->text() : QString(); }

void TFileViewer::onPlayerError() {
  // Errors with no source, such as those raised while closePlayer clears it, are ignored.
  if (!m_player || m_player->source().isEmpty()) return;
  m_timer->stop();
  m_track->setEnabled(false);
  showMovieNote("This file cannot be played:", failureDetail(*m_player));
}

bool TFileViewer::refuseUnheardSound() {
  // True only for a file without video when no sound device exists; video files still play
  // silently. It runs once the media is loaded, when hasVideo can be known.
  if (!m_player || m_player->source().isEmpty() || m_player->hasVideo() || haveSoundDevice()) return false;
  if (m_noteLead) return true;  // a note already says why; stopping below reports the status again
  m_timer->stop();
  // Cleared so that showing the viewer again does not start the refused file.
  m_resumeWhenShown = false;
  m_player->stop();
  m_track->setEnabled(false);
  showMovieNote(kCannotPlayHere);
  return true;
}

void TFileViewer::onEndOfMedia() {
  m_timer->stop();
  if (refuseUnheardSound()) return;
  const qint64 duration = m_player->duration();
  // A player without a working output may run to the end at once; half the
  // length in real time counts as played for files too short to report a position.
  const bool played = duration > 0 && (m_progressed || m_sinceOpened.elapsed() >= duration / 2);
  if (!played) {
    m_track->setEnabled(false);
    showMovieNote("This file cannot be played:", failureDetail(*m_player));
    return;
  }
  // A played file leaves the bar at its end without seeking.
  const QSignalBlocker block(m_track);
  m_track->setValue(m_track->maximum());
}

void TFileViewer::updatePosition() {
  if (!m_player) return;
  const qint64 ms = m_player->position();
  // The bar is not moved while the user holds the handle, so a drag is not pulled back; the time
  // label still follows the player.
  if (!m_track->isSliderDown()) {
    const QSignalBlocker block(m_track);
    m_track->setValue(int(std::min<qint64>(ms, INT_MAX)));
  }
  m_time->setText(app::playTimeText(ms));
}

void TFileViewer::rewind() {
  if (!m_player) return;
  // Stops rather than pauses, so Play starts again from the beginning.
  m_player->stop();
  m_player->setPosition(0);
  m_timer->stop();
  const QSignalBlocker block(m_track);
  m_track->setValue(0);
  m_time->setText(app::playTimeText(0));
}

void TFileViewer::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Only a playing file is paused and marked to resume; a paused or stopped one stays as it is.
  if (m_player && m_player->playbackState() == QMediaPlayer::PlayingState) {
    m_player->pause();
    m_timer->stop();
    m_resumeWhenShown = true;
  }
}

void TFileViewer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Resumes only while the Movies page is current.
  if (m_resumeWhenShown && m_player && currentPage() == app::ViewerPage::Movies) {
    m_resumeWhenShown = false;
    m_player->play();
    m_timer->start();
  }
}

void TFileViewer::applyLanguage() {
  // The note is translated again from its stored source text, and the unsupported caption is
  // rebuilt with the current file's name.
  if (m_noteLead) showMovieNote(m_noteLead, m_noteDetail);
  if (currentPage() == app::ViewerPage::Unsupported) {
    m_unsupported->setText(text(kContext, "This type of file cannot be shown here:") + QStringLiteral("\n") +
                           QFileInfo(m_filePath).fileName());
  }
}

// Relies on the stack's indices matching app::ViewerPage's values.
app::ViewerPage TFileViewer::currentPage() const { return static_cast<app::ViewerPage>(m_pages->currentIndex()); }

void TFileViewer::showPage(app::ViewerPage page) { m_pages->setCurrentIndex(int(page)); }

void TFileViewer::showItem(const QString& path) {
  if (path.isEmpty())
    ResetViewer();
  else
    setFilePath(path);
}

void TFileViewer::ResetViewer() {
  closePlayer();
  // Releases the player, the PDF and the text, so nothing of the last file stays loaded.
  m_pdf->close();
  m_text->clear();
  m_filePath.clear();
  showPage(app::ViewerPage::Blank);
}

void TFileViewer::setFilePath(const QString& path) {
  // The previous file is released only where the page changes: the PDF is closed unless the new
  // file is a document, and the player is closed when leaving the Movies page, since openMovie
  // closes it itself for a new movie.
  if (path.isEmpty() || path == m_filePath) return;
  m_filePath = path;
  const app::ViewerPage page = app::viewerPageFor(path, true);
  if (page != app::ViewerPage::Document) m_pdf->close();
  if (page != app::ViewerPage::Movies && currentPage() == app::ViewerPage::Movies) closePlayer();
  switch (page) {
    case app::ViewerPage::Pictures: {
      showPage(page);
      QImageReader reader(path);
      reader.setDecideFormatFromContent(true);
      const QImage image = reader.read();
      if (!image.isNull())
        m_image = image;  // an unreadable picture leaves the previous one
      else
        qCInfo(gui::lcGuiViewer) << "picture" << platform::displayPath(path) << "not shown:" << reader.errorString();
      displayPicture();
      break;
    }
    case app::ViewerPage::Movies:
      showPage(page);
      openMovie(path);
      break;
    case app::ViewerPage::Document:
      showPage(page);
      m_pdf->load(path);  // a damaged document shows an empty view
      break;
    case app::ViewerPage::Text:
      showPage(page);
      showText(path);
      break;
    default:
      // The caption depends on m_filePath and the language, so applyLanguage builds it after the
      // page is current.
      showPage(app::ViewerPage::Unsupported);
      applyLanguage();
      break;
  }
}

void TFileViewer::showText(const QString& path) {
  // At most kMaxTextBytes are read; a file that cannot be opened leaves an empty view. Only ".txt"
  // is shown as plain text; every other extension that reaches here is shown as HTML. Both are
  // decoded as UTF-8, so a cut inside a multi-byte character ends in a replacement character.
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
  // Scaling happens only when fitLongerSide returns a size other than the image's; m_image keeps
  // the original, so each resize fits from full quality.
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
    // Activating the layout first gives the label its new size before displayPicture reads it;
    // otherwise the picture would be fitted to the old size.
    m_pages->currentWidget()->layout()->activate();
    displayPicture();
  }
}

namespace testseam {
// Holds until changed again; it affects every viewer in the process.
void setSoundDevices(SoundDevices value) { g_soundDevices = value; }
}  // namespace testseam

}  // namespace vantorim::viewer
