/*
 * Runs the command-line program through the test helper and checks its catalog commands against
 * ordinary walks. Each test builds a catalog of a temporary tree with "catalog build", then
 * compares "find --catalog" output with a plain "find" over the same folder. Output lines are
 * sorted first, so print order does not count. The fixture removes the default catalog file before
 * and after each test, so "catalog status" starts with none saved. The second test damages one
 * byte of the saved file and checks that it is refused, and that a catalog find still answers and
 * leaves a usable catalog behind.
 */
#include "core/platform/SpecialFolders.h"
#include "core/search/Catalog.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using vantorim::test::CliRun;
using vantorim::test::TempDir;

namespace {

CliRun cli(const QStringList& args) { return vantorim::test::runCli(args); }

// Splits on newlines and drops empty pieces, such as the one after a final newline, then sorts so
// that two runs compare equal whatever their output order.
QStringList sortedLines(const QByteArray& out) {
  QStringList lines;
  for (const QByteArray& l : out.split('\n'))
    if (!l.isEmpty()) lines << QString::fromUtf8(l);
  lines.sort();
  return lines;
}

// Each test starts without a saved catalog (the command line and the tests
// share the test's data folder).
class CatalogCommand : public ::testing::Test {
protected:
  void SetUp() override { QFile::remove(vantorim::search::Catalog::defaultPath()); }
  void TearDown() override { QFile::remove(vantorim::search::Catalog::defaultPath()); }
};

}  // namespace

TEST_F(CatalogCommand, BuildStatusAndFindFromTheCatalogEqualAWalk) {
  TempDir dir;
  dir.write("a.txt", "Hello World");
  dir.write("b.TXT", QByteArray(5000, 'b'));
  dir.write("sub/c.txt", "hello");
  dir.write("sub/deeper/d.jpg", "");
  const QString d = dir.path();

  // Exit code 2 is what status gives when there is no usable catalog; the damaged-file test
  // expects the same code for a refused one.
  EXPECT_EQ(cli({"catalog", "status"}).rc, 2);  // none yet
  const CliRun built = cli({"catalog", "build", "--quiet", d});
  ASSERT_EQ(built.rc, 0) << built.err.toStdString();
  const CliRun status = cli({"catalog", "status", "--json"});
  ASSERT_EQ(status.rc, 0);
  const QJsonObject s = status.json();
  EXPECT_EQ(s["state"].toString(), "loaded");
  // Six entries are the four files plus the folders sub and sub/deeper.
  EXPECT_EQ(s["entries"].toInt(), 6);
  // The root is reported with a trailing slash.
  EXPECT_EQ(s["roots"].toArray().first().toString(), d + "/");

  // Masks, attribute letters, a size with a suffix, no recursion, contained text and a mask that
  // matches nothing; the exit codes must agree too, not only the lines.
  const std::vector<QStringList> cases = {
      {"-n", "*.txt"},
      {"-n", "*e*", "-a", "rhsad"},
      {"--min-size", "4k"},
      {"-n", "*.txt", "--no-recursive"},
      {"-c", "hello"},
      {"-n", "nothing-like-this"},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliRun walked = cli(QStringList{"find", "--quiet"} + args + QStringList{d});
    const CliRun answered = cli(QStringList{"find", "--quiet", "--catalog"} + args + QStringList{d});
    EXPECT_EQ(answered.rc, walked.rc) << answered.err.toStdString();
    EXPECT_EQ(sortedLines(answered.out), sortedLines(walked.out));
  }

  // No watches on the command line: the change time of the folder shows the new file.
  dir.write("sub/deeper/new.txt", "");
  const CliRun after = cli({"find", "--quiet", "--catalog", "-n", "new.txt", d});
  EXPECT_EQ(after.rc, 0);
  EXPECT_EQ(sortedLines(after.out), QStringList{d + "/sub/deeper/new.txt"});
  const CliRun checked = cli({"catalog", "status", "--check", "--json"});
  // Seven is the six built entries plus new.txt, written after the build.
  EXPECT_EQ(checked.json()["entries"].toInt(), 7);
}

TEST_F(CatalogCommand, ADamagedCatalogIsRefusedAndBuiltAgain) {
  TempDir dir;
  dir.write("x/y.txt", "");
  const QString d = dir.path();
  ASSERT_EQ(cli({"catalog", "build", "--quiet", d}).rc, 0);
  const QString file = vantorim::search::Catalog::defaultPath();
  QByteArray bytes = vantorim::test::readAll(file);
  ASSERT_GT(bytes.size(), 40);
  // Flips the lowest bit of byte 40; the size check above makes sure that byte exists.
  bytes[40] = char(bytes[40] ^ 0x01);
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  const CliRun status = cli({"catalog", "status"});
  EXPECT_EQ(status.rc, 2);
  EXPECT_TRUE(status.err.contains("refused")) << status.err.toStdString();

  // The refusal is reported on stderr, yet the find still answers from the folder with exit code
  // 0.
  const CliRun found = cli({"find", "--quiet", "--catalog", "-n", "y.txt", d});
  EXPECT_EQ(found.rc, 0);
  EXPECT_TRUE(found.err.contains("refused")) << found.err.toStdString();
  EXPECT_EQ(sortedLines(found.out), QStringList{d + "/x/y.txt"});
  EXPECT_EQ(cli({"catalog", "status"}).rc, 0);  // saved anew
}
