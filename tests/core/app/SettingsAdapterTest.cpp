// The stored key layout: every value of the settings under its key, in its
// type, written in the fixed order of its group and read back unchanged.

#include "core/app/SettingsAdapter.h"
#include "core/computer/DriveList.h"
#include "core/platform/SpecialFolders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace vantorim::app;
using vantorim::test::TempDir;
using vantorim::test::readAll;

namespace {

// Every value away from its default (and texts that need escaping), so a value
// lost or read from the wrong key shows.
Settings everyValueChanged() {
  Settings s;
  s.Arbeitsverzeichnis = QString::fromUtf8("/daten/Arbeit Grüße/");
  s.StartverzeichnisLinks = "/home/u/Bilder/";
  s.StartverzeichnisRechts = "/srv/a \"q\" \\ b/";
  s.Protokolldatei = "Log.txt";
  s.Datum = 1;
  s.Zeit = 1;
  s.Startwert = 350;
  s.ShowHidden = true;
  s.ThumbLinks = false;
  s.ThumbRechts = true;
  s.ThumbHintSize = 420;
  s.ThumbTransparenz = 128;
  s.BorderJustForPictures = true;
  s.HideCaptions = true;
  s.ThumbnailDetails = true;
  s.DetailedHints = false;
  s.ShowSmallIcon = false;
  s.ShowXLIcons = true;
  s.LoadAllThumbsAtOnce = false;
  s.SaveThumbnails = true;
  s.HighlightPics = 2;
  s.BorderType = 7;
  s.Randgroesse = 10;
  s.StorageType = 1;
  s.ThumbBreite = 15;
  s.ThumbHoehe = 3;
  s.HSpacing = 50;
  s.VSpacing = 0;
  s.JournalDays = 0;
  s.JournalRuns = 250;
  s.Sprache = 1;
  s.Sprachwahl = false;
  s.PanelExplorerL02 = 200;
  // Written as the 32-bit word ffffffff and read back as -1, so the sign has to survive the trip.
  s.PanelExplorerR02 = -1;
  // Seven flags, stored in this order under the MediaTypes subkey as dtUnknown through dtRAMDisk.
  s.MediaTypes = {true, false, true, false, false, false, true};
  return s;
}

// The store file of those values, byte by byte, as the program has always written it.
const QByteArray kEveryValueFile =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00]\r\n"
    "\"Arbeitsverzeichnis\"=\"/daten/Arbeit Gr\xC3\xBC\xC3\x9F" "e/\"\r\n"
    "\"StartverzeichnisLinks\"=\"/home/u/Bilder/\"\r\n"
    "\"StartverzeichnisRechts\"=\"/srv/a \\\"q\\\" \\\\ b/\"\r\n"
    "\"Protokolldatei\"=\"Log.txt\"\r\n"
    "\"Datum\"=dword:00000001\r\n"
    "\"Zeit\"=dword:00000001\r\n"
    "\"Startwert\"=dword:0000015e\r\n"
    "\"ShowHidden\"=dword:00000001\r\n"
    "\"ThumbLinks\"=dword:00000000\r\n"
    "\"ThumbRechts\"=dword:00000001\r\n"
    "\"ThumbHintSize\"=dword:000001a4\r\n"
    "\"ThumbTransparenz\"=dword:00000080\r\n"
    "\"BorderJustForPictures\"=dword:00000001\r\n"
    "\"HideCaptions\"=dword:00000001\r\n"
    "\"ThumbnailDetails\"=dword:00000001\r\n"
    "\"DetailedHints\"=dword:00000000\r\n"
    "\"ShowSmallIcon\"=dword:00000000\r\n"
    "\"ShowXLIcons\"=dword:00000001\r\n"
    "\"LoadAllThumbsAtOnce\"=dword:00000000\r\n"
    "\"SaveThumbnails\"=dword:00000001\r\n"
    "\"HighlightPics\"=dword:00000002\r\n"
    "\"BorderType\"=dword:00000007\r\n"
    "\"Randgroesse\"=dword:0000000a\r\n"
    "\"StorageType\"=dword:00000001\r\n"
    "\"ThumbBreite\"=dword:0000000f\r\n"
    "\"ThumbHoehe\"=dword:00000003\r\n"
    "\"HSpacing\"=dword:00000032\r\n"
    "\"VSpacing\"=dword:00000000\r\n"
    "\"JournalDays\"=dword:00000000\r\n"
    "\"JournalRuns\"=dword:000000fa\r\n"
    "\"Sprache\"=dword:00000001\r\n"
    "\"Sprachwahl\"=dword:00000000\r\n"
    "\"PanelExplorerL02\"=dword:000000c8\r\n"
    "\"PanelExplorerR02\"=dword:ffffffff\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00\\MediaTypes]\r\n"
    "\"dtUnknown\"=dword:00000001\r\n"
    "\"dtNotExists\"=dword:00000000\r\n"
    "\"dtRemovable\"=dword:00000001\r\n"
    "\"dtFixed\"=dword:00000000\r\n"
    "\"dtRemote\"=dword:00000000\r\n"
    "\"dtCDROM\"=dword:00000000\r\n"
    "\"dtRAMDisk\"=dword:00000001\r\n"
    "\r\n";

// The value names of the main key in the order the file holds them.
QStringList storedNames(const QByteArray& file) {
  // Splitting on '\n' leaves the '\r' on each line. Headers are trimmed before comparing. A value
  // name is cut between the first two quotes, so the '\r' never matters there. Any later header,
  // such as the MediaTypes subkey, ends the main key and its names are skipped.
  QStringList names;
  bool inKey = false;
  for (const QByteArray& line : file.split('\n')) {
    if (line.startsWith('[')) inKey = line.trimmed() == "[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00]";
    else if (inKey && line.startsWith('"')) names << QString::fromUtf8(line.mid(1, line.indexOf('"', 1) - 1));
  }
  return names;
}

TEST(SettingsAdapter, EveryValueIsWrittenUnderItsKeyAndReadBack) {
  TempDir dir;
  const Settings s = everyValueChanged();
  SettingsStore store(dir.path("Vantorim.reg"));
  QString error;
  // Any error text is streamed into the failure message.
  ASSERT_TRUE(writeSettings(store, s, SettingsPart::Everything, &error)) << error.toStdString();
  // A byte-for-byte comparison fixes everything at once: value order, CRLF line ends, lower-case
  // eight-digit hex, escaping and UTF-8 text.
  EXPECT_EQ(readAll(store.filePath()), kEveryValueFile);
  const Settings back = SettingsStore(store.filePath()).readAll();
  // Settings' operator== gives one overall verdict. The field checks after it give readable
  // failures for the values most likely to break: escapes, the negative width and the flags.
  EXPECT_TRUE(back == s);
  EXPECT_EQ(back.StartverzeichnisRechts, s.StartverzeichnisRechts);
  EXPECT_EQ(back.PanelExplorerR02, -1);
  EXPECT_EQ(back.MediaTypes, s.MediaTypes);
}

TEST(SettingsAdapter, AFileWrittenByAnEarlierVersionReadsAndWritesBackUnchanged) {
  TempDir dir;
  const QString old = dir.write("old/Vantorim.reg", kEveryValueFile);
  const Settings read = SettingsStore(old).readAll();
  EXPECT_TRUE(read == everyValueChanged());
  // Reading a file that needs no repair must not rewrite it.
  EXPECT_EQ(readAll(old), kEveryValueFile);  // reading leaves a clean file alone
  SettingsStore fresh(dir.path("new/Vantorim.reg"));
  // The values read back are written to a new path, so nothing of the old file can leak into the
  // result.
  ASSERT_TRUE(writeSettings(fresh, read, SettingsPart::Everything));
  EXPECT_EQ(readAll(fresh.filePath()), kEveryValueFile);
}

TEST(SettingsAdapter, EachWriteCarriesOnlyItsValuesInItsOrder) {
  // The options dialog's values in stored order. Language writes only its two values. Everything
  // adds the language values, the pane widths and the MediaTypes subkey after them.
  const QStringList dialog = {"Arbeitsverzeichnis", "StartverzeichnisLinks", "StartverzeichnisRechts",
                              "Protokolldatei", "Datum", "Zeit", "Startwert", "ShowHidden", "ThumbLinks",
                              "ThumbRechts", "ThumbHintSize", "ThumbTransparenz", "BorderJustForPictures",
                              "HideCaptions", "ThumbnailDetails", "DetailedHints", "ShowSmallIcon",
                              "ShowXLIcons", "LoadAllThumbsAtOnce", "SaveThumbnails", "HighlightPics",
                              "BorderType", "Randgroesse", "StorageType", "ThumbBreite", "ThumbHoehe",
                              "HSpacing", "VSpacing", "JournalDays", "JournalRuns"};
  const struct {
    SettingsPart part;
    bool panesSet;
    QStringList names;
    bool mediaTypes;
  } cases[] = {
      {SettingsPart::OptionsDialog, true, dialog, false},
      {SettingsPart::Language, true, {"Sprache", "Sprachwahl"}, false},
      {SettingsPart::Everything, true, dialog + QStringList{"Sprache", "Sprachwahl", "PanelExplorerL02", "PanelExplorerR02"}, true},
      // Pane widths never stored are not written either.
      {SettingsPart::Everything, false, dialog + QStringList{"Sprache", "Sprachwahl"}, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Settings s = everyValueChanged();
    // Both widths unset: Everything must then leave out their names entirely instead of writing a
    // placeholder.
    if (!c.panesSet) s.PanelExplorerL02 = s.PanelExplorerR02 = std::nullopt;
    SettingsStore store(dir.path("Vantorim.reg"));
    ASSERT_TRUE(writeSettings(store, s, c.part));
    const QByteArray file = readAll(store.filePath());
    // The part is cast to int so that the failing case can be told apart in the message.
    EXPECT_EQ(storedNames(file), c.names) << static_cast<int>(c.part);
    EXPECT_EQ(file.contains("\\MediaTypes]"), c.mediaTypes) << static_cast<int>(c.part);
  }
}

// With no file, readAll equals a default-built Settings except for the working directory, which
// the platform supplies. The computer settings' default flags must match defaultMediaTypes.
TEST(SettingsAdapter, DefaultsOfTheAreasAreTheStoredDefaults) {
  TempDir dir;
  Settings expected;
  expected.Arbeitsverzeichnis = vantorim::platform::defaultWorkingDirectory();
  EXPECT_TRUE(SettingsStore(dir.path("Vantorim.reg")).readAll() == expected);
  EXPECT_EQ(vantorim::computer::ComputerSettings{}.MediaTypes, vantorim::computer::defaultMediaTypes());
}

TEST(SettingsAdapter, AFailedWriteStopsAndSaysWhy) {
  TempDir dir;
  // Every part of the write must fail on the blocked path and give a non-empty reason, not only
  // the full write.
  dir.mkdir("Vantorim.reg/blocked");  // a folder where the file should be
  SettingsStore store(dir.path("Vantorim.reg"));
  for (const SettingsPart part : {SettingsPart::OptionsDialog, SettingsPart::Language, SettingsPart::Everything}) {
    QString error;
    EXPECT_FALSE(writeSettings(store, everyValueChanged(), part, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
