// Time from the start of the program to a main window that answers: the
// window is made and shown, and the time is taken when the event loop first
// comes round after that. "bare" shows an empty QMainWindow instead, for
// the part Qt itself needs; "eager" makes every tool panel before the window
// is shown, as the window did before panels were made with their pages. The
// program ends at once after the reading.
//   start_bench [window|bare|eager]     (run it with a fresh HOME: bench/start/run.sh)

#include "core/app/Settings.h"
#include "gui/app/Application.h"
#include "gui/app/FormHaupt.h"
#include "gui/common/LangText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

using namespace vantorim;

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  QApplication app(argc, argv);
  const bool bare = argc > 1 && QByteArray(argv[1]) == "bare";
  const qint64 appMade = clock.elapsed();
  std::unique_ptr<QMainWindow> window;
  if (bare) {
    window = std::make_unique<QMainWindow>();
  } else {
    app::SettingsStore store;
    app::AppSettings = store.readAll();
    app::AppLanguage = app::AppSettings.language();
    gui::installTranslations(common::languageCode(app::AppLanguage));
    auto main = std::make_unique<gui::TFormHaupt>();
    if (argc > 1 && QByteArray(argv[1]) == "eager")
      for (int i = 0; i < gui::kPanelCount; ++i) main->panel(gui::PanelId(i));
    window = std::move(main);
  }
  const qint64 made = clock.elapsed();
  window->show();
  QTimer::singleShot(0, [&] {
    std::printf("%s: application %lld ms, window made %lld ms, answers after %lld ms\n", argc > 1 ? argv[1] : "window",
                appMade, made, clock.elapsed());
    std::fflush(stdout);
    ::_exit(0);  // the reading is taken; tearing down is not part of it
  });
  return QApplication::exec();
}
