// The data-garbage page as a user meets it: duplicates found and marked in the
// result dialog, the last copy of a group asked for on its own, a file changed
// after the search left in place, and the JPEG tester's move and its undo.

#include "gui/garbage/DuplicateModels.h"
#include "gui/garbage/FileDuplicates.h"
#include "gui/garbage/FileJpegTester.h"
#include "gui/garbage/ShowFoundDuplicatesDlg.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/SharedCopy.h"
#include "gui/common/PanelKit.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace vantorim;
using namespace vantorim::garbage;
using vantorim::garbage::gui::TFileDuplicates;
using vantorim::garbage::gui::TFileJpegTester;
using vantorim::garbage::gui::TShowFoundDuplicatesDlg;
using FakeExplorer = vantorim::gui::test::FakeExplorer;

namespace {

// Creates the parent folders first, then writes the bytes; returning the path lets DupTree set
// each member in one step. Open and write results are not checked.
QString write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// A small tree: a group of three, a group of two, an odd file of the same size.
struct DupTree {
  // Owns the whole tree and removes it when the struct is destroyed, so each test gets fresh
  // files.
  QTemporaryDir dir;
  QString root, a1, a2, a3, b1, b2, odd;
  // one.txt content is 17 bytes and odd.txt is 17 bytes too but differs in one byte, so it matches
  // on size alone and must not join a group. That gives six files: a group of three, a group of
  // two and one odd file.
  DupTree() {
    root = dir.filePath("tree");
    a1 = write(root + "/a/one.txt", "identical content");
    a2 = write(root + "/b/one copy.txt", "identical content");
    a3 = write(root + "/c/one.txt", "identical content");
    odd = write(root + "/c/odd.txt", "identicaX content");
    b1 = write(root + "/a/two.bin", QByteArray(3000, 'b'));
    b2 = write(root + "/b/two.bin", QByteArray(3000, 'b'));
  }
};

// Paths in group order, taken before a deletion so the files can still be checked afterwards.
QStringList pathsOf(const DuplicateGroup& g) {
  QStringList l;
  for (const DuplicateEntry& e : g) l << e.file.path;
  return l;
}

}  // namespace

// Drives the duplicate and JPEG panels directly: ScriptedDialogService answers each message box
// from a queue and records it in asked, and FakeExplorer stands in for the file list.
class TestGarbagePage : public QObject {
  Q_OBJECT

private:
  // Searches `tree` from the panel and returns the open result dialog.
  TShowFoundDuplicatesDlg* search(TFileDuplicates& panel, FakeExplorer& list, const DupTree& tree) {
    // The explorer is set before the search starts; the returned dialog may be null, so callers
    // verify it.
    panel.setExplorer(&list);
    panel.addPath(tree.root);
    panel.SearchDuplicates();
    return panel.resultDialog();
  }

private slots:
  void resultDialogShowsGroupsAndMarks() {
    DupTree tree;
    test::ScriptedDialogService dialogs;
    FakeExplorer list;
    TFileDuplicates panel;
    panel.setLanguage(app::lgEnglish);
    TShowFoundDuplicatesDlg* dlg = search(panel, list, tree);
    QVERIFY(dlg);
    QVERIFY(dlg->isVisible());
    // Six is the number of files in the tree.
    QCOMPARE(panel.controls().counters[0]->text(), QString("6"));
    QCOMPARE(panel.controls().counters[2]->text(), QString("3"));
    QVERIFY(panel.controls().viewResult->isEnabled());
    QCOMPARE(panel.result().groups.size(), std::size_t(2));

    // One line per group: "(files x) name".
    QAbstractItemModel* groups = dlg->controls().groups->model();
    QCOMPARE(groups->rowCount(), 2);
    QStringList lines;
    for (int i = 0; i < 2; ++i) lines << groups->index(i, 0).data().toString();
    QVERIFY(lines.contains("(3x) one.txt"));
    QVERIFY(lines.contains("(2x) two.bin"));

    // The group order is not assumed; the row is found by its text.
    const int big = lines.indexOf("(3x) one.txt");
    dlg->selectGroup(big);
    QAbstractItemModel* files = dlg->controls().files->model();
    QCOMPARE(files->rowCount(), 3);
    // Nothing is marked right after a search.
    QCOMPARE(files->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // A click on a check box stores the mark; the summary follows.
    QVERIFY(files->setData(files->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(panel.result().groups[std::size_t(big)][2].marked);
    QVERIFY(dlg->controls().summary->text().startsWith("Marked: 1 file(s), 17 bytes"));

    // Marks every entry except the first of each group: 2 in the group of three plus 1 in the
    // group of two gives the 3 in the summary.
    dlg->markDuplicates();
    for (const DuplicateGroup& g : panel.result().groups) {
      QVERIFY(!g[0].marked);
      for (std::size_t i = 1; i < g.size(); ++i) QVERIFY(g[i].marked);
    }
    QCOMPARE(files->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(dlg->controls().summary->text().startsWith("Marked: 3 file(s)"));

    // Deleting leaves exactly one file per group.
    dialogs.answerMessage(common::mrYes);
    dlg->deleteMarked();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QString("Do you really want to delete the files ?"));
    for (const DuplicateGroup& g : panel.result().groups) {
      QVERIFY(QFileInfo::exists(g[0].file.path));
      for (std::size_t i = 1; i < g.size(); ++i) QVERIFY(!QFileInfo::exists(g[i].file.path));
    }
    // The odd file was never in a group, so it survives.
    QVERIFY(QFileInfo::exists(tree.odd));
    QVERIFY(!panel.controls().viewResult->isEnabled());
  }

  // No setLanguage call, so the messages come in German.
  void nothingMarkedIsToldAndNothingDeleted() {
    DupTree tree;
    test::ScriptedDialogService dialogs;
    FakeExplorer list;
    TFileDuplicates panel;
    TShowFoundDuplicatesDlg* dlg = search(panel, list, tree);
    dialogs.answerMessage(common::mrOk);
    dlg->deleteMarked();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QString("Es wurden noch keine Dateien markiert !"));
    QVERIFY(dlg->isVisible());
    QVERIFY(QFileInfo::exists(tree.a2));
  }

  // Marking every file of a group asks once more; "No" keeps the reference
  // file, "Cancel" deletes nothing, "Yes" deletes them all.
  void lastCopyOfAGroupNeedsItsOwnConfirmation() {
    // answer is the reply to the second question; the flags give whether the group's first and
    // second file should still exist afterwards.
    struct Case {
      int answer;
      bool firstKept, othersKept;
    };
    // No keeps the first file, Cancel keeps both, Yes deletes both.
    const Case cases[] = {{common::mrNo, true, false}, {common::mrCancel, true, true}, {common::mrYes, false, false}};
    for (const Case& k : cases) {
      DupTree tree;
      test::ScriptedDialogService dialogs;
      FakeExplorer list;
      TFileDuplicates panel;
      panel.setLanguage(app::lgEnglish);
      TShowFoundDuplicatesDlg* dlg = search(panel, list, tree);
      // The group of two is found by its size; two stays -1 if no such group exists.
      int two = -1;
      for (std::size_t i = 0; i < panel.result().groups.size(); ++i)
        if (panel.result().groups[i].size() == 2) two = int(i);
      QVERIFY(two >= 0);
      dlg->selectGroup(two);
      QAbstractItemModel* files = dlg->controls().files->model();
      // Both rows checked means every file of the group is marked, which triggers the extra
      // warning.
      for (int r = 0; r < 2; ++r) files->setData(files->index(r, 0), Qt::Checked, Qt::CheckStateRole);
      const QStringList paths = pathsOf(panel.result().groups[std::size_t(two)]);

      // The first answer confirms the deletion; the second answers the warning about the fully
      // marked group.
      dialogs.answerMessage(common::mrYes);
      dialogs.answerMessage(k.answer);
      dlg->deleteMarked();
      QCOMPARE(dialogs.unexpected, 0);
      QCOMPARE(dialogs.asked.size(), 2);
      QCOMPARE(dialogs.asked[1].type, common::mtWarning);
      QVERIFY(dialogs.asked[1].text.startsWith("In 1 group(s) every file is marked"));
      QCOMPARE(QFileInfo::exists(paths[0]), k.firstKept);
      QCOMPARE(QFileInfo::exists(paths[1]), k.othersKept);
      // a1 and a2 belong to the group of three, which has nothing marked here.
      QVERIFY(QFileInfo::exists(tree.a1) && QFileInfo::exists(tree.a2));  // the other group untouched
    }
  }

  // A file changed after the search is not the file that was compared: it
  // stays, and the user is told why.
  void fileChangedAfterTheSearchIsSkipped() {
    DupTree tree;
    test::ScriptedDialogService dialogs;
    FakeExplorer list;
    TFileDuplicates panel;
    panel.setLanguage(app::lgEnglish);
    TShowFoundDuplicatesDlg* dlg = search(panel, list, tree);
    dlg->markDuplicates();
    // The pause gives the rewrite a later change time than the one recorded by the search; the
    // size stays 3000, so the size alone cannot show the change.
    QThread::msleep(20);  // a later change time
    write(tree.b2, QByteArray(3000, 'X'));  // same size, other content

    dialogs.answerMessage(common::mrYes);
    // The Ok acknowledges the message that names the skipped file.
    dialogs.answerMessage(common::mrOk);
    dlg->deleteMarked();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.asked.size(), 2);
    QVERIFY(dialogs.asked[1].text.contains(tree.b2));
    QVERIFY(dialogs.asked[1].text.contains("changed since it was compared"));
    QVERIFY(QFileInfo::exists(tree.b2));
    QCOMPARE(QFile(tree.b2).size(), 3000);
    // The trashed pair is the marked copies of the one.txt group; b2 is the single skipped entry.
    QCOMPARE(dlg->lastDeletion().trashed.size(), 2);  // the two copies of the other group
    QCOMPARE(dlg->lastDeletion().skipped.size(), std::size_t(1));
  }

  // addPath ignores the repeated x but keeps x/y. chooseRoots drops x/y because it lies inside x
  // and returns x with a trailing slash. With every path unchecked it returns an empty result and
  // shows a German message.
  void checkedPathsAreTheRootsAndNestedOnesDropped() {
    QTemporaryDir dir;
    test::ScriptedDialogService dialogs;
    TFileDuplicates panel;
    panel.addPath(dir.filePath("x"));
    panel.addPath(dir.filePath("x/y"));
    panel.addPath(dir.filePath("x"));  // already listed
    QCOMPARE(panel.searchPaths().size(), 2);
    QCOMPARE(*panel.chooseRoots(), QStringList{dir.filePath("x") + "/"});
    panel.checkAllPaths(false);
    dialogs.answerMessage(common::mrOk);
    QVERIFY(!panel.chooseRoots());
    QCOMPARE(dialogs.asked.last().text, QString("Es wurde noch kein Verzeichnispfad angegeben / markiert !"));
  }

  // Damaged files are moved into "Invalid" with running numbers; the main
  // window's undo brings them back. A copy run offers no undo.
  void jpegMoveAndItsUndo() {
    // good.jpg ends with the FF D9 end marker; bad1 lacks it, and bad2 is only 10 bytes and sits
    // in a subfolder, so two of the three marked files count as damaged.
    QTemporaryDir dir;
    const QString src = dir.filePath("pics");
    QByteArray good(100, 'x');
    good.append("\xFF\xD9", 2);
    const QString ok = write(src + "/good.jpg", good);
    const QString bad1 = write(src + "/bad1.jpg", QByteArray(100, 'y'));
    const QString bad2 = write(src + "/sub/bad2.jpg", QByteArray(10, 'z'));
    test::ScriptedDialogService dialogs;
    FakeExplorer list;
    list.marked = {{ok, true}, {bad1, true}, {bad2, true}};
    TFileJpegTester panel;
    panel.setLanguage(app::lgEnglish);
    panel.setExplorer(&list);
    panel.setWorkingDirectory(dir.filePath("work"));
    QDir().mkpath(dir.filePath("work"));
    panel.controls().targetDir->setText(dir.filePath("target"));
    // Index 1 of the test-mode radio group selects move and index 0 selects copy.
    common::PanelKit::setRadio(panel.controls().testMode, 1);  // move
    QSignalSpy finished(panel.panelSignals(), &vantorim::gui::PanelSignals::runFinished);
    QSignalSpy undone(panel.panelSignals(), &vantorim::gui::PanelSignals::undone);

    panel.TestJpegFiles();
    QCOMPARE(dialogs.asked.size(), 0);
    QCOMPARE(finished.size(), 1);
    // runFinished carries the undo event and a flag that is true after a move run and false after
    // a copy run.
    QCOMPARE(finished[0][0].value<app::UndoEvent>(), app::UndoEvent::JpegMoves);
    QCOMPARE(finished[0][1].toBool(), true);
    QCOMPARE(panel.controls().counters[1]->text(), QString("3"));
    QCOMPARE(panel.controls().counters[2]->text(), QString("2"));
    const QString invalid = dir.filePath("target") + "/Invalid/";
    // The prefix number counts up for each damaged file handled, regardless of the folder it came
    // from.
    QVERIFY(QFileInfo::exists(invalid + "Invalid1_bad1.jpg"));
    QVERIFY(QFileInfo::exists(invalid + "Invalid2_bad2.jpg"));
    QVERIFY(!QFileInfo::exists(bad1) && !QFileInfo::exists(bad2));
    QVERIFY(QFileInfo::exists(ok));
    QVERIFY(list.endUpdateCalls >= 1);
    QVERIFY(panel.controls().test->isEnabled());

    panel.ShowInvalidFolder();
    // The explorer is pointed at the Invalid folder, with its trailing slash.
    QCOMPARE(list.rootsSet, QStringList{invalid});

    // The undo moves both files back without asking anything.
    panel.undoRun(app::UndoEvent::JpegMoves);
    QCOMPARE(undone.size(), 1);
    QCOMPARE(dialogs.asked.size(), 0);
    QVERIFY(QFileInfo::exists(bad1) && QFileInfo::exists(bad2));
    QVERIFY(!QFileInfo::exists(invalid + "Invalid1_bad1.jpg"));

    common::PanelKit::setRadio(panel.controls().testMode, 0);  // copy
    panel.TestJpegFiles();
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished[1][1].toBool(), false);
    // A copy run leaves the original in place and puts a numbered copy into Invalid.
    QVERIFY(QFileInfo::exists(bad1) && QFileInfo::exists(invalid + "Invalid1_bad1.jpg"));
  }

  // With nothing marked, the run only shows the message: no runFinished, and the test button stays
  // enabled.
  void jpegRunWithoutMarkedFilesIsTold() {
    test::ScriptedDialogService dialogs;
    FakeExplorer list;
    TFileJpegTester panel;
    panel.setExplorer(&list);
    QSignalSpy finished(panel.panelSignals(), &vantorim::gui::PanelSignals::runFinished);
    dialogs.answerMessage(common::mrOk);
    panel.TestJpegFiles();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QString("Es wurden noch keine Dateien markiert !"));
    QCOMPARE(finished.size(), 0);
    QVERIFY(panel.controls().test->isEnabled());

    // Reduction without anything chosen to remove changes nothing.
    dialogs.answerMessage(common::mrOk);
    // No removal option is ticked, so the reduction only shows the German message.
    panel.ReduceJpegFiles();
    QCOMPARE(dialogs.asked.last().text, QString("Sie haben noch nicht ausgewählt welche Daten entfernt werden sollen !"));
  }

  // The reduction cuts the data after the end of the image, after the warning.
  void jpegReductionCutsTrailingData() {
    QTemporaryDir dir;
    // A marker chain the reduction can walk: SOI, DQT, SOF0, SOS, scan data, EOI.
    QByteArray bytes("\xFF\xD8\xFF\xDB\x00\x43", 6);
    bytes.append(QByteArray(65, '\0'));
    // The SOF0 length of 11 covers the bytes after the marker: 2 length bytes, precision, two
    // 2-byte dimensions, the component count and 3 bytes for one component.
    bytes.append("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
    // The SOS length of 8 covers 2 length bytes, the count, 2 bytes for one component and 3
    // spectral bytes.
    bytes.append("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    bytes.append(QByteArray(400, 'p'));
    bytes.append("\xFF\xD9", 2);
    // The image is 6 + 65 + 13 + 10 + 400 + 2 = 496 bytes; the 100 trailing bytes bring the file
    // to 596, and the counter reports those 100 as removed.
    const QByteArray image = bytes;
    bytes.append(QByteArray(100, 't'));
    const QString file = write(dir.filePath("p/a.jpg"), bytes);
    test::ScriptedDialogService dialogs;
    FakeExplorer list;
    list.marked = {{file, true}};
    TFileJpegTester panel;
    panel.setLanguage(app::lgEnglish);
    panel.setExplorer(&list);
    QDir().mkpath(dir.filePath("work"));
    panel.setWorkingDirectory(dir.filePath("work"));
    panel.controls().removeTrailing->setChecked(true);
    // Two answers are queued, one for the warning and one for the message that the reduction is
    // ready.
    dialogs.answerMessage(common::mrOk);  // the warning
    dialogs.answerMessage(common::mrOk);  // ready
    panel.ReduceJpegFiles();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.asked.last().text, QString("The reduction of the jpeg-files is ready."));
    QCOMPARE(panel.controls().counters[2]->text(), QString("100"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), image);
  }

  // The marked copies replaced by hard links after the warning: each is the
  // kept file under its own name; reflinks, which this file system lacks,
  // are not offered and the dialog says why.
  void copiesReplacedByHardLinksAfterTheWarning() {
    DupTree tree;
    test::ScriptedDialogService dialogs;
    FakeExplorer list;
    TFileDuplicates panel;
    panel.setLanguage(app::lgEnglish);
    TShowFoundDuplicatesDlg* dlg = search(panel, list, tree);
    QVERIFY(dlg);
    // Reflink support depends on the file system of the temporary folder, so the expected state of
    // the option is read from it rather than fixed.
    const platform::OpResult reflinks = platform::reflinkSupport(QFileInfo(tree.a1).path());
    QCOMPARE(dlg->controls().toReflink->isEnabled(), reflinks.ok);
    if (!reflinks.ok) QVERIFY(dlg->controls().actionNote->text().contains("not available"));
    dlg->markDuplicates();
    dlg->setMarkedAction(TShowFoundDuplicatesDlg::MarkedAction::HardLink);
    QCOMPARE(dlg->controls().remove->text(), QString("Replace Marked Duplicates"));
    QVERIFY(dlg->controls().actionNote->text().contains("a change to one then changes all of them"));

    // Declining the warning must leave a2 as a separate file with its own inode.
    dialogs.answerMessage(common::mrNo);  // the warning declined: nothing happens
    dlg->deleteMarked();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].type, common::mtWarning);
    QVERIFY(dialogs.asked[0].text.contains("a change to one changes all of them"));
    const auto inode = [](const QString& p) { return platform::identityOf(p).inode; };
    QVERIFY(inode(tree.a2) != inode(tree.a1));

    dialogs.answerMessage(common::mrYes);
    dlg->deleteMarked();
    QCOMPARE(dialogs.unexpected, 0);
    // Three replacements: the two copies of the one.txt group and the one copy of two.bin.
    QCOMPARE(dlg->lastReplacement().replaced.size(), 3);
    for (const DuplicateGroup& g : panel.result().groups)
      for (std::size_t i = 1; i < g.size(); ++i) QCOMPARE(inode(g[i].file.path), inode(g[0].file.path));
    QCOMPARE(inode(tree.a2), inode(tree.a1));
    // The odd file was never in a group and keeps its own inode.
    QVERIFY(inode(tree.odd) != inode(tree.a1));
  }

  // Pictures of the page for looking at it as a user does; only with
  // VANTORIM_SHOTS set to a folder (run under xvfb-run for the real look).
  void screenshots() {
    const QString out = qEnvironmentVariable("VANTORIM_SHOTS");
    // Skips unless the variable names an output folder.
    if (out.isEmpty()) QSKIP("VANTORIM_SHOTS not set");
    for (app::TLanguage lang : {app::lgGerman, app::lgEnglish}) {
      const QString code = lang == app::lgGerman ? "de" : "en";
      QTemporaryDir dir;
      const QString root = dir.filePath("Bilder");
      const QStringList names = {"Strand", "Berge", "Hafen"};
      for (int i = 0; i < names.size(); ++i) {
        // The pictures differ in height and colour, so they are not duplicates of each other. Each
        // is saved once in 2023 and once in Kopien, and Strand a third time, which makes groups of
        // three, two and two.
        QImage img(640, 420 + 40 * i, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * (i + 1)) % 256, (y * 255) / img.height(), 120 + 40 * i));
        QDir().mkpath(root + "/2023");
        QDir().mkpath(root + "/Kopien");
        img.save(root + "/2023/" + names[i] + ".png");
        img.save(root + "/Kopien/" + names[i] + " (Kopie).png");
        if (i == 0) img.save(root + "/Kopien/" + names[i] + " (2).png");
      }
      test::ScriptedDialogService dialogs;
      FakeExplorer list;
      TFileDuplicates panel;
      panel.setLanguage(lang);
      panel.setExplorer(&list);
      panel.addPath(root);
      panel.resize(1000, 240);
      panel.show();
      panel.SearchDuplicates();
      TShowFoundDuplicatesDlg* dlg = panel.resultDialog();
      QVERIFY(dlg);
      dlg->markDuplicates();
      dlg->selectGroup(0);
      // Waits until the dialog is exposed and then a little longer, so the grab shows a painted
      // window.
      QVERIFY(QTest::qWaitForWindowExposed(dlg));
      QTest::qWait(100);
      dlg->grab().save(out + "/garbage-duplicates-result-" + code + ".png");
      dlg->setMarkedAction(TShowFoundDuplicatesDlg::MarkedAction::HardLink);
      QTest::qWait(100);
      dlg->grab().save(out + "/dedupe-" + code + ".png");
      dlg->close();
      QTest::qWait(50);
      panel.grab().save(out + "/garbage-duplicates-panel-" + code + ".png");

      const QString pics = dir.filePath("Fotos");
      QByteArray good("\xFF\xD8", 2);
      good.append(QByteArray(200, 'x'));
      good.append("\xFF\xD9", 2);
      QStringList files;
      for (int i = 1; i <= 12; ++i)
        files << write(pics + QString("/IMG_%1.jpg").arg(i, 4, 10, QChar('0')), i % 4 == 0 ? QByteArray(200, 'y') : good);
      for (const QString& f : files) list.marked.append({f, true});
      TFileJpegTester jpeg;
      jpeg.setLanguage(lang);
      jpeg.setExplorer(&list);
      QDir().mkpath(dir.filePath("work"));
      jpeg.setWorkingDirectory(dir.filePath("work"));
      jpeg.controls().targetDir->setText(dir.filePath("Defekte Bilder"));
      common::PanelKit::setRadio(jpeg.controls().testMode, 1);
      jpeg.resize(1000, 240);
      jpeg.show();
      QVERIFY(QTest::qWaitForWindowExposed(&jpeg));
      jpeg.TestJpegFiles();
      QTest::qWait(100);
      jpeg.grab().save(out + "/garbage-jpeg-tester-" + code + ".png");
    }
  }
};

VANTORIM_GUI_TEST_MAIN(TestGarbagePage)
#include "tst_garbagepage.moc"
