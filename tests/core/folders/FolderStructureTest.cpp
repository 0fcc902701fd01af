// Folder trees on disk: reading a tree from a folder and creating one below a target.

#include "core/folders/FolderStructure.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace vantorim::folders;
using vantorim::formats::FolderTree;
using vantorim::test::TempDir;

namespace {

// Node paths come in pre-order and are relative and slash-joined; the root itself is not listed.
QStringList paths(const FolderTree& tree) {
  QStringList out;
  for (const auto* node : tree.preOrder()) out << node->path();
  return out;
}

}  // namespace

// Dot folders are dropped with their subfolders, and so are files and a link to a folder; children
// come sorted by name, not by creation order.
TEST(FolderStructure, ReadsSubfoldersSortedWithoutDotFoldersFilesOrLinks) {
  TempDir dir;
  dir.mkdir("src/Texte");
  dir.mkdir("src/Bilder/2005");
  dir.mkdir("src/Bilder/2004");
  dir.mkdir("src/.git/objects");
  dir.write("src/Bilder/file.txt", "x");
  ASSERT_TRUE(QFile::link(dir.path("src/Texte"), dir.path("src/Bilder/link")));
  FolderTree tree;
  ASSERT_TRUE(readTreeFromDisk(dir.path("src"), tree));
  EXPECT_EQ(paths(tree), (QStringList{"Bilder", "Bilder/2004", "Bilder/2005", "Texte"}));

  // Below a chosen node.
  FolderTree more;
  auto* top = more.root().addChild("Neu");
  ASSERT_TRUE(readTreeFromDisk(dir.path("src/Bilder"), more, top));
  EXPECT_EQ(paths(more), (QStringList{"Neu", "Neu/2004", "Neu/2005"}));
  EXPECT_FALSE(readTreeFromDisk(dir.path("missing"), more));
}

// The file at "target/Texte" blocks that node, so three folders are made, one failure is listed,
// and the file is not replaced.
TEST(FolderStructure, CreatesTwiceWithoutChangeAndNeverLeavesTheTarget) {
  TempDir dir;
  FolderTree tree;
  auto* bilder = tree.root().addChild("Bilder");
  bilder->addChild("2004");
  bilder->addChild("2005");
  tree.root().addChild("Texte");
  dir.write("target/Texte", "a file where a folder should go");

  const StructureOutcome first = createStructure(tree, dir.path("target"));
  EXPECT_EQ(first.created, 3);
  EXPECT_EQ(first.existed, 0);
  ASSERT_EQ(first.failures.size(), 1);
  EXPECT_EQ(first.failures[0].oldPath, dir.path("target/Texte"));
  EXPECT_TRUE(QFileInfo(dir.path("target/Texte")).isFile());
  EXPECT_TRUE(QFileInfo(dir.path("target/Bilder/2005")).isDir());

  // A second run over the same target makes nothing and reports the three folders made before as
  // existing.
  const StructureOutcome second = createStructure(tree, dir.path("target"));
  EXPECT_EQ(second.created, 0);
  EXPECT_EQ(second.existed, 3);

  // The three refused names count as three failures, the child below ".." adds none, and nothing
  // appears outside the target.
  FolderTree hostile;
  hostile.root().addChild("..")->addChild("escaped");
  hostile.root().addChild("a/../../b");
  hostile.root().addChild("");
  const StructureOutcome refused = createStructure(hostile, dir.path("target"));
  EXPECT_EQ(refused.created, 0);
  EXPECT_EQ(refused.failures.size(), 3);
  EXPECT_FALSE(QFileInfo::exists(dir.path("escaped")));
  EXPECT_FALSE(QFileInfo::exists(dir.path("b")));
}

// addNode refuses only a name already used by a sibling, returning nullptr; case and parent both
// keep names apart.
TEST(FolderStructure, AddAndRenameRefuseOnlySiblingDuplicates) {
  FolderTree tree;
  auto* bilder = addNode(tree, tree.root(), "Bilder");
  ASSERT_NE(bilder, nullptr);
  auto* neu = addNode(tree, *bilder, "Neu");
  ASSERT_NE(neu, nullptr);
  EXPECT_EQ(addNode(tree, *bilder, "Neu"), nullptr);  // twice below the same node
  ASSERT_NE(addNode(tree, *bilder, "neu"), nullptr);  // case separates names
  ASSERT_NE(addNode(tree, tree.root(), "Neu"), nullptr);  // elsewhere in the tree
  auto* texte = addNode(tree, tree.root(), "Texte");

  struct Case {
    const char* name;
    NodeNameCheck expected;
  } cases[] = {{"", NodeNameCheck::Empty},     {".", NodeNameCheck::Invalid},  {"..", NodeNameCheck::Invalid},
               {"a/b", NodeNameCheck::Invalid}, {"Bilder", NodeNameCheck::Taken}, {"Neu", NodeNameCheck::Taken},
               {"Texte", NodeNameCheck::Taken},  {"bilder", NodeNameCheck::Ok},   {"Neu ", NodeNameCheck::Ok}};
  // Each name is checked against the root's children, which by now are Bilder, Neu and Texte; a
  // trailing space is not trimmed, so "Neu " is accepted.
  for (const Case& c : cases) EXPECT_EQ(checkNodeName(tree.root(), c.name), c.expected) << c.name;
  // A node keeps its own name; a sibling's name is refused, a name elsewhere is not.
  EXPECT_EQ(checkNodeName(tree.root(), "Texte", texte), NodeNameCheck::Ok);
  EXPECT_FALSE(renameNode(tree, *texte, "Bilder"));
  EXPECT_TRUE(renameNode(tree, *texte, "Alt"));  // Neu lives below Bilder and at top level
  EXPECT_FALSE(renameNode(tree, *texte, "Neu"));
  EXPECT_TRUE(renameNode(tree, *neu, "Alt"));
  // "Texte" became "Alt" at the top and the first "Neu" became "Alt" under Bilder, and the result
  // comes out in sorted order.
  EXPECT_EQ(paths(tree), (QStringList{"Alt", "Bilder", "Bilder/Alt", "Bilder/neu", "Neu"}));
}

TEST(FolderStructure, FirstChangeAfterLoadingSortsTheWholeTree) {
  // A loaded file keeps the order of its lines until the first add or rename;
  // from then on each change keeps the whole tree in order.
  for (const bool rename : {false, true}) {
    FolderTree tree;
    // Lines are separated by CRLF and a tab makes a line a child of the line above it; the file
    // order (Texte before Bilder, b before a) is kept, which is why the tree is unsorted.
    ASSERT_TRUE(vantorim::formats::readFolderTree("Texte\r\n\tb\r\n\ta\r\nBilder\r\n", tree).ok);
    EXPECT_FALSE(tree.isSorted());
    if (rename) ASSERT_TRUE(renameNode(tree, *tree.root().child("Texte")->child("b"), "c"));
    else ASSERT_NE(addNode(tree, tree.root(), "Musik"), nullptr);
    EXPECT_TRUE(tree.isSorted());
    const QStringList expected = rename ? QStringList{"Bilder", "Texte", "Texte/a", "Texte/c"}
                                        : QStringList{"Bilder", "Musik", "Texte", "Texte/a", "Texte/b"};
    EXPECT_EQ(paths(tree), expected) << rename;
    // After the first change, every add or rename keeps the tree in order, so "0" and "Z" already
    // sit in place and the explicit sort changes nothing.
    ASSERT_NE(addNode(tree, *tree.root().child("Texte"), "0"), nullptr);
    ASSERT_TRUE(renameNode(tree, *tree.root().child("Bilder"), "Z"));
    const QStringList changed = paths(tree);
    EXPECT_EQ(changed.last(), "Z");
    EXPECT_TRUE(changed.contains("Texte/0"));
    tree.sort();
    EXPECT_EQ(paths(tree), changed) << rename;  // already in order
  }
}

// Grafting the same read tree twice merges same-named siblings: Bilder gains 2004 next to 2003,
// and the second round adds nothing.
TEST(FolderStructure, GraftMergesSameNamedSiblings) {
  TempDir dir;
  dir.mkdir("src/Bilder/2004");
  dir.mkdir("src/Texte");
  FolderTree tree;
  addNode(tree, *addNode(tree, tree.root(), "Bilder"), "2003");
  for (int round = 0; round < 2; ++round) {
    FolderTree read;
    ASSERT_TRUE(readTreeFromDisk(dir.path("src"), read));
    graftTree(tree, nullptr, std::move(read));
  }
  EXPECT_EQ(paths(tree), (QStringList{"Bilder", "Bilder/2003", "Bilder/2004", "Texte"}));
  FolderTree below;
  ASSERT_TRUE(readTreeFromDisk(dir.path("src/Bilder"), below));
  // A non-null node grafts the read folders below that node, here below Texte.
  graftTree(tree, tree.root().child("Texte"), std::move(below));
  EXPECT_EQ(tree.root().child("Texte")->child("2004")->path(), "Texte/2004");
}

TEST(FolderStructure, ReadingStopsOnCancel) {
  TempDir dir;
  dir.mkdir("src/a/b");
  FolderTree tree;
  // The flag is already set before the call, so reading must fail even though the folder exists.
  const std::atomic_bool cancel{true};
  EXPECT_FALSE(readTreeFromDisk(dir.path("src"), tree, nullptr, &cancel));
}

// Only files ending in .ord in any case are listed, relative to the folder and with its own files
// before subfolders; a directory named "dir.ord" is left out.
TEST(FolderStructure, ListsTreeFilesOfTheFolderFirst) {
  TempDir dir;
  dir.write("work/b.ord", "");
  dir.write("work/A.ORD", "");
  dir.write("work/sub/c.ord", "");
  dir.write("work/notes.txt", "");
  dir.mkdir("work/dir.ord");
  EXPECT_EQ(listTreeFiles(dir.path("work")), (QStringList{"A.ORD", "b.ord", "sub/c.ord"}));
  EXPECT_TRUE(listTreeFiles(QString()).isEmpty());
}

// Bilder exists and is reported as such, so only 2004 is made; the link is a failure, and "inside"
// is neither tried nor made in the folder the link points at.
TEST(FolderStructure, CreateReportsWhatExistedAndNeverFollowsLinks) {
  TempDir dir;
  dir.mkdir("target/Bilder");
  dir.mkdir("elsewhere");
  ASSERT_TRUE(QFile::link(dir.path("elsewhere"), dir.path("target/Link")));
  FolderTree tree;
  tree.root().addChild("Bilder")->addChild("2004");
  tree.root().addChild("Link")->addChild("inside");
  const StructureOutcome out = createStructure(tree, dir.path("target"));
  EXPECT_EQ(out.created, 1);
  EXPECT_EQ(out.existing, QStringList{dir.path("target/Bilder")});
  ASSERT_EQ(out.failures.size(), 1);  // the link is not a folder of the tree; nothing below it is tried
  EXPECT_EQ(out.failures[0].oldPath, dir.path("target/Link"));
  EXPECT_FALSE(QFileInfo::exists(dir.path("elsewhere/inside")));

  // A target that is a file gives one failure and makes nothing.
  dir.write("file", "x");
  const StructureOutcome noTarget = createStructure(tree, dir.path("file"));
  EXPECT_EQ(noTarget.created, 0);
  EXPECT_EQ(noTarget.failures.size(), 1);
}
