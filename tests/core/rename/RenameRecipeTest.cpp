// The rename recipe: one value for every kind of rule and one call that builds
// the names, with the target check and an outcome per item.

#include "core/rename/RenameRecipe.h"
#include "support/Mp3Fixture.h"
#include "support/TestEnvironment.h"
#include "support/TrueTypeFont.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vantorim::rename;
using vantorim::test::TempDir;

namespace {

// Only the owner may write; group and others may read and execute. Each case applies this to the
// library folder and to each library copied into it.
constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther;

// Keeps just the last part of each path, so ".../Bild01.jpg" compares as "Bild01.jpg" whatever
// temporary folder the case runs in.
QStringList namesOf(const vantorim::common::PathList& paths) {
  QStringList names;
  for (qsizetype i = 0; i < paths.size(); ++i) names << QFileInfo(paths.at(i)).fileName();
  return names;
}

// One row per rule kind. The recipe is built from the case's TempDir so library cases can point at
// its "lib" folder. The files are written in the order given, which becomes the list order;
// expected and results follow that order.
struct KindCase {
  const char* what;
  std::function<RenameRecipe(const TempDir&)> recipe;
  std::vector<std::pair<const char*, QByteArray>> files;  // name, bytes; in list order
  QStringList expected;                                   // new names, in list order after the rule
  std::vector<ItemResult> results;
};

// Sets only the general mode and lets the optional callback fill the other parameters; an empty
// callback is skipped, and every other recipe field keeps its default.
RenameRecipe general(GeneralMode mode, const std::function<void(GeneralParams&)>& set = {}) {
  RenameRecipe r;
  r.general.mode = mode;
  if (set) set(r.general);
  return r;
}

}  // namespace

// Every kind of rule builds its names through the one call; the per-item
// outcome tells named, unchanged and failed entries apart.
TEST(RenameRecipe, EveryKindOfRuleBuildsItsNames) {
  using vantorim::test::mp3With;
  // One byte of content for files whose bytes the rule does not need.
  const QByteArray plain("x");
  const KindCase cases[] = {
      {"counter",
       [](const TempDir&) {
         // Numbers follow list order, not name order: "b.jpg" comes first and gets 01. The start
         // value is given as text, and two digits pad 1 to "01"; each file keeps its own
         // extension.
         return general(GeneralMode::NumberIndex, [](GeneralParams& p) {
           p.baseName = "Bild";
           p.digits = 2;
           p.startValue = "1";
         });
       },
       {{"b.jpg", plain}, {"a.png", plain}},
       {"Bild01.jpg", "Bild02.png"},
       {ItemResult::Named, ItemResult::Named}},
      {"case, Latin-1 letters",
       [](const TempDir&) { return general(GeneralMode::Case, [](GeneralParams& p) { p.caseKind = CaseKind::Upper; }); },
       {{"\xc3\xa4pfel.txt", plain}, {"ABC.txt", plain}},
       {"\xc3\x84PFEL.txt", "ABC.txt"},
       {ItemResult::Named, ItemResult::Unchanged}},
      {"replace",
       [](const TempDir&) {
         // "a_b.txt" has its underscore replaced by a space; "ab.txt" has nothing to replace and
         // so counts as Unchanged.
         return general(GeneralMode::Replace, [](GeneralParams& p) {
           p.searchText = "_";
           p.replacement = " ";
         });
       },
       {{"a_b.txt", plain}, {"ab.txt", plain}},
       {"a b.txt", "ab.txt"},
       {ItemResult::Named, ItemResult::Unchanged}},
      {"functions",
       [](const TempDir&) {
         // The expression is passed through as it stands; the expected name shows the outer spaces
         // gone and the number widened to three digits.
         RenameRecipe r;
         r.kind = RuleKind::Functions;
         r.functions = "<N:ZSA3:LFA>";
         return r;
       },
       {{" Track 7 .mp3", plain}},
       {"Track 007.mp3"},
       {ItemResult::Named}},
      {"mp3 form",
       [](const TempDir&) {
         // Title then artist from the tags; the second file's tags are empty, so it keeps "02.mp3"
         // and counts as Unchanged.
         RenameRecipe r;
         r.kind = RuleKind::Mp3;
         r.mp3Form = Mp3NameForm::TitleArtist;
         return r;
       },
       {{"01.mp3", mp3With("Queen", "Innuendo")}, {"02.mp3", mp3With("", "", 0, false)}},
       {"Innuendo - Queen.mp3", "02.mp3"},
       {ItemResult::Named, ItemResult::Unchanged}},
      {"truetype",
       [](const TempDir&) {
         // The font fixture carries one name record, "Sans Bold", which becomes the file name.
         RenameRecipe r;
         r.kind = RuleKind::TrueType;
         return r;
       },
       {{"f1.ttf", vantorim::test::trueTypeFont({{1, 0, 0, 4, "Sans Bold"}})}},
       {"Sans Bold.ttf"},
       {ItemResult::Named}},
      {"library as mode 10",
       [](const TempDir& dir) {
         // The library is reached through the general rule's External mode. The expected name is
         // lower-cased, with the umlaut written out and the extension lowered.
         RenameRecipe r = general(GeneralMode::External);
         r.library = "libumlauts.so";
         r.libraryFolders = QStringList{dir.path("lib")};
         return r;
       },
       {{"Bild \xc3\x84pfel.JPG", plain}},
       {"bild aepfel.jpg"},
       {ItemResult::Named}},
      {"library, bad answer fails its item",
       [](const TempDir& dir) {
         // The library answers badly for "empty.txt", which fails and keeps its name, while
         // "good.txt" is still named. The build is not aborted, and the library error stays None.
         RenameRecipe r;
         r.kind = RuleKind::Library;
         r.library = "libbad.so.1";
         r.libraryFolders = QStringList{dir.path("lib")};
         return r;
       },
       {{"empty.txt", plain}, {"good.txt", plain}},
       {"empty.txt", "ok-good.txt"},
       {ItemResult::Failed, ItemResult::Named}},
      {"taken date, file left alone",
       [](const TempDir&) {
         // A text file has no taken date; with the Leave fallback its name stays and the item is
         // Unchanged.
         return general(GeneralMode::TakenDate, [](GeneralParams& p) { p.taken.fallback = TakenFallback::Leave; });
       },
       {{"notes.txt", plain}},
       {"notes.txt"},
       {ItemResult::Unchanged}},
  };
  // Each case gets a fresh folder, so no name from an earlier case can make a target taken.
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString lib = dir.mkdir("lib");
    QFile::setPermissions(lib, kPrivate);
    // Both libraries are placed in every case, even where the rule does not load them. The macros
    // give the paths of the built libraries.
    for (const auto& [name, built] : {std::pair{"libumlauts.so", VANTORIM_SAMPLE_LIBRARY},
                                      std::pair{"libbad.so.1", VANTORIM_BAD_NAMES_LIBRARY}}) {
      ASSERT_TRUE(QFile::copy(QString::fromUtf8(built), lib + '/' + name));
      QFile::setPermissions(lib + '/' + name, kPrivate);
    }
    QStringList paths;
    for (const auto& [name, bytes] : c.files) paths << dir.write(QString::fromUtf8(name), bytes);
    // Old and new lists start equal; buildNames writes the built names into newPaths, and the
    // third list stays empty.
    NameLists lists{paths, paths, {}};
    const RenameRecipe recipe = c.recipe(dir);
    const RecipeOutcome out = buildNames(recipe, lists);
    // On an abort, the message, function error and open error are printed as numbers or text to
    // show why.
    ASSERT_FALSE(out.aborted()) << int(out.message) << " " << int(out.functionError) << " "
                                << out.openError.toStdString();
    EXPECT_EQ(out.libraryError, LibraryError::None) << out.libraryDetail.toStdString();
    EXPECT_EQ(namesOf(lists.newPaths), c.expected);
    ASSERT_EQ(lists.oldPaths.size(), qsizetype(c.results.size()));
    for (qsizetype i = 0; i < lists.oldPaths.size(); ++i)
      EXPECT_EQ(out.item(i, lists).result, c.results[size_t(i)]) << i;
    // Among these cases, only the MP3 recipe reports that it makes names unique.
    EXPECT_EQ(recipe.makesNamesUnique(), recipe.kind == RuleKind::Mp3);
  }
}

// The taken-date mode says per entry where its name came from.
TEST(RenameRecipe, TakenDateKeepsWhereEachNameCameFrom) {
  // With the Leave fallback the file keeps its name, and the source list records that for its
  // single entry.
  TempDir dir;
  const QString a = dir.write("a.txt", "a");
  NameLists lists{QStringList{a}, QStringList{a}, {}};
  RenameRecipe recipe;
  recipe.general.mode = GeneralMode::TakenDate;
  recipe.general.taken.fallback = TakenFallback::Leave;
  EXPECT_TRUE(recipe.readsFiles());
  const RecipeOutcome out = buildNames(recipe, lists);
  ASSERT_EQ(out.sources.size(), 1);
  EXPECT_EQ(out.sources.first(), NameSource::Left);
}

// A move or copy without a destination is refused for every kind, before a
// file is read, and leaves the lists as they were; each item says why.
TEST(RenameRecipe, RefusedTargetNamesNothing) {
  TempDir dir;
  const QString a = dir.write("a_b.txt", "x");
  const QString b = dir.write("c.mp3", vantorim::test::mp3With("Queen", "Innuendo"));
  // Every kind gets parameters for all kinds, so the refusal can only come from the missing
  // destination.
  for (const RuleKind kind : {RuleKind::General, RuleKind::Functions, RuleKind::Mp3, RuleKind::TrueType,
                              RuleKind::Library}) {
    SCOPED_TRACE(int(kind));
    NameLists lists{QStringList{a, b}, QStringList{a, b}, {}};
    RenameRecipe recipe;
    recipe.kind = kind;
    recipe.general.mode = GeneralMode::Replace;
    recipe.general.searchText = "_";
    recipe.functions = "<N:SZU>";
    recipe.library = "libumlauts.so";
    // A move with an empty destination folder.
    recipe.placement = {TargetMode::Move, QString()};
    const RecipeOutcome out = buildNames(recipe, lists);
    EXPECT_EQ(out.message, Message::NoTargetDirectory);
    EXPECT_TRUE(out.aborted());
    EXPECT_EQ(lists.newPaths, QStringList({a, b}));
    const ItemOutcome item = out.item(0, lists);
    EXPECT_EQ(item.result, ItemResult::Refused);
    EXPECT_EQ(item.message, Message::NoTargetDirectory);
  }
  // With a destination the names go below it.
  NameLists lists{QStringList{a}, QStringList{a}, {}};
  RenameRecipe recipe;
  recipe.general.mode = GeneralMode::Replace;
  recipe.general.searchText = "_";
  // No replacement text is set, so the underscore is removed: "a_b.txt" becomes "to/ab.txt".
  recipe.placement = {TargetMode::Copy, dir.mkdir("to")};
  ASSERT_FALSE(buildNames(recipe, lists).aborted());
  EXPECT_EQ(lists.newPaths.at(0), dir.path("to/ab.txt"));
}

// An option the rule refuses (an expression, a counter that cannot hold the
// files) refuses the whole recipe.
TEST(RenameRecipe, RefusedOptionsNameNothing) {
  TempDir dir;
  const QString a = dir.write("a.txt", "x");
  NameLists lists{QStringList{a}, QStringList{a}, {}};
  RenameRecipe functions;
  functions.kind = RuleKind::Functions;
  functions.functions = "<N:XYZ>";
  // An unknown function in the expression refuses the recipe, and the item reports Refused.
  RecipeOutcome out = buildNames(functions, lists);
  EXPECT_EQ(out.functionError, FunctionError::UnknownFunction);
  EXPECT_EQ(out.item(0, lists).result, ItemResult::Refused);

  // A default recipe with a counter start that is not an integer. The lists come from the refused
  // build above, so newPaths still holds the old path and must stay so.
  RenameRecipe counter;
  counter.general.startValue = "x";
  out = buildNames(counter, lists);
  EXPECT_EQ(out.message, Message::InvalidInteger);
  EXPECT_TRUE(out.aborted());
  EXPECT_EQ(lists.newPaths.at(0), a);
}

// The counter's last number is kept in the caller's state between builds.
TEST(RenameRecipe, CounterStateGoesToTheCaller) {
  TempDir dir;
  const QString a = dir.write("a.txt", "x"), b = dir.write("b.txt", "x");
  NameLists lists{QStringList{a, b}, QStringList{a, b}, {}};
  // The start value 5 numbers the two files 5 and 6; the state keeps the last number used, 6.
  RenameRecipe recipe;
  recipe.general.startValue = "5";
  RuleState state;
  RecipeHooks hooks;
  hooks.state = &state;
  ASSERT_FALSE(buildNames(recipe, lists, hooks).aborted());
  EXPECT_EQ(state.lastNumber, 6);
}

// One case rule: Latin-1 letters for file names, a-z and A-Z only for folder names.
TEST(RenameRecipe, OneCaseRuleForBothLetterRanges) {
  // Each row gives the text, the case kind, the result with Latin-1 letters and the result with
  // a-z and A-Z only. For example, ß, ÿ and × are left alone in both ranges.
  struct Case {
    const char* text;
    CaseKind kind;
    const char* latin1;
    const char* ascii;
  } cases[] = {
      {"\xc3\xa4pfel vom see", CaseKind::Capitalize, "\xc3\x84pfel vom see", "\xc3\xa4pfel vom see"},
      {" stra\xc3\x9f" "e \xc3\xbf", CaseKind::Upper, " STRA\xc3\x9f" "E \xc3\xbf", " STRA\xc3\x9f" "E \xc3\xbf"},
      {"a  b\xc3\xb6 \xc3\xb6x", CaseKind::WordBeginnings, "A  B\xc3\xb6 \xc3\x96x", "A  B\xc3\xb6 \xc3\xb6x"},
      {"\xc3\x84" "Bc", CaseKind::Invert, "\xc3\xa4" "bC", "\xc3\x84" "bC"},
      {"\xc3\x84X\xc3\x97", CaseKind::Lower, "\xc3\xa4x\xc3\x97", "\xc3\x84x\xc3\x97"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(changeCase(text, c.kind), QString::fromUtf8(c.latin1)) << c.text;
    EXPECT_EQ(changeCase(text, c.kind, CaseLetters::Ascii), QString::fromUtf8(c.ascii)) << c.text;
  }
  // With the last argument true, ".txt" is capitalized after its leading dot, giving ".Txt".
  EXPECT_EQ(changeCase(".txt", CaseKind::Capitalize, CaseLetters::Latin1, true), ".Txt");
}
