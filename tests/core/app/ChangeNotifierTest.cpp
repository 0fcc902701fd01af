// The change notifier on a real folder: items created and deleted are reported
// once each, repeats are dropped, and a bad message number is refused.

#include "core/app/ChangeNotifier.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vantorim;
using namespace vantorim::app;

namespace {

// Recorder turns each signal of a TSHChangeNotify into one "kind path" text in arrival order, so a
// whole sequence of changes is checked by a single list comparison.
struct Recorder {
  QStringList events;
  void watch(TSHChangeNotify& n) {
    // The std::uint32_t argument of every signal is ignored here; only the kind of change and the
    // path end up in the text.
    QObject::connect(&n, &TSHChangeNotify::OnCreate, [this](std::uint32_t, const QString& p) { events << "create " + p; });
    QObject::connect(&n, &TSHChangeNotify::OnDelete, [this](std::uint32_t, const QString& p) { events << "delete " + p; });
    QObject::connect(&n, &TSHChangeNotify::OnMkDir, [this](std::uint32_t, const QString& p) { events << "mkdir " + p; });
    QObject::connect(&n, &TSHChangeNotify::OnRmDir, [this](std::uint32_t, const QString& p) { events << "rmdir " + p; });
  }
  // Lets the watcher deliver until `count` events arrived or the time is up.
  void waitFor(int count, int ms = 2000) {
    // Pumps the event loop in 20 ms slices. Running out of time is not a failure in itself; a
    // missing event shows up later as a wrong list.
    QDeadlineTimer deadline(ms);
    while (events.size() < count && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

}  // namespace

TEST(ChangeNotifierTest, ReportsItemsCreatedAndDeletedInAWatchedFolder) {
  test::TempDir dir;
  TSHChangeNotify notify;
  Recorder rec;
  rec.watch(notify);
  // The test stops here if the watcher did not start, rather than spend the full timeout on each
  // of the four waits.
  notify.start({dir.path()});
  ASSERT_TRUE(notify.running());

  const QString file = dir.write("neu.txt", "x");
  // Each change is waited for before the next one is made, so the expected list can demand one
  // fixed order.
  rec.waitFor(1);
  QDir(dir.path()).mkdir("Ordner");
  rec.waitFor(2);
  QFile::remove(file);
  rec.waitFor(3);
  QDir(dir.path()).rmdir("Ordner");
  rec.waitFor(4);
  EXPECT_EQ(rec.events, QStringList({"create " + file, "mkdir " + dir.path("Ordner"), "delete " + file,
                                     "rmdir " + dir.path("Ordner")}));

  notify.stop();
  dir.write("spaeter.txt", "x");
  // A fifth event should never come, so in a passing run this wait lasts its whole 300 ms.
  rec.waitFor(5, 300);
  EXPECT_EQ(rec.events.size(), 4);  // nothing after stop
}

TEST(ChangeNotifierTest, RepeatsAreDroppedAndTextCaseApplies) {
  TSHChangeNotify notify;
  Recorder rec;
  rec.watch(notify);
  notify.TextCase = TTextCase::tcUppercase;
  // notify() feeds a change straight in, with no watched folder. The second identical call is a
  // repeat and is dropped. TextCase upper-cases the whole path before the signal carries it.
  notify.notify(change::Create, "/media/a.txt");
  notify.notify(change::Create, "/media/a.txt");
  notify.notify(change::Delete, "/media/a.txt");
  EXPECT_EQ(rec.events, QStringList({"create /MEDIA/A.TXT", "delete /MEDIA/A.TXT"}));
}

TEST(ChangeNotifierTest, MessageNumberBelow1024IsRefused) {
  TSHChangeNotify notify;
  // 1023 is one below the limit and throws. 1025 is kept and read back. 1024 itself is not tried.
  EXPECT_THROW(notify.setMessageNo(1023), std::invalid_argument);
  notify.setMessageNo(1025);
  EXPECT_EQ(notify.messageNo(), 1025);
}
