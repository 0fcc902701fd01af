// Folder renaming: the five rules, gathering, and runs with undo on real trees.

#include "core/folders/FolderRename.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vantorim::folders;
using vantorim::rename::CaseKind;
using vantorim::rename::Side;
using vantorim::test::TempDir;

namespace {

QStringList tree(const QString& root) {
  QStringList out;
  for (const QString& p : gatherFolderTree(root).folders) out << p.mid(root.size() + 1);
  return out;
}

}  // namespace

// Each case runs one name through newFolderName with one rule's parameters and compares the result
// byte for byte; the expected strings fix the counting conventions that the helpers below only set
// up.
TEST(FolderRename, Rules) {
  struct Case {
    const char* name;
    FolderRenameParams params;
    const char* expected;
  };
  // The rule is left at its default, and the first case expects a replacement, so the default
  // behaves as Replace here; matching is case-sensitive, so only the lowercase "ur" of the second
  // word becomes "UR".
  FolderRenameParams replace;
  replace.search = "ur";
  replace.replacement = "UR";
  // Inserts "_x" at a character position counted from the chosen side: on "Bilder", position 2
  // from the start lands after "Bi", and position 2 from the end lands before "er"; a position
  // beyond the length clamps to the far end in either direction.
  const auto insert = [](int pos, Side side) {
    FolderRenameParams p;
    p.rule = FolderRule::Insert;
    p.insertText = "_x";
    p.insertPosition = pos;
    p.insertSide = side;
    return p;
  };
  // Positions are 1-based: cut(2, 1, FromStart) removes characters 1 and 2 ("Bi"), and cut(2, 5,
  // FromStart) removes 5 and 6 ("er"); from the end, position 2 is "e" and the run goes toward the
  // end, so it also removes "er"; a run that would pass the last character leaves the name
  // unchanged.
  const auto cut = [](int count, int pos, Side side) {
    FolderRenameParams p;
    p.rule = FolderRule::Cut;
    p.cutCount = count;
    p.cutPosition = pos;
    p.cutSide = side;
    return p;
  };
  // The case kinds differ as follows: Capitalize raises only the first character, WordBeginnings
  // raises the character after every space and keeps double spaces, Upper and Lower touch only a-z
  // so other letters keep their case, and Invert flips each letter.
  const auto casing = [](CaseKind kind) {
    FolderRenameParams p;
    p.rule = FolderRule::Case;
    p.caseKind = kind;
    return p;
  };
  // shortenTo is the length that is kept, and the side is the one characters are taken from: 4
  // from the start of "Bilder" keeps "lder", 4 from the end keeps "Bild", a length at or above 6
  // keeps the name, and 0 leaves an empty name.
  const auto shorten = [](int n, Side side) {
    FolderRenameParams p;
    p.rule = FolderRule::Shorten;
    p.shortenTo = n;
    p.shortenSide = side;
    return p;
  };
  const Case cases[] = {
      {"Urlaub urlaub", replace, "Urlaub URlaub"},
      {"Bilder", insert(2, Side::FromStart), "Bi_xlder"},
      {"Bilder", insert(2, Side::FromEnd), "Bild_xer"},
      {"Bilder", insert(6, Side::FromStart), "Bilder_x"},
      {"Bilder", insert(10, Side::FromStart), "Bilder_x"},  // past the end: appended
      {"Bilder", insert(10, Side::FromEnd), "_xBilder"},
      {"Bilder", cut(2, 1, Side::FromStart), "lder"},
      {"Bilder", cut(2, 5, Side::FromStart), "Bild"},
      {"Bilder", cut(3, 5, Side::FromStart), "Bilder"},    // not enough characters
      {"Bilder", cut(2, 2, Side::FromEnd), "Bild"},
      {"Bilder", cut(3, 2, Side::FromEnd), "Bilder"},
      {"bilder vom see", casing(CaseKind::Capitalize), "Bilder vom see"},
      {"bilder vom  see", casing(CaseKind::WordBeginnings), "Bilder Vom  See"},
      {"bilder \xc3\xa4x", casing(CaseKind::Upper), "BILDER \xc3\xa4X"},     // a-z only
      {"BILDER \xc3\x84X", casing(CaseKind::Lower), "bilder \xc3\x84x"},
      {"Bilder", casing(CaseKind::Invert), "bILDER"},
      {"Bilder", shorten(4, Side::FromStart), "lder"},
      {"Bilder", shorten(4, Side::FromEnd), "Bild"},
      {"Bilder", shorten(6, Side::FromEnd), "Bilder"},
      {"Bilder", shorten(9, Side::FromEnd), "Bilder"},
      {"Bilder", shorten(0, Side::FromEnd), ""},
  };
  // The source name is streamed into the failure message so that a failing row can be identified.
  for (const Case& c : cases)
    EXPECT_EQ(newFolderName(QString::fromUtf8(c.name), c.params), QString::fromUtf8(c.expected)) << c.name;
}

// Marking and whole-tree gathering are checked on the same folder; they filter differently, since
// marking drops a folder named like an archive while the tree walk keeps it.
TEST(FolderRename, GatheringSkipsArchivesFilesAndDotFolders) {
  TempDir dir;
  dir.mkdir("a/a1/a11");
  dir.mkdir("a/.hidden/inner");
  dir.mkdir("b");
  dir.mkdir("pack.zip");
  dir.write("file.txt", "x");
  // The marks mix a folder, an archive-named folder, a plain file and a path with a trailing
  // slash, so each filter and the slash normalisation is exercised at once.
  const FolderSelection marked =
      gatherMarkedFolders(dir.path(), {dir.path("a"), dir.path("pack.zip"), dir.path("file.txt"), dir.path("b/")});
  // Marked folders keep the order they were given in, "b/" comes back as the plain path, and the
  // root is returned with one trailing separator.
  EXPECT_EQ(marked.folders, (QStringList{dir.path("a"), dir.path("b")}));
  EXPECT_EQ(marked.root, dir.path() + '/');

  // The walk must skip a dot folder together with everything below it and must leave out the root,
  // which would show here as an empty relative path.
  QStringList all = tree(dir.path());
  EXPECT_FALSE(all.contains("a/.hidden"));
  EXPECT_FALSE(all.contains("a/.hidden/inner"));
  EXPECT_FALSE(all.contains(""));  // never the root itself
  // Every folder comes before its subfolders.
  EXPECT_LT(all.indexOf("a"), all.indexOf("a/a1"));
  EXPECT_LT(all.indexOf("a/a1"), all.indexOf("a/a1/a11"));
  // Beyond parents coming before children, the walk order is not fixed, so the list is sorted
  // before it is compared whole.
  all.sort();
  // "pack.zip" is listed here even though marking dropped it.
  EXPECT_EQ(all, (QStringList{"a", "a/a1", "a/a1/a11", "b", "pack.zip"}));

  // Marking only a file leaves no folders; the empty parameters would also lack search text, yet
  // NothingMarked is the error reported, so it takes precedence.
  const FolderRenameList none = applyFolderRule(gatherMarkedFolders(dir.path(), {dir.path("file.txt")}), {});
  EXPECT_EQ(none.error, FolderRuleError::NothingMarked);
  const FolderRenameList noSearch = applyFolderRule(marked, {});
  EXPECT_EQ(noSearch.error, FolderRuleError::NoSearchText);
}

// A file inside the deepest folder checks that contents travel with renamed parents, and that undo
// brings them back.
TEST(FolderRename, UpperCaseOnAThreeLevelTreeAndItsUndo) {
  TempDir dir;
  dir.mkdir("top/urlaub/strand");
  dir.mkdir("top/urlaub/berg");
  dir.mkdir("top/feier");
  dir.mkdir("top/texte");
  dir.write("top/urlaub/strand/bild.jpg", "jpeg");
  const QString root = dir.path("top");

  FolderRenameParams upper;
  upper.rule = FolderRule::Case;
  upper.caseKind = CaseKind::Upper;
  // The tree holds the five folders below "top", but not "top" itself.
  const FolderRenameList list = applyFolderRule(gatherFolderTree(root), upper);
  ASSERT_EQ(list.error, FolderRuleError::None);
  // finalPaths carry the parents' new names as well: "top/urlaub/strand" must end as
  // "top/URLAUB/STRAND", while the root part keeps its case.
  for (qsizetype i = 0; i < list.oldPaths.size(); ++i)
    EXPECT_EQ(list.finalPaths[i], root + '/' + list.oldPaths[i].mid(root.size() + 1).toUpper());

  // The log lies beside "top", outside the renamed tree, and later serves as the only input to
  // undo.
  const QString logPath = dir.path("Protokoll.txt");
  const vantorim::rename::RunRequest request = folderRunRequest(list, logPath);
  const vantorim::rename::RenamePlan plan = vantorim::rename::planRename(request);
  EXPECT_FALSE(plan.hasConflicts());
  const vantorim::rename::RunResult result = vantorim::rename::runPlan(request, plan);
  EXPECT_TRUE(result.failures.isEmpty());
  // Five is one rename per gathered folder; the file is not counted, since it moves with its
  // folder.
  EXPECT_EQ(result.done, 5);
  EXPECT_TRUE(result.undoPossible);
  QStringList after = tree(root);
  after.sort();
  EXPECT_EQ(after, (QStringList{"FEIER", "TEXTE", "URLAUB", "URLAUB/BERG", "URLAUB/STRAND"}));
  EXPECT_TRUE(QFileInfo::exists(root + "/URLAUB/STRAND/bild.jpg"));
  EXPECT_TRUE(QFileInfo(root).isDir());  // the root keeps its name

  // Undo works from the log file alone and must restore all five names, with the file back under
  // its lowercase path.
  const vantorim::rename::UndoResult undo = vantorim::rename::undoRename(logPath);
  EXPECT_TRUE(undo.logRead);
  EXPECT_EQ(undo.restored, 5);
  EXPECT_EQ(undo.failed, 0);
  QStringList back = tree(root);
  back.sort();
  EXPECT_EQ(back, (QStringList{"feier", "texte", "urlaub", "urlaub/berg", "urlaub/strand"}));
  EXPECT_TRUE(QFileInfo::exists(root + "/urlaub/strand/bild.jpg"));
}

// "A-alt" would become the existing "A-neu", which has content, while "B-neu" is free, so one row
// conflicts and the other does not.
TEST(FolderRename, CollisionsAreFlaggedAndNothingIsReplaced) {
  TempDir dir;
  dir.mkdir("A-alt");
  dir.mkdir("A-neu/inhalt");
  dir.mkdir("B-alt");
  FolderRenameParams replace;
  replace.search = "-alt";
  replace.replacement = "-neu";
  const FolderRenameList list =
      applyFolderRule(gatherMarkedFolders(dir.path(), {dir.path("A-alt"), dir.path("B-alt")}), replace);
  const auto request = folderRunRequest(list, dir.path("Protokoll.txt"));
  const auto plan = vantorim::rename::planRename(request);
  // There is one preview row per list entry, in marked order, and the conflict text is empty when
  // the row is free.
  const QList<FolderPreviewRow> rows = folderPreview(list, plan);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_FALSE(rows[0].conflict.isEmpty());  // A-neu exists
  EXPECT_TRUE(rows[1].conflict.isEmpty());
  // The run still performs the free rename; the conflicting one becomes a failure, and both
  // "A-alt" and the existing "A-neu" with its content stay untouched.
  const auto result = vantorim::rename::runPlan(request, plan);
  EXPECT_EQ(result.done, 1);
  ASSERT_EQ(result.failures.size(), 1);
  EXPECT_EQ(result.failures[0].oldPath, dir.path("A-alt"));
  EXPECT_TRUE(QFileInfo(dir.path("A-alt")).isDir());
  EXPECT_TRUE(QFileInfo(dir.path("A-neu/inhalt")).isDir());
  EXPECT_TRUE(QFileInfo(dir.path("B-neu")).isDir());
}

// Each folder holds a file named after its origin, so the swap can be checked by content rather
// than by name.
TEST(FolderRename, SwapGoesThroughATemporaryNameAndShortenToZeroIsReported) {
  TempDir dir;
  dir.write("ab/from-ab", "1");
  dir.write("ba/from-ba", "2");
  FolderRenameParams invert;
  invert.rule = FolderRule::Replace;
  invert.search = "ab";
  invert.replacement = "ba";
  // "ab" -> "ba" alone would collide; with "ba" -> "ab" by a second rule it is a swap.
  FolderRenameList list = applyFolderRule(gatherMarkedFolders(dir.path(), {dir.path("ab"), dir.path("ba")}), invert);
  // "ba" contains no "ab", so the rule leaves it unchanged; its target is set by hand, in both
  // newPaths and finalPaths, to close the two-entry cycle the planner must count.
  list.newPaths[1] = dir.path("ab");
  list.finalPaths[1] = dir.path("ab");
  const auto request = folderRunRequest(list, dir.path("Protokoll.txt"));
  const auto plan = vantorim::rename::planRename(request);
  EXPECT_FALSE(plan.hasConflicts());
  EXPECT_EQ(plan.cycles, 1);
  const auto result = vantorim::rename::runPlan(request, plan);
  EXPECT_TRUE(result.failures.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(dir.path("ba/from-ab")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("ab/from-ba")));

  // Shortening to 0 gives an empty name; runRename plans and runs in one call, and reports the
  // folder as a failure while it stays in place.
  FolderRenameParams toZero;
  toZero.rule = FolderRule::Shorten;
  toZero.shortenTo = 0;
  toZero.shortenSide = Side::FromEnd;
  const FolderRenameList zero = applyFolderRule(gatherMarkedFolders(dir.path(), {dir.path("ab")}), toZero);
  const auto zeroRequest = folderRunRequest(zero, dir.path("Protokoll.txt"));
  const auto zeroResult = vantorim::rename::runRename(zeroRequest);
  EXPECT_EQ(zeroResult.done, 0);
  EXPECT_EQ(zeroResult.failures.size(), 1);
  EXPECT_TRUE(QFileInfo(dir.path("ab")).isDir());
}
