#pragma once
// TFolderRename: renames the marked folders or the whole tree below the shown
// folder with five rules, shows the result in the rename preview and runs on
// the rename plan with its log and undo.

#include "core/folders/FolderRename.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vantorim::rename {
class TFilenamePreview;
}

namespace vantorim::folders_gui {

class TFolderRename : public QWidget,
                      public common::LanguageAware,
                      public gui::ToolPanel,
                      public gui::UsesExplorer,
                      public gui::RenamesFolders,
                      public gui::CanUndo,
                      public gui::HasPreview,
                      public gui::LinksPanels {
  Q_OBJECT
public:
  // More failed folders than this are named in one box: the first ones, the rest counted.
  static constexpr int kNamedFailures = 10;

  explicit TFolderRename(QWidget* parent = nullptr);
  ~TFolderRename() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override;
  void applySettings(const app::Settings& settings) override;
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString&) override {}
  void linkPanel(gui::PanelId id, gui::ToolPanel* panel) override;
  void setFilenamePreview(rename::TFilenamePreview* preview) { m_preview = preview; }

  QString logPath() const { return m_workingDirectory + m_protocolFile; }
  void setWorkingDirectory(const QString& value);
  void setProtocolFile(const QString& value) { m_protocolFile = value; }

  void RenameFolders() override;
  void UndoRename();
  QList<app::UndoEvent> undoableRuns() const override { return {app::UndoEvent::FolderRename}; }
  void undoRun(app::UndoEvent) override { UndoRename(); }
  void RefreshPreview() override;
  void SetPreviewActive(bool value) override;
  bool PreviewActive() const override { return m_previewActive; }
  bool previewFollowsMarks() const override;

  folders::FolderRenameParams params() const;

  struct Controls {
    QGroupBox* modeGroup;
    QStackedWidget* options;
    QLineEdit* searchText;
    QLineEdit* replaceText;
    QLineEdit* insertText;
    QLineEdit* insertPos;
    QGroupBox* insertSideGroup;
    QLineEdit* cutCount;
    QLineEdit* cutPos;
    QGroupBox* cutSideGroup;
    QGroupBox* caseKindGroup;
    QLineEdit* shortenCount;
    QGroupBox* shortenSideGroup;
    QCheckBox* recursive;
    QPushButton* preview;
  };
  const Controls& controls() const { return c; }

signals:
  void OnPreviewClick(bool activated);
  void OnRename(bool undoPossible);
  void OnUndo();

protected:
  void applyLanguage() override;

private:
  void build();
  void previewClicked();
  // Gathers and applies the rule; false (after telling why, unless quiet) when nothing is to be done.
  bool buildList(folders::FolderRenameList& list, bool quiet);
  void inform(const QString& text);

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  Controls c{};
  gui::ExplorerInterface* m_explorer = nullptr;
  rename::TFilenamePreview* m_preview = nullptr;
  QString m_workingDirectory;
  QString m_protocolFile = QStringLiteral("Protokoll.txt");
  bool m_previewActive = false;
  bool m_busy = false;
};

}  // namespace vantorim::folders_gui
