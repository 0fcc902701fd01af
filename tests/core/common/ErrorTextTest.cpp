// Errors travel as codes and are worded in the language of whoever shows
// them; what a platform call reports carries its code and errno.

#include "core/common/ErrorText.h"
#include "core/common/RunModel.h"
#include "core/platform/FileOps.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using vantorim::common::errorText;
using vantorim::common::lgEnglish;
using vantorim::common::lgGerman;
using vantorim::common::TLanguage;
using vantorim::platform::ErrorCode;

struct Case {
  ErrorCode code;
  TLanguage language;
  const char* path;
  int sysErr;
  const char* detail;
  const char* expected;
};

TEST(ErrorText, WordsEachCodeInTheLanguageAsked) {
  const Case cases[] = {
      {ErrorCode::System, lgEnglish, "", ENOSPC, "", "no space left on the volume"},
      {ErrorCode::System, lgGerman, "", ENOSPC, "", "Kein Platz mehr auf dem Datenträger"},
      {ErrorCode::System, lgGerman, "", EACCES, "", "Zugriff verweigert"},
      {ErrorCode::NameTaken, lgEnglish, "/d/a.txt", 0, "", "/d/a.txt is taken"},
      {ErrorCode::NameTaken, lgGerman, "/d/a.txt", 0, "", "/d/a.txt ist schon vorhanden"},
      {ErrorCode::ChangedByLaterRun, lgGerman, "/d/b", 0, "", "/d/b wurde von einem späteren Lauf geändert"},
      {ErrorCode::NoDosAttributes, lgGerman, "", 0, "",
       "Das Dateisystem speichert keine System- oder Archiv-Attribute"},
      {ErrorCode::NoLongerThere, lgEnglish, "", 0, "", "the item is no longer there"},
      // Only what no code names keeps its English detail.
      {ErrorCode::Other, lgGerman, "", 0, "something odd", "something odd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorText(c.code, c.language, QString::fromUtf8(c.path), c.sysErr, QString::fromUtf8(c.detail)),
              QString::fromUtf8(c.expected));
  // An errno without words of its own keeps the system's text.
  EXPECT_EQ(errorText(ErrorCode::System, lgGerman, {}, ECHILD), vantorim::platform::systemErrorText(ECHILD));
}

// A failed rename onto a taken name and a trash of what is gone report the
// errno as a code; the failure of a run keeps it for the window.
TEST(ErrorText, PlatformFailuresCarryTheirCode) {
  vantorim::test::TempDir dir;
  const QString a = dir.write("a.txt", "A");
  const QString b = dir.write("b.txt", "B");
  const vantorim::platform::OpResult taken = vantorim::platform::renameNoReplace(a, b);
  ASSERT_FALSE(taken.ok);
  EXPECT_EQ(taken.code, ErrorCode::System);
  EXPECT_EQ(taken.sysErr, EEXIST);
  EXPECT_EQ(errorText(taken, lgGerman), "Der Name ist schon vergeben");
  const vantorim::platform::OpResult gone = vantorim::platform::moveToTrash(dir.path("never.txt"));
  ASSERT_FALSE(gone.ok);
  EXPECT_EQ(gone.sysErr, ENOENT);
  const auto failure = vantorim::common::ItemFailure::of(a, b, taken);
  EXPECT_EQ(errorText(failure, lgEnglish), "the name is taken");
  EXPECT_EQ(failure.reason, taken.error);  // the system's own text for the log
}

}  // namespace
