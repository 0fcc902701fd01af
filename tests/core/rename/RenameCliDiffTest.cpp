// vantorim-cli rename --preview --diff: the changes of each name on a terminal
// (colour), in a file or pipe (brackets), and the refusals of bad options.

#include "core/platform/NativePath.h"
#include "support/PseudoTerminal.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

using vantorim::test::CliRun;
using vantorim::test::TempDir;

namespace {

// Every run goes to the rename subcommand; the caller passes only its options and paths.
CliRun cli(const QStringList& args) {
  return vantorim::test::runCli(QStringList{"rename"} + args);
}

struct DiffOutputCase {
  const char* what;
  QStringList options;  // besides --preview --diff and the folder
  QByteArray expected;  // standard output
};

// runCli captures output through a pipe, so without a colour option the changes are shown in
// brackets. "--color always" and "--color=always" both force colour, and "--color=never" gives
// brackets. Names are padded to the longest one: "Foto7.jpg" (9) gets 4 spaces and "FotoAlt.txt"
// (11) gets 2, so both arrows line up. A cut shows only the removed part in red, since nothing is
// inserted.
TEST(RenameCliDiff, MarksChangesInEachMode) {
  const QByteArray red = "\x1b[31;9m", green = "\x1b[32;4m", reset = "\x1b[0m";
  const std::vector<DiffOutputCase> cases{
      {"replace, piped: brackets",
       {"--mode", "replace", "--search", "Foto", "--replace", "Bild"},
       "Foto7.jpg    ->  [-Foto-]{+Bild+}7.jpg\nFotoAlt.txt  ->  [-Foto-]{+Bild+}Alt.txt\n"},
      {"case change is a change",
       {"--mode", "case", "--case", "upper"},
       "Foto7.jpg    ->  F[-oto-]{+OTO+}7.jpg\nFotoAlt.txt  ->  F[-oto-]{+OTO+}A[-lt-]{+LT+}.txt\n"},
      {"insert",
       {"--mode", "insert", "--text", "2026_", "--position", "0", "--color=never"},
       "Foto7.jpg    ->  {+2026_+}Foto7.jpg\nFotoAlt.txt  ->  {+2026_+}FotoAlt.txt\n"},
      {"cut, forced colour",
       {"--mode", "cut", "--position", "0", "--count", "4", "--color", "always"},
       "Foto7.jpg    ->  " + red + "Foto" + reset + "7.jpg\nFotoAlt.txt  ->  " + red + "Foto" + reset +
           "Alt.txt\n"},
      {"replace, forced colour",
       {"--mode", "replace", "--search", "Alt", "--replace", "Neu", "--color=always"},
       "Foto7.jpg    ->  Foto7.jpg\nFotoAlt.txt  ->  Foto" + red + "Alt" + reset + green + "Neu" + reset +
           ".txt\n"},
  };
  // A fresh TempDir for each case, so every run starts from the two original names.
  for (const DiffOutputCase& c : cases) {
    TempDir dir;
    dir.write("t/Foto7.jpg", "7");
    dir.write("t/FotoAlt.txt", "a");
    const CliRun run = cli(QStringList{"--preview", "--diff"} + c.options + QStringList{dir.path("t")});
    EXPECT_EQ(run.rc, 0) << c.what << ": " << run.err.toStdString();
    EXPECT_EQ(run.out, c.expected) << c.what;
    // A preview renames nothing.
    EXPECT_TRUE(QFileInfo::exists(dir.path("t/Foto7.jpg"))) << c.what;
  }
}

TEST(RenameCliDiff, ColourOnlyOnATerminal) {
  TempDir dir;
  dir.write("t/Foto7.jpg", "7");
  const QStringList args{"rename",   "--preview", "--diff",    "--mode", "replace",
                         "--search", "7",         "--replace", "8",      dir.path("t")};
  // NO_COLOR is cleared so that a value inherited from the environment cannot suppress colour on
  // the terminal.
  qunsetenv("NO_COLOR");
  const auto onTerminal = vantorim::test::runCliOnTerminal(args, true);
  if (!onTerminal) GTEST_SKIP() << "no pseudo-terminal could be had";
  EXPECT_EQ(onTerminal->rc, 0) << onTerminal->out.toStdString();
  // Colour is expected on the terminal only when TERM is not "dumb"; the rest of the test runs
  // either way.
  if (qgetenv("TERM") != "dumb") {
    EXPECT_TRUE(onTerminal->terminal.contains("Foto\x1b[31;9m7\x1b[0m\x1b[32;4m8\x1b[0m.jpg"))
        << onTerminal->terminal.toStdString();
  }
  // Told not to, or with the output in a pipe, no escape reaches the output.
  const auto never = vantorim::test::runCliOnTerminal(args + QStringList{"--color=never"}, true);
  ASSERT_TRUE(never);
  EXPECT_TRUE(never->terminal.contains("Foto[-7-]{+8+}.jpg")) << never->terminal.toStdString();
  EXPECT_FALSE(never->terminal.contains('\x1b'));
  // With one file, the name needs no padding and is followed by just two spaces.
  const CliRun piped = vantorim::test::runCli(args);
  EXPECT_EQ(piped.out, "Foto7.jpg  ->  Foto[-7-]{+8+}.jpg\n");
}

TEST(RenameCliDiff, NameBytesThatAreNotUtf8StayBytes) {
  TempDir dir;
  dir.mkdir("t");
  // Made through its bytes, so the name on disk is exactly them.
  const QByteArray name = QFile::encodeName(dir.path("t/")) + QByteArray(
                                                                  "a\xE4"
                                                                  "b.txt");
  std::FILE* file = std::fopen(name.constData(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const CliRun run = cli({"--preview", "--diff", "--mode", "case", "--case", "upper", dir.path("t")});
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  // The raw byte comes back unchanged in both the old name and the marked form.
  EXPECT_EQ(run.out, QByteArray("a\xE4"
                                "b.txt  ->  [-a-]{+A+}\xE4[-b-]{+B+}.txt\n"));
}

TEST(RenameCliDiff, JsonCarriesTheMarkedForm) {
  TempDir dir;
  dir.write("t/Foto7.jpg", "7");
  const CliRun run = cli({"--preview", "--diff", "--json", "--mode", "replace", "--search", "Foto",
                          "--replace", "Bild", dir.path("t")});
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  // Both the spaced and the compact JSON layout are accepted, so the test does not depend on how
  // the JSON is laid out.
  EXPECT_TRUE(run.out.contains("\"diff\": \"[-Foto-]{+Bild+}7.jpg\"") ||
              run.out.contains("\"diff\":\"[-Foto-]{+Bild+}7.jpg\""))
      << run.out.toStdString();
}

TEST(RenameCliDiff, RefusesBadOptionsBeforeAnything) {
  TempDir dir;
  dir.write("t/Foto7.jpg", "7");
  const QString log = dir.path("Protokoll.txt");
  // The refused commands are --diff without --preview, and an unknown colour value.
  const std::vector<QStringList> refused{
      {"--diff", "--mode", "replace", "--search", "Foto", "--replace", "Bild", "--log", log, dir.path("t")},
      {"--preview", "--diff", "--color=sometimes", "--mode", "replace", "--search", "Foto", "--replace",
       "Bild", dir.path("t")},
  };
  // Each refusal exits with 2 and a message on stderr, prints nothing on stdout, renames nothing
  // and never creates the log. This shows the options are checked before any file or log is
  // touched.
  for (const QStringList& args : refused) {
    const CliRun run = cli(args);
    EXPECT_EQ(run.rc, 2) << args.join(' ').toStdString();
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.path("t/Foto7.jpg")));
    EXPECT_FALSE(QFileInfo::exists(log));
  }
}

}  // namespace
