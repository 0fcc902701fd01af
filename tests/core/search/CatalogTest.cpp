/*
 * Compares Catalog queries with TFindFile walks over the same criteria, both turned into sorted
 * result lines. Trees come from makeTree, which adds a name that is not UTF-8, dot and .hidden
 * entries, a link and a read-only file; removeRawName deletes the raw name at the end. Other tests
 * check that changes are seen through watches or through folder change times. They also check that
 * save and load round-trip and refuse damaged, foreign or linked files, that a failed save keeps
 * the old file, that parse refuses or reproduces altered bytes, and that nested roots merge. The
 * fixture sets the catalog settle time to zero during each test and to a large value after it.
 */
#include "core/platform/Attributes.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "core/search/Catalog.h"
#include "core/search/FindFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <xxhash.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace vantorim::search;
using vantorim::test::TempDir;

namespace {

// One result line: path, kind, size and time of last write, so that a catalog
// answer and a walk's answer are compared in everything a result list shows.
QString line(const TFileInfo& i) {
  // Level is part of the line too, so both answers must also agree on the depth of each result.
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(i.Path)
      .arg(int(i.Kind))
      .arg(i.Size)
      .arg(i.LastWrite.toMSecsSinceEpoch())
      .arg(i.Level);
}

QStringList walk(const TSearchCriteria& c) {
  TFindFile engine;
  engine.Criteria = c;
  QStringList found;
  engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& info) { found << line(info); };
  engine.Execute();
  found.sort();
  return found;
}

QStringList ask(Catalog& catalog, const TSearchCriteria& c, CatalogQueryStats* stats = nullptr) {
  QStringList found;
  // Each match comes to the sink as a TFileInfo; a query that does not end as Done fails the
  // calling test through the EXPECT here.
  const CatalogQueryResult r = catalog.query(c, [&](TFileInfo&& info) { found << line(info); }, {}, stats);
  EXPECT_EQ(r, CatalogQueryResult::Done);
  found.sort();
  return found;
}

// Folders are included, and each path is cut to the part after the location and its slash, e.g.
// location "/t" and "/t/sub/c.txt" give "sub/c.txt".
QStringList names(Catalog& catalog, const QString& masks, const QString& location) {
  TSearchCriteria c;
  c.Files.FileName = masks;
  c.Files.Location = location;
  c.Attribute.Attributes |= ffDirectory;
  QStringList found;
  catalog.query(c, [&](TFileInfo&& info) { found << info.Path.mid(location.size() + 1); }, {});
  found.sort();
  return found;
}

// Sets both access and write time to the given seconds since the epoch; 1'500'000'000 falls in
// 2017 and 1'700'000'000 in 2023, on either side of the 2020-01-01 date used below.
void setModified(const QString& path, qint64 secs) {
  struct utimbuf t {};
  t.actime = t.modtime = time_t(secs);
  ::utime(vantorim::platform::nativePath(path).constData(), &t);
}

// A tree with what a search can stumble over: nested folders, names that are
// not UTF-8, hidden entries (dot and ".hidden" list), a link, a read-only
// file, sizes and times apart.
void makeTree(const TempDir& dir) {
  dir.write("a.txt", "Hello World");
  dir.write("B.TXT", QByteArray(3000, 'b'));
  dir.write(".dot.txt", "x");
  dir.write("listed.txt", "listed in .hidden");
  dir.write(".hidden", "listed.txt\n");
  dir.write("ro.txt", "read only");
  ::chmod(vantorim::platform::nativePath(dir.path("ro.txt")).constData(), 0444);
  dir.write("sub/c.txt", "hello again");
  dir.write("sub/deeper/d.jpg", QByteArray(100, 'd'));
  dir.write("sub/deeper/deepest/e.txt", "");
  dir.mkdir("empty");
  setModified(dir.path("a.txt"), 1'500'000'000);
  setModified(dir.path("sub/c.txt"), 1'700'000'000);
  // Built from native bytes rather than a QString, so that the name holds the byte 0xe9 unchanged.
  const QByteArray raw = vantorim::platform::nativePath(dir.path()) + "/caf\xe9.txt";
  const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "latin-1", 7), 7);
  ::close(fd);
  // The target "a.txt" is relative, so the link resolves inside the same folder.
  ASSERT_EQ(::symlink("a.txt", vantorim::platform::nativePath(dir.path("link.txt")).constData()), 0);
}

// The folder cannot remove the name that is not UTF-8 by itself.
void removeRawName(const TempDir& dir) {
  ::unlink((vantorim::platform::nativePath(dir.path()) + "/caf\xe9.txt").constData());
}

class CatalogTest : public ::testing::Test {
protected:
  void SetUp() override { testseam::setCatalogSettleTime(0); }
  void TearDown() override { testseam::setCatalogSettleTime(2'000'000'000LL); }
};

}  // namespace

TEST_F(CatalogTest, AQueryEqualsAFreshWalk) {
  TempDir dir;
  makeTree(dir);
  Catalog catalog;
  ASSERT_TRUE(catalog.build({dir.path()}));
  // Fifteen entries: ten regular files, the link, and the folders sub, deeper, deepest and empty.
  EXPECT_EQ(catalog.entryCount(), 15u);
  EXPECT_TRUE(catalog.covers(dir.path("sub")));
  EXPECT_FALSE(catalog.covers(QDir::tempPath() + "/elsewhere-not-catalogued"));

  const QString d = dir.path();
  struct Case {
    const char* what;
    std::function<void(TSearchCriteria&)> set;
  };
  // Each case starts from mask "*" under d and changes one aspect.
  const std::vector<Case> cases = {
      {"everything, folders too", [](TSearchCriteria& c) { c.Attribute.Attributes |= ffDirectory; }},
      {"masks", [](TSearchCriteria& c) { c.Files.FileName = "*.txt;*.JPG"; }},
      {"no folders, nothing hidden or read-only", [](TSearchCriteria& c) { c.Attribute.Attributes = ffArchive; }},
      {"folders only, exactly", [](TSearchCriteria& c) {
         c.Attribute.Attributes = ffDirectory;
         c.Attribute.ExactMatch = true;
       }},
      {"not recursive", [](TSearchCriteria& c) { c.Files.Subfolders = false; }},
      {"levels", [](TSearchCriteria& c) {
         c.Files.MinLevel = 2;
         c.Files.MaxLevel = 3;
       }},
      {"size", [](TSearchCriteria& c) {
         c.Size.Min = 50;
         c.Size.Max = 3000;
       }},
      {"modified before a date", [](TSearchCriteria& c) { c.TimeStamp.ModifiedBefore = dateNumber(QDate(2020, 1, 1)); }},
      {"excluded", [](TSearchCriteria& c) { c.Files.Excluded = {"deeper/", "*.jpg", "b.*"}; }},
      {"contained text", [](TSearchCriteria& c) { c.Content.Phrase = "hello"; }},
      {"a subfolder", [d](TSearchCriteria& c) { c.Files.Location = d + "/sub"; }},
      {"two places, one without subfolders", [d](TSearchCriteria& c) { c.Files.Location = "<" + d + ";" + d + "/sub/deeper"; }},
      {"included mask", [d](TSearchCriteria& c) {
         c.Files.Location.clear();
         c.Files.Included = {d + "/sub/*.txt"};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TSearchCriteria c;
    c.Files.FileName = "*";
    c.Files.Location = d;
    k.set(c);
    const QStringList expected = walk(c);
    // The walk must find something, so a case cannot pass by both answers being empty.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(ask(catalog, c), expected);
  }
  // The name that is not UTF-8 keeps its bytes.
  const QStringList found = names(catalog, "caf*", d);
  ASSERT_EQ(found.size(), 1);
  // nativePath turns the relative name back into bytes, which must hold the original 0xe9 byte.
  EXPECT_EQ(vantorim::platform::nativePath(found[0]), QByteArray("caf\xe9.txt"));
  removeRawName(dir);
}

TEST_F(CatalogTest, ChangesUnderWatchAreSeenByTheNextQuery) {
  TempDir dir;
  dir.write("keep.txt", "");
  dir.write("old.txt", "");
  dir.write("gone.txt", "");
  dir.write("sub/inner.txt", "");
  Catalog catalog;
  ASSERT_TRUE(catalog.build({dir.path()}));
  // Two watches: the root and sub, the only folders that exist at this point.
  ASSERT_EQ(catalog.watch(), 2u);
  EXPECT_EQ(names(catalog, "*", dir.path()), (QStringList{"gone.txt", "keep.txt", "old.txt", "sub", "sub/inner.txt"}));

  dir.write("sub/new.txt", "fresh");
  ASSERT_TRUE(QFile::remove(dir.path("gone.txt")));
  ASSERT_TRUE(QFile::rename(dir.path("old.txt"), dir.path("sub/renamed.txt")));
  // Writing here creates two folders that were not there when the watches were set.
  dir.write("made/deep/file.txt", "in a new folder");
  CatalogQueryStats stats;
  TSearchCriteria c;
  c.Files.FileName = "*";
  c.Files.Location = dir.path();
  c.Attribute.Attributes |= ffDirectory;
  EXPECT_EQ(ask(catalog, c, &stats), walk(c));
  EXPECT_EQ(names(catalog, "*", dir.path()),
            (QStringList{"keep.txt", "made", "made/deep", "made/deep/file.txt", "sub", "sub/inner.txt",
                         "sub/new.txt", "sub/renamed.txt"}));
  // Only the folders whose events came were read again, and the new ones are watched.
  EXPECT_EQ(stats.foldersReread, 2u);
  // Four watched folders: the root, sub, made and made/deep.
  EXPECT_EQ(catalog.watchedFolders(), 4u);

  // A write into a watched file is seen as well (its size).
  dir.write("keep.txt", "now with bytes");
  // With a minimum of 5 bytes, keep.txt (14 bytes now) is found, where it was empty before.
  c.Size.Min = 5;
  EXPECT_EQ(ask(catalog, c), walk(c));
  EXPECT_EQ(ask(catalog, c).filter("keep.txt").size(), 1);
}

TEST_F(CatalogTest, WithoutWatchesOnlyChangedFoldersAreReadAgain) {
  TempDir dir;
  // Twenty folders f0 to f19, each with one file.txt.
  for (int i = 0; i < 20; ++i) dir.write(QStringLiteral("f%1/file.txt").arg(i), "x");
  Catalog catalog;
  ASSERT_TRUE(catalog.build({dir.path()}));
  CatalogQueryStats stats;
  EXPECT_EQ(names(catalog, "*.txt", dir.path()).size(), 20);

  TSearchCriteria c;
  c.Files.FileName = "*.txt";
  c.Files.Location = dir.path();
  EXPECT_EQ(ask(catalog, c, &stats).size(), 20);
  // 21 folders checked: the twenty subfolders plus the root, with none read again since nothing
  // changed.
  EXPECT_EQ(stats.foldersChecked, 21u);
  EXPECT_EQ(stats.foldersReread, 0u);

  dir.write("f7/added.txt", "y");
  ASSERT_TRUE(QFile::remove(dir.path("f3/file.txt")));
  const QStringList found = ask(catalog, c, &stats);
  EXPECT_EQ(found, walk(c));
  // Only f7, which got a file, and f3, which lost one, are read again.
  EXPECT_EQ(stats.foldersReread, 2u);
  EXPECT_EQ(names(catalog, "added.txt", dir.path()), QStringList{"f7/added.txt"});

  // A file that grew without its folder changing: its size is read afresh
  // when the query asks for it.
  dir.write("f9/file.txt", QByteArray(5000, 'z'));
  c.Size.Min = 4000;
  EXPECT_EQ(ask(catalog, c), walk(c));
  // Only the 5000-byte file passes the 4000-byte minimum.
  EXPECT_EQ(ask(catalog, c).size(), 1);

  // Nor does a change of a file's mode: a read-only file is left out when asked.
  ::chmod(vantorim::platform::nativePath(dir.path("f11/file.txt")).constData(), 0444);
  c.Size.Min = 0;
  // ffArchive alone, as in the "no folders, nothing hidden or read-only" case above; the mode is
  // set back afterwards.
  c.Attribute.Attributes = ffArchive;
  EXPECT_EQ(ask(catalog, c), walk(c));
  EXPECT_EQ(ask(catalog, c).filter("f11/").size(), 0);
  ::chmod(vantorim::platform::nativePath(dir.path("f11/file.txt")).constData(), 0644);
}

TEST_F(CatalogTest, SavedCatalogLoadsAndADamagedOneIsRefused) {
  TempDir dir;
  makeTree(dir);
  Catalog catalog;
  ASSERT_TRUE(catalog.build({dir.path()}));
  TempDir store;
  const QString file = store.path("catalog.bin");
  ASSERT_TRUE(catalog.save(file).ok);

  Catalog loaded;
  QString why;
  ASSERT_EQ(Catalog::load(file, loaded, &why), Catalog::LoadState::Loaded) << why.toStdString();
  EXPECT_EQ(loaded.entryCount(), catalog.entryCount());
  EXPECT_EQ(loaded.roots(), catalog.roots());
  // Equal serialized bytes show that loading keeps everything the saved form holds.
  EXPECT_EQ(loaded.serialize(), catalog.serialize());
  TSearchCriteria c;
  c.Files.FileName = "*";
  c.Files.Location = dir.path();
  c.Attribute.Attributes |= ffDirectory;
  EXPECT_EQ(ask(loaded, c), walk(c));

  const QByteArray good = vantorim::test::readAll(file);
  struct Damage {
    const char* what;
    std::function<QByteArray(QByteArray)> make;
  };
  // Cut by 9 bytes, one byte flipped in the middle, a text file of another kind, and an empty
  // file.
  const std::vector<Damage> damages = {
      {"cut short", [](QByteArray b) { return b.left(b.size() - 9); }},
      {"a flipped byte", [](QByteArray b) {
         b[b.size() / 2] = char(b[b.size() / 2] ^ 0x40);
         return b;
       }},
      {"another file", [](QByteArray) { return QByteArray("[Settings]\nkey=value\n"); }},
      {"empty", [](QByteArray) { return QByteArray(); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(d.make(good));
    f.close();
    Catalog refused;
    EXPECT_EQ(Catalog::load(file, refused, &why), Catalog::LoadState::Refused);
    EXPECT_FALSE(why.isEmpty());
    // A refused load leaves the target catalog empty.
    EXPECT_TRUE(refused.isEmpty());
  }
  // A link in place of the file is not followed.
  QFile::remove(file);
  ASSERT_EQ(::symlink(vantorim::platform::nativePath(dir.path("a.txt")).constData(),
                      vantorim::platform::nativePath(file).constData()),
            0);
  Catalog viaLink;
  // Refused even though the link points to an existing, readable file.
  EXPECT_EQ(Catalog::load(file, viaLink, &why), Catalog::LoadState::Refused);
  QFile::remove(file);
  // With no file at all the state is Missing, kept apart from Refused.
  EXPECT_EQ(Catalog::load(file, viaLink, &why), Catalog::LoadState::Missing);
  removeRawName(dir);
}

// The save writes the catalog array by array: the file holds exactly the
// serialized form, and a volume that fills up at any point of it leaves the
// catalog saved before untouched and reports the failure.
TEST_F(CatalogTest, SaveWritesTheSerializedFormAndAFullVolumeKeepsTheOldFile) {
  TempDir dir;
  makeTree(dir);
  Catalog catalog;
  ASSERT_TRUE(catalog.build({dir.path()}));
  TempDir store;
  const QString file = store.path("catalog.bin");
  ASSERT_TRUE(catalog.save(file).ok);
  const QByteArray first = vantorim::test::readAll(file);
  EXPECT_EQ(first, catalog.serialize());
  // A successful save clears the changed flag; each failed save below must leave it set.
  EXPECT_FALSE(catalog.changed());

  dir.write("later.txt", "a file more");
  ASSERT_TRUE(catalog.build({dir.path()}));
  const QByteArray second = catalog.serialize();
  ASSERT_NE(second, first);
  // The write fails at once, after 7 bytes, halfway, and one byte short of the whole form.
  for (const qint64 budget : {qint64(0), qint64(7), qint64(second.size() / 2), qint64(second.size() - 1)}) {
    SCOPED_TRACE(budget);
    vantorim::platform::testseam::failWritesAfter(budget, ENOSPC);
    const vantorim::platform::OpResult saved = catalog.save(file);
    vantorim::platform::testseam::clearWriteFailure();
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.sysErr, ENOSPC);
    EXPECT_TRUE(catalog.changed());
    EXPECT_EQ(vantorim::test::readAll(file), first);
    // Only catalog.bin remains in the store folder.
    EXPECT_EQ(QDir(store.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary file left
  }
  ASSERT_TRUE(catalog.save(file).ok);
  EXPECT_EQ(vantorim::test::readAll(file), second);
  removeRawName(dir);
}

TEST_F(CatalogTest, ParsedBytesAreCheckedForConsistency) {
  TempDir dir;
  dir.write("a/b/c.txt", "");
  Catalog catalog;
  ASSERT_TRUE(catalog.build({dir.path()}));
  QByteArray bytes = catalog.serialize();
  ASSERT_TRUE(Catalog::parse(bytes).has_value());
  // Any single byte changed (checksum mended) is either refused or yields a
  // catalog that serializes to exactly those bytes.
  int refused = 0;
  // The first eight bytes and the trailing eight are left alone.
  for (qsizetype at = 8; at < bytes.size() - 8; ++at) {
    QByteArray b = bytes;
    b[at] = char(b[at] ^ 0x5a);
    // Replaces the trailing eight bytes with an XXH3 sum of the altered bytes, in host byte order,
    // so the change passes the checksum and reaches the other consistency checks.
    b.chop(8);
    const std::uint64_t sum = XXH3_64bits(b.constData(), std::size_t(b.size()));
    b.append(reinterpret_cast<const char*>(&sum), 8);
    const auto parsed = Catalog::parse(b);
    if (!parsed) {
      ++refused;
      continue;
    }
    EXPECT_EQ(parsed->serialize(), b);
  }
  // At least one altered position must be refused.
  EXPECT_GT(refused, 0);
}

TEST_F(CatalogTest, RootsInsideEachOtherAreWalkedOnce) {
  TempDir dir;
  dir.write("x/y/z.txt", "");
  dir.write("w.txt", "");
  Catalog catalog;
  // Three roots, two inside the third, merge into the outer one.
  ASSERT_TRUE(catalog.build({dir.path("x"), dir.path(), dir.path("x/y")}));
  EXPECT_EQ(catalog.roots(), QStringList{dir.path() + "/"});
  // Four entries: x, x/y, x/y/z.txt and w.txt.
  EXPECT_EQ(catalog.entryCount(), 4u);
  // A query on a subfolder of the root gives paths relative to that subfolder.
  EXPECT_EQ(names(catalog, "z.txt", dir.path("x")), QStringList{"y/z.txt"});
}
