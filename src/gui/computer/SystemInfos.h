#pragma once
// The system information: processor usage and memory sampled once a second on
// a worker thread, the operating system's identification and the processor.

#include "core/platform/SystemData.h"
#include "gui/common/LangText.h"
#include "gui/computer/CaptionRow.h"

#include <QThread>
#include <QWidget>

#include <optional>

class QGroupBox;
class QGridLayout;
class QLabel;
class QTabWidget;

namespace vantorim::common {
class TSimpleProgressBar;
}

namespace vantorim::computer_gui {

// Reads /proc once a second and hands the figures to the UI thread through
// queued signals; ends within a tenth of a second when asked to.
class SystemSampler : public QThread {
  Q_OBJECT
public:
  explicit SystemSampler(QString systemRoot, int intervalMs = 1000, QObject* parent = nullptr);

Q_SIGNALS:
  void processorRead(double megahertz, bool mmx);
  // usage < 0: no usage yet (the first sample only sets the reference values).
  void sampled(double usage, const vantorim::platform::MemoryStatus& memory);

protected:
  void run() override;

private:
  QString m_root;
  int m_interval;
};

class TSystemInfos : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  // `systemRoot` stands for "/" (tests give a folder of fake system files).
  explicit TSystemInfos(QWidget* parent = nullptr, const QString& systemRoot = {}, int intervalMs = 1000);
  ~TSystemInfos() override;

  // Shows a new processor usage (UI thread).
  void showUsage(double usage);
  // Shows a new memory status (UI thread).
  void showMemory(const platform::MemoryStatus& memory);

  // What is shown, for tests.
  QString usageText() const;
  QString memoryText() const;
  QString physicalTotalText() const;
  QString processorNameText() const;
  QString speedText() const;
  QString mmxText() const;
  QString operatingSystemNameText() const;
  QTabWidget* tabs() const { return m_tabs; }
  // Stops the sampler (also done on destruction); returns when it has ended.
  void stopSampler();

protected:
  void paintEvent(QPaintEvent* event) override;
  void applyLanguage() override;

private:
  using Row = CaptionRow;
  void showProcessor(double megahertz, bool mmx);

  QString m_root;
  platform::OperatingSystemTexts m_os;
  platform::ProcessorTexts m_cpu;
  std::optional<double> m_lastUsage;
  std::optional<platform::MemoryStatus> m_lastMemory;
  double m_megahertz = 0;
  std::optional<bool> m_mmx;

  QTabWidget* m_tabs;
  QGroupBox *m_usageGroup, *m_physicalGroup, *m_virtualGroup, *m_osGroup, *m_cpuGroup;
  Row m_cpuUsage, m_memoryUsage, m_physTotal, m_physAvail, m_virtTotal, m_virtAvail;
  common::TSimpleProgressBar* m_cpuBar;
  common::TSimpleProgressBar* m_memoryBar;
  Row m_osName, m_osOwner, m_osId, m_osVersion, m_osServicePack, m_osBuild;
  QLabel *m_cpuName, *m_cpuIdentifier, *m_cpuVendor;
  Row m_speed, m_mmxRow;
  SystemSampler* m_sampler = nullptr;
};

}  // namespace vantorim::computer_gui
