/*
 * Runs the find command line against small temporary trees and checks its exit status, the paths
 * it prints, its NUL-separated and JSON output, and how it reports errors. A table of argument
 * lists covers most options. Each row gets the folder filled in or appended, runs through runCli,
 * and has its sorted output compared with absolute expected paths. The last test puts a name that
 * is not valid UTF-8 next to its UTF-8 twin and checks that both outputs keep them apart.
 */
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using vantorim::test::TempDir;

namespace {

using vantorim::test::CliRun;

CliRun cli(const QStringList& args) { return vantorim::test::runCli(QStringList{"find"} + args); }


// Splitting leaves an empty piece after the final separator, which is dropped; sorting makes the
// comparison independent of the order the walk reports entries in.
QStringList sortedLines(const QByteArray& out, char sep = '\n') {
  QStringList lines;
  for (const QByteArray& l : out.split(sep))
    if (!l.isEmpty()) lines << QString::fromUtf8(l);
  lines.sort();
  return lines;
}

}  // namespace

// The rows below use status 0 when something matched, 1 when the search ran but found nothing, and
// 2 for a bad option, value or location.
struct CliCase {
  QStringList args;       // the folder is appended unless an arg holds "%d"
  QStringList expected;   // relative to the folder
  int status;
};

// The tree is built so each row differs. b.TXT shows that masks ignore case. Files in the folder
// itself are level 1, sub is level 2 and sub/deeper is level 3. "Hello World" against "hello
// worldwide" separates plain content matches from whole-word ones. big.bin at 5000 bytes passes
// --min-size 4k. --max-size 7 keeps "nothing" (7 bytes, so the bound is inclusive) and "hello" (5
// bytes). -x "sub/" drops sub/c.txt yet keeps sub/deeper/d.txt.
TEST(FindCommand, OptionsMapToTheEngine) {
  TempDir dir;
  dir.write("a.txt", "Hello World");
  dir.write("b.TXT", "hello worldwide");
  dir.write("big.bin", QByteArray(5000, 'z'));
  dir.write("sub/c.txt", "nothing");
  dir.write("sub/deeper/d.txt", "hello");
  const QString d = dir.path();
  const std::vector<CliCase> cases = {
      {{"-n", "*.txt"}, {"a.txt", "b.TXT", "sub/c.txt", "sub/deeper/d.txt"}, 0},
      {{"-n", "*.txt", "--no-recursive"}, {"a.txt", "b.TXT"}, 0},
      {{"-n", "*.txt", "--max-level", "2"}, {"a.txt", "b.TXT", "sub/c.txt"}, 0},
      {{"-n", "*.txt", "--min-level", "2"}, {"sub/c.txt", "sub/deeper/d.txt"}, 0},
      {{"-n", "*.txt", "<%d"}, {"a.txt", "b.TXT"}, 0},
      {{"-n", "*.txt", "--no-recursive", ">%d"}, {"a.txt", "b.TXT", "sub/c.txt", "sub/deeper/d.txt"}, 0},
      {{"-c", "hello world"}, {"a.txt", "b.TXT"}, 0},
      {{"-c", "hello world", "-w"}, {"a.txt"}, 0},
      {{"-c", "Hello", "--case-sensitive"}, {"a.txt"}, 0},
      {{"--min-size", "4k"}, {"big.bin"}, 0},
      {{"--max-size", "7", "-n", "*.txt"}, {"sub/c.txt", "sub/deeper/d.txt"}, 0},
      {{"-n", "*.txt", "-x", "sub/", "-x", "b.*"}, {"a.txt", "sub/deeper/d.txt"}, 0},
      {{"-n", "sub", "-a", "d", "-e"}, {"sub"}, 0},
      {{"-n", "*.txt", "--modified-before", "2000-01-01"}, {}, 1},
      {{"-n", "*.txt", "--modified-after", "2000-01-01T00:00"}, {"a.txt", "b.TXT", "sub/c.txt", "sub/deeper/d.txt"}, 0},
      {{"-n", "*.none"}, {}, 1},
      {{"--min-size", "lots"}, {}, 2},
      {{"--attributes", "q"}, {}, 2},
      {{"--frobnicate"}, {}, 2},
  };
  // Each arg is a copy, so replace() leaves the table untouched; when no arg held "%d", the folder
  // goes last as the search location.
  for (const CliCase& c : cases) {
    QStringList args;
    bool placed = false;
    for (QString a : c.args) {
      placed = placed || a.contains("%d");
      args << a.replace("%d", d);
    }
    if (!placed) args << d;
    const CliRun r = cli(args);
    EXPECT_EQ(r.rc, c.status) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
    QStringList expected;
    // Only the output gets sorted, so each row must list its expected paths in case-sensitive sort
    // order, as in "a.txt", "b.TXT", "sub/...".
    for (const QString& e : c.expected) expected << d + "/" + e;
    EXPECT_EQ(sortedLines(r.out).join(" ").toStdString(), expected.join(" ").toStdString()) << args.join(' ').toStdString();
  }
}

TEST(FindCommand, NulSeparatedJsonAndErrors) {
  TempDir dir;
  dir.write("with space.txt", "12345");
  dir.write("x.txt", "");
  CliRun r = cli({"-0", "-n", "*.txt", dir.path()});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out.count('\0'), 2);
  EXPECT_EQ(sortedLines(r.out, '\0'), (QStringList{dir.path("with space.txt"), dir.path("x.txt")}));

  r = cli({"--json", "-n", "with*", dir.path()});
  ASSERT_EQ(r.rc, 0);
  const QJsonArray a = QJsonDocument::fromJson(r.out).array();
  ASSERT_EQ(a.size(), 1);
  const QJsonObject o = a[0].toObject();
  EXPECT_EQ(o["path"].toString(), dir.path("with space.txt"));
  // A plain file with no attribute bits shows as five dashes.
  EXPECT_EQ(o["size"].toInt(), 5);
  EXPECT_EQ(o["attributes"].toString(), "-----");
  EXPECT_TRUE(QDateTime::fromString(o["modified"].toString(), Qt::ISODateWithMs).isValid());

  r = cli({dir.path("missing")});
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("missing"));
}

// `find -0 ... | xargs -0 rm` must act on the very file found: a name that is
// not valid UTF-8 is printed with its real bytes, and JSON escapes each such
// byte so that it reads back exactly. A mask matches such a name too.
TEST(FindCommand, NamesThatAreNotUtf8KeepTheirBytes) {
  TempDir dir;
  // fopen takes the bytes as they are, so this name holds the single byte 0xE9 where its UTF-8
  // twin holds two bytes.
  const QByteArray raw = dir.path().toUtf8() + "/caf\xe9.txt";
  FILE* f = std::fopen(raw.constData(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  dir.write("caf\u00e9.txt", "");  // the same name in valid UTF-8 is another file

  // The "?" in the mask matches one character, which covers both the lone byte and the two-byte é.
  CliRun r = cli({"-0", "-n", "caf?.txt", dir.path()});
  EXPECT_EQ(r.rc, 0);
  QList<QByteArray> found = r.out.split('\0');
  found.removeAll(QByteArray());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (QList<QByteArray>{dir.path("caf\u00e9.txt").toUtf8(), raw}));

  r = cli({"--json", "-n", "caf?.txt", dir.path()});
  ASSERT_EQ(r.rc, 0);
  EXPECT_TRUE(r.out.contains("caf\\udce9.txt"));
  QList<QByteArray> fromJson;
  for (const QJsonValue& v : QJsonDocument::fromJson(r.out).array())
    fromJson << vantorim::platform::nativePath(v.toObject()["path"].toString());
  std::sort(fromJson.begin(), fromJson.end());
  EXPECT_EQ(fromJson, found);
}
