#pragma once
// A test with a journal and a trash of its own: the user's data folder
// points at a temporary folder for the test's time.

#include "core/common/Journal.h"
#include "core/common/RunRecorder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantorim::test {

class OwnJournalTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", m_oldData);
    common::testseam::limitJournalPages(0);
  }
  std::unique_ptr<common::Journal> journal() {
    auto j = std::make_unique<common::Journal>();
    EXPECT_TRUE(j->open().ok);
    return j;
  }
  // Limits the journal to a few pages and fills them with runs of another
  // tool until not even a small run fits in any more: the next run cannot
  // be written (as on a full volume). limitJournalPages(0) ends it.
  void fillJournal() {
    common::testseam::limitJournalPages(40);
    for (const int size : {3000, 300, 30, 0}) {
      bool full = false;
      for (int k = 0; k < 5000 && !full; ++k) {
        common::RunRecorder other;
        full = !other.begin("filler", {QString(size, u'x') + QString::number(k)});
      }
      ASSERT_TRUE(full);
    }
  }
  TempDir m_data;
  QByteArray m_oldData;
};

}  // namespace vantorim::test
