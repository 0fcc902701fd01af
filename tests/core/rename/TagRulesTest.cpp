// The naming rules of the MP3 and TTF layers on files made in the test, and
// the run that makes equal MP3 names unique.

#include "core/rename/RenameRun.h"
#include "core/rename/TagRules.h"
#include "support/Mp3Fixture.h"
#include "support/TestEnvironment.h"
#include "support/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace vantorim::rename;
using vantorim::test::mp3With;
using vantorim::test::TempDir;

namespace {

// A font with one Macintosh full-name record.
QByteArray makeFont(const QByteArray& fullName) { return vantorim::test::trueTypeFont({{1, 0, 0, 4, fullName}}); }

// Old and new paths start out equal and the third member is left empty, so a rule that names
// nothing leaves newPaths equal to oldPaths, which several tests compare.
NameLists listsOf(const QStringList& paths) { return {paths, paths, {}}; }

}  // namespace

// Each of the four forms is run on three tags: full, without an artist ("Unbekannt" takes its
// place) and without a title (the counter's value takes its place). The last block checks the
// cases that keep their name.
TEST(Mp3NameTest, FourFormsWithBothTitleOnlyAndArtistOnly) {
  // The tag fields are artist, title, track text and a flag. A false flag under a track form gives
  // no name, while TitleArtist still names that tag because it uses no track.
  struct Case {
    Mp3NameForm form;
    Mp3TagFields tag;
    const char* expected;
  } cases[] = {
      {Mp3NameForm::ArtistTitle, {"Queen", "Innuendo", "5", true}, "Queen - Innuendo.mp3"},
      {Mp3NameForm::TitleArtist, {"Queen", "Innuendo", "5", true}, "Innuendo - Queen.mp3"},
      {Mp3NameForm::TrackArtistTitle, {"Queen", "Innuendo", "5", true}, "5 - Queen - Innuendo.mp3"},
      {Mp3NameForm::TrackTitleArtist, {"Queen", "Innuendo", "5", true}, "5 - Innuendo - Queen.mp3"},
      {Mp3NameForm::ArtistTitle, {"", "Innuendo", "5", true}, "Unbekannt - Innuendo.mp3"},
      {Mp3NameForm::TitleArtist, {"", "Innuendo", "5", true}, "Innuendo - Unbekannt.mp3"},
      {Mp3NameForm::TrackArtistTitle, {"", "Innuendo", "5", true}, "5 - Unbekannt - Innuendo.mp3"},
      {Mp3NameForm::TrackTitleArtist, {"", "Innuendo", "5", true}, "5 - Innuendo - Unbekannt.mp3"},
      {Mp3NameForm::ArtistTitle, {"Queen", "", "5", true}, "Queen - 1.mp3"},
      {Mp3NameForm::TitleArtist, {"Queen", "", "5", true}, "1 - Queen.mp3"},
      {Mp3NameForm::TrackArtistTitle, {"Queen", "", "5", true}, "5 - Queen - 1.mp3"},
      {Mp3NameForm::TrackTitleArtist, {"Queen", "", "5", true}, "5 - 1 - Queen.mp3"},
      // Keeps its name: no artist and no title; no track under a track form.
      {Mp3NameForm::ArtistTitle, {"", "", "5", true}, ""},
      {Mp3NameForm::TrackArtistTitle, {"Queen", "Innuendo", "0", false}, ""},
      {Mp3NameForm::TrackTitleArtist, {"Queen", "Innuendo", "0", false}, ""},
      {Mp3NameForm::TitleArtist, {"Queen", "Innuendo", "0", false}, "Innuendo - Queen.mp3"},
  };
  for (const Case& c : cases) {
    // The counter is declared inside the loop, so every case starts from zero. Each title-only
    // case therefore expects "1" where the title would stand.
    int counter = 0;
    // The streamed form number and artist/title show which row of the table failed.
    EXPECT_EQ(mp3NameFor(c.form, c.tag, counter), QString::fromUtf8(c.expected))
        << int(c.form) << " " << c.tag.artist.toStdString() << "/" << c.tag.title.toStdString();
  }
  int counter = 0;
  // The fourth argument replaces the default placeholder for a missing artist, here "Unknown"
  // instead of "Unbekannt".
  EXPECT_EQ(mp3NameFor(Mp3NameForm::ArtistTitle, {"", "T", "", false}, counter, "Unknown"), "Unknown - T.mp3");
  // The counter stays at zero because the title is present; only title-less names draw a number
  // from it.
  EXPECT_EQ(counter, 0);
}

TEST(Mp3NameTest, CleaningRemovesSpecialCharactersFromTheNameOnly) {
  // The slash of the artist is dropped, but every dot stays, including the double dot before the
  // extension.
  EXPECT_EQ(cleanTagFileName("AC/DC - T.N.T..mp3"), "ACDC - T.N.T..mp3");
  // Each of the characters * ? | < > = " and : is removed.
  EXPECT_EQ(cleanTagFileName("a*b?c|d<e>f=g\"h:i.mp3"), "abcdefghi.mp3");
}

TEST(Mp3RuleTest, RenamesAfterTagsCountsArtistOnlyAndKeepsOthers) {
  TempDir dir;
  // The trailing slash lets expected paths be built by plain concatenation.
  const QString f = dir.mkdir("music") + '/';
  QStringList paths = {
      dir.write("music/a.mp3", mp3With("AC/DC", "T.N.T.")),
      dir.write("music/b.mp3", mp3With("Solo", {})),
      dir.write("music/c.mp+", mp3With({}, "Only Title")),
      dir.write("music/d.mp3", mp3With("Solo", {})),
      dir.write("music/e.mp3", mp3With({}, {}, 0, false)),
      dir.write("music/f.mp3", mp3With("Solo", {})),
      f + "missing.mp3",
  };
  NameLists lists = listsOf(paths);
  // An empty Placement keeps every new name in its file's own folder. The rule only fills
  // newPaths; no file is moved yet.
  const TagRuleOutcome outcome = applyMp3Rule(Mp3NameForm::ArtistTitle, {}, lists);
  ASSERT_TRUE(outcome.ok());
  // The five are a, b, c, d and f. The empty tag of e and the file that does not exist keep their
  // names and are not counted.
  EXPECT_EQ(outcome.renamed, 5);
  // One counter runs through the whole call: the artist-only files b, d and f take 1, 2 and 3 in
  // list order, and e between them draws no number. c.mp+ comes out with ".mp3".
  EXPECT_EQ(lists.newPaths, (QStringList{f + "ACDC - T.N.T..mp3", f + "Solo - 1.mp3", f + "Unbekannt - Only Title.mp3",
                                         f + "Solo - 2.mp3", f + "e.mp3", f + "Solo - 3.mp3", f + "missing.mp3"}));

  // The track forms name only version 1.1 tags.
  NameLists tracked = listsOf({dir.write("music/g.mp3", mp3With("Queen", "Innuendo", 5)), paths.at(0)});
  // a.mp3 is still at its old path because the earlier call only computed names. Its tag is read
  // again and yields no name under a track form.
  applyMp3Rule(Mp3NameForm::TrackArtistTitle, {}, tracked);
  EXPECT_EQ(tracked.newPaths, (QStringList{f + "5 - Queen - Innuendo.mp3", paths.at(0)}));
}

TEST(Mp3RuleTest, MoveGoesBelowTheDestinationAndAMissingOneStopsTheRule) {
  TempDir dir;
  const QString dest = dir.mkdir("dest");
  NameLists lists = listsOf({dir.write("a.mp3", mp3With("Queen", "Innuendo"))});
  // Moving with an empty destination is refused with NoTargetDirectory.
  EXPECT_EQ(applyMp3Rule(Mp3NameForm::ArtistTitle, {TargetMode::Move, {}}, lists).targetMessage,
            Message::NoTargetDirectory);
  // The refusal fills in no names.
  EXPECT_EQ(lists.newPaths, lists.oldPaths);
  // The same lists are used again, now with a real destination.
  ASSERT_TRUE(applyMp3Rule(Mp3NameForm::ArtistTitle, {TargetMode::Move, dest}, lists).ok());
  // The destination has no trailing slash, so the rule adds the separator before the new name.
  EXPECT_EQ(lists.newPaths.first(), dest + "/Queen - Innuendo.mp3");
}

TEST(Mp3RuleTest, TheRunGivesEqualNamesUnderscoreNumbers) {
  TempDir dir;
  const QString f = dir.mkdir("m") + '/';
  // The file already holding the tag name forces both renamed files onto suffixed names.
  dir.write("m/Queen - Innuendo.mp3", "taken");
  NameLists lists = listsOf({dir.write("m/1.mp3", mp3With("Queen", "Innuendo")),
                             dir.write("m/2.mp3", mp3With("Queen", "Innuendo"))});
  // The rule gives both files the same new name "Queen - Innuendo.mp3"; the numbering comes only
  // from the run below.
  ASSERT_TRUE(applyMp3Rule(Mp3NameForm::ArtistTitle, {}, lists).ok());
  RunRequest run = runRequestFor(lists, {}, dir.path("log.txt"));
  // With this flag set, the run gives the equal targets _1 and _2 instead of refusing the second.
  run.makeNamesUnique = true;
  const RunResult r = runRename(run);
  EXPECT_EQ(r.done, 2);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(f + "Queen - Innuendo_1.mp3"));
  EXPECT_TRUE(QFileInfo::exists(f + "Queen - Innuendo_2.mp3"));
  // The unchanged content shows that the file that was already there was neither overwritten nor
  // renamed.
  EXPECT_EQ(vantorim::test::readAll(f + "Queen - Innuendo.mp3"), "taken");
}

// The full name replaces the upper-case name and the extension comes out as ".ttf". A font with an
// empty full name keeps its name. The text file is never read as a font, although it holds
// "Arial".
TEST(TtfRuleTest, FullNamePlusTtfAndFontsWithoutNameKeepTheirs) {
  TempDir dir;
  const QString f = dir.mkdir("fonts") + '/';
  NameLists lists = listsOf({dir.write("fonts/ARIAL.TTF", makeFont("Arial")),
                             dir.write("fonts/empty.ttf", makeFont("")),
                             dir.write("fonts/notes.txt", "Arial")});
  const TagRuleOutcome outcome = applyTtfRule({}, lists);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.renamed, 1);
  EXPECT_EQ(lists.newPaths, (QStringList{f + "Arial.ttf", f + "empty.ttf", f + "notes.txt"}));
}

TEST(TtfRuleTest, AFontThatCannotBeOpenedStopsBeforeAnyChange) {
  TempDir dir;
  // gone.ttf does not exist. Unlike the missing MP3 above, which only kept its name, this makes
  // the whole rule fail.
  NameLists lists = listsOf({dir.write("a.ttf", makeFont("Alpha")), dir.path("gone.ttf")});
  const TagRuleOutcome outcome = applyTtfRule({}, lists);
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.openError.isEmpty());
  // Even a.ttf, which could be read, gets no new name: the rule fills nothing once any font fails
  // to open.
  EXPECT_EQ(lists.newPaths, lists.oldPaths);
}

TEST(TagRulesCli, Mp3AndTtfRenameWithUniqueNamesAndUndo) {
  TempDir dir;
  const QString f = dir.mkdir("m") + '/';
  dir.write("m/x.mp3", mp3With("AC/DC", "T.N.T."));
  dir.write("m/y.mp3", mp3With("AC/DC", "T.N.T."));
  dir.write("m/z.ttf", makeFont("Zeta Bold"));
  const QString log = dir.path("log.txt");
  using vantorim::test::runCli;
  // Two files with one tag appear in the preview under distinct names, so the command line numbers
  // equal names by itself.
  const auto preview = runCli({"rename", "--mp3", "artist-title", "--preview", f + "x.mp3", f + "y.mp3"});
  EXPECT_EQ(preview.rc, 0) << preview.err.toStdString();
  EXPECT_TRUE(preview.out.contains("ACDC - T.N.T..mp3")) << preview.out.toStdString();
  EXPECT_TRUE(preview.out.contains("ACDC - T.N.T._1.mp3")) << preview.out.toStdString();

  // An unknown form name gives exit code 2.
  EXPECT_EQ(runCli({"rename", "--mp3", "no-such-form", f + "x.mp3"}).rc, 2);
  // Asking for both rules at once is rejected with a nonzero code.
  EXPECT_NE(runCli({"rename", "--mp3", "artist-title", "--ttf", f + "x.mp3"}).rc, 0);

  const auto run = runCli({"rename", "--log", log, "--mp3", "artist-title", f + "x.mp3", f + "y.mp3"});
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(f + "ACDC - T.N.T..mp3"));
  EXPECT_TRUE(QFileInfo::exists(f + "ACDC - T.N.T._1.mp3"));
  // The undo reads the same log and brings back x.mp3 and y.mp3.
  EXPECT_EQ(runCli({"rename", "--log", log, "--undo"}).rc, 0);
  EXPECT_TRUE(QFileInfo::exists(f + "x.mp3"));
  EXPECT_TRUE(QFileInfo::exists(f + "y.mp3"));

  // The log path is reused after the undo for the font run.
  const auto fonts = runCli({"rename", "--log", log, "--ttf", f + "z.ttf"});
  EXPECT_EQ(fonts.rc, 0) << fonts.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(f + "Zeta Bold.ttf"));
}
