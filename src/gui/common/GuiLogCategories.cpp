/*
 * Defines the window areas' logging categories that the header declares, each under its
 * "vantorim.gui.<area>" name.
 */
#include "gui/common/GuiLogCategories.h"

namespace vantorim::gui {

// With QtInfoMsg, info, warning and critical messages show by default, while debug messages stay
// off until logging rules turn them on.
Q_LOGGING_CATEGORY(lcGuiApp, "vantorim.gui.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiCommon, "vantorim.gui.common", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiComputer, "vantorim.gui.computer", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiExplorer, "vantorim.gui.explorer", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiFileinfo, "vantorim.gui.fileinfo", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiFileops, "vantorim.gui.fileops", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiFolders, "vantorim.gui.folders", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiGarbage, "vantorim.gui.garbage", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiRename, "vantorim.gui.rename", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiSearch, "vantorim.gui.search", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuiViewer, "vantorim.gui.viewer", QtInfoMsg)

}  // namespace vantorim::gui
