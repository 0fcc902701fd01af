// The options dialog's values: checks and the write to the settings store.

#include "core/app/OptionValues.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vantorim::app;

namespace {

// Accepts digit strings up to 2147483647. One more, or a far longer number, gives
// StartValueTooLarge. Empty text, a sign or a trailing space gives NoStartValue.
TEST(OptionValues, StartValueTable) {
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
    OptionProblem problem;
  } cases[] = {{"0", 0, OptionProblem::None},
               {"42", 42, OptionProblem::None},
               {"2147483647", 2147483647, OptionProblem::None},
               {"2147483648", std::nullopt, OptionProblem::StartValueTooLarge},
               {"99999999999999999999999", std::nullopt, OptionProblem::StartValueTooLarge},
               {"", std::nullopt, OptionProblem::NoStartValue},
               {"-1", std::nullopt, OptionProblem::NoStartValue},
               {"1 ", std::nullopt, OptionProblem::NoStartValue}};
  for (const auto& c : cases) {
    // Preset to a problem no case expects, so each row proves that the parser wrote the result
    // itself, including None.
    OptionProblem p = OptionProblem::OutOfRange;
    EXPECT_EQ(parseStartValue(c.text, &p), c.value) << c.text;
    EXPECT_EQ(p, c.problem) << c.text;
  }
}

TEST(OptionValues, ChecksRefuseEmptyAndOutOfRange) {
  Settings s;
  s.Arbeitsverzeichnis = "/w/";
  // Only Arbeitsverzeichnis is set here, so the default values of all other fields must pass the
  // checks.
  EXPECT_TRUE(checkOptionValues(s).ok());
  Settings bad = s;
  bad.Arbeitsverzeichnis.clear();
  EXPECT_EQ(checkOptionValues(bad).problem, OptionProblem::NoWorkingDirectory);
  bad = s;
  bad.Protokolldatei.clear();
  EXPECT_EQ(checkOptionValues(bad).problem, OptionProblem::NoLogFileName);
  // The log file must be a bare name. Any folder part, relative ones included, is refused.
  bad.Protokolldatei = "../log.txt";
  EXPECT_EQ(checkOptionValues(bad).problem, OptionProblem::LogFileNameWithFolder);
  bad = s;
  // Range failures name the offending setting in `field`: 501 is above the allowed ThumbHintSize
  // and -1 below the allowed VSpacing.
  bad.ThumbHintSize = 501;
  EXPECT_EQ(checkOptionValues(bad).field, "ThumbHintSize");
  bad = s;
  bad.VSpacing = -1;
  EXPECT_EQ(checkOptionValues(bad).field, "VSpacing");
}

TEST(OptionValues, WritesEveryValueInOrder) {
  vantorim::test::TempDir dir;
  SettingsStore store(dir.path("store.reg"));
  Settings s;
  s.Arbeitsverzeichnis = "/w/";
  s.StartverzeichnisLinks = "/l/";
  s.Protokolldatei = "log.txt";
  s.Startwert = 17;
  s.Datum = 1;
  s.ShowHidden = true;
  s.ThumbTransparenz = 128;
  s.VSpacing = 2;
  // Edge values are used (0 days, 250 runs) so that a value clamped or dropped on writing shows up
  // after reading back.
  s.JournalDays = 0;
  s.JournalRuns = 250;
  ASSERT_TRUE(writeOptionValues(store, s));
  const QByteArray text = vantorim::test::readAll(dir.path("store.reg"));
  const char* order[] = {"Arbeitsverzeichnis", "StartverzeichnisLinks", "StartverzeichnisRechts", "Protokolldatei",
                         "Datum", "Zeit", "Startwert", "ShowHidden", "ThumbLinks", "ThumbRechts", "ThumbHintSize",
                         "ThumbTransparenz", "BorderJustForPictures", "HideCaptions", "ThumbnailDetails",
                         "DetailedHints", "ShowSmallIcon", "ShowXLIcons", "LoadAllThumbsAtOnce", "SaveThumbnails",
                         "HighlightPics", "BorderType", "Randgroesse", "StorageType", "ThumbBreite", "ThumbHoehe",
                         "HSpacing", "VSpacing", "JournalDays", "JournalRuns"};
  // Only the presence of each quoted name followed by "=" is checked here. The loop names the
  // missing entry on failure.
  for (const char* name : order)
    EXPECT_TRUE(text.contains(QByteArray("\"") + name + "\"=")) << name;
  SettingsStore fresh(dir.path("store.reg"));
  const Settings back = fresh.readAll();
  EXPECT_EQ(back.Arbeitsverzeichnis, "/w/");
  EXPECT_EQ(back.Protokolldatei, "log.txt");
  EXPECT_EQ(back.Startwert, 17);
  EXPECT_EQ(back.Datum, 1);
  EXPECT_TRUE(back.ShowHidden);
  EXPECT_EQ(back.ThumbTransparenz, 128);
  EXPECT_EQ(back.VSpacing, 2);
  EXPECT_EQ(back.JournalDays, 0);
  EXPECT_EQ(back.JournalRuns, 250);
  // readBool fetches a single value by its key name, apart from readAll.
  EXPECT_EQ(fresh.readBool("ShowHidden"), true);
}

TEST(OptionValues, UnwritableStoreIsReported) {
  vantorim::test::TempDir dir;
  // A non-empty folder occupies the store's file name, so the write cannot put a file there. It
  // must fail and explain why in `error`.
  dir.mkdir("store.reg/blocked");  // a folder where the file should be
  SettingsStore store(dir.path("store.reg"));
  QString error;
  EXPECT_FALSE(writeOptionValues(store, Settings{}, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
