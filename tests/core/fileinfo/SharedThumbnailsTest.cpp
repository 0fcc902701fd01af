// Thumbnails in the desktop's shared cache: named by the MD5 of the file's
// URI, carrying the URI and the modification time, used only while both match,
// written with the user's own permissions, and read when another program made
// them.

#include "core/fileinfo/SharedThumbnails.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantorim;
using fileinfo::ThumbnailSize;
using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

class SharedThumbnails : public ::testing::Test {
protected:
  void SetUp() override {
    m_oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", m_cache.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_CACHE_HOME", m_oldCache); }

  // A picture file with a known modification time.
  QString picture(const QString& name, qint64 mtime) const {
    const QString path = m_files.write(name, "not decoded by the cache");
    setModified(path, mtime);
    return path;
  }
  static void setModified(const QString& path, qint64 mtime) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(mtime), QFileDevice::FileModificationTime));
  }

  TempDir m_cache, m_files;
  QByteArray m_oldCache;
};

void appendBigEndian(QByteArray& out, quint32 v) {
  out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// A PNG chunk with its CRC, as any writer makes it.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
  quint32 c = 0xFFFFFFFFu;
  for (const char b : type + data) {
    c ^= quint8(b);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  QByteArray out;
  appendBigEndian(out, quint32(data.size()));
  out += type + data;
  appendBigEndian(out, c ^ 0xFFFFFFFFu);
  return out;
}

// A 1×1 PNG, written byte by byte, with extra chunks after its header.
QByteArray png(const QByteArray& extra = {}) {
  QByteArray header;
  appendBigEndian(header, 1);
  appendBigEndian(header, 1);
  header += QByteArray::fromHex("0806000000");
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + extra +
         chunk("IDAT", qCompress(QByteArray(5, '\0')).mid(4)) + chunk("IEND", {});
}

TEST_F(SharedThumbnails, UrisAndFileNames) {
  struct Case {
    QByteArray path;
    QByteArray uri;
  } cases[] = {
      {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
      {"/home/a b/\xc3\xa4.jpg", "file:///home/a%20b/%C3%A4.jpg"},
      {"/tmp/latin1-\xe4.jpg", "file:///tmp/latin1-%E4.jpg"},  // not UTF-8: its bytes
      {"/x/[1]#?%;\".png", "file:///x/%5B1%5D%23%3F%25%3B%22.png"},
      {"/x/a+b,c=d&e@f:g$h!i~j*k'l(m).png", "file:///x/a+b,c=d&e@f:g$h!i~j*k'l(m).png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(fileinfo::thumbnailUri(platform::pathFromNative(c.path)), c.uri);
  }
  // The name is the MD5 of the URI; the cache lies below XDG_CACHE_HOME.
  EXPECT_EQ(fileinfo::thumbnailFile("/home/jens/photos/me.png", ThumbnailSize::Normal),
            m_cache.path() + "/thumbnails/normal/c6ee772d9e49320e97ec29a7eb5b1697.png");
  EXPECT_EQ(fileinfo::thumbnailFile("/home/jens/photos/me.png", ThumbnailSize::Large),
            m_cache.path() + "/thumbnails/large/c6ee772d9e49320e97ec29a7eb5b1697.png");
  EXPECT_EQ(fileinfo::failedThumbnailFile("/home/jens/photos/me.png", "prog"),
            m_cache.path() + "/thumbnails/fail/prog/c6ee772d9e49320e97ec29a7eb5b1697.png");
  EXPECT_EQ(fileinfo::thumbnailSizeFor(120), ThumbnailSize::Normal);
  EXPECT_EQ(fileinfo::thumbnailSizeFor(200), ThumbnailSize::Large);
}

// A thumbnail written carries the URI, the modification time and the size,
// is the user's alone, and is found while the file stays as it was; a file
// changed since (another modification time) makes it stale.
TEST_F(SharedThumbnails, WrittenThumbnailsCarryTheKeysAndAreFoundUntilTheFileChanges) {
  const QString path = picture("photo one.jpg", 1700000000);
  for (const ThumbnailSize size : {ThumbnailSize::Normal, ThumbnailSize::Large}) {
    ASSERT_TRUE(fileinfo::writeThumbnail(path, size, png()));
    const QString file = fileinfo::thumbnailFile(path, size);
    const QByteArray written = readAll(file);
    const QMap<QByteArray, QByteArray> keys = fileinfo::pngTextChunks(written);
    EXPECT_EQ(keys.value("Thumb::URI"), fileinfo::thumbnailUri(path));
    EXPECT_EQ(keys.value("Thumb::MTime"), "1700000000");
    EXPECT_EQ(keys.value("Thumb::Size"), QByteArray::number(QFileInfo(path).size()));
    EXPECT_EQ(QFileInfo(file).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFileInfo(QFileInfo(file).path()).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(fileinfo::readThumbnail(path, size), written);
  }
  // No temporary file stays behind.
  EXPECT_EQ(QDir(m_cache.path("thumbnails/normal")).entryList(QDir::Files | QDir::Hidden).size(), 1);

  setModified(path, 1700000001);
  EXPECT_TRUE(fileinfo::readThumbnail(path, ThumbnailSize::Normal).isEmpty());
  EXPECT_TRUE(fileinfo::readThumbnail(path, ThumbnailSize::Large).isEmpty());
  EXPECT_FALSE(fileinfo::writeThumbnail(m_files.path("missing.jpg"), ThumbnailSize::Normal, png()));
  EXPECT_FALSE(fileinfo::writeThumbnail(path, ThumbnailSize::Normal, "not a png"));
}

// Thumbnails another program left: keys as tEXt, zTXt (long texts, as some
// writers compress them) or iTXt are read; one naming another file, another
// time or another size is not used.
TEST_F(SharedThumbnails, AThumbnailMadeByAnotherProgramIsUsed) {
  const QString path = picture("holiday.png", 1650000000);
  const QByteArray uri = fileinfo::thumbnailUri(path);
  const QByteArray size = QByteArray::number(QFileInfo(path).size());
  const auto zText = [](const QByteArray& key, const QByteArray& text) {
    return chunk("zTXt", key + '\0' + '\0' + qCompress(text).mid(4));
  };
  const auto iText = [](const QByteArray& key, const QByteArray& text) {
    return chunk("iTXt", key + '\0' + '\0' + '\0' + '\0' + '\0' + text);
  };
  const auto tText = [](const QByteArray& key, const QByteArray& text) { return chunk("tEXt", key + '\0' + text); };
  struct Case {
    const char* what;
    QByteArray chunks;
    bool used;
  } cases[] = {
      {"tEXt", tText("Thumb::URI", uri) + tText("Thumb::MTime", "1650000000"), true},
      {"zTXt URI, size named", zText("Thumb::URI", uri) + tText("Thumb::MTime", "1650000000") + tText("Thumb::Size", size), true},
      {"iTXt", iText("Thumb::URI", uri) + iText("Thumb::MTime", "1650000000"), true},
      {"stale time", tText("Thumb::URI", uri) + tText("Thumb::MTime", "1649999999"), false},
      {"another file", tText("Thumb::URI", uri + "x") + tText("Thumb::MTime", "1650000000"), false},
      {"another size", tText("Thumb::URI", uri) + tText("Thumb::MTime", "1650000000") + tText("Thumb::Size", "1"), false},
      {"no time", tText("Thumb::URI", uri), false},
  };
  const QString file = fileinfo::thumbnailFile(path, ThumbnailSize::Large);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(png(c.chunks));
    out.close();
    EXPECT_EQ(!fileinfo::readThumbnail(path, ThumbnailSize::Large).isEmpty(), c.used);
    EXPECT_TRUE(fileinfo::readThumbnail(path, ThumbnailSize::Normal).isEmpty());
  }
}

// A file that cannot be made into a thumbnail is noted in the program's own
// fail folder, and tried again once it changes.
TEST_F(SharedThumbnails, FailuresAreNotedUntilTheFileChanges) {
  const QString path = picture("broken.jpg", 1600000000);
  EXPECT_FALSE(fileinfo::thumbnailFailed(path));
  ASSERT_TRUE(fileinfo::noteThumbnailFailure(path));
  const QString failed = fileinfo::failedThumbnailFile(path, fileinfo::thumbnailProgram());
  EXPECT_TRUE(failed.startsWith(m_cache.path() + "/thumbnails/fail/vantorim"));
  EXPECT_EQ(fileinfo::pngTextChunks(readAll(failed)).value("Thumb::URI"), fileinfo::thumbnailUri(path));
  EXPECT_TRUE(fileinfo::thumbnailFailed(path));
  EXPECT_FALSE(fileinfo::thumbnailFailed(path, "another-program"));
  setModified(path, 1600000100);
  EXPECT_FALSE(fileinfo::thumbnailFailed(path));
}

}  // namespace
