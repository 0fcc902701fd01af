/*
 * Exercises the TFindFile search engine directly: each test fills a TSearchCriteria, attaches
 * callbacks or Qt signals, calls Execute and checks what was reported. By default Execute returns
 * only after the walk ends, with OnFileMatch already called for each match. With Threaded set,
 * Execute returns while Busy() is still true, and results arrive on the caller's thread as
 * filesFound batches, so those tests pump the event loop until Busy() turns false. Abort() is
 * tried from the main thread and from inside a match handler.
 */
#include "core/platform/Attributes.h"
#include "core/search/FindFile.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace vantorim::search;
using vantorim::test::TempDir;

namespace {

// Runs a synchronous search and returns the reported paths relative to `root`, sorted.
QStringList find(const TSearchCriteria& criteria, const QString& root) {
  TFindFile engine;
  engine.Criteria = criteria;
  QStringList found;
  engine.OnFileMatch = [&](TFindFile&, const QString& folder, const TFileInfo& info) {
    // The folder passed in ends with a slash, so folder plus name rebuilds the full path; the root
    // and one slash are cut off below.
    EXPECT_EQ(folder + info.Name, info.Path);
    found << info.Path.mid(root.size() + 1);
  };
  engine.Execute();
  EXPECT_FALSE(engine.Busy());
  found.sort();
  return found;
}

// The directory bit is OR-ed into the criteria's default attribute set, so folder names can match
// the masks along with the files the default already admits.
TSearchCriteria named(const QString& masks, const QString& location) {
  TSearchCriteria c;
  c.Files.FileName = masks;
  c.Files.Location = location;
  c.Attribute.Attributes |= ffDirectory;
  return c;
}

void setModified(const QString& path, const QDateTime& when) {
  struct utimbuf t {};
  t.actime = t.modtime = time_t(when.toSecsSinceEpoch());
  ::utime(path.toUtf8().constData(), &t);
}

}  // namespace

// Masks split on ";", are trimmed and ignore case: "*.jpeg" takes b.JPEG, and sub/d.jpg shows that
// subfolders are searched without being asked for. An empty piece or a repeated mask adds nothing,
// and a list with no mask left after trimming matches nothing.
TEST(FindFile, MasksAreSplitTrimmedAndAnEntryIsReportedOnce) {
  TempDir dir;
  dir.write("a.jpg", "");
  dir.write("b.JPEG", "");
  dir.write("c.png", "");
  dir.write("sub/d.jpg", "");
  EXPECT_EQ(find(named("*.jpg;*.jpeg", dir.path()), dir.path()), (QStringList{"a.jpg", "b.JPEG", "sub/d.jpg"}));
  EXPECT_EQ(find(named("*.jpg;;*.jpg", dir.path()), dir.path()), (QStringList{"a.jpg", "sub/d.jpg"}));
  // Two different masks matching the same file: reported once, not twice.
  EXPECT_EQ(find(named("a.*;*.jpg", dir.path()), dir.path()), (QStringList{"a.jpg", "sub/d.jpg"}));
  EXPECT_TRUE(find(named("", dir.path()), dir.path()).isEmpty());
  EXPECT_TRUE(find(named(" ; ", dir.path()), dir.path()).isEmpty());
}

TEST(FindFile, LocationPrefixesOverrideSubfoldersAndLevelsLimitDepth) {
  TempDir dir;
  dir.write("one/top.txt", "");
  dir.write("one/in/deep.txt", "");
  dir.write("two/top.txt", "");
  dir.write("two/in/deep.txt", "");
  dir.write("two/in/more/deepest.txt", "");

  // "<" keeps the search to the files directly in one, and ">" walks all of two whatever
  // Subfolders says, so one/in/deep.txt is missing from both runs.
  TSearchCriteria c = named("*.txt", "<" + dir.path("one") + " ; >" + dir.path("two"));
  c.Files.Subfolders = true;
  EXPECT_EQ(find(c, dir.path()), (QStringList{"one/top.txt", "two/in/deep.txt", "two/in/more/deepest.txt", "two/top.txt"}));
  c.Files.Subfolders = false;
  EXPECT_EQ(find(c, dir.path()), (QStringList{"one/top.txt", "two/in/deep.txt", "two/in/more/deepest.txt", "two/top.txt"}));

  // Files directly in two are level 1, two/in is level 2 and two/in/more is level 3, so bounds of
  // 2..2 leave only deep.txt.
  TSearchCriteria levels = named("*.txt", dir.path("two"));
  levels.Files.MinLevel = 2;
  levels.Files.MaxLevel = 2;
  EXPECT_EQ(find(levels, dir.path()), QStringList{"two/in/deep.txt"});

  // A folder named twice keeps one target: masks add up, the later prefix wins.
  TSearchCriteria twice;
  // "*.none" matches nothing, so every hit comes from the Included mask. two with and without a
  // trailing slash is one folder, since top.txt is listed once. two/in/deep.txt is left out, so
  // that folder is not walked below its own files.
  twice.Files.FileName = "*.none";
  twice.Files.Location = dir.path("two") + ";<" + dir.path("two") + "/";
  twice.Files.Included = {">" + dir.path("two") + "/*.txt"};
  EXPECT_EQ(find(twice, dir.path()), QStringList{"two/top.txt"});
}

TEST(FindFile, AttributeSetsWithAndWithoutFolders) {
  TempDir dir;
  dir.write("plain.txt", "");
  dir.write(".dotted", "");
  dir.mkdir("folder");
  const QString ro = dir.write("locked.txt", "");
  ASSERT_TRUE(vantorim::platform::setAttribute(ro, vantorim::platform::AttrReadOnly, true));

  TSearchCriteria c;
  c.Files.FileName = "*";
  c.Files.Location = dir.path();
  EXPECT_EQ(find(c, dir.path()), (QStringList{".dotted", "locked.txt", "plain.txt"}));
  c.Attribute.Attributes |= ffDirectory;
  EXPECT_EQ(find(c, dir.path()), (QStringList{".dotted", "folder", "locked.txt", "plain.txt"}));

  // Only "folder" as in the search panel's start settings: folders and plain files.
  c.Attribute.Attributes = ffDirectory;
  // The directory bit alone replaces the defaults, so .dotted and locked.txt drop out while
  // plain.txt still passes.
  EXPECT_EQ(find(c, dir.path()), (QStringList{"folder", "plain.txt"}));

  // With ExactMatch an entry's bits must equal the set. The 0 case admits only plain.txt, so
  // .dotted carries a bit of its own.
  c.Attribute.ExactMatch = true;
  c.Attribute.Attributes = ffReadonly;
  EXPECT_EQ(find(c, dir.path()), QStringList{"locked.txt"});
  c.Attribute.Attributes = ffDirectory;
  EXPECT_EQ(find(c, dir.path()), QStringList{"folder"});
  c.Attribute.Attributes = 0;
  EXPECT_EQ(find(c, dir.path()), QStringList{"plain.txt"});
}

TEST(FindFile, TimeBoundsWithDateOnlyTimeOnlyAndFullForms) {
  TempDir dir;
  const QDate day(2024, 5, 10);
  setModified(dir.write("before.txt", ""), QDateTime(day.addDays(-1), QTime(23, 59)));
  setModified(dir.write("morning.txt", ""), QDateTime(day, QTime(0, 1)));
  setModified(dir.write("evening.txt", ""), QDateTime(day, QTime(20, 0)));
  setModified(dir.write("later.txt", ""), QDateTime(day.addDays(3), QTime(6, 0)));

  TSearchCriteria c = named("*.txt", dir.path());
  // A date alone as lower bound means from the start of that day, so before.txt at 23:59 the day
  // before drops out.
  c.TimeStamp.ModifiedAfter = dateNumber(day);
  EXPECT_EQ(find(c, dir.path()), (QStringList{"evening.txt", "later.txt", "morning.txt"}));
  // The same date as upper bound covers the whole day, so evening.txt at 20:00 stays and later.txt
  // goes.
  c.TimeStamp.ModifiedBefore = dateNumber(day);
  EXPECT_EQ(find(c, dir.path()), (QStringList{"evening.txt", "morning.txt"}));

  TSearchCriteria times = named("*.txt", dir.path());
  // Time-only bounds compare the time of day and ignore the date. 06:00..21:00 keeps evening.txt
  // (20:00) and later.txt (06:00, the bound is inclusive), but not morning.txt (00:01) or
  // before.txt (23:59).
  times.TimeStamp.ModifiedAfter = timeNumber(QTime(6, 0));
  times.TimeStamp.ModifiedBefore = timeNumber(QTime(21, 0));
  EXPECT_EQ(find(times, dir.path()), (QStringList{"evening.txt", "later.txt"}));

  TSearchCriteria full = named("*.txt", dir.path());
  full.TimeStamp.ModifiedAfter = dateTimeNumber(QDateTime(day, QTime(12, 0)));
  EXPECT_EQ(find(full, dir.path()), (QStringList{"evening.txt", "later.txt"}));
}

TEST(FindFile, SizeBoundsAreInclusiveAndSixtyFourBit) {
  TempDir dir;
  dir.write("small", QByteArray(10239, 'x'));
  dir.write("exact", QByteArray(10240, 'x'));
  const QString huge = dir.path("huge");
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(qint64(5) << 30));  // sparse, 5 GiB
  }
  TSearchCriteria c = named("*", dir.path());
  // The minimum is inclusive: 10239 bytes falls out and 10240 stays.
  c.Size.Min = 10240;
  EXPECT_EQ(find(c, dir.path()), (QStringList{"exact", "huge"}));
  // A 4 GiB maximum drops the 5 GiB file, a size beyond 32 bits, so both bounds must compare in 64
  // bits.
  c.Size.Max = std::uint64_t(4) << 30;
  EXPECT_EQ(find(c, dir.path()), QStringList{"exact"});
}

// IgnoreCase is never set here, yet "abc" finds both "ABC" and "abcdef", so ignoring case is the
// default. Every attribute bit is set, and the folder abc and the FIFO abc.fifo match "*", yet
// neither is reported. Opening that writerless FIFO for reading could block the run. Each check
// runs with one and with three content threads.
TEST(FindFile, ContentWithIgnoreCaseNeverReportsFoldersOrSpecialFiles) {
  TempDir dir;
  dir.write("upper.txt", "xx ABC xx");
  dir.write("lower.txt", "abcdef");
  dir.write("none.txt", "ab c");
  dir.mkdir("abc");
  ::mkfifo(dir.path("abc.fifo").toUtf8().constData(), 0600);
  for (int threads : {1, 3}) {
    TFindFile engine;
    engine.ContentThreads = threads;
    QStringList found;
    engine.Criteria = named("*", dir.path());
    engine.Criteria.Attribute.Attributes = ffDirectory | ffArchive | ffHidden | ffReadonly | ffSystem;
    engine.Criteria.Content.Phrase = "abc";
    engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& i) { found << i.Name; };
    engine.Execute();
    found.sort();
    EXPECT_EQ(found, (QStringList{"lower.txt", "upper.txt"})) << threads << " threads";
    engine.Criteria.Content.IgnoreCase = false;
    // Case-sensitive whole-word "abc" fails both files: upper.txt holds "ABC", and lower.txt has
    // it only inside "abcdef".
    engine.Criteria.Content.WholeWord = true;
    found.clear();
    engine.Execute();
    EXPECT_TRUE(found.isEmpty());
    engine.Criteria.Content.Phrase = "ABC";
    engine.Execute();
    EXPECT_EQ(found, QStringList{"upper.txt"});
  }
}

TEST(FindFile, ExcludedMasksWithFolderAndNameParts) {
  TempDir dir;
  dir.write("keep.txt", "");
  dir.write("skip.tmp", "");
  dir.write("build/out.txt", "");
  dir.write("rebuild/out.txt", "");
  dir.write("src/build/gen.txt", "");
  TSearchCriteria c = named("*.t*", dir.path());
  // "build/" drops files in any folder named exactly build, at the top or under src, but not in
  // rebuild.
  c.Files.Excluded = {"*.tmp", "build/"};
  EXPECT_EQ(find(c, dir.path()), (QStringList{"keep.txt", "rebuild/out.txt"}));
  // A mask with a full folder path drops only that folder's .txt files, so skip.tmp and
  // src/build/gen.txt come back.
  c.Files.Excluded = {dir.path("build") + "/*.txt"};  // on this volume, in that folder
  EXPECT_EQ(find(c, dir.path()), (QStringList{"keep.txt", "rebuild/out.txt", "skip.tmp", "src/build/gen.txt"}));
  c.Files.Excluded = {"*/src/build/*"};
  EXPECT_EQ(find(c, dir.path()), (QStringList{"build/out.txt", "keep.txt", "rebuild/out.txt", "skip.tmp"}));
}

TEST(FindFile, FolderChangeCanSkipFilesOrSubfolders) {
  TempDir dir;
  dir.write("a/own.txt", "");
  dir.write("a/b/below.txt", "");
  dir.write("c/own.txt", "");
  dir.write("c/d/below.txt", "");
  TFindFile engine;
  engine.Criteria = named("*.txt", dir.path());
  QStringList found;
  // fiJustThis skips the folder's own files but still walks its subfolders. fiJustSubfolders keeps
  // its own files but never enters c/d, so c/d is not among the folders counted.
  engine.OnFolderChange = [](TFindFile&, const QString& folder, TFolderIgnore& ignore) {
    if (folder.endsWith("/a/")) ignore = TFolderIgnore::fiJustThis;
    if (folder.endsWith("/c/")) ignore = TFolderIgnore::fiJustSubfolders;
  };
  engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& i) { found << i.Path.mid(dir.path().size() + 1); };
  engine.Execute();
  found.sort();
  EXPECT_EQ(found, (QStringList{"a/b/below.txt", "c/own.txt"}));
  EXPECT_EQ(engine.FoldersSearched(), 4u);  // root, a, a/b, c
}

TEST(FindFile, ThreadedSearchHandsResultsOverInBatchesBeforeFinishing) {
  TempDir dir;
  for (int i = 0; i < 600; ++i) dir.write(QString("f/%1/file%2.dat").arg(i % 7).arg(i), "");
  TFindFile engine;
  engine.Threaded = true;
  engine.Criteria = named("*.dat", dir.path());
  QStringList received;
  bool finishedAfterAll = false;
  Qt::HANDLE receiverThread = nullptr;
  QObject::connect(&engine, &TFindFile::filesFound, [&](const QList<TFileInfo>& batch) {
    receiverThread = QThread::currentThreadId();
    for (const TFileInfo& i : batch) received << i.Name;
  });
  QObject::connect(&engine, &TFindFile::searchFinished, [&](bool aborted) {
    finishedAfterAll = !aborted && received.size() == 600;
  });
  // A threaded Execute returns at once with the worker busy. Batches and searchFinished arrive
  // through the event loop, so the loop is pumped until Busy() is false, and the receiver must
  // have run on this thread.
  engine.Execute();
  EXPECT_TRUE(engine.Busy());
  while (engine.Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(finishedAfterAll);
  EXPECT_EQ(receiverThread, QThread::currentThreadId());
  EXPECT_EQ(received.removeDuplicates(), 0);
  EXPECT_EQ(engine.FoundCount(), 600u);
}

TEST(FindFile, AbortOfAThreadedSearchReturnsAfterTheWorkerStopped) {
  TempDir dir;
  for (int i = 0; i < 50; ++i) dir.write(QString("d%1/x.txt").arg(i), "");
  TFindFile engine;
  engine.Threaded = true;
  engine.Criteria = named("*", dir.path());
  std::atomic<bool> inHandler{false};
  std::atomic<int> calls{0};
  bool finished = false;
  // The main thread only sleeps until the first call, so this handler runs on the worker, and each
  // call holds the worker for 20 ms.
  engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo&) {
    inHandler = true;
    ++calls;
    QThread::msleep(20);  // a slow receiver keeps the worker busy
    inHandler = false;
  };
  engine.OnSearchFinish = [&](TFindFile&) { finished = true; };
  engine.Execute();
  while (calls.load() == 0) QThread::msleep(1);
  // Abort waits for the worker. When it returns, no handler is running, the engine is idle and
  // OnSearchFinish has run. Nothing left queued may call the handler afterwards, even once events
  // are processed.
  engine.Abort();
  EXPECT_FALSE(inHandler.load());
  EXPECT_FALSE(engine.Busy());
  EXPECT_TRUE(engine.Aborted());
  EXPECT_TRUE(finished);
  const int after = calls.load();
  QCoreApplication::processEvents();
  QThread::msleep(50);
  EXPECT_EQ(calls.load(), after);
  // named admits the 50 folders as well as the 50 files, 100 matches in all, so fewer calls show
  // the walk stopped early.
  EXPECT_LT(after, 100);
}

TEST(FindFile, DetailsAndMissingLocationError) {
  TempDir dir;
  dir.write("f.bin", QByteArray(1234, 'x'));
  TFindFile engine;
  // The missing location adds one error that starts with its path, but it does not stop the search
  // of the other location.
  engine.Criteria = named("*.bin", dir.path() + ";" + dir.path("missing"));
  TFileInfo got;
  engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& i) { got = i; };
  engine.Execute();
  EXPECT_EQ(got.Size, 1234);
  EXPECT_TRUE(got.LastWrite.isValid());
  EXPECT_NE(got.Inode, 0u);
  EXPECT_EQ(got.Level, 1);
  ASSERT_EQ(engine.Errors().size(), 1);
  EXPECT_TRUE(engine.Errors().first().startsWith(dir.path("missing")));
}

// Abort from inside a handler must return without waiting for the thread it runs on, in both modes
// and with three content readers. At least one match, and fewer than all 40, shows the search was
// cut short.
TEST(FindFile, AbortFromAHandlerDoesNotWaitForItself) {
  TempDir dir;
  for (int i = 0; i < 40; ++i) dir.write(QString("d%1/x.txt").arg(i), "has the phrase");
  for (bool threaded : {false, true}) {
    TFindFile engine;
    engine.Threaded = threaded;
    engine.ContentThreads = 3;
    engine.Criteria = named("*.txt", dir.path());
    engine.Criteria.Content.Phrase = "phrase";
    int matches = 0;
    engine.OnFileMatch = [&](TFindFile& sender, const QString&, const TFileInfo&) {
      ++matches;
      sender.Abort();
    };
    engine.Execute();
    while (engine.Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(engine.Aborted());
    EXPECT_GE(matches, 1);
    EXPECT_LT(matches, 40);
  }
}

// A caller that shows no attributes reads none beyond what the criteria need;
// size and times still come with the details. Both the walk and the content
// readers report the same way.
TEST(FindFile, AttributeBitsAreReadOnlyWhenAskedFor) {
  TempDir dir;
  dir.write("f.txt", "some text");
  const auto set = vantorim::platform::setAttribute(dir.path("f.txt"), vantorim::platform::AttrArchive, true);
  if (!set.ok) GTEST_SKIP() << "attributes cannot be stored here: " << set.error.toStdString();
  // With an empty phrase the walk reports the match, while with "text" the content readers do, so
  // both paths are checked. The size 9 is the length of "some text".
  for (const char* phrase : {"", "text"}) {
    for (bool withAttributes : {true, false}) {
      TFindFile engine;
      engine.Criteria = named("*.txt", dir.path());
      engine.Criteria.Content.Phrase = phrase;
      engine.DetailAttributes = withAttributes;
      TFileInfo got;
      engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& i) { got = i; };
      engine.Execute();
      EXPECT_EQ(got.Name, QStringLiteral("f.txt")) << phrase;
      EXPECT_EQ((got.Attributes & ffArchive) != 0, withAttributes) << phrase;
      EXPECT_EQ(got.Size, 9) << phrase;
      EXPECT_TRUE(got.LastWrite.isValid()) << phrase;
    }
  }
}
