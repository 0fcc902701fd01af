/*
 * Exercises the settings store file and the DLL list file on disk. Covered are defaults for a
 * missing file, how each value type is read or ignored, round trips that keep other sections,
 * backups of damaged files, the media-type subkey and deleting the key. It also covers failures on
 * unwritable paths, a FIFO and injected write errors. Each test works in its own TempDir, and
 * files are written as exact bytes so results can be compared byte for byte.
 */
#include "core/app/DllList.h"
#include "core/app/Settings.h"
#include "core/platform/SpecialFolders.h"
#include "support/TestEnvironment.h"
#include "support/WriteFault.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vantorim::app;
using vantorim::test::TempDir;
using vantorim::test::readAll;

namespace {

// Puts value lines under the header, a blank line and the main key's section, then appends one
// more CRLF. Each value line passed in must end in its own CRLF.
QByteArray storeText(const QByteArray& values) {
  return "Windows Registry Editor Version 5.00\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00]\r\n" +
         values + "\r\n";
}

}  // namespace

// A missing file yields defaults and is created, together with its cfg folder, holding the header
// and the main key. The default working directory ends in '/' and exists. Nothing was damaged, so
// no backup path is set.
TEST(SettingsStore, NoFileGivesDefaultsAndCreatesTheKey) {
  TempDir dir;
  SettingsStore store(dir.path("cfg/Vantorim.reg"));
  const Settings s = store.readAll();
  EXPECT_EQ(s.Arbeitsverzeichnis, vantorim::platform::defaultWorkingDirectory());
  EXPECT_TRUE(s.Arbeitsverzeichnis.endsWith('/'));
  EXPECT_TRUE(QFileInfo(s.Arbeitsverzeichnis).isDir());
  EXPECT_EQ(s.StartverzeichnisLinks, "");
  EXPECT_EQ(s.Protokolldatei, "Protokoll.txt");
  EXPECT_EQ(s.Startwert, 1);
  EXPECT_EQ(s.language(), lgGerman);
  EXPECT_TRUE(s.Sprachwahl);
  EXPECT_EQ(s.timeFormat(), tf24Hours);
  EXPECT_EQ(s.dateFormat(), dfDDMMYYYY);
  EXPECT_TRUE(s.ThumbLinks);
  EXPECT_FALSE(s.ThumbRechts);
  EXPECT_EQ(s.ThumbHintSize, 350);
  EXPECT_EQ(s.ThumbTransparenz, 255);
  EXPECT_TRUE(s.DetailedHints);
  EXPECT_TRUE(s.ShowSmallIcon);
  EXPECT_TRUE(s.LoadAllThumbsAtOnce);
  EXPECT_EQ(s.BorderType, 4);
  EXPECT_EQ(s.Randgroesse, 2);
  EXPECT_EQ(s.ThumbBreite, 12);
  EXPECT_EQ(s.ThumbHoehe, 12);
  EXPECT_EQ(s.HSpacing, 2);
  EXPECT_EQ(s.VSpacing, 20);
  EXPECT_FALSE(s.PanelExplorerL02.has_value());
  const QByteArray file = readAll(store.filePath());
  EXPECT_TRUE(file.startsWith("Windows Registry Editor Version 5.00\r\n"));
  EXPECT_TRUE(file.contains("[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00]\r\n"));
  EXPECT_TRUE(store.backupPath().isEmpty());
}

TEST(SettingsStore, DefaultFileFollowsXdgConfigHome) {
  // The expected path is built from the live environment variable plus a fixed suffix.
  EXPECT_EQ(SettingsStore::defaultFilePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Belvantic/Vantorim.reg");
}

// Folder values gain a trailing '/' if they lack one. An empty Protokolldatei falls back to its
// default. A value of the wrong type (a string or hex where a number or Boolean belongs) is
// ignored and the default is kept. dword 0x15e is 350. 0x180 is 384, and only its low byte 0x80 is
// kept.
TEST(SettingsStore, ReadRules) {
  TempDir dir;
  const QString path = dir.write("Vantorim.reg", storeText(
      "\"Arbeitsverzeichnis\"=\"/data/Work\"\r\n"
      "\"StartverzeichnisLinks\"=\"/home/u/Bilder\"\r\n"
      "\"StartverzeichnisRechts\"=\"/srv/\"\r\n"
      "\"Protokolldatei\"=\"\"\r\n"
      "\"ThumbHintSize\"=\"200\"\r\n"           // string where a number belongs
      "\"Sprachwahl\"=\"0\"\r\n"                // string where a Boolean belongs
      "\"Startwert\"=dword:0000015e\r\n"
      "\"Sprache\"=dword:00000001\r\n"
      "\"Zeit\"=dword:00000001\r\n"
      "\"Datum\"=dword:00000001\r\n"
      "\"ThumbTransparenz\"=dword:00000180\r\n"  // low byte only
      "\"ShowHidden\"=dword:00000001\r\n"
      "\"VSpacing\"=hex:01,00,00,00\r\n"        // binary where a number belongs
      "\"PanelExplorerL02\"=dword:000000c8\r\n"));
  SettingsStore store(path);
  const Settings s = store.readAll();
  EXPECT_EQ(s.Arbeitsverzeichnis, "/data/Work/");
  EXPECT_EQ(s.StartverzeichnisLinks, "/home/u/Bilder/");
  EXPECT_EQ(s.StartverzeichnisRechts, "/srv/");
  EXPECT_EQ(s.Protokolldatei, "Protokoll.txt");
  EXPECT_EQ(s.ThumbHintSize, 350);
  EXPECT_TRUE(s.Sprachwahl);
  EXPECT_EQ(s.Startwert, 350);
  EXPECT_EQ(s.language(), lgEnglish);
  EXPECT_EQ(s.timeFormat(), tf12Hours);
  EXPECT_EQ(s.dateFormat(), dfMMDDYYYY);
  EXPECT_EQ(s.ThumbTransparenz, 0x80);
  EXPECT_TRUE(s.ShowHidden);
  EXPECT_EQ(s.VSpacing, 20);
  EXPECT_EQ(s.PanelExplorerL02, 200);
}

TEST(SettingsStore, OtherLanguageValuesReadAsGerman) {
  TempDir dir;
  // 1 selects English. The value 3 is not English and reads as German, as 0 does.
  SettingsStore store(dir.write("Vantorim.reg", storeText("\"Sprache\"=dword:00000003\r\n")));
  EXPECT_EQ(store.readAll().language(), lgGerman);
}

TEST(SettingsStore, RoundTripKeepsTypesEscapesAndOtherValues) {
  TempDir dir;
  // The file holds another program's section and a hex value continued onto a second line with a
  // trailing backslash.
  const QString path = dir.write("Vantorim.reg",
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Keep\"=\"me\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00]\r\n"
      "\"Blob\"=hex:01,02,\\\r\n  03,04\r\n");
  SettingsStore store(path);
  const QString tricky = QString::fromUtf8("/tmp/a \"q\" \\ b/Grüße");
  ASSERT_TRUE(store.writeString(keys::Arbeitsverzeichnis, tricky));
  ASSERT_TRUE(store.writeDword(keys::ThumbHintSize, 420));
  ASSERT_TRUE(store.writeBool(keys::Sprachwahl, false));
  ASSERT_TRUE(store.writeDword(keys::Sprache, 1));
  // Writing a key again replaces its line in place, so the file holds one ThumbHintSize with 421
  // (0x1a5).
  ASSERT_TRUE(store.writeDword(keys::ThumbHintSize, 421));  // replaces, no second entry

  SettingsStore again(path);
  const Settings s = again.readAll();
  // The string is stored without a trailing slash, and reading adds one because this value is a
  // folder.
  EXPECT_EQ(s.Arbeitsverzeichnis, tricky + '/');
  EXPECT_EQ(s.ThumbHintSize, 421);
  EXPECT_FALSE(s.Sprachwahl);
  EXPECT_EQ(s.language(), lgEnglish);
  // Lookups see only the program's own key, so "Keep" in the other section is not found.
  EXPECT_EQ(again.readString("Keep", {}), std::nullopt);  // other keys are not ours
  const QByteArray file = readAll(path);
  EXPECT_TRUE(file.contains("[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Keep\"=\"me\"\r\n"));
  EXPECT_TRUE(file.contains("\"ThumbHintSize\"=dword:000001a5\r\n"));
  EXPECT_EQ(file.count("ThumbHintSize"), 1);
  EXPECT_TRUE(file.contains("\"Sprachwahl\"=dword:00000000\r\n"));
  // Rewriting the file joins the continued hex value onto one line.
  EXPECT_TRUE(file.contains("\"Blob\"=hex:01,02,03,04\r\n"));
  EXPECT_TRUE(file.contains("\"Arbeitsverzeichnis\"=\"/tmp/a \\\"q\\\" \\\\ b/Gr\xC3\xBC\xC3\x9F" "e\""));
  // Atomic writes leave no temporary files behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Vantorim.reg"});
}

TEST(SettingsStore, DamagedFileIsKeptAsBackupAndDefaultsApply) {
  TempDir dir;
  // The backup keeps the damaged bytes exactly. The file itself is replaced by a fresh one
  // starting with the header.
  const QByteArray garbage = "this is not a registry file\n\x01\x02";
  const QString path = dir.write("Vantorim.reg", garbage);
  SettingsStore store(path);
  const Settings s = store.readAll();
  EXPECT_EQ(s.ThumbHintSize, 350);
  ASSERT_FALSE(store.backupPath().isEmpty());
  EXPECT_EQ(readAll(store.backupPath()), garbage);
  EXPECT_TRUE(readAll(path).startsWith("Windows Registry Editor Version 5.00"));
  // A value line that cannot be parsed counts as damage too.
  dir.write("Vantorim.reg", storeText("\"Sprache\"=dword:1\r\n"));
  SettingsStore second(path);
  // "dword:1" has too few digits, so Sprache keeps its default 0.
  EXPECT_EQ(second.readAll().Sprache, 0);
  EXPECT_FALSE(second.backupPath().isEmpty());
  // The second backup gets its own path, so the first one is not overwritten.
  EXPECT_NE(second.backupPath(), store.backupPath());
  // Writing after a damaged file works on the fresh key.
  EXPECT_TRUE(second.writeDword(keys::Sprache, 1));
  EXPECT_EQ(SettingsStore(path).readAll().Sprache, 1);
}

TEST(SettingsStore, MediaTypesSubKeyDefaultsAndRoundTrip) {
  TempDir dir;
  SettingsStore store(dir.path("Vantorim.reg"));
  MediaTypeFlags flags = store.readMediaTypes();
  // Without a subkey the defaults apply: only the fourth and sixth entries are set. The entries
  // map in order to the names under the subkey.
  EXPECT_EQ(flags, (MediaTypeFlags{false, false, false, true, false, true, false}));
  flags[3] = false;
  flags[2] = true;
  ASSERT_TRUE(store.writeMediaTypes(flags));
  EXPECT_EQ(SettingsStore(store.filePath()).readMediaTypes(), flags);
  EXPECT_TRUE(readAll(store.filePath()).contains(
      "[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00\\MediaTypes]\r\n\"dtUnknown\"=dword:00000000"));
}

TEST(SettingsStore, DeleteKeyRemovesKeyAndSubKeysOnly) {
  TempDir dir;
  SettingsStore store(dir.write("Vantorim.reg",
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Keep\"=\"me\"\r\n"));
  store.writeDword(keys::Sprache, 1);
  // Writes a subkey as well, so deleteKey has both the key and a subkey to remove. No
  // "Vantorim\\V1.00" text may remain, while the other section stays.
  store.writeMediaTypes({});
  ASSERT_TRUE(store.deleteKey());
  const QByteArray file = readAll(store.filePath());
  EXPECT_FALSE(file.contains("Vantorim\\V1.00"));
  EXPECT_TRUE(file.contains("\"Keep\"=\"me\""));
}

TEST(SettingsStore, UnwritableFolderReportsError) {
  // No folder can be created under /proc, so the write fails and says why. readAll still returns
  // defaults instead of failing.
  SettingsStore store("/proc/vantorim-no/Vantorim.reg");
  EXPECT_FALSE(store.writeDword(keys::Sprache, 1));
  EXPECT_FALSE(store.lastError().isEmpty());
  EXPECT_EQ(store.readAll().Sprache, 0);  // reads never fail the start
}

TEST(DllList, WrittenSortedWithCrLfAndReadBack) {
  TempDir dir;
  // Entries come back sorted, each followed by CRLF. An empty list gives an empty file with no
  // line end at all.
  ASSERT_TRUE(writeDllList(dir.path(), {"zeta.so", "Alpha.so", "beta.so"}));
  EXPECT_EQ(readAll(dir.path("DLL_Liste.txt")), "Alpha.so\r\nbeta.so\r\nzeta.so\r\n");
  EXPECT_EQ(readDllList(dir.path()), (QStringList{"Alpha.so", "beta.so", "zeta.so"}));
  ASSERT_TRUE(writeDllList(dir.path(), {}));
  EXPECT_EQ(readAll(dir.path("DLL_Liste.txt")), "");
}

TEST(DllList, ReadsAnyLineEndAndWindows1252) {
  TempDir dir;
  // CR alone, LF alone and CRLF each end a line, and empty lines are dropped. The byte 0xE4 is
  // read as Windows-1252 "ä". The result is sorted.
  dir.write("DLL_Liste.txt", "b.so\nA.so\r\xE4nder.so\r\n\r\n");
  bool ok = false;
  EXPECT_EQ(readDllList(dir.path(), &ok), (QStringList{"A.so", "b.so", QString::fromUtf8("änder.so")}));
  EXPECT_TRUE(ok);
  TempDir empty;
  // A missing list file gives an empty list and sets ok to false, so callers can tell "no file"
  // from "empty file".
  EXPECT_TRUE(readDllList(empty.path(), &ok).isEmpty());
  EXPECT_FALSE(ok);
}

TEST(SettingsStore, NormalizedTextIsStable) {
  // A hex value whose continuation is followed directly by the next value line must still
  // normalize. Normalizing its own output changes nothing. A wrong header, or a quote never
  // closed, gives no result.
  const QByteArray text = storeText("\"Blob\"=hex:01,\\\r\n\"Sprache\"=dword:00000001\r\n");
  const auto once = SettingsStore::normalizedText(text);
  ASSERT_TRUE(once.has_value());
  EXPECT_TRUE(once->contains("\"Sprache\"=dword:00000001"));
  EXPECT_EQ(SettingsStore::normalizedText(*once), once);
  EXPECT_FALSE(SettingsStore::normalizedText("REGEDIT?").has_value());
  EXPECT_FALSE(SettingsStore::normalizedText(storeText("\"x\"=\"unterminated\r\n")).has_value());
}

TEST(SettingsStore, OneUnreadableLineGivesOnlyThatValueItsDefault) {
  TempDir dir;
  // Only the unreadable line loses its value. 0x64 gives ThumbHintSize 100 while the lines around
  // it still count.
  const QByteArray text = storeText(
      "\"ThumbHintSize\"=dword:00000064\r\n"
      "\"Sprache\"=dword:1\r\n"  // too few digits: unreadable
      "\"Protokolldatei\"=\"Log.txt\"\r\n"
      "\"Zeit\"=dword:00000001\r\n");
  const QString path = dir.write("Vantorim.reg", text);
  SettingsStore store(path);
  const Settings s = store.readAll();
  EXPECT_EQ(s.ThumbHintSize, 100);
  EXPECT_EQ(s.Protokolldatei, "Log.txt");
  EXPECT_EQ(s.Zeit, 1);
  EXPECT_EQ(s.Sprache, 0);
  // The file as it was is kept; the store goes on with the readable values.
  ASSERT_FALSE(store.backupPath().isEmpty());
  EXPECT_EQ(readAll(store.backupPath()), text);
  SettingsStore again(path);
  EXPECT_EQ(again.readAll().ThumbHintSize, 100);
  // The first read wrote a repaired file, so a later read finds nothing damaged and makes no
  // backup.
  EXPECT_TRUE(again.backupPath().isEmpty());  // clean now: no second backup
}

TEST(SettingsStore, AFifoInPlaceOfTheFileIsNeverRead) {
  TempDir dir;
  const QString path = dir.path("Vantorim.reg");
  // A FIFO sits where the store file belongs. Opening or reading it could block, so the store must
  // leave it alone: defaults on read, an error on write, and the FIFO is not replaced by a regular
  // file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  SettingsStore store(path);
  const Settings s = store.readAll();  // would block forever on open or read
  EXPECT_EQ(s.ThumbHintSize, 350);
  EXPECT_FALSE(store.writeDword(keys::Sprache, 1));
  EXPECT_FALSE(store.lastError().isEmpty());
  EXPECT_TRUE(QFileInfo(path).isFile() == false);
}

TEST(SettingsStore, AFailedWriteKeepsTheFileAndSaysSo) {
  TempDir dir;
  SettingsStore store(dir.path("Vantorim.reg"));
  ASSERT_TRUE(store.writeDword(keys::ThumbHintSize, 200));
  const QByteArray before = readAll(store.filePath());
  // WriteFault makes writes fail with the given errno for as long as it lives. Each failure must
  // name the system's error text and leave the earlier file and its value untouched. The listing
  // includes hidden files to show that no temporary file is left behind.
  for (const int err : {ENOSPC, EIO}) {
    vantorim::test::WriteFault fault(err);
    EXPECT_FALSE(store.writeDword(keys::ThumbHintSize, 300));
    EXPECT_TRUE(store.lastError().contains(vantorim::platform::systemErrorText(err))) << store.lastError().toStdString();
    EXPECT_EQ(readAll(store.filePath()), before);
  }
  EXPECT_EQ(SettingsStore(store.filePath()).readAll().ThumbHintSize, 200);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vantorim.reg"});
}
