#pragma once
// TFileList: the ordered list of files on the left explorer side. Filled from
// the explorer's marks, arranged by buttons, keys (Ctrl+Up/Down/Home/End,
// Delete) or by dragging inside the list, or sorted logically; the rename
// panel renames its entries in this order.

#include "core/app/Settings.h"
#include "core/rename/OrderedFileList.h"
#include "gui/common/LangText.h"
#include "gui/common/ToolPanel.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vantorim::rename {

enum TflLayout { flRight, flLeft };

class TFileList : public QWidget, public common::LanguageAware, public gui::ToolPanel, public gui::UsesExplorer {
  Q_OBJECT
public:
  explicit TFileList(QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  // The list takes the marked items as they are; the pane's filter does not apply.
  void setFileExtFilter(const QString&) override {}
  TflLayout ButtonLayout() const { return m_layout; }
  void setButtonLayout(TflLayout value);

  // The full paths in row order: what the rename panel reads.
  const QStringList& entries() const { return m_list.entries(); }

  // The operations of the buttons.
  void addMarked();
  void sortLogically();
  void moveUp();
  void moveDown();
  void moveToTop();
  void moveToBottom();
  void deleteEntry();  // asks first
  void deleteList();

  int currentRow() const;
  void setCurrentRow(int row);

  QListWidget* grid() const { return m_grid; }
  QToolButton* addButton() const { return m_add; }
  QToolButton* sortButton() const { return m_sort; }
  QPushButton* clearButton() const { return m_clear; }
  QPushButton* upButton() const { return m_up; }
  QPushButton* downButton() const { return m_down; }
  QPushButton* deleteButton() const { return m_delete; }

protected:
  void applyLanguage() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void showEntries(int selectRow);
  void moveTo(int row, int to);
  void syncFromGrid();

  rename::OrderedFileList m_list;
  gui::ExplorerInterface* m_explorer = nullptr;
  TflLayout m_layout = flRight;
  bool m_showing = false;  // the rows are being rebuilt from the entries
  QWidget* m_strip;
  QLabel* m_title;
  QToolButton* m_add;
  QToolButton* m_sort;
  QListWidget* m_grid;
  QPushButton* m_clear;
  QPushButton* m_up;
  QPushButton* m_down;
  QPushButton* m_delete;
};

}  // namespace vantorim::rename
