#pragma once
// TFileRename: the rename panel. Gathers the files, maps its option pages to
// the general-layer rules, shows the preview and runs renames with undo.

#include "core/app/Settings.h"
#include "core/rename/GeneralRules.h"
#include "core/rename/RenameRecipe.h"
#include "core/rename/RenameMessages.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"
#include "gui/rename/MP3TagAdjustments.h"
#include "gui/rename/RenameControls.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace vantorim::common {
class TBalloonHint;
class TUpDownLong;
}  // namespace vantorim::common

namespace vantorim::common {
class WorkerRun;
}

namespace vantorim::rename {

class TFilenamePreview;
class TFunctionsLayer;
class TGeneralLayer;
class TMp3Layer;
struct RunRequest;
class TTtfLayer;
class TLibraryPage;

enum TRenameLayer { rlGeneral = 0x1, rlFunctions = 0x2, rlTTF = 0x4, rlMP3 = 0x8 };
using TSetRenameLayers = unsigned;
inline constexpr TSetRenameLayers kAllRenameLayers = rlGeneral | rlFunctions | rlTTF | rlMP3;


class TFileRename : public QWidget,
                    public common::LanguageAware,
                    public gui::ToolPanel,
                    public gui::UsesExplorer,
                    public gui::RenamesFiles,
                    public gui::SortsFiles,
                    public gui::CanUndo,
                    public gui::HasPreview,
                    public gui::HasRenameLayers,
                    public gui::LinksPanels,
                    public gui::UsesRenamingLibraries {
  Q_OBJECT
public:
  explicit TFileRename(QWidget* parent = nullptr);
  ~TFileRename() override;

  // The main window's view of the panel
  QWidget* widget() override { return this; }
  void linkPanel(gui::PanelId id, gui::ToolPanel* panel) override;

  // Properties
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void applySettings(const app::Settings& settings) override;
  const QString& WorkingDirectory() const { return m_workingDirectory; }
  void setWorkingDirectory(const QString& value);
  const QString& ProtocolFile() const { return m_protocolFile; }
  void setProtocolFile(const QString& value) { m_protocolFile = value; }
  QString logPath() const { return m_workingDirectory + m_protocolFile; }
  int StartConst() const { return m_startConst; }
  void setStartConst(int value) { m_startConst = value; }
  DateFormat dateFormat() const { return m_dateFormat; }
  void setDateFormat(DateFormat value) { m_dateFormat = value; }
  void setDateFormat(app::TDateFormat value) {
    m_dateFormat = value == app::dfMMDDYYYY ? DateFormat::MMDDYYYY : DateFormat::DDMMYYYY;
  }
  const QString& FileExtFilter() const { return m_fileExtFilter; }
  void setFileExtFilter(const QString& value) override;
  const QStringList& filePatterns() const { return m_patterns; }
  void setAdditionalFileExt(const QStringList& value);
  void setDllList(const QStringList& value);
  void setRenamingLibraries(const QStringList& names) override { setDllList(names); }
  bool LogicalSorting() const { return m_logicalSortingOffered; }
  void setLogicalSorting(bool value);
  TSetRenameLayers RenameLayers() const { return m_layers; }
  void setRenameLayers(TSetRenameLayers value);
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  // The ordered file list (its entries, full paths); empty function: none attached.
  void setFileList(std::function<QStringList()> entries) { m_fileList = std::move(entries); }
  void setFilenamePreview(TFilenamePreview* preview) { m_preview = preview; }
  void setTagAdjustments(TMP3TagAdjustments* page) { m_tagAdjustments = page; }

  // Operations
  void RenameFiles() override;
  void UndoRename();
  // MP3 layer: the files into one folder per artist (moved or copied), and back.
  void SortFiles() override;
  bool canSortNow() const override { return m_layer == 2; }
  void UndoSort();
  // MP3 layer: the tags of the gathered files as the tag settings page says.
  void WriteTags();
  QList<app::UndoEvent> undoableRuns() const override;
  void undoRun(app::UndoEvent event) override;
  void RefreshPreview() override;
  void SetPreviewActive(bool value) override;
  bool PreviewActive() const override { return m_previewActive; }
  void SetUseFileList(bool value) override;
  bool UseFileList() const override { return m_useFileList; }
  void SetID3TagsActive(bool value) override;
  bool ID3TagsActive() const override { return m_id3Active; }
  void SetSelectedFile(const QString& path) override;
  int LayerPageIndex() const override { return m_layer; }
  bool RecursiveSearch() const;
  bool previewFollowsMarks() const override { return !RecursiveSearch(); }
  const QString& selectedFile() const { return m_selectedFile; }

  // State for the main window and tests
  int mode() const;
  void setMode(int mode);
  int currentLayer() const { return m_layer; }
  void setCurrentLayer(int layer);
  // The run or undo under way (null when idle): its progress dialog and cancel.
  common::WorkerRun* runUnderWay() const { return m_worker; }
  std::int64_t lastNumber() const { return m_ruleState.lastNumber; }
  // The values of the option pages as rule parameters.
  GeneralParams params() const;
  Placement placement() const;

  // Controls, by their role (tests and the main window use them)
  using Controls = TRenameControls;

  const Controls& controls() const { return c; }
  TFunctionsLayer* functionsLayer() const { return m_functionsLayer; }
  TMp3Layer* mp3Layer() const { return m_mp3Layer; }
  TTtfLayer* ttfLayer() const { return m_ttfLayer; }
  TLibraryPage* libraryPage() const { return m_libraryPage; }
  bool wideLayout() const { return m_wide; }
  common::TBalloonHint* balloonTip() const { return m_balloon; }

  // The checked item of a radio group built by this panel; setRadio checks one.
  static int radioIndex(const QGroupBox* group);
  static void setRadio(QGroupBox* group, int index);

signals:
  void OnPageControlChange(const QString& fileExtFilter);
  void OnPreviewClick(bool activated);
  void OnUseFileListClick(bool activated);
  void OnID3TagsClick(bool activated);
  void OnRename(bool undoPossible);
  void OnSort(bool undoPossible);
  void OnUndo();

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void build();
  QWidget* buildCommonStrip();
  void modeChanged(int mode);
  void layerChanged(int layer);
  void recursiveClicked();
  void useFileListClicked();
  void previewClicked();
  void chooseTargetDirectory();
  void applyLayout();
  // Gathers the files and builds the new names for `place`; false when a
  // message or abort ended it.
  bool buildNames(NameLists& lists, bool& cleared, const Placement& place);
  // Gathers the files only (marked, walked or from the file list).
  bool gather(NameLists& lists, bool& cleared);
  // The gathered files of a tag write or an artist sort; empty (after telling
  // why) when there are none.
  QStringList gatherForTags();
  // How the layer on show makes names, from its options.
  RenameRecipe recipe(const Placement& place) const;
  // Tells what building the names had to say; false when it ended the operation.
  bool reportNames(const RecipeOutcome& outcome);
  // The clock corrections typed one a line; false (after telling which line)
  // when one cannot be read.
  bool takenCorrections(QList<TimeCorrection>& out);
  void refreshPreviewOnce();
  // The run of built names; the MP3 layer makes equal names unique.
  RunRequest runRequest(const NameLists& lists, const Placement& place) const;
  // Tells the user: a message box, or while the preview follows the options
  // (a live refresh) the first message of the refresh, kept for its header.
  void inform(Message message, const QString& arg = {});
  // The same for a text of its own (functions layer, renaming library).
  void informText(const QString& text, common::TMsgDlgType type);
  QString msg(Message message, const QString& arg = {}) const;

  Controls c{};
  TFunctionsLayer* m_functionsLayer = nullptr;
  TMp3Layer* m_mp3Layer = nullptr;
  TTtfLayer* m_ttfLayer = nullptr;
  TLibraryPage* m_libraryPage = nullptr;
  QWidget* m_strip = nullptr;
  TGeneralLayer* m_general = nullptr;
  common::TBalloonHint* m_balloon = nullptr;
  QPointer<TFilenamePreview> m_preview;
  QPointer<TMP3TagAdjustments> m_tagAdjustments;
  gui::ExplorerInterface* m_explorer = nullptr;
  std::function<QStringList()> m_fileList;

  QString m_workingDirectory = QStringLiteral("/tmp/");
  QString m_protocolFile = QStringLiteral("Protokoll.txt");
  int m_startConst = 0;
  DateFormat m_dateFormat = DateFormat::DDMMYYYY;
  QString m_fileExtFilter = QStringLiteral("*.*");
  QStringList m_patterns{QStringLiteral("*.*")};
  QStringList m_additionalExt;
  QStringList m_dllList;
  bool m_logicalSortingOffered = false;
  TSetRenameLayers m_layers = kAllRenameLayers;
  QString m_selectedFile;
  int m_layer = 0;
  bool m_previewActive = false;
  bool m_useFileList = false;
  bool m_recursive = false;
  bool m_id3Active = false;
  bool m_wide = false;
  bool m_refreshing = false;  // a preview refresh is under way (or held back)
  bool m_busy = false;        // a run or an undo is under way
  bool m_readingNames = false;  // tags or fonts are read off the UI thread
  bool m_refreshAgain = false;  // a refresh was asked for meanwhile
  bool m_planning = false;      // a refresh's plan is made off the UI thread
  // From this many names the preview's plan is made off the UI thread.
  static constexpr qsizetype kPlanOffUiThreadFrom = 2000;
  bool m_liveRefresh = false;  // messages go to the preview's header, not to boxes
  QString m_liveText;  // the first message of a live refresh, shown in the preview header
  common::TMsgDlgType m_liveType = common::mtInformation;
  common::WorkerRun* m_worker = nullptr;  // the run under way, for its progress and cancel
  RuleState m_ruleState;
  QList<NameSource> m_takenSources;  // of the last names built in the taken-date mode
  // Re-captions every control from its English source text (run by applyLanguage).
  common::CaptionTable m_captions;
  common::PanelKit m_kit;
};

}  // namespace vantorim::rename
