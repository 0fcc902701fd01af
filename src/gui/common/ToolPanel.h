#pragma once
// How the main window talks to its tool panels.
//
// Every panel derives from ToolPanel (its widget, its language, the settings)
// and from the capability interfaces of what it can do. The main window finds
// the capabilities with dynamic_cast and enables a command only when the panel
// on the page has it, so a panel without an operation shows a disabled command,
// never a silent one. Capability functions are pure virtual: a panel that claims
// a capability and forgets an operation does not compile.
//
// A panel reports through the PanelSignals its base owns; the main window
// connects to them with typed connections.

#include "core/app/UndoRouting.h"
#include "core/app/Settings.h"

#include <QList>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QWidget>

namespace vantorim::gui {

class ExplorerInterface;
class SearchResultsInterface;

// Every panel the main window holds, by its component name.
enum class PanelId {
  ComputerInfo01,
  FileInfos01,
  FileRename01,
  FileAttributes01,  // files
  FileSorting01,
  FolderRename01,
  FileAttributes02,  // folders
  FolderSeries01,
  FolderStructure01,
  FileDuplicates01,
  FileJpegTester01,
  IconExtraction01,
  FileSearch01,
  FileList01,           // left explorer side, page 1
  FilenamePreview01,    // right side, page 1
  MP3TagAdjustments,    // right side, page 2
  FileViewer01,         // right side, page 3
  FolderStatistic01,    // right side, page 4
};
inline constexpr int kPanelCount = 18;

// What a panel tells the main window. Each panel's base owns one.
class PanelSignals : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  // A run that changes files finished; `event` names what undo would revert.
  void runFinished(vantorim::app::UndoEvent event, bool undoPossible);
  // The panel undid its last run.
  void undone();
  // The preview button was switched.
  void previewToggled(bool on);
  // The ordered file list was switched on or off.
  void fileListToggled(bool on);
  // The MP3 tag page was switched on or off.
  void id3TagsToggled(bool on);
  // The panel's own page changed and wants the explorer lists filtered so.
  void filterWanted(const QString& fileExtFilter);
  // The panel's back button: leave the preview.
  void backClicked();
  // A short hint for the main status bar (empty clears it).
  void hint(const QString& text);
};

// The base of every tool panel.
class ToolPanel {
public:
  virtual ~ToolPanel() = default;
  virtual QWidget* widget() = 0;
  virtual void setLanguage(app::TLanguage language) = 0;
  // The settings after start and after the options dialog; each panel takes
  // what it uses. Panels without settings keep the empty default.
  virtual void applySettings(const app::Settings& settings) { (void)settings; }

  PanelSignals* panelSignals() { return &m_signals; }

  // The operation log folder the settings name (the program's default when empty).
  static QString workingDirectoryOf(const app::Settings& settings);

private:
  PanelSignals m_signals;
};

// ---------------------------------------------------------------- capabilities

// Works on the marked items of an explorer list; the main window points it at
// the list the user last worked in.
class UsesExplorer {
public:
  virtual ~UsesExplorer() = default;
  virtual void setExplorer(ExplorerInterface* list) = 0;
  // The pane's filter handed over before a run from the context menu.
  virtual void setFileExtFilter(const QString& filter) = 0;
};

class RenamesFiles {
public:
  virtual ~RenamesFiles() = default;
  virtual void RenameFiles() = 0;
};

class RenamesFolders {
public:
  virtual ~RenamesFolders() = default;
  virtual void RenameFolders() = 0;
};

class SortsFiles {
public:
  virtual ~SortsFiles() = default;
  virtual void SortFiles() = 0;
  // Whether the panel's current page offers sorting.
  virtual bool canSortNow() const = 0;
};

class ChangesAttributes {
public:
  virtual ~ChangesAttributes() = default;
  virtual void ChangeAttributes() = 0;
};

// Can revert its last run. The main window routes the undo command by the
// event of the run that finished last.
class CanUndo {
public:
  virtual ~CanUndo() = default;
  // The run events whose undo this panel performs.
  virtual QList<app::UndoEvent> undoableRuns() const = 0;
  // Reverts the last run of that kind; raises PanelSignals::undone when done.
  virtual void undoRun(app::UndoEvent event) = 0;
};

// Shows the names a run would give on the preview page.
class HasPreview {
public:
  virtual ~HasPreview() = default;
  virtual void SetPreviewActive(bool on) = 0;
  virtual bool PreviewActive() const = 0;
  virtual void RefreshPreview() = 0;
  // False while the preview lists its own items (a recursive search), so a
  // change of marks need not refresh it.
  virtual bool previewFollowsMarks() const = 0;
};

// Uses the ordered file list on the left and the MP3 tag page on the right,
// and has rename layers (general, functions, MP3, TrueType).
class HasRenameLayers {
public:
  virtual ~HasRenameLayers() = default;
  virtual void SetUseFileList(bool on) = 0;
  virtual bool UseFileList() const = 0;
  virtual void SetID3TagsActive(bool on) = 0;
  virtual bool ID3TagsActive() const = 0;
  // 0 general, 1 functions, 2 MP3, 3 TrueType.
  virtual int LayerPageIndex() const = 0;
  virtual void SetSelectedFile(const QString& path) = 0;
};

// Renames through external renaming libraries; gets the linked ones (file
// names in the user's order) at start and after every change in the options.
class UsesRenamingLibraries {
public:
  virtual ~UsesRenamingLibraries() = default;
  virtual void setRenamingLibraries(const QStringList& names) = 0;
};

// Shows the item the user focused (file info, viewer, folder statistic).
class FollowsFocusedItem {
public:
  virtual ~FollowsFocusedItem() = default;
  // Empty: show nothing.
  virtual void showItem(const QString& path) = 0;
};

// Linked once to the other panels it works with (the rename panels to the
// file list, the preview and the MP3 tag page).
class LinksPanels {
public:
  virtual ~LinksPanels() = default;
  virtual void linkPanel(PanelId id, ToolPanel* panel) = 0;
};

// Fills the search-result list.
class FillsSearchResults {
public:
  virtual ~FillsSearchResults() = default;
  virtual void setSearchResults(SearchResultsInterface* results) = 0;
};

// Has work that must stop when the program closes.
class RunsInBackground {
public:
  virtual ~RunsInBackground() = default;
  virtual void stopWork() = 0;
};

}  // namespace vantorim::gui
