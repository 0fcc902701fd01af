// Fonts renamed after their full names: complete fonts written in the test and
// the fonts installed on this machine, by the rule, the run and the command line.

#include "core/formats/TTFInfo.h"
#include "core/rename/RenameRun.h"
#include "core/rename/TagRules.h"
#include "support/TestEnvironment.h"
#include "support/TrueTypeFont.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace vantorim::rename;
using vantorim::formats::TTTFInfo;
using vantorim::test::FontNameRecord;
using vantorim::test::TempDir;
using vantorim::test::trueTypeFont;
using vantorim::test::utf16be;

namespace {

NameLists listsOf(const QStringList& paths) { return {paths, paths, {}}; }

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// Up to `count` installed TrueType fonts (one per full name), copied into `dir`.
QStringList copiedInstalledFonts(const TempDir& dir, int count) {
  QStringList copies;
  QStringList fullNames;
  QDirIterator it("/usr/share/fonts/truetype", {"*.ttf"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext() && copies.size() < count) {
    const QString source = it.next();
    TTTFInfo info;
    if (!info.setFilename(source) || info.fullName().isEmpty() || fullNames.contains(info.fullName())) continue;
    fullNames << info.fullName();
    const QString copy = dir.path(QStringLiteral("font%1.TTF").arg(copies.size()));
    if (QFile::copy(source, copy)) copies << copy;
  }
  return copies;
}

}  // namespace

// The new name of one font by the rule: its full name + ".ttf", with the
// characters a file name cannot hold dropped, at most 80 characters; the old
// name when the font names nothing usable.
TEST(TtfRenameTest, NewNamesFromTheFullNameTable) {
  const QString longName(100, u'W');
  const QString face = QString::fromUtf8("Caf\xC3\xA9 \xF0\x9D\x90\x80");  // é and a character beyond 16 bits
  struct Case {
    const char* file;
    std::vector<FontNameRecord> names;
    QString expected;
  } cases[] = {
      {"ARIAL.TTF", {{3, 1, 0x409, 4, utf16be("Arial")}}, "Arial.ttf"},
      {"mixed.Ttf", {{1, 0, 0, 4, "Mac Full"}}, "Mac Full.ttf"},
      {"bad.ttf", {{3, 1, 0x409, 4, utf16be("A:b/c?d*e\"f<g>h|i\\j")}}, "Abcdefghij.ttf"},
      {"long.ttf", {{3, 1, 0x409, 4, utf16be(longName)}}, QString(80, u'W') + ".ttf"},
      // 80 characters are 81 UTF-16 units here: the pair is kept whole, "yz" cut.
      {"wide.ttf", {{3, 1, 0x409, 4, utf16be(QString(79, u'x') + face.right(2) + "yz")}}, QString(79, u'x') + face.right(2) + ".ttf"},
      {"unicode.ttf", {{3, 1, 0x409, 4, utf16be(face)}}, face + ".ttf"},
      // A lone surrogate is no character; U+DC80 would stand for a raw byte in a path.
      {"lone.ttf", {{3, 1, 0x409, 4, utf16be(QString("Lo") + QChar(0xDC80) + QChar(0xD800) + "ne")}}, "Lone.ttf"},
      {"nofull.ttf", {{3, 1, 0x409, 1, utf16be("Family Only")}}, "nofull.ttf"},
      {"onlybad.ttf", {{3, 1, 0x409, 4, utf16be("::?" "?//")}}, "onlybad.ttf"},
      {"empty.ttf", {}, "empty.ttf"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const QString path = dir.write(QStringLiteral("fonts/") + c.file, trueTypeFont(c.names));
    NameLists lists = listsOf({path});
    const TagRuleOutcome outcome = applyTtfRule({}, lists);
    ASSERT_TRUE(outcome.ok()) << c.file;
    EXPECT_EQ(nameOf(lists.newPaths.first()), c.expected) << c.file;
    EXPECT_EQ(outcome.renamed, c.expected == c.file ? 0 : 1) << c.file;
  }
}

// Files that are not ".ttf" keep their names, a collection among them (it must
// not become a ".ttf"), and one that cannot be read is not even opened.
TEST(TtfRenameTest, OnlyTtfFilesAreRenamed) {
  TempDir dir;
  const QByteArray font = trueTypeFont("(c) Test", "Probe", "Regular", "Probe Regular");
  const QStringList paths = {dir.write("a.otf", font), dir.write("b.ttc", font), dir.write("c.txt", font),
                             dir.write("d.ttf", font)};
  NameLists lists = listsOf(paths);
  const TagRuleOutcome outcome = applyTtfRule({}, lists);
  ASSERT_TRUE(outcome.ok()) << outcome.openError.toStdString();
  EXPECT_EQ(outcome.renamed, 1);
  EXPECT_EQ(lists.newPaths, (QStringList{paths[0], paths[1], paths[2], dir.path("Probe Regular.ttf")}));
}

// Two fonts of the same full name: the plan refuses the second (no numbering
// on this layer); a move places the name in the destination folder.
TEST(TtfRenameTest, SameFullNameTwiceAndMoveIntoADestination) {
  TempDir dir;
  const QByteArray font = trueTypeFont("", "Twin", "Bold", "Twin Bold");
  NameLists lists = listsOf({dir.write("one.ttf", font), dir.write("two.ttf", font)});
  ASSERT_TRUE(applyTtfRule({}, lists).ok());
  const RenamePlan plan = planRename(runRequestFor(lists, {}, dir.path("log.txt")));
  ASSERT_EQ(plan.entries.size(), 2);
  EXPECT_FALSE(plan.entries[0].isConflict());
  EXPECT_EQ(plan.entries[1].issue, PlanIssue::SameTarget);
  const RunResult run = runPlan(runRequestFor(lists, {}, dir.path("log.txt")), plan);
  EXPECT_EQ(run.done, 1);
  EXPECT_EQ(run.failures.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(dir.path("Twin Bold.ttf")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("two.ttf")));

  const QString dest = dir.mkdir("dest");
  NameLists moved = listsOf({dir.path("two.ttf")});
  const Placement placement{TargetMode::Move, dest};
  ASSERT_TRUE(applyTtfRule(placement, moved).ok());
  EXPECT_EQ(moved.newPaths.first(), dest + "/Twin Bold.ttf");
  NameLists noTarget = listsOf({dir.path("two.ttf")});
  EXPECT_NE(applyTtfRule({TargetMode::Move, QString()}, noTarget).targetMessage, Message::None);
  EXPECT_EQ(noTarget.newPaths, noTarget.oldPaths);
}

// The installed fonts, copied under upper-case names, are renamed after their
// full names by a run, and the undo brings the old names back.
TEST(TtfRenameTest, InstalledFontsRenameAndUndo) {
  TempDir dir;
  const QStringList fonts = copiedInstalledFonts(dir, 6);
  if (fonts.isEmpty()) GTEST_SKIP() << "no TrueType fonts installed under /usr/share/fonts/truetype";
  NameLists lists = listsOf(fonts);
  const TagRuleOutcome outcome = applyTtfRule({}, lists);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.renamed, fonts.size());
  const QString log = dir.path("log.txt");
  const RunResult run = runRename(runRequestFor(lists, {}, log));
  EXPECT_TRUE(run.failures.isEmpty());
  for (qsizetype i = 0; i < fonts.size(); ++i) {
    TTTFInfo info;
    ASSERT_TRUE(info.setFilename(lists.newPaths[i]));
    EXPECT_EQ(nameOf(lists.newPaths[i]), info.fullName() + ".ttf");
    EXPECT_FALSE(QFileInfo::exists(fonts[i]));
  }
  EXPECT_EQ(undoRename(log).restored, fonts.size());
  for (const QString& f : fonts) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

// Fonts built by fontTools (when the system's Python has it): the names the
// rule gives agree with what fontTools wrote.
TEST(TtfRenameTest, FontsBuiltByFontTools) {
  const QString python = QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                                : QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
  const char* script = R"(
import json, sys
try:
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
except ImportError:
    sys.exit(3)
for path, family, style, full in json.loads(sys.argv[1]):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(['.notdef', 'A'])
    fb.setupCharacterMap({0x41: 'A'})
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0)); pen.lineTo((550, 0)); pen.lineTo((550, 700)); pen.lineTo((50, 700)); pen.closePath()
    fb.setupGlyf({'.notdef': TTGlyphPen(None).glyph(), 'A': pen.glyph()})
    fb.setupHorizontalMetrics({'.notdef': (500, 0), 'A': (600, 50)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'copyright': '(c) Built', 'familyName': family, 'styleName': style,
                       'uniqueFontIdentifier': family + ';' + style, 'fullName': full,
                       'psName': 'Built-' + style}, mac=False)
    fb.setupOS2()
    fb.setupPost()
    fb.save(path)
)";
  TempDir dir;
  struct Case {
    const char* file;
    QString family, style, fullName, expected;
  } cases[] = {
      {"GEN1.TTF", "Built Sans", "Bold", "Built Sans Bold", "Built Sans Bold.ttf"},
      {"gen2.ttf", "Built Serif", "Italic", "Built: Serif/Italic?", "Built SerifItalic.ttf"},
      {"gen3.ttf", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"), "Regular", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F \xE2\x80\x93 Regular"),
       QString::fromUtf8("Gr\xC3\xBC\xC3\x9F \xE2\x80\x93 Regular.ttf")},
      {"gen4.ttf", "Long", "Regular", QString(90, u'L'), QString(80, u'L') + ".ttf"},
  };
  QJsonArray request;
  QStringList paths;
  for (const Case& c : cases) {
    paths << dir.path(c.file);
    request.append(QJsonArray{paths.back(), c.family, c.style, c.fullName});
  }
  QProcess p;
  p.start(python, {"-c", script, QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))});
  ASSERT_TRUE(p.waitForFinished(60000));
  if (p.exitCode() == 3) GTEST_SKIP() << "fontTools is not installed";
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  NameLists lists = listsOf(paths);
  ASSERT_TRUE(applyTtfRule({}, lists).ok());
  for (qsizetype i = 0; i < paths.size(); ++i) {
    TTTFInfo info;
    ASSERT_TRUE(info.setFilename(paths[i]));
    EXPECT_EQ(info.familyName(), cases[i].family) << cases[i].file;
    EXPECT_EQ(info.styleName(), cases[i].style) << cases[i].file;
    EXPECT_EQ(info.copyright(), "(c) Built") << cases[i].file;
    EXPECT_EQ(nameOf(lists.newPaths[i]), cases[i].expected) << cases[i].file;
  }
  const RunResult run = runRename(runRequestFor(lists, {}, dir.path("log.txt")));
  EXPECT_TRUE(run.failures.isEmpty());
  for (const Case& c : cases) EXPECT_TRUE(QFileInfo::exists(dir.path(c.expected))) << c.expected.toStdString();
}

// The command line gives the same names as the rule, refuses a run with two
// fonts of one name before anything changes, and renames nothing when a font
// cannot be read.
TEST(TtfRenameTest, CommandLineRenamesLikeTheRule) {
  using vantorim::test::runCli;
  TempDir dir;
  const QString f = dir.mkdir("fonts") + '/';
  dir.write("fonts/ARIAL.TTF", trueTypeFont("(c) A", "Arial", "Regular", "Arial"));
  dir.write("fonts/odd.ttf", trueTypeFont("", "Odd", "Bold", "Odd: Bold/Italic?"));
  dir.write("fonts/none.ttf", trueTypeFont({}));
  dir.write("fonts/set.ttc", trueTypeFont("", "Set", "Regular", "Set Regular"));
  const auto preview = runCli({"rename", "--ttf", "--preview", "--json", f});
  ASSERT_EQ(preview.rc, 0) << preview.err.toStdString();
  for (const char* expected : {"Arial.ttf", "Odd BoldItalic.ttf", "none.ttf", "set.ttc"})
    EXPECT_TRUE(preview.out.contains(expected)) << expected << "\n" << preview.out.toStdString();

  const auto run = runCli({"rename", "--ttf", "--log", dir.path("log.txt"), f});
  EXPECT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_EQ(QDir(f).entryList(QDir::Files, QDir::Name),
            (QStringList{"Arial.ttf", "Odd BoldItalic.ttf", "none.ttf", "set.ttc"}));

  dir.write("fonts/twin1.ttf", trueTypeFont("", "Twin", "Bold", "Twin Bold"));
  dir.write("fonts/twin2.ttf", trueTypeFont("", "Twin", "Bold", "Twin Bold"));
  const auto twins = runCli({"rename", "--ttf", f + "twin1.ttf", f + "twin2.ttf"});
  EXPECT_EQ(twins.rc, 2) << twins.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(f + "twin1.ttf"));
  EXPECT_TRUE(QFileInfo::exists(f + "twin2.ttf"));

  // A font that cannot be opened (a pipe bears its name) stops the run before anything changes.
  const QString pipe = f + "pipe.ttf";
  ASSERT_EQ(QProcess::execute("mkfifo", {pipe}), 0);
  const auto unreadable = runCli({"rename", "--ttf", f + "twin1.ttf", pipe});
  EXPECT_EQ(unreadable.rc, 1);
  EXPECT_TRUE(unreadable.err.contains("nothing was renamed")) << unreadable.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(f + "twin1.ttf"));
}
