// Errors travel as codes and are worded in the language of whoever shows
// them; what a platform call reports carries its code and errno.

#include "core/common/ErrorText.h"
#include "core/common/RunModel.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileOps.h"
#include "core/platform/SafeWrite.h"
#include "support/TestEnvironment.h"
#include "support/WriteFault.h"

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
      {ErrorCode::System, lgGerman, "", EROFS, "", "Der Datenträger ist schreibgeschützt"},
      {ErrorCode::System, lgGerman, "", EXDEV, "", "Über Datenträger hinweg nicht möglich"},
      {ErrorCode::System, lgEnglish, "", EDQUOT, "", "disk quota exceeded"},
      {ErrorCode::FolderNotEmpty, lgGerman, "/d/e", 0, "", "/d/e ist nicht leer"},
      {ErrorCode::InProtectedFolder, lgEnglish, "", 0, "", "inside a protected system folder"},
      // Only what no code names keeps its English detail.
      {ErrorCode::Other, lgGerman, "", 0, "something odd", "something odd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorText(c.code, c.language, QString::fromUtf8(c.path), c.sysErr, QString::fromUtf8(c.detail)),
              QString::fromUtf8(c.expected));
  // An errno without words of its own keeps the system's text.
  EXPECT_EQ(errorText(ErrorCode::System, lgGerman, {}, ECHILD), vantorim::platform::systemErrorText(ECHILD));
}

// Every code but those the errno or the detail word has words of its own in
// both languages, and they differ: a new code cannot slip through as English.
TEST(ErrorText, EveryCodeHasGermanAndEnglishWords) {
  for (int k = int(ErrorCode::System) + 1; k <= int(ErrorCode::UnreadableJpeg); ++k) {
    const auto code = ErrorCode(k);
    const QString english = errorText(code, lgEnglish, "/p", 0, "detail");
    const QString german = errorText(code, lgGerman, "/p", 0, "detail");
    EXPECT_FALSE(english.isEmpty()) << k;
    EXPECT_NE(english, "detail") << k;
    EXPECT_NE(german, english) << k;
  }
}

// A failure on a full volume, a folder made below a file and a change of an
// entry that is not there come as system errors with their errno, so the
// window words them; the English text beside says what was tried.
TEST(ErrorText, RarerPlatformErrorsCarryTheirErrno) {
  vantorim::test::TempDir dir;
  const QString file = dir.write("file", "x");
  const vantorim::platform::OpResult below = vantorim::platform::makePath(file + "/sub");
  ASSERT_FALSE(below.ok);
  EXPECT_EQ(below.code, ErrorCode::System);
  EXPECT_EQ(below.sysErr, ENOTDIR);
  EXPECT_TRUE(below.error.contains("cannot create folder")) << below.error.toStdString();
  {
    vantorim::test::WriteFault fault(ENOSPC);
    const vantorim::platform::OpResult full = vantorim::platform::writeFileSafely(dir.path("new"), "bytes");
    ASSERT_FALSE(full.ok);
    EXPECT_EQ(full.code, ErrorCode::System);
    EXPECT_EQ(full.sysErr, ENOSPC);
    EXPECT_EQ(errorText(full, lgGerman), "Kein Platz mehr auf dem Datenträger");
  }
  const vantorim::platform::OpResult gone =
      vantorim::platform::setAttributes(dir.path("never"), vantorim::platform::AttrReadOnly, vantorim::platform::AttrReadOnly);
  ASSERT_FALSE(gone.ok);
  EXPECT_EQ(gone.sysErr, ENOENT);
  EXPECT_EQ(errorText(gone, lgGerman), "Datei oder Ordner nicht vorhanden");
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
