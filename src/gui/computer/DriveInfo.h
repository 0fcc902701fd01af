#pragma once
// The narrow gauge of one drive: fill level in per cent coloured by two
// thresholds, a bar of the used space, the drive icon and its name. It reads
// the drive and pushes the figures into its detail card.

#include "core/computer/DriveFigures.h"
#include "gui/common/LangText.h"
#include "gui/computer/Thresholds.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace vantorim::common {
class TShellImages;
class TSimpleProgressBar;
}  // namespace vantorim::common

namespace vantorim::computer_gui {

class TDriveDetail;

class TDriveInfo : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  explicit TDriveInfo(QWidget* parent = nullptr);

  // The drive by its mount point; the gauge refreshes when it changes.
  const QString& driveName() const { return m_root; }
  void setDriveName(const QString& root);
  TDriveDetail* driveDetail() const { return m_detail; }
  void setDriveDetail(TDriveDetail* detail);
  void setShellImages(common::TShellImages* images);

  double schwellenwertMin() const { return m_thresholds.minimum(); }
  double schwellenwertMax() const { return m_thresholds.maximum(); }
  // A value that would cross the other threshold is refused with a message; true when taken.
  bool setSchwellenwertMin(double value);
  bool setSchwellenwertMax(double value);

  // Reads the drive and updates gauge and card.
  void refresh();
  // Takes figures read elsewhere (the panel reads all drives in one go).
  void showDisk(const computer::DiskInfo& info);

  const computer::DiskInfo& diskInfo() const { return m_info; }
  double level() const { return m_level; }
  computer::LevelColor levelColor() const;
  QString levelText() const;
  QColor levelBackground() const;
  const common::TSimpleProgressBar* bar() const { return m_bar; }

Q_SIGNALS:
  // The level box, the icon or the name was clicked.
  void clicked(TDriveInfo* gauge);

protected:
  void applyLanguage() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void showName();
  void showLevelColour();
  void pushToDetail();

  QLabel* m_levelBox;
  common::TSimpleProgressBar* m_bar;
  QLabel* m_iconBox;
  QLabel* m_nameBox;
  QPointer<TDriveDetail> m_detail;
  QPointer<common::TShellImages> m_images;
  QString m_root;
  computer::DiskInfo m_info;
  double m_level = 0;
  Thresholds m_thresholds;
};

}  // namespace vantorim::computer_gui
