// Writers never follow a link another account planted, and never write into
// another account's file or folder.

#include "core/platform/Attributes.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantorim::platform;
using vantorim::test::giveToAnotherUser;
using vantorim::test::plantForeignLink;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// A file of the victim that a planted link points at.
struct Victim {
  explicit Victim(const TempDir& dir) : path(dir.write("victim/.bashrc", "export SAFE=1\n")) {}
  QString path;
  bool untouched() const { return readAll(path) == "export SAFE=1\n"; }
};

}  // namespace

TEST(PlantedLinks, SafeWriteRefusesAnotherUsersLinkAndFile) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  TempDir dir;
  const Victim victim(dir);
  const QString shared = dir.mkdir("shared");
  ASSERT_TRUE(plantForeignLink(victim.path, shared + "/list.txt"));
  const OpResult viaLink = writeFileSafely(shared + "/list.txt", "evil\n");
  EXPECT_FALSE(viaLink.ok);
  EXPECT_TRUE(viaLink.error.contains("another user")) << viaLink.error.toStdString();
  EXPECT_TRUE(victim.untouched());
  EXPECT_TRUE(QFileInfo(shared + "/list.txt").isSymLink());

  const QString theirs = dir.write("shared/theirs.txt", "their content");
  ASSERT_TRUE(giveToAnotherUser(theirs));
  EXPECT_FALSE(writeFileSafely(theirs, "mine"));
  EXPECT_EQ(readAll(theirs), "their content");
  EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST(PlantedLinks, SafeWriteFollowsTheUsersOwnLinkOnly) {
  TempDir dir;
  const QString real = dir.write("dotfiles/settings.reg", "old");
  const QString link = dir.path("settings.reg");
  ASSERT_EQ(::symlink(nativePath(real).constData(), nativePath(link).constData()), 0);
  ASSERT_TRUE(writeFileSafely(link, "new"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(readAll(real), "new");
}

TEST(PlantedLinks, LinksOfAnotherUserOnTheWayAreNotFollowed) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  TempDir dir;
  const QString victimFolder = dir.mkdir("victim");
  const QString shared = dir.mkdir("shared");
  ASSERT_TRUE(plantForeignLink(victimFolder, shared + "/group"));
  // A folder made below the link, a file written through it, a copy into it.
  const OpResult made = makePath(shared + "/group/sub");
  EXPECT_FALSE(made.ok);
  EXPECT_TRUE(made.error.contains("another user")) << made.error.toStdString();
  EXPECT_FALSE(writeFileSafely(shared + "/group/file.txt", "x"));
  const QString source = dir.write("source.txt", "data");
  EXPECT_FALSE(copyNoOverwrite(source, shared + "/group/copy.txt"));
  EXPECT_FALSE(makeFolder(shared + "/group/one"));
  EXPECT_TRUE(QDir(victimFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

  // The last folder of a run must be the user's own real folder.
  MakePathOptions own;
  own.ownLastFolder = true;
  EXPECT_FALSE(makePath(shared + "/group", own));
  const QString theirs = dir.mkdir("shared/theirs");
  ASSERT_TRUE(giveToAnotherUser(theirs));
  EXPECT_FALSE(makePath(theirs, own));
  EXPECT_TRUE(makePath(theirs));  // merely there: fine for a parent
}

TEST(PlantedLinks, MakePathMakesEachFolderAfterItsRecordAndOnlyThen) {
  TempDir dir;
  QStringList seen, made;
  MakePathOptions options;
  options.beforeMaking = [&](const QString& f) {
    seen << f;
    if (f.endsWith("/c")) return OpResult::failure("record full");
    EXPECT_FALSE(QFileInfo::exists(f));
    return OpResult::success();
  };
  options.made = &made;
  const OpResult r = makePath(dir.path("a/b/c/d"), options);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "record full");
  EXPECT_EQ(seen, (QStringList{dir.path("a"), dir.path("a/b"), dir.path("a/b/c")}));
  EXPECT_EQ(made, (QStringList{dir.path("a"), dir.path("a/b")}));
  EXPECT_FALSE(QFileInfo::exists(dir.path("a/b/c")));
}

TEST(PlantedLinks, CopyNeverWritesThroughALinkAtTheTarget) {
  TempDir dir;
  const Victim victim(dir);
  const QString source = dir.write("source.txt", "evil\n");
  const QString target = dir.path("copy.txt");
  ASSERT_EQ(::symlink(nativePath(victim.path).constData(), nativePath(target).constData()), 0);
  EXPECT_FALSE(copyNoOverwrite(source, target));
  EXPECT_TRUE(victim.untouched());
  ::unlink(nativePath(target).constData());
  ASSERT_EQ(::symlink(nativePath(dir.path("victim/new")).constData(), nativePath(target).constData()), 0);
  EXPECT_FALSE(copyNoOverwrite(source, target));  // a dangling link: nothing made at its target
  EXPECT_FALSE(QFileInfo::exists(dir.path("victim/new")));
}

TEST(PlantedLinks, HiddenListBehindALinkOrOfAnotherUserIsLeftAlone) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  TempDir dir;
  const Victim victim(dir);
  const QString shared = dir.mkdir("shared");
  const QString file = dir.write("shared/mine.txt", "x");
  ASSERT_TRUE(plantForeignLink(victim.path, shared + "/.hidden"));
  const OpResult viaLink = setAttribute(file, AttrHidden, true);
  EXPECT_FALSE(viaLink.ok);
  EXPECT_TRUE(viaLink.error.contains(".hidden")) << viaLink.error.toStdString();
  EXPECT_TRUE(victim.untouched());
  EXPECT_TRUE(QFileInfo(shared + "/.hidden").isSymLink());

  ::unlink(nativePath(shared + "/.hidden").constData());
  const QString theirs = dir.write("shared/.hidden", "their.txt\n");
  ASSERT_TRUE(giveToAnotherUser(theirs));
  EXPECT_FALSE(setAttribute(file, AttrHidden, true));
  EXPECT_EQ(readAll(theirs), "their.txt\n");
}

TEST(PlantedLinks, HiddenListOfAFifoIsRefusedWithoutBlocking) {
  TempDir dir;
  const QString file = dir.write("mine.txt", "x");
  ASSERT_EQ(::mkfifo(nativePath(dir.path(".hidden")).constData(), 0600), 0);
  const OpResult r = setAttribute(file, AttrHidden, true);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("not a plain file")) << r.error.toStdString();
}

TEST(PlantedLinks, HugeHiddenListIsReportedNotLoadedAndNeverRewritten) {
  TempDir dir;
  const QString file = dir.write("plain.txt", "x");
  const QString list = dir.write(".hidden", "plain.txt\n");
  QFile f(list);
  ASSERT_TRUE(f.resize(kHiddenListLimit * 64));  // sparse: costs no space
  const qint64 size = QFileInfo(list).size();
  for (const bool hide : {true, false}) {
    const OpResult r = setAttribute(file, AttrHidden, hide);
    EXPECT_FALSE(r.ok) << hide;
    EXPECT_TRUE(r.error.contains("larger than")) << r.error.toStdString();
  }
  EXPECT_EQ(QFileInfo(list).size(), size);
  EXPECT_TRUE(readHiddenList(dir.path()).isEmpty());
  QString error;
  EXPECT_EQ(readAttributes(file, &error) & AttrHidden, 0u);
  EXPECT_TRUE(error.isEmpty());
}

TEST(PlantedLinks, HiddenListKeepsNamesThatAreNotUtf8) {
  TempDir dir;
  const QByteArray raw("caf\xe9.txt");
  dir.write(".hidden", raw + "\nother.txt\n");
  const QString file = dir.write("plain.txt", "x");
  ASSERT_TRUE(setAttribute(file, AttrHidden, true));
  EXPECT_EQ(readAll(dir.path(".hidden")), raw + "\nother.txt\nplain.txt\n");
  EXPECT_TRUE(readHiddenList(dir.path()).contains(pathFromNative(raw)));
  EXPECT_FALSE(setAttribute(dir.path("two\nlines"), AttrHidden, true));
}

TEST(PlantedLinks, TrashInfoFolderOfAnotherUserIsNotUsed) {
  VANTORIM_SKIP_WITHOUT_SECOND_USER();
  TempDir dir;
  const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
  const QString item = dir.write("item.txt", "x");
  ASSERT_TRUE(moveToTrash(dir.write("first.txt", "x")));  // the trash exists
  const QString victimFolder = dir.mkdir("victim");
  const QString info = trash + "/info";
  const QString saved = trash + "/info.saved";
  ASSERT_TRUE(QDir().rename(info, saved));
  ASSERT_TRUE(plantForeignLink(victimFolder, info));
  const OpResult r = moveToTrash(item);
  ::unlink(nativePath(info).constData());
  QDir().rename(saved, info);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(QFileInfo::exists(item));
  EXPECT_TRUE(QDir(victimFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}
