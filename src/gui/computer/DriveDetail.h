#pragma once
// The detail card of one drive: volume name, serial, total and free size, file
// system and block geometry, over a silver-to-white gradient.

#include "gui/common/LangText.h"
#include "gui/computer/CaptionRow.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>

class QGridLayout;
class QLabel;

namespace vantorim::computer_gui {

class TDriveDetail : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  explicit TDriveDetail(QWidget* parent = nullptr);

  void setSmallIcon(const QPixmap& icon);
  void setDrive(const QString& root);
  void setVolumeName(const QString& value);
  void setSerialText(const QString& value);
  void setFileSystem(const QString& value);
  void setTotalBytes(std::int64_t value);
  void setFreeBytes(std::int64_t value);
  void setTotalClusters(std::uint64_t value);
  void setFreeClusters(std::uint64_t value);
  void setSectorsPerCluster(std::uint64_t value);
  void setBytesPerSector(std::uint64_t value);

  // What the card shows, for tests.
  QString driveText() const;
  QString volumeNameText() const;
  QString totalText() const;
  QString freeText() const;
  QString fileSystemText() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void applyLanguage() override;

private:
  using Row = CaptionRow;
  void setNumber(QLabel* label, std::uint64_t& last, std::uint64_t value, bool& known);

  QLabel* m_icon;
  QLabel* m_drive;
  Row m_name, m_serial, m_fileSystem, m_clusters, m_freeClusters, m_sectors, m_bytes;
  QLabel* m_totalHeader;
  QLabel* m_freeHeader;
  QLabel* m_total;
  QLabel* m_free;

  // Last values; a field is set again only when its value changed.
  QString m_root, m_volumeName, m_serialText, m_fileSystemName;
  std::int64_t m_totalBytes = -1, m_freeBytes = -1;
  std::uint64_t m_totalClusters = 0, m_freeClusterCount = 0, m_sectorsPerCluster = 0, m_bytesPerSector = 0;
  bool m_clustersKnown = false, m_freeKnown = false, m_sectorsKnown = false, m_bytesKnown = false;
};

}  // namespace vantorim::computer_gui
