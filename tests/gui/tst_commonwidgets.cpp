/*
 * Tests of the shared GUI parts: the simple and marquee progress bars, the item list of PanelKit,
 * the language setter of LanguageAware, the folder picker for a line edit, the scripted dialog
 * service, balloon hints and shell icons. Each slot builds its own widgets. Slots that ask
 * questions put a ScriptedDialogService on the stack, which installs itself on construction and
 * removes itself on destruction; its asked list, unexpected count and pendingAnswers then show
 * what was asked and what was left.
 */
#include "gui/common/GuiHelpers.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ProgressBars.h"
#include "gui/common/ShellImages.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

using namespace vantorim;
using namespace vantorim::common;
using Kind = test::ScriptedDialogService::Kind;

namespace {
// Counts calls of applyLanguage and keeps the caption looked up in them, so a test can see whether
// setLanguage applied a language and which one.
class CountingPanel : public LanguageAware {
public:
  int applied = 0;
  QString caption;
  void applyLanguage() override {
    ++applied;
    caption = text("LangDialogs", "&Yes");
  }
};
}  // namespace

class CommonWidgetsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void simpleProgressBarRules() {
    TSimpleProgressBar bar;
    QCOMPARE(bar.size(), QSize(100, 20));
    QCOMPARE(bar.max(), 100u);
    QCOMPARE(bar.color(), QColor(255, 255, 255));
    // A maximum of 0 is raised to 1, and a position above the maximum (1500 against 1000) is
    // clamped to it.
    bar.setMax(0);
    QCOMPARE(bar.max(), 1u);
    bar.setMax(1000);
    bar.setPosition(1500);
    QCOMPARE(bar.position(), 1000u);
    // pbHorizontal fills from the bottom upwards: trunc(1.0 * (20 - 2)).
    QCOMPARE(bar.barRect().height(), 18);
    // Half of 1000 fills half of the 18 inner pixels, 9, and the bar ends on the bottom inner row,
    // 18.
    bar.setPosition(500);
    QCOMPARE(bar.barRect().height(), 9);
    QCOMPARE(bar.barRect().bottom(), 18);
    // pbVertical fills from the left: trunc(0.5 * (100 - 2)).
    bar.setOrientation(pbVertical);
    QCOMPARE(bar.barRect().width(), 49);
    QCOMPARE(bar.barRect().left(), 1);
    bar.show();
    // Once resized to 202 wide, half of 202 - 2 gives 100.
    bar.resize(202, 40);
    QCOMPARE(bar.barRect().width(), 100);
    bar.setMax(1);  // the position follows a smaller maximum
    QCOMPARE(bar.position(), 1u);
  }

  // A message listing items names the first ten and counts the rest, in the panel's language.
  void listedNamesTenThenCountsTheRest() {
    CaptionTable captions;
    app::TLanguage language = app::lgGerman;
    // The language is read through the lambda, which captures it by reference, so changing the
    // variable later changes the counting line without a new kit.
    const PanelKit kit(captions, "TFolderStructure", [&] { return language; });
    QStringList lines;
    for (int i = 1; i <= 10; ++i) lines << QString::number(i);
    // Ten lines or fewer come back unchanged; with twelve, the first ten stay and one line counts
    // the other 2.
    QCOMPARE(kit.listed(lines), lines);
    lines << QStringLiteral("11") << QStringLiteral("12");
    const QStringList listed = kit.listed(lines);
    QCOMPARE(listed.size(), 11);
    QCOMPARE(listed[9], QStringLiteral("10"));
    QCOMPARE(listed[10], QStringLiteral("und 2 weitere"));
    language = app::lgEnglish;
    QCOMPARE(kit.listed(lines).last(), QStringLiteral("and 2 more"));
  }

  void marqueeSwitchesOnAndOff() {
    TMarqueeProgressBar bar;
    QCOMPARE(bar.animationSpeed(), 60);
    QVERIFY(!bar.active());
    bar.setActive(true);
    QVERIFY(bar.active());
    bar.setAnimationSpeed(20);
    QCOMPARE(bar.animationSpeed(), 20);
    bar.setActive(false);
    QVERIFY(!bar.active());
  }

  void languageSetterIgnoresAnUnchangedValue() {
    // The panel starts in German, so setting German again does not call applyLanguage.
    CountingPanel panel;
    panel.setLanguage(app::lgGerman);
    QCOMPARE(panel.applied, 0);
    panel.setLanguage(app::lgEnglish);
    QCOMPARE(panel.applied, 1);
    QCOMPARE(panel.caption, QString("&Yes"));
    panel.setLanguage(app::lgEnglish);
    QCOMPARE(panel.applied, 1);
    panel.setLanguage(app::lgGerman);
    QCOMPARE(panel.caption, QString("&Ja"));
  }

  void selectFolderForEditAsksFromTheNearestFolder() {
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a";
    QDir().mkpath(a);
    test::ScriptedDialogService dialogs;
    QLineEdit edit;
    // The folder gone does not exist, so the picker starts at the nearest existing folder a, with
    // a trailing slash; the scripted answer gets its slash from the service.
    edit.setText(a + "/gone/deeper");
    dialogs.answerFolder(tmp.path());
    SelectFolderForEdit(&edit, app::lgGerman);
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].kind, Kind::SelectDirectory);
    QCOMPARE(dialogs.asked[0].title, QString::fromUtf8("Verzeichnis auswählen"));
    QCOMPARE(dialogs.asked[0].text, QString::fromUtf8("Bitte wählen Sie das gewünschte Zielverzeichnis aus:"));
    QCOMPARE(dialogs.asked[0].value, a + "/");
    QCOMPARE(edit.text(), tmp.path() + "/");

    // Abort leaves the edit text as it was; the No answer below empties it.
    dialogs.abortFolder();
    SelectFolderForEdit(&edit, app::lgEnglish);
    QCOMPARE(dialogs.asked[1].title, QString("Select Directory"));
    QCOMPARE(dialogs.asked[1].text, QString("Please select the destination directory:"));
    QCOMPARE(edit.text(), tmp.path() + "/");

    dialogs.answerNoFolder();
    SelectFolderForEdit(&edit, app::lgEnglish);
    QCOMPARE(edit.text(), QString());

    // No usable volume: the fallback folder, no dialog.
    edit.setText("not/absolute");
    SelectFolderForEdit(&edit, app::lgGerman);
    QCOMPARE(edit.text(), QString("/"));
    // The relative path asked nothing, so the count stays at the three questions before it.
    QCOMPARE(dialogs.asked.size(), 3);
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.pendingAnswers(), 0);
    QCOMPARE(destinationFolderHint(app::lgGerman), QString("Auswahl eines Zielverzeichnisses"));
    QCOMPARE(destinationFolderHint(app::lgEnglish), QString("Selection of a destination directory"));
  }

  void scriptedServiceRecordsMessagesAndInput() {
    test::ScriptedDialogService dialogs;
    dialogs.answerMessage(mrYes);
    // The scripted input is 300 characters; the service cuts it to 255, which the size check below
    // expects.
    dialogs.answerInput(QString(300, 'q'));
    QCOMPARE(LangMessageDlg("Sure?", mtConfirmation, {mbYes, mbNo}, app::lgEnglish), int(mrYes));
    QString v = "x";
    QVERIFY(LangInputQuery("Cap", "Prompt", v, app::lgGerman));
    QCOMPARE(v.size(), 255);
    QCOMPARE(dialogs.asked[0].type, mtConfirmation);
    QCOMPARE(dialogs.asked[0].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    QCOMPARE(dialogs.asked[0].text, QString("Sure?"));
    // The title comes from dialogTitle for a confirmation in English, not from the call.
    QCOMPARE(dialogs.asked[0].title, QString("Confirm"));
    QCOMPARE(dialogs.asked[1].title, QString("Cap"));
    // Nothing scripted: cancel, counted as unexpected.
    QCOMPARE(LangMessageDlg("again", mtWarning, {mbYes, mbNo}, app::lgEnglish), int(mrCancel));
    QCOMPARE(dialogs.unexpected, 1);
  }

  void balloonHintIsCreatedOnceAndShowsItsText() {
    QLabel control("target");
    control.show();
    QPointer<TBalloonHint> handle;
    ShowBalloonHint(&control, 5, "Title", handle, Qt::black, QColor(0xFF, 0xFB, 0xF0), "first");
    QVERIFY(handle);
    TBalloonHint* first = handle;
    // A second call with the same handle reuses the hint object and only updates its icon kind and
    // text.
    ShowBalloonHint(&control, 2, "Title", handle, Qt::black, QColor(0xFF, 0xFB, 0xF0), "second");
    QCOMPARE(handle.data(), first);
    QCOMPARE(handle->iconKind(), 2);
    QCOMPARE(handle->text(), QString("second"));
    // With kind 5 and a white background the same hint is expected to report icon kind 1.
    ShowBalloonHint(&control, 5, "T", handle, Qt::black, Qt::white, "x");
    QCOMPARE(handle->iconKind(), 1);
    handle->showNow();
    QVERIFY(handle->balloon()->isVisible());
    QVERIFY(handle->balloon()->findChild<QLabel*>("BalloonText")->text().contains("x"));
    handle->hideNow();
    QVERIFY(!handle->balloon()->isVisible());
  }

  void shellImagesGiveIcons() {
    TShellImages images;
    // The home folder always exists, so both lookups have a real folder to find an icon for; the
    // small pixmap is at most 16 wide.
    QVERIFY(!images.largeIcon(QFileInfo(QDir::homePath())).isNull());
    QCOMPARE(images.smallPixmap(QFileInfo(QDir::homePath())).size().width() <= 16, true);
  }
};

VANTORIM_GUI_TEST_MAIN(CommonWidgetsTest)
#include "tst_commonwidgets.moc"
