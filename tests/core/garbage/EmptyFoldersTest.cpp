/*
 * Checks findEmptyFolders and deleteEmptyFolders on a fixed tree: a folder counts as empty when
 * nothing below it holds data. Zero-byte files, hidden ones included, do not count as data, while
 * a file with bytes or a symbolic link keeps the folder. Deletion takes folders deepest first,
 * checks each again and reports a skipped folder with an error code. A folder that cannot be read
 * is reported and keeps its parents off the list. runUnprivileged runs the scan as a user whom
 * mode 0 really locks out.
 */
#include "core/garbage/EmptyFolders.h"
#include "core/common/ErrorText.h"
#include "core/garbage/FileGathering.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vantorim::garbage;
using vantorim::test::TempDir;

namespace {
struct Tree {
  TempDir dir;
  QString root;
  Tree() {
    root = dir.path();
    dir.mkdir("a");
    dir.mkdir("b/c/d");
    dir.write("e/zero.txt", "");
    dir.write("e/f/.hidden-zero", "");
    dir.write("g/data.txt", "x");
    dir.mkdir("g/h");
    dir.write("k/.git/config", "[core]");  // a hidden folder with data
    dir.mkdir("l");
    QFile::link(root + "/g/data.txt", root + "/l/link");
    dir.write("m/n/o/p.txt", "y");
  }
  QStringList rel(const QStringList& l) const {
    QStringList out;
    for (const QString& s : l) out << root + '/' + s;
    return out;
  }
};
}  // namespace

TEST(EmptyFolders, RecursiveSizeZeroCountsAsEmpty) {
  Tree t;
  const EmptyFolderScan scan = findEmptyFolders(chooseSearchRoots({t.root}));
  // "e" and "e/f" are listed although they hold zero-byte files; "g", "k" and "l" are not, being
  // kept by data.txt, .git/config and the link.
  EXPECT_EQ(scan.folders, t.rel({"a", "b", "b/c", "b/c/d", "e", "e/f", "g/h"}));
  // 14 = a, b, b/c, b/c/d, e, e/f, g, g/h, k, k/.git, l, m, m/n, m/n/o; the root itself is not
  // counted.
  EXPECT_EQ(scan.foldersFound, 14);
  EXPECT_EQ(scan.foldersTested, 14);
}

TEST(EmptyFolders, TrashedDeepestFirstWithRecheck) {
  Tree t;
  const EmptyFolderScan scan = findEmptyFolders({t.root + '/'});
  // The file arrives after the scan, so only the check made again at deletion time can spare "a".
  t.dir.write("a/new.txt", "arrived after the scan");
  const EmptyFolderDeletion del = deleteEmptyFolders(scan.folders);
  // This is the scan's sorted list in reverse order, so each child goes before its parent; "a" is
  // the one left out.
  EXPECT_EQ(del.trashed, t.rel({"g/h", "e/f", "e", "b/c/d", "b/c", "b"}));
  ASSERT_EQ(del.skipped.size(), 1u);
  EXPECT_EQ(del.skipped[0].oldPath, t.root + "/a");
  // Told by a code, so the window words it in its own language.
  EXPECT_EQ(del.skipped[0].code, vantorim::platform::ErrorCode::FolderNotEmpty);
  EXPECT_EQ(vantorim::common::errorText(del.skipped[0], vantorim::common::lgGerman), t.root + "/a ist nicht leer");
  EXPECT_TRUE(QFileInfo::exists(t.root + "/a/new.txt"));
  EXPECT_FALSE(QFileInfo::exists(t.root + "/e"));
  EXPECT_TRUE(QFileInfo::exists(t.root + "/g/data.txt"));
  EXPECT_TRUE(QFileInfo::exists(t.root + "/k/.git/config"));
  EXPECT_TRUE(QFileInfo::exists(t.root));
}

// A folder that cannot be read may hold anything: it keeps itself and every
// folder above it off the list, and it is reported.
TEST(EmptyFolders, ReadErrorBelowKeepsTheFolderAndItsParents) {
  TempDir dir;
  dir.mkdir("p/q/locked/inner");
  dir.mkdir("p/q/empty");
  dir.mkdir("clean/x");
  ::chmod(dir.path("p/q/locked").toUtf8().constData(), 0);
  // Run as an unprivileged user, because a privileged process would read a mode-0 folder anyway;
  // the result is empty if no such user can be used.
  const auto out = vantorim::test::runUnprivileged(dir.path(), [&] {
    const EmptyFolderScan scan = findEmptyFolders({dir.path() + '/'});
    QStringList lines = scan.folders;
    for (const ItemFailure& p : scan.problems) lines << "problem " + p.oldPath;
    return lines.join('\n').toUtf8();
  });
  ::chmod(dir.path("p/q/locked").toUtf8().constData(), 0700);
  ASSERT_TRUE(out.has_value()) << "could not run as an unprivileged user";
  // "p" and "p/q" are missing because the unreadable folder lies below them, yet their sibling
  // "p/q/empty" is still listed.
  const QStringList expected{dir.path("clean"), dir.path("clean/x"), dir.path("p/q/empty"),
                             "problem " + dir.path("p/q/locked")};
  EXPECT_EQ(QString::fromUtf8(*out), expected.join('\n'));

  // Deleting never takes a folder that has become unreadable since the scan.
  dir.mkdir("later/locked");
  ::chmod(dir.path("later/locked").toUtf8().constData(), 0);
  const auto del = vantorim::test::runUnprivileged(dir.path(), [&] {
    return deleteEmptyFolders({dir.path("later")}).trashed.join('\n').toUtf8();
  });
  ::chmod(dir.path("later/locked").toUtf8().constData(), 0700);
  ASSERT_TRUE(del.has_value());
  // "later" holds only an unreadable folder, so neither of them is trashed.
  EXPECT_EQ(*del, QByteArray());
  EXPECT_TRUE(QFileInfo::exists(dir.path("later/locked")));
}
