// The tool panels that exist. Add one line per panel:
//   registry.add(PanelId::FileRename01, [](QWidget* p) { return new TFileRename(p); });
// with the panel's header included above.

#include "gui/app/ToolPanelRegistry.h"
#include "gui/fileops/FileAttributes.h"
#include "gui/fileops/FileSorting.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"

namespace vantorim::gui {

void registerToolPanels(ToolPanelRegistry& registry) {
  registry.add(PanelId::FileRename01, [](QWidget* p) { return new rename::TFileRename(p); });
  registry.add(PanelId::FileAttributes01,
               [](QWidget* p) { return new fileops::TFileAttributes(p, fileops::uafFiles); });
  registry.add(PanelId::FileAttributes02,
               [](QWidget* p) { return new fileops::TFileAttributes(p, fileops::uafFolders); });
  registry.add(PanelId::FileSorting01, [](QWidget* p) { return new fileops::TFileSorting(p); });
  registry.add(PanelId::FilenamePreview01, [](QWidget* p) { return new rename::TFilenamePreview(p); });
}

}  // namespace vantorim::gui
