// The attributes and sorting panels as a user meets them: messages when
// nothing is marked, the question before a run, the run and its undo, the
// grid following the date and time formats.

#include "core/platform/Attributes.h"
#include "core/platform/FileTimes.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/UpDownLong.h"
#include "gui/fileops/FileAttributes.h"
#include "gui/fileops/FileSortingPanel.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantorim;
using namespace vantorim::fileops;

namespace {

// Creates the parent folders first. The default content "x" keeps each file non-empty.
QString touch(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// Clicks the radio button at the given index, counting the group's radio buttons in the order
// findChildren returns them.
void pick(QGroupBox* group, int index) { group->findChildren<QRadioButton*>().at(index)->click(); }

}  // namespace

class TestFileOps : public QObject {
  Q_OBJECT

private slots:
  void attributesNeedMarkedItemsOfTheirKind() {
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    // The second field is false, so the only marked item is a folder, and a files panel finds
    // nothing to change.
    list.marked = {{QStringLiteral("/tmp/some/folder"), false}};
    TFileAttributes files(nullptr, uafFiles);
    files.setExplorer(&list);
    dialogs.answerMessage(common::mrOk);
    files.ChangeAttributes();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Es wurde noch keine Datei ausgewählt !"));
    TFileAttributes folders(nullptr, uafFolders);
    folders.setExplorer(&list);
    folders.setLanguage(app::lgEnglish);
    // The reverse case: a folders panel, in English, with only a file marked.
    list.marked = {{QStringLiteral("/tmp/a.zip"), true}};
    dialogs.answerMessage(common::mrOk);
    folders.ChangeAttributes();
    QCOMPARE(dialogs.asked.back().text, QStringLiteral("No folder marked yet !"));
    QCOMPARE(dialogs.unexpected, 0);
  }

  void timeRunWithStepsAndUndo() {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 3; ++i) paths << touch(dir.filePath(QStringLiteral("f%1.txt").arg(i)));
    // The first file's times before the run, for checking that undo restores them.
    const auto before = platform::readFileTimes(paths[0]);
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    for (const QString& p : paths) list.marked.append({p, true});
    TFileAttributes panel(nullptr, uafFiles);
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    panel.setMode(2);
    const auto& c = panel.controls();
    // cells[1] is the write-time row and index 3 its hour (see the last check in
    // gridFollowsTheFormats). Setting it to 23 with a checked 20-minute step gives the marked
    // files 23:00, 23:20 and 23:40 in marking order.
    c.cells[1][3].upDown->setPosition(23);
    c.steps[1][1].upDown->setPosition(20);
    c.steps[1][1].check->setChecked(true);
    QSignalSpy finished(panel.panelSignals(), &gui::PanelSignals::runFinished);
    dialogs.answerMessage(common::mrYes);
    // The creation-time notice is answered once for all three files, not once per file.
    dialogs.answerMessage(common::mrOk);  // the creation time cannot be set: told once
    panel.ChangeAttributes();
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Möchten Sie die Dateiattribute wirklich ändern ?\n"
                                                   "Vorgang kann nur unmittelbar nach\n"
                                                   "Ausführung rückgängig gemacht werden."));
    QCOMPARE(dialogs.asked[1].text, QStringLiteral("Das Erstelldatum kann auf diesem System nicht geändert werden; "
                                                   "die anderen Zeiten wurden gesetzt."));
    QCOMPARE(finished.size(), 1);
    // The run reports its undo event, and true, meaning it can be undone. A copy run reports false
    // instead.
    QCOMPARE(finished[0][0].value<app::UndoEvent>(), app::UndoEvent::FileAttributes);
    QCOMPARE(finished[0][1].toBool(), true);
    for (int i = 0; i < 3; ++i)
      QCOMPARE(platform::readFileTimes(paths[i])->lastWrite.toDateTime().time(), QTime(23, 20 * i, 0));
    // The explorer's update bracket is closed once for the whole run, not once per file.
    QCOMPARE(list.endUpdateCalls, 1);

    QSignalSpy undone(panel.panelSignals(), &gui::PanelSignals::undone);
    dialogs.answerMessage(common::mrOk);
    panel.undoRun(app::UndoEvent::FileAttributes);
    QCOMPARE(undone.size(), 1);
    // Undo must bring back the first file's original write time, compared in seconds.
    QCOMPARE(platform::readFileTimes(paths[0])->lastWrite.seconds, before->lastWrite.seconds);
  }

  void undoOfARecordWithNothingToUndoIsRefusedAndStaysOffered() {
    QTemporaryDir dir;
    QFile record(dir.filePath(QStringLiteral("Protokoll.txt")));
    QVERIFY(record.open(QIODevice::WriteOnly));
    // A record in the working directory that the undo cannot use. Undo must refuse it with a
    // message, emit no undone signal and change nothing.
    record.write("4\r\nV 2\r\n");
    record.close();
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    TFileAttributes panel(nullptr, uafFiles);
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    QSignalSpy undone(panel.panelSignals(), &gui::PanelSignals::undone);
    dialogs.answerMessage(common::mrOk);
    panel.undoRun(app::UndoEvent::FileAttributes);
    QCOMPARE(undone.size(), 0);
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(dialogs.asked[0].text.startsWith(QStringLiteral("Das Protokoll ist nicht verwendbar; es wurde nichts geändert:\n")));
    QCOMPARE(dialogs.unexpected, 0);
  }

  void gridFollowsTheFormats() {
    TFileAttributes panel(nullptr, uafFiles);
    const auto& c = panel.controls();
    // The am/pm selector is hidden while the default 24-hour format is active.
    QVERIFY(c.ampm[0]->isHidden());
    panel.setTimeFormat(app::tf12Hours);
    QVERIFY(!c.ampm[0]->isHidden());
    // In 12-hour mode the hour field's range becomes 1 to 12.
    QCOMPARE(c.cells[0][3].upDown->Min(), 1);
    QCOMPARE(c.cells[0][3].upDown->Max(), 12);
    // Finds the grid through the day cell's parent widget. The same span variable takes both row
    // and column spans because only the column is compared.
    auto* grid = static_cast<QGridLayout*>(c.cells[0][0].row->parentWidget()->layout());
    int row, dayCol, monthCol, span;
    grid->getItemPosition(grid->indexOf(c.cells[0][0].row), &row, &dayCol, &span, &span);
    grid->getItemPosition(grid->indexOf(c.cells[0][1].row), &row, &monthCol, &span, &span);
    QVERIFY(dayCol < monthCol);
    // The month-first date format moves the day cell to the right of the month cell.
    panel.setDateFormat(app::dfMMDDYYYY);
    grid->getItemPosition(grid->indexOf(c.cells[0][0].row), &row, &dayCol, &span, &span);
    grid->getItemPosition(grid->indexOf(c.cells[0][1].row), &row, &monthCol, &span, &span);
    QVERIFY(dayCol > monthCol);
    // 12 pm is midnight, 12 am noon.
    c.cells[1][3].upDown->setPosition(12);
    c.ampm[1]->setCurrentIndex(1);
    QCOMPARE(panel.settings().writeTime.hour.value, 0);
  }

  void sortByTypeMovesAndUndoes() {
    QTemporaryDir dir;
    const QString photo = touch(dir.filePath("in/Photo.JPEG")), readme = touch(dir.filePath("in/README"));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.filePath("in/");
    list.marked = {{photo, true}, {readme, true}};
    TFileSorting panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    // Criterion 2 must also switch the stacked pages to its own page 2.
    pick(panel.controls().criterion, 2);
    QCOMPARE(panel.controls().pages->currentIndex(), 2);
    QSignalSpy finished(panel.panelSignals(), &gui::PanelSignals::runFinished);
    dialogs.answerMessage(common::mrYes);
    panel.SortFiles();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Möchten Sie die Dateien wirklich sortieren lassen ?\n"
                                                   "Vorgang kann nur unmittelbar nach\n"
                                                   "Ausführung rückgängig gemacht werden."));
    // The file goes into a folder inside the listed folder named after its extension, in lower
    // case. A file without an extension stays where it is.
    QVERIFY(QFileInfo::exists(dir.filePath("in/jpeg/Photo.JPEG")));
    QVERIFY(QFileInfo::exists(readme));  // no extension: the root itself
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][1].toBool(), true);
    // Undo moves the photo back and removes the jpeg folder the run created.
    panel.UndoSort();
    QVERIFY(QFileInfo::exists(photo));
    QVERIFY(!QFileInfo::exists(dir.filePath("in/jpeg")));
  }

  void recursiveSortTakesTheFilteredFilesBelowTheFolder() {
    QTemporaryDir dir;
    touch(dir.filePath("in/a.jpg"));
    touch(dir.filePath("in/sub/b.jpg"));
    const QString text = touch(dir.filePath("in/c.txt"));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.filePath("in/");
    // Nothing is marked, so the recursive run takes every file below the folder that matches the
    // filter. c.txt is not matched and stays.
    list.filter = QStringLiteral("*.jpg");
    TFileSorting panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    panel.controls().recursive->setChecked(true);
    panel.controls().target->setText(dir.filePath("out"));
    dialogs.answerMessage(common::mrYes);
    panel.SortFiles();
    QCOMPARE(dialogs.unexpected, 0);
    QVERIFY(QFileInfo::exists(dir.filePath("out/a/a.jpg")));
    // b.jpg comes from the subfolder sub, yet lands in out/b, so the source subfolder is not kept
    // in the target.
    QVERIFY(QFileInfo::exists(dir.filePath("out/b/b.jpg")));
    QVERIFY(QFileInfo::exists(text));
  }

  void sortBoundsMessageAndCopyCannotBeUndone() {
    QTemporaryDir dir;
    const QString a = touch(dir.filePath("apple.txt"));
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    list.marked = {{a, true}};
    TFileSorting panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    pick(panel.controls().criterion, 3);
    // Lower bound 10 and upper bound 1 in the same unit are refused with a message, before any
    // question is asked.
    panel.controls().lower->setText(QStringLiteral("10"));
    panel.controls().lowerUnit->setCurrentIndex(1);
    panel.controls().upper->setText(QStringLiteral("1"));
    panel.controls().upperUnit->setCurrentIndex(1);
    dialogs.answerMessage(common::mrOk);
    panel.SortFiles();
    QCOMPARE(dialogs.asked.back().text, QStringLiteral("Untergrenze ist größer als Obergrenze !"));

    pick(panel.controls().criterion, 0);
    // Action 1 copies instead of moving. The question warns that this cannot be undone, the
    // original stays, and runFinished reports false.
    pick(panel.controls().action, 1);
    QSignalSpy finished(panel.panelSignals(), &gui::PanelSignals::runFinished);
    dialogs.answerMessage(common::mrYes);
    panel.SortFiles();
    QVERIFY(dialogs.asked.back().text.endsWith(QStringLiteral("Dieser Vorgang kann nicht rückgängig gemacht werden !")));
    QVERIFY(QFileInfo::exists(a));
    QVERIFY(QFileInfo::exists(dir.filePath("a/apple.txt")));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][1].toBool(), false);
    // QFileInfo gives size 0 both for an empty record and for a missing one, so no entry may have
    // been written.
    QCOMPARE(QFileInfo(dir.filePath("Protokoll.txt")).size(), 0);
  }

  void emptySymbolSeriesIsAskedThenRefusedAndNothingChanges() {
    QTemporaryDir dir;
    const QString a = touch(dir.filePath("apple.txt"));
    // A record with earlier content that a refused run must leave byte for byte unchanged.
    const QString log = touch(dir.filePath("Protokoll.txt"), "/old\r\n/pair\r\n");
    test::ScriptedDialogService dialogs;
    gui::test::FakeExplorer list;
    list.folder = dir.path() + '/';
    list.marked = {{a, true}};
    TFileSorting panel;
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.path());
    // Criterion 1 with no string entered: the confirmation is still asked first, then the run is
    // refused, moves nothing and emits no runFinished.
    pick(panel.controls().criterion, 1);
    QSignalSpy finished(panel.panelSignals(), &gui::PanelSignals::runFinished);
    dialogs.answerMessage(common::mrYes);
    dialogs.answerMessage(common::mrOk);
    panel.SortFiles();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.asked.size(), 2);
    QVERIFY(dialogs.asked[0].text.startsWith(QStringLiteral("Möchten Sie die Dateien wirklich sortieren lassen ?")));
    QCOMPARE(dialogs.asked[1].text, QStringLiteral("Es ist keine Zeichenkette angegeben: es wurde keine Datei sortiert."));
    QVERIFY(QFileInfo::exists(a));
    QCOMPARE(finished.size(), 0);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("/old\r\n/pair\r\n"));
  }

  // The criterion group explains itself in a balloon, in the language chosen.
  void criterionGroupHasItsBalloon() {
    TFileSorting panel;
    common::TBalloonHint* balloon = panel.criterionBalloon();
    QVERIFY(balloon);
    QCOMPARE(balloon->title(), QStringLiteral("Auswahlbox `Sortieren nach`:"));
    QCOMPARE(balloon->text(),
             QStringLiteral("Hier können Sie festlegen nach welchen Kriterien die Dateien sortiert werden sollen."));
    // Beside the texts, the icon kind and the background colour of the balloon are fixed.
    QCOMPARE(balloon->iconKind(), 1);
    QCOMPARE(balloon->backgroundColor(), QColor(255, 251, 240));
    panel.setLanguage(app::lgEnglish);
    QCOMPARE(balloon->title(), QStringLiteral("Radiogroup `Sort according to`:"));
    QCOMPARE(balloon->text(), QStringLiteral("Here you can choose how the files shall be sorted."));
    // showNow must create a visible balloon widget. hideNow then hides it again before the panel
    // is destroyed.
    balloon->showNow();
    QVERIFY(balloon->balloon() && balloon->balloon()->isVisible());
    balloon->hideNow();
  }
};

VANTORIM_GUI_TEST_MAIN(TestFileOps)
#include "tst_fileops.moc"
