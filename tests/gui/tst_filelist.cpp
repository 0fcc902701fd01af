// The ordered file list, the functions layer and the library mode of the
// rename panel, offscreen with scripted dialogs and a fake explorer list.

#include "gui/rename/FileList.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/rename/FunctionsLayer.h"
#include "gui/rename/LibraryPage.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vantorim;
using namespace vantorim::rename;

namespace {

// The second field is true for a file and false for a folder, so a call without the flag marks a
// file.
gui::MarkedItem item(const QString& path, bool folder = false) { return {path, !folder}; }

// Creates or truncates the file and writes the bytes without checking that open succeeded, then
// returns the path so the call can be nested inside item().
QString touch(const QString& path, const QByteArray& bytes = {}) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// Collects the text shown in each grid row, in order, so tests can compare what is displayed with
// what entries() stores.
QStringList rowsOf(const TFileList& list) {
  QStringList out;
  for (int i = 0; i < list.grid()->count(); ++i) out << list.grid()->item(i)->text();
  return out;
}

// Gives an empty array when the file cannot be opened, so a missing rename target fails the
// content comparison instead of aborting the test.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestFileList : public QObject {
  Q_OBJECT
private slots:
  // Adding twice must not duplicate entries. The folder /d/sub is dropped, while /d/a.zip is kept
  // although it is flagged as a folder. Entries keep the marking order and are not sorted.
  void addsMarksWithoutDoubles() {
    gui::test::FakeExplorer ex;
    TFileList list;
    list.addMarked();  // no explorer: nothing
    list.setExplorer(&ex);
    list.addButton()->click();  // nothing marked
    QVERIFY(list.entries().isEmpty());
    ex.marked = {item("/d/b.jpg"), item("/d/sub", true), item("/d/a.zip", true), item("/d/a.jpg")};
    list.addButton()->click();
    // The second click finds every marked path already listed and adds nothing.
    list.addButton()->click();
    QCOMPARE(list.entries(), QStringList({"/d/b.jpg", "/d/a.zip", "/d/a.jpg"}));
    QCOMPARE(rowsOf(list), QStringList({"b.jpg", "a.zip", "a.jpg"}));
  }

  // The rows are drawn by the view, not only stored: each added entry has a
  // place inside the list's viewport, also after a resize and a reorder.
  void rowsAreVisibleInTheView() {
    gui::test::FakeExplorer ex;
    ex.marked = {item("/d/a.jpg"), item("/d/b.jpg"), item("/d/c.jpg")};
    TFileList list;
    list.setExplorer(&ex);
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Flushes pending layout requests and events so the view has placed its rows, then requires
    // every row to have a non-empty rect whose centre lies in the viewport and hits back on the
    // same index. It returns false as soon as the row count differs.
    const auto allShown = [&](int rows) {
      QListWidget* grid = list.grid();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
      if (grid->model()->rowCount() != rows) return false;
      const QRect port = grid->viewport()->rect();
      for (int r = 0; r < rows; ++r) {
        const QModelIndex index = grid->model()->index(r, 0);
        const QRect at = grid->visualRect(index);
        if (at.isEmpty() || !port.contains(at.center()) || grid->indexAt(at.center()) != index) return false;
      }
      return true;
    };
    list.addButton()->click();
    QVERIFY(allShown(3));
    list.resize(420, 320);
    QVERIFY(allShown(3));
    // With c.jpg current at row 2, Up moves it to row 1, and the hit test at row 1's centre must
    // then return c.jpg.
    list.setCurrentRow(2);
    list.upButton()->click();
    QVERIFY(allShown(3));
    QCOMPARE(list.grid()->indexAt(list.grid()->visualRect(list.grid()->model()->index(1, 0)).center()).data().toString(),
             QString("c.jpg"));
    // Clearing must leave no drawn rows, and adding after a clear must show the new row again.
    list.clearButton()->click();
    QVERIFY(allShown(0));
    ex.marked = {item("/d/x.jpg")};
    list.addMarked();
    QVERIFY(allShown(1));
  }

  void movesByButtonsKeysAndDrag() {
    gui::test::FakeExplorer ex;
    ex.marked = {item("/d/a"), item("/d/b"), item("/d/c"), item("/d/d")};
    TFileList list;
    list.setExplorer(&ex);
    list.addMarked();
    list.setCurrentRow(0);
    // Row 0 cannot move up, so the order stays unchanged and no error follows.
    list.upButton()->click();  // first row: nothing
    QCOMPARE(rowsOf(list).join(""), QString("abcd"));
    // The current row follows its entry: a moves from row 0 to row 1, and currentRow becomes 1.
    list.downButton()->click();
    QCOMPARE(rowsOf(list).join(""), QString("bacd"));
    QCOMPARE(list.currentRow(), 1);
    // Ctrl+End moves the current entry (a, at row 1) to the end, giving bcda, and the current row
    // becomes 3.
    QTest::keyClick(list.grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(rowsOf(list).join(""), QString("bcda"));
    QCOMPARE(list.currentRow(), 3);
    list.downButton()->click();  // last row: nothing
    QCOMPARE(rowsOf(list).join(""), QString("bcda"));
    // From row 3, Ctrl+Up swaps a with d. Ctrl+Home then brings a from row 2 to the top, and
    // Ctrl+Down moves it one row down again.
    QTest::keyClick(list.grid(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(rowsOf(list).join(""), QString("bcad"));
    QTest::keyClick(list.grid(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(rowsOf(list).join(""), QString("abcd"));
    QTest::keyClick(list.grid(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(rowsOf(list).join(""), QString("bacd"));
    // A row dragged inside the list moves its entry too.
    QVERIFY(list.grid()->model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
    QCOMPARE(list.entries(), QStringList({"/d/d", "/d/b", "/d/a", "/d/c"}));
  }

  void deletesAfterAskingAndClears() {
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer ex;
    ex.marked = {item("/d/a"), item("/d/b")};
    TFileList list;
    list.setExplorer(&ex);
    // With nothing listed, delete returns before any question is shown.
    list.deleteButton()->click();  // empty list: no question
    QCOMPARE(dialogs.asked.size(), 0);
    list.addMarked();
    list.setCurrentRow(0);
    // Each answer is queued before the action that asks. Here mrNo keeps both entries.
    dialogs.answerMessage(common::mrNo);
    list.deleteButton()->click();
    QCOMPARE(list.entries().size(), 2);
    QCOMPARE(dialogs.asked[0].type, common::mtConfirmation);
    QCOMPARE(dialogs.asked[0].text, QString("Möchten Sie den Eintrag wirklich löschen ?"));
    dialogs.answerMessage(common::mrYes);
    // The Delete key asks the same question as the button. With mrYes, the current row 0 (/d/a) is
    // removed.
    QTest::keyClick(list.grid(), Qt::Key_Delete);
    QCOMPARE(list.entries(), QStringList({"/d/b"}));
    list.clearButton()->click();
    QVERIFY(list.entries().isEmpty());
    QCOMPARE(list.grid()->count(), 0);
    // Only the two delete attempts asked a question; clearing the list asked none.
    QCOMPARE(dialogs.asked.size(), 2);
  }

  void sortsLogically() {
    gui::test::FakeExplorer ex;
    // The expected order puts ohne.jpg first and orders the Bild names by the value of their digit
    // run. The 24-digit run is larger than any 64-bit integer and must still sort last.
    ex.marked = {item("/d/Bild10.jpg"), item("/d/Bild9.jpg"), item("/d/Bild100000000000000000000000.jpg"),
                 item("/d/Bild100.jpg"), item("/d/ohne.jpg")};
    TFileList list;
    list.setExplorer(&ex);
    list.addMarked();
    list.sortButton()->click();
    QCOMPARE(rowsOf(list), QStringList({"ohne.jpg", "Bild9.jpg", "Bild10.jpg", "Bild100.jpg",
                                        "Bild100000000000000000000000.jpg"}));
  }

  void captionsFollowTheLanguage() {
    TFileList list;
    // Captions start in German, and setLanguage replaces both captions and tooltips.
    QCOMPARE(list.upButton()->text(), QString("&Aufwärts"));
    list.setLanguage(app::lgEnglish);
    QCOMPARE(list.upButton()->text(), QString("&Up"));
    QCOMPARE(list.addButton()->toolTip(), QString("Move marked files into list"));
  }

  void renamesInListOrder() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    dialogs.answerMessage(common::mrYes);
    gui::test::FakeExplorer ex;
    // Each file's content is its original name. After the rename, the content shows which file
    // received which new name.
    for (const char* n : {"c.txt", "a.txt", "b.txt"}) ex.marked.append(item(touch(dir.filePath(n), n)));
    TFileList list;
    list.setExplorer(&ex);
    list.addMarked();
    TFileRename panel;
    panel.setExplorer(&ex);
    panel.setWorkingDirectory(dir.path());
    // The panel is linked to the list and told to use it, so numbering follows the list order c,
    // a, b rather than the marking or alphabetical order: c.txt becomes n0.txt.
    panel.linkPanel(gui::PanelId::FileList01, &list);
    panel.controls().baseName->setText("n");
    panel.SetUseFileList(true);
    panel.RenameFiles();
    QCOMPARE(readAll(dir.filePath("n0.txt")), QByteArray("c.txt"));
    QCOMPARE(readAll(dir.filePath("n1.txt")), QByteArray("a.txt"));
    QCOMPARE(readAll(dir.filePath("n2.txt")), QByteArray("b.txt"));
  }

  void functionsLayerDoubleClickAndRun() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer ex;
    ex.marked = {item(touch(dir.filePath("Bild7-12.jpg"))), item(touch(dir.filePath("ÄrgerÜber.txt")))};
    TFileRename panel;
    panel.setExplorer(&ex);
    panel.setWorkingDirectory(dir.path());
    // Tab 1 is the functions layer and must be visible in the default mode.
    QVERIFY(panel.controls().layerTabs->isTabVisible(1));
    panel.setCurrentLayer(1);
    TFunctionsLayer* layer = panel.functionsLayer();
    QCOMPARE(layer->expression(), QString("<N>"));
    QCOMPARE(layer->functionList()->item(1)->text(), QString("alle Zahlen auf x Stellen auffüllen"));
    QVERIFY(!layer->codeList()->isEnabled());
    // The initial expression has no function: the message, nothing renamed.
    dialogs.answerMessage(common::mrOk);
    panel.RenameFiles();
    QCOMPARE(dialogs.asked.last().text, QString("Sie haben noch keine Umbenennungsfunktion ausgewählt !"));
    const auto dbl = [&](int row) {
      emit layer->functionList()->itemDoubleClicked(layer->functionList()->item(row));
    };
    // Row 0 is a heading, so double-clicking it leaves the expression unchanged.
    dbl(0);  // heading
    QCOMPARE(layer->expression(), QString("<N>"));
    // Double-clicking rows 1 and 6 appends their codes, ZSAx and SZU, separated by colons inside
    // the brackets.
    dbl(1);
    dbl(6);
    QCOMPARE(layer->expression(), QString("<N:ZSAx:SZU>"));
    // ZSAx is refused before anything is renamed.
    dialogs.answerMessage(common::mrOk);
    panel.RenameFiles();
    // Bild7-12.jpg still existing proves that the refusal came before any file was touched.
    QCOMPARE(dialogs.asked.last().text, QString("Sie haben noch keine gültige Stellenanzahl angegeben !"));
    QVERIFY(QFile::exists(dir.filePath("Bild7-12.jpg")));
    // With these three codes, each number is padded to three digits (Bild7-12 becomes
    // Bild007-012), and ÄrgerÜber.txt becomes Aerger Ueber.txt.
    layer->setExpression("<N:ZSA3:SZU:LVG>");
    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    QVERIFY(QFile::exists(dir.filePath("Bild007-012.jpg")));
    QVERIFY(QFile::exists(dir.filePath("Aerger Ueber.txt")));
    // A ZED without search text never runs.
    layer->setExpression("<N:ZED;x>");
    dialogs.answerMessage(common::mrOk);
    panel.RenameFiles();
    QCOMPARE(dialogs.asked.last().type, common::mtInformation);
    QVERIFY(dialogs.asked.last().text.contains("ZED"));
    QCOMPARE(dialogs.unexpected, 0);
  }

  void libraryModeRenamesAndReports() {
    // Both libraries are copied into the plugins folder under XDG_DATA_HOME. Old copies are
    // removed first because QFile::copy does not overwrite an existing file.
    const QString plugins = qEnvironmentVariable("XDG_DATA_HOME") + "/Belvantic/Vantorim/plugins";
    QDir().mkpath(plugins);
    QFile::remove(plugins + "/libsample.so");
    QFile::remove(plugins + "/libdescribe.so");
    QVERIFY(QFile::copy(VANTORIM_SAMPLE_LIBRARY, plugins + "/libsample.so"));
    QVERIFY(QFile::copy(VANTORIM_DESCRIBE_ONLY_LIBRARY, plugins + "/libdescribe.so"));
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer ex;
    ex.marked = {item(touch(dir.filePath("Bild Äpfel.JPG")))};
    TFileRename panel;
    panel.setExplorer(&ex);
    panel.setWorkingDirectory(dir.path());
    // The list order sets the combo indices: the describe-only library is index 0 and the sample
    // library is index 1.
    panel.setDllList({"libdescribe.so", "libsample.so"});
    panel.setMode(10);
    panel.controls().libraryBox->setCurrentIndex(0);
    // Without the naming function: the warning, and every name stays.
    dialogs.answerMessage(common::mrOk);
    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
    QCOMPARE(dialogs.asked[0].text, QString("Funktion oder DLL nicht gefunden !"));
    QVERIFY(QFile::exists(dir.filePath("Bild Äpfel.JPG")));
    // The description text comes from the selected library even though it cannot rename.
    panel.libraryPage()->descriptionButton()->click();
    QCOMPARE(panel.libraryPage()->descriptionField()->toPlainText(), QString("Describes itself only."));
    // The sample library lowers the case and writes Ä as ae: "Bild Äpfel.JPG" becomes "bild
    // aepfel.jpg".
    panel.controls().libraryBox->setCurrentIndex(1);
    dialogs.answerMessage(common::mrYes);
    panel.RenameFiles();
    QVERIFY(QFile::exists(dir.filePath("bild aepfel.jpg")));
    QCOMPARE(dialogs.unexpected, 0);
  }
};

VANTORIM_GUI_TEST_MAIN(TestFileList)
#include "tst_filelist.moc"
