// The font folders: a font there is installed, anywhere else it is not.

#include "core/platform/FontFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace vantorim::platform;

TEST(FontFoldersTest, FontsInTheUserAndSystemFoldersAreInstalled) {
  const QString userFonts = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")) + "/fonts/";
  EXPECT_TRUE(fontFolders().contains(userFonts));
  EXPECT_TRUE(fontFolders().contains(QDir::homePath() + "/.fonts/"));
  for (const QString& f : fontFolders()) EXPECT_TRUE(f.endsWith('/')) << f.toStdString();
  EXPECT_TRUE(isInstalledFont(userFonts + "a.ttf"));
  EXPECT_TRUE(isInstalledFont(userFonts + "sub/folder/b.ttf"));
  EXPECT_TRUE(isInstalledFont(QDir::homePath() + "/.fonts/c.ttf"));
  if (QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).contains("/usr/share")) {
    EXPECT_TRUE(isInstalledFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  }
  // Outside, beside, or led out again by "..": not installed.
  EXPECT_FALSE(isInstalledFont(QDir::tempPath() + "/d.ttf"));
  EXPECT_FALSE(isInstalledFont(QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")) + "/fonts-old/e.ttf"));
  EXPECT_FALSE(isInstalledFont(userFonts + "../../f.ttf"));
  EXPECT_FALSE(isInstalledFont(QString()));
}
