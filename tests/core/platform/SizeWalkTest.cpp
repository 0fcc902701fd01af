#include "core/platform/SizeWalk.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vantorim::platform;
using vantorim::test::TempDir;

// Totals per child folder and in all; a hard-linked file counts once and a link
// to a folder is never followed.
TEST(SizeWalk, TotalsPerChildHardLinksOnceLinksNotFollowed) {
  TempDir dir;
  dir.write("top.bin", QByteArray(10, 'x'));
  dir.write("a/one", QByteArray(100, 'a'));
  dir.write("a/deep/two", QByteArray(1000, 'b'));
  dir.write("b/three", QByteArray(7, 'c'));
  ASSERT_EQ(::link(dir.path("a/one").toUtf8().constData(), dir.path("b/same-as-one").toUtf8().constData()), 0);
  ASSERT_EQ(::symlink(dir.path("a").toUtf8().constData(), dir.path("b/to-a").toUtf8().constData()), 0);

  const FolderSizes r = walkSizes(dir.path());
  EXPECT_TRUE(r.errors.isEmpty());
  EXPECT_EQ(r.total.bytes, 1117u);
  EXPECT_EQ(r.total.files, 4u);
  EXPECT_EQ(r.total.folders, 3u);
  EXPECT_GE(r.total.allocated, 0u);
  ASSERT_EQ(r.children.size(), 2u);
  const auto& a = r.children[0].path.endsWith("/a") ? r.children[0] : r.children[1];
  const auto& b = r.children[0].path.endsWith("/a") ? r.children[1] : r.children[0];
  EXPECT_EQ(a.path, dir.path("a"));
  EXPECT_EQ(a.totals.folders, 1u);
  // "one" counts in whichever folder the walk meets it first, and only there.
  EXPECT_EQ(b.totals.bytes + a.totals.bytes, 1107u);
  EXPECT_EQ(b.totals.files + a.totals.files, 3u);
  EXPECT_TRUE(a.totals.bytes == 1100u || b.totals.bytes == 107u);
}
