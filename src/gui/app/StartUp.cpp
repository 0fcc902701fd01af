/*
 * Starts the program: reads the settings, applies their language and translations, and warns when
 * the settings file had to be replaced by defaults. It then creates the main window and the
 * language form. The form's applyLanguage signal reaches the window's ApplyLanguage slot. The form
 * is shown first, then the window, and the event loop runs until the program quits.
 */
#include "gui/app/StartUp.h"

#include "core/app/OptionValues.h"
#include "core/app/Settings.h"
#include "gui/app/Application.h"
#include "gui/dialogs/FormSprache.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"

#include <QApplication>
#include <QMetaObject>

namespace vantorim::gui {

int runProgram(const std::function<std::unique_ptr<QWidget>()>& createMainWindow) {
  app::AppLanguage = app::lgGerman;
  app::SettingsStore store;
  app::AppSettings = store.readAll();
  app::applyJournalLimits(app::AppSettings);
  app::AppLanguage = app::AppSettings.language();
  installTranslations(common::languageCode(app::AppLanguage));

  // A non-empty backup path means the damaged file was moved aside; the warning appears before any
  // window exists.
  if (!store.backupPath().isEmpty()) {
    const QString text =
        common::langText(app::AppLanguage, "TFormSprache",
                         QT_TRANSLATE_NOOP("TFormSprache",
                                           "The settings file was damaged. It has been kept as %1; the default settings apply."))
            .arg(store.backupPath());
    common::LangMessageDlg(text, common::mtWarning, {common::mbOK}, app::AppLanguage);
  }

  std::unique_ptr<QWidget> mainWindow = createMainWindow();
  TFormSprache language(store, nullptr);
  // The window is the connection's context, so the link dies with it; a window class without an
  // ApplyLanguage() method is passed over instead of failing at invokeMethod.
  QObject::connect(&language, &TFormSprache::applyLanguage, mainWindow.get(), [w = mainWindow.get()] {
    if (w->metaObject()->indexOfMethod("ApplyLanguage()") >= 0) QMetaObject::invokeMethod(w, "ApplyLanguage");
  });
  language.showAtStart();
  mainWindow->show();
  // The language form and the window live on this stack frame until the event loop returns.
  return QApplication::exec();
}

}  // namespace vantorim::gui
