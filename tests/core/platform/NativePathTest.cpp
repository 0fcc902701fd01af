#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace vantorim::platform;
using vantorim::test::TempDir;

TEST(NativePath, BytesRoundTripExactly) {
  const QByteArray cases[] = {
      "plain.txt",
      "M\xc3\xbcller.txt",          // valid UTF-8
      "M\xfcller.txt",              // Latin-1 byte, not UTF-8
      "\xff\xfe",                   // no valid byte at all
      "a\xc3",                      // sequence cut off at the end
      "\xed\xa0\x80.txt",           // encoded surrogate, invalid in UTF-8
      "\xf0\x9f\x98\x80 smile",     // four-byte sequence
      "\xc0\xaf overlong",          // overlong encoding of '/'
  };
  for (const QByteArray& bytes : cases) {
    const QString text = pathFromNative(bytes);
    EXPECT_EQ(nativePath(text), bytes) << bytes.toHex().constData();
    EXPECT_EQ(holdsRawBytes(text), QString::fromUtf8(bytes).toUtf8() != bytes) << bytes.toHex().constData();
  }
}

TEST(NativePath, DisplayShowsReplacementCharacters) {
  EXPECT_EQ(displayPath(pathFromNative(QByteArray("M\xfcller"))), QString::fromUtf8("M\xef\xbf\xbdller"));
  EXPECT_EQ(displayPath(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(NativePath, RenameActsOnTheRealBytes) {
  TempDir dir;
  const QByteArray folder = dir.path("").toUtf8();
  const QByteArray raw = folder + "M\xfcller.txt";
  const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The twin spelt with U+FFFD must not be confused with it.
  const QString text = pathFromNative(raw);
  ASSERT_TRUE(renameNoReplace(text, dir.path("renamed.txt")));
  EXPECT_NE(::access(dir.path("renamed.txt").toUtf8().constData(), F_OK), -1);
  EXPECT_EQ(::access(raw.constData(), F_OK), -1);
  ASSERT_TRUE(renameNoReplace(dir.path("renamed.txt"), text));
  EXPECT_EQ(::access(raw.constData(), F_OK), 0);
}
