// The computer information page: gauges, cards, system information, the
// file-type statistic job and the panel's media-type choice.

#include "gui/computer/ComputerInfo.h"
#include "gui/computer/DriveDetail.h"
#include "gui/computer/DriveInfo.h"
#include "gui/computer/FileStatisticJob.h"
#include "gui/computer/SystemInfos.h"
#include "gui/common/ProgressBars.h"
#include "support/GuiTestMain.h"
#include "support/ScriptedDialogService.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace vantorim;
using namespace vantorim::computer_gui;

namespace {

// Put in place whole, so that the sampler thread never reads a half-written file.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QSaveFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  QVERIFY(f.commit());
}

computer::DiskInfo disk(std::int64_t total, std::int64_t free) {
  computer::DiskInfo d;
  d.root = QStringLiteral("/data/");
  d.mediaType = platform::dtFixed;
  d.ready = true;
  d.totalBytes = total;
  d.freeBytes = free;
  d.volumeName = QStringLiteral("Daten");
  d.fileSystemName = QStringLiteral("ext4");
  d.bytesPerSector = 4096;
  d.sectorsPerCluster = 1;
  d.totalClusters = total / 4096;
  d.freeClusters = free / 4096;
  return d;
}

}  // namespace

class TestComputerInfo : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // The sizes read before the language (and with it the number format) was set
  // follow it at the next reading: the card never shows "252.0" beside "51,2".
  void cardSizesFollowTheNumberFormat() {
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    TDriveDetail card;
    card.setTotalBytes(1610612736);  // 1.5 GByte
    card.setFreeBytes(536870912);    // 512 MByte
    QCOMPARE(card.totalText(), QStringLiteral("1.5 GByte"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    card.setTotalBytes(1610612736);
    card.setFreeBytes(536870912);
    QCOMPARE(card.totalText(), QStringLiteral("1,5 GByte"));
    QCOMPARE(card.freeText(), QStringLiteral("512,0 MByte"));
  }

  void gaugeLevelsAndColours() {
    test::ScriptedDialogService dialogs;
    TDriveInfo gauge;
    TDriveDetail card;
    gauge.setDriveDetail(&card);
    struct Case {
      std::int64_t total, free;
      const char* text;
      computer::LevelColor colour;
    } cases[] = {{1000 * 4096, 1000 * 4096, "0.0 %", computer::LevelColor::Green},  // empty drive
                 {1000 * 4096, 0, "100.0 %", computer::LevelColor::Red},             // full drive
                 {1000 * 4096, 50 * 4096, "95.0 %", computer::LevelColor::Red},
                 {1000 * 4096, 250 * 4096, "75.0 %", computer::LevelColor::Green},
                 {1000 * 4096, 200 * 4096, "80.0 %", computer::LevelColor::Yellow},
                 {0, 0, "0.0 %", computer::LevelColor::Green}};  // not ready
    for (const Case& c : cases) {
      gauge.showDisk(disk(c.total, c.free));
      QCOMPARE(gauge.levelText(), QString::fromLatin1(c.text));
      QCOMPARE(gauge.levelColor(), c.colour);
    }
    gauge.showDisk(disk(1099511627776LL, 1048575));
    QCOMPARE(card.totalText(), QStringLiteral("1.0 TByte"));
    QCOMPARE(card.freeText(), QStringLiteral("1024.0 kByte"));
    QCOMPARE(card.volumeNameText(), QStringLiteral("Daten "));
    QCOMPARE(card.fileSystemText(), QStringLiteral("ext4 "));
    QCOMPARE(card.driveText(), QStringLiteral("/data/"));
    QCOMPARE(gauge.bar()->max(), std::uint32_t(1073741824));

    // Thresholds: a minimum above the maximum is refused with a message.
    QVERIFY(!gauge.setSchwellenwertMin(96));
    QCOMPARE(gauge.schwellenwertMin(), 75.0);
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].text,
             QString::fromUtf8("Minimaler Schwellenwert darf nicht größer sein als der maximale Schwellenwert!"));
    gauge.setLanguage(app::lgEnglish);
    QVERIFY(!gauge.setSchwellenwertMax(50));
    QCOMPARE(dialogs.asked[1].text,
             QStringLiteral("Maximum threshold value may not be smaller than the minimum threshold value!"));
    // An accepted value recolours at once.
    gauge.showDisk(disk(1000, 200));  // 80 %
    QCOMPARE(gauge.levelColor(), computer::LevelColor::Yellow);
    QVERIFY(gauge.setSchwellenwertMax(80));
    QCOMPARE(gauge.levelColor(), computer::LevelColor::Red);
  }

  void systemInfosFromFakeFiles() {
    QTemporaryDir root;
    writeFile(root.filePath("proc/stat"), "cpu  100 0 0 400 0 0 0 0 0 0\ncpu0 1 0 0 1 0 0 0 0 0 0\n");
    writeFile(root.filePath("proc/meminfo"), "MemTotal: 8000000 kB\nMemAvailable: 2000000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
    writeFile(root.filePath("proc/cpuinfo"), "processor : 0\nvendor_id : AuthenticAMD\nflags : fpu sse\n");
    writeFile(root.filePath("etc/os-release"), "PRETTY_NAME=\"Testix 1\"\n");
    TSystemInfos infos(nullptr, root.path(), 50);
    QCOMPARE(infos.operatingSystemNameText(), QStringLiteral("Testix 1 "));
    QCOMPARE(infos.processorNameText(), QStringLiteral("Unbekannter Prozessor "));
    QTRY_COMPARE(infos.physicalTotalText(), QStringLiteral("8000000 "));
    QCOMPARE(infos.memoryText(), QStringLiteral(" 75.0 % "));
    QTRY_COMPARE(infos.mmxText(), QStringLiteral("Nein "));
    QVERIFY(infos.usageText().isEmpty());  // an unchanged /proc/stat gives no usage
    // One processor, fully idle for the next second: 0.5 %.
    writeFile(root.filePath("proc/stat"), "cpu  100 0 0 500 0 0 0 0 0 0\ncpu0 1 0 0 1 0 0 0 0 0 0\n");
    QTRY_COMPARE(infos.usageText(), QStringLiteral(" 0.5 % "));
    infos.setLanguage(app::lgEnglish);
    QCOMPARE(infos.processorNameText(), QStringLiteral("Unknown Prozessor "));
    QCOMPARE(infos.mmxText(), QStringLiteral("No "));
    QCOMPARE(infos.tabs()->tabText(1), QStringLiteral("&Operating System"));
    infos.setLanguage(app::lgGerman);
    QCOMPARE(infos.tabs()->tabText(1), QStringLiteral("&Betriebssystem"));
    // Stopping is prompt even in the middle of a sleep.
    QElapsedTimer t;
    t.start();
    infos.stopSampler();
    QVERIFY(t.elapsed() < 1000);
  }

  // Figures follow the number format of the language chosen later, not only
  // the one of the start.
  void figuresFollowALanguageSwitch() {
    QTemporaryDir root;
    writeFile(root.filePath("proc/stat"), "cpu  100 0 0 400 0 0 0 0 0 0\ncpu0 1 0 0 1 0 0 0 0 0 0\n");
    writeFile(root.filePath("proc/meminfo"), "MemTotal: 8000000 kB\nMemAvailable: 2000000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
    writeFile(root.filePath("proc/cpuinfo"), "processor : 0\ncpu MHz : 2600.000\nflags : fpu mmx\n");
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TSystemInfos infos(nullptr, root.path(), 50);
    QTRY_COMPARE(infos.speedText(), QStringLiteral("2,60 GHz "));
    QTRY_COMPARE(infos.memoryText(), QStringLiteral(" 75,0 % "));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    infos.setLanguage(app::lgEnglish);
    QCOMPARE(infos.speedText(), QStringLiteral("2.60 GHz "));
    QCOMPARE(infos.memoryText(), QStringLiteral(" 75.0 % "));
    infos.stopSampler();
    QLocale::setDefault(was);
  }

  void systemWithoutProcFilesShowsNoFigures() {
    QTemporaryDir root;
    TSystemInfos infos(nullptr, root.path(), 50);
    QTest::qWait(200);
    QVERIFY(infos.usageText().isEmpty());
    QVERIFY(infos.physicalTotalText().isEmpty());
  }

  void statisticJobRunsOffTheUiThreadAndStops() {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.TXT"), "12345");
    writeFile(dir.filePath("s/b.txt"), "1");
    writeFile(dir.filePath("s/c.Torrent"), "1234567");
    TFileStatistic stat;
    stat.setDrive(dir.path());
    QSignalSpy ready(&stat, &TFileStatistic::OnStatisticReady);
    stat.run();
    QVERIFY(stat.running());
    QVERIFY(!stat.completed());
    QTRY_COMPARE(ready.count(), 1);
    QVERIFY(stat.completed());
    QCOMPARE(stat.result().types.size(), 2);
    QCOMPARE(stat.result().types[0].extension, QStringLiteral(".torre"));
    QCOMPARE(stat.result().types[1].count, 2);

    // A stop right after the start: the ready signal still comes, marked stopped.
    for (int i = 0; i < 200; ++i) writeFile(dir.filePath(QStringLiteral("d%1/x.bin").arg(i)), "x");
    stat.run();
    stat.stop();
    QTRY_COMPARE(ready.count(), 2);
    QVERIFY(stat.completed());
  }

  void panelMediaTypesThresholdsAndFilesTab() {
    test::ScriptedDialogService dialogs;
    auto* panel = new TComputerInfo;
    panel->resize(700, 400);
    // Nothing stored yet: fixed and CD-ROM drives.
    QVERIFY(panel->mediaTypes()[platform::dtFixed]);
    QVERIFY(panel->mediaTypes()[platform::dtCDROM]);
    QVERIFY(!panel->mediaTypes()[platform::dtRemovable]);
    for (TDriveInfo* g : panel->visibleGauges())
      QVERIFY(g->diskInfo().mediaType == platform::dtFixed || g->diskInfo().mediaType == platform::dtCDROM);
    // One drive tab and one statistic per fixed drive.
    int fixed = 0;
    for (TDriveInfo* g : panel->gauges()) fixed += g->diskInfo().mediaType == platform::dtFixed;
    QCOMPARE(panel->driveTabs()->count(), fixed);
    QCOMPARE(panel->statistics().size(), fixed);

    // All media types off: an empty strip.
    computer::MediaTypeSet none{};
    panel->setMediaTypes(none);
    QVERIFY(panel->visibleGauges().isEmpty());
    QCOMPARE(panel->mediaMenu()->actions().size(), 7);
    QCOMPARE(panel->mediaMenu()->actions()[2]->text(), QStringLiteral("Wechselmedien"));

    QVERIFY(!panel->setTresholdMin(96));
    QCOMPARE(panel->tresholdMin(), 75.0);
    QCOMPARE(dialogs.asked.size(), 1);

    panel->setLanguage(app::lgEnglish);
    QCOMPARE(panel->notebook()->tabText(3), QStringLiteral("&Files"));
    QCOMPARE(panel->updateButton()->text(), QStringLiteral("Update"));
    panel->setLanguage(app::lgGerman);
    QCOMPARE(panel->notebook()->tabText(3), QStringLiteral("&Dateien"));
    QCOMPARE(panel->filesNotebook()->tabText(1), QStringLiteral("&Grafik"));
    QCOMPARE(panel->table()->horizontalHeaderItem(0)->text(), QStringLiteral("Dateityp"));

    if (panel->driveTabs()->count() > 0) {
      // A drive whose statistic has not run: the message, an empty table.
      Q_EMIT panel->driveTabs()->tabBarClicked(0);
      QCOMPARE(dialogs.asked.size(), 2);
      QCOMPARE(dialogs.asked[1].text,
               QString::fromUtf8("Es sind noch keine Informationen verfügbar.\nBitte haben Sie noch etwas Geduld."));
      QCOMPARE(panel->table()->rowCount(), 1);
      QVERIFY(!panel->updateButton()->isEnabled());
      // Opening the files tab starts the statistics; closing stops them at once.
      panel->notebook()->setCurrentIndex(3);
      QVERIFY(panel->statistics().front()->running() || panel->statistics().front()->completed());
      panel->StopStatistics();
      QTRY_VERIFY(panel->statistics().front()->completed());
    }
    // A free-space read still running when the page goes is dropped, not delivered to it.
    panel->refreshCapacityInBackground();
    QElapsedTimer t;
    t.start();
    delete panel;
    QVERIFY(t.elapsed() < 2000);
    QThreadPool::globalInstance()->waitForDone(10000);
    QCoreApplication::processEvents();

    // The choice was saved and comes back.
    TComputerInfo again;
    QCOMPARE(again.mediaTypes(), none);
  }

  // Pictures of the page with the real drives and a finished statistic, when
  // VANTORIM_SCREENSHOT_DIR names a folder (run by hand under xvfb-run).
  void screenshots() {
    const QString out = qEnvironmentVariable("VANTORIM_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("VANTORIM_SCREENSHOT_DIR not set");
    QLocale::setDefault(QLocale::system());
    computer::MediaTypeSet shown = computer::defaultMediaTypes();
    for (const app::TLanguage lang : {app::lgGerman, app::lgEnglish}) {
      TComputerInfo panel;
      panel.setMediaTypes(shown);
      panel.setLanguage(lang);
      panel.resize(760, 420);
      panel.show();
      QVERIFY(QTest::qWaitForWindowExposed(&panel));
      const QString code = lang == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
      if (!panel.statistics().isEmpty()) {
        panel.notebook()->setCurrentIndex(3);
        QTRY_VERIFY_WITH_TIMEOUT(panel.statistics().front()->completed(), 300000);
        QTest::qWait(300);
        panel.grab().save(out + QStringLiteral("/computer_files_table_%1.png").arg(code));
        panel.filesNotebook()->setCurrentIndex(1);
        QTest::qWait(300);
        panel.grab().save(out + QStringLiteral("/computer_files_chart_%1.png").arg(code));
      }
      const char* names[] = {"drives", "capacity", "system"};
      for (int tab = 0; tab < 3; ++tab) {
        panel.notebook()->setCurrentIndex(tab);
        QTest::qWait(tab == 2 ? 2500 : 300);  // the sampler needs two samples for the usage
        panel.grab().save(out + QStringLiteral("/computer_%1_%2.png").arg(QLatin1String(names[tab]), code));
      }
    }
  }
};

VANTORIM_GUI_TEST_MAIN(TestComputerInfo)
#include "tst_computerinfo.moc"
