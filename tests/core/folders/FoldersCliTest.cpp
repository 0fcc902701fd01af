// The folder commands over real folders: series, fill, folder-tree files, renaming.

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <sys/stat.h>

using vantorim::test::runCli;
using vantorim::test::TempDir;

TEST(FolderSeriesCommand, CreatesReportsAndRefuses) {
  TempDir dir;
  dir.write("S3", "a file");
  // A file named S3 already sits where the series from S1 to S4 needs a folder.
  const auto run = runCli({"folder-series", "--base", "S", "--start", "1", "--end", "4", dir.path()});
  EXPECT_EQ(run.rc, 1);  // S3 is a file: reported, the others made
  EXPECT_TRUE(run.err.contains("S3")) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo(dir.path("S4")).isDir());
  EXPECT_TRUE(QFileInfo(dir.path("S3")).isFile());
  // Without --base the names start with Fotos. --pad pads each number to the width of the end
  // value, so 8 becomes 008 next to 100. With --preview and no folder argument, only the first and
  // last names are printed.
  const auto preview = runCli({"folder-series", "--pad", "--start", "8", "--end", "100", "--preview"});
  EXPECT_EQ(preview.out.trimmed(), "Fotos008...Fotos100");
  // The range 0 to 20000 is refused as bad usage with exit code 2, and not even its first name,
  // Fotos0, is made.
  EXPECT_EQ(runCli({"folder-series", "--start", "0", "--end", "20000", dir.path()}).rc, 2);
  EXPECT_FALSE(QFileInfo::exists(dir.path("Fotos0")));
}

TEST(FillCommand, RowsAsJson) {
  TempDir dir;
  // top holds one 7-byte file directly, and a 100-byte file two levels down in a/b.
  dir.write("top/own", QByteArray(7, 'o'));
  dir.write("top/a/b/f", QByteArray(100, 'f'));
  const auto run = runCli({"fill", "--json", dir.path("top")});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  const QJsonArray rows = run.json()["rows"].toArray();
  // The first row carries the 7 bytes held directly in top and has no files key. The second row is
  // subfolder a, whose bytes include the file in b and whose folders count is 1.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toObject()["bytes"].toInteger(), 7);
  EXPECT_FALSE(rows[0].toObject().contains("files"));
  EXPECT_EQ(rows[1].toObject()["name"].toString(), "a");
  EXPECT_EQ(rows[1].toObject()["bytes"].toInteger(), 100);
  EXPECT_EQ(rows[1].toObject()["folders"].toInteger(), 1);
}

TEST(OrdCommand, ReadWritesTheTreeAndCreateReportsWhatExisted) {
  TempDir dir;
  dir.mkdir("src/Bilder/2004");
  dir.mkdir("src/Bilder/2005");
  dir.mkdir("src/.cache");
  dir.mkdir("src/Texte");
  // The .cache folder is missing from the expected output. Each folder gets one line, indented one
  // tab per level below the top, and lines end in CR LF.
  const auto read = runCli({"ord", "--read", dir.path("src"), dir.path("t.ord")});
  ASSERT_EQ(read.rc, 0) << read.err.toStdString();
  EXPECT_EQ(vantorim::test::readAll(dir.path("t.ord")), "Bilder\r\n\t2004\r\n\t2005\r\nTexte\r\n");
  // An existing file is not written over unless asked.
  EXPECT_EQ(runCli({"ord", "--read", dir.path("src"), dir.path("t.ord")}).rc, 2);
  // --replace allows the existing t.ord to be overwritten.
  EXPECT_EQ(runCli({"ord", "--read", "--replace", dir.path("src"), dir.path("t.ord")}).rc, 0);

  dir.mkdir("target/Bilder");
  dir.write("target/Texte", "a file");
  // Bilder already exists as a folder and is reported on stdout. Texte is blocked by a file and
  // reported on stderr. The children 2004 and 2005 are still made inside Bilder.
  const auto create = runCli({"ord", "--create", dir.path("target"), dir.path("t.ord")});
  EXPECT_EQ(create.rc, 1);  // Texte is a file: reported, never replaced
  EXPECT_EQ(create.out, "exists: " + dir.path("target/Bilder").toUtf8() + "\n");
  EXPECT_TRUE(create.err.contains("failed: " + dir.path("target/Texte").toUtf8())) << create.err.toStdString();
  EXPECT_TRUE(QFileInfo(dir.path("target/Bilder/2005")).isDir());
  EXPECT_TRUE(QFileInfo(dir.path("target/Texte")).isFile());

  QFile::remove(dir.path("target/Texte"));
  // With the blocking file gone, only Texte is new. The three entries that existed are Bilder and
  // its two children from the first run.
  const auto again = runCli({"ord", "--json", "--create", dir.path("target"), dir.path("t.ord")});
  ASSERT_EQ(again.rc, 0) << again.err.toStdString();
  EXPECT_EQ(again.json()["created"].toInt(), 1);
  EXPECT_EQ(again.json()["existed"].toArray().size(), 3);

  // A file with an invalid level creates nothing; bad usage is refused.
  const QString bad = dir.write("bad.ord", "Neu\r\n\t\tzu tief\r\n");
  // The second line sits two levels below Neu, so the whole file is rejected before even Neu,
  // which is valid, is created.
  EXPECT_EQ(runCli({"ord", "--create", dir.path("target"), bad}).rc, 2);
  EXPECT_FALSE(QFileInfo::exists(dir.path("target/Neu")));
  // A target folder that does not exist and a missing tree-file argument are both usage errors.
  EXPECT_EQ(runCli({"ord", "--create", dir.path("missing"), dir.path("t.ord")}).rc, 2);
  EXPECT_EQ(runCli({"ord", "--create", dir.path("target")}).rc, 2);
}

TEST(FolderRenameCommand, UpperCaseOnTheTreeAndUndo) {
  TempDir dir;
  for (const char* sub : {"top/urlaub/strand", "top/urlaub/berg", "top/feier"}) dir.mkdir(sub);
  const QString log = dir.path("log.txt");
  // --preview prints each planned rename as old path, arrow, new path, with parents shown already
  // renamed, and renames nothing.
  const auto preview = runCli({"folder-rename", "--rule", "case", "--case", "upper", "--recursive", "--preview",
                               "--log", log, dir.path("top")});
  ASSERT_EQ(preview.rc, 0) << preview.err.toStdString();
  EXPECT_TRUE(preview.out.contains(dir.path("top/urlaub/berg").toUtf8() + "  ->  " +
                                   dir.path("top/URLAUB/BERG").toUtf8()))
      << preview.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.path("top/URLAUB")));

  const auto run =
      runCli({"folder-rename", "--rule", "case", "--case", "upper", "--recursive", "--log", log, dir.path("top")});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  for (const char* sub : {"top/URLAUB/STRAND", "top/URLAUB/BERG", "top/FEIER"})
    EXPECT_TRUE(QFileInfo(dir.path(sub)).isDir()) << sub;
  EXPECT_TRUE(QFileInfo(dir.path("top")).isDir());  // the top folder keeps its name

  // Undo needs only the log, with no folder argument, and brings back every lowercase name.
  ASSERT_EQ(runCli({"folder-rename", "--undo", "--log", log}).rc, 0);
  for (const char* sub : {"top/urlaub/strand", "top/urlaub/berg", "top/feier"})
    EXPECT_TRUE(QFileInfo(dir.path(sub)).isDir()) << sub;
}

TEST(FolderRenameCommand, CollisionsAndEmptyNamesAreRefused) {
  TempDir dir;
  dir.mkdir("p/Bilder");
  dir.mkdir("p/Bil");
  dir.mkdir("p/Texte");
  const QString log = dir.path("log.txt");
  // Shortening Bilder to 3 characters meets Bil; to 0 gives an empty name.
  for (const char* keep : {"3", "0"}) {
    // The number given to --length is how many characters are kept, and --from-end cuts from the
    // end, so 3 gives Bil and 0 gives an empty name.
    const auto r = runCli(
        {"folder-rename", "--rule", "shorten", "--length", keep, "--from-end", "--log", log, dir.path("p/Bilder")});
    // Both a clash with an existing name and an empty name are reported as a conflict with exit
    // code 2, and Bilder stays where it is.
    EXPECT_EQ(r.rc, 2) << keep;
    EXPECT_TRUE(r.err.contains("conflict")) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.path("p/Bilder")).isDir());
  }
  // Replacing Bil with Bilder would produce the name of the existing Bilder folder.
  const auto swap = runCli({"folder-rename", "--rule", "replace", "--search", "Bil", "--replacement", "Bilder",
                            "--log", log, dir.path("p/Bil")});
  EXPECT_EQ(swap.rc, 2);  // Bilder exists and stays
  // The replace rule given without --search is refused.
  EXPECT_EQ(runCli({"folder-rename", "--rule", "replace", "--log", log, dir.path("p/Texte")}).rc, 2);
  // Position 10 lies past the end of the five-character name Texte. The text is appended there
  // instead of being refused.
  EXPECT_EQ(runCli({"folder-rename", "--rule", "insert", "--text", "_neu", "--position", "10", "--log", log,
                    dir.path("p/Texte")})
                .rc,
            0);
  EXPECT_TRUE(QFileInfo(dir.path("p/Texte_neu")).isDir());
  // Shortening takes characters from the start unless --from-end.
  EXPECT_EQ(runCli({"folder-rename", "--rule", "shorten", "--length", "4", "--log", log, dir.path("p/Texte_neu")}).rc,
            0);
  EXPECT_TRUE(QFileInfo(dir.path("p/_neu")).isDir());
  // This run gives no --rule, and its second path goes through .. from p/Texte_neu, which was
  // renamed away above. The command is refused with exit code 2.
  EXPECT_EQ(runCli({"folder-rename", "--log", log, dir.path("p/Bil"), dir.path("p/Texte_neu/..")}).rc, 2);
}

TEST(OrdCommand, ReadTellsNamesThatAreNotKeptExactly) {
  TempDir dir;
  dir.mkdir("src/gut");
  // A folder name whose bytes are not UTF-8.
  const QByteArray raw = dir.path("src").toUtf8() + "/M\xfcnchen";
  // POSIX mkdir takes the raw bytes, so the name that is not valid UTF-8 reaches the disk
  // unchanged.
  ASSERT_EQ(::mkdir(raw.constData(), 0777), 0);
  const auto read = runCli({"ord", "--read", dir.path("src"), dir.path("t.ord")});
  // The read still writes t.ord but returns 1. The folder's raw name goes to stderr, and the byte
  // that is not UTF-8 becomes a question mark in the file.
  EXPECT_EQ(read.rc, 1);
  EXPECT_TRUE(read.err.contains(QByteArray("not kept exactly (not UTF-8, written with '?'): M\xfcnchen")))
      << read.err.toStdString();
  EXPECT_EQ(vantorim::test::readAll(dir.path("t.ord")), "gut\r\nM?nchen\r\n");
}
