// The file information page as a user meets it: dates and attributes written to
// real files and read back, the JPEG views on real pictures, the IPTC edit and
// save-a-copy flow, the bitmap page on generated bitmaps, and quick moves through
// a folder of pictures that never wait for a reading.

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/ItemStamps.h"
#include "core/fileinfo/JpegHeader.h"
#include "core/platform/Attributes.h"
#include "gui/app/Application.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/app/FormHaupt.h"
#include "gui/common/LangText.h"
#include "gui/fileinfo/BitmapInfoPage.h"
#include "gui/fileinfo/FileAttributeBox.h"
#include "gui/fileinfo/FileDates.h"
#include "gui/fileinfo/FileInfos.h"
#include "gui/fileinfo/FontInfoPage.h"
#include "gui/fileinfo/JpegInfo.h"
#include "gui/fileinfo/TagPickDlg.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"
#include "../core/support/TrueTypeFont.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace vantorim;
using namespace vantorim::fileinfo;

namespace {

// Writes `bytes` to `path`, creating or truncating the file, and returns the path so that a call
// can stand where the path is needed. The default single byte gives every file a known, non-empty
// size.
QString touch(const QString& path, const QByteArray& bytes = "x") {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// The macro is a string literal, so it joins the literal folder suffix at compile time. The result
// is the path of a picture in the sample corpus, which the tests skip when it is absent.
QString corpus(const QString& relative) {
  return QStringLiteral(VANTORIM_CORPUS_DIR "/exif-samples/jpg/") + relative;
}

// A null `format` lets QImage::save choose the format from the file's suffix. Tests pass an
// explicit format where the suffix alone should not decide it, such as the upper-case "Photo.JPG".
QString picture(const QString& path, int w, int h, const char* format = nullptr) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(40, 120, 200));
  img.save(path, format);
  return path;
}

// A complete font written in the test, named after a family no system has.
QByteArray probeFont(const QString& family = QStringLiteral("Vantorim Probe Sans")) {
  return test::trueTypeFont(QStringLiteral("(c) 2026 Probe Foundry"), family, QStringLiteral("Bold"),
                            family + QStringLiteral(" Bold"));
}

// QFontDatabase::families lists application fonts alongside installed ones, so this tells whether
// a font page has added a family or taken it away again.
bool applicationHasFamily(const QString& family) { return QFontDatabase::families().contains(family); }

// The main window in `language` at 1280 x 800 on its file-info page, the left
// list in `folder`; null when the window could not be shown.
std::unique_ptr<gui::TFormHaupt> fileInfoWindow(app::TLanguage language, const QString& folder) {
  // The global settings and language are reset before the window is built, so each language's
  // window starts from default settings rather than from what an earlier test left behind.
  app::AppSettings = app::Settings();
  app::AppLanguage = language;
  gui::installTranslations(common::languageCode(language));
  auto window = std::make_unique<gui::TFormHaupt>();
  window->setWindowState(Qt::WindowNoState);
  window->resize(1280, 800);
  window->show();
  // An unexposed window is reported as null; callers QVERIFY the pointer instead of grabbing a
  // window that was never drawn.
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  // The root is set before the page switch, so the file-info page is current on a window that
  // already lists `folder`.
  window->leftPane()->setRoot(folder);
  window->pageControlHaupt()->setCurrentIndex(gui::TFormHaupt::pgFileInfo);
  return window;
}

}  // namespace

class TestFileInfo : public QObject {
  Q_OBJECT

private slots:
  // Before any file is given, the editor shows 1980 in the year and keeps every field disabled.
  // After setFileName, the fields carry the file's own times and Save stays off until something is
  // changed.
  void dateEditorWritesAndReadsBack() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath("a.txt"));
    test::ScriptedDialogService dialogs;
    TFileDates dates;
    dates.setLanguage(app::lgEnglish);
    // Empty: the first possible date, nothing enabled.
    QVERIFY(!dates.field(TFileDates::Created, TFileDates::Day)->isEnabled());
    // 1980 is the value the empty editor is expected to show, whatever the current date is.
    QCOMPARE(dates.field(TFileDates::LastWrite, TFileDates::Year)->value(), 1980);

    dates.setFileName(file);
    const ItemDates before = *readItemDates(file);
    QVERIFY(dates.field(TFileDates::Created, TFileDates::Day)->isEnabled());
    QCOMPARE(dates.field(TFileDates::LastWrite, TFileDates::Minute)->value(), before.lastWrite.time().minute());
    QVERIFY(!dates.saveButton()->isEnabled());

    // Only the date parts of the last-write time are changed. The test expects its time of day
    // unchanged after saving, while the access time, with only its year changed, reads back as
    // midnight.
    dates.field(TFileDates::LastWrite, TFileDates::Year)->setValue(2003);
    dates.field(TFileDates::LastWrite, TFileDates::Month)->setValue(12);
    dates.field(TFileDates::LastWrite, TFileDates::Day)->setValue(24);
    dates.field(TFileDates::LastAccess, TFileDates::Year)->setValue(2004);
    QVERIFY(dates.saveButton()->isEnabled());
    // A real click is used so that the button's own handler does the save. Afterwards the button
    // turns off again because nothing is left unsaved.
    QTest::mouseClick(dates.saveButton(), Qt::LeftButton);
    QVERIFY(!dates.saveButton()->isEnabled());
    const ItemDates after = *readItemDates(file);
    QCOMPARE(after.lastWrite.date(), QDate(2003, 12, 24));
    QCOMPARE(after.lastWrite.time(), before.lastWrite.time());
    QCOMPARE(after.lastAccess.date().year(), 2004);
    QCOMPARE(after.lastAccess.time(), QTime(0, 0));
    // A path whose times cannot be read shows the empty fields, disabled.
    dates.setFileName(dir.filePath("missing"));
    QVERIFY(!dates.field(TFileDates::Created, TFileDates::Day)->isEnabled());
    QCOMPARE(dates.field(TFileDates::LastWrite, TFileDates::Year)->value(), 1980);
    // The ScriptedDialogService records each question, and none was asked: a missing file falls
    // back to the empty state silently.
    QCOMPARE(dialogs.asked.size(), 0);
  }

  // Leaving an edited item asks a single question. No drops the edit and leaves the old file's
  // dates as they were; Yes writes them before the next item is loaded.
  void unsavedDatesAskOnceAndNoDiscards() {
    QTemporaryDir dir;
    const QString a = touch(dir.filePath("a")), b = touch(dir.filePath("b")), c = touch(dir.filePath("c"));
    test::ScriptedDialogService dialogs;
    TFileDates dates;
    dates.setLanguage(app::lgGerman);
    dates.setFileName(a);
    const ItemDates before = *readItemDates(a);
    dates.field(TFileDates::LastWrite, TFileDates::Year)->setValue(2001);
    // Answers are queued before the call that asks, since the question comes from inside
    // setFileName.
    dialogs.answerMessage(common::mrNo);
    dates.setFileName(b);
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QString("Sollen die vorgenommenen Änderungen gespeichert werden?"));
    QCOMPARE(readItemDates(a)->lastWrite, before.lastWrite);
    // Yes saves the old item's dates before the new one is shown.
    dates.field(TFileDates::LastWrite, TFileDates::Year)->setValue(2002);
    dialogs.answerMessage(common::mrYes);
    dates.setFileName(c);
    // b's year 2002 shows that the save happened on the item being left, b, and not on c.
    QCOMPARE(readItemDates(b)->lastWrite.date().year(), 2002);
    QCOMPARE(dialogs.unexpected, 0);
  }

  // A read-only flag does not stop the last-write date from being saved, and the flag is still set
  // afterwards. A creation date the platform cannot set produces a notice, and its field is put
  // back to the file's real year.
  void readOnlyFileAndImpossibleDate() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath("ro.txt"));
    QVERIFY(platform::setAttribute(file, platform::AttrReadOnly, true));
    TFileDates dates;
    dates.setLanguage(app::lgEnglish);
    dates.setFileName(file);
    QSignalSpy notices(&dates, &TFileDates::notice);
    dates.field(TFileDates::LastWrite, TFileDates::Year)->setValue(1999);
    // save() returns true with no notice, so a read-only file is not treated as an error here.
    QVERIFY(dates.save());
    QCOMPARE(notices.size(), 0);
    QCOMPARE(readItemDates(file)->lastWrite.date().year(), 1999);
    QVERIFY(platform::readAttributes(file) & platform::AttrReadOnly);
    // The creation date cannot be set here: said, never passed over.
    dates.field(TFileDates::Created, TFileDates::Year)->setValue(1998);
    // Saving still counts as done (true), but exactly one notice names the creation date, and the
    // field is then reloaded from the file.
    QVERIFY(dates.save());
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.takeFirst().at(0).toString().contains("creation date cannot be changed"));
    QCOMPARE(dates.field(TFileDates::Created, TFileDates::Year)->value(), readItemDates(file)->created.date().year());
    // 31 February cannot be saved and nothing is touched.
    dates.field(TFileDates::LastWrite, TFileDates::Day)->setValue(31);
    dates.field(TFileDates::LastWrite, TFileDates::Month)->setValue(2);
    // The failed save raises no second notice and writes nothing: the year on disk stays 1999. The
    // Save button is expected to be off afterwards.
    QVERIFY(!dates.save());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(readItemDates(file)->lastWrite.date().year(), 1999);
    QVERIFY(!dates.saveButton()->isEnabled());
  }

  // Switching to month-first moves the Month field to the left slot the Day field used, and Day
  // moves to its right. Positions are read after processEvents so the layout has been applied.
  void monthFirstSwapsColumns() {
    TFileDates dates;
    const int dayX = dates.field(TFileDates::Created, TFileDates::Day)->geometry().x();
    dates.show();
    QApplication::processEvents();
    const int before = dates.field(TFileDates::Created, TFileDates::Day)->x();
    dates.setDateFormat(dfMMDDYYYY);
    QApplication::processEvents();
    QVERIFY(dates.field(TFileDates::Created, TFileDates::Month)->x() <= before);
    QVERIFY(dates.field(TFileDates::Created, TFileDates::Day)->x() > dates.field(TFileDates::Created, TFileDates::Month)->x());
    Q_UNUSED(dayX);
  }

  void attributeBoxChangesFilesOnly() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath("f.txt"));
    const QString folder = dir.filePath("sub");
    QDir().mkpath(folder);
    TFileAttributeBox box;
    box.setLanguage(app::lgEnglish);
    // Every box is disabled until a file is given.
    QVERIFY(!box.box(TFileAttributeBox::ReadOnly)->isEnabled());
    box.setFileName(file);
    QVERIFY(box.box(TFileAttributeBox::ReadOnly)->isEnabled());
    // Each click writes to the file at once; there is no separate save step. After ReadOnly and
    // System are both clicked the editable bits read 0x01|0x04, and unticking ReadOnly leaves
    // 0x04.
    box.box(TFileAttributeBox::ReadOnly)->click();
    box.box(TFileAttributeBox::System)->click();
    QCOMPARE(platform::readAttributes(file) & kEditableAttributes, std::uint32_t(0x01 | 0x04));
    box.box(TFileAttributeBox::ReadOnly)->click();
    QCOMPARE(platform::readAttributes(file) & kEditableAttributes, std::uint32_t(0x04));
    // Clearing and then setting the same file again makes the box read the attributes back from
    // disk instead of relying on its own state.
    box.setFileName(QString());
    box.setFileName(file);
    QVERIFY(box.box(TFileAttributeBox::System)->isChecked());
    QVERIFY(!box.box(TFileAttributeBox::ReadOnly)->isChecked());

    // For a folder a click changes no attribute on disk, and the box goes back to unchecked, so
    // the box only edits files.
    box.setFileName(folder);
    const std::uint32_t folderBits = platform::readAttributes(folder);
    box.box(TFileAttributeBox::ReadOnly)->click();
    QCOMPARE(platform::readAttributes(folder), folderBits);
    QVERIFY(!box.box(TFileAttributeBox::ReadOnly)->isChecked());
  }

  // The panel's captions switch between file and folder. The size shows only for files, with a
  // trailing space like every value. Pictures get a preview scaled within 80 pixels keeping their
  // ratio, and pictures smaller than that keep their own size.
  void panelNamesSizesAndPages() {
    QTemporaryDir dir;
    // A leading dot and five bytes check that hidden files are shown like any other and that the
    // size is the byte count, "5 ".
    const QString file = touch(dir.filePath(".hidden.txt"), "12345");
    const QString jpg = picture(dir.filePath("Photo.JPG"), 200, 100, "JPEG");
    const QString tall = picture(dir.filePath("tall.png"), 100, 200);
    const QString small = picture(dir.filePath("small.png"), 50, 50);
    TFileInfos panel;
    panel.setLanguage(app::lgEnglish);
    panel.resize(1000, 260);
    QCOMPARE(panel.nameCaption()->text(), QString(" Folder Name: "));
    QVERIFY(panel.sizeCaption()->isHidden());
    QCOMPARE(panel.page(), TFileInfos::Other);
    QVERIFY(!panel.dates()->field(TFileDates::Created, TFileDates::Day)->isEnabled());

    panel.setFilename(file);
    QCOMPARE(panel.nameCaption()->text(), QString(" File Name: "));
    QCOMPARE(panel.sizeLabel()->text(), QString("5 "));
    QVERIFY(!panel.sizeCaption()->isHidden());
    // A folder still enables the date editor, although it has no size.
    panel.setFilename(dir.path());
    QCOMPARE(panel.nameCaption()->text(), QString(" Folder Name: "));
    QVERIFY(panel.sizeLabel()->text().isEmpty());
    QVERIFY(panel.dates()->field(TFileDates::Created, TFileDates::Day)->isEnabled());

    QSignalSpy shown(&panel, &TFileInfos::readingShown);
    struct Case {
      QString path;
      QSize preview;
    };
    // 200x100 becomes 80x40 and 100x200 becomes 40x80, the longer side brought to 80. The 50x50
    // picture is not enlarged.
    for (const Case& c : {Case{jpg, {80, 40}}, Case{tall, {40, 80}}, Case{small, {50, 50}}}) {
      panel.setFilename(c.path);
      // The reading may already have been delivered before wait() starts; in that case wait times
      // out, but the spy already holds the signal.
      QVERIFY(shown.wait(5000) || shown.size() > 0);
      QCOMPARE(shown.takeLast().at(0).toString(), c.path);
      QCOMPARE(panel.preview()->pixmap().size(), c.preview);
    }
    panel.setFilename(jpg);
    QVERIFY(shown.wait(5000));
    // The upper-case extension ".JPG" still selects the JPEG page. Its first general value is the
    // width, 200.
    QCOMPARE(panel.page(), TFileInfos::Jpeg);  // upper-case extension
    QCOMPARE(panel.jpegPage()->generalValue(0), QString("200 "));

    // A reading still on its way is dropped when the next item needs none.
    const QString text = touch(dir.filePath("notes.txt"));
    // tall.png starts a reading, and notes.txt is chosen before that reading can arrive.
    panel.setFilename(tall);
    panel.setFilename(text);
    // Once the panel is idle, the extra 100 ms wait gives a stale reading time to arrive. It must
    // not bring back a preview or the picture page for the text file.
    QTRY_VERIFY(!panel.busy());
    QTest::qWait(100);
    QCOMPARE(panel.page(), TFileInfos::Other);
    QVERIFY(panel.preview()->pixmap().isNull());
    QCOMPARE(panel.filename(), text);

    // A language switch relabels the visible captions in place, without setting the file again.
    panel.setLanguage(app::lgGerman);
    QCOMPARE(panel.nameCaption()->text(), QString(" Dateiname: "));
    QCOMPARE(panel.sizeCaption()->text(), QString(" Dateigrösse [Byte]: "));
  }

  // Selecting a row in the explorer's current view is enough to drive the file-info panel; the
  // test calls no setter on the panel.
  void followsTheExplorerSelection() {
    QTemporaryDir dir;
    picture(dir.filePath("one.jpg"), 120, 90, "JPEG");
    test::ScriptedDialogService dialogs;
    app::AppSettings = app::Settings();
    app::AppLanguage = app::lgEnglish;
    gui::TFormHaupt window;
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    gui::ExplorerPane* pane = window.leftPane();
    QVERIFY(pane->setRoot(dir.path()));
    // QTRY waits for the folder listing, which fills in after setRoot returns.
    QTRY_COMPARE(pane->itemCount(), 1);
    window.pageControlHaupt()->setCurrentIndex(gui::TFormHaupt::pgFileInfo);
    // The panel is looked up through the window's panel registry and must be a TFileInfos; the
    // cast returns null otherwise, and QVERIFY then fails.
    auto* panel = dynamic_cast<TFileInfos*>(window.panel(gui::PanelId::FileInfos01)->widget());
    QVERIFY(panel);
    QCOMPARE(panel->filename(), QString());
    QAbstractItemView* view = pane->currentView();
    view->selectionModel()->select(view->model()->index(0, 0, view->rootIndex()),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The selection reaches the panel asynchronously, so each step polls. The JPEG page comes up
    // with width 120.
    QTRY_COMPARE(panel->filename(), dir.filePath("one.jpg"));
    QTRY_COMPARE(panel->page(), TFileInfos::Jpeg);
    QCOMPARE(panel->jpegPage()->generalValue(0), QString("120 "));
  }

  // The tool area keeps its height whatever the file info shows, so the explorer
  // panes above it do not grow and shrink with each file the user clicks.
  void toolAreaKeepsItsHeightFromFileToFile() {
    // The items are a JPEG, a folder and, only when installed, a font file. Each has a different
    // page whose content could change the panel's height.
    QTemporaryDir dir;
    QList<QString> items{picture(dir.filePath("one.jpg"), 320, 240, "JPEG"), dir.path()};
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (QFileInfo::exists(font)) items << font;
    test::ScriptedDialogService dialogs;
    app::AppSettings = app::Settings();
    app::AppLanguage = app::lgGerman;
    gui::TFormHaupt window;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTabWidget* tools = window.pageControlHaupt();
    // The height is taken before the file-info page is shown, so it is the window's starting
    // height.
    const int height = tools->height();
    tools->setCurrentIndex(gui::TFormHaupt::pgFileInfo);
    auto* panel = dynamic_cast<TFileInfos*>(window.panel(gui::PanelId::FileInfos01)->widget());
    QVERIFY(panel);
    for (const QString& item : items) {
      QSignalSpy shown(panel, &TFileInfos::readingShown);
      panel->showItem(item);
      // Only files start a reading. The wait is skipped when the signal has already fired or the
      // item is a folder, and the qWait lets the layout settle before measuring.
      if (shown.isEmpty() && QFileInfo(item).isFile()) QVERIFY(shown.wait(5000));
      QTest::qWait(100);
      QVERIFY2(tools->height() == height, qPrintable(QString("%1: %2 instead of %3").arg(item).arg(tools->height()).arg(height)));
    }
    // Changing between other tool pages must keep the same height too. Several processEvents
    // passes let the layout requests posted by the tab change run.
    for (int page : {gui::TFormHaupt::pgFiles, gui::TFormHaupt::pgFolders, gui::TFormHaupt::pgComputerInfo}) {
      tools->setCurrentIndex(page);
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      QCOMPARE(tools->height(), height);
    }
  }

  // shortenedName keeps the name whole when the name plus one space fits exactly. At one pixel
  // less it cuts the name and appends "...".
  void nameIsShortenedToItsLabel() {
    const QFontMetrics fm(QApplication::font());
    const QString name = "a_rather_long_file_name.txt";
    const int exact = fm.horizontalAdvance(name + ' ');
    QCOMPARE(TFileInfos::shortenedName(name, fm, exact), name);
    const QString cut = TFileInfos::shortenedName(name, fm, exact - 1);
    QVERIFY(cut.endsWith("..."));
    // The kept part plus two spaces and the dots must still fit the narrower width, so the cut
    // leaves room for that padding.
    QVERIFY(fm.horizontalAdvance(cut.chopped(3) + "  ...") <= exact - 1);
  }

  // The general view's values are checked against a TJPEGHeader read from the same file: index 0
  // is the width, 1 the height and 7 the JFIF version. The resolution group's title carries the
  // density unit.
  void jpegViewsOnCorpusPictures() {
    const QString jfif = corpus("exif-org/nikon-e950.jpg");
    if (!QFileInfo::exists(jfif)) QSKIP("corpus absent");
    TJPEGInfo page;
    page.setLanguage(app::lgEnglish);
    page.setFilename(jfif);
    TJPEGHeader header;
    header.setFilename(jfif);
    QCOMPARE(page.generalValue(0), QString::number(header.imageWidth) + ' ');
    QCOMPARE(page.generalValue(1), QString::number(header.imageHeight) + ' ');
    QCOMPARE(page.generalValue(7), header.jfifVersion + ' ');
    QCOMPARE(page.resolutionGroup()->title(), "Resolution [" + header.densityUnit + "]");
    // The thumbnail group is enabled only when the header gives a thumbnail with non-zero width
    // and height.
    QCOMPARE(page.thumbnailGroup()->isEnabled(), header.thumbnailWidth != 0 && header.thumbnailHeight != 0);

    page.setView(TJPEGInfo::Exif);
    const QString text = page.exifText()->toPlainText();
    QVERIFY(text.contains("-- EXIF-Data"));
    QVERIFY(text.contains("Make"));
    QVERIFY(text.contains("NIKON"));
    QSignalSpy again(&page, &TJPEGInfo::readAgainDone);
    // Ticking the verbose box reads the file again and finishes with readAgainDone. The verbose
    // dump then contains the section count line.
    page.verboseBox()->click();
    QVERIFY(again.wait(5000));
    QVERIFY(page.exifText()->toPlainText().contains("Section count = "));

    const QString withIptc = corpus("xmp/BlueSquare.jpg");
    page.setFilename(withIptc);
    page.setView(TJPEGInfo::Iptc);
    QVERIFY(page.picture()->iptcData());
    QCOMPARE(page.picture()->iptcData()->value("ObjectName"), QString("Blue Square Test File - .jpg"));
    // One edit field is expected per IPTC entry in the picture, and there is at least one, so
    // writing tags is possible.
    QCOMPARE(page.iptcFields().size(), page.picture()->iptcData()->count());
    QVERIFY(page.iptcFields().size() > 0);
    QVERIFY(page.writeTagsButton()->isEnabled());

    // A picture without IPTC says so in the headline's place.
    const QString plain = corpus("Canon_40D.jpg");
    // A picture without IPTC leaves no fields, and the headline becomes the notice.
    page.setFilename(plain);
    QCOMPARE(page.iptcFields().size(), 0);
    QCOMPARE(page.headline()->text(), QString(" No IPTC info detected."));
    page.setLanguage(app::lgGerman);
    // Clearing the file and setting it again makes the headline be built in German. The test does
    // not expect the language switch alone to redo it.
    page.setFilename(QString());
    page.setFilename(plain);
    QCOMPARE(page.headline()->text(), QString(" Es wurde keine IPTC Information gefunden."));
  }

  // Saving edited IPTC tags walks through every refusal in the save dialog before a copy is
  // written, and the picture itself stays byte for byte the same.
  void iptcEditAndSaveCopy() {
    const QString source = corpus("xmp/BlueSquare.jpg");
    if (!QFileInfo::exists(source)) QSKIP("corpus absent");
    QTemporaryDir dir;
    const QString own = dir.filePath("square.jpg");
    QVERIFY(QFile::copy(source, own));
    test::ScriptedDialogService dialogs;
    TJPEGInfo page;
    page.setLanguage(app::lgEnglish);
    page.setFilename(own);
    page.setView(TJPEGInfo::Iptc);
    QVERIFY(!page.iptcFields().isEmpty());
    page.iptcFields().first()->setText("Edited value");
    // The tag's object name is kept so the value can be looked up in the written copy.
    const QString firstTag = page.iptcFields().first()->objectName();
    // A language switch names the tags anew and keeps what was typed.
    page.setLanguage(app::lgGerman);
    QCOMPARE(page.iptcFields().first()->text(), QString("Edited value"));
    QStringList german;
    for (QLabel* l : page.iptcLabels()) german << l->text();
    QVERIFY2(german.contains("Objekt Name"), qPrintable(german.join('|')));
    page.setLanguage(app::lgEnglish);

    // The own name first: asked whether to write into the picture itself,
    // answered No, the dialog comes again; another file's name: a copy never
    // replaces it; then an empty name, answered Yes; then a name with another
    // extension.
    {
      QFile other(dir.filePath("other.jpg"));
      QVERIFY(other.open(QIODevice::WriteOnly));
      other.write("other");
    }
    // Each prompt call takes the next name, so the four names meet four prompts: the picture's own
    // name, an existing file, an empty name and a different extension.
    QStringList names = {"square.jpg", "other.jpg", "", "copy.png"};
    int prompts = 0;
    QStringList titles, folders;
    // The save prompt is replaced by a lambda that records the title and starting folder and fills
    // in the next name. Returning true means the dialog was confirmed.
    page.setSavePrompt([&](const QString& title, QString& folder, QString& name) {
      titles << title;
      folders << folder;
      name = names.value(prompts++);
      return true;
    });
    // The three answers are used in order: No to writing into the picture, Ok to the existing-file
    // notice, and Yes to the empty-name question, which brings the prompt back.
    dialogs.answerMessage(common::mrNo);
    dialogs.answerMessage(common::mrOk);
    dialogs.answerMessage(common::mrYes);
    const QByteArray ownBefore = [&] {
      QFile f(own);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    const QString written = page.writeTags();
    QCOMPARE(prompts, 4);
    QCOMPARE(titles.first(), QString("Save picture as:"));
    QCOMPARE(folders.first(), dir.path());
    // "copy.png" is written as copy.jpg: the extension is replaced, not kept.
    QCOMPARE(written, dir.filePath("copy.jpg"));
    QCOMPARE(dialogs.asked.size(), 3);
    QVERIFY(dialogs.asked[0].text.startsWith("Write the changed IPTC tags into the picture"));
    QVERIFY(dialogs.asked[1].text.startsWith("A file with the name selected by you already exists."));
    QVERIFY(dialogs.asked[2].text.startsWith("You haven`t entered a name"));
    QFile f(own);
    f.open(QIODevice::ReadOnly);
    QCOMPARE(f.readAll(), ownBefore);
    TImgData back;
    QVERIFY(back.readFile(written));
    // Reading the copy back proves the edited value was written, not just shown.
    QCOMPARE(back.iptcData()->value(firstTag), QString("Edited value"));

    // Declining the empty-name question saves nothing.
    names = {""};
    prompts = 0;
    dialogs.answerMessage(common::mrNo);
    // With one empty name and No as the answer, writeTags returns an empty path. The folder still
    // holds square.jpg, other.jpg and copy.jpg, so no fourth file was made.
    QVERIFY(page.writeTags().isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    QCOMPARE(dialogs.unexpected, 0);
  }

  // Keeping the picture's own name asks first; Yes writes the tags into the
  // picture itself and sends the old file to the trash, Cancel changes nothing.
  void iptcWriteIntoThePictureAsksFirst() {
    QTemporaryDir dir;
    const QString own = dir.filePath("beach.jpg");
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) image.setPixel(x, y, qRgb(x * 5, y * 7, (x ^ y) * 3));
    QVERIFY(image.save(own, "JPG", 90));
    const auto bytesOf = [](const QString& path) {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(own);
    // The trash is looked for under XDG_DATA_HOME. A copy left by an earlier run is removed first,
    // so the existence checks below only see this run's file.
    const QString trashed = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/beach.jpg";
    QFile::remove(trashed);

    test::ScriptedDialogService dialogs;
    TJPEGInfo page;
    page.setLanguage(app::lgGerman);
    page.setFilename(own);
    page.setView(TJPEGInfo::Iptc);
    QVERIFY(page.picture());
    // createIptc adds an IPTC block to a picture that had none, so there is a change to write.
    page.picture()->createIptc()->setTag("City", "Köln");
    int prompts = 0;
    page.setSavePrompt([&](const QString&, QString&, QString& name) {
      ++prompts;
      name = "beach.jpg";
      return true;
    });

    // Cancel to the question stops everything: no second prompt, identical bytes, nothing in the
    // trash.
    dialogs.answerMessage(common::mrCancel);
    QVERIFY(page.writeTags().isEmpty());
    QCOMPARE(prompts, 1);
    QCOMPARE(bytesOf(own), before);
    QVERIFY(!QFileInfo::exists(trashed));

    dialogs.answerMessage(common::mrYes);
    QSignalSpy notices(&page, &TJPEGInfo::notice);
    // Yes writes into the picture itself and returns its own path. Both questions, the cancelled
    // one and this one, must have the same type, buttons, language and text.
    QCOMPARE(page.writeTags(), own);
    QCOMPARE(dialogs.asked.size(), 2);
    for (const auto& q : dialogs.asked) {
      QCOMPARE(q.type, common::mtConfirmation);
      QCOMPARE(q.buttons, common::TMsgDlgButtons({common::mbYes, common::mbNo, common::mbCancel}));
      QCOMPARE(q.language, app::lgGerman);
      QVERIFY2(q.text.startsWith("Die geänderten IPTC-Tags in das Bild " + QDir::toNativeSeparators(own)),
               qPrintable(q.text));
      QVERIFY(q.text.contains("Papierkorb"));
    }
    // The old bytes are found in the trash, so the original is moved there and not lost.
    QCOMPARE(bytesOf(trashed), before);
    TImgData back;
    QVERIFY(back.readFile(own));
    QVERIFY(back.iptcData());
    QCOMPARE(back.iptcData()->value("City"), QString("Köln"));
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices[0][0].toString().contains("Papierkorb"));
    // Only beach.jpg is left in the folder, hidden entries included, so no temporary or backup
    // file stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"beach.jpg"});
    QCOMPARE(dialogs.unexpected, 0);

    // The question as the user sees it; only with VANTORIM_SHOTS set to a folder.
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    // Cancel is answered each time, so the screenshots never change the picture. The same prompt
    // lambda supplies the own name to trigger the question.
    if (!out.isEmpty()) {
      for (app::TLanguage language : {app::lgGerman, app::lgEnglish}) {
        page.setLanguage(language);
        page.setSavePrompt([&](const QString&, QString&, QString& name) {
          name = "beach.jpg";
          return true;
        });
        dialogs.answerMessage(common::mrCancel);
        page.writeTags();
        // Shown in a folder as a user has it rather than the test's temporary one.
        const QString shownText = QString(dialogs.asked.last().text)
                                      .replace(QDir::toNativeSeparators(dir.path()),
                                               language == app::lgGerman ? "/home/anna/Bilder" : "/home/anna/Pictures");
        common::TMessageForm box(shownText, common::mtConfirmation,
                                 {common::mbYes, common::mbNo, common::mbCancel}, language);
        box.show();
        QTest::qWait(100);
        QVERIFY(box.grab().save(out + "/fileinfo-iptc-write-question-" +
                                (language == app::lgGerman ? "de" : "en") + ".png"));
      }
    }
  }

  // The picker starts with 48 available tags and none used. Moves keep a row selected in the
  // source list, and accepting creates an IPTC block on the picture with one entry per used tag.
  void tagPickerMovesTags() {
    TImgData picture;
    TTagPickDlg dlg(picture, app::lgEnglish);
    QCOMPARE(dlg.available()->count(), 48);
    QCOMPARE(dlg.used()->count(), 0);
    // Left has nothing to move while the used list is empty.
    QVERIFY(!dlg.moveButton(TTagPickDlg::Left)->isEnabled());
    dlg.available()->item(0)->setSelected(true);
    dlg.move(TTagPickDlg::Right);
    QCOMPARE(dlg.used()->count(), 1);
    QCOMPARE(dlg.available()->currentRow(), 0);
    dlg.move(TTagPickDlg::AllRight);
    QCOMPARE(dlg.used()->count(), 48);
    QVERIFY(!dlg.moveButton(TTagPickDlg::Right)->isEnabled());
    dlg.used()->clearSelection();
    // 46 of the 48 used tags go back, so 2 remain; accept then gives an IPTC count of 2.
    for (int i = 0; i < 46; ++i) dlg.used()->item(i)->setSelected(true);
    dlg.move(TTagPickDlg::Left);
    QCOMPARE(dlg.used()->count(), 2);
    dlg.accept();
    QVERIFY(picture.iptcData());
    QCOMPARE(picture.iptcData()->count(), 2);
  }

  // Three generated bitmaps cover 1, 8 and 32 bits per pixel in memory. The page's values and
  // palette view are checked against what was written.
  void bitmapPageOnGeneratedBitmaps() {
    QTemporaryDir dir;
    QImage mono(10, 4, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // fill(1) uses colour-table entry 1, white, so the palette view's second entry is the white
    // one.
    mono.fill(1);
    QVERIFY(mono.save(dir.filePath("mono.bmp")));
    QImage indexed(16, 16, QImage::Format_Indexed8);
    QList<QRgb> colours;
    // Entry i is (i, 255-i, 7): entry 0 reads as R 0 G 255 B 7 and entry 255 as R 255 G 0 B 7.
    for (int i = 0; i < 256; ++i) colours << qRgb(i, 255 - i, 7);
    indexed.setColorTable(colours);
    indexed.fill(3);
    QVERIFY(indexed.save(dir.filePath("indexed.bmp")));
    picture(dir.filePath("true.bmp"), 30, 20, "BMP");

    TBitmapInfo page;
    page.setLanguage(app::lgEnglish);
    page.setFilename(dir.filePath("mono.bmp"));
    QCOMPARE(page.valueText(TBitmapInfo::Width), QString("10 "));
    QCOMPARE(page.valueText(TBitmapInfo::MaxColors), QString("2 "));
    QCOMPARE(page.paletteView()->entries().size(), size_t(2));
    QCOMPARE(page.paletteView()->colourTextAt({100, 50}), QString("R: 255  G: 255  B: 255"));

    page.setFilename(dir.filePath("indexed.bmp"));
    QCOMPARE(page.valueText(TBitmapInfo::MaxColors), QString("256 "));
    QCOMPARE(page.valueText(TBitmapInfo::HeaderVersion), QString("3 "));
    // In the 256-entry palette, point (5,5) hits entry 0, and (139,139) (9*16-5) hits the last,
    // entry 255. Point (1,1) gives no text.
    QCOMPARE(page.paletteView()->colourTextAt({5, 5}), QString("R: 0  G: 255  B: 7"));
    QCOMPARE(page.paletteView()->colourTextAt({9 * 16 - 5, 9 * 16 - 5}), QString("R: 255  G: 0  B: 7"));
    QVERIFY(page.paletteView()->colourTextAt({1, 1}).isEmpty());

    page.setFilename(dir.filePath("true.bmp"));
    // A true-colour file saves with 24 bits per pixel, and the colour count is 2^24 = 16777216.
    QCOMPARE(page.valueText(TBitmapInfo::MaxColors), QString("16777216 "));
    QCOMPARE(page.valueText(TBitmapInfo::BitsPerPixel), QString("24 "));
    // Without a file every value falls back to a single space.
    page.setFilename(QString());
    QCOMPARE(page.valueText(TBitmapInfo::Width), QString(" "));
  }

  // A thousand JPEGs are shown one after another with events processed only every 50 items. The
  // page must end on the last picture, and fewer than 100 readings may reach the screen.
  void quickMovesThroughManyPicturesNeverWait() {
    QTemporaryDir dir;
    QStringList paths;
    QImage img(64, 48, QImage::Format_RGB32);
    for (int i = 0; i < 1000; ++i) {
      img.fill(QColor(i % 255, 80, 160));
      const QString p = dir.filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QChar('0')));
      QVERIFY(img.save(p, "JPEG"));
      paths << p;
    }
    TFileInfos panel;
    QSignalSpy shown(&panel, &TFileInfos::readingShown);
    QElapsedTimer slowest;
    qint64 worst = 0;
    for (const QString& p : paths) {
      slowest.start();
      panel.showItem(p);
      worst = std::max(worst, slowest.elapsed());
      // Events run only 20 times in 1000 requests, so most readings are requested while earlier
      // ones are still pending.
      if (paths.indexOf(p) % 50 == 0) QApplication::processEvents();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!panel.busy(), 10000);
    // The final signal and the JPEG page both name the last path, so a stale reading did not come
    // in after it.
    QCOMPARE(shown.last().at(0).toString(), paths.last());
    QCOMPARE(panel.jpegPage()->filename(), paths.last());
    // Older requests were dropped, not worked through one by one.
    QVERIFY2(panel.readingsShown() < 100, qPrintable(QString::number(panel.readingsShown())));
    // The slowest single call is only reported, not checked.
    qInfo("slowest request took %lld ms; %d of 1000 readings shown", worst, panel.readingsShown());
  }

  // The four names of a font and the sample set in the font itself, which is
  // added to the application only while the page shows it.
  void fontPageShowsTheNamesAndTheSampleInTheFont() {
    // The family must not be known before the page loads the font, so its later presence can only
    // come from the page.
    QTemporaryDir dir;
    const QString family = QStringLiteral("Vantorim Probe Sans");
    const QString font = touch(dir.filePath("PROBE.TTF"), probeFont(family));
    QVERIFY(!applicationHasFamily(family));
    {
      TFontTTFInfo page;
      page.setLanguage(app::lgEnglish);
      page.setFilename(font);
      QCOMPARE(page.valueLabel(TFontTTFInfo::Copyright)->text(), QString("(c) 2026 Probe Foundry"));
      QCOMPARE(page.valueLabel(TFontTTFInfo::Family)->text(), family + ' ');
      QCOMPARE(page.valueLabel(TFontTTFInfo::Style)->text(), QString("Bold "));
      QCOMPARE(page.valueLabel(TFontTTFInfo::FullName)->text(), family + " Bold ");
      QCOMPARE(page.sample()->text(), TFontTTFInfo::sampleText());
      // A non-negative id means the page added the font to the application, and the sample label
      // is drawn in exactly that family.
      QVERIFY(page.applicationFontId() >= 0);
      QCOMPARE(QFontDatabase::applicationFontFamilies(page.applicationFontId()), QStringList{family});
      QCOMPARE(page.sample()->font().families().value(0), family);
      QCOMPARE(QFontInfo(page.sample()->font()).family(), family);
      QCOMPARE(page.title()->text(), QString("TrueType Font Information"));
      page.setLanguage(app::lgGerman);
      QCOMPARE(page.title()->text(), QString("TrueType Font Informationen"));
      QStringList captions;
      for (QLabel* l : page.findChildren<QLabel*>()) captions << l->text();
      QVERIFY(captions.contains(" Name des Stils: "));
      QVERIFY(captions.contains(" Kompletter Name: "));

      // Another font replaces the first: the first leaves the application.
      page.setFilename(touch(dir.filePath("other.ttf"), probeFont("Vantorim Other Serif")));
      QCOMPARE(QFontDatabase::applicationFontFamilies(page.applicationFontId()), QStringList{"Vantorim Other Serif"});
      QVERIFY(!applicationHasFamily(family));
      QVERIFY(applicationHasFamily("Vantorim Other Serif"));
    }
    // The page that goes away takes its font with it.
    QVERIFY(!applicationHasFamily("Vantorim Other Serif"));
  }

  // Files that are no usable font: a clear note instead of a sample, no font
  // added, and the names of the previous font gone.
  void fontPageExplainsBadFonts() {
    QTemporaryDir dir;
    // The probe font must hold the table tag, so the replace really breaks it. QByteArray::replace
    // changes every occurrence.
    QByteArray broken = probeFont("Vantorim Broken");
    QVERIFY(broken.contains("head"));
    broken.replace("head", "hexd");  // no font engine takes a font without its header table
    const QString pipe = dir.filePath("pipe.ttf");
    // A named pipe cannot be read like a file; mkfifo returning 0 means it exists.
    QCOMPARE(QProcess::execute("mkfifo", {pipe}), 0);
    struct Case {
      QString path;
      QString note;
      QString fullName;
    } cases[] = {
        {touch(dir.filePath("broken.ttf"), broken), "The font cannot be drawn: the file is damaged or not a TrueType font.",
         "Vantorim Broken Bold "},
        {touch(dir.filePath("noise.ttf"), QByteArray(3000, '\x5A')), "This file holds no font names that can be read.", ""},
        {touch(dir.filePath("empty.ttf"), QByteArray()), "This file holds no font names that can be read.", ""},
        {pipe, "The font file cannot be opened.", ""},
    };
    TFontTTFInfo page;
    page.setLanguage(app::lgEnglish);
    for (const Case& c : cases) {
      // A good font is loaded first in every round, so each bad file also has to remove it and set
      // the id back to -1.
      page.setFilename(touch(dir.filePath("good.ttf"), probeFont()));
      QVERIFY(page.applicationFontId() >= 0);
      page.setFilename(c.path);
      QVERIFY2(page.sample()->text().startsWith(c.note), qPrintable(c.path + ": " + page.sample()->text()));
      QCOMPARE(page.valueLabel(TFontTTFInfo::FullName)->text(), c.fullName);
      QCOMPARE(page.applicationFontId(), -1);
      QVERIFY(!applicationHasFamily("Vantorim Probe Sans"));
      QVERIFY(!applicationHasFamily("Vantorim Broken"));
    }
    // The last case was the pipe, and switching language rewrites its note in German.
    page.setLanguage(app::lgGerman);
    QVERIFY(page.sample()->text().startsWith(QString::fromUtf8("Die Schriftdatei kann nicht geöffnet werden.")));
  }

  // An installed font is drawn by its family and never added or removed.
  void fontPageDrawsInstalledFontsByFamily() {
    const QString installed = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFileInfo::exists(installed)) QSKIP("DejaVu Sans is not installed");
    TFontTTFInfo page;
    page.setFilename(installed);
    QCOMPARE(page.applicationFontId(), -1);
    QCOMPARE(page.valueLabel(TFontTTFInfo::Family)->text(), QString("DejaVu Sans "));
    QCOMPARE(page.valueLabel(TFontTTFInfo::FullName)->text(), QString("DejaVu Sans "));
    QCOMPARE(QFontInfo(page.sample()->font()).family(), QString("DejaVu Sans"));
    QCOMPARE(page.sample()->text(), TFontTTFInfo::sampleText());
    page.release();
    QVERIFY(applicationHasFamily("DejaVu Sans"));
    QVERIFY(page.sample()->text().isEmpty());
  }

  // The file information panel shows ".ttf" files (in any case) on the font
  // page and releases the font when it shows anything else.
  void fileInfoPanelUsesTheFontPage() {
    QTemporaryDir dir;
    const QString family = QStringLiteral("Vantorim Panel Probe");
    const QString font = touch(dir.filePath("Panel.TtF"), probeFont(family));
    const QString text = touch(dir.filePath("notes.txt"));
    auto panel = std::make_unique<TFileInfos>();
    panel->setLanguage(app::lgEnglish);
    panel->resize(1000, 400);
    auto showAndWait = [&](const QString& path) {
      QSignalSpy shown(panel.get(), &TFileInfos::readingShown);
      panel->showItem(path);
      // The wait runs only while a reading is pending; a reading finished before this point has
      // nothing to wait for.
      if (panel->busy()) QVERIFY(shown.wait(5000));
    };
    showAndWait(font);
    QCOMPARE(panel->page(), TFileInfos::Font);
    QCOMPARE(panel->fontPage()->valueLabel(TFontTTFInfo::FullName)->text(), family + " Bold ");
    QVERIFY(applicationHasFamily(family));
    showAndWait(text);
    QCOMPARE(panel->page(), TFileInfos::Other);
    QVERIFY(!applicationHasFamily(family));
    showAndWait(font);  // shown again: read and added again
    QCOMPARE(panel->page(), TFileInfos::Font);
    QVERIFY(applicationHasFamily(family));
    panel.reset();
    QVERIFY(!applicationHasFamily(family));
  }

  // The names block takes the page's width up to 650 pixels; the filler the rest.
  void fontPageLeftBlockStopsAt650() {
    TFontTTFInfo page;
    page.resize(600, 250);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.leftBlock()->width(), 600);
    page.resize(800, 250);
    QTRY_COMPARE(page.leftBlock()->width(), 650);
  }

  // The font page in both languages in the main window, with a copy of an
  // installed font (so that it is added for the sample); only with VANTORIM_SHOTS.
  void fontScreenshots() {
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    if (out.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    const QString source = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf");
    if (!QFileInfo::exists(source)) QSKIP("DejaVu Serif is not installed");
    QTemporaryDir dir;
    const QString font = dir.filePath("DejaVuSerif-BoldItalic.ttf");
    QVERIFY(QFile::copy(source, font));
    test::ScriptedDialogService dialogs;
    for (app::TLanguage language : {app::lgGerman, app::lgEnglish}) {
      const QString code = language == app::lgGerman ? "de" : "en";
      const std::unique_ptr<gui::TFormHaupt> opened = fileInfoWindow(language, dir.path());
      QVERIFY(opened);
      gui::TFormHaupt& window = *opened;
      auto* panel = dynamic_cast<TFileInfos*>(window.panel(gui::PanelId::FileInfos01)->widget());
      QVERIFY(panel);
      QSignalSpy shown(panel, &TFileInfos::readingShown);
      panel->showItem(font);
      // The window is grabbed after a fixed delay so the sample and layout are drawn.
      if (shown.isEmpty()) QVERIFY(shown.wait(5000));
      QTest::qWait(300);
      QVERIFY(window.grab().save(out + "/fileinfo-font-" + code + ".png"));
    }
  }

  // Pictures of each page in both languages with real pictures, for looking at
  // the page as a user does; only with VANTORIM_SHOTS set to a folder.
  void screenshots() {
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    if (out.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    const QString jfif = corpus("exif-org/nikon-e950.jpg"), iptc = corpus("xmp/BlueSquare.jpg");
    if (!QFileInfo::exists(jfif)) QSKIP("corpus absent");
    QTemporaryDir dir;
    QImage indexed(64, 64, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) colours << qRgb(i, (i * 7) % 256, 255 - i);
    indexed.setColorTable(colours);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) indexed.setPixel(x, y, uint((x * 4 + y) % 256));
    const QString bmp = dir.filePath("palette.bmp");
    QVERIFY(indexed.save(bmp));
    test::ScriptedDialogService dialogs;
    for (app::TLanguage language : {app::lgGerman, app::lgEnglish}) {
      const QString code = language == app::lgGerman ? "de" : "en";
      const std::unique_ptr<gui::TFormHaupt> opened = fileInfoWindow(language, QFileInfo(jfif).absolutePath());
      QVERIFY(opened);
      gui::TFormHaupt& window = *opened;
      auto* panel = dynamic_cast<TFileInfos*>(window.panel(gui::PanelId::FileInfos01)->widget());
      QVERIFY(panel);
      auto showAndGrab = [&](const QString& path, const QString& name) {
        QSignalSpy shown(panel, &TFileInfos::readingShown);
        panel->showItem(path);
        // A missing signal does not fail this test; the grab is taken anyway.
        if (shown.isEmpty()) shown.wait(5000);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        QTest::qWait(200);
        window.grab().save(out + "/fileinfo-" + name + "-" + code + ".png");
      };
      showAndGrab(jfif, "jpeg-general");
      panel->jpegPage()->setView(TJPEGInfo::Exif);
      showAndGrab(iptc, "jpeg-exif");
      // The empty item is shown before the IPTC view is chosen, so the IPTC picture that is still
      // shown is loaded again as a new item.
      panel->showItem(QString());
      panel->jpegPage()->setView(TJPEGInfo::Iptc);
      showAndGrab(iptc, "jpeg-iptc");
      showAndGrab(bmp, "bitmap");
      showAndGrab(QFileInfo(jfif).absolutePath(), "folder");
      // The view goes back to General so the next language's run starts on the same view.
      panel->jpegPage()->setView(TJPEGInfo::General);
    }
  }
};

VANTORIM_GUI_TEST_MAIN(TestFileInfo)
#include "tst_fileinfo.moc"
