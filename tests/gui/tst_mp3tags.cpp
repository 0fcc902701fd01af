// The MP3 layer's tag panel, the tag settings page, the tag write run and the
// sort into artist folders, with scripted dialogs and a fake explorer.

#include "core/app/Settings.h"
#include "core/formats/ID3Tag.h"
#include "gui/app/FormHaupt.h"
#include "gui/common/UpDownLong.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/rename/MP3TagAdjustments.h"
#include "gui/rename/Mp3Layer.h"
#include "../core/support/Mp3Fixture.h"
#include "support/FakeExplorer.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vantorim;
using namespace vantorim::rename;

namespace {

QByteArray audio() { return test::mp3Audio(); }

// Audio with a version 1.1 tag (track > 0), a 1.0 tag, or none.
QByteArray mp3(const QByteArray& artist, const QByteArray& title, int track = 0, bool withTag = true) {
  // Cuts or pads t to exactly n bytes: Queen with n = 30 gives its 5 bytes and 25 zero bytes; qMin
  // keeps the padding count from going below zero for longer text.
  auto field = [](const QByteArray& t, int n) { return t.left(n) + QByteArray(n - qMin(n, int(t.size())), '\0'); };
  if (!withTag) return audio();
  // TAG plus three 30-byte fields plus a 4-byte year makes 97 bytes, before the comment.
  QByteArray tag = "TAG" + field(title, 30) + field(artist, 30) + field("Album", 30) + "2001";
  // A track above zero takes 28 comment bytes, a zero byte and the track byte, the version 1.1
  // layout; otherwise the comment uses all 30 bytes, the version 1.0 layout.
  tag += track > 0 ? field("c", 28) + '\0' + char(track) : field("c", 30);
  // Adds the genre byte, making a 128-byte tag after the audio.
  return audio() + tag + char(17);
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as empty, so a comparison fails instead of the test
  // stopping.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString put(const QString& path, const QByteArray& bytes) {
  // Parent folders are made first, so paths like in/a.mp3 work in a fresh temporary folder.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  // Returns the path so a test can name and create its file in one expression.
  return path;
}

// Reads the tag from disk through a fresh TID3Tag, so checks see what was written rather than what
// a panel holds.
formats::TID3Tag tagOf(const QString& path) {
  formats::TID3Tag t;
  t.setFileName(path);
  return t;
}

// The rename panel on its MP3 layer with the tag settings page linked.
struct Mp3Setup {
  gui::test::FakeExplorer list;
  TFileRename panel;
  TMP3TagAdjustments page;
  // The explorer and tag settings page are linked before the switch to layer 2, the layer the
  // tests use as the MP3 layer.
  Mp3Setup(const QString& logFolder) {
    panel.setExplorer(&list);
    panel.setTagAdjustments(&page);
    // The working directory is given with a trailing slash.
    panel.setWorkingDirectory(logFolder + '/');
    panel.setCurrentLayer(2);
  }
  void mark(const QStringList& paths) {
    // Replaces any earlier marks; every path is flagged true.
    list.marked.clear();
    for (const QString& p : paths) list.marked.append({p, true});
  }
};

}  // namespace

class TestMp3Tags : public QObject {
  Q_OBJECT

private slots:
  // The shown file's tag fills the fields; editing them and moving to another file asks before
  // anything is written. Here a carries a version 1.1 tag with track 5, b a version 1.0 tag
  // without a track, and the text file no tag at all.
  void showsTheFocusedTagAndAsksBeforeLeavingEdits() {
    QTemporaryDir dir;
    const QString a = put(dir.filePath("a.mp3"), mp3("Queen", "Innuendo", 5));
    const QString b = put(dir.filePath("b.mp3"), mp3("Nirvana", "Lithium"));
    const QString text = put(dir.filePath("notes.txt"), "text");
    test::ScriptedDialogService dialogs;
    TMp3Layer layer;
    const auto& c = layer.controls();
    layer.showFile(a);
    QCOMPARE(c.artist->text(), QStringLiteral("Queen"));
    QCOMPARE(c.title->text(), QStringLiteral("Innuendo"));
    QCOMPARE(c.track->text(), QStringLiteral("5"));
    // Genre byte 17 from mp3() is shown as Rock, its name in the standard version 1 genre list.
    QCOMPARE(c.genre->currentText(), QStringLiteral("Rock"));
    QCOMPARE(TFileRename::radioIndex(c.version), 1);
    QVERIFY(c.track->isEnabled());
    // Nothing has been edited yet, so Save stays off; Remove is on because the file has a tag.
    QVERIFY(!c.save->isEnabled());
    QVERIFY(c.remove->isEnabled());

    // A version 1.0 tag: no track.
    layer.showFile(b);
    QCOMPARE(TFileRename::radioIndex(c.version), 0);
    QVERIFY(!c.track->isEnabled());
    // Showing another file without an edit asks nothing.
    QVERIFY(dialogs.asked.isEmpty());

    // An edit, then the focus moves: No leaves the file as it was.
    const QByteArray before = readAll(b);
    QTest::keyClicks(c.title, " (live)");
    QVERIFY(layer.modified());
    QVERIFY(c.save->isEnabled());
    // Answers are queued before the call that asks; the question comes when showFile moves away
    // from the edited file.
    dialogs.answerMessage(common::mrNo);
    layer.showFile(a);
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Möchten Sie die Änderungen speichern?"));
    QCOMPARE(dialogs.asked[0].type, common::mtConfirmation);
    QCOMPARE(readAll(b), before);

    // Yes writes the fields: only the tag's bytes change.
    layer.showFile(b);
    c.artist->selectAll();
    QTest::keyClicks(c.artist, "Cobain");
    // Switching to version 1.1 is what lets the track be set and stored.
    TFileRename::setRadio(c.version, 1);
    static_cast<common::TUpDownLong*>(c.trackUpDown)->setPosition(7);
    dialogs.answerMessage(common::mrYes);
    // Moving to a non-MP3 file still asks about the pending edits of b, which is the second
    // question.
    layer.showFile(text);
    QCOMPARE(dialogs.asked.size(), 2);
    // The tag is rewritten in place, so the file keeps its length and the audio in front of it is
    // unchanged.
    QCOMPARE(readAll(b).size(), before.size());
    QCOMPARE(readAll(b).left(audio().size()), audio());
    QCOMPARE(tagOf(b).artist(), QStringLiteral("Cobain"));
    QCOMPARE(tagOf(b).track(), QStringLiteral("7"));
    QVERIFY(!tagOf(b).noTrack());
    // An MP3 name whose file is gone shows empty fields, not the last tag.
    layer.showFile(a);
    // The stale fields from a must be cleared, not kept, when the named file is missing.
    layer.showFile(dir.filePath("vanished.mp3"));
    QVERIFY(c.artist->text().isEmpty());
    QVERIFY(c.title->text().isEmpty());
    // Not an MP3 file: empty, disabled fields and no question.
    layer.showFile(text);
    QVERIFY(c.artist->text().isEmpty());
    QVERIFY(!c.artist->isEnabled());
    QVERIFY(!c.version->isEnabled());
    QVERIFY(!c.remove->isEnabled());
    // The service's unexpected counter stays at zero through every step above.
    QCOMPARE(dialogs.unexpected, 0);
  }

  // A save that cannot be done reports the reason, leaves the file's bytes alone and still clears
  // the modified state.
  void aFailedSaveIsToldAndTheFileStays() {
    QTemporaryDir dir;
    const QString fake = put(dir.filePath("fake.mp3"), QByteArray("plain text that only looks like an mp3 by name"));
    test::ScriptedDialogService dialogs;
    TMp3Layer layer;
    layer.showFile(fake);
    QTest::keyClicks(layer.controls().title, "x");
    // Ok is queued for the error message that saveFields raises.
    dialogs.answerMessage(common::mrOk);
    QVERIFY(!layer.saveFields());
    QCOMPARE(dialogs.asked.size(), 1);
    // Not MPEG audio: said so, not blamed on write protection.
    QVERIFY(dialogs.asked[0].text.contains(QStringLiteral("ist keine MPEG-Audiodatei")));
    QVERIFY(dialogs.asked[0].text.contains(fake));
    QCOMPARE(readAll(fake), QByteArray("plain text that only looks like an mp3 by name"));
    QVERIFY(!layer.modified());
  }

  // The settings button on the MP3 layer toggles the tag settings page, and the write button is
  // usable only while it is down.
  void settingsButtonShowsThePageAndEnablesWriting() {
    gui::test::FakeExplorer list;
    TFileRename panel;
    panel.setExplorer(&list);
    panel.setCurrentLayer(2);
    const auto& m = panel.mp3Layer()->controls();
    // Counts each change of the settings button, including the one caused by leaving the layer.
    QSignalSpy toggles(&panel, &TFileRename::OnID3TagsClick);
    QVERIFY(!m.write->isEnabled());
    m.settings->click();
    QVERIFY(panel.ID3TagsActive());
    QVERIFY(m.write->isEnabled());
    // The filename preview is switched off while the tag page is active.
    QVERIFY(!panel.controls().preview->isEnabled());
    QCOMPARE(m.settings->toolTip(), QStringLiteral("Einstellmöglichkeiten ausblenden"));
    // Leaving the layer releases the button.
    panel.setCurrentLayer(0);
    QVERIFY(!panel.ID3TagsActive());
    QVERIFY(!m.settings->isChecked());
    // Two signals: one for the click that turned it on, one for the release on leaving layer 2.
    QCOMPARE(toggles.size(), 2);
    QVERIFY(panel.canSortNow() == false);
  }

  // Each row names how many checks are already satisfied before the run (step) and the first
  // message the run must then give.
  void nameModeChecksInOrderThenWrites_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut-off") << 0 << "Es wurde noch kein Trennzeichen angegeben !";
    QTest::newRow("fields") << 1 << "Sie haben noch nicht für alle Datenfelder den Inhalt definiert !";
    QTest::newRow("genre") << 2 << "Sie haben noch kein Genre ausgewählt.\nMöchten Sie das jetzt nachholen ?";
    QTest::newRow("comment") << 3 << "Sie haben noch keinen Kommentar eingegeben.\nMöchten Sie das jetzt nachholen ?";
  }
  // Name mode takes the tag fields from the file name, split at the cut-off sign. The run checks
  // cut-off sign, data fields, genre and comment in that order and stops at the first one missing.
  void nameModeChecksInOrderThenWrites() {
    QFETCH(int, step);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString song = put(dir.filePath("Queen-05-Innuendo.mp3"), audio());
    test::ScriptedDialogService dialogs;
    Mp3Setup s(dir.path());
    s.mark({song});
    TMP3TagAdjustments& page = s.page;
    page.setWriteMode(1);
    // Three fields for the three parts of Queen-05-Innuendo when cut at "-".
    page.setDataFieldCount(3);
    if (step > 0) page.controls().cutOff->setText("-");
    if (step > 1) {
      page.chooseDataField(0, TagField::Artist);
      page.chooseDataField(1, TagField::Track);
      page.chooseDataField(2, TagField::Title);
    }
    if (step > 2) page.controls().nameGenre->setCurrentText("Rock");
    // Steps 0 and 1 give an error box answered with Ok; steps 2 and 3 ask a question, and Yes
    // stops the run so the user can fill the gap.
    dialogs.answerMessage(step >= 2 ? common::mrYes : common::mrOk);  // Yes: "retrieve now" ends the run
    s.panel.WriteTags();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, message);
    // No run with a missing setting may touch the file.
    QCOMPARE(readAll(song), audio());

    // Answering No to both questions writes the tags.
    page.controls().nameGenre->setCurrentIndex(-1);
    // Two No answers for the genre and comment questions, so the run goes on to write.
    dialogs.answerMessage(common::mrNo);
    dialogs.answerMessage(common::mrNo);
    if (step < 2) return;
    // Named to fit the pattern, but its content is not MPEG audio, so it gets no tag.
    const QString text = put(dir.filePath("Notes-01-Text.mp3"), "only text");
    s.mark({song, text});
    // Ok for the closing report listing the files that got no tag.
    dialogs.answerMessage(common::mrOk);
    // Emptied so the next run's messages start at index 0.
    dialogs.asked.clear();
    s.panel.WriteTags();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.asked.size(), 3);  // genre, comment, the file that got no tag
    QVERIFY(dialogs.asked[2].text.startsWith(QStringLiteral("Diese Dateien sind keine MPEG-Audiodateien")));
    QVERIFY(dialogs.asked[2].text.contains(text));
    QCOMPARE(readAll(text), QByteArray("only text"));
    // From Queen-05-Innuendo the fields Artist, Track and Title give Queen, 5 and Innuendo; the
    // track loses its leading zero.
    const formats::TID3Tag tag = tagOf(song);
    QCOMPARE(tag.artist(), QStringLiteral("Queen"));
    QCOMPARE(tag.track(), QStringLiteral("5"));
    QCOMPARE(tag.title(), QStringLiteral("Innuendo"));
    QCOMPARE(readAll(song).left(audio().size()), audio());
  }

  // A field already used at another position is refused with a message and its box is reset to no
  // choice; setting the count again, even to the same value, unsets every field.
  void dataFieldsRefuseDuplicatesAndANewCountUnsetsThem() {
    test::ScriptedDialogService dialogs;
    TMP3TagAdjustments page;
    page.setDataFieldCount(2);
    page.chooseDataField(0, TagField::Artist);
    dialogs.answerMessage(common::mrOk);
    page.chooseDataField(1, TagField::Artist);
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Dieses Feld wurde schon an einer anderen Position verwendet."));
    QCOMPARE(page.controls().fields[1]->currentIndex(), -1);
    page.chooseDataField(1, TagField::Title);
    QCOMPARE(page.codes().mid(0, 2), (QList<TagField>{TagField::Artist, TagField::Title}));
    page.setDataFieldCount(2);
    QCOMPARE(page.codes().mid(0, 2), (QList<TagField>{TagField::Unset, TagField::Unset}));
    QVERIFY(page.controls().cutOff->isEnabled());
    // German items, sorted.
    QCOMPARE(page.controls().fields[0]->itemText(1), QStringLiteral("Interpret"));
    page.setLanguage(app::lgEnglish);
    QCOMPARE(page.controls().fields[0]->itemText(4), QStringLiteral("Year"));
    // Changing the language renames the items but keeps each box's chosen field.
    QCOMPARE(page.controls().fields[1]->currentText(), QStringLiteral("Title"));  // keeps its item
  }

  // Album mode takes one title per marked file from the title list, in marked order, and numbers
  // the tracks by that position.
  void albumModeNeedsATitlePerFileAndNumbersTheTracks() {
    QTemporaryDir dir;
    const QString a = put(dir.filePath("1.mp3"), audio());
    const QString b = put(dir.filePath("2.mp3"), audio());
    test::ScriptedDialogService dialogs;
    Mp3Setup s(dir.path());
    s.mark({a, b});
    s.panel.mp3Layer()->showFile(b);
    const auto& c = s.page.controls();
    // One title with a trailing newline is still too few for two marked files.
    c.titleList->setPlainText("Innuendo\n");
    c.album->setText("Innuendo");
    c.artist->setText("Queen");
    dialogs.answerMessage(common::mrOk);
    s.panel.WriteTags();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("Es wurden zu wenige Titel\nin die Titelliste eingetragen !"));
    // The refused run leaves the file without a tag.
    QCOMPARE(readAll(a), audio());
    c.titleList->setPlainText("Innuendo\nHeadlong");
    s.panel.WriteTags();
    // The second run asks nothing, so the count stays at the earlier one question.
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(tagOf(a).title(), QStringLiteral("Innuendo"));
    // b is the second marked file, so it gets track 2.
    QCOMPARE(tagOf(b).track(), QStringLiteral("2"));
    QCOMPARE(tagOf(b).album(), QStringLiteral("Innuendo"));
    // The shown file shows its new tag.
    QCOMPARE(s.panel.mp3Layer()->controls().title->text(), QStringLiteral("Headlong"));
    // a had no tag, so the run appends a full 128-byte tag after the audio.
    QCOMPARE(readAll(a).size(), audio().size() + 128);
  }

  // Sorting moves each tagged file into a folder named after its artist under the target folder,
  // leaves files without a tag where they are, and undo moves them back and removes the folders it
  // made.
  void sortIntoArtistFoldersAndUndo() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in"), out = dir.filePath("out");
    QDir().mkpath(out);
    const QString a = put(in + "/a.mp3", mp3("Queen", "Innuendo"));
    // The slash in AC/DC cannot be part of a folder name; the folder becomes ACDC.
    const QString b = put(in + "/b.mp3", mp3("AC/DC", "T.N.T."));
    const QString none = put(in + "/c.mp3", mp3({}, {}, 0, false));
    test::ScriptedDialogService dialogs;
    Mp3Setup s(dir.path());
    s.mark({a, b, none});
    QSignalSpy sorts(&s.panel, &TFileRename::OnSort);
    QSignalSpy undos(&s.panel, &TFileRename::OnUndo);
    // In place has no folder to sort into: the mode becomes "move", which needs a target.
    dialogs.answerMessage(common::mrOk);
    s.panel.SortFiles();
    // Target mode 1 is the move mode that the sort switched to.
    QCOMPARE(TFileRename::radioIndex(s.panel.controls().targetGroup), 1);
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(sorts.size(), 0);
    QVERIFY(QFileInfo::exists(a));
    dialogs.asked.clear();
    s.panel.controls().targetDir->setText(out);
    // No to the confirmation: nothing is moved and OnSort is not emitted.
    dialogs.answerMessage(common::mrNo);
    s.panel.SortFiles();
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(dialogs.asked[0].text.startsWith(QStringLiteral("Möchten Sie die Dateien wirklich sortieren lassen ?")));
    QVERIFY(QFileInfo::exists(a));
    dialogs.answerMessage(common::mrYes);
    s.panel.SortFiles();
    QCOMPARE(sorts.size(), 1);
    QCOMPARE(sorts[0][0].toBool(), true);
    QVERIFY(QFileInfo::exists(out + "/Queen/a.mp3"));
    QVERIFY(QFileInfo::exists(out + "/ACDC/b.mp3"));
    QVERIFY(QFileInfo::exists(none));
    // Every beginUpdate on the list is matched by an endUpdate.
    QCOMPARE(s.list.beginUpdateCalls, s.list.endUpdateCalls);
    s.panel.undoRun(app::UndoEvent::FileRenameSort);
    QCOMPARE(undos.size(), 1);
    QVERIFY(QFileInfo::exists(a));
    QVERIFY(QFileInfo::exists(b));
    QVERIFY(!QFileInfo::exists(out + "/Queen"));
    QVERIFY(!QFileInfo::exists(out + "/ACDC"));
    // The target folder existed before the sort, so undo keeps it.
    QVERIFY(QFileInfo::exists(out));  // was there before the sort
    QCOMPARE(dialogs.unexpected, 0);
  }

  // The main window's page 2 holds the tag settings page, the settings button
  // shows it, and its undo command takes a sort back.
  void mainWindowShowsThePageAndUndoesTheSort() {
    // The same sort and undo driven through the main window's actions instead of the panel's own
    // calls.
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    const QString a = put(dir.filePath("in/a.mp3"), mp3("Queen", "Innuendo"));
    const QString b = put(dir.filePath("in/b.mp3"), mp3("Nirvana", "Lithium"));
    test::ScriptedDialogService dialogs;
    // Global language and settings are reset so the window starts from defaults regardless of
    // earlier tests.
    app::AppLanguage = app::lgGerman;
    app::AppSettings = app::Settings();
    gui::TFormHaupt window;
    window.resize(1280, 800);
    window.show();
    auto* panel = dynamic_cast<TFileRename*>(window.panel(gui::PanelId::FileRename01)->widget());
    QVERIFY(panel);
    QVERIFY(dynamic_cast<TMP3TagAdjustments*>(window.panel(gui::PanelId::MP3TagAdjustments)->widget()));
    window.pageControlHaupt()->setCurrentIndex(gui::TFormHaupt::pgFiles);
    panel->setCurrentLayer(0);
    // The sort action is off while layer 0 is shown.
    QVERIFY(!window.actionSort()->isEnabled());
    panel->setCurrentLayer(2);
    panel->mp3Layer()->controls().settings->click();
    // The first click brings the tag settings page to the front; the second takes it away.
    QCOMPARE(window.notebookExplorer02()->currentIndex(), 2);
    panel->mp3Layer()->controls().settings->click();
    QVERIFY(window.notebookExplorer02()->currentIndex() != 2);

    // The window's panel is given the fake explorer and the temporary working directory after the
    // window is built.
    gui::test::FakeExplorer list;
    list.marked = {{a, true}, {b, true}};
    panel->setExplorer(&list);
    panel->setWorkingDirectory(dir.path() + '/');
    TFileRename::setRadio(panel->controls().targetGroup, 1);
    panel->controls().targetDir->setText(out);
    // Yes for the sort confirmation that the action will ask.
    dialogs.answerMessage(common::mrYes);
    QVERIFY(window.actionSort()->isEnabled());  // the MP3 layer sorts
    window.actionSort()->trigger();
    QVERIFY(QFileInfo::exists(out + "/Queen/a.mp3"));
    QVERIFY(QFileInfo::exists(out + "/Nirvana/b.mp3"));
    QVERIFY(window.actionUndo()->isEnabled());
    window.actionUndo()->trigger();
    QVERIFY(QFileInfo::exists(a));
    QVERIFY(QFileInfo::exists(b));
    QVERIFY(!QFileInfo::exists(out + "/Queen"));
    QVERIFY(!QFileInfo::exists(out + "/Nirvana"));
    QCOMPARE(dialogs.unexpected, 0);
  }

  // VANTORIM_SHOT_MP3=folder: the MP3 layer beside the tag settings page, de and en.
  void screenshot() {
    const QString folder = qEnvironmentVariable("VANTORIM_SHOT_MP3");
    if (folder.isEmpty()) QSKIP("VANTORIM_SHOT_MP3 not set");
    QTemporaryDir dir;
    const QString song = put(dir.filePath("track05.mp3"), mp3("Queen", "Innuendo", 5));
    test::ScriptedDialogService dialogs;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Both widgets get the window as parent, so the window deletes them.
    auto* page = new TMP3TagAdjustments(&window);
    auto* panel = new TFileRename(&window);
    gui::test::FakeExplorer list;
    list.marked = {{song, true}};
    layout->addWidget(page, 1);
    layout->addWidget(panel);
    panel->setExplorer(&list);
    panel->setTagAdjustments(page);
    panel->setCurrentLayer(2);
    panel->SetSelectedFile(song);
    panel->SetID3TagsActive(true);
    page->controls().album->setText("Innuendo");
    page->controls().artist->setText("Queen");
    page->controls().titleList->setPlainText("Innuendo\nI'm Going Slightly Mad\nHeadlong");
    window.resize(1100, 780);
    window.show();
    for (const auto& [language, code] : {std::pair{app::lgGerman, "de"}, std::pair{app::lgEnglish, "en"}}) {
      panel->setLanguage(language);
      page->setLanguage(language);
      // Lets the new texts lay out before the window is grabbed.
      QApplication::processEvents();
      // Gives mp3-tags-de.png and mp3-tags-en.png in the folder.
      QVERIFY(window.grab().save(QStringLiteral("%1/mp3-tags-%2.png").arg(folder, code)));
    }
  }
};

// Supplies the program's main function that runs the slots of TestMp3Tags.
VANTORIM_GUI_TEST_MAIN(TestMp3Tags)
#include "tst_mp3tags.moc"
