// The file viewer as a user meets it: a picture fitted by its longer side and
// refitted on resize, a PDF, a local web page that fetches nothing, the note
// for types nothing here can show, the reset by the view buttons, a sound file
// played, paused and rewound, a damaged one that says so.

#include "gui/viewer/FileViewer.h"
#include "gui/viewer/ThumbForm.h"
#include "support/GuiTestMain.h"

#include <QFile>
#include <QMediaPlayer>
#include <QSlider>
#include <QTcpServer>
#include <QToolButton>
#include <QVideoWidget>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace vantorim;
using namespace vantorim::viewer;
using app::ViewerPage;

namespace {

QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  const QString path = dir.filePath(name);
  if (!img.save(path, "PNG")) return {};
  return path;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(data);
  return path;
}

// A mono 16-bit PCM WAV file of `seconds` with a quiet 440 Hz tone.
QByteArray wavBytes(int seconds) {
  constexpr quint32 rate = 8000;
  const quint32 samples = rate * quint32(seconds);
  QByteArray data;
  const auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xFF)); };
  const auto u16 = [&](quint16 v) { data.append(char(v & 0xFF)); data.append(char(v >> 8)); };
  data.append("RIFF");
  u32(36 + samples * 2);
  data.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  data.append("data");
  u32(samples * 2);
  for (quint32 i = 0; i < samples; ++i) u16(quint16(qint16(((i * 440 * 2 / rate) % 2 ? 800 : -800))));
  return data;
}

}  // namespace

class TestViewer : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { testseam::setSoundDevices(testseam::SoundDevices::AsTheSystemSays); }

  void pictureIsFittedByItsLongerSide() {
    QTemporaryDir dir;
    // upper-case extension, content decides the format
    const QString big = writePicture(dir, QStringLiteral("big.JPG"), {3000, 2000});
    TFileViewer viewer;
    viewer.resize(app::kViewerMinimumSize);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setFilePath(big);
    QCOMPARE(viewer.currentPage(), ViewerPage::Pictures);
    QCOMPARE(viewer.pictureLabel()->size(), app::kViewerMinimumSize);
    QCOMPARE(viewer.shownPictureSize(), QSize(391, 260));
    // refitted from memory when the viewer grows, even after the file is gone
    QVERIFY(QFile::remove(big));
    viewer.resize(800, 300);
    QTRY_COMPARE(viewer.shownPictureSize(), QSize(800, 533));
    // a small picture keeps its size; a damaged one leaves the previous image
    viewer.setFilePath(writePicture(dir, QStringLiteral("small.png"), {200, 100}));
    QCOMPARE(viewer.shownPictureSize(), QSize(200, 100));
    viewer.setFilePath(writeFile(dir, QStringLiteral("broken.png"), "not a picture"));
    QCOMPARE(viewer.currentPage(), ViewerPage::Pictures);
    QCOMPARE(viewer.shownPictureSize(), QSize(200, 100));
    // a smaller viewer still fits into the minimum size
    viewer.resize(200, 150);
    viewer.setFilePath(writePicture(dir, QStringLiteral("wide.png"), {3000, 2000}));
    QCOMPARE(viewer.shownPictureSize(), QSize(391, 260));
  }

  void pdfHtmlTextAndUnsupportedPages() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    {
      QPdfWriter writer(pdf);
      QPainter p(&writer);
      p.drawText(QPointF(100, 100), QStringLiteral("Hello"));
    }
    TFileViewer viewer;
    viewer.setFilePath(pdf);
    QCOMPARE(viewer.currentPage(), ViewerPage::Document);
    QCOMPARE(viewer.pdfDocument()->status(), QPdfDocument::Status::Ready);
    QCOMPARE(viewer.pdfDocument()->pageCount(), 1);

    const QString html = writeFile(dir, QStringLiteral("page.HTML"),
                                   "<html><body><h1>Title</h1><img src=\"http://127.0.0.1:9/x.png\"></body></html>");
    viewer.setFilePath(html);
    QCOMPARE(viewer.currentPage(), ViewerPage::Text);
    QVERIFY(viewer.textView()->toPlainText().contains(QStringLiteral("Title")));
    // a remote resource is never fetched
    QVERIFY(!viewer.textView()->loadResource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/x.png")).isValid());
    QCOMPARE(viewer.pdfDocument()->status(), QPdfDocument::Status::Null);  // the document is closed

    viewer.setFilePath(writeFile(dir, QStringLiteral("notes.txt"), "<b>plain</b>"));
    QCOMPARE(viewer.textView()->toPlainText(), QStringLiteral("<b>plain</b>"));

    for (const char* name : {"anim.gif", "sheet.xls", "clip.flv", "noext"}) {
      viewer.setFilePath(writeFile(dir, QString::fromLatin1(name), "x"));
      QCOMPARE(viewer.currentPage(), ViewerPage::Unsupported);
      QVERIFY(viewer.unsupportedLabel()->text().contains(QString::fromLatin1(name)));
    }
    viewer.setLanguage(app::lgEnglish);
    QVERIFY(viewer.unsupportedLabel()->text().startsWith(QStringLiteral("This type of file cannot be shown here:")));
  }

  void soundFilePlaysPausesAndRewinds() {
    QTemporaryDir dir;
    const QString wav = writeFile(dir, QStringLiteral("tone.WAV"), wavBytes(3));
    // The back end here plays without a sound device; the note for that has a test of its own.
    testseam::setSoundDevices(testseam::SoundDevices::Present);
    TFileViewer viewer;
    viewer.resize(app::kViewerMinimumSize);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setFilePath(wav);
    QCOMPARE(viewer.currentPage(), ViewerPage::Movies);
    QMediaPlayer* player = viewer.mediaPlayer();
    QVERIFY(player);
    if (!player->isAvailable()) QSKIP("no media back end is installed (Qt Multimedia plug-ins missing)");
    // the black display is a centred square above the player bar
    const QRect square = viewer.videoWidget()->geometry();
    QCOMPARE(square.width(), square.height());
    QTRY_VERIFY_WITH_TIMEOUT(player->playbackState() == QMediaPlayer::PlayingState ||
                                 !viewer.movieNote().isEmpty(), 10000);
    if (!viewer.movieNote().isEmpty())
      QSKIP(qPrintable(QStringLiteral("no audio output can play here: ") + player->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.trackBar()->isEnabled(), 5000);
    QCOMPARE(viewer.trackBar()->maximum(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 1000, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.timeLabel()->text(), QStringLiteral("0:01"), 2000);
    // Pause, and the second click goes on
    auto* pause = viewer.findChild<QToolButton*>(QStringLiteral("MoviePause"));
    pause->click();
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PausedState, 3000);
    pause->click();
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PlayingState, 3000);
    // hidden: paused; shown again: playing
    viewer.hide();
    QCOMPARE(player->playbackState(), QMediaPlayer::PausedState);
    viewer.show();
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PlayingState, 3000);
    // dragging the position bar seeks and goes on playing
    QSlider* bar = viewer.trackBar();
    pause->click();
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PausedState, 3000);
    bar->setSliderDown(true);
    bar->setSliderPosition(2000);
    bar->setSliderDown(false);
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PlayingState, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 2000, 3000);
    // Stop goes back to the start
    viewer.findChild<QToolButton*>(QStringLiteral("MovieStop"))->click();
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    QCOMPARE(viewer.timeLabel()->text(), QStringLiteral("0:00"));
    QCOMPARE(viewer.trackBar()->value(), 0);
    // another kind of file closes the player
    viewer.setFilePath(writePicture(dir, QStringLiteral("p.png"), {20, 20}));
    QVERIFY(player->source().isEmpty());
    QVERIFY(!viewer.trackBar()->isEnabled());
  }

  // The picture for the help pages; VANTORIM_SCREENSHOT_DIR names a folder
  // (run by hand).
  void screenshotOfASoundFile() {
    const QString out = qEnvironmentVariable("VANTORIM_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("VANTORIM_SCREENSHOT_DIR not set");
    testseam::setSoundDevices(testseam::SoundDevices::Present);
    QTemporaryDir dir;
    TFileViewer viewer;
    viewer.resize(782, 514);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setFilePath(writeFile(dir, QStringLiteral("tone.wav"), wavBytes(4)));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.mediaPlayer()->position() >= 1500, 10000);
    viewer.findChild<QToolButton*>(QStringLiteral("MoviePause"))->click();
    QTRY_COMPARE(viewer.timeLabel()->text(), QStringLiteral("0:01"));
    QVERIFY(viewer.grab().save(out + QStringLiteral("/viewer-sound-en.png")));
  }

  // No sound device: a sound file says it cannot be played instead of
  // leaving a black page; Play does not start it.
  void soundWithoutASoundDeviceSaysSo() {
    testseam::setSoundDevices(testseam::SoundDevices::None);
    QTemporaryDir dir;
    TFileViewer viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setLanguage(app::lgEnglish);
    viewer.setFilePath(writeFile(dir, QStringLiteral("tone.wav"), wavBytes(2)));
    QCOMPARE(viewer.currentPage(), ViewerPage::Movies);
    if (!viewer.mediaPlayer()->isAvailable()) QSKIP("no media back end is installed (Qt Multimedia plug-ins missing)");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.movieNote(), QStringLiteral("Movies and sound cannot be played here."), 10000);
    QVERIFY(!viewer.trackBar()->isEnabled());
    QVERIFY(!viewer.videoWidget()->isVisible());
    viewer.findChild<QToolButton*>(QStringLiteral("MoviePlay"))->click();
    QTest::qWait(300);
    QVERIFY(viewer.mediaPlayer()->playbackState() != QMediaPlayer::PlayingState);
    viewer.setLanguage(app::lgGerman);
    QVERIFY(!viewer.movieNote().isEmpty());
    QVERIFY(viewer.movieNote() != QStringLiteral("Movies and sound cannot be played here."));
    const QString out = qEnvironmentVariable("VANTORIM_SCREENSHOT_DIR");
    if (!out.isEmpty()) QVERIFY(viewer.grab().save(out + QStringLiteral("/viewer-no-sound-device-de.png")));
  }

  // A file that reaches its end without ever playing (nothing to play) says so.
  void soundThatEndsWithoutPlayingSaysSo() {
    testseam::setSoundDevices(testseam::SoundDevices::Present);
    QTemporaryDir dir;
    TFileViewer viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setLanguage(app::lgEnglish);
    viewer.setFilePath(writeFile(dir, QStringLiteral("silent.wav"), wavBytes(0)));
    if (!viewer.mediaPlayer()->isAvailable()) QSKIP("no media back end is installed (Qt Multimedia plug-ins missing)");
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.movieNote().isEmpty(), 10000);
    QVERIFY(viewer.movieNote().startsWith(QStringLiteral("This file cannot be played:\nsilent.wav")));
    QVERIFY(!viewer.trackBar()->isEnabled());
  }

  void damagedSoundFileSaysSo() {
    QTemporaryDir dir;
    TFileViewer viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setLanguage(app::lgEnglish);
    viewer.setFilePath(writeFile(dir, QStringLiteral("broken.mp3"), QByteArray(4096, '\x5a')));
    QCOMPARE(viewer.currentPage(), ViewerPage::Movies);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.movieNote().isEmpty(), 10000);
    QVERIFY(viewer.movieNote().contains(QStringLiteral("broken.mp3")));
    QVERIFY(!viewer.trackBar()->isEnabled());
    // A language change re-captions the note; the name and the reason stay.
    const QString lead = QStringLiteral("This file cannot be played:");
    const QString english = viewer.movieNote();
    QVERIFY(english.startsWith(lead + QStringLiteral("\nbroken.mp3")));
    viewer.setLanguage(app::lgGerman);
    QCOMPARE(viewer.movieNote(), QStringLiteral("Diese Datei kann nicht abgespielt werden:") + english.mid(lead.size()));
    viewer.setLanguage(app::lgEnglish);
    QCOMPARE(viewer.movieNote(), english);
    // the next file clears the note
    viewer.ResetViewer();
    QVERIFY(viewer.movieNote().isEmpty());
  }

  void localWebPageFetchesNothingFromTheNetwork() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    QTemporaryDir dir;
    const QString page = writeFile(
        dir, QStringLiteral("remote.html"),
        "<html><head><link rel=\"stylesheet\" href=\"" + base + "/style.css\"></head><body><p>Local</p>"
        "<img src=\"" + base + "/picture.png\"><img src=\"" + base + "/other.png\" width=10></body></html>");
    TFileViewer viewer;
    viewer.resize(app::kViewerMinimumSize);
    viewer.show();
    viewer.setFilePath(page);
    QVERIFY(viewer.textView()->toPlainText().contains(QStringLiteral("Local")));
    viewer.textView()->grab();  // lays out and paints the page, pictures included
    QTest::qWait(300);
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(!server.waitForNewConnection(200));
  }

  void resetShowsBlankAndTheSameFileShowsAgain() {
    QTemporaryDir dir;
    const QString pic = writePicture(dir, QStringLiteral("a.png"), {50, 40});
    TFileViewer viewer;
    QCOMPARE(viewer.currentPage(), ViewerPage::Blank);
    viewer.showItem(pic);
    QCOMPARE(viewer.currentPage(), ViewerPage::Pictures);
    viewer.showItem(QString());  // the view buttons reset
    QCOMPARE(viewer.currentPage(), ViewerPage::Blank);
    viewer.showItem(pic);
    QCOMPARE(viewer.currentPage(), ViewerPage::Pictures);
  }

  void thumbPopupShowsPicturesAndHidesOtherwise() {
    QTemporaryDir dir;
    const QString big = writePicture(dir, QStringLiteral("big.JPG"), {1600, 1200});
    const QString small = writePicture(dir, QStringLiteral("small.png"), {200, 100});
    TThumbForm thumb;
    thumb.setHintSize(350);
    thumb.ShowThumb(big);
    QVERIFY(thumb.isVisible());
    QCOMPARE(thumb.imageSize(), QSize(350, 262));
    QCOMPARE(thumb.size(), QSize(354, 266));
    thumb.ShowThumb(small);
    QCOMPARE(thumb.imageSize(), QSize(200, 100));
    QCOMPARE(thumb.size(), QSize(204, 104));
    // a folder or a non-picture hides it, and so does a damaged picture
    thumb.ShowThumb(dir.path());
    QVERIFY(!thumb.isVisible());
    thumb.ShowThumb(big);
    QVERIFY(thumb.isVisible());
    thumb.ShowThumb(writeFile(dir, QStringLiteral("broken.jpg"), "no picture"));
    QVERIFY(!thumb.isVisible());
    // placed beside the cursor within the main window
    thumb.ShowThumb(small);
    thumb.placeBeside(QPoint(500, 300), QRect(0, 0, 1000, 700));
    QCOMPARE(thumb.pos(), QPoint(500 - 204 - 30, 300));
  }

  void thumbWatchHidesWhenTheCursorLeavesTheLists() {
    QTemporaryDir dir;
    const QString pic = writePicture(dir, QStringLiteral("a.png"), {60, 40});
    TThumbForm thumb;
    QPoint cursor(10, 10);
    const QRect lists(0, 0, 100, 100);
    thumb.setCursorSource([&] { return cursor; });
    thumb.setInsideLists([&](QPoint p) { return lists.contains(p); });
    QCOMPARE(thumb.watchTimer()->interval(), 250);
    QVERIFY(!thumb.watchTimer()->isActive());  // no watching while hidden
    thumb.ShowThumb(pic);
    QVERIFY(thumb.watchTimer()->isActive());
    QTest::qWait(300);
    QVERIFY(thumb.isVisible());
    cursor = QPoint(150, 10);  // towards the tool area
    QTRY_VERIFY_WITH_TIMEOUT(!thumb.isVisible(), 600);
    QVERIFY(!thumb.watchTimer()->isActive());
    // back on the same picture it shows again
    cursor = QPoint(10, 10);
    thumb.ShowThumb(pic);
    QVERIFY(thumb.isVisible());
    // a move over the pop-up itself hides it
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&thumb, &move);
    QVERIFY(!thumb.isVisible());
  }
};

VANTORIM_GUI_TEST_MAIN(TestViewer)
#include "tst_viewer.moc"
