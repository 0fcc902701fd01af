// Failures reach the logging category of their area once, with the system's
// own text, and a run where nothing failed says nothing at warning level. A
// message handler catches what arrives.

#include "core/common/LogCategories.h"
#include "core/fileinfo/ImgData.h"
#include "core/folders/FolderStructure.h"
#include "core/formats/FolderTree.h"
#include "core/platform/FileOps.h"
#include "core/search/Catalog.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QtGlobal>

#include <cerrno>
#include <functional>
#include <optional>

using namespace vantorim;
using vantorim::test::TempDir;

namespace {

struct Caught {
  QtMsgType type;
  QByteArray category;
  QString text;
};

QList<Caught>& caught() {
  static QList<Caught> all;
  return all;
}

// Catches every message while it lives; the handler before it comes back after.
class CatchMessages {
public:
  CatchMessages() {
    caught().clear();
    m_before = qInstallMessageHandler(&CatchMessages::keep);
  }
  ~CatchMessages() { qInstallMessageHandler(m_before); }
  CatchMessages(const CatchMessages&) = delete;
  CatchMessages& operator=(const CatchMessages&) = delete;

  // Messages at warning level or above, or at info level and above.
  static QList<Caught> atLeast(QtMsgType lowest) {
    const auto rank = [](QtMsgType t) {
      switch (t) {
        case QtDebugMsg: return 0;
        case QtInfoMsg: return 1;
        case QtWarningMsg: return 2;
        case QtCriticalMsg: return 3;
        case QtFatalMsg: return 4;
      }
      return 0;
    };
    QList<Caught> out;
    for (const Caught& c : caught())
      if (rank(c.type) >= rank(lowest)) out.append(c);
    return out;
  }

private:
  static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    caught().append({type, QByteArray(context.category ? context.category : ""), text});
  }
  QtMessageHandler m_before = nullptr;
};

QByteArray describe(const QList<Caught>& messages) {
  QByteArray all;
  for (const Caught& c : messages) all += c.category + ": " + c.text.toUtf8() + '\n';
  return all;
}

}  // namespace

// A folder that cannot be made in a read-only folder: one warning in the
// category of the folder tools, naming the folder and the system's reason;
// the run model does not say it a second time in its own category.
TEST(LogCategories, AFailedRunItemIsLoggedOnceInItsAreaWithTheSystemText) {
  TempDir files;
  files.mkdir("data");
  const QString work = files.mkdir("work");
  const QString locked = files.mkdir("work/locked");
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  formats::FolderTree tree;
  tree.root().addChild("locked")->addChild("inner");
  const std::optional<QByteArray> result = test::runUnprivileged(files.path(), [&] {
    qputenv("XDG_DATA_HOME", QFile::encodeName(files.path("data")));
    CatchMessages catcher;
    const folders::StructureOutcome o = folders::createStructure(tree, work);
    QByteArray r = QByteArray::number(o.failures.size()) + '\n';
    return r + describe(CatchMessages::atLeast(QtWarningMsg));
  });
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_TRUE(result.has_value());
  const QList<QByteArray> lines = result->trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << result->toStdString();
  EXPECT_EQ(lines[0], "1");
  EXPECT_TRUE(lines[1].startsWith("vantorim.folders: ")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(files.path("work/locked/inner").toUtf8())) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(platform::systemErrorText(EACCES).toUtf8())) << lines[1].toStdString();
}

// A run where nothing fails is quiet at warning level.
TEST(LogCategories, ARunWithoutFailuresLogsNoWarning) {
  TempDir files;
  files.mkdir("data");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(files.path("data")));
  formats::FolderTree tree;
  tree.root().addChild("a")->addChild("b");
  tree.root().addChild("c");
  folders::StructureOutcome o;
  {
    CatchMessages catcher;
    o = folders::createStructure(tree, files.mkdir("work"));
  }
  qputenv("XDG_DATA_HOME", oldData);
  EXPECT_EQ(o.created, 3);
  EXPECT_TRUE(o.failures.isEmpty());
  EXPECT_TRUE(CatchMessages::atLeast(QtWarningMsg).isEmpty())
      << describe(CatchMessages::atLeast(QtWarningMsg)).toStdString();
}

// Readers that give up on a file say so once, in their own area.
TEST(LogCategories, AReaderThatGivesUpLogsOnceInItsArea) {
  TempDir files;
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* category;
    std::function<void(const QString&)> read;
  };
  const QList<Case> cases{
      {"catalog.bin", "not a catalog at all, just some words", "vantorim.search",
       [](const QString& path) {
         search::Catalog c;
         EXPECT_EQ(search::Catalog::load(path, c), search::Catalog::LoadState::Refused);
       }},
      {"tree.txt", "top\n\t\t\ttoo deep\n", "vantorim.formats",
       [](const QString& path) {
         formats::FolderTree t;
         EXPECT_FALSE(formats::loadFolderTreeFile(path, t).ok);
       }},
      {"picture.jpg", "GIF89a, not a JPEG", "vantorim.fileinfo",
       [](const QString& path) {
         fileinfo::TImgData d;
         EXPECT_FALSE(d.readFile(path));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = files.write(c.name, c.bytes);
    {
      CatchMessages catcher;
      c.read(path);
    }
    const QList<Caught> told = CatchMessages::atLeast(QtInfoMsg);
    ASSERT_EQ(told.size(), 1) << describe(told).toStdString();
    EXPECT_EQ(told[0].category, QByteArray(c.category));
    EXPECT_TRUE(told[0].text.contains(path)) << told[0].text.toStdString();
  }
}
