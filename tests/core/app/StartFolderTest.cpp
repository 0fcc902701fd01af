#include "core/app/StartFolder.h"
#include "support/TestEnvironment.h"

#include <QUrl>
#include <gtest/gtest.h>

using vantorim::app::startFolderFromArguments;
using vantorim::test::TempDir;

TEST(StartFolder, FirstArgumentNamingAFolderWins) {
  TempDir dir;
  const QString photos = dir.mkdir("Fotos 2005");
  const QString music = dir.mkdir("Musik");
  const QString song = dir.write("Musik/lied.mp3", "x");
  const QString home = dir.path();
  struct Case {
    QStringList args;
    QString expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{photos}, photos},
      {{photos + "/"}, photos},
      {{"Fotos 2005"}, photos},                       // relative to the current folder
      {{"./Musik/../Fotos 2005"}, photos},            // cleaned
      {{QUrl::fromLocalFile(music).toString()}, music},  // a file manager's address
      {{song}, music},                                // a file stands for its folder
      {{"--no-such-option", "Musik"}, music},         // options are skipped
      {{"missing", photos}, photos},                  // a missing path is skipped
      {{"https://example.org/x"}, {}},
      {{"missing"}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startFolderFromArguments(c.args, home), c.expected) << c.args.join(' ').toStdString();
}
