#include "core/formats/FolderTree.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace vantorim::formats;

namespace {

// "name/child,child" style outline of a tree for comparisons: pre-order, depth dots.
QString outline(const FolderTree& t) {
  QStringList parts;
  for (const FolderNode* n : t.preOrder()) parts << QString(n->depth(), u'.') + n->name;
  return parts.join(u'|');
}

}  // namespace

TEST(FolderTreeTest, WritesTabsPerDepthAndReadsBack) {
  FolderTree t;
  FolderNode* bilder = t.root().addChild("Bilder");
  t.root().addChild("Texte");
  bilder->addChild("2005");
  bilder->addChild("2004");
  t.sort();
  const QByteArray bytes = writeFolderTree(t);
  EXPECT_EQ(bytes, "Bilder\r\n\t2004\r\n\t2005\r\nTexte\r\n");
  FolderTree back;
  EXPECT_TRUE(readFolderTree(bytes, back).ok);
  EXPECT_EQ(outline(back), outline(t));
  EXPECT_EQ(back.root().children[0]->children[1]->path(), "Bilder/2005");
  EXPECT_TRUE(writeFolderTree(FolderTree()).isEmpty());
}

TEST(FolderTreeTest, ReadingRules) {
  struct Case {
    const char* bytes;
    const char* outline;
    int errorLine;  // 0: reads fully
  } cases[] = {
      {"A\r\n\t\tB\r\nC\r\n", "A", 2},                        // two levels down at once
      {"A\n B\n  C\n D\nE", "A|.B|..C|.D|E", 0},              // spaces, one level each
      {"\tA\r\n\tB\r\n", "A|.B", 0},                          // first line always top level
      {"\tA\r\n\t\tB\r\n", "A", 2},                           // ... and places the next from there
      {"A\rB\n\tC\r\n\t\tD\r\n\r\nE", "A|B|.C|..D||E", 0},     // CR, LF, CR LF; empty line top level
      {"A  \r\n\tB \t\r\n", "A  |.B \t", 0},                  // trailing blanks belong to the name
      {"", "", 0},
      {"A\r\n\tB\r\n\t\tC\r\n\tD\r\n\t\t\t\tX\r\nY", "A|.B|..C|.D", 5},
  };
  for (const Case& c : cases) {
    FolderTree t;
    const FolderTreeReadResult r = readFolderTree(c.bytes, t);
    EXPECT_EQ(outline(t), QString::fromUtf8(c.outline)) << c.bytes;
    EXPECT_EQ(r.ok, c.errorLine == 0) << c.bytes;
    EXPECT_EQ(r.errorLine, c.errorLine) << c.bytes;
  }
}

TEST(FolderTreeTest, AFileDeeperThanAnyPathStopsAtTheLimit) {
  // One level deeper per line: a few kilobytes that would nest a million levels.
  QByteArray bytes;
  for (int level = 0; level < kMaxFolderTreeDepth + 10; ++level) bytes += QByteArray(level, '\t') + "x\n";
  FolderTree t;
  const FolderTreeReadResult r = readFolderTree(bytes, t);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorLine, kMaxFolderTreeDepth + 1);
  EXPECT_EQ(int(t.preOrder().size()), kMaxFolderTreeDepth);
  t.sort();  // still safe to work on what was read
}

TEST(FolderTreeTest, FilesInUtf8AndOlderSingleByteFiles) {
  vantorim::test::TempDir dir;
  FolderTree t;
  t.root().addChild(QString::fromUtf8("Übersicht"))->addChild(QString::fromUtf8("Grüße"));
  QString error;
  ASSERT_TRUE(saveFolderTreeFile(dir.path("a.ord"), t, error));
  FolderTree back;
  EXPECT_TRUE(loadFolderTreeFile(dir.path("a.ord"), back).ok);
  EXPECT_EQ(outline(back), outline(t));

  const QString old = dir.write("old.ord", QByteArray("M\xfcnchen\r\n\t\x80uro\r\n"));
  EXPECT_TRUE(loadFolderTreeFile(old, back).ok);
  EXPECT_EQ(outline(back), QString::fromUtf8("München|.€uro"));

  EXPECT_FALSE(loadFolderTreeFile(dir.path("missing.ord"), back).ok);
  EXPECT_TRUE(back.isEmpty());
}

TEST(FolderTreeTest, SortIsAlphabeticalWithCaseOnlySeparatingEqualNames) {
  FolderTree t;
  for (const char* n : {"beta", "Alpha", "alpha", "Beta", "gamma"}) t.root().addChild(n);
  EXPECT_FALSE(t.isSorted());
  EXPECT_TRUE(t.sort());  // something moved
  EXPECT_TRUE(t.isSorted());
  QStringList names;
  for (const auto& c : t.root().children) names << c->name;
  EXPECT_EQ(names.join(','), "alpha,Alpha,beta,Beta,gamma");
  // A tree in order (here: read from a file) is left as it is.
  FolderTree ordered;
  ASSERT_TRUE(readFolderTree("A\r\n\ta\r\n\tb\r\nB\r\n", ordered).ok);
  EXPECT_FALSE(ordered.isSorted());
  EXPECT_FALSE(ordered.sort());
  EXPECT_TRUE(ordered.isSorted());
  t.root().children.front()->addChild("z");
  t.root().children.front()->addChild("y");
  EXPECT_TRUE(t.sort());  // below the top level too
  EXPECT_EQ(t.root().children.front()->children.front()->name, "y");
  t.clear();
  EXPECT_FALSE(t.isSorted());
}

TEST(FolderTreeTest, RoundTripWithCrLfLfAndAByteOrderMark) {
  FolderTree t;
  FolderNode* bilder = t.root().addChild("Bilder");
  bilder->addChild("2004")->addChild(QString::fromUtf8("Grüße"));
  bilder->addChild("2005");
  t.root().addChild("Texte");
  const QByteArray crlf = writeFolderTree(t);
  QByteArray lf = crlf;
  lf.replace("\r\n", "\n");
  for (const QByteArray& bytes : {crlf, lf, QByteArray("\xEF\xBB\xBF") + crlf, QByteArray("\xEF\xBB\xBF") + lf}) {
    FolderTree back;
    EXPECT_TRUE(readFolderTree(bytes, back).ok);
    EXPECT_EQ(outline(back), outline(t));
    EXPECT_EQ(writeFolderTree(back), crlf);  // written back without the mark, CR LF
  }
}
