// The history of runs as a user meets it: two runs made through the engines are
// listed newest first, the older one is undone from the dialog with its files
// back and the lists read again, the undo shows up as a run of its own, and the
// search says where a file went. With VANTORIM_SHOTS set to a folder it saves
// pictures of the dialog in German and English and of the search.

#include "core/common/Journal.h"
#include "core/fileops/RunUndo.h"
#include "core/rename/RenameRun.h"
#include "gui/app/FormHaupt.h"
#include "gui/dialogs/HistoryDialog.h"
#include "gui/common/ToolPanel.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace vantorim;

namespace {

QString touch(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

QStringList namesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestHistory : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dataDir, m_filesDir;
  QByteArray m_oldData;
  QTemporaryDir& data() { return *m_dataDir; }
  QString files() const { return m_filesDir->path(); }

  // One rename run through the engine; its journal run.
  qint64 renameRun(const QStringList& from, const QStringList& to) {
    rename::RunRequest request;
    request.oldPaths = from;
    request.newPaths = to;
    request.logPath = data().filePath("Protokoll.txt");
    const rename::RunResult r = rename::runRename(request);
    return r.done == from.size() ? r.journalRun : 0;
  }

  void saveShot(QWidget* w, const QString& name) {
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    if (out.isEmpty()) return;
    QDir().mkpath(out);
    QVERIFY(w->grab().save(out + "/history-" + name + ".png"));
  }

private slots:
  // A journal and a trash of its own for each test.
  void init() {
    m_oldData = qgetenv("XDG_DATA_HOME");
    m_dataDir = std::make_unique<QTemporaryDir>();
    m_filesDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid() && m_filesDir->isValid());
    qputenv("XDG_DATA_HOME", m_dataDir->path().toUtf8());
  }
  void cleanup() {
    qputenv("XDG_DATA_HOME", m_oldData);
    m_dataDir.reset();
    m_filesDir.reset();
  }

  void twoRunsListedAndTheOlderUndone() {
    test::ScriptedDialogService dialogs;
    const QString folder = files();
    const QString a = touch(folder + "/a.txt", "A"), b = touch(folder + "/b.txt", "B");
    const qint64 first = renameRun({a}, {folder + "/first.txt"});
    const qint64 second = renameRun({b}, {folder + "/second.txt"});
    QVERIFY(first > 0 && second > first);

    gui::test::FakeExplorer list;
    gui::THistoryDialog dialog(app::lgEnglish);
    dialog.setExplorers({&list});
    dialog.show();
    QTreeWidget* runs = dialog.runList();
    QCOMPARE(runs->topLevelItemCount(), 2);
    QCOMPARE(runs->topLevelItem(0)->text(0), QString::number(second));  // newest first
    QCOMPARE(runs->topLevelItem(1)->text(0), QString::number(first));
    QCOMPARE(runs->topLevelItem(1)->text(2), QString("Rename files"));
    QCOMPARE(runs->topLevelItem(1)->text(3), QString("1 done, 0 failed"));
    QCOMPARE(runs->topLevelItem(1)->text(4), QString("finished"));
    // Only the selected run (the newest, at first) has been checked.
    QCOMPARE(dialog.selectedRun(), second);
    QCOMPARE(runs->topLevelItem(0)->text(5), QString("undoable"));
    QVERIFY(runs->topLevelItem(1)->text(5).isEmpty());

    QVERIFY(dialog.selectRun(first));
    QCOMPARE(runs->topLevelItem(1)->text(5), QString("undoable"));
    QTreeWidget* preview = dialog.previewList();
    QCOMPARE(preview->topLevelItemCount(), 1);
    QCOMPARE(preview->topLevelItem(0)->text(0), QString("back"));
    QCOMPARE(preview->topLevelItem(0)->text(2), folder + "/first.txt");
    QCOMPARE(preview->topLevelItem(0)->text(3), a);
    QVERIFY(dialog.undoButton()->isEnabled());

    QSignalSpy changed(&dialog, &gui::THistoryDialog::filesChanged);
    dialog.undoButton()->click();
    QCOMPARE(dialogs.asked.size(), 0);  // all back: nothing to say
    QCOMPARE(changed.size(), 1);
    QCOMPARE(namesIn(folder), QStringList({"a.txt", "second.txt"}));
    QCOMPARE(readAll(a), QByteArray("A"));
    QCOMPARE(list.beginUpdateCalls, 1);  // paused for the run and read again after it
    QCOMPARE(list.rebuildCalls, 1);

    // The undo is a run of its own; the older run says who undid it.
    QCOMPARE(runs->topLevelItemCount(), 3);
    const qint64 undoRun = runs->topLevelItem(0)->text(0).toLongLong();
    QCOMPARE(runs->topLevelItem(0)->text(2), QString("Undo of run %1").arg(first));
    QCOMPARE(dialog.selectedRun(), first);
    QCOMPARE(runs->topLevelItem(2)->text(5), QString("undone by run %1").arg(undoRun));
    QVERIFY(!dialog.undoButton()->isEnabled());
  }

  void refusedChangeIsShownWithItsReason() {
    test::ScriptedDialogService dialogs;
    const QString folder = files();
    const QString a = touch(folder + "/a.txt", "A"), c = touch(folder + "/c.txt", "C");
    const qint64 run = renameRun({a, c}, {folder + "/a2.txt", folder + "/c2.txt"});
    QVERIFY(run > 0);
    touch(a, "someone else's");  // one old place is taken again

    gui::THistoryDialog dialog(app::lgEnglish);
    dialog.show();
    QCOMPARE(dialog.selectedRun(), run);
    QTreeWidget* preview = dialog.previewList();
    QCOMPARE(preview->topLevelItemCount(), 2);
    int refused = 0;
    for (int row = 0; row < 2; ++row)
      if (preview->topLevelItem(row)->text(0) == "refused") {
        ++refused;
        QVERIFY(preview->topLevelItem(row)->text(4).contains("is taken"));
      }
    QCOMPARE(refused, 1);
    QVERIFY(dialog.runList()->topLevelItem(0)->text(5).startsWith("partly undoable: 1 of 2 (why: "));
    {
      // The window words the refusal in its own language.
      gui::THistoryDialog german(app::lgGerman);
      german.show();
      QCOMPARE(german.selectedRun(), run);
      QStringList reasons;
      for (int row = 0; row < german.previewList()->topLevelItemCount(); ++row)
        reasons << german.previewList()->topLevelItem(row)->text(4);
      QVERIFY2(reasons.filter("ist schon vorhanden").size() == 1, qPrintable(reasons.join(" | ")));
    }

    dialogs.answerMessage(common::mrOk);
    dialog.undoButton()->click();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
    QVERIFY(dialogs.asked[0].text.contains("is taken"));
    QCOMPARE(namesIn(folder), QStringList({"a.txt", "a2.txt", "c.txt"}));
  }

  // The Undo command turns back the newest run; once the history undid that
  // run, the command has nothing left to undo.
  void undoFromTheHistoryEndsTheUndoCommand() {
    const QString folder = files();
    const QString a = touch(folder + "/a.txt", "A");
    gui::TFormHaupt window;
    const qint64 run = renameRun({a}, {folder + "/b.txt"});
    QVERIFY(run > 0);
    gui::ToolPanel* renamePanel = window.panel(gui::PanelId::FileRename01);
    QVERIFY(renamePanel);
    emit renamePanel->panelSignals()->runFinished(app::UndoEvent::FileRename, true);
    QVERIFY(window.actionUndo()->isEnabled());

    window.actionHistory()->trigger();
    auto* dialog = window.findChild<gui::THistoryDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->selectedRun(), run);
    dialog->undoButton()->click();
    QCOMPARE(namesIn(folder), QStringList({"a.txt"}));
    QVERIFY(!window.actionUndo()->isEnabled());
    dialog->close();
  }

  void searchFindsWhereAFileWent() {
    const QString folder = files();
    const QString a = touch(folder + "/holiday.jpg", "J");
    touch(folder + "/other.txt", "O");
    const qint64 run = renameRun({a}, {folder + "/2024 beach.jpg"});
    QVERIFY(run > 0);
    QVERIFY(renameRun({folder + "/other.txt"}, {folder + "/else.txt"}) > run);

    gui::THistoryDialog dialog(app::lgGerman);
    dialog.show();
    dialog.pages()->setCurrentIndex(1);
    QTest::keyClicks(dialog.searchField(), "HOLIDAY");
    QTest::keyClick(dialog.searchField(), Qt::Key_Return);
    QTreeWidget* found = dialog.foundList();
    QCOMPARE(found->topLevelItemCount(), 1);
    QCOMPARE(found->topLevelItem(0)->text(0), QString::number(run));
    QCOMPARE(found->topLevelItem(0)->text(2), QString("Dateien umbenennen"));
    QCOMPARE(found->topLevelItem(0)->text(3), QString("verschoben"));
    QCOMPARE(found->topLevelItem(0)->text(4), a);
    QCOMPARE(found->topLevelItem(0)->text(5), folder + "/2024 beach.jpg");
    // A found change leads to its run.
    emit found->itemActivated(found->topLevelItem(0), 0);
    QCOMPARE(dialog.pages()->currentIndex(), 0);
    QCOMPARE(dialog.selectedRun(), run);

    dialog.search("nothing like this");
    QCOMPARE(found->topLevelItemCount(), 0);
  }

  void menuOpensTheDialogWithCtrlH() {
    gui::TFormHaupt window;
    QAction* history = window.actionHistory();
    QVERIFY(history);
    QCOMPARE(history->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // In the menu of the undo command.
    auto* menu = window.findChild<QMenu*>(QStringLiteral("HMenuDatei"));
    QVERIFY(menu && menu->actions().contains(history) && menu->actions().contains(window.actionUndo()));
    // The only command on Ctrl+H.
    for (QAction* a : window.findChildren<QAction*>())
      if (a != history) QVERIFY2(!a->shortcuts().contains(history->shortcut()), qPrintable(a->objectName()));
    history->trigger();
    auto* dialog = window.findChild<gui::THistoryDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    dialog->close();
  }

  // Pictures for looking at the dialog (only with VANTORIM_SHOTS set).
  void screenshots() {
    if (qEnvironmentVariableIsEmpty("VANTORIM_SHOTS")) QSKIP("VANTORIM_SHOTS not set");
    const QString folder = files() + "/Fotos";
    QStringList from, to;
    for (int i = 1; i <= 4; ++i) {
      from << touch(folder + QStringLiteral("/IMG_%1.jpg").arg(i), "x");
      to << folder + QStringLiteral("/Urlaub %1.jpg").arg(i);
    }
    QVERIFY(renameRun(from, to) > 0);
    const QString note = touch(files() + "/notiz.txt", "n");
    QVERIFY(renameRun({note}, {files() + "/Notiz 2024.txt"}) > 0);
    touch(from[1], "taken");  // one of the first run's old names is taken again
    for (const auto& [lang, name] : {std::pair{app::lgGerman, "de"}, std::pair{app::lgEnglish, "en"}}) {
      gui::THistoryDialog dialog(lang);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      dialog.selectRun(dialog.runList()->topLevelItem(1)->text(0).toLongLong());
      QCoreApplication::processEvents();
      saveShot(&dialog, name);
      if (lang == app::lgEnglish) {
        dialog.pages()->setCurrentIndex(1);
        dialog.search("Urlaub");
        QCoreApplication::processEvents();
        saveShot(&dialog, "search");
      }
    }
  }
};

VANTORIM_GUI_TEST_MAIN(TestHistory)
#include "tst_history.moc"
