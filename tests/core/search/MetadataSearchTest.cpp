// Searching by what a file's metadata says: EXIF, IPTC, ID3 and TrueType
// fields, through the walking engine (with and without reader threads), the
// catalog and the command line; and the same answers as exiftool's over the
// conformance corpus when both are at hand.

#include "core/search/Catalog.h"
#include "core/search/FindFile.h"
#include "core/search/MetadataMatcher.h"
#include "fileinfo/PictureFixtures.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vantorim::search;
using vantorim::test::TempDir;
using vantorim::test::TiffBuilder;

namespace {

// One IPTC dataset: the 0x1C marker, the record and dataset numbers, then a two-byte big-endian
// length, so a value can be at most 65535 bytes. Record 2, datasets 25, 120 and 80 hold what the
// keyword, caption and by-line cases below look for.
QByteArray dataset(int record, int ds, const QByteArray& v) {
  QByteArray b;
  b.append(char(0x1C)).append(char(record)).append(char(ds));
  b.append(char(v.size() >> 8)).append(char(v.size() & 0xFF));
  return b + v;
}

QByteArray iptcSegment(const QByteArray& sets) {
  // The 22 bytes are "Photoshop 3.0" with its NUL (14 bytes), "8BIM" (4), resource id 0x0404 (2)
  // and an empty name padded to two bytes (2). The size that follows takes four bytes big-endian,
  // with its top two bytes zero.
  QByteArray b("Photoshop 3.0\0" "8BIM\x04\x04\0\0", 22);
  b.append("\0\0", 2).append(char(sets.size() >> 8)).append(char(sets.size() & 0xFF));
  b += sets;
  // The resource data is padded to an even length; the 26 header bytes are even, so this pads
  // exactly when the datasets are odd.
  if (b.size() % 2) b += '\0';
  return vantorim::test::segment(0xED, b);
}

// Make and model are counted with their terminating NUL. The date count of 20 is the 19 characters
// of "YYYY:MM:DD HH:MM:SS" plus NUL, so callers must pass exactly that form.
QByteArray exifOf(const char* make, const char* model, const char* taken) {
  TiffBuilder t;
  t.main(0x010F, 2, quint32(std::strlen(make) + 1), TiffBuilder::ascii(make));
  t.main(0x0110, 2, quint32(std::strlen(model) + 1), TiffBuilder::ascii(model));
  t.exif(0x9003, 2, 20, TiffBuilder::ascii(taken));
  return vantorim::test::exifSegment(t.build());
}

// Builds an ID3v1 trailer of 128 bytes: "TAG", then title, artist and album at 30 bytes each, a
// four-byte year, an empty 30-byte comment and one genre byte. Each field is cut or NUL-padded to
// its width. The "genre" case expects the index given for song.mp3 to read as rock.
QByteArray id3v1(const char* title, const char* artist, const char* album, const char* year, int genre) {
  auto field = [](const char* s, int n) {
    QByteArray b(s);
    b.resize(n, '\0');
    return b;
  };
  return QByteArray("TAG") + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
         field("", 30) + char(genre);
}

void be16(QByteArray& b, int v) { b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF)); }
void be32(QByteArray& b, quint32 v) {
  be16(b, int(v >> 16));
  be16(b, int(v & 0xFFFF));
}

// A font file with a 'name' table holding one Windows Unicode English family name.
QByteArray fontWithFamily(const QString& family) {
  QByteArray text;
  for (QChar c : family) be16(text, c.unicode());
  QByteArray name;
  be16(name, 0);
  be16(name, 1);
  // The table header is 6 bytes (format 0, one record, string offset), and one 12-byte record
  // follows it, so the strings start at 6 + 12 = 18.
  be16(name, 6 + 12);
  // The record's name id 1 marks the family name, followed by its length in bytes and offset 0
  // into the strings.
  for (int v : {3, 1, 0x409, 1, int(text.size()), 0}) be16(name, v);
  name += text;
  QByteArray font;
  be32(font, 0x00010000);
  // The font header holds version 0x00010000, one table, then search range 16 and zero for entry
  // selector and range shift. The single table record names "name" with checksum 0, offset 12 + 16
  // = 28 (a 12-byte header plus one 16-byte record) and the table's length.
  for (int v : {1, 16, 0, 0}) be16(font, v);
  font += "name";
  be32(font, 0);
  be32(font, 12 + 16);
  be32(font, quint32(name.size()));
  return font + name;
}

// The same little tree for every case.
void writeTree(TempDir& dir) {
  using vantorim::test::frameAndScan;
  using vantorim::test::jpeg;
  // a.jpg carries both EXIF and IPTC and is 640 by 480; b.JPEG has EXIF only, is 3008 by 2000, and
  // checks an uppercase extension.
  dir.write("pics/a.jpg",
            jpeg(exifOf("Canon", "Canon EOS 40D", "2008:05:30 15:56:01") +
                 iptcSegment(dataset(2, 25, "beach") + dataset(2, 25, "sun, sea") +
                             dataset(2, 120, "Sunset at the pier") + dataset(2, 80, "Anna Berg")) +
                 frameAndScan(640, 480)));
  dir.write("pics/b.JPEG", jpeg(exifOf("NIKON CORPORATION", "NIKON D70", "2005:01:02 10:00:00") +
                                frameAndScan(3008, 2000)));
  // plain.jpg has neither EXIF nor IPTC, only a 16 by 8 frame, so only the size cases can reach
  // it.
  dir.write("pics/plain.jpg", jpeg(vantorim::test::jfifSegment() + frameAndScan(16, 8)));
  // fake.jpg and notes.txt hold the searched words as plain text and appear in no expected list,
  // because fields come from parsed metadata rather than raw bytes.
  dir.write("pics/fake.jpg", "beach Canon 2008:05:30 15:56:01");
  TiffBuilder tiff;
  // scan.tif is 100 by 50 and has a Canon make but no model.
  tiff.main(0x0100, 3, 1, tiff.u16(100)).main(0x0101, 3, 1, tiff.u16(50));
  tiff.main(0x010F, 2, 6, TiffBuilder::ascii("Canon"));
  tiff.exif(0x9003, 2, 20, TiffBuilder::ascii("2010:10:10 10:10:10"));
  dir.write("pics/scan.tif", tiff.build());
  dir.write("music/song.mp3", QByteArray(400, '\x55') + id3v1("Song One", "The Band", "Live", "1999", 17));
  // untagged.mp3 has no trailer and never matches.
  dir.write("music/untagged.mp3", QByteArray(400, '\x55'));
  dir.write("fonts/sans.ttf", fontWithFamily("Vantorim Sans"));
  dir.write("notes.txt", "beach The Band Vantorim Sans");
}

struct MetaCase {
  const char* what;
  std::function<void(TMetadataCriteria&)> set;
  QStringList expected;  // relative paths
};

QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

std::vector<MetaCase> cases() {
  return {
      {"keyword", [](auto& m) { m.Keyword = "BEACH"; }, {"pics/a.jpg"}},
      {"keyword holding a comma", [](auto& m) { m.Keyword = "sun, sea"; }, {"pics/a.jpg"}},
      {"caption", [](auto& m) { m.Caption = "pier"; }, {"pics/a.jpg"}},
      {"by-line", [](auto& m) { m.ByLine = "anna"; }, {"pics/a.jpg"}},
      {"camera make", [](auto& m) { m.Camera = "canon"; }, {"pics/a.jpg", "pics/scan.tif"}},
      {"camera model", [](auto& m) { m.Camera = "D70"; }, {"pics/b.JPEG"}},
      {"taken on a day",
       [](auto& m) {
         // Taken bounds are inclusive to the second. "taken after" from 15:56:01 keeps a.jpg,
         // taken at that second, while "one second late" from 10:10:11 loses scan.tif, taken at
         // 10:10:10.
         m.TakenFrom = at("2008-05-30T00:00:00");
         m.TakenTo = at("2008-05-30T23:59:59");
       },
       {"pics/a.jpg"}},
      {"taken before", [](auto& m) { m.TakenTo = at("2006-01-01T00:00:00"); }, {"pics/b.JPEG"}},
      {"taken after", [](auto& m) { m.TakenFrom = at("2008-05-30T15:56:01"); }, {"pics/a.jpg", "pics/scan.tif"}},
      {"taken one second late", [](auto& m) { m.TakenFrom = at("2010-10-10T10:10:11"); }, {}},
      {"width range",
       [](auto& m) {
         // Width bounds are inclusive: 600..700 takes a.jpg (640), and "at most 100" takes
         // plain.jpg (16) and scan.tif (100) but not b.JPEG (3008).
         m.MinWidth = 600;
         m.MaxWidth = 700;
       },
       {"pics/a.jpg"}},
      {"width at most", [](auto& m) { m.MaxWidth = 100; }, {"pics/plain.jpg", "pics/scan.tif"}},
      {"height at least", [](auto& m) { m.MinHeight = 2000; }, {"pics/b.JPEG"}},
      {"artist", [](auto& m) { m.Artist = "band"; }, {"music/song.mp3"}},
      {"album and title", [](auto& m) {
         m.Album = "live";
         m.Title = "one";
       },
       {"music/song.mp3"}},
      {"genre", [](auto& m) { m.Genre = "rock"; }, {"music/song.mp3"}},
      {"year range",
       [](auto& m) {
         // 1990..1999 keeps the 1999 tag, while a lower bound of 2000 keeps nothing.
         m.YearFrom = 1990;
         m.YearTo = 1999;
       },
       {"music/song.mp3"}},
      {"year after", [](auto& m) { m.YearFrom = 2000; }, {}},
      {"font family", [](auto& m) { m.FontFamily = "vantorim"; }, {"fonts/sans.ttf"}},
      {"keyword and camera of another picture",
       [](auto& m) {
         // Fields combine with AND and must hold in one file. beach is a.jpg's keyword and nikon
         // is b.JPEG's make, so neither file passes.
         m.Keyword = "beach";
         m.Camera = "nikon";
       },
       {}},
      {"fields no kind carries together",
       [](auto& m) {
         // The keyword comes from IPTC in pictures and the artist from ID3 in music, so no file
         // carries both.
         m.Keyword = "beach";
         m.Artist = "band";
       },
       {}},
  };
}

QStringList relative(const TempDir& dir, QStringList paths) {
  for (QString& p : paths) p = p.mid(dir.path().size() + 1);
  paths.sort();
  return paths;
}

QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

}  // namespace

// Each case runs through the walking engine with one and with four reader threads, then through a
// Catalog over the same folder, and every run must give the same set.
TEST(MetadataSearch, CriteriaTableThroughEngineAndCatalog) {
  TempDir dir;
  writeTree(dir);
  for (const MetaCase& c : cases()) {
    TSearchCriteria criteria;
    criteria.Files.FileName = "*";
    criteria.Files.Location = dir.path();
    c.set(criteria.Metadata);
    for (int threads : {1, 4}) {
      TFindFile engine;
      engine.Criteria = criteria;
      engine.ContentThreads = threads;
      QStringList found;
      engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& info) { found << info.Path; };
      engine.Execute();
      EXPECT_EQ(relative(dir, found), sorted(c.expected)) << c.what << ", threads " << threads;
    }
    Catalog catalog;
    ASSERT_TRUE(catalog.addRoot(dir.path() + '/'));
    QStringList found;
    catalog.query(criteria, [&](TFileInfo&& info) { found << info.Path; });
    EXPECT_EQ(relative(dir, found), sorted(c.expected)) << c.what << ", catalog";
  }
}

// MetaValue is the text that made the entry match. Among several keywords only those holding the
// phrase are listed, joined by ", ". Values of different fields are joined by "; ", width and
// height appear as 640×480, and the taken time is shown with dashes although stored with colons.
TEST(MetadataSearch, MatchedValuesComeWithTheResult) {
  TempDir dir;
  writeTree(dir);
  const struct {
    std::function<void(TMetadataCriteria&)> set;
    const char* file;
    QString value;
  } rows[] = {
      {[](auto& m) { m.Keyword = "s"; }, "pics/a.jpg", "sun, sea"},
      {[](auto& m) { m.Keyword = "ea"; }, "pics/a.jpg", "beach, sun, sea"},
      {[](auto& m) {
         // Here the expected text is the model alone, "Canon EOS 40D", while the Nikon row expects
         // make and model joined by a space.
         m.Camera = "canon";
         m.MinWidth = 1;
       },
       "pics/a.jpg", QString("Canon EOS 40D; 640") + QChar(0x00D7) + "480"},
      {[](auto& m) { m.Camera = "nikon"; }, "pics/b.JPEG", "NIKON CORPORATION NIKON D70"},
      {[](auto& m) { m.TakenFrom = at("2000-01-01T00:00:00"); }, "pics/b.JPEG", "2005-01-02 10:00:00"},
      {[](auto& m) {
         m.Artist = "band";
         m.YearTo = 2000;
       },
       "music/song.mp3", "The Band; 1999"},
      {[](auto& m) { m.FontFamily = "sans"; }, "fonts/sans.ttf", "Vantorim Sans"},
  };
  for (const auto& r : rows) {
    TMetadataCriteria m;
    r.set(m);
    TSearchCriteria criteria;
    // The mask is the bare file name, so exactly one entry can match.
    criteria.Files.FileName = QFileInfo(r.file).fileName();
    criteria.Files.Location = dir.path();
    criteria.Metadata = m;
    for (int threads : {1, 3}) {
      TFindFile engine;
      engine.Criteria = criteria;
      engine.ContentThreads = threads;
      std::vector<TFileInfo> found;
      engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& info) { found.push_back(info); };
      engine.Execute();
      ASSERT_EQ(found.size(), 1u) << r.file;
      EXPECT_EQ(found[0].MetaValue, r.value) << r.file;
    }
    Catalog catalog;
    ASSERT_TRUE(catalog.addRoot(dir.path() + '/'));
    QString value;
    catalog.query(criteria, [&](TFileInfo&& info) { value = info.MetaValue; });
    EXPECT_EQ(value, r.value) << r.file << ", catalog";
  }
}

// carriedBy judges from the name alone whether a file kind can hold the fields asked for. Camera
// and width go with the JPEG and TIFF extensions in any case, while "jpg" alone, "a.jpg.txt" and
// ".jpgx" are refused.
TEST(MetadataSearch, OnlyKindsThatCarryTheFieldsAreRead) {
  TMetadataCriteria m;
  m.Camera = "x";
  m.MinWidth = 10;
  const MetadataMatcher pictures(m);
  for (const char* name : {"a.jpg", "b.JPEG", "c.jpe", "d.tif", "e.TIFF"})
    EXPECT_TRUE(pictures.carriedBy(name, std::strlen(name))) << name;
  for (const char* name : {"a.mp3", "b.ttf", "jpg", "a.jpg.txt", "a.png", ".jpgx"})
    EXPECT_FALSE(pictures.carriedBy(name, std::strlen(name))) << name;
  m.Keyword = "k";  // IPTC: JPEG only
  const MetadataMatcher keywords(m);
  EXPECT_TRUE(keywords.carriedBy("a.jpg", 5));
  EXPECT_FALSE(keywords.carriedBy("a.tif", 5));
  // Criteria with no field set give an empty matcher.
  EXPECT_TRUE(MetadataMatcher(TMetadataCriteria{}).isEmpty());
}

TEST(MetadataSearch, CommandLineOptionsAndBadRanges) {
  TempDir dir;
  writeTree(dir);
  struct Row {
    QStringList args;
    QStringList expected;
    int status;
  };
  // A date-only upper bound covers its whole day. An upper bound of ..15:56 takes in a.jpg at
  // 15:56:01, but ..15:56:00 and ..15:55 leave it out. A single value, as in --width 640 or --year
  // 1999, asks for exactly that value, and status 1 means nothing matched.
  const std::vector<Row> rows = {
      {{"--keyword", "beach"}, {"pics/a.jpg"}, 0},
      {{"--taken", "2008-05-30..2008-05-30"}, {"pics/a.jpg"}, 0},
      {{"--taken", "..2008-05-30T15:55"}, {"pics/b.JPEG"}, 0},
      {{"--taken", "..2008-05-30T15:56"}, {"pics/a.jpg", "pics/b.JPEG"}, 0},
      {{"--taken", "..2008-05-30T15:56:00"}, {"pics/b.JPEG"}, 0},
      {{"--taken", "2008-05-30 15:56:01.."}, {"pics/a.jpg", "pics/scan.tif"}, 0},
      {{"--camera", "canon", "--width", "..700"}, {"pics/a.jpg", "pics/scan.tif"}, 0},
      {{"--width", "640", "--height", "480"}, {"pics/a.jpg"}, 0},
      {{"--height", "100.."}, {"pics/a.jpg", "pics/b.JPEG"}, 0},
      {{"--caption", "pier", "--by-line", "berg"}, {"pics/a.jpg"}, 0},
      {{"--artist", "band", "--album", "live", "--title", "song", "--genre", "rock"}, {"music/song.mp3"}, 0},
      {{"--year", "1999"}, {"music/song.mp3"}, 0},
      {{"--year", "2000.."}, {}, 1},
      {{"--font-family", "vantorim"}, {"fonts/sans.ttf"}, 0},
      {{"--keyword", "beach", "--catalog"}, {"pics/a.jpg"}, 0},
  };
  for (const Row& r : rows) {
    const auto run = vantorim::test::runCli(QStringList{"find", "--quiet"} + r.args + QStringList{dir.path()});
    QStringList found;
    for (const QByteArray& l : run.out.split('\n'))
      if (!l.isEmpty()) found << QString::fromUtf8(l);
    EXPECT_EQ(run.rc, r.status) << r.args.join(' ').toStdString() << run.err.toStdString();
    EXPECT_EQ(relative(dir, found), sorted(r.expected)) << r.args.join(' ').toStdString();
  }
  // Rejected values are reversed ranges, text, a bare "..", a zero lower height, a date without
  // "..", month 13 and an empty keyword. Each must exit with 2, print nothing on stdout and
  // explain itself on stderr.
  for (const QStringList& bad : std::vector<QStringList>{{"--width", "700..600"},
                                                         {"--width", "abc"},
                                                         {"--width", ".."},
                                                         {"--height", "0..10"},
                                                         {"--year", "1999..1990"},
                                                         {"--taken", "2008-05-30"},
                                                         {"--taken", "2008-13-01.."},
                                                         {"--taken", "2009-01-01..2008-01-01"},
                                                         {"--keyword", ""}}) {
    const auto run = vantorim::test::runCli(QStringList{"find", "--quiet"} + bad + QStringList{dir.path()});
    EXPECT_EQ(run.rc, 2) << bad.join(' ').toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << bad.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(bad[0] == "--keyword" ? "needs a text" : "not a range")) << run.err.toStdString();
  }
  // JSON output carries the matched text under "metadata".
  const auto json = vantorim::test::runCli({"find", "--quiet", "--json", "--camera", "nikon", dir.path()});
  const QJsonArray entries = QJsonDocument::fromJson(json.out).array();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].toObject()["metadata"].toString(), "NIKON CORPORATION NIKON D70");
}

// exiftool's reading of the corpus, one run for all criteria: path -> tags.
TEST(MetadataSearch, SameAnswersAsExiftoolOverTheCorpus) {
  VANTORIM_SKIP_WITHOUT_CORPUS("exif-samples");
  const QString exiftool = QStandardPaths::findExecutable("exiftool");
  if (exiftool.isEmpty()) GTEST_SKIP() << "exiftool is not installed";
  const QString root = vantorim::test::corpusDir() + "/exif-samples";
  QProcess p;
  // -j asks for JSON, -n for numeric values and -r for recursion. The -ext options list the
  // picture extensions that carriedBy accepts, and the tag list names only the fields the rows
  // below use.
  p.start(exiftool, {"-j", "-n", "-q", "-q", "-r", "-ext", "jpg", "-ext", "jpeg", "-ext", "jpe", "-ext", "tif",
                     "-ext", "tiff", "-EXIF:Make", "-EXIF:Model", "-EXIF:DateTimeOriginal", "-ImageWidth",
                     "-ImageHeight", "-IPTC:Keywords", "-IPTC:Caption-Abstract", "-IPTC:By-line", root});
  ASSERT_TRUE(p.waitForFinished(600000));
  const QJsonArray all = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  // More than 50 entries guards against an empty or unread corpus.
  ASSERT_GT(all.size(), 50);
  const auto texts = [](const QJsonValue& v) {
    QStringList out;
    if (v.isArray())
      for (const QJsonValue& x : v.toArray()) out << x.toVariant().toString();
    else if (!v.isUndefined())
      out << v.toVariant().toString();
    return out;
  };
  const auto has = [](const QStringList& l, const QString& needle) {
    for (const QString& s : l)
      if (s.contains(needle, Qt::CaseInsensitive)) return true;
    return false;
  };
  struct Row {
    const char* what;
    std::function<void(TMetadataCriteria&)> set;
    std::function<bool(const QJsonObject&)> wanted;
  };
  // num gives 0 for a missing tag, so the height row asks for at least 1: a picture with no height
  // is not expected to match a maximum.
  const auto num = [](const QJsonObject& o, const char* key) { return o.value(key).toDouble(0); };
  const std::vector<Row> rows = {
      {"camera canon", [](auto& m) { m.Camera = "canon"; },
       [&](const QJsonObject& o) { return has(texts(o["Make"]) + texts(o["Model"]), "canon"); }},
      {"camera nikon", [](auto& m) { m.Camera = "NIKON"; },
       [&](const QJsonObject& o) { return has(texts(o["Make"]) + texts(o["Model"]), "nikon"); }},
      {"taken 2005 to 2008",
       [](auto& m) {
         m.TakenFrom = at("2005-01-01T00:00:00");
         m.TakenTo = at("2008-12-31T23:59:59");
       },
       [](const QJsonObject& o) {
         // exiftool gives dates as "YYYY:MM:DD HH:MM:SS", and at this fixed width string
         // comparison orders them by time.
         const QString t = o["DateTimeOriginal"].toString();
         return t >= "2005:01:01 00:00:00" && t <= "2008:12:31 23:59:59";
       }},
      {"width 500 to 2000",
       [](auto& m) {
         m.MinWidth = 500;
         m.MaxWidth = 2000;
       },
       [&](const QJsonObject& o) { return num(o, "ImageWidth") >= 500 && num(o, "ImageWidth") <= 2000; }},
      {"height at most 100", [](auto& m) { m.MaxHeight = 100; },
       [&](const QJsonObject& o) { return num(o, "ImageHeight") >= 1 && num(o, "ImageHeight") <= 100; }},
      {"keyword", [](auto& m) { m.Keyword = "e"; },
       [&](const QJsonObject& o) { return has(texts(o["Keywords"]), "e"); }},
  };
  // Each row takes its expected set from exiftool's entries, and both sides are made absolute
  // before comparing.
  for (const Row& r : rows) {
    QStringList expected;
    for (const QJsonValue& v : all)
      if (r.wanted(v.toObject())) expected << QFileInfo(v.toObject()["SourceFile"].toString()).absoluteFilePath();
    expected.sort();
    TSearchCriteria criteria;
    criteria.Files.FileName = "*";
    criteria.Files.Location = root;
    r.set(criteria.Metadata);
    TFindFile engine;
    engine.Criteria = criteria;
    QStringList found;
    engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& info) {
      found << QFileInfo(info.Path).absoluteFilePath();
    };
    engine.Execute();
    found.sort();
    EXPECT_EQ(found, expected) << r.what;
  }
}
