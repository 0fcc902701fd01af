// The cancel a read-only engine takes: from a bare flag, from a run's hooks,
// or none at all.

#include "core/common/RunHooks.h"

#include <gtest/gtest.h>

#include <atomic>

using vantorim::common::Cancel;
using vantorim::common::RunHooks;

TEST(Cancel, FollowsTheFlagItWasMadeFrom) {
  std::atomic_bool flag{false};
  RunHooks hooks;
  hooks.cancel = &flag;
  const Cancel fromFlag(&flag), fromHooks(hooks), none;
  EXPECT_FALSE(fromFlag.requested());
  EXPECT_FALSE(fromHooks.requested());
  flag = true;
  EXPECT_TRUE(fromFlag.requested());
  EXPECT_TRUE(fromHooks.requested());
  EXPECT_FALSE(none.requested());
  EXPECT_EQ(fromHooks.flag(), &flag);
  EXPECT_EQ(none.flag(), nullptr);
}
