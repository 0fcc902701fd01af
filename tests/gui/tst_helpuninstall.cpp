// The help command and the uninstall command of the main window: F1 opens the
// page of the language in the desktop's browser, or in the program's own help
// window when no browser is set; every picture of the help pages is there; the
// uninstall asks first, then whether the user's own files go too; after Yes the
// settings are gone, the script is written (a build without install record
// keeps its program files and says so) and the window closes without asking.

#include "core/app/Settings.h"
#include "core/app/Uninstall.h"
#include "core/platform/DataFolder.h"
#include "core/platform/SpecialFolders.h"
#include "gui/app/FormHaupt.h"
#include "gui/common/DialogService.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace vantorim;
using gui::TFormHaupt;

// Receives what the program hands to the desktop's browser.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public Q_SLOTS:
  void open(const QUrl& url) { opened << url; }
};

namespace {

// A PATH holding only the given tools, each a script printing `output`.
void setPathWith(const QTemporaryDir& dir, const QStringList& tools, const QByteArray& output) {
  for (const QString& tool : tools) {
    QFile f(dir.filePath(tool));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho '" + output + "'\n");
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  qputenv("PATH", dir.path().toUtf8());
}

}  // namespace

class HelpUninstallTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    m_path = qgetenv("PATH");
    common::setDialogService(&m_dialogs);
  }

  void init() {
    app::AppLanguage = app::lgGerman;
    m_window = std::make_unique<TFormHaupt>();
    m_window->show();
  }

  void cleanup() {
    m_window.reset();
    qputenv("PATH", m_path);
    app::testseam::startScript = nullptr;
  }

  void everyPictureOfTheHelpPagesIsThere() {
    for (const char* page : {"Vantorim_Hilfe.html", "Vantorim_Help.html"}) {
      QFile file(platform::dataFolder() + QLatin1String(page));
      QVERIFY2(file.open(QIODevice::ReadOnly), page);
      const QString html = QString::fromUtf8(file.readAll());
      const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
      int pictures = 0;
      for (const QRegularExpressionMatch& m : src.globalMatch(html)) {
        const QString picture = m.captured(1);
        QVERIFY2(!picture.contains(QLatin1String("://")), qPrintable(picture));  // nothing from the network
        QVERIFY2(QFileInfo::exists(platform::dataFolder() + picture), qPrintable(picture));
        ++pictures;
      }
      QVERIFY2(pictures >= 10, page);
      QVERIFY(!html.contains(QLatin1String("http://")));
    }
  }

  void f1WithoutABrowserOpensTheOwnHelpWindow() {
    QTemporaryDir bin;
    qputenv("PATH", bin.path().toUtf8());  // neither xdg-mime nor xdg-open
    pressF1();
    QTRY_VERIFY(m_window->helpWindow() && m_window->helpWindow()->isVisible());
    auto* browser = m_window->helpWindow()->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    QVERIFY(browser);
    QCOMPARE(browser->source().fileName(), QStringLiteral("Vantorim_Hilfe.html"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Umbenennen")));
    // in English the English page, in the same window
    app::AppLanguage = app::lgEnglish;
    QWidget* first = m_window->helpWindow();
    pressF1();
    QCOMPARE(m_window->helpWindow(), first);
    QCOMPARE(browser->source().fileName(), QStringLiteral("Vantorim_Help.html"));
    QVERIFY(m_dialogs.asked.isEmpty());
  }

  // A look at the help window; VANTORIM_SCREENSHOT_DIR names a folder (run by hand).
  void screenshotOfTheHelpWindow() {
    const QString out = qEnvironmentVariable("VANTORIM_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("VANTORIM_SCREENSHOT_DIR not set");
    QTemporaryDir bin;
    qputenv("PATH", bin.path().toUtf8());
    app::AppLanguage = app::lgEnglish;
    pressF1();
    QVERIFY(m_window->helpWindow());
    m_window->helpWindow()->resize(1000, 760);
    auto* browser = m_window->helpWindow()->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    browser->scrollToAnchor(QStringLiteral("viewer"));
    QTest::qWait(200);
    QVERIFY(m_window->helpWindow()->grab().save(out + QStringLiteral("/help-window-en.png")));
  }

  void f1WithABrowserHandsThePageToIt() {
    QTemporaryDir bin;
    setPathWith(bin, {QStringLiteral("xdg-mime"), QStringLiteral("xdg-open")}, "browser.desktop");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    app::AppLanguage = app::lgEnglish;
    pressF1();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened[0], QUrl::fromLocalFile(platform::dataFolder() + QStringLiteral("Vantorim_Help.html")));
    QVERIFY(!m_window->helpWindow());
  }

  void uninstallNoChangesNothing() {
    app::SettingsStore store;
    QVERIFY(store.writeDword(QStringLiteral("Sprache"), 1));
    int started = 0;
    app::testseam::startScript = [&](const QString&) { return ++started, true; };
    m_dialogs.answerMessage(common::mrNo);
    m_window->findChild<QAction*>(QStringLiteral("HMenuDateiProgDeInst"))->trigger();
    QCOMPARE(m_dialogs.asked.size(), 1);
    QCOMPARE(m_dialogs.asked[0].type, common::mtConfirmation);
    QCOMPARE(m_dialogs.asked[0].text, QStringLiteral("Möchten Sie das Programm wirklich deinstallieren ?"));
    QCOMPARE(started, 0);
    QCOMPARE(store.readDword(QStringLiteral("Sprache")), std::optional<std::uint32_t>(1));
    QVERIFY(m_window->isVisible());
  }

  void uninstallYesRemovesSettingsAndLeavesTheFilesToTheScript() {
    app::SettingsStore store;
    QVERIFY(store.writeDword(QStringLiteral("Sprache"), 1));
    const QString log = platform::defaultWorkingDirectory() + QStringLiteral("Protokoll.txt");
    {
      QFile f(log);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("log");
    }
    QString script;
    app::testseam::startScript = [&](const QString& file) {
      script = file;
      return true;
    };
    m_dialogs.asked.clear();
    m_dialogs.answerMessage(common::mrYes);  // uninstall
    m_dialogs.answerMessage(common::mrYes);  // the user's own files too
    m_dialogs.answerMessage(common::mrOk);   // the note that the program files stay
    m_window->findChild<QAction*>(QStringLiteral("HMenuDateiProgDeInst"))->trigger();
    QVERIFY(!script.isEmpty());
    QFile file(script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains(QFile::encodeName(log)));
    QVERIFY(text.contains("kill -0"));
    QCOMPARE(QFile::permissions(QFileInfo(script).absolutePath()) & 0x0FF, QFileDevice::Permissions());
    QVERIFY(!store.readDword(QStringLiteral("Sprache")).has_value());
    QVERIFY(!m_window->isVisible());  // closed without the quit question
    // The log is the user's own: asked for, unticked unless the answer is Yes.
    QCOMPARE(m_dialogs.asked.size(), 3);
    QCOMPARE(m_dialogs.asked[1].type, common::mtConfirmation);
    QVERIFY(m_dialogs.asked[1].text.contains(QStringLiteral("Arbeitsverzeichnis")));
    // The build has no install record: its files stay, and the user is told so.
    QCOMPARE(m_dialogs.asked[2].type, common::mtInformation);
    QVERIFY(m_dialogs.asked[2].text.contains(QStringLiteral("bleiben die Dateien des Programms erhalten")));
    QVERIFY(!text.contains(QFile::encodeName(QCoreApplication::applicationFilePath())));
    QCOMPARE(m_dialogs.unexpected, 0);
    QVERIFY(QFile::remove(script));
    QVERIFY(QDir().rmdir(QFileInfo(script).absolutePath()));
  }

private:
  void pressF1() {
    QAction* help = m_window->findChild<QAction*>(QStringLiteral("HMenuInfoHilfe"));
    QVERIFY(help);
    QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
  }

  QByteArray m_path;
  test::ScriptedDialogService m_dialogs;
  std::unique_ptr<TFormHaupt> m_window;
};

VANTORIM_GUI_TEST_MAIN(HelpUninstallTest)
#include "tst_helpuninstall.moc"
