// The run model's executor and the operation log on their own.

#include "core/common/OperationLog.h"
#include "core/common/RunModel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace vantorim;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

TEST(OperationLog, RecognisesLogsOfEveryPanel) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool log;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"rename pairs", "/a/b.txt\r\n/a/c.txt\r\n", true},
      {"attribute record", "0\r\n/a/b.txt\r\n32\r\n", true},
      {"time stamps", "1\r\n/a\r\n38412.5\r\n38412,5\r\n38412.5\r\n", true},
      {"LF only", "/a\n/b\n", true},
      {"notes", "my notes\nnot a log\n", false},
      {"binary", QByteArray("/a\0/b", 5), false},
      {"relative paths", "a.txt\r\nb.txt\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(common::looksLikeOperationLog(c.bytes), c.log) << c.what;
}

// A group whose third step fails is turned back: no file stays under the
// temporary name, every item of the group is reported, nothing is logged.
TEST(RunModel, FailedGroupIsRevertedAndItsItemsReported) {
  TempDir dir;
  const QString a = dir.write("a", "A"), b = dir.write("b", "B");
  const QString tmp = dir.path(".tmp");
  QList<common::RunStep> steps{
      {a, tmp, 0, 0, false, a, b},
      {b, a, 1, 0, true, b, a},
      {tmp, b, 0, 0, true, a, b},
  };
  common::OperationLog log;
  ASSERT_TRUE(log.begin(dir.path("Protokoll.txt")).ok);
  common::RunExecution run;
  run.steps = steps;
  run.itemCount = 2;
  run.log = &log;
  run.act = [&](const common::RunStep& s) {
    if (s.from == tmp) return platform::OpResult::failure("disk on fire");
    return platform::renameNoReplace(s.from, s.to);
  };
  run.revert = [](const common::RunStep& s) { return platform::renameNoReplace(s.to, s.from); };
  QList<qsizetype> progress;
  common::RunHooks hooks;
  hooks.onProgress = [&](qsizetype done, qsizetype) { progress << done; };
  const common::RunOutcome out = common::executeRun(run, hooks);
  EXPECT_EQ(out.done, 0);
  ASSERT_EQ(out.failures.size(), 2);
  EXPECT_EQ(out.failures[0].oldPath, a);
  EXPECT_EQ(out.failures[0].reason, "disk on fire");
  EXPECT_EQ(out.failures[1].oldPath, b);
  EXPECT_TRUE(out.log.isEmpty());
  EXPECT_TRUE(out.logWritten);
  EXPECT_EQ(readAll(a), "A");
  EXPECT_EQ(readAll(b), "B");
  EXPECT_FALSE(QFileInfo::exists(tmp));
  // The pairs recorded ahead are gone; the record says the run ended.
  EXPECT_EQ(readAll(dir.path("Protokoll.txt")), QByteArray(common::kLogEndLine) + "\r\n");
  EXPECT_EQ(progress.last(), 2);
}

}  // namespace
