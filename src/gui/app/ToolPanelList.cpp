// The tool panels that exist. Add one line per panel:
//   registry.add(PanelId::FileRename01, [](QWidget* p) { return new TFileRename(p); });
// with the panel's header included above.

#include "gui/app/ToolPanelRegistry.h"
#include "gui/computer/ComputerInfo.h"
#include "gui/fileinfo/FileInfos.h"
#include "gui/fileops/FileAttributes.h"
#include "gui/fileops/FileSortingPanel.h"
#include "gui/folders/FolderRenamePanel.h"
#include "gui/folders/FolderSeriesPanel.h"
#include "gui/folders/FolderStatistic.h"
#include "gui/folders/FolderStructurePanel.h"
#include "gui/garbage/FileDuplicates.h"
#include "gui/garbage/FileJpegTester.h"
#include "gui/rename/FileList.h"
#include "gui/rename/FileRename.h"
#include "gui/rename/FilenamePreview.h"
#include "gui/rename/MP3TagAdjustments.h"
#include "gui/search/FileSearch.h"
#include "gui/search/IconExtraction.h"
#include "gui/viewer/FileViewer.h"

namespace vantorim::gui {

// Fills one factory slot per panel id. add() overwrites its slot, so a second line for the same id
// replaces the first, and ids with no line keep an empty factory. Each lambda hands its parent to
// the panel it creates. The lambdas capture nothing and run only when the main window asks the
// registry for a panel.
void registerToolPanels(ToolPanelRegistry& registry) {
  registry.add(PanelId::ComputerInfo01, [](QWidget* p) { return new computer_gui::TComputerInfo(p); });
  registry.add(PanelId::FileInfos01, [](QWidget* p) { return new fileinfo::TFileInfos(p); });
  registry.add(PanelId::FileRename01, [](QWidget* p) { return new rename::TFileRename(p); });
  registry.add(PanelId::FileDuplicates01, [](QWidget* p) { return new garbage::gui::TFileDuplicates(p); });
  registry.add(PanelId::FileJpegTester01, [](QWidget* p) { return new garbage::gui::TFileJpegTester(p); });
  registry.add(PanelId::FileList01, [](QWidget* p) { return new rename::TFileList(p); });
  // One panel class serves two ids; the second constructor argument decides whether it works on
  // files (uafFiles) or folders (uafFolders).
  registry.add(PanelId::FileAttributes01,
               [](QWidget* p) { return new fileops::TFileAttributes(p, fileops::uafFiles); });
  registry.add(PanelId::FileAttributes02,
               [](QWidget* p) { return new fileops::TFileAttributes(p, fileops::uafFolders); });
  registry.add(PanelId::FolderRename01, [](QWidget* p) { return new folders_gui::TFolderRename(p); });
  registry.add(PanelId::FolderSeries01, [](QWidget* p) { return new folders_gui::TFolderSeries(p); });
  registry.add(PanelId::FolderStructure01, [](QWidget* p) { return new folders_gui::TFolderStructure(p); });
  // This panel needs a setting after construction, so its lambda has a body that configures the
  // panel before returning it.
  registry.add(PanelId::FolderStatistic01, [](QWidget* p) {
    auto* panel = new folders_gui::TFolderStatistic(p);
    panel->setTortenFarbe(2);  // the main window shows blues
    return panel;
  });
  registry.add(PanelId::FileSorting01, [](QWidget* p) { return new fileops::TFileSorting(p); });
  registry.add(PanelId::FilenamePreview01, [](QWidget* p) { return new rename::TFilenamePreview(p); });
  registry.add(PanelId::FileSearch01, [](QWidget* p) { return new search::TFileSearch(p); });
  registry.add(PanelId::IconExtraction01, [](QWidget* p) { return new search::TIconExtraction(p); });
  registry.add(PanelId::MP3TagAdjustments, [](QWidget* p) { return new rename::TMP3TagAdjustments(p); });
  registry.add(PanelId::FileViewer01, [](QWidget* p) { return new viewer::TFileViewer(p); });
}

}  // namespace vantorim::gui
