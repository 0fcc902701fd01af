// Readers given a FIFO (or another special file) in place of a file refuse it
// at once: opening or reading one would block the program forever.

#include "core/app/Settings.h"
#include "core/common/TextFile.h"
#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/JpegHeader.h"
#include "core/formats/BitmapInfo.h"
#include "core/formats/FolderTree.h"
#include "core/formats/ID3Tag.h"
#include "core/formats/IconReader.h"
#include "core/formats/TTFInfo.h"
#include "core/garbage/JpegTester.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace vantorim;

TEST(SpecialFiles, ReadersRefuseAFifoWithoutBlocking) {
  test::TempDir dir;
  const QString fifo = dir.path("pipe.jpg");
  ASSERT_EQ(::mkfifo(platform::nativePath(fifo).constData(), 0600), 0);
  // Each lambda turns a reader into true on success: the slimmer counts as successful on a result
  // of zero or more, and the icon reader when its error text is empty.
  const std::vector<std::pair<const char*, std::function<bool()>>> readers = {
      {"open for reading", [&] { QFile f; return platform::openForReading(f, fifo); }},
      {"read-only file", [&] { platform::ReadOnlyFile f; return f.open(fifo, nullptr); }},
      {"text file", [&] { QString t; return common::readTextFile(fifo, t); }},
      {"JPEG damage test", [&] { return garbage::IsJpegComplete(fifo); }},
      {"JPEG slimmer", [&] { QString e; return garbage::reduceJpegFile(fifo, {}, {true, true, true}, &e) >= 0; }},
      {"ID3 tag", [&] { formats::TID3Tag t; t.setFileName(fifo); return t.read(); }},
      {"bitmap", [&] { formats::BitmapInfoResult r; QString e; return formats::readBitmapInfoFile(fifo, r, e); }},
      {"icons", [&] { return formats::readIconsFromFile(fifo).error.isEmpty(); }},
      {"folder tree", [&] { formats::FolderTree t; return formats::loadFolderTreeFile(fifo, t).ok; }},
      {"picture data", [&] { fileinfo::TImgData d; return d.readFile(fifo); }},
  };
  // Nothing opens the FIFO's writing end, so a reader that opened or read it would hang this test
  // instead of failing.
  for (const auto& [name, read] : readers) EXPECT_FALSE(read()) << name;
}

// Only the folders that damagedFilesFolders gives for the root are skipped when the walk reaches
// them from above.
TEST(SpecialFiles, TheJpegWalkSkipsTheDamagedFilesFolders) {
  test::TempDir dir;
  dir.write("pics/a.jpg", "a");
  dir.write("pics/Defekt/Defekt1_b.jpg", "b");
  dir.write("pics/Invalid/Invalid1_c.jpg", "c");
  dir.write("pics/Defektiv/d.jpg", "d");  // only the run's own folders are skipped
  const QString root = dir.path("pics");
  // Starting folders are {root}, with no further filter, and the damaged-files folders of that
  // root are excluded.
  const QStringList files = garbage::collectJpegFiles({root}, {}, garbage::damagedFilesFolders(root, {}));
  // The expected order puts Defektiv/d.jpg ahead of a.jpg: in code-point order 'D' sorts before
  // 'a'.
  EXPECT_EQ(files, (QStringList{dir.path("pics/Defektiv/d.jpg"), dir.path("pics/a.jpg")}));
  // A walk that starts inside such a folder lists it.
  EXPECT_EQ(garbage::collectJpegFiles({dir.path("pics/Defekt")}, {}, garbage::damagedFilesFolders(root, {})),
            QStringList{dir.path("pics/Defekt/Defekt1_b.jpg")});
}
