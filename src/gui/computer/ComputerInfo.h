#pragma once
// The computer information page: a strip of drive gauges and a notebook with
// the drive cards, the capacity chart of the fixed drives, the system
// information and the file-type statistic of every fixed drive.

#include "core/common/ScanMemory.h"
#include "core/computer/DriveList.h"
#include "gui/common/LangText.h"
#include "gui/common/ToolPanel.h"
#include "gui/computer/Thresholds.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QButtonGroup;
class QChart;
class QChartView;
class QHBoxLayout;
class QMenu;
class QAction;
class QPieSeries;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace vantorim::platform {
class MountTableWatch;
}
namespace vantorim::common {
class TShellImages;
}

namespace vantorim::computer_gui {

class TDriveDetail;
class TDriveInfo;
class TFileStatistic;
class TSystemInfos;

enum TGraphicAlignment { gaRight = 0, gaLeft = 1 };

class TComputerInfo : public QWidget,
                      public common::LanguageAware,
                      public gui::ToolPanel,
                      public gui::RunsInBackground {
  Q_OBJECT
public:
  // `systemRoot` stands for "/" for the system information (tests feed fake files).
  explicit TComputerInfo(QWidget* parent = nullptr, const QString& systemRoot = {});
  ~TComputerInfo() override;

  // ToolPanel
  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  // Stops every file-type statistic at once (the program closes).
  void StopStatistics();
  void stopWork() override { StopStatistics(); }

  TGraphicAlignment graphicAlignment() const { return m_alignment; }
  void setGraphicAlignment(TGraphicAlignment value);
  double tresholdMin() const { return m_thresholds.minimum(); }
  double tresholdMax() const { return m_thresholds.maximum(); }
  bool setTresholdMin(double value);
  bool setTresholdMax(double value);

  // The chosen media types; changing them shows and hides gauges and cards.
  const computer::MediaTypeSet& mediaTypes() const { return m_mediaTypes; }
  void setMediaTypes(const computer::MediaTypeSet& set);

  // Reads every drive again and redraws the capacity chart.
  void refreshCapacity();
  // The same with the drives read on a pool thread; the timer uses it.
  void refreshCapacityInBackground();
  // Reads the drive list again (a volume mounted or unmounted).
  void rebuildDrives();

  // Parts, for tests and screenshots.
  QTabWidget* notebook() const { return m_tabs; }
  QTabWidget* filesNotebook() const { return m_filesTabs; }
  QTabBar* driveTabs() const { return m_driveTabs; }
  QTableWidget* table() const { return m_table; }
  QPieSeries* occupationPie() const { return m_occupationPie; }
  QPushButton* updateButton() const { return m_update; }
  QCheckBox* grownOnlyBox() const { return m_grownOnly; }
  QLabel* sinceLabel() const { return m_sinceLabel; }
  QMenu* mediaMenu() const { return m_menu; }
  QChart* capacityChart() const { return m_capacityChart; }
  const QList<TDriveInfo*>& gauges() const { return m_gauges; }
  QList<TDriveInfo*> visibleGauges() const;
  const QList<TFileStatistic*>& statistics() const { return m_statistics; }
  TSystemInfos* systemInfos() const { return m_system; }
  QAbstractButton* capacityButton(int index) const;
  // Starts the statistics as opening the files tab does.
  void startStatistics();

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  enum class CapacityView { System = 0, Free = 1, Used = 2 };
  void buildDriveTab();
  void buildCapacityTab();
  void buildFilesTab();
  void buildMenu();
  void applyMediaTypes();
  void updateStripWidth();
  void showCapacity();
  void showVolumes(const QList<platform::VolumeInfo>& volumes);
  void outerTabChanged(int index);
  void driveTabClicked(int index);
  void statisticReady(TFileStatistic* statistic);
  void runNextQueued();
  void updateClicked();
  void fillFrom(const TFileStatistic* statistic);
  void showSince(const TFileStatistic* statistic);
  QString deltaTip(const TFileStatistic* statistic, const std::optional<common::ScanDelta>& delta) const;
  void emptyView();
  TFileStatistic* statisticOfTab(int index) const;
  void gaugeClicked(TDriveInfo* gauge);

  computer::MediaTypeSet m_mediaTypes;
  TGraphicAlignment m_alignment = gaLeft;
  Thresholds m_thresholds;
  bool m_constructing = true;
  QString m_systemRoot;

  QHBoxLayout* m_main;
  QScrollArea* m_strip;
  QWidget* m_stripInner;
  QHBoxLayout* m_stripLayout;
  QTabWidget* m_tabs;
  QScrollArea* m_detailBox;
  QVBoxLayout* m_detailLayout;
  QChartView* m_capacityView;
  QChart* m_capacityChart;
  QButtonGroup* m_capacityButtons;
  CapacityView m_capacityMode = CapacityView::System;
  TSystemInfos* m_system;
  QWidget* m_filesPage;
  QTabWidget* m_filesTabs;
  QTableWidget* m_table;
  QChartView* m_occupationView;
  QChart* m_occupationChart;
  QPieSeries* m_occupationPie;
  QPushButton* m_update;
  QLabel* m_sinceLabel;
  QCheckBox* m_grownOnly;
  QPointer<const TFileStatistic> m_shown;  // the statistic the table shows
  QTabBar* m_driveTabs;
  QMenu* m_menu;
  QList<QAction*> m_mediaActions;

  QList<TDriveInfo*> m_gauges;
  QList<TDriveDetail*> m_details;
  QList<TFileStatistic*> m_statistics;  // one per fixed drive, in mount-point order
  QList<QPointer<TFileStatistic>> m_queue;  // statistics waiting for their first run
  common::TShellImages* m_images;
  platform::MountTableWatch* m_mounts;
  QTimer* m_mountDelay;
  QTimer* m_refresh;
  bool m_capacityReading = false;
};

}  // namespace vantorim::computer_gui
