// The rename panel offscreen, with scripted dialogs and a fake explorer list.

#include "../core/support/Mp3Fixture.h"
#include "../core/support/TrueTypeFont.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/rename/FunctionsLayer.h"
#include "gui/rename/Mp3Layer.h"
#include "gui/rename/NameDiffDelegate.h"
#include "gui/rename/TtfLayer.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/UpDownLong.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace vantorim;
using namespace vantorim::rename;

namespace {

// Marked items are files unless `folder` is set.
gui::MarkedItem item(const QString& path, bool folder = false) { return {path, !folder}; }

// Gives an empty array when the file cannot be opened, so a check against expected content fails
// instead of reading stale data.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates any missing parent folders first, so nested paths such as "sub/Foto0815.txt" work. It
// returns the path it was given, which lets a call sit inside item() or a list append.
QString touch(const QString& path, const QByteArray& bytes = {}) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

using test::mp3With;

// A JPEG with a small EXIF block: the camera model and the time taken.
QByteArray takenJpeg(const QByteArray& model, const QByteArray& taken) {
  // Appends a 16-bit value low byte first, matching the little-endian "II" byte order that the
  // TIFF header below declares.
  auto le16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  // Appends a 32-bit value as four bytes, lowest first, for counts and offsets.
  auto le32 = [](QByteArray& b, quint32 v) {
    for (int k = 0; k < 4; ++k) b.append(char((v >> (8 * k)) & 0xFF));
  };
  // The NUL terminator is part of each value and of its stored count, so a 13-character model
  // gives a count of 14.
  const QByteArray modelValue = model + '\0', takenValue = taken + '\0';
  // IFD0 at 8: Model and the EXIF IFD pointer; the EXIF IFD holds the time.
  const quint32 ifd0 = 8, ifd0Size = 2 + 2 * 12 + 4, modelAt = ifd0 + ifd0Size;
  // Offsets are counted from the start of the TIFF header. IFD0 holds a 2-byte entry count, two
  // 12-byte entries and a 4-byte next-directory link, so it is 30 bytes and the model starts at
  // 38. For "Canon EOS 40D" the value is 14 bytes, which is even, so the EXIF directory starts at
  // 52. An odd length gets one pad byte to keep that offset even.
  const quint32 exifAt = modelAt + quint32(modelValue.size() + (modelValue.size() % 2));
  // The EXIF directory has one entry, 2 + 12 + 4 = 18 bytes, so for the example above the time
  // string starts at 70.
  const quint32 takenAt = exifAt + 2 + 12 + 4;
  // The TIFF header: byte order, the magic 42 and the offset 8 of the first directory, so IFD0
  // follows the header directly.
  QByteArray tiff("II\x2A\x00\x08\x00\x00\x00", 8);
  le16(tiff, 2);
  // Each directory entry is tag, type, count and offset. The ASCII value is longer than four
  // bytes, so the entry stores where it lies.
  le16(tiff, 0x0110); le16(tiff, 2); le32(tiff, quint32(modelValue.size())); le32(tiff, modelAt);
  // This pointer entry holds the EXIF directory's offset directly in its value field, as one
  // 32-bit value.
  le16(tiff, 0x8769); le16(tiff, 4); le32(tiff, 1); le32(tiff, exifAt);
  // A next-directory offset of zero ends the chain after IFD0.
  le32(tiff, 0);
  tiff += modelValue;
  // This pad byte is the one counted into exifAt above. Without it, the time entry's offset would
  // point one byte early.
  if (modelValue.size() % 2) tiff += '\0';
  le16(tiff, 1);
  le16(tiff, 0x9003); le16(tiff, 2); le32(tiff, quint32(takenValue.size())); le32(tiff, takenAt);
  // Zero ends the EXIF directory too.
  le32(tiff, 0);
  tiff += takenValue;
  // The APP1 payload starts with the six-byte "Exif" identifier, and the TIFF offsets count from
  // the byte after it.
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
  // The segment length is big-endian and includes its own two bytes, hence payload size plus 2.
  jpeg.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
  // A minimal scan header and the end-of-image marker close the file. It has no pixel data, only
  // enough structure for the EXIF reader to find APP1.
  return jpeg + payload + QByteArray("\xFF\xDA\x00\x02\xFF\xD9", 6);
}

}  // namespace

// Drives the rename panel and its preview offscreen. Scripted dialogs answer in place of the user,
// and a fake explorer supplies the marked items and counts its update calls. Most tests wire
// panel, explorer, preview and working directory first, then set options and check the preview
// grid, the header message, the files on disk and the signals. The screenshot tests only save
// pictures when their environment variable names a target.
class TestFileRename : public QObject {
  Q_OBJECT

private slots:
  // Each row gives a general mode, the option page it must show, and the expected enabled states
  // of the counter controls, the logical-sorting box, the recursive box, and whether a checked
  // recursive box survives the switch.
  void modeChangeEnablingRules_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("digits");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("letters");
    QTest::addColumn<bool>("logical");
    QTest::addColumn<bool>("recursiveEnabled");
    QTest::addColumn<bool>("recursiveKept");
    QTest::newRow("0 number") << 0 << int(pgStammname1) << true << true << false << true << false << false;
    QTest::newRow("1 letters") << 1 << int(pgStammname1) << true << false << true << true << false << false;
    QTest::newRow("2 complete") << 2 << int(pgStammname1) << false << false << false << false << false << false;
    QTest::newRow("3 replace") << 3 << int(pgZeichenkette) << true << false << true << false << true << true;
    QTest::newRow("5 cut") << 5 << int(pgAusschneiden) << true << false << true << false << false << true;
    QTest::newRow("9 date") << 9 << int(pgDatumZeit01) << true << false << true << false << true << true;
    QTest::newRow("10 external") << 10 << int(pgExtern) << true << false << true << false << true << true;
    QTest::newRow("11 taken") << 11 << int(pgAufnahme) << true << false << true << false << true << true;
  }
  // Every row starts from the same history: mode 3 with search text typed, then mode 4 with the
  // recursive box checked. The final switch to the row's mode is then the only difference between
  // rows.
  void modeChangeEnablingRules() {
    QFETCH(int, mode);
    QFETCH(int, page);
    QFETCH(bool, digits);
    QFETCH(bool, start);
    QFETCH(bool, letters);
    QFETCH(bool, logical);
    QFETCH(bool, recursiveEnabled);
    QFETCH(bool, recursiveKept);
    // Logical sorting is switched on so that the box is visible and its enabled state means
    // something.
    TFileRename panel;
    panel.setLogicalSorting(true);
    const auto& c = panel.controls();
    panel.setMode(1);  // leaves the starting state of the counter rows
    panel.setMode(3);
    c.searchText->setText("x");
    panel.setMode(4);
    c.recursive->setChecked(true);
    panel.setMode(mode);
    QCOMPARE(c.options->currentIndex(), page);
    // The counter rows only exist on the name pages of modes 0 to 2, so other modes skip these
    // checks.
    if (mode <= 2) {
      QCOMPARE(c.digits->isEnabled(), digits);
      QCOMPARE(c.startValue->isEnabled(), start);
      QCOMPARE(c.step->isEnabled(), start);
      QCOMPARE(c.presetButton->isEnabled(), start);
      QCOMPARE(c.startLetters->isEnabled(), letters);
      // Mode 2 swaps the index-place group for the complete-name group; the two are never shown
      // together.
      QCOMPARE(c.indexPlaceGroup->isHidden(), mode == 2);
      QCOMPARE(c.completeGroup->isHidden(), mode != 2);
    }
    QCOMPARE(c.logicalSorting->isEnabled(), logical);
    // The taken-order box follows the counter modes, so only modes 0 and 1 leave it enabled.
    QCOMPARE(c.takenOrder->isEnabled(), mode <= 1);
    QCOMPARE(c.recursive->isEnabled(), recursiveEnabled);
    QCOMPARE(c.recursive->isChecked(), recursiveKept);
    // Re-entering mode 3 clears the "x" typed on the first visit to it.
    if (mode == 3) QVERIFY(c.searchText->text().isEmpty());
  }

  // The taken-date mode: names in time order after the clock correction, the
  // source of each name in the preview's third column, a bad correction told.
  void takenDateModeShowsTheSourceOfEachName() {
    // Worked case: the Canon clock is corrected by +00:03:12, so its 10:00:00 becomes 10:03:12.
    // The Nikon's 10:02:00 now comes first, giving "100200.JPG" in row 0 and "100312.JPG" in row
    // 1. The text file has no EXIF block and keeps its name.
    QTemporaryDir dir;
    gui::test::FakeExplorer list;
    list.marked.append(item(touch(dir.filePath("IMG_1.JPG"), takenJpeg("Canon EOS 40D", "2024:05:01 10:00:00"))));
    list.marked.append(item(touch(dir.filePath("DSC_1.JPG"), takenJpeg("NIKON D70", "2024:05:01 10:02:00"))));
    list.marked.append(item(touch(dir.filePath("notes.txt"), "x")));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* preview = new TFilenamePreview(&window);
    auto* panel = new TFileRename(&window);
    layout->addWidget(preview, 1);
    layout->addWidget(panel);
    panel->setExplorer(&list);
    panel->setFilenamePreview(preview);
    panel->setLanguage(app::lgEnglish);
    preview->setLanguage(app::lgEnglish);
    const auto& c = panel->controls();
    panel->setMode(int(GeneralMode::TakenDate));
    QCOMPARE(c.options->currentIndex(), int(pgAufnahme));
    c.takenPattern->setText("{hh}{mm}{ss}");
    c.takenCorrections->setPlainText("Canon EOS 40D +00:03:12");
    // Fallback choice 1 is the one that leaves a file without a date taken unchanged, as the third
    // row's source text shows.
    TFileRename::setRadio(c.takenFallbackGroup, 1);
    // The preview must be active before RefreshPreview, and it then follows later option edits on
    // its own.
    panel->SetPreviewActive(true);
    panel->RefreshPreview();
    QTableWidget* grid = preview->grid();
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("100200.JPG"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("100312.JPG"));
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("notes.txt"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("date taken"));
    QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("left alone (no date taken)"));
    // A correction that cannot be read is told in the preview's header.
    c.takenCorrections->setPlainText("Canon EOS 40D three minutes");
    QVERIFY(preview->message().contains(QStringLiteral("three minutes")));
    // Another mode shows two columns again.
    c.takenCorrections->clear();
    // Leaving the taken-date mode and typing a search term rebuilds the grid with only the old and
    // new name columns.
    panel->setMode(3);
    c.searchText->setText("IMG");
    QCOMPARE(grid->columnCount(), 2);
  }

  // VANTORIM_SHOTS=folder: the taken-date mode with its preview in German
  // and English (taken-de.png, taken-en.png).
  void takenScreenshot() {
    // Without the variable the test is skipped, so normal runs write no files.
    const QString folder = qEnvironmentVariable("VANTORIM_SHOTS");
    if (folder.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    QTemporaryDir dir;
    gui::test::FakeExplorer list;
    const struct {
      const char* name;
      const char* model;
      // Two Nikon pictures share 10:15:40, so the picture includes equal times after sorting.
      const char* taken;
    } photos[] = {{"IMG_0412.JPG", "Canon EOS 40D", "2024:07:14 09:58:30"},
                  {"IMG_0413.JPG", "Canon EOS 40D", "2024:07:14 10:06:02"},
                  {"IMG_0414.JPG", "Canon EOS 40D", "2024:07:14 10:20:47"},
                  {"DSC_2201.JPG", "NIKON D70", "2024:07:14 10:03:15"},
                  {"DSC_2202.JPG", "NIKON D70", "2024:07:14 10:15:40"},
                  {"DSC_2203.JPG", "NIKON D70", "2024:07:14 10:15:40"}};
    for (const auto& p : photos) list.marked.append(item(touch(dir.filePath(p.name), takenJpeg(p.model, p.taken))));
    // The content is not a JPEG, so this file has no date taken and shows the fallback text.
    list.marked.append(item(touch(dir.filePath("scan_001.jpg"), "no picture")));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* preview = new TFilenamePreview(&window);
    auto* panel = new TFileRename(&window);
    layout->addWidget(preview, 1);
    layout->addWidget(panel);
    panel->setExplorer(&list);
    panel->setFilenamePreview(preview);
    panel->setMode(int(GeneralMode::TakenDate));
    panel->controls().takenPattern->setText("{YYYY}-{MM}-{DD}_{hh}{mm}{ss}_{model}");
    panel->controls().takenCorrections->setPlainText("Canon EOS 40D +00:03:12");
    TFileRename::setRadio(panel->controls().takenFallbackGroup, 1);
    window.resize(1280, 800);
    window.show();
    // Each language is set on both panel and preview, then refreshed, so the grid's source column
    // is worded in that language before the grab.
    for (const auto& [language, code] : {std::pair{app::lgGerman, "de"}, std::pair{app::lgEnglish, "en"}}) {
      panel->setLanguage(language);
      preview->setLanguage(language);
      panel->SetPreviewActive(true);
      panel->RefreshPreview();
      // Lets pending layout and paint events run so the grabbed image shows the refreshed state.
      QApplication::processEvents();
      QVERIFY(window.grab().save(QStringLiteral("%1/taken-%2.png").arg(folder, code)));
    }
  }

  // Coming back to the general layer with the counter mode still chosen puts
  // the counter's rules back: the recursive box is cleared and disabled again.
  void counterModesKeepRecursiveOffAfterAnotherLayer() {
    // Mode 0 is the starting mode, and in it the recursive box starts disabled.
    TFileRename panel;
    const auto& c = panel.controls();
    QCOMPARE(panel.mode(), 0);
    QVERIFY(!c.recursive->isEnabled());
    for (int layer = 1; layer <= 3; ++layer) {
      // Hidden layer tabs are skipped, so only layers the panel offers are visited.
      if (!c.layerTabs->isTabVisible(layer)) continue;
      // Another layer enables the recursive box. Checking it there is what the return to layer 0
      // must undo.
      panel.setCurrentLayer(layer);
      QVERIFY(c.recursive->isEnabled());
      c.recursive->setChecked(true);
      panel.setCurrentLayer(0);
      QCOMPARE(panel.mode(), 0);
      QVERIFY2(!c.recursive->isEnabled(), qPrintable(QString("layer %1").arg(layer)));
      QVERIFY(!c.recursive->isChecked());
      // Besides the box, the search the panel reports must be non-recursive, since gathering reads
      // that value.
      QVERIFY(!panel.RecursiveSearch());
    }
  }

  // Mode 8 with the old-extension box empty: ticked "all files", every file
  // takes the new extension in the preview and in the run; not ticked, the
  // preview says what is missing.
  void extensionOfAllFilesWithoutOldExtension() {
    // "b" has no extension, so it shows that the all-files option also applies to a name without
    // one.
    QTemporaryDir dir;
    const QString a = touch(dir.filePath("a.txt"), "A"), b = touch(dir.filePath("b"), "B");
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = {item(a), item(b)};
    TFilenamePreview preview;
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    // A working directory is set because the run needs it; the "work" subfolder does not exist
    // yet.
    panel.setWorkingDirectory(dir.filePath("work"));
    const auto& c = panel.controls();
    panel.SetPreviewActive(true);
    panel.setMode(8);
    QVERIFY(c.oldExt->currentText().isEmpty());
    // With no old extension chosen and "all files" unticked, the preview shows this message
    // instead of names.
    QCOMPARE(preview.message(), QString::fromUtf8("Sie haben noch keine alte Dateiendung ausgewählt !"));
    c.allExt->setChecked(true);
    c.newExt->setEditText("*.dat");
    // Ticking "all files" and typing a new extension removes the message without an explicit
    // refresh.
    QVERIFY2(preview.message().isEmpty(), qPrintable(preview.message()));
    QCOMPARE(preview.grid()->rowCount(), 2);
    QCOMPARE(preview.FileNamesNew(), QStringList({dir.filePath("a.dat"), dir.filePath("b.dat")}));
    // The answer is queued before the run, so the confirmation question gets Yes.
    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    QCOMPARE(readAll(dir.filePath("a.dat")), QByteArray("A"));
    QCOMPARE(readAll(dir.filePath("b.dat")), QByteArray("B"));
    QVERIFY(!QFileInfo::exists(a));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // The file-list and recursive boxes exclude each other: checking one unchecks the other.
  void fileListAndRecursiveExcludeEachOther() {
    TFileRename panel;
    panel.setMode(3);
    const auto& c = panel.controls();
    // Counts emissions of the file-list signal and their boolean argument.
    QSignalSpy fileListClicks(&panel, &TFileRename::OnUseFileListClick);
    c.recursive->click();
    QVERIFY(c.recursive->isChecked());
    c.useFileList->click();
    QVERIFY(c.useFileList->isChecked());
    QVERIFY(!c.recursive->isChecked());
    c.recursive->click();
    QVERIFY(c.recursive->isChecked());
    QVERIFY(!c.useFileList->isChecked());
    // Two emissions: true when the file-list box was clicked, then false when the recursive click
    // cleared it.
    QCOMPARE(fileListClicks.size(), 2);
    QCOMPARE(fileListClicks.last().at(0).toBool(), false);
  }

  // Mode 5 disables the recursive box but keeps it checked: gathering stays recursive.
  void cutModeKeepsARecursiveSearch() {
    // The second file sits in a subfolder, so it can only enter the preview through a recursive
    // search of the folder.
    QTemporaryDir dir;
    touch(dir.filePath("Bild0815.txt"));
    touch(dir.filePath("sub/Foto0815.txt"));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    // The trailing slash matches how the explorer's folder is given elsewhere in this test.
    list.folder = dir.path() + '/';
    list.marked = {item(dir.filePath("Bild0815.txt"))};
    TFilenamePreview preview;
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    // The box is clicked in mode 3, where it is enabled. Mode 5 then disables it but keeps the
    // check.
    panel.setMode(3);
    panel.controls().recursive->click();
    panel.setMode(5);
    QVERIFY(!panel.controls().recursive->isEnabled() && panel.controls().recursive->isChecked());
    panel.SetPreviewActive(true);
    panel.RefreshPreview();
    // Only one file is marked, yet two old names appear: the subfolder file came from the
    // recursive gathering.
    QCOMPARE(preview.FileNamesOld().size(), 2);
    QVERIFY(preview.FileNamesOld().contains(dir.filePath("sub/Foto0815.txt")));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // A marked folder does not count as a marked file, so the run stops with one information box.
  void nothingMarkedWithoutPreviewTellsTheUser() {
    test::ScriptedDialogService dialogs;
    // The Ok answer is queued for that one box.
    dialogs.answerMessage(common::mrOk);
    gui::test::FakeExplorer list;
    TFileRename panel;
    panel.setLanguage(app::lgEnglish);
    panel.setExplorer(&list);
    list.marked = {item("/x/folder", true)};
    panel.RenameFiles();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QString("No file marked yet !"));
    QCOMPARE(dialogs.asked[0].type, common::mtInformation);
  }

  // 99999999999999999999999 has 23 digits, beyond any 64-bit integer.
  void numberBeyond64BitsStillSorts() {
    // No conversion error: the long number sorts last and the run asks its question.
    test::ScriptedDialogService dialogs;
    // No to the confirmation ends the run without renaming, after sorting has already gone
    // through.
    dialogs.answerMessage(common::mrNo);
    gui::test::FakeExplorer list;
    list.marked = {item("/x/p1.jpg"), item("/x/p99999999999999999999999.jpg")};
    TFileRename panel;
    panel.setExplorer(&list);
    // The box must be made visible before it can be checked.
    panel.setLogicalSorting(true);
    panel.controls().logicalSorting->setChecked(true);
    panel.RenameFiles();
    QCOMPARE(dialogs.asked.size(), 1);
    // A single warning means sorting reached the confirmation question without an error box first.
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
  }

  // With the default options the one marked file becomes "0.txt": counter starting at 0, no base
  // name, extension kept.
  void nothingMarkedWithPreviewClearsIt() {
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    TFilenamePreview preview;
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    list.marked = {item("/x/a.txt")};
    panel.SetPreviewActive(true);
    panel.RefreshPreview();
    QCOMPARE(preview.grid()->rowCount(), 1);
    QCOMPARE(preview.grid()->item(0, 0)->text(), QString("a.txt"));
    QCOMPARE(preview.grid()->item(0, 1)->text(), QString("0.txt"));
    // An empty marked list leaves one blank grid row with no item in it, and no box is shown.
    list.marked.clear();
    panel.RefreshPreview();
    QCOMPARE(preview.grid()->rowCount(), 1);
    QVERIFY(preview.grid()->item(0, 0) == nullptr);
    QVERIFY(dialogs.asked.isEmpty());
  }

  // While the preview follows the options, a message of the rules goes into the
  // preview's header in the warning colour and the grid is emptied: no box per
  // option chosen or per step of a counter, and no names of the previous mode.
  void liveMessagesGoToThePreviewHeader_data() {
    // Each row gives a mode to switch to, a target button to click (0 means none), a digit count
    // to type (empty means keep 2), and the expected header text (empty means any message).
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");
    // Twenty names, numbered 0 to 19, need two digits, so 1 is too few.
    const QString tooFew = QString::fromUtf8("Stellenanzahl zu niedrig !");
    QTest::newRow("replace") << 3 << 0 << QString() << QString();
    QTest::newRow("extension") << 8 << 0 << QString() << QString();
    QTest::newRow("external") << 10 << 0 << QString() << QString();
    // Move and copy need a target directory, and none has been given here.
    QTest::newRow("move") << 0 << 1 << QString() << QString::fromUtf8("Es wurde noch kein Zielverzeichnis angegeben !");
    QTest::newRow("copy") << 0 << 2 << QString() << QString::fromUtf8("Es wurde noch kein Zielverzeichnis angegeben !");
    QTest::newRow("digits") << 0 << 0 << QString("1") << tooFew;
  }

  void liveMessagesGoToThePreviewHeader() {
    QFETCH(int, mode);
    QFETCH(int, target);
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    for (int i = 0; i < 20; ++i) list.marked << item(QStringLiteral("/x/notiz_%1.txt").arg(i));
    TFilenamePreview preview;
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    // Two digits fit twenty files, so the first preview is valid and shows no message.
    panel.controls().digits->setText("2");
    panel.SetPreviewActive(true);
    panel.RefreshPreview();
    QCOMPARE(preview.grid()->rowCount(), 20);
    QVERIFY(preview.message().isEmpty());
    if (!digits.isEmpty()) panel.controls().digits->setText(digits);
    if (mode != 0) panel.setMode(mode);
    if (target != 0) panel.controls().targetModes[target]->click();
    // Every change that broke the options was shown in the header, not in a box.
    QCOMPARE(dialogs.asked.size(), 0);
    QVERIFY(!preview.message().isEmpty());
    if (!expected.isEmpty()) QCOMPARE(preview.message(), expected);
    QVERIFY(!preview.messageLabel()->isHidden());
    // The label uses the preview's warning colour taken from the class, so the test follows any
    // change of that colour.
    QCOMPARE(preview.messageLabel()->palette().color(QPalette::WindowText), TFilenamePreview::warningColor());
    // Nothing of the previous names stays.
    QVERIFY(preview.FileNamesOld().isEmpty());
    QVERIFY(preview.grid()->item(0, 0) == nullptr);
    QCOMPARE(dialogs.unexpected, 0);
  }

  // Good options again take the message away; the preview button and the run
  // still tell the user with a box, once per request.
  void previewButtonAndRunStillAsk() {
    // Twenty files with one digit make the options invalid from the start.
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    for (int i = 0; i < 20; ++i) list.marked << item(QStringLiteral("/x/notiz_%1.txt").arg(i));
    TFilenamePreview preview;
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    panel.controls().digits->setText("1");
    // The main window fills the preview when the button is pressed.
    connect(&panel, &TFileRename::OnPreviewClick, &panel, [&panel] { panel.RefreshPreview(); });
    dialogs.answerMessage(common::mrOk);
    // A preview request with invalid options shows a box, and the same text also goes into the
    // header.
    panel.controls().preview->click();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QString::fromUtf8("Stellenanzahl zu niedrig !"));
    QCOMPARE(preview.message(), dialogs.asked[0].text);
    // Two digits make the options valid again: the message goes and the twenty rows come back
    // without a button press.
    panel.controls().digits->setText("2");
    QVERIFY(preview.message().isEmpty());
    QVERIFY(preview.messageLabel()->isHidden());
    QCOMPARE(preview.grid()->rowCount(), 20);
    // Breaking the options again by typing only updates the header; the box count stays at 1.
    panel.controls().digits->setText("1");
    QCOMPARE(dialogs.asked.size(), 1);
    dialogs.answerMessage(common::mrOk);
    // The run checks again and shows its own box, the second one.
    panel.RenameFiles();
    QCOMPARE(dialogs.asked.size(), 2);
    QCOMPARE(dialogs.asked[1].text, QString::fromUtf8("Stellenanzahl zu niedrig !"));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // A language switch re-captions the panel and keeps every option the user set.
  void languageChangeKeepsOptions() {
    // Several groups are set to non-default choices so that resetting any of them to defaults
    // would show.
    TFileRename panel;
    const auto& c = panel.controls();
    panel.setMode(6);
    TFileRename::setRadio(c.caseKindGroup, 3);
    TFileRename::setRadio(c.extCaseGroup, 2);
    TFileRename::setRadio(c.targetGroup, 1);
    TFileRename::setRadio(c.arrangementGroup, 3);
    c.baseName->setText("Urlaub");
    // The arrows' position is written to the step edit, so the check further down reads "5" from
    // the edit.
    c.stepUpDown->setPosition(5);
    c.recursive->setChecked(true);
    panel.setLanguage(app::lgEnglish);
    QCOMPARE(panel.mode(), 6);
    QCOMPARE(c.options->currentIndex(), int(pgSchreibung));
    QCOMPARE(TFileRename::radioIndex(c.caseKindGroup), 3);
    QCOMPARE(TFileRename::radioIndex(c.extCaseGroup), 2);
    QCOMPARE(TFileRename::radioIndex(c.targetGroup), 1);
    QCOMPARE(TFileRename::radioIndex(c.arrangementGroup), 3);
    QCOMPARE(c.baseName->text(), QString("Urlaub"));
    QCOMPARE(c.step->text(), QString("5"));
    QVERIFY(c.recursive->isChecked());
    QCOMPARE(c.modes[0]->text(), QString("Number Index"));
    QCOMPARE(c.recursive->text(), QString("Search Directories Recursive"));
    // The balloon tip is re-captioned too, and its background colour is checked along with it.
    QCOMPARE(panel.balloonTip()->title(), QString("Selection of a destination directory"));
    QCOMPARE(panel.balloonTip()->backgroundColor(), QColor(255, 251, 240));
    // The second radio of the shortening side carries the English wording for the end of names.
    QCOMPARE(c.shortenSideGroup->findChildren<QRadioButton*>().at(1)->text(), QString("End Of The Filenames"));
    panel.setLanguage(app::lgGerman);
    QCOMPARE(c.modes[6]->text(), QString::fromUtf8("Groß-/Kleinschreibung"));
    QCOMPARE(c.useFileList->text(), QString("Dateiliste"));
    // The third case choice is selected here before its German caption is read.
    TFileRename::setRadio(c.caseKindGroup, 2);
    QCOMPARE(c.caseKindGroup->findChildren<QRadioButton*>().at(2)->text(), QString::fromUtf8("alles groß"));
    // The shortening side has its own German items; the insert side keeps the short ones.
    QCOMPARE(c.shortenSideGroup->findChildren<QRadioButton*>().at(0)->text(),
             QString("Anfang der Dateinamen entfernen"));
    QCOMPARE(c.shortenSideGroup->findChildren<QRadioButton*>().at(1)->text(), QString("Ende der Dateinamen entfernen"));
    QCOMPARE(c.insertSideGroup->findChildren<QRadioButton*>().at(1)->text(), QString("Ende der Dateinamen"));
  }

  // Day, month and year come from their fixed places even when a place is
  // left blank; the preview shows what the run would do.
  void ownDateIsReadAtFixedPlaces() {
    // A single marked file shows the date the run would put in front of its name.
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = {item("/x/a.txt")};
    TFilenamePreview preview;
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setFilenamePreview(&preview);
    panel.SetPreviewActive(true);
    const auto& c = panel.controls();
    panel.setMode(9);
    // Choice 1 of the date source is the typed date, read from the masked date edit.
    TFileRename::setRadio(c.dateSourceGroup, 1);
    TFileRename::setRadio(c.dateOrderGroup, 2);  // year-month-day
    c.date->setFocus();
    // Placing the cursor after the first character leaves the day's first place blank.
    c.date->setCursorPosition(1);  // the first place of the day stays blank
    QTest::keyClicks(c.date, "7032004");
    // The seven typed digits fill "7", "03" and "2004"; "_" stands for the blank place in the
    // mask.
    QCOMPARE(c.date->displayText(), QString("_7/03/2004"));
    // The blank place becomes a space, giving the day " 7". With year-month-day order the prefix
    // is "2004-03- 7".
    QCOMPARE(preview.grid()->item(0, 1)->text(), QString("2004-03- 7 a.txt"));
    QVERIFY(dialogs.asked.isEmpty());
  }

  // While a run asks its question, a second run or an undo asked for from
  // that dialog's event loop is refused.
  void runAndUndoAreRefusedWhileARunIsUnderWay() {
    // The override runs the callback from inside the first dialog. std::exchange empties it before
    // the call, so any dialog opened from within the callback does not start it again.
    struct ReentrantDialogs : test::ScriptedDialogService {
      std::function<void()> onAsk;
      int messageDlg(const QString& text, common::TMsgDlgType type, common::TMsgDlgButtons buttons,
                     app::TLanguage language, int x, int y, int help, const QString& file) override {
        if (auto f = std::exchange(onAsk, {})) f();
        return ScriptedDialogService::messageDlg(text, type, buttons, language, x, y, help, file);
      }
    } dialogs;
    QTemporaryDir dir;
    gui::test::FakeExplorer list;
    list.marked = {item(touch(dir.filePath("a.txt")))};
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    QSignalSpy undone(&panel, &TFileRename::OnUndo);
    // Both nested requests come while the outer run waits for its answer, and both must be
    // refused.
    dialogs.onAsk = [&] {
      panel.RenameFiles();
      panel.UndoRename();
    };
    dialogs.answerMessage(common::mrNo);
    panel.RenameFiles();
    // Only the outer run asked anything, so the nested run stopped before its own question.
    QCOMPARE(dialogs.asked.size(), 1);
    // The undo requested during the run emitted nothing.
    QCOMPARE(undone.size(), 0);
    QCOMPARE(dialogs.unexpected, 0);
    // Once the run is over, undo is accepted again.
    panel.UndoRename();  // once the run is over, undo works again
    QCOMPARE(undone.size(), 1);
  }

  void stripAndExtensionBoxes() {
    test::ScriptedDialogService dialogs;
    QTemporaryDir dir;
    TFileRename panel;
    const auto& c = panel.controls();
    // The logical-sorting box shows up disabled; choosing mode 0 or 1 enables it.
    panel.setLogicalSorting(true);
    // The box is shown but stays disabled until a mode is chosen.
    QVERIFY(!c.logicalSorting->isHidden());
    QVERIFY(!c.logicalSorting->isEnabled());
    panel.setMode(1);
    QVERIFY(c.logicalSorting->isEnabled());

    // Sorted without regard to case; typed text is not added.
    panel.setAdditionalFileExt({"*.Xyz"});
    QCOMPARE(c.oldExt->count(), 18);
    QCOMPARE(c.oldExt->itemText(16), QString("*.Xyz"));
    c.newExt->lineEdit()->setText("*.new");
    // Return in the editable combo does not add the typed text as an item: the count stays 18 but
    // the text stays current.
    QTest::keyClick(c.newExt->lineEdit(), Qt::Key_Return);
    QCOMPARE(c.newExt->count(), 18);
    QCOMPARE(c.newExt->currentText(), QString("*.new"));

    // Only the left button opens the directory choice.
    panel.show();
    QTest::mouseClick(c.targetDir, Qt::RightButton);
    QTest::mouseClick(c.targetDir, Qt::MiddleButton);
    QVERIFY(dialogs.asked.isEmpty());
    // The folder answer is queued just before the only click that should use it.
    dialogs.answerFolder(dir.path());
    QTest::mouseClick(c.targetDir, Qt::LeftButton);
    QCOMPARE(dialogs.asked.size(), 1);
    // The chosen folder is stored with a trailing slash added.
    QCOMPARE(c.targetDir->text(), dir.path() + "/");
  }

  void runRenamesAsksAndLogs() {
    QTemporaryDir dir;
    const QString a = touch(dir.filePath("a.txt"), "A"), b = touch(dir.filePath("b.txt"), "B");
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = {item(a), item(b)};
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("work"));
    // With base name "Bild" and the counter from 0, the two files become "Bild0.txt" and
    // "Bild1.txt".
    panel.controls().baseName->setText("Bild");
    QSignalSpy renamed(&panel, &TFileRename::OnRename);
    QSignalSpy undone(&panel, &TFileRename::OnUndo);

    // No: nothing changes, the log stays as it was.
    touch(panel.logPath(), "/earlier/run/a.txt\r\n/earlier/run/b.txt\r\n");
    dialogs.answerMessage(common::mrNo);
    panel.RenameFiles();
    // The question is a warning whose text begins with the German confirmation line.
    QCOMPARE(dialogs.asked.last().type, common::mtWarning);
    QVERIFY(dialogs.asked.last().text.startsWith(QString::fromUtf8("Möchten Sie die Dateien wirklich umbenennen ?\n")));
    QVERIFY(QFileInfo::exists(a));
    QCOMPARE(readAll(panel.logPath()), QByteArray("/earlier/run/a.txt\r\n/earlier/run/b.txt\r\n"));
    QCOMPARE(renamed.size(), 0);

    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    QVERIFY(QFileInfo::exists(dir.filePath("Bild0.txt")));
    QVERIFY(QFileInfo::exists(dir.filePath("Bild1.txt")));
    QCOMPARE(renamed.size(), 1);
    // OnRename is emitted once per run, with true here.
    QCOMPARE(renamed[0][0].toBool(), true);
    // The fake explorer counts one update bracket around the run and a single rebuild at the end,
    // not one per file.
    QCOMPARE(list.beginUpdateCalls, 1);
    QCOMPARE(list.endUpdateCalls, 1);
    QCOMPARE(list.rebuildCalls, 1);  // once, at the end
    // The last counter value used was 1, for the second file.
    QCOMPARE(panel.lastNumber(), 1);

    // Undo reads the run's log and brings both original names back.
    panel.UndoRename();
    QCOMPARE(undone.size(), 1);
    QVERIFY(QFileInfo::exists(a));
    QVERIFY(QFileInfo::exists(b));
    QCOMPARE(dialogs.unexpected, 0);
  }

  void mp3LayerRenamesAfterTagsWithUniqueNames() {
    QTemporaryDir dir;
    // a and b carry identical tags, so the same name comes out twice; c has an artist and no
    // title.
    const QString a = touch(dir.filePath("a.mp3"), mp3With("AC/DC", "T.N.T."));
    const QString b = touch(dir.filePath("b.mp3"), mp3With("AC/DC", "T.N.T."));
    const QString c = touch(dir.filePath("c.mp3"), mp3With("Queen", {}));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = {item(a), item(b), item(c)};
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("work"));
    // Switching to layer 2 emits the file filter that this layer uses.
    QSignalSpy filter(&panel, &TFileRename::OnPageControlChange);
    panel.setCurrentLayer(2);
    QCOMPARE(filter.last()[0].toString(), QStringLiteral("*.mp3|*.mp+"));
    QCOMPARE(panel.controls().layerPages->currentWidget(), panel.mp3Layer());
    panel.mp3Layer()->setNameForm(Mp3NameForm::TitleArtist);
    TFilenamePreview preview;
    panel.setFilenamePreview(&preview);
    panel.SetPreviewActive(true);
    panel.RefreshPreview();
    // "AC/DC" appears without its slash in the name, and the second file with the same tags gets
    // the suffix "_1".
    QCOMPARE(preview.grid()->item(1, 1)->text(), QStringLiteral("T.N.T. - ACDC_1.mp3"));
    panel.SetPreviewActive(false);

    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    QVERIFY(QFileInfo::exists(dir.filePath("T.N.T. - ACDC.mp3")));
    QVERIFY(QFileInfo::exists(dir.filePath("T.N.T. - ACDC_1.mp3")));
    // For c the expected name is "1 - Queen.mp3".
    QVERIFY(QFileInfo::exists(dir.filePath("1 - Queen.mp3")));
    panel.UndoRename();
    QVERIFY(QFileInfo::exists(a) && QFileInfo::exists(b) && QFileInfo::exists(c));
    QCOMPARE(dialogs.unexpected, 0);
  }

  void ttfLayerShowsTheFocusedFontAndEmptiesForOtherFiles() {
    QTemporaryDir dir;
    // A font whose 'name' table holds one Macintosh full name.
    const QString f = touch(dir.filePath("g.ttf"), test::trueTypeFont({{1, 0, 0, 4, "Gamma One"}}));
    const QString other = touch(dir.filePath("g.txt"), "text");
    TFileRename panel;
    panel.setCurrentLayer(3);
    panel.SetSelectedFile(f);
    // The shown value keeps a trailing space, while the renamed file below has none.
    QCOMPARE(panel.ttfLayer()->fullNameValue()->text(), QStringLiteral("Gamma One "));
    // Selecting a file that is not a font empties the field instead of keeping the last font's
    // name.
    panel.SetSelectedFile(other);
    QVERIFY(panel.ttfLayer()->fullNameValue()->text().isEmpty());

    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = {item(f)};
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("work"));
    dialogs.answerMessage(common::mrYes);
    // No working directory was set earlier; it is set just before the run so the log can be
    // written.
    panel.RenameFiles();
    QVERIFY(QFileInfo::exists(dir.filePath("Gamma One.ttf")));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // The fonts of the TTF layer are read off the UI thread: the window's
  // events go on meanwhile, and a refresh asked for then follows once the
  // names are read.
  void ttfPreviewReadsFontsOffTheUiThread() {
    QTemporaryDir dir;
    QStringList fonts;
    // Three fonts are made, but only two are marked at first; the third is added during the read.
    for (int i = 0; i < 3; ++i)
      fonts << touch(dir.filePath(QStringLiteral("f%1.ttf").arg(i)),
                     test::trueTypeFont(QStringLiteral("(c)"), QStringLiteral("Face"), QStringLiteral("Bold"),
                                        QStringLiteral("Face %1").arg(i)));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.marked = {item(fonts[0]), item(fonts[1])};
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("work"));
    panel.setCurrentLayer(3);
    TFilenamePreview preview;
    panel.setFilenamePreview(&preview);
    panel.SetPreviewActive(true);
    bool ranMeanwhile = false;
    QString nameMeanwhile;
    // The zero-delay timer can only run if RefreshPreview lets the event loop turn while the fonts
    // are read. It then finds the name column still empty and asks for a second refresh with three
    // fonts.
    QTimer::singleShot(0, &panel, [&] {
      ranMeanwhile = true;
      if (const QTableWidgetItem* cell = preview.grid()->item(0, 1)) nameMeanwhile = cell->text();
      list.marked << item(fonts[2]);  // a third font marked while the names are read
      panel.RefreshPreview();
    });
    panel.RefreshPreview();
    // These checks show the timer ran before any name was shown.
    QVERIFY(ranMeanwhile);  // before the names were shown
    QVERIFY(nameMeanwhile.isEmpty());
    QCOMPARE(preview.grid()->item(0, 1)->text(), QStringLiteral("Face 0.ttf"));
    // Row 2 holds the third font, so the refresh asked for during the read was carried out after
    // it.
    QCOMPARE(preview.grid()->item(2, 1)->text(), QStringLiteral("Face 2.ttf"));

    // A run reads them the same way, its layer held meanwhile.
    bool tabsMeanwhile = true;
    // The same zero-delay timer reads the layer tabs during the run's font read; the run disables
    // them meanwhile.
    QTimer::singleShot(0, &panel, [&] { tabsMeanwhile = panel.controls().layerTabs->isEnabled(); });
    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    QVERIFY(!tabsMeanwhile);
    // The tabs are enabled again once the run ends.
    QVERIFY(panel.controls().layerTabs->isEnabled());
    QVERIFY(QFileInfo::exists(dir.filePath("Face 2.ttf")));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // A run that cannot be recorded is not started.
  void unwritableLogRefusesTheRun() {
    QTemporaryDir dir;
    const QString a = touch(dir.filePath("a.txt"));
    // "blocker" is a plain file, so a working directory under it cannot be created and the log
    // cannot be written.
    touch(dir.filePath("blocker"));
    test::ScriptedDialogService dialogs;
    // Yes answers the confirmation and Ok answers the error box that follows.
    dialogs.answerMessage(common::mrYes);
    dialogs.answerMessage(common::mrOk);
    gui::test::FakeExplorer list;
    list.marked = {item(a)};
    TFileRename panel;
    panel.setLanguage(app::lgEnglish);
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("blocker/sub"));
    QSignalSpy renamed(&panel, &TFileRename::OnRename);
    panel.RenameFiles();
    QCOMPARE(dialogs.asked.size(), 2);
    // The error box says nothing was renamed, and indeed no signal came and the file stays.
    QVERIFY(dialogs.asked[1].text.contains("Nothing was renamed"));
    QCOMPARE(renamed.size(), 0);
    QVERIFY(QFileInfo::exists(a));
  }

  // An empty temporary folder as working directory means there is no log to undo.
  void undoWithoutLogStillRaisesOnUndo() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    dialogs.answerMessage(common::mrOk);
    TFileRename panel;
    panel.setLanguage(app::lgEnglish);
    panel.setWorkingDirectory(dir.path());
    QSignalSpy undone(&panel, &TFileRename::OnUndo);
    panel.UndoRename();
    // OnUndo is emitted even though nothing was restored.
    QCOMPARE(undone.size(), 1);
    // Nothing came back, and the user is told so.
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(dialogs.asked[0].text.contains("Nothing was undone"));
  }

  void layoutSwitchesAt1070() {
    TFileRename panel;
    const auto& c = panel.controls();
    panel.show();
    // 1069 is one pixel under the switch point, so the layout stays narrow.
    panel.resize(1069, 200);
    QVERIFY(!panel.wideLayout());
    // Layout after a resize of a shown widget may settle later, so the width is polled until it is
    // set.
    QTRY_VERIFY(c.options->width() > 0);
    const int narrow = c.options->width();
    panel.resize(1070, 200);
    QVERIFY(panel.wideLayout());
    // The option area grows to hold both pages side by side (the layout, not fixed pixels, decides how much).
    QTRY_VERIFY(c.options->width() > narrow);
    // In the wide layout the button that switches pages is hidden, since both pages are visible.
    QVERIFY(c.moreButton->isHidden());
    // The group stays inside the panel's window and is not a separate top-level.
    QVERIFY(c.extCaseGroup->window() == panel.window());
    QVERIFY(c.options->widget(pgStammname1)->isAncestorOf(c.extCaseGroup));
    panel.resize(900, 200);
    // Going back below 1070 moves the group to the second name page.
    QVERIFY(c.options->widget(pgStammname2)->isAncestorOf(c.extCaseGroup));
  }

  void upDownLong() {
    QLineEdit edit;
    // The object name is set so that the error message below can be checked for it.
    edit.setObjectName("Edit1");
    common::TUpDownLong ud, other;
    ud.setObjectName("UpDown1");
    // Associating the arrows with the edit makes every position change write into the edit.
    QVERIFY(ud.setAssociate(&edit));
    ud.setMax(3);
    ud.setPosition(2);
    QCOMPARE(edit.text(), QString("2"));
    ud.step(common::btNext);
    // Without wrap, the second step from 3 stays at the maximum.
    ud.step(common::btNext);
    QCOMPARE(ud.Position(), 3);
    ud.setWrap(true);
    // With wrap on, a step past the maximum goes to 0.
    ud.step(common::btNext);
    QCOMPARE(ud.Position(), 0);
    QString error;
    // The edit already belongs to ud, so a second association fails and the error names the edit.
    QVERIFY(!other.setAssociate(&edit, &error));
    QVERIFY(error.contains("Edit1"));
  }

  void previewKeepsGridForUnequalLists() {
    TFilenamePreview preview;
    preview.setFileNamesOld({"/a/x", "/a/y"});
    preview.setFileNamesNew({"/b/X", "/b/Y"});
    preview.Show();
    QCOMPARE(preview.grid()->rowCount(), 2);
    // The grid shows only the file-name part of each path, so "/b/Y" appears as "Y".
    QCOMPARE(preview.grid()->item(1, 1)->text(), QString("Y"));
    // A new-name list shorter than the old one keeps two rows instead of cutting the grid.
    preview.setFileNamesNew({"/b/X"});
    preview.Show();
    QCOMPARE(preview.grid()->rowCount(), 2);
    preview.setLanguage(app::lgEnglish);
    QCOMPARE(preview.grid()->horizontalHeaderItem(0)->text(), QString("Old Filename"));
  }

  // The column width cannot be typed, but its arrows set the columns.
  void previewColumnWidthSteps() {
    TFilenamePreview preview;
    preview.resize(300, 200);
    preview.show();
    QSpinBox* box = preview.columnWidthBox();
    // The box starts at 139; one Up key moves it to 140 and sets the width of column 1.
    QCOMPARE(box->value(), 139);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), 140);
    QCOMPARE(preview.grid()->columnWidth(1), 140);
    // The spin box's line edit is read-only, so the width can only change by steps.
    QVERIFY(box->findChild<QLineEdit*>()->isReadOnly());
  }

  // The changed characters are marked in both name columns, in colours taken
  // from the palette, and only rows that were drawn are compared.
  void previewMarksChangedCharacters() {
    TFilenamePreview preview;
    // The diff delegate is the grid's item delegate, so every cell is painted by it.
    QCOMPARE(preview.grid()->itemDelegate(), static_cast<QAbstractItemDelegate*>(preview.diffDelegate()));
    QStringList oldNames, newNames;
    oldNames << "/a/same.txt" << "/a/Foto7.jpg" << "/a/IMG_0001.jpeg";
    newNames << "/a/same.txt" << "/a/Bild7.jpg" << "/a/0001.jpeg";
    // 2000 more rows make 2003, far more than fit in 300 pixels of height.
    for (int i = 0; i < 2000; ++i) {
      oldNames << QStringLiteral("/a/n%1.txt").arg(i);
      newNames << QStringLiteral("/a/N%1.txt").arg(i);
    }
    preview.setFileNamesOld(oldNames);
    preview.setFileNamesNew(newNames);
    preview.resize(500, 300);
    preview.show();
    preview.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QImage image = preview.grid()->viewport()->grab().toImage();
    const QPalette pal = preview.grid()->palette();
    // Counts pixels of exactly this colour inside one cell of the grabbed viewport, skipping any
    // part of the cell that lies outside the image.
    auto count = [&](int row, int column, const QColor& color) {
      const QRect cell = preview.grid()->visualRect(preview.grid()->model()->index(row, column));
      int n = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
          if (image.rect().contains(x, y) && QColor(image.pixel(x, y)).rgb() == color.rgb()) ++n;
      return n;
    };
    // The colours come from the delegate's own functions for this palette, so the test follows any
    // change to them.
    const QColor tint = TNameDiffDelegate::insertedTint(pal), gone = TNameDiffDelegate::removedColor(pal),
                 came = TNameDiffDelegate::insertedColor(pal);
    // An unchanged name carries no mark.
    QCOMPARE(count(0, 0, gone) + count(0, 1, tint) + count(0, 1, came), 0);
    // Foto -> Bild: struck through in the old name, underlined on a tint in the new.
    QVERIFY(count(1, 0, gone) > 0);
    QVERIFY(count(1, 1, tint) > 0);
    QVERIFY(count(1, 1, came) > 0);
    // IMG_ went out: the new name shows where, and nothing came in.
    QVERIFY(count(2, 1, gone) > 0);
    QCOMPARE(count(2, 1, tint), 0);
    // Item texts stay the plain names.
    QCOMPARE(preview.grid()->item(1, 1)->text(), QString("Bild7.jpg"));
    // 2003 rows, but only those on screen were compared.
    QVERIFY(preview.diffDelegate()->cachedRows() > 0);
    // The delegate compared some rows but fewer than 100 of 2003: only painted rows are diffed.
    QVERIFY2(preview.diffDelegate()->cachedRows() < 100, qPrintable(QString::number(preview.diffDelegate()->cachedRows())));
  }

  // The mark colours stand off the background as text does, on light and dark themes.
  void diffColoursReadOnLightAndDark() {
    // Relative luminance: each sRGB channel is made linear, with a linear segment below 0.03928
    // and a 2.4 power above it, then weighted 0.2126, 0.7152 and 0.0722.
    auto luminance = [](const QColor& c) {
      auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    // The contrast ratio runs from 1 to 21. Black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    auto contrast = [&](const QColor& a, const QColor& b) {
      const double la = luminance(a), lb = luminance(b);
      return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    for (const QPalette& pal : {light, dark}) {
      const QColor base = pal.color(QPalette::Base);
      const QColor tint = TNameDiffDelegate::insertedTint(pal);
      // Inserted text is drawn on its tint, so contrast is measured against the tint; removed text
      // is measured against the plain base.
      QVERIFY2(contrast(TNameDiffDelegate::insertedColor(pal), tint) >= 4.5, qPrintable(base.name()));
      QVERIFY2(contrast(TNameDiffDelegate::removedColor(pal), base) >= 4.5, qPrintable(base.name()));
      // The inserted colour must differ from both ordinary text and the removal colour, so a mark
      // stays visible.
      QVERIFY(TNameDiffDelegate::insertedColor(pal) != pal.color(QPalette::Text));
      QVERIFY(TNameDiffDelegate::removedColor(pal) != TNameDiffDelegate::insertedColor(pal));
    }
  }

  // VANTORIM_SHOTS=folder: the preview with its marks in German and English
  // (diff-de.png, diff-en.png), on the functions layer.
  void diffScreenshot() {
    // Skipped unless the folder variable is set.
    const QString folder = qEnvironmentVariable("VANTORIM_SHOTS");
    if (folder.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    QTemporaryDir dir;
    gui::test::FakeExplorer list;
    for (const char* n : {"IMG_0815.JPG", "Bild7.jpg",
                          "Ein sehr langer Dateiname vom Sommerurlaub am Meer mit der ganzen Familie 2.jpg", "  Strand_.jpg", "Größe 5.png", "caf\xC3\xA9 9.txt",
                          "ÄrgerÜberFoto12.jpg", "\xF0\x9F\x98\x80 1.gif", "Urlaub.doc"})
      list.marked.append(item(touch(dir.filePath(QString::fromUtf8(n)))));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* preview = new TFilenamePreview(&window);
    auto* panel = new TFileRename(&window);
    layout->addWidget(preview, 1);
    layout->addWidget(panel);
    panel->setExplorer(&list);
    panel->setFilenamePreview(preview);
    // Numbers padded, umlauts spelled out, spaces before capitals, spaces
    // trimmed, "_" replaced: insertions, removals and replacements at once.
    panel->setCurrentLayer(1);
    // The function expression is set on layer 1 so that one run produces insertions, removals and
    // replacements.
    panel->functionsLayer()->setExpression("<N:ZSA3:SZU:LVG:LFA:ZED_; >");
    window.resize(1100, 600);
    window.show();
    for (const auto& [language, code] : {std::pair{app::lgGerman, "de"}, std::pair{app::lgEnglish, "en"}}) {
      panel->setLanguage(language);
      preview->setLanguage(language);
      panel->SetPreviewActive(true);
      panel->RefreshPreview();
      QApplication::processEvents();
      QVERIFY(window.grab().save(QStringLiteral("%1/diff-%2.png").arg(folder, code)));
    }
    // The same marks on a dark palette (diff-dark-en.png).
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    // Only the grid gets the dark palette, and only the preview is grabbed for this picture.
    preview->grid()->setPalette(dark);
    QApplication::processEvents();
    QVERIFY(preview->grab().save(QStringLiteral("%1/diff-dark-en.png").arg(folder)));
  }

  // Set VANTORIM_SHOT=<file.png> to save a picture of the panel beside its preview.
  void screenshot() {
    // Skipped unless the file variable is set.
    const QString shot = qEnvironmentVariable("VANTORIM_SHOT");
    if (shot.isEmpty()) QSKIP("VANTORIM_SHOT not set");
    QTemporaryDir dir;
    gui::test::FakeExplorer list;
    for (const char* n : {"IMG_0815.JPG", "IMG_0816.JPG", "Strand 2.jpg", "Urlaubsbild.jpeg"})
      list.marked.append(item(touch(dir.filePath(n))));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* preview = new TFilenamePreview(&window);
    auto* panel = new TFileRename(&window);
    layout->addWidget(preview, 1);
    layout->addWidget(panel);
    panel->setExplorer(&list);
    panel->setFilenamePreview(preview);
    panel->controls().baseName->setText("Urlaub_");
    // Three digits with base name "Urlaub_" give names such as "Urlaub_000".
    panel->controls().digitsUpDown->setPosition(3);
    TFileRename::setRadio(panel->controls().extCaseGroup, 2);
    window.resize(1100, 520);
    window.show();
    panel->SetPreviewActive(true);
    panel->RefreshPreview();
    QApplication::processEvents();
    QVERIFY(window.grab().save(shot));
    // The same with a message of the options in the preview's header.
    panel->controls().targetModes[1]->click();
    QApplication::processEvents();
    // The second file has the same name with "-message" before ".png".
    QVERIFY(window.grab().save(QString(shot).replace(QLatin1String(".png"), QLatin1String("-message.png"))));
  }

  // VANTORIM_SHOT_TAGS=folder: the MP3 layer with its preview and the TTF
  // layer, in German and English.
  void tagLayersScreenshot() {
    // Skipped unless the folder variable is set.
    const QString folder = qEnvironmentVariable("VANTORIM_SHOT_TAGS");
    if (folder.isEmpty()) QSKIP("VANTORIM_SHOT_TAGS not set");
    QTemporaryDir dir;
    gui::test::FakeExplorer list;
    // Two tracks share tags and one has no artist, so the MP3 preview includes both cases.
    list.marked = {item(touch(dir.filePath("track01.mp3"), mp3With("Queen", "Innuendo"))),
                   item(touch(dir.filePath("track02.mp3"), mp3With("AC/DC", "T.N.T."))),
                   item(touch(dir.filePath("track03.mp3"), mp3With("AC/DC", "T.N.T."))),
                   item(touch(dir.filePath("track04.mp3"), mp3With({}, "Ohne Interpret")))};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* preview = new TFilenamePreview(&window);
    auto* panel = new TFileRename(&window);
    layout->addWidget(preview, 1);
    layout->addWidget(panel);
    panel->setExplorer(&list);
    panel->setFilenamePreview(preview);
    window.resize(1100, 520);
    window.show();
    for (const auto& [language, code] : {std::pair{app::lgGerman, "de"}, std::pair{app::lgEnglish, "en"}}) {
      panel->setLanguage(language);
      // The layer is chosen after the language each time, and the preview is refreshed before
      // grabbing.
      panel->setCurrentLayer(2);
      panel->SetPreviewActive(true);
      panel->RefreshPreview();
      QApplication::processEvents();
      QVERIFY(window.grab().save(QStringLiteral("%1/rename-mp3-%2.png").arg(folder, code)));
      // The preview is switched off before the TTF layer, and a single selected font then fills
      // its fields for the second picture.
      panel->SetPreviewActive(false);
      panel->setCurrentLayer(3);
      panel->SetSelectedFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
      QApplication::processEvents();
      QVERIFY(window.grab().save(QStringLiteral("%1/rename-ttf-%2.png").arg(folder, code)));
    }
  }
};

VANTORIM_GUI_TEST_MAIN(TestFileRename)
#include "tst_filerename.moc"
