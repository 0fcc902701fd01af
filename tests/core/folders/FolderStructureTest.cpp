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

QStringList paths(const FolderTree& tree) {
  QStringList out;
  for (const auto* node : tree.preOrder()) out << node->path();
  return out;
}

}  // namespace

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
  EXPECT_EQ(first.failures[0].path, dir.path("target/Texte"));
  EXPECT_TRUE(QFileInfo(dir.path("target/Texte")).isFile());
  EXPECT_TRUE(QFileInfo(dir.path("target/Bilder/2005")).isDir());

  const StructureOutcome second = createStructure(tree, dir.path("target"));
  EXPECT_EQ(second.created, 0);
  EXPECT_EQ(second.existed, 3);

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
