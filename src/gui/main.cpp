// Vantorim Steerhall, the desktop program.

#include "core/app/StartFolder.h"
#include "core/platform/DataFolder.h"
#include "gui/app/Application.h"
#include "gui/app/FormHaupt.h"
#include "gui/app/StartUp.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char** argv) {
  vantorim::gui::TApplication app(argc, argv);
  QApplication::setApplicationName("Vantorim Steerhall");
  QApplication::setOrganizationName("Belvantic");
  QApplication::setApplicationVersion(VANTORIM_VERSION);
  QGuiApplication::setDesktopFileName("com.belvantic.vantorim");
  vantorim::gui::setUpIconTheme();
  // The installed icon; beside an installed data folder also when the prefix is not a theme folder.
  const QString installedIcon =
      vantorim::platform::dataFolder() + QStringLiteral("../icons/hicolor/scalable/apps/vantorim.svg");
  QApplication::setWindowIcon(QIcon::fromTheme("vantorim", QFileInfo::exists(installedIcon) ? QIcon(installedIcon) : QIcon()));

  // `vantorim FOLDER` (also "Open with" from a file manager) shows that folder in the left pane.
  const QString startFolder =
      vantorim::app::startFolderFromArguments(QApplication::arguments().mid(1), QDir::currentPath());
  return vantorim::gui::runProgram([&startFolder] {
    auto window = std::make_unique<vantorim::gui::TFormHaupt>();
    if (!startFolder.isEmpty()) window->leftPane()->setRoot(startFolder);
    return std::unique_ptr<QWidget>(window.release());
  });
}
