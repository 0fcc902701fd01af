// Every writer of the program against a full or broken disk: the file it
// would replace keeps its content, the caller gets a clear error, and nothing
// is reported as success.

#include "core/common/TextFile.h"
#include "core/app/DllList.h"
#include "core/formats/FolderTree.h"
#include "core/formats/ID3Tag.h"
#include "core/formats/IconWriter.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileOps.h"
#include "formats/IconFixtures.h"
#include "support/TestEnvironment.h"
#include "support/WriteFault.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace vantorim;
using platform::testseam::FailAt;
using test::readAll;
using test::TempDir;
using test::WriteFault;

namespace {

// One writer under test: the file it would change, relative to the test folder, the content that
// file starts with, and a call that writes into the given folder.
struct Writer {
  const char* name;
  QString file;  // relative to the test folder, written first with old content
  QByteArray old;
  // Performs the write; returns success and the error text it reports.
  std::function<bool(const QString& folder, QString& error)> write;
};

// The file of each entry is the one its lambda changes, so the test reads that same path back
// after each attempt.
std::vector<Writer> writers() {
  return {
      {"folder-tree file", "Tree.ord", "old tree\r\n",
       [](const QString& folder, QString& error) {
         formats::FolderTree tree;
         tree.root().addChild("Fotos")->addChild("2024");
         return formats::saveFolderTreeFile(folder + "/Tree.ord", tree, error);
       }},
      {"icon file", "Icons/icon_1.ico", "old icon",
       [](const QString& folder, QString& error) {
         return formats::writeIconFile(folder + "/Icons/icon_1.ico",
                                       test::patternImage(32, 32, {0xFF0000, 0x00FF00}), error);
       }},
      {"bitmap file", "Icons/icon_1.bmp", "old bitmap",
       [](const QString& folder, QString& error) {
         return formats::writeBitmapFile(folder + "/Icons/icon_1.bmp",
                                         test::patternImage(32, 32, {0xFF0000, 0x00FF00}), error);
       }},
      {"library list", "DLL_Liste.txt", "a.so\r\n",
       [](const QString& folder, QString& error) {
         // The list is written into the folder under the name given as this entry's file.
         return app::writeDllList(folder, {"b.so", "c.so"}, &error);
       }},
      {"operation log put in place whole", "Protokoll.txt", "old\r\nnew\r\n",
       [](const QString& folder, QString& error) {
         return common::writeFileAtomic(folder + "/Protokoll.txt", "x\r\ny\r\n", &error);
       }},
      {"hidden list", ".hidden", "keep\n",
       [](const QString& folder, QString& error) {
         const QString item = folder + "/photo.jpg";
         // Makes the item to be hidden; hiding it is what changes the folder's .hidden list, the
         // file this entry checks.
         QFile(item).open(QIODevice::WriteOnly);
         const platform::OpResult r = platform::setAttribute(item, platform::AttrHidden, true);
         error = r.error;
         return r.ok;
       }},
      {"ID3 tag", "song.mp3", QByteArray(1000, '\xAA'),
       [](const QString& folder, QString& error) {
         formats::TID3Tag tag;
         // A refused file name fails before any write, leaving error empty.
         if (!tag.setFileName(folder + "/song.mp3")) return false;
         tag.setTitle("Title");
         const bool ok = tag.write();
         error = tag.error();
         return ok;
       }},
  };
}

}  // namespace

TEST(WritersUnderFaults, KeepTheOldFileAndReportTheReason) {
  for (const Writer& w : writers()) {
    for (const int err : {ENOSPC, EIO}) {
      for (const FailAt where : {FailAt::Write, FailAt::Flush}) {
        SCOPED_TRACE(std::string(w.name) + " errno " + std::to_string(err) +
                     (where == FailAt::Write ? " at write" : " at flush"));
        // A new folder for each attempt, so the leftovers of one cannot count against the next.
        TempDir dir;
        const QString path = dir.write(w.file, w.old);
        QString error;
        bool ok = true;
        {
          WriteFault fault(err, where);
          ok = w.write(dir.path(), error);
        }
        EXPECT_FALSE(ok);
        // Contains, not equals: a writer may add its own words around the system's error text.
        EXPECT_TRUE(error.contains(platform::systemErrorText(err))) << error.toStdString();
        EXPECT_EQ(readAll(path), w.old);
        // No temporary file is left beside it.
        const QStringList left =
            QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        // The Hidden flag above makes dot names visible, which a leftover temporary name starting
        // ".vantorim-" would be.
        for (const QString& name : left) EXPECT_FALSE(name.startsWith(".vantorim-")) << name.toStdString();
      }
    }
    // Without the fault the same write succeeds.
    TempDir dir;
    const QString path = dir.write(w.file, w.old);
    QString error;
    EXPECT_TRUE(w.write(dir.path(), error)) << w.name << ": " << error.toStdString();
    // The change proves that the unchanged content seen under the fault comes from the fault and
    // not from a writer that does nothing.
    EXPECT_NE(readAll(path), w.old) << w.name;
  }
}
