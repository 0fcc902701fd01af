// The ordered file list: adding from marks, moving, deleting, sorting.

#include "core/rename/OrderedFileList.h"

#include <gtest/gtest.h>

using namespace vantorim::rename;

namespace {

// addMarked returns how many entries it added and keeps them in first-seen order. Of the five
// marked entries, three are added: the second "/d/b.txt" and "/d/sub" are left out, yet
// "/d/pack.ZIP", flagged the same way as "/d/sub", is kept. Duplicates are found by exact,
// case-sensitive comparison.
TEST(OrderedFileList, AddsMarkedFilesWithoutDoubles) {
  OrderedFileList list;
  EXPECT_EQ(list.addMarked({}), 0);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.addMarked({{"/d/b.txt"}, {"/d/sub", true}, {"/d/pack.ZIP", true}, {"/d/a.txt"}, {"/d/b.txt"}}), 3);
  EXPECT_EQ(list.entries(), QStringList({"/d/b.txt", "/d/pack.ZIP", "/d/a.txt"}));
  EXPECT_EQ(list.addMarked({{"/d/a.txt"}, {"/d/A.txt"}}), 1);  // exact, case-sensitive comparison
  EXPECT_EQ(list.entries().last(), "/d/A.txt");
}

// Each row wraps one move method in a captureless lambda, which converts to the plain function
// pointer `op`. `landed` is the row the entry ends on, or -1 when the row does not exist.
struct MoveCase {
  const char* label;
  qsizetype (*op)(OrderedFileList&, qsizetype);
  qsizetype row;
  qsizetype landed;
  const char* expected;  // order of a b c d
};

class OrderedFileListMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(OrderedFileListMoves, Moves) {
  const MoveCase& c = GetParam();
  OrderedFileList list;
  list.addPaths({"a", "b", "c", "d"});
  EXPECT_EQ(c.op(list, c.row), c.landed) << c.label;
  EXPECT_EQ(list.entries().join(""), QString::fromLatin1(c.expected)) << c.label;
}

// At the edges ("up first", "down last") the move returns the same row and leaves the order
// unchanged. Row 7 of a four-entry list returns -1 and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, OrderedFileListMoves,
    ::testing::Values(
        MoveCase{"up", [](OrderedFileList& l, qsizetype r) { return l.moveUp(r); }, 2, 1, "acbd"},
        MoveCase{"up first", [](OrderedFileList& l, qsizetype r) { return l.moveUp(r); }, 0, 0, "abcd"},
        MoveCase{"down", [](OrderedFileList& l, qsizetype r) { return l.moveDown(r); }, 1, 2, "acbd"},
        MoveCase{"down last", [](OrderedFileList& l, qsizetype r) { return l.moveDown(r); }, 3, 3, "abcd"},
        MoveCase{"top", [](OrderedFileList& l, qsizetype r) { return l.moveToTop(r); }, 2, 0, "cabd"},
        MoveCase{"bottom", [](OrderedFileList& l, qsizetype r) { return l.moveToBottom(r); }, 0, 3, "bcda"},
        MoveCase{"drag", [](OrderedFileList& l, qsizetype r) { return l.move(r, 2); }, 0, 2, "bcad"},
        MoveCase{"missing row", [](OrderedFileList& l, qsizetype r) { return l.moveUp(r); }, 7, -1, "abcd"}));

TEST(OrderedFileList, DeletesAndClears) {
  OrderedFileList list;
  // remove on an empty list, or on a row that does not exist, returns false instead of failing.
  EXPECT_FALSE(list.remove(0));
  list.addPaths({"a", "b", "c"});
  EXPECT_TRUE(list.remove(1));
  EXPECT_EQ(list.entries(), QStringList({"a", "c"}));
  list.clear();
  EXPECT_TRUE(list.entries().isEmpty());
}

// Digit runs compare by their value, so 9 < 10 < 100. The 23-digit run is beyond any 64-bit
// integer, yet it still sorts after 100. "ohne.jpg", which has no digits, comes first.
TEST(OrderedFileList, SortsLogicallyPast64Bits) {
  OrderedFileList list;
  list.addPaths({"/d/Bild10.jpg", "/d/Bild99999999999999999999999.jpg", "/d/Bild9.jpg", "/d/ohne.jpg",
                 "/d/Bild100.jpg"});
  list.sortLogically();
  EXPECT_EQ(list.entries(), QStringList({"/d/ohne.jpg", "/d/Bild9.jpg", "/d/Bild10.jpg", "/d/Bild100.jpg",
                                         "/d/Bild99999999999999999999999.jpg"}));
}

}  // namespace
