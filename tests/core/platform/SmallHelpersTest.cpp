// The small shared helpers of the platform layer: a path with its trailing
// slash, and a helper thread the work can do without.

#include "core/platform/OptionalThread.h"
#include "core/platform/PathText.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

using vantorim::platform::startOptionalThread;
using vantorim::platform::withSlash;

TEST(WithSlash, AddsOneSlashOnlyWhenMissing) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/home/a", "/home/a/"}, {"/home/a/", "/home/a/"}, {"/", "/"}, {"", "/"}, {"rel", "rel/"}, {"/a//", "/a//"},
  };
  for (const auto& c : cases) EXPECT_EQ(withSlash(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A name that is not UTF-8 travels as lone surrogates; the slash must not
// disturb them.
TEST(WithSlash, KeepsRawBytesOfTheName) {
  const QString raw = QStringLiteral("/tmp/x") + QChar(0xDCE4);
  const QString slashed = withSlash(raw);
  EXPECT_EQ(slashed.size(), raw.size() + 1);
  EXPECT_TRUE(slashed.startsWith(raw));
  EXPECT_TRUE(slashed.endsWith(u'/'));
}

TEST(OptionalThread, StartedThreadRunsItsWork) {
  std::atomic<int> ran{0};
  std::thread single;
  ASSERT_TRUE(startOptionalThread(single, [&ran](int n) { ran += n; }, 5));
  ASSERT_TRUE(single.joinable());
  single.join();
  std::vector<std::thread> pool;
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(startOptionalThread(pool, [&ran] { ran += 1; }));
  EXPECT_EQ(pool.size(), 3u);
  for (std::thread& t : pool) t.join();
  EXPECT_EQ(ran.load(), 8);
}
