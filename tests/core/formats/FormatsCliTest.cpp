/*
 * Runs the command-line tool through runCli for the id3, icons and ord commands, and checks exit
 * codes, file contents on disk and JSON output. The id3 tests write tags into temporary files and
 * read them back with --json. They also check that files not recognised as MPEG audio are refused
 * and left unchanged unless --force is given. The icons test extracts icons from a built PE file
 * and an ICO file into numbered .ico files.
 */
#include "IconFixtures.h"
#include "support/Mp3Fixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vantorim::test;

namespace {

using vantorim::test::CliRun;
const auto cli = vantorim::test::runCli;


QJsonObject json(const CliRun& r) { return r.json(); }

}  // namespace

TEST(FormatsCliTest, Id3SetWritesAndPrints) {
  TempDir dir;
  // MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz).
  const QByteArray audio = vantorim::test::mp3Audio();
  const QString mp3 = dir.write("a.mp3", audio);
  // The title keeps its comma as "Hello, World", while artist, track and genre are still split off
  // as separate pairs. The lowercase genre dance comes back as Dance.
  CliRun r = cli({"id3", "--set", "title=Hello, World,artist=Band,track=4,genre=dance", mp3});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  // The tag is appended to the end of the file and adds exactly 128 bytes.
  EXPECT_EQ(readAll(mp3).size(), audio.size() + 128);
  r = cli({"id3", "--json", mp3});
  const QJsonObject tag = json(r)["files"].toArray()[0].toObject();
  EXPECT_EQ(tag["title"].toString(), "Hello, World");
  EXPECT_EQ(tag["genre"].toString(), "Dance");
  EXPECT_EQ(tag["track"].toString(), "4");
  // An unknown key and a missing file both give exit code 2.
  EXPECT_EQ(cli({"id3", "--set", "colour=red", mp3}).rc, 2);
  EXPECT_EQ(cli({"id3", dir.path("missing.mp3")}).rc, 2);
}

TEST(FormatsCliTest, Id3SetWritesOnlyToMpegAudioUnlessForced) {
  TempDir dir;
  const QByteArray playlist = "#EXTM3U\r\n" + QByteArray("song.mp3\r\n").repeated(20);
  const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(300, 'j');
  const QByteArray v2 = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + vantorim::test::mp3Audio();
  // This file has the same ID3v2 header as v2, but text follows it instead of MPEG frames.
  const QByteArray v2Text = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + QByteArray(300, 'a');
  const QString m3u = dir.write("list.m3u", playlist);
  const QString jpg = dir.write("photo.jpg", jpeg);
  const QString tagged = dir.write("v2.mp3", v2);
  const QString taggedText = dir.write("v2text.mp3", v2Text);
  // The playlist, the JPEG and the ID3v2-plus-text file are each refused with a hint at --force,
  // and the checks below show that all three stay byte for byte unchanged.
  for (const QString& path : {m3u, jpg, taggedText}) {
    const CliRun r = cli({"id3", "--set", "title=x", path});
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.err.contains("--force")) << r.err.toStdString();
  }
  EXPECT_EQ(readAll(m3u), playlist);
  EXPECT_EQ(readAll(jpg), jpeg);
  EXPECT_EQ(readAll(taggedText), v2Text);
  // MPEG frames after an ID3v2 tag count as MPEG audio; --force writes to anything.
  EXPECT_EQ(cli({"id3", "--set", "title=x", tagged}).rc, 0);
  EXPECT_EQ(readAll(tagged).size(), v2.size() + 128);
  EXPECT_EQ(cli({"id3", "--set", "title=x", "--force", m3u}).rc, 0);
  EXPECT_EQ(readAll(m3u).size(), playlist.size() + 128);
  // An ID3v1 tag at its end does not make the playlist audio.
  EXPECT_EQ(cli({"id3", "--set", "title=y", m3u}).rc, 2);
  EXPECT_EQ(cli({"id3", "--set", "title=y", "--force", m3u}).rc, 0);
  // The second forced write replaces the tag in place, so the file is still exactly one tag longer
  // than the playlist.
  EXPECT_EQ(readAll(m3u).size(), playlist.size() + 128);
}

TEST(FormatsCliTest, IconsSavesNumberedFilesAndOrdPrintsTree) {
  TempDir dir;
  const QString exe = dir.write("p.exe", makePeWithIcons({{{iconBitmap(patternImage(32, 32, {0, 0xFFFFFF}))}},
                                                          {{iconBitmap(patternImage(16, 16, {0, 0x000080}))}}}));
  const QString ico = dir.write("i.ico", makeIcoFile({iconBitmap(patternImage(24, 24, {0x123456}))}));
  // Both rounds write into the same folder. The second round adds 3.ico to 5.ico instead of
  // overwriting 0.ico to 2.ico, which leaves six files.
  for (int round = 0; round < 2; ++round) {
    const CliRun r = cli({"icons", "--json", exe, ico, "--ico", dir.path("out")});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(json(r)["count"].toInt(), 3);
  }
  QStringList names = QDir(dir.path("out")).entryList(QDir::Files, QDir::Name);
  names.sort();
  EXPECT_EQ(names.join(','), "0.ico,1.ico,2.ico,3.ico,4.ico,5.ico");
  // An empty ICO file yields no icons and exit code 1.
  EXPECT_EQ(cli({"icons", dir.write("empty.ico", "")}).rc, 1);

  // The third line jumps from depth 1 to depth 3. ord prints the tree read up to that point,
  // indenting two spaces per level, and exits with 2.
  const QString ord = dir.write("t.ord", "Bilder\r\n\t2004\r\n\t\t\tbad\r\n");
  const CliRun r = cli({"ord", ord});
  EXPECT_EQ(r.rc, 2);
  EXPECT_EQ(r.out, "Bilder\n  2004\n");
}
