#pragma once
// One logging category per window area, "vantorim.gui.<area>": what a panel
// could not load, show or hand to the engine, with the system's own text, once
// per failure. The engines below log to their core areas
// (core/common/LogCategories.h); the user's messages stay those of the panel.

#include <QLoggingCategory>

namespace vantorim::gui {

Q_DECLARE_LOGGING_CATEGORY(lcGuiApp)       // vantorim.gui.app: main window, dialogs, settings
Q_DECLARE_LOGGING_CATEGORY(lcGuiCommon)    // vantorim.gui.common: panel kit, worker runs
Q_DECLARE_LOGGING_CATEGORY(lcGuiComputer)  // vantorim.gui.computer
Q_DECLARE_LOGGING_CATEGORY(lcGuiExplorer)  // vantorim.gui.explorer: lists, tree, thumbnails
Q_DECLARE_LOGGING_CATEGORY(lcGuiFileinfo)  // vantorim.gui.fileinfo
Q_DECLARE_LOGGING_CATEGORY(lcGuiFileops)   // vantorim.gui.fileops
Q_DECLARE_LOGGING_CATEGORY(lcGuiFolders)   // vantorim.gui.folders
Q_DECLARE_LOGGING_CATEGORY(lcGuiGarbage)   // vantorim.gui.garbage
Q_DECLARE_LOGGING_CATEGORY(lcGuiRename)    // vantorim.gui.rename
Q_DECLARE_LOGGING_CATEGORY(lcGuiSearch)    // vantorim.gui.search
Q_DECLARE_LOGGING_CATEGORY(lcGuiViewer)    // vantorim.gui.viewer

}  // namespace vantorim::gui
