/*
 * Tests the language dialog TFormSprache against a settings file in a temporary folder: its fixed
 * size and frameless window, German with the show-again box ticked on a first start, captions that
 * follow the radio buttons, the choice written on OK, nothing written on Abort, and a modal run
 * from showAtStart. init deletes the file and resets the global language and settings before every
 * test, so each test starts from an empty store with defaults.
 */
#include "core/app/Settings.h"
#include "gui/dialogs/FormSprache.h"
#include "support/GuiTestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using namespace vantorim;
using app::SettingsStore;

class FormSpracheTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // The folder lives as long as the test object, so every test uses the same path and relies on
  // init to delete the file first.
  QString storePath() const { return m_dir.path() + "/Vantorim.reg"; }

private Q_SLOTS:
  void init() {
    QFile::remove(storePath());
    app::AppLanguage = app::lgGerman;
    // The dialog reads these globals; reloading AppSettings from the freshly deleted file gives
    // the defaults a first start sees.
    app::AppSettings = SettingsStore(storePath()).readAll();
  }

  void firstStartShowsGermanWithTheBoxChecked() {
    SettingsStore store(storePath());
    gui::TFormSprache form(store);
    QCOMPARE(form.size(), QSize(283, 229));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.okButton()->size(), QSize(110, 30));
    QCOMPARE(form.abortButton()->size(), QSize(110, 30));
    QCOMPARE(form.radioGroup()->title(), QString("Sprache / Language"));
    form.show();
    QVERIFY(form.radioGerman()->isChecked());
    QVERIFY(form.checkBox()->isChecked());
    QCOMPARE(form.okButton()->text(), QString("OK"));
    QCOMPARE(form.abortButton()->text(), QString("Abbrechen"));
    QCOMPARE(form.checkBox()->text(), QString("bei jedem Start anzeigen"));
    form.radioEnglish()->click();
    QCOMPARE(form.abortButton()->text(), QString("Abort"));
    QCOMPARE(form.checkBox()->text(), QString("Show at each start of program"));
    form.radioGerman()->click();
    QCOMPARE(form.abortButton()->text(), QString("Abbrechen"));
  }

  void englishAndOkStoresTheChoice() {
    SettingsStore store(storePath());
    gui::TFormSprache form(store);
    QSignalSpy applied(&form, &gui::TFormSprache::applyLanguage);
    // lgDutch is a value no click here sets, so finding English later proves the slot ran and that
    // AppLanguage had already switched when applyLanguage fired.
    app::TLanguage languageWhenApplied = app::lgDutch;
    connect(&form, &gui::TFormSprache::applyLanguage, this, [&] { languageWhenApplied = app::AppLanguage; });
    form.show();
    form.radioEnglish()->click();
    form.okButton()->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(applied.count(), 1);
    QCOMPARE(languageWhenApplied, app::lgEnglish);
    QCOMPARE(app::AppLanguage, app::lgEnglish);
    const app::Settings stored = SettingsStore(storePath()).readAll();
    // English is stored as 1; German is stored as 0, as the unchecked-box test shows.
    QCOMPARE(stored.Sprache, 1);
    QVERIFY(stored.Sprachwahl);
    QCOMPARE(SettingsStore(storePath()).readDword("Sprache"), std::optional<std::uint32_t>(1));
    QCOMPARE(SettingsStore(storePath()).readDword("Sprachwahl"), std::optional<std::uint32_t>(1));
    // Shown again, it starts from the stored choice.
    gui::TFormSprache again(store);
    again.show();
    QVERIFY(again.radioEnglish()->isChecked());
    QCOMPARE(again.abortButton()->text(), QString("Abort"));
  }

  void uncheckedBoxSkipsTheDialogNextTime() {
    SettingsStore store(storePath());
    gui::TFormSprache form(store);
    form.show();
    form.checkBox()->setChecked(false);
    form.okButton()->click();
    QCOMPARE(SettingsStore(storePath()).readBool("Sprachwahl"), std::optional<bool>(false));
    QCOMPARE(SettingsStore(storePath()).readDword("Sprache"), std::optional<std::uint32_t>(0));
    // The next dialog decides from AppSettings, not from the file, so the globals must be reloaded
    // before it is built.
    app::AppSettings = SettingsStore(storePath()).readAll();
    gui::TFormSprache next(store);
    QVERIFY(!next.showAtStart());
    QVERIFY(!next.isVisible());
  }

  void abortChangesNothing() {
    SettingsStore store(storePath());
    store.readAll();  // the key exists
    // Byte snapshot of the settings file, compared at the end to show that Abort wrote nothing.
    const QByteArray before = [&] { QFile f(storePath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    gui::TFormSprache form(store);
    QSignalSpy applied(&form, &gui::TFormSprache::applyLanguage);
    form.show();
    form.radioEnglish()->click();
    form.checkBox()->setChecked(false);
    form.abortButton()->click();
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(applied.count(), 0);
    QCOMPARE(app::AppLanguage, app::lgGerman);
    QFile f(storePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
  }

  void showAtStartIsModalWhenAsked() {
    SettingsStore store(storePath());
    gui::TFormSprache form(store);
    bool wasModal = false;
    // showAtStart blocks in a modal loop; the zero-delay timer runs inside that loop, notes
    // whether the form is the active modal widget and clicks Abort so the call can return.
    QTimer::singleShot(0, [&] {
      wasModal = QApplication::activeModalWidget() == &form;
      form.abortButton()->click();
    });
    QVERIFY(form.showAtStart());
    QVERIFY(wasModal);
  }
};

VANTORIM_GUI_TEST_MAIN(FormSpracheTest)
#include "tst_formsprache.moc"
