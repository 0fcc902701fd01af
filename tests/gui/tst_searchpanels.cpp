// The search panel over the real engine and result list, and the icon panel:
// criteria from the controls, results while the search runs and after abort,
// status texts, tile placement, numbering of saved icons.

#include "core/formats/IconReader.h"
#include "core/formats/IconWriter.h"
#include "gui/app/SearchResultList.h"
#include "gui/common/ProgressBars.h"
#include "gui/common/UpDownLong.h"
#include "gui/search/FileSearch.h"
#include "gui/search/IconExtraction.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using namespace vantorim;
using namespace vantorim::search;

namespace {

// Creates parent folders and writes size bytes of the character x.
void writeFile(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // QVERIFY in this void helper leaves only the helper when the open fails.
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(size, 'x'));
}

// Makes a square icon of one colour with a mask of zeros, one value per pixel in each list.
formats::IconImage solidIcon(int size, std::uint32_t rgb) {
  formats::IconImage icon;
  icon.width = icon.height = size;
  icon.color.fill(rgb, size * size);
  icon.mask.fill(0, size * size);
  icon.sourceBitsPerPixel = 24;
  return icon;
}

// Records what the panel hands the list and whether the search was still running.
class RecordingResults : public gui::SearchResultsInterface {
public:
  // When set, addFound also notes whether the panel was still searching.
  TFileSearch* panel = nullptr;
  // count follows the rows the panel has handed over since the last clear.
  int clears = 0, batchesWhileBusy = 0, count = 0, focusCalls = 0;
  QStringList texts;
  // Resets count, so each search is counted from zero.
  void clearResults() override {
    ++clears;
    count = 0;
  }
  void addResults(const QStringList& paths) override { count += int(paths.size()); }
  void addFound(const QList<TFileInfo>& batch) override {
    // A batch that arrives while searching() is true shows that results reach the list before the
    // search ends.
    if (panel && panel->searching()) ++batchesWhileBusy;
    count += int(batch.size());
  }
  void commitResults() override {}
  int resultCount() const override { return count; }
  void focusFirstResult() override { ++focusCalls; }
  // Keeps every status text in order; the last one is the final status.
  void setStatusText(const QString& text) override { texts << text; }
};

}  // namespace

class TestSearchPanels : public QObject {
  Q_OBJECT

private slots:
  // Both panels fit the tool area of the smallest main window in both languages.
  void panelsFitTheSmallestWindow() {
    // Builds both panels in each language and prints their sizes to the test log.
    for (app::TLanguage lang : {app::lgGerman, app::lgEnglish}) {
      TFileSearch search;
      search.setLanguage(lang);
      TIconExtraction icons;
      icons.setLanguage(lang);
      qInfo("search %dx%d icons %dx%d", search.minimumSizeHint().width(), search.minimumSizeHint().height(),
            icons.minimumSizeHint().width(), icons.minimumSizeHint().height());
      // Each panel's minimum width may be at most 772 pixels.
      QVERIFY(search.minimumSizeHint().width() <= 772);
      QVERIFY(icons.minimumSizeHint().width() <= 772);
    }
  }

  // The form's controls are turned into search criteria by criteriaFromForm.
  void controlsMapToCriteria() {
    TFileSearch panel;
    // The defaults: location is the root folder, the directory attribute is on, and the date edit
    // stays off until its check box is on.
    QCOMPARE(panel.c.location->text(), QStringLiteral("/"));
    QVERIFY(panel.c.directory->isChecked());
    QVERIFY(!panel.c.afterDateEdit->isEnabled());
    panel.c.fileName->setText("*.txt;*.doc");
    panel.c.containedText->setText("abc");
    panel.c.caseSensitive->setChecked(true);
    panel.c.recursive->setChecked(true);
    panel.c.archive->setChecked(true);
    panel.c.directory->setChecked(false);
    panel.c.exactMatch->setChecked(true);
    // A position of 10 becomes Size.Min 10240, which is 10 × 1024.
    panel.c.minSizeUpDown->setPosition(10);
    // The second time-kind button puts the date into ModifiedAfter; CreatedAfter stays 0.
    panel.c.timeKind->findChildren<QRadioButton*>().at(1)->setChecked(true);
    panel.c.afterDate->setChecked(true);
    QVERIFY(panel.c.afterDateEdit->isEnabled());
    panel.c.afterDateEdit->setDate(QDate(2024, 5, 1));
    const TSearchCriteria c = criteriaFromForm(panel.formValues());
    QCOMPARE(c.Files.FileName, QStringLiteral("*.txt;*.doc"));
    QVERIFY(c.Files.Subfolders);
    QCOMPARE(c.Content.Phrase, QStringLiteral("abc"));
    // Case-sensitive search is stored as IgnoreCase false.
    QVERIFY(!c.Content.IgnoreCase);
    // With the directory box cleared and only archive set, the attribute mask is just ffArchive.
    QCOMPARE(c.Attribute.Attributes, std::uint32_t(ffArchive));
    QVERIFY(c.Attribute.ExactMatch);
    QCOMPARE(c.Size.Min, std::uint64_t(10240));
    // No maximum size typed gives 0.
    QCOMPARE(c.Size.Max, std::uint64_t(0));
    QCOMPARE(c.TimeStamp.ModifiedAfter, dateNumber(QDate(2024, 5, 1)));
    QCOMPARE(c.TimeStamp.CreatedAfter, 0.0);
  }

  // Results reach the list in batches while the search runs, and the buttons and status follow the
  // run's state.
  void resultsArriveWhileTheSearchRuns() {
    QTemporaryDir dir;
    // 60 folders of 20 files each: 1200 files.
    for (int f = 0; f < 60; ++f)
      for (int i = 0; i < 20; ++i) writeFile(dir.filePath(QString("d%1/f%2.txt").arg(f).arg(i)), 1);
    TFileSearch panel;
    RecordingResults results;
    results.panel = &panel;
    panel.setSearchResults(&results);
    // Slow the walk down a little so the search lasts long enough to watch.
    auto original = panel.engine().OnFolderChange;
    panel.engine().OnFolderChange = [original](TFindFile& e, const QString& f, TFolderIgnore& i) {
      QThread::msleep(5);
      original(e, f, i);
    };
    panel.c.fileName->setText("*.txt");
    panel.c.location->setText(dir.path() + "/");
    panel.c.recursive->setChecked(true);
    QSignalSpy finished(&panel, &TFileSearch::OnSearchFinished);
    panel.StartSearch();
    QVERIFY(!panel.c.find->isEnabled());
    QVERIFY(panel.c.stop->isEnabled());
    // Waits up to 20 seconds for the end of the search.
    QVERIFY(finished.wait(20000));
    QCOMPARE(results.clears, 1);
    QCOMPARE(results.count, 1200);
    QVERIFY(results.batchesWhileBusy > 0);
    QVERIFY(results.texts.size() > 1);  // folders shown while searching
    // 61 folders are the 60 made plus the location itself.
    QVERIFY2(results.texts.last().startsWith("61 Verzeichnis(se) durchsucht und 1200 Datei(en) gefunden - "),
             qPrintable(results.texts.last()));
    // false: the search ran to its end and was not aborted.
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(panel.c.find->isEnabled());
    QVERIFY(!panel.c.stop->isEnabled());
    // The first result is focused once, when the search has finished.
    QCOMPARE(results.focusCalls, 1);
  }

  // A catalog built of the location (off the UI thread) answers while names
  // are typed, sees a file made under its watch, and Find answers from it too.
  void typedNamesAreAnsweredFromTheCatalog() {
    // Two files in sub plus alpha.txt and the folder sub itself make the four catalog names.
    QTemporaryDir dir;
    writeFile(dir.filePath("alpha.txt"), 1);
    writeFile(dir.filePath("sub/alphabet.doc"), 2000);
    writeFile(dir.filePath("sub/beta.txt"), 1);
    TFileSearch panel;
    panel.setLanguage(app::lgEnglish);
    RecordingResults results;
    panel.setSearchResults(&results);
    panel.c.location->setText(dir.path() + "/");
    panel.c.recursive->setChecked(true);
    // The catalog is built off the UI thread, so it is still working right after the click.
    panel.c.buildCatalog->click();
    QVERIFY(panel.catalogWorking());
    QTRY_VERIFY_WITH_TIMEOUT(panel.catalog() && !panel.catalogWorking(), 20000);
    // A finished catalog switches on instant answers.
    QVERIFY(panel.c.instant->isChecked());
    QCOMPARE(panel.catalog()->entryCount(), 4u);
    QVERIFY2(panel.c.catalogState->text().startsWith("Catalog: 4 names"), qPrintable(panel.c.catalogState->text()));

    // alp matches alpha.txt and alphabet.doc: 2 results.
    panel.c.fileName->setText("alp");
    QTRY_COMPARE(results.count, 2);
    QVERIFY2(results.texts.last().contains("2 name(s) found in the catalog"), qPrintable(results.texts.last()));
    // A file made after the build appears through the catalog's watch: 3 results.
    writeFile(dir.filePath("sub/alpine.txt"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(results.count, 3, 10000);
    // *.txt matches alpha.txt, beta.txt and alpine.txt: still 3.
    panel.c.fileName->setText("*.txt");
    QTRY_COMPARE(results.count, 3);

    QSignalSpy finished(&panel, &TFileSearch::OnSearchFinished);
    // writeFile fills every file with x, so the three .txt files still match with contained text
    // set.
    panel.c.containedText->setText("x");
    panel.StartSearch();
    QVERIFY(finished.wait(10000));
    QCOMPARE(results.count, 3);
    QVERIFY2(results.texts.last().endsWith("(from the catalog)"), qPrintable(results.texts.last()));
  }

  // Stopping keeps the results found so far, shows the abort prefix and counts only those results.
  void stoppingShowsTheAbortPrefixAndKeepsResults() {
    QTemporaryDir dir;
    for (int f = 0; f < 200; ++f) writeFile(dir.filePath(QString("d%1/a.txt").arg(f)), 1);
    TFileSearch panel;
    panel.setLanguage(app::lgEnglish);
    gui::SearchResultList list;
    QLabel status;
    list.setStatusLabel(&status);
    panel.setSearchResults(&list);
    // Sleeps 10 ms per folder so the stop comes before the walk ends.
    auto original = panel.engine().OnFolderChange;
    panel.engine().OnFolderChange = [original](TFindFile& e, const QString& f, TFolderIgnore& i) {
      QThread::msleep(10);
      original(e, f, i);
    };
    panel.c.fileName->setText("*.txt");
    panel.c.location->setText(dir.path() + "/");
    panel.c.recursive->setChecked(true);
    QSignalSpy finished(&panel, &TFileSearch::OnSearchFinished);
    panel.StartSearch();
    // Waits until at least one result has arrived before stopping.
    QTRY_VERIFY_WITH_TIMEOUT(list.resultCount() > 0, 10000);
    panel.c.stop->click();
    // Checked right after the click without waiting: the click ends the search at once.
    QCOMPARE(finished.size(), 1);
    // true: the search was aborted.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!panel.searching());
    QVERIFY2(status.text().startsWith("Search aborted - "), qPrintable(status.text()));
    const int kept = list.resultCount();
    QVERIFY(kept > 0 && kept < 200);
    QVERIFY(status.text().contains(QString("and %1 file(s) found").arg(kept)));
    // A file made after the search does not appear.
    writeFile(dir.filePath("late.txt"), 1);
    QTest::qWait(100);
    QCOMPARE(list.resultCount(), kept);
  }

  // The running bar does not push the buttons aside: Stop stays where it was
  // before the search started, so the click meant for it lands on it.
  void stopButtonKeepsItsPlaceWhileSearching() {
    // Clicking where Stop stood before the search must hit Stop while the search runs.
    QTemporaryDir dir;
    for (int f = 0; f < 100; ++f) writeFile(dir.filePath(QString("d%1/a.txt").arg(f)), 1);
    TFileSearch panel;
    RecordingResults results;
    panel.setSearchResults(&results);
    auto original = panel.engine().OnFolderChange;
    // Sleeps 20 ms per folder so the search is still running when the click comes.
    panel.engine().OnFolderChange = [original](TFindFile& e, const QString& f, TFolderIgnore& i) {
      QThread::msleep(20);
      original(e, f, i);
    };
    panel.resize(1000, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Posted layout requests are handled before measuring, so the place reflects the layout with
    // the running bar shown.
    const auto stopPlace = [&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      return QRect(panel.c.stop->mapTo(&panel, QPoint(0, 0)), panel.c.stop->size());
    };
    const QRect before = stopPlace();
    panel.c.fileName->setText("*.txt");
    panel.c.location->setText(dir.path() + "/");
    panel.c.recursive->setChecked(true);
    QSignalSpy finished(&panel, &TFileSearch::OnSearchFinished);
    panel.StartSearch();
    QVERIFY(panel.c.marquee->isVisible());
    const QRect during = stopPlace();
    QCOMPARE(during, before);
    QVERIFY(panel.searching());
    // The click goes to the centre of Stop's place from before the search, mapped into Stop's own
    // coordinates.
    QTest::mouseClick(panel.c.stop, Qt::LeftButton, {}, panel.c.stop->mapFrom(&panel, before.center()));
    // The finish signal may already have come during the click.
    QVERIFY(finished.size() == 1 || finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(stopPlace(), before);
  }

  // With no name pattern typed, the search finds nothing and the status says 0 files.
  void emptyNameFindsNothing() {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), 1);
    TFileSearch panel;
    RecordingResults results;
    panel.setSearchResults(&results);
    panel.c.location->setText(dir.path() + "/");
    QSignalSpy finished(&panel, &TFileSearch::OnSearchFinished);
    panel.StartSearch();
    QVERIFY(finished.wait(5000));
    QCOMPARE(results.count, 0);
    QVERIFY(results.texts.last().contains("0 Datei(en) gefunden"));
  }

  // The folder picked in the dialog is put into the location field with a slash added.
  void chooseLocationAddsTheSlash() {
    test::ScriptedDialogService dialogs;
    QTemporaryDir dir;
    TFileSearch panel;
    // Queued before chooseLocation, which opens the folder dialog.
    dialogs.answerFolder(dir.path());
    panel.chooseLocation();
    QCOMPARE(panel.c.location->text(), dir.path() + "/");
    QCOMPARE(dialogs.asked.last().text, QStringLiteral("Bitte wählen Sie das zu durchsuchende Verzeichnis aus:"));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // The metadata page's fields give the metadata criteria; empty fields none.
  void metadataControlsMapToCriteria() {
    // Each filled field on the metadata pages gives one metadata criterion.
    TFileSearch panel;
    QVERIFY(criteriaFromForm(panel.formValues()).Metadata.isEmpty());
    QCOMPARE(panel.c.metaPages->count(), 3);
    QVERIFY(!panel.c.takenFromEdit->isEnabled());
    panel.c.takenFrom->setChecked(true);
    QVERIFY(panel.c.takenFromEdit->isEnabled());
    panel.c.takenFromEdit->setDateTime(QDateTime(QDate(2008, 5, 30), QTime(15, 0)));
    panel.c.takenTo->setChecked(true);
    panel.c.takenToEdit->setDateTime(QDateTime(QDate(2008, 5, 31), QTime(18, 30)));
    // Spaces around the camera name are trimmed.
    panel.c.camera->setText(" Canon ");
    panel.c.minWidth->setText("640");
    panel.c.maxHeight->setText("480");
    panel.c.keyword->setText("beach");
    panel.c.caption->setText("pier");
    panel.c.byLine->setText("Anna");
    panel.c.artist->setText("Band");
    panel.c.yearFrom->setText("1990");
    panel.c.yearTo->setText("1999");
    panel.c.fontFamily->setText("Sans");
    const TMetadataCriteria m = criteriaFromForm(panel.formValues()).Metadata;
    QCOMPARE(m.TakenFrom, QDateTime(QDate(2008, 5, 30), QTime(15, 0)));
    // The upper bound covers the whole minute: 18:30 becomes 18:30:59.999.
    QCOMPARE(m.TakenTo, QDateTime(QDate(2008, 5, 31), QTime(18, 30, 59, 999)));  // the whole minute
    QCOMPARE(m.Camera, QStringLiteral("Canon"));
    QCOMPARE(m.MinWidth, 640u);
    // An empty width field stays 0.
    QCOMPARE(m.MaxWidth, 0u);
    QCOMPARE(m.MaxHeight, 480u);
    QCOMPARE(m.Keyword, QStringLiteral("beach"));
    QCOMPARE(m.Caption, QStringLiteral("pier"));
    QCOMPARE(m.ByLine, QStringLiteral("Anna"));
    QCOMPARE(m.Artist, QStringLiteral("Band"));
    QCOMPARE(m.YearFrom, 1990);
    QCOMPARE(m.YearTo, 1999);
    QCOMPARE(m.FontFamily, QStringLiteral("Sans"));
  }

  // A search by keyword finds the tagged picture and the result list shows the
  // keyword that matched in its metadata column, hidden again for the next search.
  void keywordSearchFillsTheMetadataColumn() {
    // Only the picture carrying the keyword beach is found, and the result list shows and hides
    // its metadata column according to whether the search asks for metadata.
    QTemporaryDir dir;
    // Explicit sizes here and below keep the zero bytes inside the strings.
    const QByteArray sets = QByteArray("\x1C\x02\x19\x00\x05" "beach", 10);
    QByteArray block("Photoshop 3.0\0" "8BIM\x04\x04\0\0\0\0\0", 25);
    // One size byte, then the set.
    block.append(char(sets.size())).append(sets);
    // The segment length counts the block plus its own two length bytes; it is written high byte
    // first.
    const int length = int(block.size()) + 2;
    QByteArray jpeg("\xFF\xD8\xFF\xED", 4);
    jpeg.append(char(length >> 8)).append(char(length & 0xFF)).append(block).append("\xFF\xD9", 2);
    for (const char* name : {"tagged.jpg", "other.jpg"}) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      // other.jpg holds only the start and end markers and no metadata.
      f.write(QByteArray(name) == "tagged.jpg" ? jpeg : QByteArray("\xFF\xD8\xFF\xD9", 4));
    }
    TFileSearch panel;
    gui::SearchResultList list;
    panel.setSearchResults(&list);
    QVERIFY(list.isColumnHidden(gui::SearchResultModel::ColMetadata));
    panel.c.fileName->setText("*");
    panel.c.location->setText(dir.path() + "/");
    // BEA still finds beach, so the keyword match ignores case and needs only part of the word.
    panel.c.keyword->setText("BEA");
    QSignalSpy finished(&panel, &TFileSearch::OnSearchFinished);
    panel.StartSearch();
    QVERIFY(finished.wait(20000));
    QCOMPARE(list.resultCount(), 1);
    QVERIFY(!list.isColumnHidden(gui::SearchResultModel::ColMetadata));
    QCOMPARE(list.model()->index(0, gui::SearchResultModel::ColName).data().toString(), QStringLiteral("tagged.jpg"));
    // The metadata column shows the keyword as stored, not as typed.
    QCOMPARE(list.model()->index(0, gui::SearchResultModel::ColMetadata).data().toString(), QStringLiteral("beach"));
    QCOMPARE(list.model()->headerData(gui::SearchResultModel::ColMetadata, Qt::Horizontal).toString(),
             QStringLiteral("Metadaten"));
    // With the keyword cleared, both pictures match and the column is hidden again.
    panel.c.keyword->clear();
    panel.StartSearch();
    QVERIFY(finished.wait(20000));
    QCOMPARE(list.resultCount(), 2);
    QVERIFY(list.isColumnHidden(gui::SearchResultModel::ColMetadata));
  }

  // 100000 rows go in as 100 batches of 1000, then one commit.
  void resultListTakesAHundredThousandRowsAndSorts() {
    gui::SearchResultList list;
    QList<TFileInfo> batch;
    const QString folder = QStringLiteral("/data/some/folder/");
    for (int i = 0; i < 100000; ++i) {
      TFileInfo info;
      info.Name = QString("file%1.txt").arg(i);
      info.Folder = folder;
      info.Size = i;
      batch.append(info);
    }
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < batch.size(); i += 1000) list.addFound(batch.mid(i, 1000));
    list.commitResults();
    const qint64 ms = t.elapsed();
    QCOMPARE(list.resultCount(), 100000);
    QCOMPARE(list.model()->rowCount(), 100000);
    // The time is only printed, not checked.
    qInfo("100000 results into the list: %lld ms", ms);
    // Descending on column 2 puts the row built last, i = 99999, first.
    list.sortByColumn(2, Qt::DescendingOrder);
    QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("file99999.txt"));
    // The folder is shown without its trailing slash.
    QCOMPARE(list.model()->index(0, 1).data().toString(), QStringLiteral("/data/some/folder"));
  }

  // ------------------------------------------------------------ icons

  void tilePlacement() {
    // One expected tile position per icon index and box width.
    struct Case {
      int index, width, x, y;
    };
    // width 308: row width (308 - 26) / 34 * 34 = 272, tiles begin at 2 .. 240 -> 8 per row
    const Case cases[] = {{0, 308, 2, 2}, {1, 308, 36, 2}, {7, 308, 240, 2}, {8, 308, 2, 36}, {17, 308, 36, 70},
                          {0, 10, 2, 2},  {1, 10, 2, 36},  {5, 60, 2, 172}};
    // Width 60 leaves 34 for one tile per row, so index 5 lands at y = 2 + 5 × 34 = 172; width 10
    // still fits one tile per row.
    for (const Case& k : cases)
      QCOMPARE(TIconTileBox::tilePosition(k.index, k.width), QPoint(k.x, k.y));
  }

  // Tiles are made for icon files only, and a second save numbers on from the files already in the
  // target.
  void searchSaveAndNumberingOnASecondSave() {
    test::ScriptedDialogService dialogs;
    QTemporaryDir src, work, target;
    QString error;
    QVERIFY(formats::writeIconFile(src.filePath("a.ico"), solidIcon(32, 0xFF0000), error));
    QVERIFY(formats::writeIconFile(src.filePath("b.ico"), solidIcon(16, 0x00FF00), error));
    writeFile(src.filePath("not-an-icon.txt"), 10);
    gui::test::FakeExplorer explorer;
    explorer.folder = src.path() + "/";
    // The text file and the folder flagged false yield no tile.
    explorer.markFiles({"a.ico", "not-an-icon.txt", "b.ico"});
    explorer.marked.append({src.path() + "/folder", false});
    TIconExtraction panel;
    panel.resize(900, 200);
    panel.setExplorer(&explorer);
    panel.SearchIcons();
    panel.waitForRun();
    QCOMPARE(panel.tiles()->count(), 2);
    // Tiles follow the marked order: the 32-pixel icon, then the 16-pixel one.
    QCOMPARE(panel.tiles()->tile(0)->Icon().width, 32);
    QCOMPARE(panel.tiles()->tile(1)->Icon().width, 16);
    // Matches tilePosition(1, width): the second tile in the first row.
    QCOMPARE(panel.tiles()->tile(1)->pos(), QPoint(36, 2));

    panel.c.target->setText(target.path());
    panel.SaveIconsAsIco();
    panel.waitForRun();
    // The second save writes 2.ico and 3.ico next to 0.ico and 1.ico instead of overwriting them.
    panel.SaveIconsAsIco();
    panel.waitForRun();
    QStringList names = QDir(target.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(names, (QStringList{"0.ico", "1.ico", "2.ico", "3.ico"}));
    QFile f(target.filePath("3.ico"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const formats::IconReadResult back = formats::readIcoFile(f);
    QCOMPARE(int(back.icons.size()), 1);
    // 3.ico is the second icon of the second save, the 16-pixel one.
    QCOMPARE(back.icons[0].image.width, 16);

    // BMP numbering starts at 0, since no .bmp files are in the target yet.
    panel.SaveIconsAsBmp();
    panel.waitForRun();
    QVERIFY(QFileInfo::exists(target.filePath("0.bmp")));
    QVERIFY(QFileInfo::exists(target.filePath("1.bmp")));
    QCOMPARE(dialogs.asked.size(), 0);
  }

  // An empty target field sends the saved icons to Icons below the working directory.
  void emptyTargetSavesBelowTheWorkingDirectory() {
    test::ScriptedDialogService dialogs;
    QTemporaryDir src, work;
    QString error;
    QVERIFY(formats::writeIconFile(src.filePath("a.ico"), solidIcon(32, 0x0000FF), error));
    gui::test::FakeExplorer explorer;
    explorer.folder = src.path() + "/";
    explorer.markFiles({"a.ico"});
    TIconExtraction panel;
    panel.setExplorer(&explorer);
    panel.setWorkingDirectory(work.path());
    // The slash is added even though work.path() has none.
    QCOMPARE(panel.targetFolder(), work.path() + "/Icons/");
    panel.SearchIcons();
    panel.waitForRun();
    panel.SaveIconsAsIco();
    panel.waitForRun();
    QVERIFY(QFileInfo::exists(work.filePath("Icons/0.ico")));
  }

  // Nothing marked gives one message; a recursive search that finds no file gives another.
  void nothingMarkedAndNothingFound() {
    test::ScriptedDialogService dialogs;
    QTemporaryDir src;
    gui::test::FakeExplorer explorer;
    explorer.folder = src.path() + "/";
    TIconExtraction panel;
    panel.setExplorer(&explorer);
    dialogs.answerMessage(common::mrOk);
    panel.SearchIcons();
    panel.waitForRun();
    QCOMPARE(dialogs.asked.last().text, QStringLiteral("Es wurde noch keine Datei ausgewählt !"));
    panel.c.recursive->setChecked(true);
    // The explorer's filter is split at the bar into the search masks.
    explorer.filter = "*.exe|*.dll";
    dialogs.answerMessage(common::mrOk);
    panel.SearchIcons();
    panel.waitForRun();
    QCOMPARE(panel.masks(), (QStringList{"*.exe", "*.dll"}));
    QCOMPARE(dialogs.asked.last().text, QStringLiteral("Keine Datei gefunden !"));
    QCOMPARE(dialogs.unexpected, 0);
  }

  void recursiveSearchWithTwoMasks() {
    test::ScriptedDialogService dialogs;
    QTemporaryDir src;
    QString error;
    // If the first write fails, the sub folder is made and the write is tried again.
    QVERIFY(formats::writeIconFile(src.filePath("sub/a.ico"), solidIcon(32, 0x0000FF), error) ||
            (QDir().mkpath(src.filePath("sub")) &&
             formats::writeIconFile(src.filePath("sub/a.ico"), solidIcon(32, 0x0000FF), error)));
    QVERIFY(formats::writeIconFile(src.filePath("b.icon"), solidIcon(32, 0x00FF00), error));
    gui::test::FakeExplorer explorer;
    explorer.folder = src.path() + "/";
    // One file per mask, one of them in sub, which only the recursive search reaches.
    explorer.filter = "*.ico|*.icon";
    TIconExtraction panel;
    panel.setExplorer(&explorer);
    panel.c.recursive->setChecked(true);
    panel.SearchIcons();
    panel.waitForRun();
    QCOMPARE(panel.tiles()->count(), 2);
    QCOMPARE(dialogs.asked.size(), 0);
  }
};

// Supplies the program's main function that runs the slots of TestSearchPanels.
VANTORIM_GUI_TEST_MAIN(TestSearchPanels)
#include "tst_searchpanels.moc"
