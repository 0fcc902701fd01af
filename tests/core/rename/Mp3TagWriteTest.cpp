// Tags written into many MP3 files: splitting file names into data fields,
// the checks before a run, and runs that change only the tag bytes.

#include "core/formats/ID3Tag.h"
#include "core/rename/Mp3TagWrite.h"
#include "support/Mp3Fixture.h"
#include "support/TestEnvironment.h"
#include "support/WriteFault.h"

#include <atomic>
#include <cerrno>

#include <gtest/gtest.h>

using namespace vantorim::rename;
using vantorim::formats::TID3Tag;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// Checks the batch tag writer: fieldsFromName splits a file name at one sign into data fields,
// checkNameToTag and the checks inside writeTagsFromNames and writeAlbumTags refuse bad requests
// before any file is touched, and each run appends or replaces a 128-byte tag at the end while the
// audio bytes stay as they were. Files that are not audio, or only begin like it, are skipped and
// listed with a reason; write faults are recorded per file and the run goes on. RunHooks give
// progress after each file, one failure call per failed file and a cancel flag checked between
// files.
QByteArray audio() { return vantorim::test::mp3Audio(); }

TID3Tag tagOf(const QString& path) {
  TID3Tag tag;
  tag.setFileName(path);
  return tag;
}

// One-letter aliases for the field codes; K is the track and L the album.
constexpr TagField A = TagField::Artist, T = TagField::Title, K = TagField::Track, L = TagField::Album,
                   Y = TagField::Year;

}  // namespace

// Expected NameFields are listed as album, artist, title, track, year. Spaces around each part are
// dropped, the last field takes the rest of the name, and the track becomes its leading digits or
// 0, capped at 255: 999 and a 14-digit number both give 255, and 7x gives 7.
TEST(Mp3TagWriteTest, FileNamesSplitIntoDataFields) {
  struct Case {
    const char* name;
    QList<TagField> codes;
    char cutOff;
    NameFields expected;
  } cases[] = {
      {"Queen-05-Innuendo", {A, K, T}, '-', {{}, "Queen", "Innuendo", "5", {}}},
      {"Queen-Innuendo-5", {A, T, K}, '-', {{}, "Queen", "Innuendo", "5", {}}},
      {"Queen - Innuendo - Live - 1991", {A, T, Y}, '-', {{}, "Queen", "Innuendo", "0", "Live - 1991"}},
      {"Queen-Innuendo", {A, T, K}, '-', {{}, "Queen", {}, "0", {}}},  // text behind the last sign unused
      {"Innuendo", {T, A}, '-', {{}, {}, "Innuendo", "0", {}}},             // no sign: all to the first field
      {"Queen-Innuendo", {T}, '-', {{}, {}, "Queen-Innuendo", "0", {}}},     // one field takes the whole name
      {"Album.7x.Title", {L, K, T}, '.', {"Album", {}, "Title", "7", {}}},
      {"Artist-999-Title", {A, K, T}, '-', {{}, "Artist", "Title", "255", {}}},
      {"Artist-99999999999999-Title", {A, K, T}, '-', {{}, "Artist", "Title", "255", {}}},
      {"Artist-x-Title", {A, K, T}, '-', {{}, "Artist", "Title", "0", {}}},
      {"Artist-Title-", {A, T, K}, '-', {{}, "Artist", "Title", "0", {}}},
  };
  for (const Case& c : cases) {
    const NameFields f = fieldsFromName(QString::fromUtf8(c.name), c.codes, QChar::fromLatin1(c.cutOff));
    EXPECT_EQ(f.artist, c.expected.artist) << c.name;
    EXPECT_EQ(f.title, c.expected.title) << c.name;
    EXPECT_EQ(f.track, c.expected.track) << c.name;
    EXPECT_EQ(f.album, c.expected.album) << c.name;
    EXPECT_EQ(f.year, c.expected.year) << c.name;
  }
}

// Checks on the request alone: two fields need a sign, an Unset code is refused, and a single
// field needs none.
TEST(Mp3TagWriteTest, ChecksBeforeAnyFileIsWritten) {
  EXPECT_EQ(checkNameToTag({A, T}, QChar()), TagWriteCheck::NoCutOffSign);
  EXPECT_EQ(checkNameToTag({A, TagField::Unset}, u'-'), TagWriteCheck::FieldsUndefined);
  EXPECT_EQ(checkNameToTag({A}, QChar()), TagWriteCheck::Ok);
  EXPECT_EQ(writeTagsFromNames({}, {{A}, {}, {}, {}}).check, TagWriteCheck::NoFiles);

  TempDir dir;
  const QString a = dir.write("a.mp3", audio());
  const QString b = dir.write("b.mp3", audio());
  AlbumTags album;
  album.titles = {"One"};
  // Album tags need one title per file, and one artist per file when artistList is set; after both
  // refusals a and b still hold only audio.
  EXPECT_EQ(writeAlbumTags({a, b}, album).check, TagWriteCheck::TooFewTitles);
  album.titles = {"One", "Two"};
  album.artistList = true;
  album.artists = {"X"};
  EXPECT_EQ(writeAlbumTags({a, b}, album).check, TagWriteCheck::TooFewArtists);
  EXPECT_EQ(readAll(a), audio());
  EXPECT_EQ(readAll(b), audio());
}

TEST(Mp3TagWriteTest, NamesToTagsAppendOnlyATagAndRefuseOtherFiles) {
  TempDir dir;
  const QString song = dir.write("Queen-05-Innuendo.mp3", audio());
  const QString text = dir.write("Notes-01-Text.mp3", QByteArray("just some text, not audio at all"));
  // Codes artist, track, title with sign '-' and genre Rock; text is skipped, which does not count
  // as a failure, so failures stays empty.
  const TagWriteResult r = writeTagsFromNames({song, text}, {{A, K, T}, u'-', "Rock", "live"});
  EXPECT_EQ(r.check, TagWriteCheck::Ok);
  EXPECT_EQ(r.written, 1);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_TRUE(r.failures.isEmpty());
  const QByteArray after = readAll(song);
  // 128 tag bytes are added after the audio, and the audio before them is unchanged.
  ASSERT_EQ(after.size(), audio().size() + 128);
  EXPECT_EQ(after.left(audio().size()), audio());
  const TID3Tag tag = tagOf(song);
  EXPECT_EQ(tag.artist(), "Queen");
  EXPECT_EQ(tag.title(), "Innuendo");
  EXPECT_EQ(tag.track(), "5");
  EXPECT_FALSE(tag.noTrack());
  EXPECT_EQ(tag.genre(), "Rock");
  EXPECT_EQ(readAll(text), QByteArray("just some text, not audio at all"));
}

// Files that merely begin like MPEG audio get no tag: each is refused with its
// reason, counted as failed and left byte for byte as it was.
TEST(Mp3TagWriteTest, TextThatBeginsLikeAudioIsRefusedAndCountedAsFailed) {
  TempDir dir;
  QByteArray utf16("\xFF\xFE", 2);
  for (char c : QByteArray("Queen-05-Innuendo, a note in UTF-16 text\r\n")) utf16 += QByteArray(1, c) + '\0';
  const QByteArray note = "ID3 tags to check: Queen, Innuendo, track 5\n";
  const QString song = dir.write("Queen-05-Innuendo.mp3", audio());
  const QString wide = dir.write("Queen-06-Headlong.mp3", utf16);
  const QString plain = dir.write("Queen-07-Note.mp3", note);
  // tagged ends with a 128-byte block beginning with TAG, like a tag, yet is refused too and does
  // not grow.
  const QString tagged = dir.write("Queen-08-Tagged.mp3", utf16 + QByteArray("TAG").leftJustified(128, ' '));
  const TagWriteResult r = writeTagsFromNames({wide, song, plain, tagged}, {{A, K, T}, u'-', "Rock", {}});
  EXPECT_EQ(r.written, 1);
  EXPECT_EQ(r.skipped, 3);
  // failed() is 3: the three refusals count as failed as well as skipped, while written counts
  // only song.
  EXPECT_EQ(r.failed(), 3);
  EXPECT_EQ(r.skippedFiles, (QStringList{wide, plain, tagged}));
  ASSERT_EQ(r.refused.size(), 3);
  for (const vantorim::common::ItemFailure& f : r.refused) EXPECT_TRUE(f.reason.contains("MPEG") || f.reason.contains("ID3")) << f.reason.toStdString();
  EXPECT_EQ(readAll(wide), utf16);
  EXPECT_EQ(readAll(plain), note);
  EXPECT_EQ(readAll(tagged).size(), utf16.size() + 128);
  EXPECT_EQ(tagOf(song).title(), "Innuendo");
}

// Tracks are numbered by position in the file list, so b, the second file, gets track 2 and the
// second title; the third title is unused.
TEST(Mp3TagWriteTest, AlbumTagsNumberTheFilesAndRewriteTheTagInPlace) {
  TempDir dir;
  const QString a = dir.write("a.mp3", audio());
  const QString b = dir.write("b.mp3", audio());
  AlbumTags album;
  album.album = "Innuendo";
  album.artist = "Queen";
  album.year = "1991";
  album.titles = {"Innuendo", "Headlong", "unused"};
  ASSERT_EQ(writeAlbumTags({a, b}, album).written, 2);
  EXPECT_EQ(tagOf(b).title(), "Headlong");
  EXPECT_EQ(tagOf(b).track(), "2");
  EXPECT_EQ(tagOf(a).album(), "Innuendo");

  // A second write replaces the tag: the file does not grow.
  album.version11 = false;
  ASSERT_EQ(writeAlbumTags({a, b}, album).written, 2);
  EXPECT_EQ(readAll(a).size(), audio().size() + 128);
  EXPECT_EQ(readAll(a).left(audio().size()), audio());
  EXPECT_TRUE(tagOf(a).noTrack());
}

TEST(Mp3TagWriteTest, AFailedWriteLeavesTheFileAsItWasAndTheRunGoesOn) {
  TempDir dir;
  const QString a = dir.write("Queen-Innuendo.mp3", audio());
  const QString b = dir.write("Queen-Headlong.mp3", audio());
  QStringList failed;
  vantorim::common::RunHooks hooks;
  hooks.onFailure = [&](const vantorim::common::ItemFailure& f) { failed << f.oldPath; };
  TagWriteResult r;
  {
    // While fault is in scope, writes fail with ENOSPC; it ends at the closing brace, before the
    // files are read back.
    const vantorim::test::WriteFault fault(ENOSPC);
    r = writeTagsFromNames({a, b}, {{A, T}, u'-', "Rock", {}}, hooks);
  }
  EXPECT_EQ(r.written, 0);
  ASSERT_EQ(r.failures.size(), 2);  // both were tried: one failure does not end the run
  EXPECT_FALSE(r.failures.first().reason.isEmpty());
  // onFailure is called once per file, in list order, with its old path.
  EXPECT_EQ(failed, (QStringList{a, b}));
  EXPECT_EQ(readAll(a), audio());
  EXPECT_EQ(readAll(b), audio());
}

TEST(Mp3TagWriteTest, ProgressAfterEveryFileAndCancelBetweenFiles) {
  TempDir dir;
  const QStringList files{dir.write("a.mp3", audio()), dir.write("b.mp3", audio()), dir.write("c.mp3", audio())};
  std::atomic_bool cancel = false;
  QList<qsizetype> seen;
  vantorim::common::RunHooks hooks;
  hooks.cancel = &cancel;
  // onProgress gets the files done so far and the total after each file; setting cancel at 2 stops
  // the run before c.mp3, which keeps its bytes.
  hooks.onProgress = [&](qsizetype done, qsizetype total) {
    seen << done;
    EXPECT_EQ(total, 3);
    if (done == 2) cancel = true;
  };
  AlbumTags album;
  album.titles = {"1", "2", "3"};
  const TagWriteResult r = writeAlbumTags(files, album, hooks);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(seen, (QList<qsizetype>{1, 2}));
  EXPECT_EQ(readAll(files.at(2)), audio());
}

TEST(Mp3TagWriteTest, CommandLinePatternsNameTheFieldsAndTheSign) {
  struct Case {
    const char* pattern;
    QList<TagField> codes;
    char cutOff;  // 0: refused (or none for one field)
    bool ok;
  } cases[] = {
      {"artist-track-title", {A, K, T}, '-', true},
      {"Album.Year", {L, Y}, '.', true},
      {"title", {T}, 0, true},
      {"artist-title.track", {}, 0, false},   // two signs
      {"artist-artist", {}, 0, false},        // a field twice
      {"artist-name", {}, 0, false},          // no such field
      {"artist-", {}, 0, false},              // empty field
      {"", {}, 0, false},
      {"artist title", {}, 0, false},         // a space is no sign
      {"artist\x01title", {}, 0, false},      // nor a control character
  };
  // A parsed pattern gives the field codes in order and the sign, a null QChar for a one-field
  // pattern; a refused pattern must come with a reason in why.
  for (const Case& c : cases) {
    QString why;
    const auto p = parseNamePattern(QString::fromUtf8(c.pattern), &why);
    ASSERT_EQ(p.has_value(), c.ok) << c.pattern;
    if (!c.ok) {
      EXPECT_FALSE(why.isEmpty()) << c.pattern;
      continue;
    }
    EXPECT_EQ(p->codes, c.codes) << c.pattern;
    EXPECT_EQ(p->cutOff, c.cutOff ? QChar::fromLatin1(c.cutOff) : QChar()) << c.pattern;
  }
}
