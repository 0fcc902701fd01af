/*
 * Tests TID3Tag, which reads and writes a 128-byte ID3v1 tag at the end of a file. setFileName
 * loads a tag if one is present, the setters change fields and mark the object modified, and write
 * either appends a tag or overwrites the existing one in place. makeTag builds raw tags with
 * chosen values for bytes 125 and 126 and the genre byte. Further tests cover the genre list,
 * failed writes on short, missing, read-only and invalid input, agreement with the id3v2 tool when
 * it is installed, and checkMpegAudio's recognition of MPEG frames.
 */
#include "core/formats/ID3Tag.h"

#include "support/Mp3Fixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using vantorim::formats::TID3Tag;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

QByteArray audio(int n) { return QByteArray(n, '\xAB'); }

// Cuts text to length and pads it with zero bytes up to that length.
QByteArray field(const QByteArray& text, int length) {
  QByteArray b = text.left(length);
  b.append(QByteArray(length - b.size(), '\0'));
  return b;
}

// The layout is TAG, then 30-byte title, artist and album fields, a 4-byte year and a 28-byte
// comment, followed by bytes 125 and 126 and the genre byte: 3+30+30+30+4+28+3 = 128.
QByteArray makeTag(const QByteArray& title, uint8_t b125, uint8_t b126, uint8_t genre) {
  QByteArray t = "TAG" + field(title, 30) + field("Artist", 30) + field("Album", 30) + field("1999", 4) +
                 field("Comment", 28);
  t.append(char(b125));
  t.append(char(b126));
  t.append(char(genre));
  return t;
}

}  // namespace

TEST(ID3TagTest, ReadsVersion11AndTreatsTrackZeroAsVersion10) {
  TempDir dir;
  struct Case {
    uint8_t b125, b126;
    bool noTrack;
    const char* track;
  } cases[] = {{0, 7, false, "7"}, {0, 0, true, "0"}, {'x', 7, true, "0"}};
  for (const Case& c : cases) {
    const QString path = dir.write(QStringLiteral("a%1%2.mp3").arg(c.b125).arg(c.b126),
                                   audio(300) + makeTag("Song  \t", c.b125, c.b126, 3));
    TID3Tag tag;
    ASSERT_TRUE(tag.setFileName(path));
    EXPECT_TRUE(tag.tagPresent());
    EXPECT_EQ(tag.title(), "Song");
    EXPECT_EQ(tag.artist(), "Artist");
    EXPECT_EQ(tag.year(), "1999");
    EXPECT_EQ(tag.noTrack(), c.noTrack);
    EXPECT_EQ(tag.track(), c.track);
    EXPECT_EQ(tag.genre(), "Dance");
    // tagPosition is the offset where the tag starts, here right after the 300 body bytes.
    EXPECT_EQ(tag.tagPosition(), 300);
    EXPECT_FALSE(tag.modified());
  }
}

TEST(ID3TagTest, NoTagGivesEmptyFieldsAndUnknownGenre) {
  TempDir dir;
  // The sizes fall below, near and above 128 bytes. Without a tag, tagPosition equals the file
  // size, which is where write would append a new tag.
  for (int size : {0, 50, 400}) {
    const QString path = dir.write(QStringLiteral("n%1.mp3").arg(size), audio(size));
    TID3Tag tag;
    ASSERT_TRUE(tag.setFileName(path));
    EXPECT_FALSE(tag.tagPresent());
    EXPECT_EQ(tag.tagPosition(), size);
    EXPECT_EQ(tag.title(), "");
    EXPECT_EQ(tag.track(), "0");
    EXPECT_TRUE(tag.noTrack());
    EXPECT_EQ(tag.genre(), "Unknown");
  }
}

TEST(ID3TagTest, AppendsThenReplacesTagInPlace) {
  TempDir dir;
  const QByteArray body = audio(1000);
  const QString path = dir.write("s.mp3", body);
  TID3Tag tag;
  ASSERT_TRUE(tag.setFileName(path));
  tag.setTitle(QString(30, u'T'));
  tag.setArtist("Someone");
  tag.setGenre("dance");
  tag.setNoTrack(false);
  tag.setTrack("12");
  ASSERT_TRUE(tag.write()) << tag.error().toStdString();
  QByteArray bytes = readAll(path);
  // The expected size is 1000 body bytes plus one 128-byte tag.
  ASSERT_EQ(bytes.size(), 1128);
  EXPECT_EQ(bytes.left(1000), body);
  const QByteArray t = bytes.mid(1000);
  EXPECT_EQ(t.left(3), "TAG");
  EXPECT_EQ(t.mid(3, 30), QByteArray(30, 'T'));  // no terminating zero
  // The 30-character title fills its field with no terminating zero, and the shorter artist is
  // padded with spaces, not with the zeros makeTag uses.
  EXPECT_EQ(t.mid(33, 30), "Someone" + QByteArray(23, ' '));
  // A zero byte 125 followed by the track in byte 126 is the version 1.1 layout. The genre dance
  // is stored as 3.
  EXPECT_EQ(t[125], '\0');
  EXPECT_EQ(uint8_t(t[126]), 12);
  EXPECT_EQ(uint8_t(t[127]), 3);
  // A successful write clears modified.
  EXPECT_FALSE(tag.modified());

  // Read back and write again: the same place, the file keeps its size.
  TID3Tag again;
  ASSERT_TRUE(again.setFileName(path));
  EXPECT_EQ(again.tagPosition(), 1000);
  // A 31-character title is cut to 30 characters. An unknown genre name maps to Unknown, which is
  // stored as byte 255.
  again.setTitle(QString(31, u'x'));
  again.setGenre("No Such Genre");
  EXPECT_EQ(again.genre(), "Unknown");
  ASSERT_TRUE(again.write());
  bytes = readAll(path);
  ASSERT_EQ(bytes.size(), 1128);
  EXPECT_EQ(bytes.mid(1003, 30), QByteArray(30, 'x'));
  EXPECT_EQ(uint8_t(bytes[1127]), 255);
  TID3Tag third;
  ASSERT_TRUE(third.setFileName(path));
  EXPECT_EQ(third.title(), QString(30, u'x'));
  EXPECT_EQ(third.genre(), "Unknown");
  // Track 12 survives the rewrite because it was read from the file and never changed.
  EXPECT_EQ(third.track(), "12");
}

TEST(ID3TagTest, WriteOnlyWhenModifiedAndSettersTrackChanges) {
  TempDir dir;
  const QString path = dir.write("m.mp3", audio(200) + makeTag("Song", 0, 1, 0));
  const QByteArray before = readAll(path);
  TID3Tag tag;
  ASSERT_TRUE(tag.setFileName(path));
  // Setting a field to the value it already has does not mark the tag modified, so write leaves
  // the file untouched.
  tag.setTitle("Song");
  EXPECT_FALSE(tag.modified());
  ASSERT_TRUE(tag.write());
  EXPECT_EQ(readAll(path), before);
  tag.setNoTrack(true);
  EXPECT_TRUE(tag.modified());
}

TEST(ID3TagTest, GenreIndexFoldsAsciiCaseOnly) {
  // genreIndex ignores ASCII case but returns 255 for a name that is not in the list. Index 126
  // lies past the last index, 125, so it names Unknown.
  EXPECT_EQ(TID3Tag::genres().size(), 126);
  EXPECT_EQ(TID3Tag::genreIndex("dance"), 3);
  EXPECT_EQ(TID3Tag::genreIndex("HARD ROCK"), 79);
  EXPECT_EQ(TID3Tag::genreIndex("Dance Hall"), 125);
  EXPECT_EQ(TID3Tag::genreIndex("Polka!"), 255);
  EXPECT_EQ(TID3Tag::genreName(126), "Unknown");
}

TEST(ID3TagTest, ErrorsAreClearAndNothingChanges) {
  TempDir dir;
  const QString tiny = dir.write("tiny.mp3", audio(20));
  TID3Tag tag;
  // A 20-byte file is loaded without complaint, but write refuses it because it is shorter than a
  // tag, and the file keeps its size.
  ASSERT_TRUE(tag.setFileName(tiny));
  tag.setTitle("x");
  EXPECT_FALSE(tag.write());
  EXPECT_TRUE(tag.error().contains("shorter than 128")) << tag.error().toStdString();
  EXPECT_EQ(readAll(tiny).size(), 20);

  TID3Tag bad;
  const QString p = dir.write("bad.mp3", audio(500));
  ASSERT_TRUE(bad.setFileName(p));
  // A track that is not a number makes write fail, and the file keeps its 500 bytes.
  bad.setNoTrack(false);
  bad.setTrack("seven");
  EXPECT_FALSE(bad.write());
  EXPECT_EQ(readAll(p).size(), 500);

  TID3Tag gone;
  const QString vanishing = dir.write("gone.mp3", audio(500));
  ASSERT_TRUE(gone.setFileName(vanishing));
  // The file disappears after loading. write fails instead of creating the file anew.
  QFile::remove(vanishing);
  gone.setTitle("x");
  EXPECT_FALSE(gone.write());
  EXPECT_FALSE(QFile::exists(vanishing));

  const QString ro = dir.write("ro.mp3", audio(500));
  TID3Tag r;
  ASSERT_TRUE(r.setFileName(ro));
  QFile::setPermissions(ro, QFile::ReadOwner);
  r.setTitle("x");
  // If this process can still open the file for writing despite the owner-read-only permission,
  // the read-only case cannot be tested and is skipped.
  if (QFile(ro).open(QIODevice::ReadWrite)) GTEST_SKIP() << "the read-only case needs a user without rights over permissions";
  EXPECT_FALSE(r.write());
  EXPECT_FALSE(r.error().isEmpty());
  EXPECT_EQ(readAll(ro).size(), 500);
}

TEST(ID3TagTest, AgreesWithId3v2Tool) {
  const QString tool = QStandardPaths::findExecutable("id3v2");
  if (tool.isEmpty()) GTEST_SKIP() << "id3v2 is not installed";
  TempDir dir;
  // Written by the tool, read here.
  const QString theirs = dir.write("theirs.mp3", audio(600));
  QProcess p;
  // -1 asks the tool for an ID3v1 tag. The checks below expect genre 17 to read back as Rock.
  p.start(tool, {"-1", "-t", "Their Title", "-a", "Their Artist", "-A", "Album", "-y", "2004", "-T", "5",
                 "-g", "17", theirs});
  ASSERT_TRUE(p.waitForFinished(10000));
  TID3Tag tag;
  ASSERT_TRUE(tag.setFileName(theirs));
  ASSERT_TRUE(tag.tagPresent());
  EXPECT_EQ(tag.title(), "Their Title");
  EXPECT_EQ(tag.artist(), "Their Artist");
  EXPECT_EQ(tag.year(), "2004");
  EXPECT_EQ(tag.track(), "5");
  EXPECT_EQ(tag.genre(), "Rock");

  // Written here, listed by the tool.
  const QString ours = dir.write("ours.mp3", audio(600));
  TID3Tag w;
  ASSERT_TRUE(w.setFileName(ours));
  w.setTitle("Our Title");
  w.setArtist("Our Artist");
  w.setGenre("jazz");
  w.setNoTrack(false);
  w.setTrack("9");
  ASSERT_TRUE(w.write());
  // -l makes the tool list the file's tags. The checks look for each written value and the track
  // line in its output.
  p.start(tool, {"-l", ours});
  ASSERT_TRUE(p.waitForFinished(10000));
  const QString listing = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(listing.contains("Our Title")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("Our Artist")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("Jazz")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("Track: 9")) << listing.toStdString();
}

// Only files whose first frames parse as MPEG audio take a tag: a byte-order
// mark or the letters "ID3" at the start are not enough, nor a tag at the end.
TEST(ID3TagTest, MpegAudioIsRecognisedByItsFirstFramesOnly) {
  using vantorim::test::mpegFrames;
  const QByteArray mpeg2("\xFF\xF3\x80\x00", 4);    // MPEG 2 layer III, 64 kbit/s, 22.05 kHz: 208 bytes
  const QByteArray mpeg25("\xFF\xE3\x18\x00", 4);   // MPEG 2.5 layer III, 8 kbit/s, 8 kHz: 72 bytes
  const QByteArray layer1("\xFF\xFF\x10\x00", 4);   // MPEG 1 layer I, 32 kbit/s, 44.1 kHz: 32 bytes
  const QByteArray padded("\xFF\xFB\x92\x00", 4);   // the 417-byte frame with its padding byte
  const QByteArray id3v2 = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0');
  const QByteArray tag = makeTag("Song", 0, 1, 3);
  QByteArray utf16("\xFF\xFE", 2);
  // After the byte-order mark, each ASCII character is followed by a zero byte, which makes the
  // bytes UTF-16 text.
  for (char c : QByteArray("Artist - Title, a list in UTF-16 text\r\n")) utf16 += QByteArray(1, c) + '\0';
  struct Case {
    const char* what;
    QByteArray bytes;
    bool audio;
  } cases[] = {
      {"three frames", mpegFrames(3), true},
      {"frames after an ID3v2 tag", id3v2 + mpegFrames(3), true},
      {"frames before an ID3v1 tag", mpegFrames(3) + tag, true},
      {"two frames that fill the file", mpegFrames(2), true},
      {"two frames that fill the audio before the tag", mpegFrames(2) + tag, true},
      {"MPEG 2 layer III", mpegFrames(3, mpeg2, 208), true},
      {"MPEG 2.5 layer III", mpegFrames(5, mpeg25, 72), true},
      {"MPEG 1 layer I", mpegFrames(3, layer1, 32), true},
      {"padded frames", mpegFrames(3, padded, 418), true},
      {"one frame, then other data", mpegFrames(1) + QByteArray(1000, 'x'), false},
      {"one frame only", mpegFrames(1), false},
      {"frames one byte apart from their length", mpegFrames(3, QByteArray("\xFF\xFB\x90\x00", 4), 418), false},
      {"frames of another kind follow", mpegFrames(1) + mpegFrames(2, mpeg2, 208), false},
      {"UTF-16 text", utf16, false},
      {"UTF-16 text with an ID3v1 tag", utf16 + tag, false},
      {"a note that begins with ID3", "ID3 tags of the new album: Queen, Innuendo, track 5\n", false},
      {"an ID3v2 tag followed by text", id3v2 + QByteArray(2000, 'x'), false},
      {"an ID3v1 tag alone", QByteArray(500, '\xAB') + tag, false},
      {"an empty file", QByteArray(), false},
  };
  // The cases accept two or more back-to-back frames of one kind, whether they fill the file, end
  // before an ID3v1 tag or follow an ID3v2 tag. They reject a single frame, frames whose spacing
  // is off by one byte, and a change of frame kind.
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    const QString path = dir.write(QStringLiteral("f%1.mp3").arg(n++), c.bytes);
    const vantorim::formats::MpegAudioCheck check = vantorim::formats::checkMpegAudio(path);
    EXPECT_EQ(check.audio, c.audio) << c.what;
    // why is empty exactly when the file counts as audio, and otherwise holds a reason.
    // looksLikeMpegAudio must give the same answer as checkMpegAudio.
    EXPECT_EQ(check.why.isEmpty(), c.audio) << c.what;
    EXPECT_EQ(vantorim::formats::looksLikeMpegAudio(path), c.audio) << c.what;
  }
  // A file that does not exist is not audio.
  EXPECT_FALSE(vantorim::formats::checkMpegAudio(dir.path("missing.mp3")).audio);
}
