// Sorting MP3 files into artist folders on files made in the test, and its undo.

#include "core/fileops/ArtistSort.h"
#include "core/formats/ID3Tag.h"
#include "core/rename/TagRules.h"
#include "support/Mp3Fixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantorim;
using namespace vantorim::fileops;
using vantorim::test::mp3With;
using vantorim::test::readAll;
using vantorim::test::TempDir;

// Path separators, ?, * and line breaks are dropped and outer spaces are trimmed. ".", ".." and
// "/" become empty, which names no folder, while non-ASCII letters are kept.
TEST(ArtistSort, FolderNamesCannotLeaveTheTarget) {
  struct Case {
    const char* artist;
    const char* folder;
  } cases[] = {{"Queen", "Queen"}, {"AC/DC", "ACDC"},   {"  Spaced  ", "Spaced"}, {"..", ""},
               {".", ""},          {"/", ""},          {"a\nb", "ab"},           {"Who?*", "Who"},
               {"", ""},           {"Motörhead", "Motörhead"}};
  for (const Case& c : cases)
    EXPECT_EQ(artistFolderName(QString::fromUtf8(c.artist)), QString::fromUtf8(c.folder)) << c.artist;
}

TEST(ArtistSort, PlanSkipsFilesWithoutArtistAndKeepsTheOrder) {
  TempDir dir;
  const QString a = dir.write("in/a.mp3", mp3With("Queen", "Innuendo"));
  const QString b = dir.write("in/b.mp3", mp3With({}, "Title only"));
  const QString c = dir.write("in/c.mp3", mp3With("AC/DC", {}));
  const QString d = dir.write("in/d.mp3", mp3With({}, {}, 0, false));
  const QString e = dir.write("in/e.mp3", mp3With("Queen", "Headlong", 2));
  // Only a, c and e get targets, in input order, each as out/<artist folder>/<original name>;
  // files with the same artist share one folder.
  const ArtistSortPlan p = planArtistSort({a, b, c, d, e, dir.path("in/gone.mp3")}, dir.path("out"));
  ASSERT_EQ(p.plan.items.size(), 3);
  EXPECT_EQ(p.plan.items[0].target, dir.path("out/Queen/a.mp3"));
  EXPECT_EQ(p.plan.items[1].target, dir.path("out/ACDC/c.mp3"));
  EXPECT_EQ(p.plan.items[2].target, dir.path("out/Queen/e.mp3"));
  // The files with no artist are b, which has only a title, d, which has no tag, and the vanished
  // gone.mp3.
  EXPECT_EQ(p.withoutArtist, 3);  // title only, no tag, vanished
}

TEST(ArtistSort, MovesNeverReplaceAndUndoRemovesOnlyTheCreatedEmptyFolders) {
  TempDir dir;
  const QString out = dir.mkdir("out");
  dir.write("out/Queen/a.mp3", "already there");  // a folder the sort did not create, and a taken name
  const QString a = dir.write("in/a.mp3", mp3With("Queen", "Innuendo"));
  const QString b = dir.write("in/b.mp3", mp3With("Nirvana", "Lithium"));
  const QString c = dir.write("in/c.mp3", mp3With("Nirvana", "Polly"));
  const QString keep = dir.write("in/keep.mp3", mp3With({}, {}, 0, false));
  const QByteArray aBytes = readAll(a);
  const QString log = dir.path("Protokoll.txt");

  const ArtistSortPlan plan = planArtistSort({a, b, c, keep}, out);
  // The second argument false asks for moves; the copy test below passes true.
  const SortOutcome r = runSort(plan.plan, false, log, {});
  EXPECT_EQ(r.done, 3);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_TRUE(r.logWritten);
  EXPECT_EQ(readAll(dir.path("out/Queen/a.mp3")), "already there");
  // The taken name gets a _1 suffix, and the file already there is left as it was.
  EXPECT_EQ(readAll(dir.path("out/Queen/a_1.mp3")), aBytes);
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/Nirvana/b.mp3")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/Nirvana/c.mp3")));
  // keep.mp3 has no tag, so it stays in place.
  EXPECT_TRUE(QFileInfo::exists(keep));
  // The log: old path, new path per moved file, in the order of the run.
  const QList<QByteArray> lines = readAll(log).split('\n');
  // Each moved file writes two lines, so three moves need at least six lines.
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0].trimmed(), a.toUtf8());
  EXPECT_EQ(lines[1].trimmed(), dir.path("out/Queen/a_1.mp3").toUtf8());
  EXPECT_EQ(lines[2].trimmed(), b.toUtf8());

  dir.write("out/Nirvana/notes.txt", "left by the user");  // keeps the Nirvana folder
  // undoSort reads the log, moves each file back and counts the folders it removes.
  const SortUndoOutcome u = undoSort(log);
  EXPECT_EQ(u.moves.restored, 3);
  EXPECT_EQ(u.moves.failed, 0);
  EXPECT_EQ(readAll(a), aBytes);
  EXPECT_TRUE(QFileInfo::exists(b));
  EXPECT_TRUE(QFileInfo::exists(c));
  EXPECT_EQ(readAll(dir.path("out/Queen/a.mp3")), "already there");
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/Queen")));      // existed before the sort
  EXPECT_TRUE(QFileInfo::exists(dir.path("out/Nirvana")));    // not empty
  EXPECT_EQ(u.foldersRemoved, 0);

  // Without the stray file the created folder goes.
  const ArtistSortPlan again = planArtistSort({c}, out);
  QFile::remove(dir.path("out/Nirvana/notes.txt"));
  QDir().rmdir(dir.path("out/Nirvana"));
  ASSERT_EQ(runSort(again.plan, false, log, {}).done, 1);
  EXPECT_EQ(undoSort(log).foldersRemoved, 1);
  EXPECT_FALSE(QFileInfo::exists(dir.path("out/Nirvana")));
  EXPECT_TRUE(QFileInfo::exists(c));
}

TEST(ArtistSort, CopiesLeaveTheSourcesAndAnEmptyLog) {
  TempDir dir;
  const QString a = dir.write("in/a.mp3", mp3With("Queen", "Innuendo"));
  const QString log = dir.write("Protokoll.txt", (dir.path("x") + "\r\n" + dir.path("y") + "\r\n").toUtf8());
  // In copy mode the source stays and the copy is byte-identical. The existing log content is
  // replaced by an empty log.
  const SortOutcome r = runSort(planArtistSort({a}, dir.path("out")).plan, true, log, {});
  EXPECT_EQ(r.done, 1);
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_EQ(readAll(dir.path("out/Queen/a.mp3")), readAll(a));
  EXPECT_TRUE(readAll(log).isEmpty());
}

TEST(ArtistSort, ARealEncodedMp3IsSortedAfterItsTag) {
  TempDir dir;
  const QString song = dir.path("lame.mp3");
  // The file is encoded by an external encoder; without it the test is skipped.
  if (!vantorim::test::encodeWithLame(song)) GTEST_SKIP() << "lame is not installed";
  const QByteArray audio = readAll(song);
  ASSERT_TRUE(formats::looksLikeMpegAudio(song));
  formats::TID3Tag tag;
  ASSERT_TRUE(tag.setFileName(song));
  // A present tag is taken as the last 128 bytes, so only the bytes before it are compared after
  // the tag is written.
  const qsizetype audioEnd = tag.tagPresent() ? audio.size() - 128 : audio.size();
  tag.setArtist("Encoder");
  tag.setTitle("Silence");
  ASSERT_TRUE(tag.write());
  EXPECT_EQ(readAll(song).left(audioEnd), audio.left(audioEnd));
  // The naming rule reads the same tag.
  rename::NameLists names{{song}, {song}, {}};
  ASSERT_TRUE(rename::applyMp3Rule(rename::Mp3NameForm::TitleArtist, {}, names).ok());
  // The TitleArtist form names the file "<title> - <artist>.mp3" from the tag written above.
  EXPECT_EQ(names.newPaths.first(), dir.path("Silence - Encoder.mp3"));
  const SortOutcome r = runSort(planArtistSort({song}, dir.path("out")).plan, false, dir.path("log.txt"), {});
  EXPECT_EQ(r.done, 1);
  // The file lands in the folder of the artist written into its tag, with its audio bytes
  // unchanged.
  EXPECT_EQ(readAll(dir.path("out/Encoder/lame.mp3")).left(audioEnd), audio.left(audioEnd));
}
