/*
 * Tests how the program's data and translation folders are found. dataFolderFor takes the program
 * folder and a build-tree folder. It prefers an installed share/vantorim beside the program
 * folder's parent, then the build folder if that exists, then the program folder, and every answer
 * ends in exactly one slash. translationFolderFor gives the data folder's translations subfolder
 * when it exists, and otherwise the built-in ":/i18n/" resources.
 */
#include "core/platform/DataFolder.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vantorim::platform;
using vantorim::test::TempDir;

TEST(DataFolder, InstalledTreeWinsOverBuildTreeAndProgramFolder) {
  TempDir dir;
  const QString bin = dir.mkdir("prefix/bin");
  const QString build = dir.mkdir("build/share/vantorim");
  // Nothing installed yet: the build tree, then the program folder.
  EXPECT_EQ(dataFolderFor(bin, build), build + '/');
  // An empty build folder falls back to the program folder, and its trailing slash is not doubled.
  EXPECT_EQ(dataFolderFor(bin + '/', QString()), bin + '/');
  EXPECT_EQ(dataFolderFor(bin, dir.path("build/missing")), bin + '/');
  // Installed: <prefix>/share/vantorim, whatever the build tree says.
  const QString share = dir.mkdir("prefix/share/vantorim");
  // prefix/share/vantorim sits beside prefix/bin, so it now wins even though the build folder
  // exists.
  EXPECT_EQ(dataFolderFor(bin, build), share + '/');
  EXPECT_EQ(dataFolderFor(bin + '/', build), share + '/');
}

TEST(DataFolder, TranslationsFromTheDataFolderElseTheBuiltInCopies) {
  TempDir dir;
  const QString data = dir.mkdir("share/vantorim");
  EXPECT_EQ(translationFolderFor(data), QStringLiteral(":/i18n/"));
  const QString translations = dir.mkdir("share/vantorim/translations");
  EXPECT_EQ(translationFolderFor(data), translations + '/');
  EXPECT_EQ(translationFolderFor(data + '/'), translations + '/');
}

TEST(DataFolder, RunningProgramHasOneWithTrailingSlash) {
  const QString folder = dataFolder();
  EXPECT_TRUE(folder.endsWith('/'));
  EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}
