/*
 * Tests the font name reader against fonts built in memory: a minimal sfnt file with an empty
 * 'head' table and a 'name' table made from the given records. The tests cover the choice among
 * platforms and languages, character filtering and the 80-character cut, length checks against the
 * table, the .ttf extension rule and reading once per file name, and collections, where the first
 * font is read. A further test compares the names read from installed fonts with fontTools, run
 * through the system's Python.
 */
#include "core/formats/TTFInfo.h"

#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using vantorim::formats::TTTFInfo;
using vantorim::test::TempDir;

namespace {

// Big-endian, high byte first, as every sfnt field is stored.
void be16(QByteArray& b, int v) {
  b.append(char((v >> 8) & 0xFF));
  b.append(char(v & 0xFF));
}
void be32(QByteArray& b, quint32 v) {
  be16(b, int(v >> 16));
  be16(b, int(v & 0xFFFF));
}

// lengthOverride, when 0 or more, is written as the record's length instead of the text's size, to
// test lengths that do not match the stored bytes.
struct Record {
  int systemId, encoding, language, nameId;
  QByteArray text;
  int lengthOverride = -1;
};

// Writes each UTF-16 code unit as it is, so characters outside the BMP come out as surrogate
// pairs.
QByteArray utf16be(const QString& s) {
  QByteArray b;
  for (QChar c : s) be16(b, c.unicode());
  return b;
}

// A font file holding a 'head' stand-in and a 'name' table with the records.
QByteArray makeFont(const std::vector<Record>& records) {
  QByteArray storage;
  QByteArray name;
  be16(name, 0);
  be16(name, int(records.size()));
  // Strings start after the 6-byte header and 12 bytes per record; each record's offset below
  // counts from there.
  be16(name, 6 + 12 * int(records.size()));
  for (const Record& r : records) {
    be16(name, r.systemId);
    be16(name, r.encoding);
    be16(name, r.language);
    be16(name, r.nameId);
    be16(name, r.lengthOverride >= 0 ? r.lengthOverride : int(r.text.size()));
    be16(name, int(storage.size()));
    storage += r.text;
  }
  name += storage;
  // The padding keeps longer length fields inside the table, so only lengths past these 400 bytes
  // reach beyond it.
  name += QByteArray(400, 'z');  // room for long length fields
  QByteArray font;
  // Version 1.0, two tables, then search range 32, entry selector 1 and range shift 0, the values
  // for a directory of two tables.
  be32(font, 0x00010000);
  be16(font, 2);
  be16(font, 32);
  be16(font, 1);
  be16(font, 0);
  // Table data starts after the 12-byte header and two 16-byte table records: 'head' at 44, 'name'
  // at 44 + 16 = 60. Checksums are left 0.
  const quint32 headAt = 12 + 32;
  const quint32 nameAt = headAt + 16;
  font += "head";
  be32(font, 0);
  be32(font, headAt);
  be32(font, 16);
  font += "name";
  be32(font, 0);
  be32(font, nameAt);
  be32(font, quint32(name.size()));
  font += QByteArray(16, '\0');
  font += name;
  return font;
}

TTTFInfo readFont(const QByteArray& bytes) {
  TTTFInfo info;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  info.readFrom(buffer);
  return info;
}

}  // namespace

TEST(TTFInfoTest, SingleByteMacintoshRecords) {
  const TTTFInfo info = readFont(makeFont({{1, 0, 0, 0, "(c) Someone 2004 \r\n"},
                                           {1, 0, 0, 1, "Sample Sans"},
                                           {1, 0, 0, 2, "Bold"},
                                           {1, 0, 0, 3, "Unique id"},
                                           {1, 0, 0, 4, "Sample Sans Bold"}}));
  EXPECT_EQ(info.copyright(), "(c) Someone 2004");
  EXPECT_EQ(info.familyName(), "Sample Sans");
  EXPECT_EQ(info.styleName(), "Bold");
  EXPECT_EQ(info.fullName(), "Sample Sans Bold");
}

// Family: Windows English wins over German Windows and Mac. Style: with only a German Windows
// record, that one is taken. Full name: Mac wins over the platform-0 Unicode record and is decoded
// as Mac Roman.
TEST(TTFInfoTest, PrefersWindowsUnicodeEnglishThenMacintoshThenAny) {
  const TTTFInfo info = readFont(makeFont({
      {3, 1, 0x0407, 1, utf16be("Beispiel")},           // German Windows name
      {1, 0, 0, 1, "Mac Family"},
      {3, 1, 0x0409, 1, utf16be(QString::fromUtf8("Fämily"))},
      {3, 1, 0x0409, 0, utf16be(QString::fromUtf8("© 2020 Ünïcode"))},
      {3, 1, 0x0407, 2, utf16be("Fett")},                // only a non-English Windows style
      {1, 0, 0, 4, "Mac \xC0 Full"},                      // Mac Roman byte 0xC0 is an inverted question mark
      {0, 3, 0, 4, utf16be("Unicode Full")},
  }));
  EXPECT_EQ(info.familyName(), QString::fromUtf8("Fämily"));
  EXPECT_EQ(info.copyright(), QString::fromUtf8("© 2020 Ünïcode"));
  EXPECT_EQ(info.styleName(), "Fett");
  EXPECT_EQ(info.fullName(), QString::fromUtf8("Mac ¿ Full"));
}

TEST(TTFInfoTest, FullNameKeepsFileNameCharactersOnlyAndAtMost80) {
  TTTFInfo a = readFont(makeFont({{1, 0, 0, 4, "Ab:c/d?e*f\"g<h>i|j\\k[l]m^n;o=p"}}));
  EXPECT_EQ(a.fullName(), "Abcdefghijklmnop");
  TTTFInfo b = readFont(makeFont({{1, 0, 0, 4, QByteArray(100, 'W')}}));
  EXPECT_EQ(b.fullName(), QString(80, u'W'));
  // Printable ASCII, punctuation included, is kept in other names, while 0x7F and 0x01 are
  // dropped.
  TTTFInfo c = readFont(makeFont({{1, 0, 0, 1, "Keep #$%&'()+,-.@_`{}~ \x7f\x01"}}));
  EXPECT_EQ(c.familyName(), "Keep #$%&'()+,-.@_`{}~ ");
}

TEST(TTFInfoTest, LengthsAreSixteenBitAndCheckedAgainstTheTable) {
  QByteArray longName = QByteArray(300, 'L');
  // A length of 300 does not fit in one byte yet stays inside the padded table.
  TTTFInfo a = readFont(makeFont({{1, 0, 0, 1, longName}, {1, 0, 0, 2, ""}}));
  EXPECT_EQ(a.familyName(), QString(300, u'L'));
  EXPECT_EQ(a.styleName(), "");
  // A length running past the table is ignored, not read from beyond it.
  TTTFInfo b = readFont(makeFont({{1, 0, 0, 1, "x", 60000}, {1, 0, 0, 2, "Regular"}}));
  EXPECT_EQ(b.familyName(), "");
  EXPECT_EQ(b.styleName(), "Regular");
  // No 'name' table, or garbage: empty names.
  EXPECT_EQ(readFont("name name name").fullName(), "");
  EXPECT_EQ(readFont(QByteArray(5, '\0')).fullName(), "");
}

TEST(TTFInfoTest, ExtensionRuleAndReadingOncePerName) {
  TempDir dir;
  const QByteArray font = makeFont({{1, 0, 0, 4, "First Name"}});
  // Only a .ttf extension, in either case, is read; the other names still return true but give
  // empty names.
  for (const char* n : {"ARIAL.TTF", "arial.ttf", "x.otf", "x.fon"}) {
    TTTFInfo info;
    EXPECT_TRUE(info.setFilename(dir.write(n, font)));
    const bool ttf = QString(n).toLower().endsWith(".ttf");
    EXPECT_EQ(info.fullName(), ttf ? "First Name" : "") << n;
  }
  TTTFInfo info;
  const QString path = dir.path("arial.ttf");
  ASSERT_TRUE(info.setFilename(path));
  // The file changes under the same name, yet the names are not read again.
  dir.write("arial.ttf", makeFont({{1, 0, 0, 4, "Second Name"}}));
  ASSERT_TRUE(info.setFilename(path));
  EXPECT_EQ(info.fullName(), "First Name");

  EXPECT_FALSE(info.setFilename(dir.path("missing.ttf")));
  EXPECT_FALSE(info.error().isEmpty());
  EXPECT_EQ(info.fullName(), "First Name");  // keeps the previous names
}

// The names agree with fontTools for the TrueType fonts installed on this machine.
TEST(TTFInfoTest, AgreesWithFontToolsOnInstalledFonts) {
  // fontTools comes with the system's Python; another python3 may come first on PATH.
  const QString python = QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                                : QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
  QStringList fonts;
  // The second root contains the first, so the contains() check drops fonts found twice; each loop
  // stops once 12 fonts are collected.
  for (const char* root : {"/usr/share/fonts/truetype", "/usr/share/fonts"}) {
    QDirIterator it(root, {"*.ttf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext() && fonts.size() < 12) {
      const QString f = it.next();
      if (!fonts.contains(f)) fonts << f;
    }
  }
  if (fonts.isEmpty()) GTEST_SKIP() << "no .ttf fonts installed";
  // The script exits with 3 when fontTools cannot be imported, so the test can skip. For name ids
  // 0, 1, 2 and 4 it tries Windows English, then Mac English, then any record.
  const char* script = R"(
import json, sys
try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit(3)
out = {}
for p in sys.argv[1:]:
    t = TTFont(p, lazy=True)['name']
    def pick(i):
        for args in ((i, 3, 1, 0x409), (i, 1, 0, 0)):
            r = t.getName(*args)
            if r is not None:
                return r.toUnicode()
        return t.getDebugName(i) or ''
    out[p] = [pick(0), pick(1), pick(2), pick(4)]
print(json.dumps(out))
)";
  QProcess p;
  p.start(python, QStringList{"-c", script} + fonts);
  ASSERT_TRUE(p.waitForFinished(60000));
  if (p.exitCode() == 3) GTEST_SKIP() << "fontTools is not installed";
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonObject ref = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  for (const QString& f : fonts) {
    const QJsonArray names = ref.value(f).toArray();
    TTTFInfo info;
    ASSERT_TRUE(info.setFilename(f));
    QString copyright = names[0].toString();
    while (!copyright.isEmpty() && copyright.back().unicode() <= 32) copyright.chop(1);
    EXPECT_EQ(info.copyright(), copyright) << f.toStdString();
    EXPECT_EQ(info.familyName(), TTTFInfo::keepPrintable(names[1].toString())) << f.toStdString();
    EXPECT_EQ(info.styleName(), TTTFInfo::keepPrintable(names[2].toString())) << f.toStdString();
    EXPECT_EQ(info.fullName(), TTTFInfo::keepFileNameCharacters(names[3].toString()).left(80)) << f.toStdString();
    EXPECT_FALSE(info.familyName().isEmpty()) << f.toStdString();
  }
}

namespace {

// A font of makeFont() moved to `at` in a file: its table offsets count from
// the start of that file.
QByteArray movedFont(QByteArray font, quint32 at) {
  // Table records start at 12 and are 16 bytes each; the offset field is 8 bytes into each record.
  const int tables = (uchar(font[4]) << 8) | uchar(font[5]);
  for (int i = 0; i < tables; ++i) {
    const int p = 12 + 16 * i + 8;
    const quint32 old = quint32(uchar(font[p])) << 24 | quint32(uchar(font[p + 1])) << 16 |
                        quint32(uchar(font[p + 2])) << 8 | uchar(font[p + 3]);
    QByteArray v;
    be32(v, old + at);
    font.replace(p, 4, v);
  }
  return font;
}

}  // namespace

// A TrueType collection shows the names of its first font.
TEST(TTFInfoTest, CollectionsReadTheirFirstFont) {
  const QByteArray first = makeFont({{3, 1, 0x409, 1, utf16be("Collected Sans")}, {3, 1, 0x409, 4, utf16be("Collected Sans Regular")}});
  const QByteArray second = makeFont({{3, 1, 0x409, 4, utf16be("Other Font")}});
  // Tag, version 1.0, two fonts and two offsets make a 20-byte header, so the first font starts at
  // 20.
  QByteArray ttc("ttcf");
  be32(ttc, 0x00010000);
  be32(ttc, 2);
  const quint32 firstAt = 20, secondAt = firstAt + quint32(first.size());
  be32(ttc, firstAt);
  be32(ttc, secondAt);
  // Each font's table offsets are shifted by its position, because in a collection they count from
  // the start of the whole file.
  ttc += movedFont(first, firstAt) + movedFont(second, secondAt);
  const TTTFInfo info = readFont(ttc);
  EXPECT_EQ(info.familyName(), "Collected Sans");
  EXPECT_EQ(info.fullName(), "Collected Sans Regular");
  TempDir dir;
  TTTFInfo byName;
  ASSERT_TRUE(byName.setFilename(dir.write("fonts.ttc", ttc)));
  EXPECT_EQ(byName.fullName(), "Collected Sans Regular");
}
