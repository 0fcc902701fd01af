/*
 * Checks that pathsAfterSteps follows each listed path through a flat list of from, to pairs
 * applied in order, and returns the final path of every listed item in the order of the input
 * list.
 */
#include "core/common/StepPaths.h"

#include <gtest/gtest.h>

namespace vantorim::common {
namespace {

struct StepCase {
  const char* what;
  QStringList paths;
  QStringList steps;
  QStringList expected;
};

class PathsAfterStepsTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PathsAfterStepsTest, FollowsEveryItemThroughItsSteps) {
  const StepCase& c = GetParam();
  EXPECT_EQ(pathsAfterSteps(c.paths, c.steps), c.expected) << c.what;
}

// In the swap case /d/a moves to /d/.tmp, /d/b moves to /d/a, then /d/.tmp moves to /d/b, so the
// item that began as /d/a ends as /d/b. A trailing path with no partner is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathsAfterStepsTest,
    ::testing::Values(
        StepCase{"plain renames; an untouched item keeps its path",
                 {"/d/a", "/d/b", "/d/c"},
                 {"/d/a", "/d/x", "/d/c", "/d/z"},
                 {"/d/x", "/d/b", "/d/z"}},
        StepCase{"a chain: each file takes the name of the next",
                 {"/d/1", "/d/2", "/d/3"},
                 {"/d/3", "/d/4", "/d/2", "/d/3", "/d/1", "/d/2"},
                 {"/d/2", "/d/3", "/d/4"}},
        StepCase{"a swap through a temporary name",
                 {"/d/a", "/d/b"},
                 {"/d/a", "/d/.tmp", "/d/b", "/d/a", "/d/.tmp", "/d/b"},
                 {"/d/b", "/d/a"}},
        StepCase{"a cut last step (odd count) and steps of items not listed change nothing",
                 {"/d/a"},
                 {"/e/q", "/e/r", "/d/a", "/f/a", "/d/a"},
                 {"/f/a"}},
        StepCase{"no steps (a cancelled run)", {"/d/a"}, {}, {"/d/a"}}));

}  // namespace
}  // namespace vantorim::common
