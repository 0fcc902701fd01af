// IPTC tags written into the picture itself: a checked new file takes the
// name, the old file goes to the trash, and every failure leaves the old file.

#include "PictureFixtures.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"
#include "core/fileops/RunUndo.h"
#include "core/platform/SafeWrite.h"

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/JpegPixels.h"
#include "core/fileinfo/PictureCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

using namespace vantorim::fileinfo;
using vantorim::test::readAll;
using vantorim::test::segment;
using vantorim::test::TempDir;

namespace {

// A real baseline JPEG of width x height with a colour pattern that depends on `seed`.
QByteArray encodedPicture(int width, int height, int seed) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  info.write_JFIF_header = TRUE;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(std::size_t(width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      row[std::size_t(x) * 3] = JSAMPLE((x * 16 + seed) & 0xFF);
      row[std::size_t(x) * 3 + 1] = JSAMPLE((y * 24 + seed * 3) & 0xFF);
      row[std::size_t(x) * 3 + 2] = JSAMPLE(((x ^ y) * 40) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  return out;
}

// A Photoshop 3.0 section with one IPTC dataset 2:90 (City).
QByteArray iptcSection(const QByteArray& city) {
  QByteArray data("\x1C\x02\x5A", 3);
  data.append(char(city.size() >> 8)).append(char(city.size() & 0xFF)).append(city);
  if (data.size() % 2) data.append('\0');
  QByteArray block("Photoshop 3.0\0" "8BIM\x04\x04\0\0", 22);  // resource 0x0404, empty name
  block.append("\0\0", 2).append(char(data.size() >> 8)).append(char(data.size() & 0xFF));
  return segment(0xED, block + data);
}

// The picture with an IPTC section and a comment between its header and the rest.
QByteArray pictureWithTags(int seed) {
  const QByteArray plain = encodedPicture(40, 24, seed);
  // After SOI and the JFIF segment (FF E0, 16 bytes).
  const int at = 2 + 2 + (uchar(plain[4]) << 8 | uchar(plain[5]));
  return plain.left(at) + iptcSection("Bonn") + segment(0xFE, "note") + plain.mid(at);
}

QString trashFiles() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/"; }

// Entries of the folder besides `keep`: no temporary file is left behind.
QStringList others(const QString& folder, const QString& keep) {
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  names.removeAll(keep);
  return names;
}

}  // namespace

TEST(IptcInPlace, NewFileTakesTheNameAndTheOldOneGoesToTheTrash) {
  TempDir dir;
  QDir(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash").removeRecursively();
  const QString file = dir.write("Strand 2024.jpg", pictureWithTags(7));
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  const QByteArray before = readAll(file);
  ASSERT_TRUE(decodesAsJpeg(before));

  TImgData img;
  ASSERT_TRUE(img.readFile(file));
  ASSERT_TRUE(img.iptcData());
  ASSERT_EQ(img.iptcData()->value("City"), "Bonn");
  TIPTCdata* tags = img.iptcData();
  tags->setTag("City", "Köln");
  tags->setTag("Keywords", "Meer, Sand");

  const InPlaceWrite written = writeIptcInPlace(*tags, file);
  ASSERT_TRUE(written.result) << written.result.error.toStdString();

  // The old file, byte for byte, in the trash of XDG_DATA_HOME with its info.
  EXPECT_EQ(written.trashedAs, trashFiles() + "Strand 2024.jpg");
  EXPECT_EQ(readAll(written.trashedAs), before);
  EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/info/Strand 2024.jpg.trashinfo"));

  // The new file: the tags as edited; outside the IPTC section every byte, and
  // the decoded pixels, as before; its permissions kept; nothing else left.
  const QByteArray after = readAll(file);
  EXPECT_NE(after, before);
  EXPECT_TRUE(sameOutsideIptc(written.trashedAs, file));
  QString why;
  EXPECT_TRUE(sameDecodedPixelsOfFiles(written.trashedAs, file, &why)) << why.toStdString();
  EXPECT_TRUE(after.contains("note"));
  TImgData back;
  ASSERT_TRUE(back.readFile(file));
  ASSERT_TRUE(back.iptcData());
  EXPECT_EQ(back.iptcData()->value("City"), "Köln");
  EXPECT_EQ(back.iptcData()->value("Keywords"), "Meer,Sand");
  EXPECT_EQ(int(QFileInfo(file).permissions() & QFileDevice::Permissions(0x7077)),
            int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  EXPECT_EQ(others(dir.path(), "Strand 2024.jpg"), QStringList());

  // A second write keeps the first old file: the trash takes a second name.
  tags->setTag("City", "Aachen");
  const InPlaceWrite again = writeIptcInPlace(*tags, file);
  ASSERT_TRUE(again.result) << again.result.error.toStdString();
  EXPECT_NE(again.trashedAs, written.trashedAs);
  EXPECT_EQ(readAll(written.trashedAs), before);
  EXPECT_EQ(readAll(again.trashedAs), after);
}

TEST(IptcInPlace, EveryFailureLeavesTheOldFile) {
  struct Case {
    const char* what;
    QByteArray bytes;  // empty: a link to a good picture
    int faultAfter;    // >= 0: writes fail (ENOSPC) after this many bytes beyond the new file
  };
  const QByteArray good = pictureWithTags(3);
  const Case cases[] = {
      {"picture that does not decode", vantorim::test::jpeg(vantorim::test::jfifSegment() + vantorim::test::frameAndScan()), -1},
      {"symbolic link", {}, -1},
      {"disk full while the new file is written", good, 0},
      {"disk full when the trash records the old file", good, 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString target = dir.write("real.jpg", good);
    QString file = dir.path("p.jpg");
    if (c.bytes.isEmpty()) ASSERT_TRUE(QFile::link(target, file));
    else dir.write("p.jpg", c.bytes);
    QDir(trashFiles()).removeRecursively();
    const QByteArray before = readAll(file);

    TImgData img;
    img.readFile(file);
    TIPTCdata* tags = img.createIptc();
    tags->setTag("City", "Köln");
    if (c.faultAfter == 0) vantorim::platform::testseam::failWritesAfter(16, ENOSPC);
    // The new file is about as large as the old one; the trash info comes after it.
    if (c.faultAfter > 0) vantorim::platform::testseam::failWritesAfter(good.size() + 64, ENOSPC);
    const InPlaceWrite written = writeIptcInPlace(*tags, file);
    vantorim::platform::testseam::clearWriteFailure();

    EXPECT_FALSE(written.result);
    EXPECT_FALSE(written.result.error.isEmpty());
    EXPECT_TRUE(written.trashedAs.isEmpty());
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(readAll(target), good);
    QStringList left = others(dir.path(), "p.jpg");
    left.removeAll("real.jpg");
    EXPECT_EQ(left, QStringList());
    EXPECT_TRUE(QDir(trashFiles()).isEmpty());
  }
}

TEST(IptcInPlace, DecodedPixelsAreCompared) {
  const QByteArray a = encodedPicture(32, 16, 1);
  QString why;
  EXPECT_TRUE(sameDecodedPixels(a, a, &why)) << why.toStdString();
  // The same picture with other segments still shows the same pixels.
  EXPECT_TRUE(sameDecodedPixels(a, a.left(2) + segment(0xFE, "c") + a.mid(2)));
  why.clear();
  EXPECT_FALSE(sameDecodedPixels(a, encodedPicture(32, 16, 2), &why));
  EXPECT_EQ(why, "The decoded pixels differ.");
  EXPECT_FALSE(sameDecodedPixels(a, encodedPicture(16, 16, 1), &why));
  EXPECT_EQ(why, "The pictures differ in size.");
  why.clear();
  EXPECT_FALSE(sameDecodedPixels(a, QByteArray("\xFF\xD8\xFF\xD9", 4), &why));
  EXPECT_TRUE(why.startsWith("The picture cannot be decoded")) << why.toStdString();
}

TEST(IptcInPlace, CommandLineWritesIntoThePicture) {
  TempDir dir;
  const QString file = dir.write("c.jpg", pictureWithTags(5));
  const QByteArray before = readAll(file);
  QDir(trashFiles()).removeRecursively();

  const auto refused = vantorim::test::runCli({"iptc", file, "--set", "City=Köln", "--in-place", "--out", dir.path("x.jpg")});
  EXPECT_EQ(refused.rc, 2);
  EXPECT_EQ(readAll(file), before);

  const auto run = vantorim::test::runCli({"iptc", file, "--set", "City=Köln", "--in-place"});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains((trashFiles() + "c.jpg").toUtf8())) << run.out.toStdString();
  EXPECT_EQ(readAll(trashFiles() + "c.jpg"), before);
  const auto listed = vantorim::test::runCli({"iptc", "--json", file});
  ASSERT_EQ(listed.rc, 0);
  EXPECT_EQ(listed.json()["tags"].toObject()["City"].toString(), "Köln");
}

namespace {

// Each test has a journal and a trash of its own.
class IptcJournal : public vantorim::test::OwnJournalTest {
protected:
  // The picture at `name` with its tags loaded and the city set to `city`.
  TIPTCdata* edited(TImgData& img, const QString& file, const QString& city) {
    EXPECT_TRUE(img.readFile(file));
    TIPTCdata* tags = img.createIptc();
    tags->setTag("City", city);
    return tags;
  }
  TempDir m_dir;
};

}  // namespace

// Writes into the picture and into a copy are runs "iptc" in the journal:
// undo gives the old picture back byte for byte with its permissions, and
// removes the copy.
TEST_F(IptcJournal, InPlaceWritesAndCopiesAreUndoneToTheByte) {
  const QByteArray before = pictureWithTags(5);
  const QString file = m_dir.write("Bild.jpg", before);
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
  TImgData img;
  const InPlaceWrite written = writeIptcInPlace(*edited(img, file, "Köln"), file);
  ASSERT_TRUE(written.result) << written.result.error.toStdString();
  ASSERT_GT(written.journalRun, 0);
  EXPECT_NE(readAll(file), before);
  {
    const auto j = journal();
    EXPECT_EQ(j->run(written.journalRun)->tool, "iptc");
    const QList<vantorim::common::JournalChange> changes = j->changesOf(written.journalRun);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].kind, vantorim::common::ChangeKind::Trashed);
    EXPECT_EQ(changes[0].target, written.trashedAs);
    EXPECT_EQ(changes[1].kind, vantorim::common::ChangeKind::CreatedFile);
  }
  const vantorim::fileops::RunUndoOutcome undone = vantorim::fileops::undoJournalRun(written.journalRun);
  EXPECT_TRUE(undone.complete()) << undone.error.toStdString();
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(int(QFileInfo(file).permissions() & QFileDevice::Permissions(0x7077)),
            int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
  EXPECT_EQ(others(m_dir.path(), "Bild.jpg"), QStringList());

  const QString copy = m_dir.path("Kopie.jpg");
  qint64 run = 0;
  TImgData again;
  const vantorim::platform::OpResult copied = writeCheckedIptcCopy(*edited(again, file, "Bonn"), file, copy, 0644, &run);
  ASSERT_TRUE(copied) << copied.error.toStdString();
  ASSERT_GT(run, 0);
  EXPECT_TRUE(QFileInfo::exists(copy));
  EXPECT_TRUE(vantorim::fileops::undoJournalRun(run).complete());
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_EQ(readAll(file), before);
}

// A picture changed after the tags were written is left alone by undo, with
// a reason, and so is its old file in the trash.
TEST_F(IptcJournal, UndoLeavesAPictureChangedSinceAlone) {
  const QString file = m_dir.write("Bild.jpg", pictureWithTags(6));
  TImgData img;
  const InPlaceWrite written = writeIptcInPlace(*edited(img, file, "Köln"), file);
  ASSERT_TRUE(written.result) << written.result.error.toStdString();
  TImgData later;
  ASSERT_TRUE(writeIptcInPlace(*edited(later, file, "Bonn"), file).result);
  const QByteArray now = readAll(file);
  const vantorim::fileops::RunUndoOutcome undone = vantorim::fileops::undoJournalRun(written.journalRun);
  EXPECT_FALSE(undone.complete());
  EXPECT_EQ(undone.restored, 0);
  ASSERT_FALSE(undone.problems.isEmpty());
  EXPECT_FALSE(undone.problems.front().reason.isEmpty());
  EXPECT_EQ(readAll(file), now);
  EXPECT_TRUE(QFileInfo::exists(written.trashedAs));
}

// A journal that cannot be written changes nothing: the write is refused
// before the old file is touched and no new file is left beside it.
TEST_F(IptcJournal, AFullJournalChangesNothing) {
  const QByteArray before = pictureWithTags(7);
  const QString file = m_dir.write("Bild.jpg", before);
  fillJournal();
  TImgData img;
  const InPlaceWrite written = writeIptcInPlace(*edited(img, file, "Köln"), file);
  TImgData other;
  const vantorim::platform::OpResult copied = writeCheckedIptcCopy(*edited(other, file, "Bonn"), file, m_dir.path("Kopie.jpg"));
  vantorim::common::testseam::limitJournalPages(0);
  EXPECT_FALSE(written.result);
  EXPECT_TRUE(written.result.error.contains("journal")) << written.result.error.toStdString();
  EXPECT_FALSE(copied);
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(others(m_dir.path(), "Bild.jpg"), QStringList());
}
