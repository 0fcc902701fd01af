// External renaming libraries: where they are found, which are refused, and
// how their answers become new names.

#include "core/platform/NativePath.h"
#include "core/rename/NameText.h"
#include "core/rename/RenamingLibrary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantorim::rename;
using vantorim::test::TempDir;

namespace {

// Mode 0755: only the owner may write. The lookup refuses a library, or a folder, that group or
// others can write, as WritableByOthersIsRefused shows.
constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther;

// Copies a built library into `folder` under `name`, mode 0755.
QString install(const char* built, const QString& folder, const QString& name) {
  // Any earlier copy is removed first, because QFile::copy fails when the destination already
  // exists.
  const QString to = folder + '/' + name;
  QFile::remove(to);
  EXPECT_TRUE(QFile::copy(QString::fromUtf8(built), to)) << built;
  QFile::setPermissions(to, kPrivate);
  return to;
}

// Each test gets its own 0755 folder holding three built libraries under fixed names, one of them
// with a version suffix.
class RenamingLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    QFile::setPermissions(dir.path(), kPrivate);
    install(VANTORIM_SAMPLE_LIBRARY, dir.path(), "libumlauts.so");
    install(VANTORIM_DESCRIBE_ONLY_LIBRARY, dir.path(), "libdescribe.so");
    install(VANTORIM_BAD_NAMES_LIBRARY, dir.path(), "libbad.so.1");
  }
  // The first folder does not exist, so the search must skip it and still find the library in the
  // second.
  QStringList folders() const { return {dir.path() + "/missing", dir.path()}; }
  TempDir dir;
};

// The new names start as a copy of the old; a library rule overwrites newPaths entry by entry.
NameLists listsIn(const QString& folder, const QStringList& names) {
  NameLists l;
  for (const QString& n : names) l.oldPaths << folder + '/' + n;
  l.newPaths = l.oldPaths;
  return l;
}

QStringList namesOf(const vantorim::common::PathList& paths) {
  QStringList out;
  for (const QString p : paths) out << fileNameOf(p);
  return out;
}

// The sample replaces umlauts and ß with two letters each and lower-cases the whole name,
// extension included.
TEST_F(RenamingLibraryTest, SampleTransliteratesAndLowerCases) {
  NameLists lists = listsIn("/d", {"Bild Äpfel.JPG", "ÖLÜß.txt", "plain"});
  const LibraryOutcome out = applyLibraryRule("libumlauts.so", {}, lists, folders());
  ASSERT_EQ(out.error, LibraryError::None) << out.detail.toStdString();
  EXPECT_TRUE(out.failures.isEmpty());
  EXPECT_EQ(lists.newPaths, QStringList({"/d/bild aepfel.jpg", "/d/oeluess.txt", "/d/plain"}));
  EXPECT_FALSE(describeLibrary("libumlauts.so", folders()).text.isEmpty());
}

// /r/sub/A.TXT with root /r/ and copy target /t becomes /t/sub/a.txt: the relative folder is kept
// below the destination. A move without a destination is refused through targetMessage.
TEST_F(RenamingLibraryTest, AnswersPlacedBelowTheDestination) {
  NameLists lists = listsIn("/r/sub", {"A.TXT"});
  lists.recursionRoot = "/r/";
  const LibraryOutcome out = applyLibraryRule("libumlauts.so", {TargetMode::Copy, "/t"}, lists, folders());
  ASSERT_EQ(out.error, LibraryError::None);
  EXPECT_EQ(lists.newPaths, QStringList({"/t/sub/a.txt"}));
  NameLists none = listsIn("/r", {"A.TXT"});
  EXPECT_EQ(applyLibraryRule("libumlauts.so", {TargetMode::Move, ""}, none, folders()).targetMessage,
            Message::NoTargetDirectory);
}

// The library has no naming function, so the rule reports NotFound, names the missing function and
// leaves the names alone. describeLibrary still works on it, while libbad.so.1 has no description.
TEST_F(RenamingLibraryTest, LibraryWithoutNamingFunctionIsReported) {
  NameLists lists = listsIn("/d", {"A.txt"});
  const LibraryOutcome out = applyLibraryRule("libdescribe.so", {}, lists, folders());
  EXPECT_EQ(out.error, LibraryError::NotFound);
  EXPECT_TRUE(out.detail.contains("Neuen_Dateinamen_bestimmen")) << out.detail.toStdString();
  EXPECT_EQ(lists.newPaths, QStringList({"/d/A.txt"}));
  EXPECT_EQ(describeLibrary("libdescribe.so", folders()).text, "Describes itself only.");
  EXPECT_EQ(describeLibrary("libbad.so.1", folders()).error, LibraryError::NotFound);
  EXPECT_EQ(libraryMessageText(out.error), "Function or DLL not found !");
}

// Five of the six answers are rejected, each for its own file only. The failures come in file
// order, so index 2 is slash.txt and index 4 is the answer that is not UTF-8. The one good answer
// gets the "ok-" prefix.
TEST_F(RenamingLibraryTest, BadAnswersFailTheirFileOnly) {
  NameLists lists = listsIn("/d", {"null.txt", "empty.txt", "slash.txt", "dots.txt", "latin1.txt", "good.txt"});
  const LibraryOutcome out = applyLibraryRule("libbad.so.1", {}, lists, folders());
  ASSERT_EQ(out.error, LibraryError::None);
  ASSERT_EQ(out.failures.size(), 5);
  EXPECT_EQ(out.failures[2].oldPath, "/d/slash.txt");
  EXPECT_TRUE(out.failures[4].reason.contains("UTF-8"));
  EXPECT_EQ(namesOf(lists.newPaths),
            QStringList({"null.txt", "empty.txt", "slash.txt", "dots.txt", "latin1.txt", "ok-good.txt"}));
}

// The library gets the raw bytes of the name and prefixes them. Its answer is not UTF-8, so the
// file fails and keeps its name.
TEST_F(RenamingLibraryTest, RawBytesOfANameReachTheLibrary) {
  const QString raw = vantorim::platform::pathFromNative(QByteArray("x\xFF.txt"));
  NameLists lists = listsIn("/d", {raw});
  const LibraryOutcome out = applyLibraryRule("libbad.so.1", {}, lists, folders());
  // "ok-x\xFF.txt" comes back, which is not UTF-8: the file keeps its name.
  ASSERT_EQ(out.failures.size(), 1);
  EXPECT_EQ(lists.newPaths.first(), "/d/" + raw);
}

// A bare name is looked for in the given folders in order. A path is accepted only inside them,
// even after ".." is resolved. An empty name is NotFound.
TEST_F(RenamingLibraryTest, FoundOnlyInTheGivenFolders) {
  EXPECT_EQ(locateLibrary("libumlauts.so", folders()).path, dir.path() + "/libumlauts.so");
  EXPECT_EQ(locateLibrary(dir.path() + "/libumlauts.so", folders()).error, LibraryError::None);
  EXPECT_EQ(locateLibrary("nothere.so", folders()).error, LibraryError::NotFound);
  EXPECT_EQ(locateLibrary("", folders()).error, LibraryError::NotFound);
  TempDir other;
  QFile::setPermissions(other.path(), kPrivate);
  const QString outside = install(VANTORIM_SAMPLE_LIBRARY, other.path(), "libumlauts.so");
  EXPECT_EQ(locateLibrary(outside, folders()).error, LibraryError::OutsideFolders);
  EXPECT_EQ(locateLibrary(dir.path() + "/../" + QFileInfo(other.path()).fileName() + "/libumlauts.so", folders()).error,
            LibraryError::OutsideFolders);
  // The current folder is never searched.
  const QString cwd = QDir::currentPath();
  // The current folder holds the library, but the folder list does not. NotFound shows the current
  // folder is not searched, and it is set back so later tests start from the same place.
  QDir::setCurrent(other.path());
  EXPECT_EQ(locateLibrary("libumlauts.so", {dir.path() + "/missing"}).error, LibraryError::NotFound);
  QDir::setCurrent(cwd);
}

// Group write on the file, or write for others on its folder, gives NotTrusted and leaves the
// names unchanged. Restoring the modes makes the lookup succeed again.
TEST_F(RenamingLibraryTest, WritableByOthersIsRefused) {
  const QString lib = dir.path() + "/libumlauts.so";
  QFile::setPermissions(lib, kPrivate | QFileDevice::WriteGroup);
  NameLists lists = listsIn("/d", {"A.txt"});
  LibraryOutcome out = applyLibraryRule("libumlauts.so", {}, lists, folders());
  EXPECT_EQ(out.error, LibraryError::NotTrusted);
  EXPECT_EQ(lists.newPaths, QStringList({"/d/A.txt"}));
  QFile::setPermissions(lib, kPrivate);
  QFile::setPermissions(dir.path(), kPrivate | QFileDevice::WriteOther);
  EXPECT_EQ(locateLibrary("libumlauts.so", folders()).error, LibraryError::NotTrusted);
  EXPECT_EQ(describeLibrary("libumlauts.so", folders()).error, LibraryError::NotTrusted);
  QFile::setPermissions(dir.path(), kPrivate);
  EXPECT_EQ(locateLibrary("libumlauts.so", folders()).error, LibraryError::None);
}

// A file that cannot be loaded as a library is reported as NotFound, like a missing one.
TEST_F(RenamingLibraryTest, NotALibraryIsNotFound) {
  vantorim::test::TempDir d;
  QFile::setPermissions(d.path(), kPrivate);
  d.write("libfake.so", "not an ELF file");
  NameLists lists = listsIn("/d", {"A.txt"});
  EXPECT_EQ(applyLibraryRule("libfake.so", {}, lists, {d.path()}).error, LibraryError::NotFound);
}

// Only shared objects are listed, with .so or .so.N names, sorted. The folder given twice still
// lists each library once.
TEST_F(RenamingLibraryTest, AvailableListsSharedObjects) {
  dir.write("readme.txt", "x");
  EXPECT_EQ(availableLibraries(folders() << dir.path()),
            QStringList({"libbad.so.1", "libdescribe.so", "libumlauts.so"}));
}

}  // namespace
