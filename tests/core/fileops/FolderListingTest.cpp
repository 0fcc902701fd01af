#include "core/fileops/FolderListing.h"
#include "core/platform/FolderWatcher.h"
#include "core/platform/NativePath.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantorim;
using namespace vantorim::fileops;
using vantorim::test::TempDir;

namespace {

// Writes a file whose name is given as raw bytes.
void writeRaw(const TempDir& dir, const QByteArray& name, int size) {
  const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0) << path.constData();
  const QByteArray bytes(size, 'x');
  ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), size);
  ::close(fd);
}

ListingSnapshot loadAll(const QString& folder, ListOrder how = {}, std::size_t firstPart = 1000,
                        int* deliveries = nullptr) {
  ListingSnapshot last;
  loadFolder(folder, how, [&](ListingSnapshot&& s) {
    if (deliveries) ++*deliveries;
    last = std::move(s);
  }, firstPart);
  return last;
}

QList<QByteArray> namesInOrder(const ListingSnapshot& s) {
  QList<QByteArray> out;
  for (const std::uint32_t i : s.order) out << s.listing.nameBytes(i).toByteArray();
  return out;
}

}  // namespace

// Every entry is listed with its real bytes, whatever its encoding; the
// natural order puts folders first and numbers by their value.
TEST(FolderListing, ListsEveryNameAsItsBytesInNaturalOrder) {
  TempDir dir;
  const QList<QByteArray> files = {"b10.txt", "b9.txt", "a.txt", "latin1-\xe4\xf6\xfc.txt",
                                   "broken-\xc3(.txt", "\xff\xfe", "Umlaut-\xc3\xa4.txt"};
  for (const QByteArray& f : files) writeRaw(dir, f, 3);
  dir.mkdir("zeta");
  ASSERT_EQ(::symlink("zeta", QFile::encodeName(dir.path("alink")).constData()), 0);

  const ListingSnapshot s = loadAll(dir.path());
  ASSERT_TRUE(s.complete);
  EXPECT_EQ(s.error, 0);
  ASSERT_EQ(s.listing.count(), std::uint32_t(files.size() + 2));
  const QList<QByteArray> names = namesInOrder(s);
  // Folders (and links to folders) first, then the files; digits by value.
  EXPECT_EQ(names.mid(0, 2), QList<QByteArray>({"alink", "zeta"}));
  EXPECT_LT(names.indexOf("b9.txt"), names.indexOf("b10.txt"));
  EXPECT_LT(names.indexOf("a.txt"), names.indexOf("b9.txt"));
  for (const QByteArray& f : files) EXPECT_TRUE(names.contains(f)) << f.toHex().constData();
  // The name the program carries gives the same bytes back for every system call.
  for (std::uint32_t i = 0; i < s.listing.count(); ++i)
    EXPECT_EQ(platform::nativePath(s.listing.name(i)), s.listing.nameBytes(i).toByteArray());
  const qint64 link = s.listing.find("alink");
  ASSERT_GE(link, 0);
  EXPECT_EQ(s.listing.kind(std::uint32_t(link)), platform::EntryKind::Symlink);
  const qint64 latin = s.listing.find("latin1-\xe4\xf6\xfc.txt");
  ASSERT_GE(latin, 0);
  EXPECT_EQ(s.listing.size(std::uint32_t(latin)), 3);
}

TEST(FolderListing, InvalidBytesAreShownEscapedAndValidNamesUnchanged) {
  const struct {
    QByteArray bytes;
    QString shown;
  } cases[] = {
      {"plain.txt", QStringLiteral("plain.txt")},
      {"Umlaut-\xc3\xa4.txt", QString::fromUtf8("Umlaut-\xc3\xa4.txt")},
      {"latin1-\xe4\xf6\xfc.txt", QStringLiteral("latin1-\\xE4\\xF6\\xFC.txt")},
      {"broken-\xc3(.txt", QStringLiteral("broken-\\xC3(.txt")},
      {"back\\slash", QStringLiteral("back\\slash")},
  };
  for (const auto& c : cases) EXPECT_EQ(escapedName(platform::pathFromNative(c.bytes)), c.shown) << c.bytes.constData();
}

// Each column sorts with folders first and names breaking ties; descending is the reverse.
TEST(FolderListing, ColumnsSortWithFoldersFirstAndNamesBreakingTies) {
  TempDir dir;
  writeRaw(dir, "b10.txt", 1);
  writeRaw(dir, "b9.txt", 300);
  writeRaw(dir, "a.txt", 20);
  writeRaw(dir, "c.png", 20);
  dir.mkdir("zeta");
  struct Case {
    ListOrder how;
    QList<QByteArray> expected;
  } cases[] = {
      {{ListColumn::Name, false}, {"zeta", "a.txt", "b9.txt", "b10.txt", "c.png"}},
      {{ListColumn::Size, false}, {"zeta", "b10.txt", "a.txt", "c.png", "b9.txt"}},
      {{ListColumn::Size, true}, {"b9.txt", "c.png", "a.txt", "b10.txt", "zeta"}},
      {{ListColumn::Type, false}, {"zeta", "c.png", "a.txt", "b9.txt", "b10.txt"}},
  };
  for (const Case& c : cases) {
    const ListingSnapshot s = loadAll(dir.path(), c.how);
    EXPECT_EQ(namesInOrder(s), c.expected) << int(c.how.column) << c.how.descending;
    // The single comparison agrees with the bulk order.
    for (std::size_t k = 1; k < s.order.size(); ++k)
      EXPECT_TRUE(s.listing.before(s.order[k - 1], s.order[k], c.how)) << k;
  }
}

// A large folder comes first as a sorted part, then whole; a small one once.
TEST(FolderListing, LargeFolderArrivesAsAFirstPartThenWhole) {
  TempDir dir;
  for (int i = 0; i < 300; ++i) writeRaw(dir, "f" + QByteArray::number(i), 0);
  int deliveries = 0;
  ListingSnapshot s = loadAll(dir.path(), {}, 50, &deliveries);
  EXPECT_EQ(deliveries, 2);
  EXPECT_EQ(s.listing.count(), 300u);
  EXPECT_EQ(namesInOrder(s).first(), QByteArray("f0"));
  EXPECT_EQ(namesInOrder(s).last(), QByteArray("f299"));
  deliveries = 0;
  s = loadAll(dir.path(), {}, 1000, &deliveries);
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(s.listing.count(), 300u);
}

TEST(FolderListing, MissingFolderReportsItsError) {
  TempDir dir;
  const ListingSnapshot s = loadAll(dir.path("absent"));
  EXPECT_TRUE(s.complete);
  EXPECT_EQ(s.error, ENOENT);
  EXPECT_EQ(s.listing.count(), 0u);
}

// Entries added, removed and renamed by another process are reported by
// name, each once, and what the listing learns from them matches the disk.
TEST(FolderWatcher, ReportsChangedNamesOnceEach) {
  TempDir dir;
  writeRaw(dir, "old.txt", 1);
  writeRaw(dir, "gone.txt", 1);
  platform::FolderWatcher watcher;
  ASSERT_TRUE(watcher.watch(dir.path()));
  writeRaw(dir, "new-\xe4.txt", 5);
  ASSERT_EQ(::rename(QFile::encodeName(dir.path("old.txt")).constData(),
                     QFile::encodeName(dir.path("renamed.txt")).constData()), 0);
  ASSERT_EQ(::unlink(QFile::encodeName(dir.path("gone.txt")).constData()), 0);
  platform::FolderChanges changes;
  // Waits for the events the kernel already queued; bounded so a broken
  // watcher fails instead of hanging.
  for (int i = 0; i < 50 && changes.names.size() < 4 && watcher.wait(100); ++i) watcher.take(changes);
  EXPECT_EQ(changes.names, QSet<QByteArray>({"new-\xe4.txt", "old.txt", "renamed.txt", "gone.txt"}));
  EXPECT_FALSE(changes.rescan);
  EXPECT_FALSE(changes.folderGone);

  ListingSnapshot s = loadAll(dir.path());
  ASSERT_GE(s.listing.find("new-\xe4.txt"), 0);
  platform::ListedEntry e;
  EXPECT_TRUE(platform::listEntry(dir.path(), "new-\xe4.txt", e));
  EXPECT_EQ(e.size, 5);
  EXPECT_FALSE(platform::listEntry(dir.path(), "gone.txt", e));
}

TEST(FolderWatcher, ReportsTheFolderGoneAndForgetsTheFolderBefore) {
  TempDir dir;
  dir.mkdir("a");
  dir.mkdir("b");
  platform::FolderWatcher watcher;
  ASSERT_TRUE(watcher.watch(dir.path("a")));
  writeRaw(dir, "a/x", 0);
  ASSERT_TRUE(watcher.watch(dir.path("b")));  // the change in "a" is not reported for "b"
  platform::FolderChanges changes;
  watcher.take(changes);
  EXPECT_TRUE(changes.empty());
  ASSERT_EQ(::rmdir(QFile::encodeName(dir.path("b")).constData()), 0);
  for (int i = 0; i < 50 && !changes.folderGone && watcher.wait(100); ++i) watcher.take(changes);
  EXPECT_TRUE(changes.folderGone);
  EXPECT_FALSE(watcher.watch(dir.path("absent")));
}
