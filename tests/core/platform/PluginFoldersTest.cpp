// Where renaming libraries are looked for: the program folder, the folder of
// the shipped libraries (installed below lib/<multiarch>, or the build tree's
// plugin folder), then the user's plugin folder.

#include "core/platform/PluginFolders.h"
#include "core/platform/SpecialFolders.h"
#include "core/rename/RenamingLibrary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vantorim::platform;
using vantorim::test::TempDir;

namespace {

constexpr const char* kFromProgram = "../lib/x86_64-linux-gnu/vantorim/plugins";

TEST(PluginFolders, ShippedLibrariesInstalledBesideTheProgramElseInTheBuildTree) {
  struct Case {
    const char* what;
    QStringList folders;  // made below the temporary folder
    QStringList files;    // made below the temporary folder
    QString buildTree;    // relative, or empty for none compiled in
    QString expected;     // relative (with '/'), or empty for none
  };
  const QString installed = "prefix/lib/x86_64-linux-gnu/vantorim/plugins";
  const Case cases[] = {
      {"installed and built", {"prefix/bin", installed, "build/plugins"}, {}, "build/plugins", installed + '/'},
      {"installed, nothing in the build tree", {"prefix/bin", installed}, {}, "", installed + '/'},
      {"only built", {"prefix/bin", "build/plugins"}, {}, "build/plugins", "build/plugins/"},
      {"neither", {"prefix/bin"}, {}, "build/plugins", ""},
      {"no build tree compiled in", {"prefix/bin"}, {}, "", ""},
      {"a file where the folder belongs", {"prefix/bin", "prefix/lib/x86_64-linux-gnu/vantorim", "build/plugins"},
       {installed}, "build/plugins", "build/plugins/"},
      {"another architecture's folder", {"prefix/bin", "prefix/lib/aarch64-linux-gnu/vantorim/plugins"}, {}, "", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const QString& f : c.folders) dir.mkdir(f);
    for (const QString& f : c.files) dir.write(f, "not a folder");
    const QString build = c.buildTree.isEmpty() ? QString() : dir.path(c.buildTree);
    const QString expected = c.expected.isEmpty() ? QString() : dir.path(c.expected);
    EXPECT_EQ(shippedLibraryFolderFor(dir.path("prefix/bin"), kFromProgram, build), expected) << c.what;
    EXPECT_EQ(shippedLibraryFolderFor(dir.path("prefix/bin") + '/', kFromProgram, build), expected) << c.what;
  }
}

TEST(PluginFolders, ProgramFolderThenShippedLibrariesThenUserPluginFolder) {
  QStringList f = libraryFolders();
  ASSERT_GE(f.size(), 2);
  EXPECT_EQ(f.front(), programFolder());
  EXPECT_EQ(f.back(), qEnvironmentVariable("XDG_DATA_HOME") + "/Belvantic/Vantorim/plugins/");
  if (!shippedLibraryFolder().isEmpty()) {
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f.at(1), shippedLibraryFolder());
  }
  EXPECT_EQ(f.removeDuplicates(), 0);
  for (const QString& folder : f) EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
}

// The test program runs from the build: the sample library, built into the
// build tree's plugin folder, is found there by its name, with the same trust
// checks as everywhere, and the command line finds it too.
TEST(PluginFolders, TheSampleLibraryIsFoundInTheBuildTree) {
  if (!VANTORIM_FIND_DATA_IN_BUILD_TREE) GTEST_SKIP() << "built to find nothing in the build tree";
  const QFileInfo sample(QString::fromUtf8(VANTORIM_SAMPLE_LIBRARY));
  EXPECT_EQ(shippedLibraryFolder(), sample.absolutePath() + '/');
  const vantorim::rename::LibraryLocation found = vantorim::rename::locateLibrary(sample.fileName());
  EXPECT_EQ(found.error, vantorim::rename::LibraryError::None) << found.detail.toStdString();
  EXPECT_EQ(found.path, sample.absoluteFilePath());
  EXPECT_TRUE(vantorim::rename::availableLibraries().contains(sample.fileName()));

  TempDir dir;
  dir.write("t/Über Äpfel.TXT", "a");
  const vantorim::test::CliRun r =
      vantorim::test::runCli({"rename", "--library", sample.fileName(), "--preview", dir.path("t")});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("ueber aepfel.txt")) << r.out.toStdString();
  EXPECT_EQ(QDir(dir.path("t")).entryList(QDir::Files), QStringList({"Über Äpfel.TXT"}));
}

}  // namespace
