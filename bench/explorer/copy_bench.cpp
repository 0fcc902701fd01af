// A copy of many files in the explorer window beside `cp -r` of the same
// folder: the files are dropped with Ctrl (a copy, no question) onto a pane
// that shows the target, so the run goes as in the window (worker thread,
// progress dialog after 400 ms, the journal, the list following the new
// files). Each round copies into fresh folders, `cp -r` and the window taking
// turns in going first; the journal and the trash live in a temporary data
// folder. With a number of folders, the files are spread over that many
// folders of one tree, and the tree's top folder is dropped (a copy of a
// whole tree, against `cp -r` of it).
//   copy_bench [count=10000] [bytes per file=4096] [rounds=3] [folders=0]
// Run by hand (bench/explorer/copy.sh), never in CI.

#include "gui/explorer/ExplorerPane.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using vantorim::gui::ExplorerPane;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void waitFor(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int bytes = argc > 2 ? std::atoi(argv[2]) : 4096;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  const int folders = argc > 4 ? std::atoi(argv[4]) : 0;
  QTemporaryDir work;
  const QString src = work.path() + QStringLiteral("/src");
  QDir().mkpath(src);
  const QByteArray content(bytes, 'v');
  QStringList sources;
  QList<QUrl> urls;
  for (int i = 0; i < count; ++i) {
    QString place = src;
    if (folders > 0) {
      place += QStringLiteral("/folder_%1").arg(i % folders, 4, 10, QLatin1Char('0'));
      QDir().mkpath(place);
    }
    const QString path = place + QStringLiteral("/file_%1.dat").arg(i, 6, 10, QLatin1Char('0'));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::write(fd, content.constData(), size_t(content.size())) != content.size()) return 2;
    ::close(fd);
    sources << path;
    urls << QUrl::fromLocalFile(path);
  }
  ::sync();
  if (folders > 0) urls = {QUrl::fromLocalFile(src)};
  const int shown = folders > 0 ? 1 : count;  // what the target pane lists at the end
  std::printf("%d files of %d bytes%s, %d rounds\n", count, bytes,
              folders > 0 ? qPrintable(QStringLiteral(" in %1 folders").arg(folders)) : "", rounds);

  ExplorerPane pane(QStringLiteral("01"));
  pane.resize(1200, 800);
  pane.show();
  std::vector<double> cpMs, windowMs, listedMs;
  for (int round = 0; round < rounds; ++round) {
    const QString target = work.path() + QStringLiteral("/round%1").arg(round);
    QDir().mkpath(target + QStringLiteral("/window"));
    const auto cp = [&] {
      QElapsedTimer t;
      t.start();
      QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), src, target + QStringLiteral("/cp")});
      cpMs.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    const auto window = [&] {
      pane.setRoot(target + QStringLiteral("/window"));
      waitFor([&] { return pane.listModel()->loaded(); }, 10000);
      QMimeData mime;
      mime.setUrls(urls);
      QElapsedTimer t;
      t.start();
      pane.dropInto(&mime, target + QStringLiteral("/window"), Qt::ControlModifier);
      windowMs.push_back(double(t.nsecsElapsed()) / 1e6);
      waitFor([&] { return pane.itemCount() == shown; }, 60000);
      listedMs.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    if (round % 2 == 0) {
      cp();
      window();
    } else {
      window();
      cp();
    }
    qsizetype copied = 0;
    for (QDirIterator it(target + QStringLiteral("/window"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();
         it.next())
      ++copied;
    std::printf("round %d: cp -r %.0f ms, window %.0f ms (listed %.0f ms), %lld files copied\n", round, cpMs.back(),
                windowMs.back(), listedMs.back(), qlonglong(copied));
    if (copied != count) return 1;
  }
  std::printf("median: cp -r %.0f ms, window %.0f ms (listed %.0f ms), window / cp -r %.2f\n", median(cpMs),
              median(windowMs), median(listedMs), median(windowMs) / median(cpMs));
  return 0;
}
