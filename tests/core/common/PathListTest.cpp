// Paths held as folder and name: every path comes back as it went in, copies
// stay apart when one changes, and the same path hashes and compares alike
// whichever list holds it.

#include "core/common/PathList.h"
#include "core/platform/NativePath.h"

#include <gtest/gtest.h>

#include <QByteArray>

using vantorim::common::PathList;

namespace {

// Paths of every shape a list may be given: plain, in the root, without a
// folder, a folder itself, names that are not UTF-8, long names, empty.
QStringList oddPaths() {
  return {QStringLiteral("/home/a/b.txt"),
          QStringLiteral("/x"),
          QStringLiteral("relative.txt"),
          QStringLiteral("/home/a/"),
          vantorim::platform::pathFromNative(QByteArray("/home/a/\xff\xfe-raw.jpg")),
          QStringLiteral("/home/a/") + QString(300, u'n'),
          QString(),
          QStringLiteral("/home/a/b.txt"),
          QStringLiteral("/home/\u00e4\U0001F600/c")};
}

}  // namespace

TEST(PathList, GivesBackEveryPathAsItWentIn) {
  const QStringList paths = oddPaths();
  const PathList list(paths);
  ASSERT_EQ(list.size(), paths.size());
  for (qsizetype i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(list.at(i), paths.at(i)) << i;
    EXPECT_EQ(list.folder(i) + list.name(i).toString(), paths.at(i)) << i;
    EXPECT_EQ(list.pathSize(i), paths.at(i).size()) << i;
    EXPECT_TRUE(list.equals(i, paths.at(i))) << i;
    EXPECT_EQ(list.hash(i), PathList::hashOf(paths.at(i))) << i;
  }
  EXPECT_EQ(list.toStringList(), paths);
  EXPECT_TRUE(list == paths);
  EXPECT_EQ(list.folderId(0), list.folderId(3));  // one folder, held once
  EXPECT_EQ(list.name(4).toString(), vantorim::platform::pathFromNative(QByteArray("\xff\xfe-raw.jpg")));
}

TEST(PathList, CopiesStayApartWhenOneChanges) {
  PathList a(oddPaths());
  const PathList kept = a;
  PathList b = a;
  b.setName(0, u"renamed.txt");
  b.set(1, QStringLiteral("/elsewhere/new/x"));  // a folder the copy never had
  a.append(QStringLiteral("/home/a/added"));
  EXPECT_EQ(kept.toStringList(), oddPaths());
  EXPECT_EQ(b.at(0), QStringLiteral("/home/a/renamed.txt"));
  EXPECT_EQ(b.at(1), QStringLiteral("/elsewhere/new/x"));
  EXPECT_EQ(b.at(2), QStringLiteral("relative.txt"));
  EXPECT_EQ(a.at(0), QStringLiteral("/home/a/b.txt"));
  EXPECT_EQ(a.last(), QStringLiteral("/home/a/added"));
  EXPECT_EQ(a.size(), kept.size() + 1);
  // Entry 0 of a and b differ; entry 2 is the same path in both, though b's
  // folders are its own by now.
  EXPECT_FALSE(a.equals(0, b, 0));
  EXPECT_TRUE(a.equals(2, b, 2));
  EXPECT_TRUE(a.equals(5, b, 5));
  EXPECT_EQ(a.hash(5), b.hash(5));
  PathList c(QStringList{QStringLiteral("/tmp/z")});
  c.setFrom(0, b, 1);
  EXPECT_EQ(c.at(0), QStringLiteral("/elsewhere/new/x"));
  EXPECT_TRUE(c.equals(0, b, 1));
}

TEST(PathList, ManyNamesAcrossBlocksStayIntact) {
  // More characters than one block holds, in two folders taking turns.
  PathList list;
  const qsizetype count = 150'000;
  for (qsizetype i = 0; i < count; ++i)
    list.append(QStringLiteral("/f%1/name-%2.jpg").arg(i % 2).arg(i, 7, 10, QLatin1Char('0')));
  PathList renamed = list;
  for (qsizetype i = 0; i < count; i += 3) renamed.setName(i, QStringLiteral("P%1").arg(i));
  for (qsizetype i = 0; i < count; i += 997) {
    EXPECT_EQ(list.at(i), QStringLiteral("/f%1/name-%2.jpg").arg(i % 2).arg(i, 7, 10, QLatin1Char('0')));
    const QString expected = i % 3 == 0 ? QStringLiteral("/f%1/P%2").arg(i % 2).arg(i) : list.at(i);
    EXPECT_EQ(renamed.at(i), expected);
    EXPECT_EQ(renamed.equals(i, list, i), i % 3 != 0);
  }
  // 16 bytes an entry, the 20 characters of each name and a block held in reserve.
  EXPECT_LT(list.memoryBytes(), std::size_t(count) * 80);
}
