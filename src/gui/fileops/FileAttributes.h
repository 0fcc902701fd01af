#pragma once
// TFileAttributes: the attributes panel for files or for folders. Changes the
// attributes and the three time stamps of the marked items (or of every item
// below the list's folder), part by part with steps per item, and undoes the
// last run.

#include "core/app/Settings.h"
#include "core/fileops/AttributeRun.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace vantorim::common {
class TUpDownLong;
class WorkerRun;
}  // namespace vantorim::common

namespace vantorim::fileops {

enum TUseAttrFor { uafFiles = 0, uafFolders = 1 };

class TFileAttributes : public QWidget,
                        public common::LanguageAware,
                        public gui::ToolPanel,
                        public gui::UsesExplorer,
                        public gui::ChangesAttributes,
                        public gui::CanUndo {
  Q_OBJECT
public:
  explicit TFileAttributes(QWidget* parent = nullptr, TUseAttrFor use = uafFiles);
  ~TFileAttributes() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void applySettings(const app::Settings& settings) override;
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString&) override {}

  TUseAttrFor UseAttributesFor() const { return m_use; }
  void setUseAttributesFor(TUseAttrFor value);
  app::TDateFormat DateFormat() const { return m_dateFormat; }
  void setDateFormat(app::TDateFormat value);
  app::TTimeFormat TimeFormat() const { return m_timeFormat; }
  void setTimeFormat(app::TTimeFormat value);
  void setWorkingDirectory(const QString& value);
  QString logPath() const { return m_workingDirectory + m_protocolFile; }

  void ChangeAttributes() override;
  void UndoAttributes();
  QList<app::UndoEvent> undoableRuns() const override;
  void undoRun(app::UndoEvent event) override;

  // What the controls say, as run settings.
  AttributeSettings settings() const;

  // The grid's cells by row (0 created, 1 last write, 2 last access) and
  // column (0 day, 1 month, 2 year, 3 hour, 4 minute, 5 second).
  struct GridCell {
    QWidget* row = nullptr;
    common::TUpDownLong* upDown = nullptr;
    QCheckBox* check = nullptr;
  };
  struct Controls {
    QGroupBox* modeGroup;
    QCheckBox* recursive;
    QLabel* attributeHeading;
    QCheckBox* readOnly;
    QCheckBox* archive;
    QCheckBox* hidden;
    QCheckBox* system;
    QStackedWidget* pages;
    QToolButton* toIncrement;
    QToolButton* toDateTime;
    QLabel* dateHeading;
    QLabel* timeHeading;
    GridCell cells[3][6];
    QComboBox* ampm[2];
    GridCell steps[2][3];  // hours, minutes, seconds
  };
  const Controls& controls() const { return c; }
  int mode() const;
  void setMode(int index);

signals:
  // After every run past the question; `undoPossible` is false when the record could not be written.
  void OnAttributesChanged(bool undoPossible);
  void OnUndo();

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void build();
  QWidget* buildDateTimePage();
  QWidget* buildIncrementPage();
  void placeGridColumns();
  void applyLayout();
  QStringList collectItems();
  void tellOutcome(const QList<common::ItemFailure>& failures, const QStringList& notices, const char* heading);

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  Controls c{};
  QGridLayout* m_grid = nullptr;
  QScrollArea* m_scroll = nullptr;
  QWidget* m_dateTimePage = nullptr;
  QWidget* m_incrementBlock = nullptr;
  QWidget* m_incrementPage = nullptr;
  bool m_wide = false;
  bool m_busy = false;
  TUseAttrFor m_use;
  app::TDateFormat m_dateFormat = app::dfDDMMYYYY;
  app::TTimeFormat m_timeFormat = app::tf24Hours;
  QString m_workingDirectory;
  QString m_protocolFile = QStringLiteral("Protokoll.txt");
  gui::ExplorerInterface* m_explorer = nullptr;
};

}  // namespace vantorim::fileops
