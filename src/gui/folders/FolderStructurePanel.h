#pragma once
// TFolderStructure: puts together a tree of folder names (read from a folder,
// typed in, renamed, removed), keeps it in folder-tree files (".ord") in the
// working directory, and creates the tree of empty folders below a target.

#include "core/formats/FolderTree.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QAction;
class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantorim::common {
class WorkerRun;
}

namespace vantorim::folders_gui {

class TFolderStructure : public QWidget,
                         public common::LanguageAware,
                         public gui::ToolPanel,
                         public gui::UsesExplorer {
  Q_OBJECT
public:
  explicit TFolderStructure(QWidget* parent = nullptr);
  ~TFolderStructure() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void applySettings(const app::Settings& settings) override;
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString&) override {}

  QString workingDirectory() const { return m_workingDirectory; }
  void setWorkingDirectory(const QString& value);

  // The commands of the buttons and the tree's context menu.
  void ReadFolderTree();
  void AddFolderNode();
  void RemoveFolderNode();
  void RenameFolderNode();
  void DeselectFolderNode();
  void ClearFolderTree();
  void SaveStructureFile();
  void LoadStructureFile();
  void CreateStructure();
  // Refills the list of folder-tree files from the working directory.
  void LoadTreeList();
  // The creation under way (its Abort cancels it), null between runs.
  common::WorkerRun* runUnderWay() const { return m_worker; }

  const formats::FolderTree& tree() const { return m_tree; }
  // Selects the node with this path ('/' between names); false when there is none.
  bool selectPath(const QString& path);

  struct Controls {
    QTreeWidget* tree;
    QPushButton* readTree;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* rename;
    QPushButton* deselect;
    QPushButton* clearAll;
    QLineEdit* fileName;
    QPushButton* save;
    QComboBox* fileList;
    QPushButton* load;
    QPushButton* create;
    QLineEdit* target;
    QLabel* report;  // what the last creation did
    QList<QAction*> menu;
  };
  const Controls& controls() const { return c; }

protected:
  void applyLanguage() override;

private:
  void build();
  // Shows the whole core tree again, keeping open nodes open and `select`
  // selected: after a load, a read or clearing. A change of one node updates
  // only its branch (below), which stays quick in a tree of 100 000 nodes.
  void showTree(const formats::FolderNode* select);
  QTreeWidgetItem* newItem(formats::FolderNode* node, const QIcon& icon);
  // Puts `item` (of a node added or renamed) below `parentItem` (top level when
  // null) where its node now stands among its siblings.
  void placeItem(QTreeWidgetItem* parentItem, QTreeWidgetItem* item);
  // Makes `item` current and selected, its ancestors open; null: nothing selected.
  void selectItem(QTreeWidgetItem* item);
  QTreeWidgetItem* selectedItem() const;
  // A tree loaded from a file keeps the order of its lines until its first
  // change sorts it whole; true when that moved any folder (the view is then
  // shown anew).
  bool sortLoadedTree();
  formats::FolderNode* selectedNode() const;
  // Asks for a name until it is free among the children of `parent` or the user cancels.
  bool askName(const char* caption, const char* prompt, const formats::FolderNode& parent,
               const formats::FolderNode* renamed, QString& name);
  void inform(const QString& text);

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  Controls c{};
  formats::FolderTree m_tree;
  QHash<const QTreeWidgetItem*, formats::FolderNode*> m_nodeOf;
  QSet<const formats::FolderNode*> m_open;  // nodes shown expanded
  QString m_workingDirectory;
  bool m_busy = false;
  common::WorkerRun* m_worker = nullptr;
  gui::ExplorerInterface* m_explorer = nullptr;
};

}  // namespace vantorim::folders_gui
