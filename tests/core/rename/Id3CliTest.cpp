// vantorim-cli id3 --from-name, --sort-into and --undo on MP3 files made in the test.

#include "core/formats/ID3Tag.h"
#include "support/Mp3Fixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QFileInfo>

using vantorim::formats::TID3Tag;
using vantorim::test::mp3Audio;
using vantorim::test::mp3With;
using vantorim::test::readAll;
using vantorim::test::runCli;
using vantorim::test::TempDir;

namespace {
// Runs the vantorim-cli id3 and rename commands through runCli on MP3 files made in a TempDir,
// then checks exit codes, text or JSON output and the files themselves, reading tags back through
// TID3Tag. Exit code 0 marks a full run, 1 a run in which some files were skipped or refused, and
// 2 a refused request, which in the cases checked leaves the files as they were. Sort-into writes
// a log that a later --undo reads, so both calls must name the same --log path.
TID3Tag tagOf(const QString& path) {
  TID3Tag t;
  t.setFileName(path);
  return t;
}
}  // namespace

TEST(Id3Cli, FromNameWritesTagsAndSkipsWhatIsNotAudio) {
  TempDir dir;
  const QString song = dir.write("Queen-05-Innuendo.mp3", mp3Audio());
  const QString other = dir.write("Notes-01-Text.mp3", "not audio at all");
  // --preview prints the fields it would write and leaves the file byte for byte as it was.
  const auto preview = runCli({"id3", "--from-name", "artist-track-title", "--preview", song});
  EXPECT_EQ(preview.rc, 0) << preview.err.toStdString();
  EXPECT_TRUE(preview.out.contains("artist 'Queen'")) << preview.out.toStdString();
  EXPECT_EQ(readAll(song), mp3Audio());

  const auto run = runCli({"id3", "--from-name", "artist-track-title", "--genre", "Rock", song, other});
  // other has an .mp3 name but no audio, so it is skipped and the run ends with 1, while song is
  // still tagged.
  EXPECT_EQ(run.rc, 1) << run.err.toStdString();  // one file skipped
  EXPECT_EQ(tagOf(song).artist(), "Queen");
  EXPECT_EQ(tagOf(song).track(), "5");
  EXPECT_EQ(tagOf(song).title(), "Innuendo");
  EXPECT_EQ(tagOf(song).genre(), "Rock");
  // The tag goes behind the audio: the leading bytes are still the original audio.
  EXPECT_EQ(readAll(song).left(mp3Audio().size()), mp3Audio());
  EXPECT_EQ(readAll(other), "not audio at all");

  // A pattern with two different signs, and --from-name combined with --set title, are refused
  // with 2; artist-title, without a track part, is accepted.
  EXPECT_EQ(runCli({"id3", "--from-name", "artist-title.track", song}).rc, 2);
  EXPECT_EQ(runCli({"id3", "--from-name", "artist", "--set", "title=x", song}).rc, 2);
  EXPECT_EQ(runCli({"id3", "--from-name", "artist-title", song}).rc, 0);
}

TEST(Id3Cli, FromNameRefusesTextThatBeginsLikeAudio) {
  TempDir dir;
  // wide is UTF-16 text with a byte-order mark, each ASCII letter followed by a zero byte, and
  // plain begins with the letters ID3; both are refused and left as they were.
  QByteArray utf16("\xFF\xFE", 2);
  for (char c : QByteArray("Queen-05-Innuendo\r\n")) utf16 += QByteArray(1, c) + '\0';
  const QByteArray note = "ID3 list: Queen, Innuendo\n";
  const QString song = dir.write("Queen-05-Innuendo.mp3", mp3Audio());
  const QString wide = dir.write("Queen-06-Headlong.mp3", utf16);
  const QString plain = dir.write("Queen-07-Note.mp3", note);
  const auto run = runCli({"id3", "--from-name", "artist-track-title", song, wide, plain});
  EXPECT_EQ(run.rc, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("1 tags written, 2 failed")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(("refused: " + wide).toUtf8())) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(("refused: " + plain).toUtf8())) << run.err.toStdString();
  EXPECT_EQ(readAll(wide), utf16);
  EXPECT_EQ(readAll(plain), note);
  EXPECT_EQ(tagOf(song).title(), "Innuendo");

  // In --json mode the written and failed counts and the refused paths come back as fields of one
  // object.
  const auto json = runCli({"id3", "--json", "--from-name", "artist-track-title", wide});
  EXPECT_EQ(json.rc, 1);
  EXPECT_EQ(json.json().value("written").toInt(), 0);
  EXPECT_EQ(json.json().value("failed").toInt(), 1);
  EXPECT_EQ(json.json().value("refused").toArray().size(), 1);

  // --set refuses it too, unless forced.
  EXPECT_EQ(runCli({"id3", "--set", "title=x", wide}).rc, 2);
  EXPECT_EQ(readAll(wide), utf16);
}

// c has no artist, so it stays in in/ and is counted as withoutArtist, while the two Queen files
// move to out/Queen.
TEST(Id3Cli, SortIntoArtistFoldersAndUndo) {
  TempDir dir;
  const QString out = dir.mkdir("out");
  const QString a = dir.write("in/a.mp3", mp3With("Queen", "Innuendo"));
  const QString b = dir.write("in/b.mp3", mp3With("Queen", "Headlong"));
  const QString c = dir.write("in/c.mp3", mp3With({}, "No artist"));
  const QString log = dir.path("Protokoll.txt");
  const auto run = runCli({"id3", "--log", log, "--json", "--sort-into", out, a, b, c});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_EQ(run.json().value("done").toInt(), 2);
  EXPECT_EQ(run.json().value("withoutArtist").toInt(), 1);
  EXPECT_TRUE(run.json().value("undoPossible").toBool());
  EXPECT_TRUE(QFileInfo::exists(out + "/Queen/a.mp3"));
  EXPECT_TRUE(QFileInfo::exists(out + "/Queen/b.mp3"));
  EXPECT_TRUE(QFileInfo::exists(c));

  // Undo reads the log, moves both files back and removes out/Queen, which is empty again, but
  // keeps out.
  const auto undo = runCli({"id3", "--log", log, "--undo"});
  EXPECT_EQ(undo.rc, 0) << undo.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_TRUE(QFileInfo::exists(b));
  EXPECT_FALSE(QFileInfo::exists(out + "/Queen"));
  EXPECT_TRUE(QFileInfo::exists(out));

  // A missing sort-into folder is refused with 2 and a is not moved.
  EXPECT_EQ(runCli({"id3", "--sort-into", dir.path("missing"), a}).rc, 2);
  EXPECT_TRUE(QFileInfo::exists(a));
}

TEST(Id3Cli, RenameMp3TakesEveryFormAndNumbersEqualNames) {
  TempDir dir;
  const QString f = dir.mkdir("m") + '/';
  const QStringList files{dir.write("m/1.mp3", mp3With("Queen", "Innuendo", 5)),
                          dir.write("m/2.mp3", mp3With("Queen", "Innuendo", 5)),
                          dir.write("m/3.mp3", mp3With("Queen", "Innuendo", 5))};
  // Each form lists the tag fields in file-name order, joined by " - "; three files with equal
  // tags must get distinct names through the suffixes _1 and _2.
  const struct {
    const char* form;
    const char* name;
  } forms[] = {{"artist-title", "Queen - Innuendo"},
               {"title-artist", "Innuendo - Queen"},
               {"track-artist-title", "5 - Queen - Innuendo"},
               {"track-title-artist", "5 - Innuendo - Queen"}};
  for (const auto& form : forms) {
    const auto p = runCli(QStringList{"rename", "--mp3", form.form, "--preview"} + files);
    EXPECT_EQ(p.rc, 0) << form.form << p.err.toStdString();
    const QString name = QString::fromUtf8(form.name);
    EXPECT_TRUE(p.out.contains((name + ".mp3").toUtf8())) << form.form << p.out.toStdString();
    EXPECT_TRUE(p.out.contains((name + "_1.mp3").toUtf8())) << form.form;
    EXPECT_TRUE(p.out.contains((name + "_2.mp3").toUtf8())) << form.form;
  }
  const auto run = runCli(QStringList{"rename", "--log", dir.path("log.txt"), "--mp3", "track-title-artist"} + files);
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  for (const char* n : {"5 - Innuendo - Queen.mp3", "5 - Innuendo - Queen_1.mp3", "5 - Innuendo - Queen_2.mp3"})
    EXPECT_TRUE(QFileInfo::exists(f + n)) << n;
}
