#pragma once
// TFileViewer: the right side's viewer page. Shows the file selected in the
// left list, chosen by its extension: pictures fitted by their longer side,
// movies and sound in a player with a position bar, PDF documents, HTML and
// plain text in a light text view that never loads
// anything from the network, and a page that says so for types nothing here
// can show.

#include "core/app/ViewerRules.h"
#include "gui/common/LangText.h"
#include "gui/common/ToolPanel.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPdfDocument;
class QSlider;
class QTimer;
class QToolButton;
class QVideoWidget;
class QPdfView;
class QStackedWidget;
class QTextBrowser;

namespace vantorim::viewer {

namespace testseam {
// Stands in for the machine's list of sound devices, so that tests can open
// a sound file as on a machine without any.
enum class SoundDevices { AsTheSystemSays, None, Present };
void setSoundDevices(SoundDevices value);
}  // namespace testseam

class TFileViewer : public QWidget,
                    public common::LanguageAware,
                    public gui::ToolPanel,
                    public gui::FollowsFocusedItem {
  Q_OBJECT
public:
  explicit TFileViewer(QWidget* parent = nullptr);
  ~TFileViewer() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  // Empty: reset (the main window passes it when the view changes); the
  // selection being cleared never reaches here, so the last file stays.
  void showItem(const QString& path) override;

  // Nothing happens for an empty path or the path already shown.
  void setFilePath(const QString& path);
  QString filePath() const { return m_filePath; }
  // Back to the blank page. The path is forgotten too, so that selecting the
  // same file again shows it.
  void ResetViewer();

  app::ViewerPage currentPage() const;
  // The size the picture is shown in (its fitted size), or empty.
  QSize shownPictureSize() const;
  QLabel* pictureLabel() const { return m_picture; }
  QTextBrowser* textView() const { return m_text; }
  QPdfDocument* pdfDocument() const { return m_pdf; }
  QLabel* unsupportedLabel() const { return m_unsupported; }
  // The player of the Movies page; null until the first movie or sound file.
  QMediaPlayer* mediaPlayer() const { return m_player; }
  // The note over the movie display when a file cannot be played, else empty.
  QString movieNote() const;
  QLabel* timeLabel() const { return m_time; }
  QSlider* trackBar() const { return m_track; }
  QVideoWidget* videoWidget() const { return m_video; }

  QSize sizeHint() const override { return app::kViewerMinimumSize; }

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;
  // Playing pauses while the viewer is hidden and goes on when it is shown.
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void showPage(app::ViewerPage page);
  // Fits the picture in memory into the page; keeps the previous image when
  // `image` is null.
  void displayPicture();
  void showText(const QString& path);
  QWidget* buildMoviePage();
  // Creates the player on first use; false when no media back end exists.
  bool ensurePlayer();
  void openMovie(const QString& path);
  void closePlayer();
  // The note over the display: `lead` (a source text, translated) and `detail`
  // as it is; null hides the note.
  void showMovieNote(const char* lead, const QString& detail = QString());
  void onPlayerError();
  // A sound without video where nothing can make it heard: the player is
  // stopped and the note says so, instead of a silent black page.
  bool refuseUnheardSound();
  void onEndOfMedia();
  void updatePosition();
  void rewind();

  QString m_filePath;
  QStackedWidget* m_pages = nullptr;
  QLabel* m_picture = nullptr;
  QImage m_image;  // the loaded picture, refitted on resize without reloading
  QTextBrowser* m_text = nullptr;
  QPdfDocument* m_pdf = nullptr;
  QPdfView* m_pdfView = nullptr;
  QLabel* m_unsupported = nullptr;
  QLabel* m_movieNote = nullptr;
  QWidget* m_display = nullptr;
  QVideoWidget* m_video = nullptr;
  QMediaPlayer* m_player = nullptr;
  QAudioOutput* m_audio = nullptr;
  QToolButton* m_play = nullptr;
  QToolButton* m_pause = nullptr;
  QToolButton* m_stop = nullptr;
  QToolButton* m_back = nullptr;
  QLabel* m_time = nullptr;
  QSlider* m_track = nullptr;
  QTimer* m_timer = nullptr;
  bool m_resumeWhenShown = false;
  // Whether the file got anywhere between its start and its end; a player
  // that jumps straight to the end never played it.
  bool m_progressed = false;
  QElapsedTimer m_sinceOpened;
  const char* m_noteLead = nullptr;  // the source text of the note shown, re-captioned on a language change
  QString m_noteDetail;
};

}  // namespace vantorim::viewer
