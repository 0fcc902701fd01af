// The options dialog offscreen: captions, coupled controls, refusals, the
// round trip through the settings store in a fresh process, the library tab.

#include "core/app/DllList.h"
#include "core/app/Settings.h"
#include "gui/dialogs/FormOptionen.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace vantorim;
using namespace vantorim::app;

// Each slot builds its own dialog against the global AppLanguage and AppSettings; init puts those
// globals back before every slot, so no slot depends on the order the slots run in.
class TestFormOptionen : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls init before each test slot: German captions, fresh default settings, a working
  // directory inside m_dir, and no settings file on disk.
  void init() {
    AppLanguage = lgGerman;
    AppSettings = Settings{};
    AppSettings.Arbeitsverzeichnis = m_dir.path() + "/work/";
    // Cancel and refusals are later shown to write nothing by checking that this file is still
    // absent, so it has to be gone at the start.
    QFile::remove(SettingsStore::defaultFilePath());
  }

  void captionsInBothLanguages() {
    TFormOptionen dlg{SettingsStore()};
    // prepare fills captions and controls from the current language and AppSettings; calling it
    // again after the language changes re-captions the same dialog.
    dlg.prepare();
    QCOMPARE(dlg.tabs()->currentIndex(), 0);
    QCOMPARE(dlg.tabs()->tabText(0), QString("Grundeinstellungen"));
    QCOMPARE(dlg.tabs()->tabText(2), QString("Externe DLLs"));
    QCOMPARE(dlg.cancelButton()->text(), QString("&Abbrechen"));
    QCOMPARE(dlg.showHidden()->text(), QString("Versteckte Dateien / Ordner anzeigen"));
    QCOMPARE(dlg.edit(2)->text(), AppSettings.Arbeitsverzeichnis);
    QCOMPARE(dlg.startValue()->text(), QString("1"));
    // Index 4 is what a default Settings object gives the border type; the round-trip test later
    // moves it to 7.
    QCOMPARE(dlg.borderType()->currentIndex(), 4);
    AppLanguage = lgEnglish;
    dlg.prepare();
    QCOMPARE(dlg.tabs()->tabText(0), QString("Basic Adjustments"));
    QCOMPARE(dlg.cancelButton()->text(), QString("&Abort"));
    QCOMPARE(dlg.highlight()->itemText(2), QString("Multi Color"));
  }

  // The dialog wears the language dialog's frame: 21 rings from (255,255,0) at
  // the edge, 6 darker per ring, and no control on it.
  void yellowFrameAroundTheDialog() {
    TFormOptionen dlg{SettingsStore()};
    dlg.prepare();
    dlg.resize(692, 516);
    const QImage shot = dlg.grab().toImage();
    // Sampling at mid-height on column x = ring reads one pixel per ring of the left frame; ring
    // 20 must be (255-120, 255-120, 0) = (135,135,0).
    const int y = shot.height() / 2;
    for (int ring : {0, 10, 20})
      QCOMPARE(QColor(shot.pixel(ring, y)), QColor(255 - 6 * ring, 255 - 6 * ring, 0));
    // Only visible direct children count; each one's left edge must lie at or beyond kFrame, so no
    // control covers the frame.
    for (QWidget* w : dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w->isVisible()) QVERIFY2(w->geometry().left() >= TFormOptionen::kFrame, qPrintable(w->objectName()));
  }

  void coupledControls() {
    TFormOptionen dlg{SettingsStore()};
    dlg.prepare();
    QCOMPARE(dlg.vSpacing()->value(), 20);
    // Unchecking hideCaption below brings back 20, not the 33 typed here.
    dlg.vSpacing()->setValue(33);
    dlg.hideCaption()->setChecked(true);
    QCOMPARE(dlg.vSpacing()->value(), 2);
    dlg.hideCaption()->setChecked(false);
    QCOMPARE(dlg.vSpacing()->value(), 20);
    // The storage group is enabled only while cached thumbnails are switched on.
    QVERIFY(!dlg.storageGroup()->isEnabled());
    dlg.useCachedThumbs()->setChecked(true);
    QVERIFY(dlg.storageGroup()->isEnabled());
    // Only digits go into the start value.
    dlg.startValue()->clear();
    // keyClicks types each character; 'a' and '-' are dropped, leaving "123".
    QTest::keyClicks(dlg.startValue(), "1a2-3");
    QCOMPARE(dlg.startValue()->text(), QString("123"));
    // Cancel keeps the stored values.
    dlg.hideCaption()->setChecked(true);
    dlg.cancelButton()->click();
    // The checked hideCaption would have forced VSpacing to 2, so 20 here shows Cancel took
    // nothing over.
    QCOMPARE(AppSettings.VSpacing, 20);
    QVERIFY(!QFile::exists(SettingsStore::defaultFilePath()));
  }

  void refusesBadValuesBeforeAnything() {
    // Answers the dialog's message boxes from a script and records what was asked.
    test::ScriptedDialogService dialogs;
    TFormOptionen dlg{SettingsStore()};
    QSignalSpy applied(&dlg, &TFormOptionen::settingsApplied);
    const struct {
      const char* start;
      const char* log;
      const char* message;
    } cases[] = {{"", "Protokoll.txt", "Bitte geben Sie einen Start-Wert ein."},
                 {"2147483648", "Protokoll.txt", "Der Start-Wert muss eine Zahl von 0 bis 2147483647 sein."},
                 {"5", "", "Bitte geben Sie den Namen der Protokolldatei ein."},
                 {"5", "a/b.txt", "Der Name der Protokolldatei darf kein \"/\" enthalten."}};
    for (const auto& c : cases) {
      // prepare resets the fields before each case, so only the one bad value differs; showHidden
      // is checked to prove a refusal takes over nothing.
      dlg.prepare();
      dlg.startValue()->setText(c.start);
      dlg.edit(3)->setText(c.log);
      dlg.showHidden()->setChecked(true);
      // Each refusal shows exactly one message, so a single OK answer is queued per case.
      dialogs.answerMessage(common::mrOk);
      QVERIFY(!dlg.applyValues());
      QCOMPARE(dialogs.asked.last().text, QString::fromUtf8(c.message));
      QCOMPARE(dialogs.asked.last().type, common::mtInformation);
    }
    // No signal, ShowHidden still false and no file: every check runs before any value is applied.
    QCOMPARE(applied.count(), 0);
    QVERIFY(!AppSettings.ShowHidden);
    QVERIFY(!QFile::exists(SettingsStore::defaultFilePath()));
  }

  void okRoundTripsThroughAFreshProcess() {
    TFormOptionen dlg{SettingsStore()};
    QSignalSpy applied(&dlg, &TFormOptionen::settingsApplied);
    dlg.prepare();
    // Entered without a trailing slash; the stored value gets one, as the checks below show.
    dlg.edit(0)->setText("/left");
    dlg.edit(3)->setText("log.txt");
    dlg.startValue()->setText("2147483647");
    dlg.dateFormat(1)->setChecked(true);
    dlg.timeFormat(1)->setChecked(true);
    dlg.showHidden()->setChecked(true);
    dlg.popUpRight()->setChecked(true);
    dlg.hintSize()->setValue(77);
    dlg.transparency()->setValue(130);
    dlg.highlight()->setCurrentIndex(2);
    dlg.borderType()->setCurrentIndex(7);
    // This forces VSpacing to 2, which is why the child reads 2 and not 20.
    dlg.hideCaption()->setChecked(true);
    dlg.useCachedThumbs()->setChecked(true);
    dlg.storage(1)->setChecked(true);
    dlg.thumbWidth()->setValue(15);
    dlg.hSpacing()->setValue(50);
    dlg.okButton()->click();
    QCOMPARE(applied.count(), 1);
    QCOMPARE(AppSettings.Startwert, 2147483647);
    QCOMPARE(AppSettings.StartverzeichnisLinks, QString("/left/"));

    // The same test binary is started with --print-settings, so the values come from the store on
    // disk, not from this process's AppSettings.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--print-settings"});
    QVERIFY(child.waitForFinished(20000));
    const QJsonObject o = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    QCOMPARE(o["StartverzeichnisLinks"].toString(), QString("/left/"));
    QCOMPARE(o["Arbeitsverzeichnis"].toString(), AppSettings.Arbeitsverzeichnis);
    QCOMPARE(o["Protokolldatei"].toString(), QString("log.txt"));
    QCOMPARE(o["Startwert"].toInt(), 2147483647);
    QCOMPARE(o["Datum"].toInt(), 1);
    QCOMPARE(o["Zeit"].toInt(), 1);
    QCOMPARE(o["ShowHidden"].toBool(), true);
    QCOMPARE(o["ThumbRechts"].toBool(), true);
    QCOMPARE(o["ThumbHintSize"].toInt(), 77);
    QCOMPARE(o["ThumbTransparenz"].toInt(), 130);
    QCOMPARE(o["HighlightPics"].toInt(), 2);
    QCOMPARE(o["BorderType"].toInt(), 7);
    QCOMPARE(o["HideCaptions"].toBool(), true);
    QCOMPARE(o["VSpacing"].toInt(), 2);
    QCOMPARE(o["SaveThumbnails"].toBool(), true);
    QCOMPARE(o["StorageType"].toInt(), 1);
    QCOMPARE(o["ThumbBreite"].toInt(), 15);
    QCOMPARE(o["HSpacing"].toInt(), 50);
    // printSettings checks 28 names, so OK writes every one of them.
    QCOMPARE(o["values"].toInt(), 28);
  }

  void libraryTab() {
    // Any library copied into this plugins folder appears in the dialog's list of available
    // libraries.
    const QString plugins = qEnvironmentVariable("XDG_DATA_HOME") + "/Belvantic/Vantorim/plugins";
    QDir().mkpath(plugins);
    // QFile::copy refuses to overwrite an existing file, so a copy left from an earlier run is
    // removed first.
    QFile::remove(plugins + "/libzz-sample.so");
    QVERIFY(QFile::copy(VANTORIM_SAMPLE_LIBRARY, plugins + "/libzz-sample.so"));
    const QString work = m_dir.path() + "/libs";
    QDir().mkpath(work);
    // Seeds the list file in the working folder with one linked library.
    writeDllList(work, {"libold.so"});
    TFormOptionen dlg{SettingsStore()};
    QSignalSpy changed(&dlg, &TFormOptionen::libraryListChanged);
    // Loading emits libraryListChanged once, carrying the list that was read.
    dlg.loadLibraryList(work);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toStringList(), QStringList({"libold.so"}));
    dlg.prepare();
    const auto found = dlg.availableList()->findItems("libzz-sample.so", Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // Without a current item in the available list, the add button changes nothing.
    dlg.addLibraryButton()->click();  // nothing chosen: nothing happens
    QCOMPARE(dlg.linkedLibraries(), QStringList({"libold.so"}));
    dlg.availableList()->setCurrentItem(found.first());
    dlg.addLibraryButton()->click();
    // The second click adds nothing: a library already linked is not added twice. The list file
    // and the signal both follow the change.
    dlg.addLibraryButton()->click();
    QCOMPARE(dlg.linkedLibraries(), QStringList({"libold.so", "libzz-sample.so"}));
    QCOMPARE(readDllList(work), QStringList({"libold.so", "libzz-sample.so"}));
    QCOMPARE(changed.last().at(0).toStringList(), QStringList({"libold.so", "libzz-sample.so"}));
    // Selects libold.so, so removing it leaves only the sample library in the file and in the
    // signal.
    dlg.linkedList()->item(0)->setSelected(true);
    dlg.removeLibraryButton()->click();
    QCOMPARE(readDllList(work), QStringList({"libzz-sample.so"}));
    QCOMPARE(changed.last().at(0).toStringList(), QStringList({"libzz-sample.so"}));
  }

  // Each caption sits directly above its own list, however tall the date and
  // time groups beside them make the row.
  void listCaptionsSitOnTheirLists() {
    // German and English captions differ in length, so the layout is checked in both languages.
    for (TLanguage lang : {lgGerman, lgEnglish}) {
      AppLanguage = lang;
      TFormOptionen dlg{SettingsStore()};
      dlg.prepare();
      dlg.resize(692, 516);
      dlg.show();
      QApplication::processEvents();
      const QStringList captions = lang == lgGerman ? QStringList{"Eigene Dateiendungen", "Eigene Filterdefinitionen"}
                                                    : QStringList{"Your Own File Extensions", "Your Own Filter Masks"};
      for (int i = 0; i < 2; ++i) {
        // The lists are found by object name (OptMemo1, OptMemo2) and each caption by its text; if
        // several labels match, the last one is kept.
        auto* memo = dlg.findChild<QPlainTextEdit*>(QStringLiteral("OptMemo%1").arg(i + 1));
        QVERIFY(memo);
        QLabel* caption = nullptr;
        for (auto* l : dlg.findChildren<QLabel*>())
          if (l->text() == captions[i]) caption = l;
        QVERIFY2(caption, qPrintable(captions[i]));
        const QRect c(caption->mapTo(&dlg, QPoint(0, 0)), caption->size());
        const QRect m(memo->mapTo(&dlg, QPoint(0, 0)), memo->size());
        // The text is drawn in the label's vertical centre: measure from there.
        const int textBottom = c.center().y() + caption->fontMetrics().height() / 2;
        // The text must end at or above the list's top and at most 10 px above it: a label centred
        // at y=100 with a 16 px font ends at 108, so the list must start between 108 and 118.
        QVERIFY2(textBottom <= m.top() && m.top() - textBottom <= 10,
                 qPrintable(QStringLiteral("%1: text ends at %2, list starts at %3").arg(captions[i]).arg(textBottom).arg(m.top())));
        QCOMPARE(c.left(), m.left());
      }
    }
  }

  // Set VANTORIM_SHOT_DIR to save every tab of the dialog in German and English.
  void screenshots() {
    const QString dir = qEnvironmentVariable("VANTORIM_SHOT_DIR");
    // Without the variable this slot is skipped and writes no files.
    if (dir.isEmpty()) QSKIP("VANTORIM_SHOT_DIR not set");
    const QString plugins = qEnvironmentVariable("XDG_DATA_HOME") + "/Belvantic/Vantorim/plugins";
    QDir().mkpath(plugins);
    // The copy's result is not checked; a file left from an earlier run stays in place.
    QFile::copy(VANTORIM_SAMPLE_LIBRARY, plugins + "/libvantorim_umlauts.so");
    // The working folder under m_dir may not exist yet, and the list file is written into it.
    QDir().mkpath(AppSettings.Arbeitsverzeichnis);
    writeDllList(AppSettings.Arbeitsverzeichnis, {"libvantorim_umlauts.so"});
    for (TLanguage lang : {lgGerman, lgEnglish}) {
      AppLanguage = lang;
      TFormOptionen dlg{SettingsStore()};
      dlg.loadLibraryList(AppSettings.Arbeitsverzeichnis);
      dlg.prepare();
      dlg.resize(692, 516);
      dlg.show();
      const char* names[] = {"basic", "thumbnails", "libraries"};
      for (int tab = 0; tab < 3; ++tab) {
        dlg.tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        const QString file = QStringLiteral("%1/options-%2-%3.png").arg(dir, names[tab], lang == lgGerman ? "de" : "en");
        QVERIFY(dlg.grab().save(file));
      }
      // One more shot: the second inner tab of the thumbnail tab, saved as options-cache-de/en.
      dlg.tabs()->setCurrentIndex(1);
      dlg.thumbnailTabs()->setCurrentIndex(1);
      QApplication::processEvents();
      QVERIFY(dlg.grab().save(QStringLiteral("%1/options-cache-%2.png").arg(dir, lang == lgGerman ? "de" : "en")));
    }
  }

private:
  // Created with the test object and removed when it is destroyed; every working folder lives
  // under it.
  QTemporaryDir m_dir;
};

// "--print-settings": the settings store read by a process of its own, as JSON.
static int printSettings() {
  // Reads the whole store and prints the fields the round-trip test compares, as one JSON object
  // on stdout.
  SettingsStore store;
  const Settings s = store.readAll();
  QJsonObject o{{"Arbeitsverzeichnis", s.Arbeitsverzeichnis},
                {"StartverzeichnisLinks", s.StartverzeichnisLinks},
                {"Protokolldatei", s.Protokolldatei},
                {"Startwert", s.Startwert},
                {"Datum", s.Datum},
                {"Zeit", s.Zeit},
                {"ShowHidden", s.ShowHidden},
                {"ThumbRechts", s.ThumbRechts},
                {"ThumbHintSize", s.ThumbHintSize},
                {"ThumbTransparenz", int(s.ThumbTransparenz)},
                {"HighlightPics", s.HighlightPics},
                {"BorderType", s.BorderType},
                {"HideCaptions", s.HideCaptions},
                {"VSpacing", s.VSpacing},
                {"SaveThumbnails", s.SaveThumbnails},
                {"StorageType", s.StorageType},
                {"ThumbBreite", s.ThumbBreite},
                {"HSpacing", s.HSpacing}};
  // How many of the dialog's values are stored at all.
  int values = 0;
  // A name counts when reading it either as a string or as a dword gives a value.
  for (const char* name :
       {"Arbeitsverzeichnis", "StartverzeichnisLinks", "StartverzeichnisRechts", "Protokolldatei", "Datum", "Zeit",
        "Startwert", "ShowHidden", "ThumbLinks", "ThumbRechts", "ThumbHintSize", "ThumbTransparenz",
        "BorderJustForPictures", "HideCaptions", "ThumbnailDetails", "DetailedHints", "ShowSmallIcon", "ShowXLIcons",
        "LoadAllThumbsAtOnce", "SaveThumbnails", "HighlightPics", "BorderType", "Randgroesse", "StorageType",
        "ThumbBreite", "ThumbHoehe", "HSpacing", "VSpacing"})
    if (store.readString(name) || store.readDword(name)) ++values;
  o["values"] = values;
  // The parent reads exactly this text from the child's standard output and parses it as JSON.
  std::fputs(QJsonDocument(o).toJson().constData(), stdout);
  return 0;
}

int main(int argc, char** argv) {
  // Child mode needs only a QCoreApplication and sets up no home of its own; QProcess passes on
  // the parent's environment by default, so the child reads the store the parent wrote.
  if (argc > 1 && QByteArray(argv[1]) == "--print-settings") {
    QCoreApplication app(argc, argv);
    return printSettings();
  }
  // The isolated home is set up before the application object exists and lasts until main returns.
  QTemporaryDir home;
  vantorim::test::isolateHome(home);
  QApplication app(argc, argv);
  TestFormOptionen test;
  // qExec runs each private slot in turn, calling init before every one.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_formoptionen.moc"
