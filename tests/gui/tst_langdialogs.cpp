/*
 * Tests the localised dialog helpers. Message forms are checked for their titles, captions,
 * default and cancel buttons, key and close-box results, and layout. The modal wrappers (message,
 * input and folder picker) are driven by whenModal, which queues an action against whatever modal
 * widget exists once exec() is running. Gradient and yellow-frame painting are compared pixel by
 * pixel with gradientColorAt and fixed colours. System error reasons are checked for translation,
 * both directly and through a ScriptedDialogService that records the text each message call would
 * have shown.
 */
#include "gui/common/DialogService.h"
#include "gui/common/LangDialogs.h"
#include "gui/common/LangText.h"
#include "gui/common/PaintGradient.h"
#include "gui/common/SystemErrorText.h"
#include "core/platform/FileOps.h"
#include "support/ScriptedDialogService.h"
#include "support/GuiTestMain.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <cerrno>

using namespace vantorim::common;
using vantorim::app::lgDutch;
using vantorim::app::lgEnglish;
using vantorim::app::lgFrench;
using vantorim::app::lgGerman;
using vantorim::app::lgSpanish;

namespace {

// Runs `action` on the modal dialog that the next exec() opens.
void whenModal(std::function<void(QWidget*)> action) {
  // A zero-delay single shot runs only after control returns to the event loop, that is, inside
  // the exec() the caller starts next, when the dialog is already the active modal widget. Each
  // call therefore serves exactly one following exec(). A failing QVERIFY here returns only from
  // the lambda, not from the test function.
  QTimer::singleShot(0, [action] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    action(w);
  });
}

// Looks buttons up by object name ("No", "OK", "AbortButton", "NoButton"), not by caption, so the
// lookup works in every language.
QPushButton* buttonNamed(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }

}  // namespace

class LangDialogsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The English Yes/No warning. Captions carry the & accelerator while object names stay plain,
  // Yes is the default button and No the cancel button. No OK button is created because it was not
  // requested.
  void warningYesNoInEnglish() {
    TMessageForm form("Delete the files?", mtWarning, {mbYes, mbNo}, lgEnglish);
    QCOMPARE(form.windowTitle(), QString("Warning"));
    QCOMPARE(form.button(mbYes)->text(), QString("&Yes"));
    QCOMPARE(form.button(mbNo)->text(), QString("&No"));
    QCOMPARE(form.button(mbYes)->objectName(), QString("Yes"));
    QVERIFY(!form.button(mbOK));
    QCOMPARE(form.defaultButton(), form.button(mbYes));
    QVERIFY(form.button(mbYes)->isDefault());
    QCOMPARE(form.cancelButton(), form.button(mbNo));
    QVERIFY(form.findChild<QLabel*>("Image"));
    QCOMPARE(form.messageLabel()->objectName(), QString("Message"));
    // Yes left of No, the row centred.
    const QRect yes = form.button(mbYes)->geometry(), no = form.button(mbNo)->geometry();
    QVERIFY(yes.right() < no.left());
    // QRect::right() is left + width - 1, so width - 1 - no.right() is the right margin. Equal
    // margins on both sides mean the button row is centred.
    QCOMPARE(yes.left(), form.width() - 1 - no.right());
  }

  void sameMessageInGerman() {
    TMessageForm form("x", mtWarning, {mbYes, mbNo}, lgGerman);
    QCOMPARE(form.windowTitle(), QString("Warnung"));
    QCOMPARE(form.button(mbYes)->text(), QString("&Ja"));
    QCOMPARE(form.button(mbNo)->text(), QString("&Nein"));
  }

  void resultsOfKeysButtonsAndCloseBox() {
    struct Case {
      TMsgDlgButtons buttons;
      // A key of 0 means the case closes the form through its close box instead of pressing a key.
      int key;  // 0: close box
      int expected;
    } cases[] = {
        {{mbYes, mbNo}, Qt::Key_Return, mrYes},
        {{mbYes, mbNo}, Qt::Key_Escape, mrNo},
        {{mbYes, mbNo}, 0, mrCancel},
        {{mbOK}, Qt::Key_Return, mrOk},
        {{mbOK}, Qt::Key_Escape, mrOk},  // OK is default and cancel button
        {{mbOK, mbCancel}, Qt::Key_Escape, mrCancel},
        {{mbYes, mbNo, mbCancel}, Qt::Key_Escape, mrCancel},
        {{mbAbort, mbRetry, mbIgnore}, Qt::Key_Return, mrRetry},
    };
    for (const Case& c : cases) {
      TMessageForm form("x", mtConfirmation, c.buttons, lgEnglish);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // Return fires the default button and Escape fires the cancel button. Closing the window
      // gives mrCancel even when there is no Cancel button, as the Yes/No row shows. In
      // Abort/Retry/Ignore, Retry is the default.
      if (c.key)
        QTest::keyClick(&form, static_cast<Qt::Key>(c.key));
      else
        form.close();
      QCOMPARE(form.result(), c.expected);
    }
  }

  void everyButtonGivesItsModalResult() {
    // The entries follow TMsgDlgBtn order from 0 to kButtonCount - 1, so expected[b] is the modal
    // result of button value b.
    const int expected[kButtonCount] = {6, 7, 1, 2, 3, 4, 5, 8, 9, 10, 0};
    for (int b = 0; b < kButtonCount; ++b) {
      QCOMPARE(modalResultOf(static_cast<TMsgDlgBtn>(b)), expected[b]);
      // The help button is checked only through modalResultOf; it is never created and clicked.
      if (b == mbHelp) continue;
      TMessageForm form("x", mtInformation, {static_cast<TMsgDlgBtn>(b)}, lgGerman);
      form.show();
      form.button(static_cast<TMsgDlgBtn>(b))->click();
      QCOMPARE(form.result(), expected[b]);
    }
  }

  // Default choice: OK beats Yes and No, Retry is chosen over No, and No with Cancel has no
  // default (-1). Cancel choice: Cancel beats No, OK serves when only OK and Yes exist, and a lone
  // Abort has none.
  void defaultAndCancelRules() {
    QCOMPARE(defaultButtonOf({mbYes, mbNo, mbOK}), int(mbOK));
    QCOMPARE(defaultButtonOf({mbNo, mbRetry}), int(mbRetry));
    QCOMPARE(defaultButtonOf({mbNo, mbCancel}), -1);
    QCOMPARE(cancelButtonOf({mbYes, mbNo, mbCancel}), int(mbCancel));
    QCOMPARE(cancelButtonOf({mbOK, mbYes}), int(mbOK));
    QCOMPARE(cancelButtonOf({mbAbort}), -1);
  }

  void captionsAndTitlesInAllFiveLanguages() {
    struct Case {
      vantorim::app::TLanguage language;
      TMsgDlgBtn button;
      const char* caption;
      TMsgDlgType type;
      const char* title;
    } cases[] = {
        {lgGerman, mbYesToAll, "A&lle Ja", mtConfirmation, "Bestätigung"},
        {lgEnglish, mbYesToAll, "Yes To A&ll", mtConfirmation, "Confirm"},
        {lgDutch, mbCancel, "Beëindigen", mtWarning, "Let op"},
        {lgSpanish, mbHelp, "&Ayuda", mtInformation, "Información"},
        {lgFrench, mbHelp, "&L`aide", mtError, "Erreur"},
        {lgGerman, mbCancel, "Abbrechen", mtError, "Fehler"},
        {lgEnglish, mbCancel, "Abort", mtInformation, "Information"},
        {lgGerman, mbNoToAll, "&Alle Nein", mtWarning, "Warnung"},
        {lgFrench, mbYesToAll, "T&out Oui", mtInformation, "Informations"},
    };
    for (const Case& c : cases) {
      // Captions and titles are read as UTF-8, so accented and umlauted strings compare exactly.
      QCOMPARE(buttonCaption(c.button, c.language), QString::fromUtf8(c.caption));
      QCOMPARE(dialogTitle(c.type, c.language), QString::fromUtf8(c.title));
    }
    // A custom-type message takes the application name as its title and shows no image label.
    TMessageForm custom("x", mtCustom, {mbOK}, lgGerman);
    QCOMPARE(custom.windowTitle(), QApplication::applicationName());
    QVERIFY(!custom.findChild<QLabel*>("Image"));
  }

  void sizeFollowsTheAverageCharacterRule() {
    TMessageForm form("short", mtInformation, {mbOK}, lgEnglish);
    const QFontMetrics fm(form.font());
    // cx is the average width of the 52 letters and cy the line height. mulDiv scales dialog units
    // to pixels with rounding; for example, with cy = 16 the button height is 14 * 16 / 8 = 28.
    const int cx = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    const int cy = fm.height();
    const auto mulDiv = [](int a, int b, int c) { return int(std::lround(double(a) * b / c)); };
    QCOMPARE(form.button(mbOK)->height(), mulDiv(14, cy, 8));
    QVERIFY(form.button(mbOK)->width() >= mulDiv(50, cx, 4));
    QCOMPARE(form.findChild<QLabel*>("Image")->geometry(), QRect(mulDiv(8, cx, 4), mulDiv(8, cy, 8), 32, 32));
    // The button row starts below whichever is taller, the 32-pixel icon or the message label,
    // plus the top margin and the gap.
    QCOMPARE(form.button(mbOK)->y(), std::max(32, form.messageLabel()->height()) + mulDiv(8, cy, 8) + mulDiv(10, cy, 8));
    // A long text wraps at half the screen width.
    TMessageForm wide(QString("word ").repeated(400), mtInformation, {mbOK}, lgEnglish);
    // Four hundred repetitions give 2000 characters, so the text must wrap. The 200 pixels of
    // slack cover margins and the icon beyond half the screen width.
    QVERIFY(wide.width() <= form.screen()->availableGeometry().width() / 2 + 200);
  }

  void serviceRunsTheRealMessageBox() {
    // No ScriptedDialogService exists in this test, so each helper opens a real modal form.
    // Clicking No gives mrNo; pressing Return fires the default Yes and gives mrYes.
    whenModal([](QWidget* w) { buttonNamed(w, "No")->click(); });
    QCOMPARE(LangMessageDlg("Quit?", mtConfirmation, {mbYes, mbNo}, lgGerman), int(mrNo));
    whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    QCOMPARE(LangMessageDlgPos("Quit?", mtConfirmation, {mbYes, mbNo}, {}, -1, -1, lgGerman), int(mrYes));
  }

  void inputKeeps255Characters() {
    // The initial text is preselected, and maxLength cuts the 300 typed characters down to 255.
    TQueryForm form("Caption", "Prompt", "start", lgGerman);
    QCOMPARE(form.windowTitle(), QString("Caption"));
    QCOMPARE(form.edit()->maxLength(), 255);
    QCOMPARE(form.edit()->selectedText(), QString("start"));
    QCOMPARE(form.cancelButton()->text(), QString("Abbrechen"));
    QCOMPARE(form.okButton()->text(), QString("OK"));
    form.show();
    QTest::keyClicks(form.edit(), QString(300, 'x'));
    QCOMPARE(form.edit()->text().size(), 255);

    QString value = "old";
    // After OK the value becomes the 255 typed y's. After Escape the call returns false and the
    // value stays as it was, even though "zzz" was typed. The English Cancel caption reads
    // "Abort".
    whenModal([](QWidget* w) {
      auto* edit = w->findChild<QLineEdit*>("Edit");
      edit->selectAll();
      QTest::keyClicks(edit, QString(300, 'y'));
      buttonNamed(w, "OK")->click();
    });
    QVERIFY(LangInputQuery("C", "P", value, lgEnglish));
    QCOMPARE(value, QString(255, 'y'));
    whenModal([](QWidget* w) {
      QCOMPARE(buttonNamed(w, "Cancel")->text(), QString("Abort"));
      QTest::keyClicks(w->findChild<QLineEdit*>("Edit"), "zzz");
      QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY(!LangInputQuery("C", "P", value, lgEnglish));
    QCOMPARE(value, QString(255, 'y'));
  }

  void folderPickerResults() {
    QTemporaryDir tmp;
    const QString start = QDir(tmp.path()).filePath("Fotos/2005");
    QDir().mkpath(start);
    {
      // The picker has a fixed 280x320 size and an empty-captioned No button at a fixed place. The
      // selected folder always ends with a slash.
      TSelectDirDlg dlg(start, "Select Directory", "Please select", lgGerman);
      QCOMPARE(dlg.size(), QSize(280, 320));
      QCOMPARE(dlg.abortButton()->text(), QString("&Abbrechen"));
      QCOMPARE(dlg.okButton()->text(), QString("OK"));
      QVERIFY(dlg.noButton()->text().isEmpty());
      QCOMPARE(dlg.noButton()->geometry(), QRect(125, 285, 30, 25));
      QCOMPARE(dlg.selectedFolder(), start + "/");
    }
    {
      TSelectDirDlg english(start, "Select Directory", "Please select", lgEnglish);
      QCOMPARE(english.abortButton()->text(), QString("&Abort"));
      // A start folder that cannot be shown falls back to the current folder.
      TSelectDirDlg missing(tmp.path() + "/none/here", "c", "p", lgEnglish);
      // The root path already ends with a slash, so nothing is appended there.
      QCOMPARE(missing.selectedFolder(), QDir::currentPath() + (QDir::currentPath() == "/" ? "" : "/"));
    }
    QString folder = start;
    // OK returns mrOk and keeps the folder. Abort and the close box both return mrAbort and leave
    // the folder untouched. Only the No button clears it, returning mrNo.
    whenModal([](QWidget* w) { buttonNamed(w, "OKButton")->click(); });
    QCOMPARE(LangSelectDirectory(folder, "c", "p", lgGerman), int(mrOk));
    QCOMPARE(folder, start + "/");
    whenModal([](QWidget* w) { buttonNamed(w, "AbortButton")->click(); });
    QCOMPARE(LangSelectDirectory(folder, "c", "p", lgGerman), int(mrAbort));
    QCOMPARE(folder, start + "/");
    whenModal([](QWidget* w) { w->close(); });
    QCOMPARE(LangSelectDirectory(folder, "c", "p", lgGerman), int(mrAbort));
    QCOMPARE(folder, start + "/");
    whenModal([](QWidget* w) { buttonNamed(w, "NoButton")->click(); });
    QCOMPARE(LangSelectDirectory(folder, "c", "p", lgGerman), int(mrNo));
    QVERIFY(folder.isEmpty());
  }

  void gradientFollowsTheSegmentRule() {
    const QColor white(255, 255, 255), silver(192, 192, 192);
    QCOMPARE(gradientColorAt(100, 1, {white, silver}, 0), white);
    QCOMPARE(gradientColorAt(100, 1, {white, silver}, 99), silver);
    QCOMPARE(gradientColorAt(100, 1, {white, silver}, 50).red(), 223);  // trunc(255 - 63 * 50 / 99)
    // L = 10, n = 4: s = 2 (2.5 to the even neighbour), last segment e = 3.
    const QList<QColor> five = {QColor(0, 0, 0), QColor(100, 0, 0), QColor(200, 0, 0), QColor(0, 100, 0), QColor(0, 0, 90)};
    QCOMPARE(gradientColorAt(10, 4, five, 2), QColor(100, 0, 0));
    QCOMPARE(gradientColorAt(10, 4, five, 1), QColor(50, 0, 0));
    QCOMPARE(gradientColorAt(10, 4, five, 6), QColor(0, 100, 0));
    // Worked example: position 7 is 1 of e = 3 steps into the last segment, which starts at 6.
    // Green is 100 - 100/3, truncated to 66, and blue is 90/3 = 30.
    QCOMPARE(gradientColorAt(10, 4, five, 7), QColor(0, 66, 30));
    QCOMPARE(gradientColorAt(10, 4, five, 9), QColor(0, 0, 90));
    // L = 14, n = 4: s = 4 (3.5 to the even neighbour).
    QCOMPARE(gradientColorAt(14, 4, five, 11), QColor(50, 75, 0));
    // Painted pixels equal the rule; the painter's pen is restored.
    QImage img(60, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    const QPen before(QColor(1, 2, 3), 3, Qt::DashLine);
    p.setPen(before);
    // With the flag set, colour varies along x, so each column must match gradientColorAt for its
    // x. The painter's previous pen must survive the call.
    PaintGradient(p, img.rect(), true, 1, {white, silver});
    QCOMPARE(p.pen(), before);
    p.end();
    for (int x = 0; x < 60; ++x) QCOMPARE(QColor(img.pixel(x, 4)), gradientColorAt(60, 1, {white, silver}, x));
    // Along y: horizontal lines.
    QImage tall(4, 30, QImage::Format_RGB32);
    QPainter q(&tall);
    // Along y with n = 2 and three colours over 30 rows, the middle row 15 reaches silver and the
    // last row returns to white.
    PaintGradient(q, tall.rect(), false, 2, {white, silver, white});
    q.end();
    QCOMPARE(QColor(tall.pixel(2, 15)), silver);
    QCOMPARE(QColor(tall.pixel(0, 29)), white);
  }

  void gradientNeedsTwoColours() {
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    try {
      // A single colour makes PaintGradient throw GradientError with the German message. QFAIL is
      // reached only if nothing is thrown.
      PaintGradient(p, img.rect(), true, 0, {Qt::white});
      QFAIL("no error");
    } catch (const GradientError& e) {
      QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8("Es müssen mindestens zwei Farben angegeben werden."));
    }
  }

  void yellowFrameRings() {
    QImage img(283, 229, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The frame covers rows and columns up to 20 pixels in from each edge, and pixel 21 stays
    // white. The ring colours are checked as given.
    PaintYellowFrame(p, img.rect());
    p.end();
    QCOMPARE(QColor(img.pixel(0, 0)), QColor(255, 255, 0));
    QCOMPARE(QColor(img.pixel(282, 228)), QColor(255, 255, 0));
    QCOMPARE(QColor(img.pixel(5, 100)), QColor(225, 225, 0));
    QCOMPARE(QColor(img.pixel(20, 20)), QColor(135, 135, 0));
    QCOMPARE(QColor(img.pixel(21, 21)), QColor(Qt::white));
  }

  // The core writes the system's reasons in English; a message box of the
  // German window shows them in German, whatever panel sends the message.
  void systemReasonsInTheWindowsLanguage() {
    // Sixteen common errno values. Each must have a German reason that differs from the English
    // text the platform layer produces.
    const int common[] = {ENOENT, EACCES, EPERM, EEXIST, ENOSPC, EROFS, EIO, ENOTDIR,
                          EISDIR, ENAMETOOLONG, EXDEV, ENOTEMPTY, ELOOP, EDQUOT, EBUSY, EINVAL};
    QSet<QString> german;
    for (int err : common) {
      const QString english = vantorim::platform::systemErrorText(err);
      const QString text = systemReasonText(err, lgGerman);
      QVERIFY2(!text.isEmpty() && text != english, qPrintable(english));
      german << text;
      const QString message = QStringLiteral("cannot write /tmp/a.txt: ") + english;
      // Only the English reason inside a longer message is replaced, and the path prefix stays.
      // For English the message passes through unchanged.
      QCOMPARE(translateSystemReasons(message, lgGerman), QStringLiteral("cannot write /tmp/a.txt: ") + text);
      QCOMPARE(translateSystemReasons(message, lgEnglish), message);
    }
    // A set as large as the array proves that every German reason is distinct.
    QCOMPARE(german.size(), int(std::size(common)));  // no two reasons read alike
    QCOMPARE(systemReasonText(ENOSPC, lgGerman), QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei"));
    // A reason that is not one of the common ones stays as the system wrote it.
    const QString rare = vantorim::platform::systemErrorText(ENOTSOCK);
    QCOMPARE(translateSystemReasons(rare, lgGerman), rare);

    // Through the message helper every panel uses.
    vantorim::test::ScriptedDialogService dialogs;
    // Two answers are queued, one for each message call below. The service records the text each
    // call would have shown, and the German call's text has its reason translated. The service's
    // unexpected counter must stay at zero.
    dialogs.answerMessage(mrOk);
    dialogs.answerMessage(mrOk);
    const QString reason = vantorim::platform::systemErrorText(EACCES);
    LangMessageDlg(QStringLiteral("/home/a: ") + reason, mtError, {mbOK}, lgGerman);
    LangMessageDlgPos(QStringLiteral("/home/a: ") + reason, mtError, {mbOK}, {}, -1, -1, lgEnglish);
    QCOMPARE(dialogs.asked.size(), 2);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("/home/a: Keine Berechtigung"));
    QCOMPARE(dialogs.asked[1].text, QStringLiteral("/home/a: ") + reason);
    QCOMPARE(dialogs.unexpected, 0);
  }
};

VANTORIM_GUI_TEST_MAIN(LangDialogsTest)
#include "tst_langdialogs.moc"
