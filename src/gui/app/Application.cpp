/*
 * Sets up the whole application. TApplication stops exceptions thrown by event handlers before
 * they leave the event loop. setUpIconTheme adds the system icon folder and a fallback theme.
 * installTranslations installs Qt's own texts and the application's translation files for one
 * language, replacing those installed before.
 */
#include "gui/app/Application.h"

#include "core/platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace vantorim::gui {

// Any exception from a handler is written to stderr and the event is reported as not handled, so
// the application keeps running.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantorim: event handler failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vantorim: event handler failed\n");
  }
  return false;
}

void setUpIconTheme() {
  QStringList paths = QIcon::themeSearchPaths();
  if (!paths.contains("/usr/share/icons")) paths << "/usr/share/icons";
  QIcon::setThemeSearchPaths(paths);
  // Adwaita is chosen when no theme is set or when only the bare hicolor fallback is set.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");
}

void installTranslations(const QString& languageCode) {
  // The static list owns the translators across calls. They are removed and freed before new ones
  // are loaded, so switching language never stacks translations.
  static std::vector<std::unique_ptr<QTranslator>> installed;
  for (auto& t : installed) QCoreApplication::removeTranslator(t.get());
  installed.clear();
  // Qt's own texts (standard buttons, edit menus, "Folder" in the lists) first.
  if (languageCode != QLatin1String("en")) {
    // English needs no Qt translation; for other languages a file that fails to load is simply
    // skipped.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + languageCode, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(qt.get());
      installed.push_back(std::move(qt));
    }
  }
  const QDir dir(platform::translationFolder());
  // Every file named "*_<code>.qm" in the translation folder is installed, so "de" picks up every
  // file ending "_de.qm".
  const QStringList files = dir.entryList({"*_" + languageCode + ".qm"}, QDir::Files);
  for (const QString& file : files) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(dir.filePath(file))) {
      QCoreApplication::installTranslator(translator.get());
      installed.push_back(std::move(translator));
    }
  }
}

}  // namespace vantorim::gui
