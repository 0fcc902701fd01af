// The progress line of long command-line work: drawn on a terminal and cleared
// at the end, never written into a pipe or a file, and left out with --quiet.

#include "support/PseudoTerminal.h"
#include "support/TestEnvironment.h"

#include "core/platform/Terminal.h"

#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

using vantorim::test::runCli;
using vantorim::test::runCliOnTerminal;
using vantorim::test::TempDir;

namespace {

const QByteArray kClear = "\r\x1b[K";

// A small tree with a few files of content, two equal, and an empty folder.
void makeTree(const TempDir& dir) {
  dir.write("tree/a/one.txt", "hello world\n");
  dir.write("tree/a/two.txt", "hello world\n");
  dir.write("tree/b/three.txt", QByteArray(5000, 'x'));
  dir.mkdir("tree/c/empty");
}

}  // namespace

TEST(TerminalProgress, TerminalIsToldFromAPipe) {
  vantorim::test::PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  EXPECT_TRUE(vantorim::platform::isTerminal(pty.slave()));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_FALSE(vantorim::platform::isTerminal(fds[0]));
  EXPECT_FALSE(vantorim::platform::isTerminal(fds[1]));
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(TerminalProgress, LineOnTheTerminalClearedAtTheEndNothingWhenPipedOrQuiet) {
  TempDir dir;
  makeTree(dir);
  const QString tree = dir.path("tree");
  struct Case {
    const char* command;
    QStringList args;
    const char* shows;  // a word of the line
  };
  const Case cases[] = {
      {"walk", {"walk", tree}, "files"},
      {"stat", {"stat", tree}, "files"},
      {"fill", {"fill", tree}, "folders"},
      {"dupes", {"dupes", tree}, "files"},
      {"find", {"find", "-c", "hello", tree}, "matches"},
      {"empty-folders", {"empty-folders", tree}, "folders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto shown = runCliOnTerminal(c.args);
    ASSERT_TRUE(shown.has_value());
    const QByteArray& t = shown->terminal;
    const QByteArray start = "\r" + QByteArray(c.command) + ": ";
    EXPECT_TRUE(t.contains(start)) << t.toStdString();
    EXPECT_TRUE(t.contains(c.shows)) << t.toStdString();
    // Every drawing erases the rest of the line; the last control sequence
    // after the final drawing is the clearing one.
    const qsizetype lastDrawing = t.lastIndexOf(start);
    const qsizetype cleared = t.lastIndexOf(kClear);
    EXPECT_GT(cleared, lastDrawing);
    EXPECT_EQ(t.indexOf(QByteArray(c.command) + ": ", cleared), -1) << "drawn again after it was cleared";

    // The same work with standard error on a pipe: the same exit, no line.
    const auto piped = runCli(c.args);
    EXPECT_EQ(piped.rc, shown->rc);
    EXPECT_FALSE(shown->out.contains("\x1b[K"));
    EXPECT_FALSE(piped.err.contains("\x1b[K")) << piped.err.toStdString();
    EXPECT_FALSE(piped.err.contains(start));

    // --quiet on the terminal: no line.
    QStringList quietArgs = c.args;
    quietArgs.insert(1, "--quiet");
    const auto quiet = runCliOnTerminal(quietArgs);
    ASSERT_TRUE(quiet.has_value());
    EXPECT_EQ(quiet->rc, shown->rc);
    EXPECT_FALSE(quiet->terminal.contains("\x1b[K")) << quiet->terminal.toStdString();
    EXPECT_FALSE(quiet->terminal.contains(start));
  }
}
