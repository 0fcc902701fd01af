#pragma once
// TFilenamePreview: old and new file names side by side, before anything is renamed.

#include "core/app/Settings.h"
#include "gui/common/ToolPanel.h"
#include "gui/common/LangText.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace vantorim::rename {

class TNameDiffDelegate;

class TFilenamePreview : public QWidget, public common::LanguageAware, public gui::ToolPanel {
  Q_OBJECT
public:
  explicit TFilenamePreview(QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }

  const QStringList& FileNamesOld() const { return m_old; }
  const QStringList& FileNamesNew() const { return m_new; }
  void setFileNamesOld(const QStringList& list) { m_old = list; }
  void setFileNamesNew(const QStringList& list) { m_new = list; }
  // Per row, why its new name cannot be had (empty for a good row); an empty
  // list marks no row. Rows with a reason are coloured and carry it as tooltip.
  void setConflicts(const QStringList& reasons) { m_conflicts = reasons; }
  const QStringList& conflicts() const { return m_conflicts; }
  // Per row, where its new name came from (shown in a third column); an
  // empty list shows two columns.
  void setSources(const QStringList& sources) { m_sources = sources; }
  const QStringList& sources() const { return m_sources; }
  int conflictCount() const { return m_conflictCount; }
  static QColor conflictColor() { return QColor(255, 205, 205); }

  // Shows both lists when their lengths agree; leaves the grid otherwise.
  void Show();
  // Two empty rows and empty lists.
  void Clear();
  // A message of the rules while the preview follows the options: shown in
  // the header in the warning colour, the grid emptied. Show() takes it away.
  void showMessage(const QString& text);
  void clearMessage();
  QString message() const;
  QLabel* messageLabel() const { return m_message; }
  QLabel* titleLabel() const { return m_title; }
  static QColor warningColor() { return QColor(0x9C, 0x1C, 0x00); }
  static QColor warningBackground() { return QColor(0xFF, 0xF4, 0xC8); }

  QTableWidget* grid() const { return m_grid; }
  // Draws both name columns with the changed characters marked.
  TNameDiffDelegate* diffDelegate() const { return m_diff; }
  QSpinBox* columnWidthBox() const { return m_width; }

signals:
  void OnBackBtnClick();

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void setRows(int rows);
  void fitNameColumns();
  void setSourceColumn(bool shown);

  void setHeader();

  QStringList m_old, m_new, m_conflicts, m_sources;
  int m_conflictCount = 0;
  QWidget* m_strip;
  QLabel* m_title;
  QLabel* m_message;
  QSpinBox* m_width;
  QToolButton* m_back;
  QTableWidget* m_grid;
  TNameDiffDelegate* m_diff;
};

}  // namespace vantorim::rename
