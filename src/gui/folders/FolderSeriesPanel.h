#pragma once
// TFolderSeries: creates a run of numbered folders (base + number + suffix) in
// the target folder or the explorer list's current folder.

#include "core/folders/FolderSeries.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantorim::common {
class TUpDownLong;
class WorkerRun;
}

namespace vantorim::folders_gui {

class TFolderSeries : public QWidget,
                      public common::LanguageAware,
                      public gui::ToolPanel,
                      public gui::UsesExplorer {
  Q_OBJECT
public:
  explicit TFolderSeries(QWidget* parent = nullptr);
  ~TFolderSeries() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString&) override {}

  // The button's action; does nothing without an explorer list.
  void CreateSeries();
  // What the fields say; false when a number field does not hold a number.
  bool request(folders::FolderSeriesRequest& out) const;
  QString previewText() const;
  // The creation under way (its Abort cancels it), null between runs.
  common::WorkerRun* runUnderWay() const { return m_worker; }

  struct Controls {
    QLineEdit* base;
    QLineEdit* suffix;
    QLineEdit* start;
    QLineEdit* end;
    common::TUpDownLong* startUpDown;
    common::TUpDownLong* endUpDown;
    QCheckBox* pad;
    QPushButton* create;
    QLabel* preview;
    QLineEdit* target;
  };
  const Controls& controls() const { return c; }

protected:
  void applyLanguage() override;

private:
  void build();
  void updatePreview();
  void startChanged();

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  Controls c{};
  bool m_busy = false;
  common::WorkerRun* m_worker = nullptr;
  gui::ExplorerInterface* m_explorer = nullptr;
};

}  // namespace vantorim::folders_gui
