// The calculation functions: parsing, the seven functions, refusals.

#include "core/rename/NameFunctions.h"
#include "core/rename/NameText.h"

#include <gtest/gtest.h>

using namespace vantorim::rename;

namespace {

// One table row: the expression is parsed, then applied to the name without extension. A refusal
// row names its error instead, and its `expected` text is never read. Because `error` defaults to
// None, rows that should succeed give only three fields.
struct FunctionCase {
  const char* expression;
  const char* name;      // name without extension
  const char* expected;  // ignored when `error` is not None
  FunctionError error = FunctionError::None;
};

class FunctionTable : public ::testing::TestWithParam<FunctionCase> {};

// The parse result is checked with ASSERT, so a row with an unexpected refusal stops before it is
// applied. applyFunctions runs only when the parse is ok, so refusal rows never reach it.
TEST_P(FunctionTable, AppliesOrRefuses) {
  const FunctionCase& c = GetParam();
  const ParsedFunctions parsed = parseFunctions(QString::fromUtf8(c.expression));
  ASSERT_EQ(parsed.error, c.error) << c.expression;
  if (parsed.ok()) {
    EXPECT_EQ(applyFunctions(parsed.functions, QString::fromUtf8(c.name)).toStdString(), std::string(c.expected))
        << c.expression;
  }
}

// Rows to note: "<N:ZSA258>" pads "x1" to "x01", because 258 modulo 256 is 2 places. "prefix
// ignored:ZSA2>" shows that text before the first ':' is not checked. "<N>:ZSA3" is MissingClose
// because the '>' comes before the function. The last row shows that a valid function ahead of a
// bad one does not keep the parse from being refused. "<N:ZSA 3>" refuses a space before the
// places, while LVZ accepts spaces before its letter.
INSTANTIATE_TEST_SUITE_P(
    Functions, FunctionTable,
    ::testing::Values(
        FunctionCase{"<N:ZSA3>", "Bild7-12", "Bild007-012"},
        FunctionCase{"<N:ZSA2>", "CD1 Track 5", "CD01 Track 05"},
        FunctionCase{"<N:ZSA2>", "a12345b", "a12345b"},         // longer runs stay
        FunctionCase{"<N:ZSA258>", "x1", "x01"},                // modulo 256
        FunctionCase{"<N:zsa0>", "x1", "x1"},
        FunctionCase{"<N:SZU:LVG>", "ÄrgerÜber", "Aerger Ueber"},
        FunctionCase{"<N:SZU>", "ÖlÄöüßÜä", "OelAeoeuessUeae"},
        FunctionCase{"<N:LVZ B>", "ABCBA", "A BC BA"},
        FunctionCase{"<N:LVZB>", "ABCBA", "A BC BA"},
        FunctionCase{"<N:LVZB>", "BAB", "BA B"},                // not before the first character
        FunctionCase{"<N:LVG>", "MeinFotoAlbum", "Mein Foto Album"},
        FunctionCase{"<N:LVG>", "Mein Foto", "Mein  Foto"},     // a second space
        FunctionCase{"<N:sze>", "a!b\"c$d%e&f(g)h*i+j,k/l;m<n=o>p?q[r\\s]t^u`v|w§x°y´zÄÖÜßäöü#-._~",
                     "abcdefghijklmnopqrstuvwxyz#-._~"},
        FunctionCase{"<N:SZE>", "Grüße", "Gre"},
        FunctionCase{"<N:LFA>", "  mid dle  ", "mid dle"},
        FunctionCase{"<N:LFA>", "\tx ", "\tx"},                 // spaces only
        FunctionCase{"<N:ZED ;_>", "a b  c", "a_b__c"},
        FunctionCase{"<N:ZEDab;>", "xabyab", "xy"},             // empty replacement
        FunctionCase{"<N:ZEDa;aa>", "aXa", "aaXaa"},            // no rescanning of inserted text
        FunctionCase{"<N:ZEDx;y;z>", "x", "y;z"},               // split at the first ';'
        FunctionCase{"prefix ignored:ZSA2>", "1", "01"},
        FunctionCase{"<N:ZSA2:ZED0;o>", "7", "o7"},             // in order
        FunctionCase{"<N>", "x", "", FunctionError::NoFunction},
        FunctionCase{"", "x", "", FunctionError::NoFunction},
        FunctionCase{"<N:ZSA3", "x", "", FunctionError::MissingClose},
        FunctionCase{"<N>:ZSA3", "x", "", FunctionError::MissingClose},
        FunctionCase{"<N:ZSAx>", "x", "", FunctionError::InvalidPlaces},
        FunctionCase{"<N:ZSA 3>", "x", "", FunctionError::InvalidPlaces},
        FunctionCase{"<N:ZSA>", "x", "", FunctionError::InvalidInteger},
        FunctionCase{"<N:ZSA99999999999>", "x", "", FunctionError::InvalidInteger},
        FunctionCase{"<N:LVZ->", "x", "", FunctionError::InvalidLetter},
        FunctionCase{"<N:LVZb>", "x", "", FunctionError::InvalidLetter},
        FunctionCase{"<N:LVZ>", "x", "", FunctionError::InvalidLetter},
        FunctionCase{"<N:ZED;x>", "x", "", FunctionError::EmptySearch},
        FunctionCase{"<N:ZEDab>", "x", "", FunctionError::NoSeparator},
        FunctionCase{"<N:XYZ>", "x", "", FunctionError::UnknownFunction},
        FunctionCase{"<N:ZSA2:LVZ->", "x", "", FunctionError::InvalidLetter}  // a later refusal stops all
        ));

// QList::value returns a default entry when the list is empty, so a failed parse makes the
// comparison fail instead of reading out of range. Spaces with no letter after them are refused as
// InvalidLetter.
TEST(NameFunctions, LetterMayFollowSpaces) {
  EXPECT_EQ(parseFunctions("<N:LVZ  C>").functions.value(0).letter, QChar(u'C'));
  EXPECT_EQ(parseFunctions("<N:LVZ  >").error, FunctionError::InvalidLetter);
}

// A single empty ZED search refuses the whole expression, even when the other functions are valid.
// With five valid functions, none of them adds text to an empty name.
TEST(NameFunctions, EmptyNameStaysEmpty) {
  const ParsedFunctions p = parseFunctions("<N:ZSA3:ZED;x:SZU>");
  EXPECT_EQ(p.error, FunctionError::EmptySearch);
  const ParsedFunctions q = parseFunctions("<N:ZSA3:ZEDa;b:SZU:LVG:LFA>");
  ASSERT_TRUE(q.ok());
  EXPECT_EQ(applyFunctions(q.functions, ""), "");
}

TEST(NameFunctions, RuleKeepsExtensionAndFolder) {
  // NameLists takes two path lists and a third field, left empty here; only newPaths is checked
  // afterwards.
  NameLists lists{{"/d/Bild7-12.jpg", "/d/sub/.hidden"}, {"/d/Bild7-12.jpg", "/d/sub/.hidden"}, {}};
  // Only "Bild7-12" reaches the functions, so the ".jpg" dot is never replaced by ZED.;_.
  // "/d/sub/.hidden" comes out unchanged, so its leading dot is not handed to ZED either.
  const FunctionOutcome out = applyFunctionRule("<N:ZSA3:ZED.;_>", {}, lists);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(lists.newPaths, QStringList({"/d/Bild007-012.jpg", "/d/sub/.hidden"}));
}

// The third field "/r/" is cut from the front of the old path, and the rest, "a/x1.txt", is placed
// under the destination "/t". ZSA2 changes only the name, giving "/t/a/x01.txt".
TEST(NameFunctions, RuleMovesBelowTheDestination) {
  NameLists lists{{"/r/a/x1.txt"}, {"/r/a/x1.txt"}, "/r/"};
  const FunctionOutcome out = applyFunctionRule("<N:ZSA2>", {TargetMode::Move, "/t"}, lists);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(lists.newPaths, QStringList({"/t/a/x01.txt"}));
}

// A refused expression leaves newPaths as it was. A Copy target with an empty destination is
// reported through targetMessage, not through error.
TEST(NameFunctions, RefusalLeavesTheListsAlone) {
  NameLists lists{{"/d/a1.txt"}, {"/d/a1.txt"}, {}};
  FunctionOutcome out = applyFunctionRule("<N:ZSA2:LVZ->", {}, lists);
  EXPECT_EQ(out.error, FunctionError::InvalidLetter);
  EXPECT_EQ(lists.newPaths, QStringList({"/d/a1.txt"}));
  out = applyFunctionRule("<N:ZSA2>", {TargetMode::Copy, ""}, lists);
  EXPECT_EQ(out.targetMessage, Message::NoTargetDirectory);
}

// The argument goes in single quotes even when it is empty. Unknown function names are set in
// double quotes. NoFunction is called without an argument.
TEST(NameFunctions, MessagesQuoteTheirArgument) {
  EXPECT_EQ(functionMessageText(FunctionError::InvalidInteger, ""), "'' is not a valid integer value");
  EXPECT_EQ(functionMessageText(FunctionError::UnknownFunction, "XYZ"), "Unknown function \"XYZ\" !");
  EXPECT_EQ(functionMessageText(FunctionError::NoFunction), "You haven`t selected a renaming function yet !");
}

// The number is a row of functionListLines, whose 11 rows begin with a heading. Row 0 and row 11
// return the expression unchanged. Each other row appends ':' and its code before the closing '>'.
// The placeholder ("x", "?") is left for the user to edit.
TEST(NameFunctions, DoubleClickAddsCodes) {
  QString e = "<N>";
  e = addFunctionToExpression(e, 1);
  EXPECT_EQ(e, "<N:ZSAx>");
  e = addFunctionToExpression(e, 5);
  EXPECT_EQ(e, "<N:ZSAx:SZE>");
  EXPECT_EQ(addFunctionToExpression(e, 0), e);   // heading
  EXPECT_EQ(addFunctionToExpression(e, 11), e);  // past the end
  EXPECT_EQ(addFunctionToExpression(e, 10), "<N:ZSAx:SZE:LVZ?>");
  EXPECT_EQ(functionListLines().size(), 11);
}

}  // namespace
