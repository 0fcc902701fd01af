// A pair of a text record that undo cannot turn back keeps its reason as a
// code with the entry it names (worded by the window in its language), and
// the English reason for the command line.

#include "core/common/ErrorText.h"
#include "core/common/OperationLog.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>

using namespace vantorim;
using platform::ErrorCode;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(UndoReasons, EachFailedPairHasItsCodeAndPaths) {
  test::TempDir dir;
  const QString moved = dir.write("new", "moved"), taken = dir.write("old", "someone else");
  const QString goneBefore = dir.path("gone-old"), goneAfter = dir.path("gone-new");
  const common::UndoOutcome u = common::undoPairs({{taken, moved}, {goneBefore, goneAfter}});
  ASSERT_EQ(u.failed, 2);
  ASSERT_EQ(u.reasons.size(), 2);
  ASSERT_EQ(u.failedPairs.size(), 2);
  // Last pair first, as undo takes them.
  const common::ItemFailure& gone = u.reasons[0];
  EXPECT_EQ(gone.code, ErrorCode::NoLongerThere);
  EXPECT_EQ(gone.oldPath, goneAfter);
  EXPECT_EQ(gone.newPath, goneBefore);
  EXPECT_EQ(gone.about, goneAfter);
  EXPECT_TRUE(gone.reason.contains("is not there")) << gone.reason.toStdString();
  const common::ItemFailure& occupied = u.reasons[1];
  EXPECT_EQ(occupied.oldPath, moved);
  EXPECT_EQ(occupied.newPath, taken);
  EXPECT_TRUE(occupied.code == ErrorCode::NameTaken || (occupied.code == ErrorCode::System && occupied.sysErr == EEXIST))
      << int(occupied.code);
  EXPECT_FALSE(occupied.reason.isEmpty());
  // Worded in German for the window, the path it names included.
  EXPECT_TRUE(common::errorText(gone, common::lgGerman).contains("gone-new"));
  EXPECT_NE(common::errorText(gone, common::lgGerman), common::errorText(gone, common::lgEnglish));
  EXPECT_EQ(readAll(moved), "moved");
  EXPECT_EQ(readAll(taken), "someone else");
}
