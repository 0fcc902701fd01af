/*
 * Resolves the operation log folder from the settings, using the platform default when the setting
 * is empty.
 */
#include "gui/common/ToolPanel.h"

#include "core/platform/SpecialFolders.h"

namespace vantorim::gui {

QString ToolPanel::workingDirectoryOf(const app::Settings& settings) {
  return settings.Arbeitsverzeichnis.isEmpty() ? platform::defaultWorkingDirectory() : settings.Arbeitsverzeichnis;
}

}  // namespace vantorim::gui
