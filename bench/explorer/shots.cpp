// Pictures of the explorer in the main window, in German and English:
//   explorer-names-LANG.png     a folder whose names are not all UTF-8;
//   explorer-conflict-LANG.png  a copy meeting taken names: the question
//                               (asked once, before the copy starts) and the
//                               progress of the copy that follows;
//   explorer-thumbs-LANG.png    thumbnails read from the shared cache, where
//                               "another program" left them.
// Run by hand under a virtual screen (HOME and the XDG folders point at a
// temporary folder):
//   xvfb-run -a -s "-screen 0 1400x1100x24" build/bench/explorer_shots OUT-FOLDER
// (bench/explorer/shots.sh builds and runs it).

#include "core/app/Settings.h"
#include "core/fileinfo/SharedThumbnails.h"
#include "core/platform/NativePath.h"
#include "gui/app/FormHaupt.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangDialogs.h"
#include "gui/explorer/ExplorerPane.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <unistd.h>

using namespace vantorim;

namespace {

void waitFor(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void settle(int ms) { waitFor([] { return false; }, ms); }

// A file under its exact bytes.
void writeBytes(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) std::perror("write");
  ::close(fd);
}

// The window with a dialog drawn over its middle, as the screen shows it.
QImage withDialog(QImage image, QWidget* dialog) {
  const QImage front = dialog->grab().toImage();
  QPainter p(&image);
  const QPoint at((image.width() - front.width()) / 2, (image.height() - front.height()) / 2);
  p.fillRect(QRect(at + QPoint(4, 4), front.size()), QColor(0, 0, 0, 60));  // a shadow
  p.drawImage(at, front);
  p.setPen(QColor(90, 90, 90));
  p.drawRect(QRect(at, front.size()).adjusted(0, 0, -1, -1));
  return image;
}

// Answers the conflict question with "keep both" for all, after it was shown and grabbed.
class ShotDialogs : public common::DialogService {
public:
  QWidget* window = nullptr;
  QImage question;
  int messageDlg(const QString&, common::TMsgDlgType, common::TMsgDlgButtons, common::TLanguage, int, int, int,
                 const QString&) override {
    return common::mrOk;
  }
  bool inputQuery(const QString&, const QString&, QString&, common::TLanguage) override { return false; }
  int selectDirectory(QString&, const QString&, const QString&, common::TLanguage) override { return common::mrAbort; }
  common::ConflictReply askConflict(const common::ConflictQuestion& q, common::TLanguage language) override {
    common::TConflictForm form(q, language, window);
    form.forAllBox()->setChecked(true);
    form.show();
    settle(300);
    question = withDialog(window->grab().toImage(), &form);
    return {common::ConflictReply::KeepBoth, true};
  }
};

QImage sideBySide(const QImage& a, const QImage& b) {
  QImage out(a.width() + b.width() + 12, std::max(a.height(), b.height()), QImage::Format_RGB32);
  out.fill(QColor(255, 255, 255));
  QPainter p(&out);
  p.drawImage(0, 0, a);
  p.drawImage(a.width() + 12, 0, b);
  return out;
}

// A picture of a landscape with a sun, in its own colours.
QImage picture(int k) {
  QImage image(1600, 1200, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 1200);
  sky.setColorAt(0, QColor::fromHsv((k * 47) % 360, 120, 250));
  sky.setColorAt(1, QColor::fromHsv((k * 47 + 180) % 360, 200, 120));
  p.fillRect(image.rect(), sky);
  p.setBrush(QColor(255, 220, 80));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(300 + k * 180, 300), 140, 140);
  p.setBrush(QColor::fromHsv((k * 47 + 90) % 360, 180, 90));
  p.drawRect(0, 850, 1600, 350);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // Below /var/tmp, so the folder tree shows no other session's folders beside ours.
  QDir().mkpath(QStringLiteral("/var/tmp/vantorim-shots"));
  QTemporaryDir home(QStringLiteral("/var/tmp/vantorim-shots/home-XXXXXX"));
  for (const auto& [name, sub] : {std::pair{"HOME", "/home"}, {"XDG_CONFIG_HOME", "/home/.config"},
                                  {"XDG_DATA_HOME", "/home/.local/share"}, {"XDG_CACHE_HOME", "/home/.cache"},
                                  {"XDG_STATE_HOME", "/home/.local/state"}}) {
    QDir().mkpath(home.path() + sub);
    qputenv(name, (home.path() + sub).toUtf8());
  }
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  ShotDialogs dialogs;
  common::setDialogService(&dialogs);
  QTemporaryDir work(home.path() + QStringLiteral("/home/Downloads-XXXXXX"));
  const QByteArray base = QFile::encodeName(work.path());

  // Names as a download from an old archive brings them: Latin-1, broken UTF-8, and UTF-8.
  const QByteArray names = base + "/Archiv";
  ::mkdir(names.constData(), 0755);
  ::mkdir((names + "/Fotos Sommer \xe9t\xe9").constData(), 0755);
  for (const QByteArray& name :
       {QByteArray("Gr\xfc\xdf" "e aus K\xf6ln.txt"), QByteArray("caf\xe9-men\xfc.pdf"), QByteArray("R\xe9sum\xe9.doc"),
        QByteArray("broken-\xc3\x28.jpg"), QByteArray("\xc4nderungen 2005.xls"), QByteArray("\xc3\x9c" "bersicht.txt"),
        QByteArray("notes.txt"), QByteArray("readme.md")})
    writeBytes(names + '/' + name, QByteArray(1000 + name.size() * 37, 'x'));

  // Pictures whose thumbnails another program left in the shared cache.
  const QString pictures = work.path() + QStringLiteral("/Bilder");
  QDir().mkpath(pictures);
  for (int k = 0; k < 6; ++k) {
    const QString path = pictures + QStringLiteral("/Urlaub %1.jpg").arg(k + 1, 2, 10, QLatin1Char('0'));
    picture(k).save(path, "JPEG", 85);
    const QImage thumb = picture(k).scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    thumb.save(&buffer, "PNG");
    if (!fileinfo::writeThumbnail(path, fileinfo::ThumbnailSize::Normal, png)) return 2;
  }

  // A copy into a folder where three names are taken.
  const QByteArray from = base + "/Eingang", to = base + "/Ablage";
  ::mkdir(from.constData(), 0755);
  ::mkdir(to.constData(), 0755);
  QList<QUrl> urls;
  for (const QByteArray& name : {QByteArray("Bericht.txt"), QByteArray("Foto 001.jpg"), QByteArray("Liste.csv")}) {
    writeBytes(to + '/' + name, "old");
    writeBytes(from + '/' + name, "new");
    urls << QUrl::fromLocalFile(QFile::decodeName(from + '/' + name));
  }
  const QByteArray block(8192, 'd');
  for (int k = 0; k < 6000; ++k) {
    const QByteArray name = from + "/Messung " + QByteArray::number(k).rightJustified(5, '0') + ".dat";
    writeBytes(name, block);
    urls << QUrl::fromLocalFile(QFile::decodeName(name));
  }

  int failures = 0;
  for (const app::TLanguage language : {app::lgGerman, app::lgEnglish}) {
    const QString code = language == app::lgGerman ? QStringLiteral("de") : QStringLiteral("en");
    app::AppLanguage = language;
    app::AppSettings = app::Settings();
    gui::TFormHaupt window;
    window.resize(1240, 1000);
    window.show();
    dialogs.window = &window;
    gui::ExplorerPane* left = window.leftPane();
    gui::ExplorerPane* right = window.rightPane();
    right->setRoot(work.path());

    left->setViewStyle(gui::ViewStyle::Report);
    left->setRoot(QFile::decodeName(names));
    waitFor([&] { return left->itemCount() == 9; }, 10000);
    settle(300);
    left->setMarkedPaths({platform::pathFromNative(names + "/Gr\xfc\xdf" "e aus K\xf6ln.txt"),
                          platform::pathFromNative(names + "/caf\xe9-men\xfc.pdf")});
    settle(500);
    window.grab().save(out + QStringLiteral("/explorer-names-%1.png").arg(code));

    left->setViewStyle(gui::ViewStyle::Thumbs);
    left->setRoot(pictures);
    waitFor([&] { return left->itemCount() == 6; }, 10000);
    settle(2000);
    window.grab().save(out + QStringLiteral("/explorer-thumbs-%1.png").arg(code));

    left->setViewStyle(gui::ViewStyle::Report);
    left->setRoot(QFile::decodeName(to));
    right->setRoot(QFile::decodeName(from));
    waitFor([&] { return left->itemCount() >= 3; }, 10000);
    settle(300);
    // While a run goes on the list is paused and the screen keeps what it
    // showed before; the progress dialog is drawn over that.
    QImage progress, before;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!progress.isNull()) return;
      for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && d->value() > 0) {
          progress = withDialog(before, d);
          return;
        }
    });
    poll.start();
    QMimeData mime;
    mime.setUrls(urls);
    before = window.grab().toImage();
    left->dropInto(&mime, QFile::decodeName(to), Qt::ControlModifier);
    poll.stop();
    if (dialogs.question.isNull() || progress.isNull()) {
      std::fprintf(stderr, "%s: the question or the progress was not seen\n", qPrintable(code));
      ++failures;
    } else {
      sideBySide(dialogs.question, progress).save(out + QStringLiteral("/explorer-conflict-%1.png").arg(code));
    }
    dialogs.question = {};
    // The next language copies afresh.
    QDir(QFile::decodeName(to)).removeRecursively();
    ::mkdir(to.constData(), 0755);
    for (const QByteArray& name : {QByteArray("Bericht.txt"), QByteArray("Foto 001.jpg"), QByteArray("Liste.csv")})
      writeBytes(to + '/' + name, "old");
  }
  common::setDialogService(nullptr);
  QDir(QStringLiteral("/var/tmp/vantorim-shots")).removeRecursively();
  return failures;
}
