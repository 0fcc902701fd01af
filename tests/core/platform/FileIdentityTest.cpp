// The identity of what a change left, read folder by folder: the same as a
// look-up of the whole path, also after the folder held open was moved.

#include "core/platform/FileIdentity.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using vantorim::platform::FileIdentity;
using vantorim::platform::identityOf;
using vantorim::platform::IdentityReader;
using vantorim::test::TempDir;

void expectSame(const FileIdentity& a, const FileIdentity& b, const QString& what) {
  EXPECT_EQ(a.device, b.device) << what.toStdString();
  EXPECT_EQ(a.inode, b.inode) << what.toStdString();
  EXPECT_EQ(a.size, b.size) << what.toStdString();
  EXPECT_EQ(a.modifiedNs, b.modifiedNs) << what.toStdString();
}

TEST(IdentityReader, ReadsAsTheWholePathDoes) {
  TempDir dir;
  const QString a = dir.write("f/a.txt", "aaa");
  const QString b = dir.write("f/b.txt", "bbbbbb");
  const QString c = dir.write("g/c.txt", "c");
  const QByteArray raw = dir.path("f").toUtf8() + "/caf\xe9";  // a name that is not UTF-8
  const QString odd = vantorim::platform::pathFromNative(raw);
  ASSERT_TRUE(vantorim::platform::makeFolder(odd).ok);
  IdentityReader reader;
  for (const QString& p : {a, b, c, a, odd, dir.path("f"), QString("/")}) {
    const FileIdentity seen = reader.of(p);
    EXPECT_TRUE(seen.known()) << p.toStdString();
    expectSame(seen, identityOf(p), p);
  }
  EXPECT_FALSE(reader.of(dir.path("f/missing")).known());
}

// A folder moved away after its entries were read: the reader must not read
// the new entry of the old path in the moved folder.
TEST(IdentityReader, AMovedFolderIsNotReadThroughItsOldDescriptor) {
  TempDir dir;
  const QString inOld = dir.write("f/x.txt", "old");
  IdentityReader reader;
  ASSERT_TRUE(reader.of(inOld).known());
  ASSERT_TRUE(vantorim::platform::renameNoReplace(dir.path("f"), dir.path("moved")).ok);
  // The folder itself, moved, is read: that drops the descriptor.
  expectSame(reader.of(dir.path("moved")), identityOf(dir.path("moved")), "moved");
  const QString inNew = dir.write("f/x.txt", "a new file of another size");
  expectSame(reader.of(inNew), identityOf(inNew), inNew);
  // After forget() (a step turned back) the folder is opened anew as well.
  ASSERT_TRUE(vantorim::platform::renameNoReplace(dir.path("f"), dir.path("f2")).ok);
  reader.forget();
  EXPECT_FALSE(reader.of(dir.path("f/x.txt")).known());
}

}  // namespace
