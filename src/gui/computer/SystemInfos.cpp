/*
 * Shows live system figures in three tabs: CPU and memory usage with bars and memory sizes,
 * operating system texts, and processor data. Operating system and processor texts are read once
 * in the constructor. A SystemSampler thread reads the processor speed and MMX once, then samples
 * processor times and memory status in a loop and sends them as signals, which this widget handles
 * on its own thread. Each show method keeps the figures it showed so applyLanguage can write them
 * again in a new number format. The destructor stops the sampler and waits for it.
 */
#include "gui/computer/SystemInfos.h"

#include "core/computer/SystemFigures.h"
#include "gui/common/PaintGradient.h"
#include "gui/common/ProgressBars.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantorim::computer_gui {

namespace {
// Translation context for the translated captions.
const char* kContext = "TSystemInfos";
// Adds one trailing space to shown values.
QString withBlank(const QString& s) { return s + QLatin1Char(' '); }
}  // namespace

// Keeps the root and interval for run; the owning panel creates it without a parent.
SystemSampler::SystemSampler(QString systemRoot, int intervalMs, QObject* parent)
    : QThread(parent), m_root(std::move(systemRoot)), m_interval(intervalMs) {}

// Processor figures are sent once before the first sample. The loop ends on an interruption
// request or when either reading fails. When the usage sampler gives no value, the signal carries
// -1, which the receiver takes as no usage.
void SystemSampler::run() {
  const platform::ProcessorTexts cpu = platform::readProcessorTexts(m_root);
  Q_EMIT processorRead(cpu.megahertz, cpu.mmx);
  computer::UsageSampler usage;
  while (!isInterruptionRequested()) {
    const auto times = platform::readProcessorTimes(m_root);
    const auto memory = platform::readMemoryStatus(m_root);
    if (!times || !memory) return;  // no system figures here: nothing to show
    const std::optional<double> u = usage.add(*times);
    Q_EMIT sampled(u.value_or(-1.0), *memory);
    // Sleep in short steps so that a stop ends the thread at once.
    for (int waited = 0; waited < m_interval && !isInterruptionRequested(); waited += 50) msleep(50);
  }
}

// The texts are read on the UI thread before layout. The sampler starts last, after every label
// exists and applyLanguage has run, because its signals write into those labels.
TSystemInfos::TSystemInfos(QWidget* parent, const QString& systemRoot, int intervalMs)
    : QWidget(parent), m_root(systemRoot) {
  m_os = platform::readOperatingSystemTexts(m_root);
  m_cpu = platform::readProcessorTexts(m_root);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs);

  // Tab 0: usage, physical and virtual memory.
  auto* system = new QWidget;
  auto* sysLayout = new QVBoxLayout(system);
  m_usageGroup = new QGroupBox(system);
  auto* usageGrid = new QGridLayout(m_usageGroup);
  m_cpuUsage = addCaptionRow(usageGrid, 0, this, true);
  m_memoryUsage = addCaptionRow(usageGrid, 1, this, true);
  m_cpuBar = new common::TSimpleProgressBar(m_usageGroup);
  m_memoryBar = new common::TSimpleProgressBar(m_usageGroup);
  for (auto* bar : {m_cpuBar, m_memoryBar}) {
    bar->setColor(QColor(0x00, 0x00, 0xDD));
    // Both bars use a range of 0 to 1000; their positions come from usageBarPosition and
    // memoryFigures.
    bar->setMax(1000);
    bar->setOrientation(common::pbVertical);
    bar->setFixedHeight(15);
  }
  usageGrid->addWidget(m_cpuBar, 0, 2);
  usageGrid->addWidget(m_memoryBar, 1, 2);
  usageGrid->setColumnStretch(2, 1);
  m_physicalGroup = new QGroupBox(system);
  auto* physGrid = new QGridLayout(m_physicalGroup);
  m_physTotal = addCaptionRow(physGrid, 0, this);
  m_physAvail = addCaptionRow(physGrid, 1, this);
  m_virtualGroup = new QGroupBox(system);
  auto* virtGrid = new QGridLayout(m_virtualGroup);
  m_virtTotal = addCaptionRow(virtGrid, 0, this);
  m_virtAvail = addCaptionRow(virtGrid, 1, this);
  sysLayout->addWidget(m_usageGroup);
  sysLayout->addWidget(m_physicalGroup);
  sysLayout->addWidget(m_virtualGroup);
  sysLayout->addStretch(1);
  m_tabs->addTab(system, QString());

  // Tab 1: operating system.
  auto* osPage = new QWidget;
  auto* osLayout = new QVBoxLayout(osPage);
  m_osGroup = new QGroupBox(osPage);
  auto* osGrid = new QGridLayout(m_osGroup);
  m_osName = addCaptionRow(osGrid, 0, this);
  m_osOwner = addCaptionRow(osGrid, 1, this);
  m_osId = addCaptionRow(osGrid, 2, this);
  // Row 3 stays empty as an 8-pixel gap between the identity rows and the version rows.
  osGrid->setRowMinimumHeight(3, 8);
  m_osVersion = addCaptionRow(osGrid, 4, this);
  m_osServicePack = addCaptionRow(osGrid, 5, this);
  m_osBuild = addCaptionRow(osGrid, 6, this);
  m_osOwner.value->setWordWrap(true);
  m_osName.value->setWordWrap(true);
  m_osBuild.value->setWordWrap(true);
  osLayout->addWidget(m_osGroup);
  osLayout->addStretch(1);
  m_tabs->addTab(osPage, QString());

  // Tab 2: processor.
  auto* cpuPage = new QWidget;
  auto* cpuLayout = new QVBoxLayout(cpuPage);
  m_cpuGroup = new QGroupBox(cpuPage);
  auto* cpuGrid = new QGridLayout(m_cpuGroup);
  m_cpuName = new QLabel(m_cpuGroup);
  m_cpuIdentifier = new QLabel(m_cpuGroup);
  m_cpuVendor = new QLabel(m_cpuGroup);
  // The counter puts the three centred labels in rows 0 to 2 across both columns, then speed in
  // row 3 and MMX in row 4.
  int row = 0;
  for (QLabel* l : {m_cpuName, m_cpuIdentifier, m_cpuVendor}) {
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    cpuGrid->addWidget(l, row++, 0, 1, 2);
  }
  m_speed = addCaptionRow(cpuGrid, row++, this);
  m_mmxRow = addCaptionRow(cpuGrid, row++, this);
  cpuLayout->addWidget(m_cpuGroup);
  cpuLayout->addStretch(1);
  m_tabs->addTab(cpuPage, QString());

  m_osName.value->setText(withBlank(m_os.productName));
  // Owner and organization go on two lines of one word-wrapped label.
  m_osOwner.value->setText(withBlank(m_os.owner) + QLatin1Char('\n') + withBlank(m_os.organization));
  m_osId.value->setText(withBlank(m_os.productId));
  m_osVersion.value->setText(withBlank(m_os.version));
  m_osServicePack.value->setText(withBlank(m_os.servicePack));
  m_osBuild.value->setText(withBlank(m_os.build));
  m_cpuIdentifier->setText(withBlank(m_cpu.identifier));
  m_cpuVendor->setText(withBlank(m_cpu.vendor));
  applyLanguage();

  // Created without a parent, so stopSampler deletes it explicitly. These connections run across
  // threads, so the slots run on this widget's thread.
  m_sampler = new SystemSampler(m_root, intervalMs);
  connect(m_sampler, &SystemSampler::processorRead, this, &TSystemInfos::showProcessor);
  // A negative usage leaves the CPU bar and text as they were; memory is shown on every sample.
  connect(m_sampler, &SystemSampler::sampled, this, [this](double usage, const platform::MemoryStatus& memory) {
    if (usage >= 0) showUsage(usage);
    showMemory(memory);
  });
  m_sampler->start();
}

// The sampler must end before the labels its signals update are destroyed.
TSystemInfos::~TSystemInfos() { stopSampler(); }

// A second call returns at once. After the interruption request, wait returns within about one 50
// ms sleep step plus one reading.
void TSystemInfos::stopSampler() {
  if (!m_sampler) return;
  // The sampler never touches this control: it only sends queued signals, which
  // die with the connection when this object goes.
  m_sampler->requestInterruption();
  m_sampler->wait();
  delete m_sampler;
  m_sampler = nullptr;
}

// Gradient from silver to white over the whole widget, with true as third argument where the drive
// card passes false.
void TSystemInfos::paintEvent(QPaintEvent*) {
  QPainter p(this);
  common::PaintGradient(p, rect(), true, 1, {QColor(0xC0, 0xC0, 0xC0), QColor(Qt::white)});
}

// Name, ID, version, service pack and build captions are fixed strings and are not translated.
// Speed and MMX are rewritten only once m_mmx is set, that is after processorRead has arrived.
void TSystemInfos::applyLanguage() {
  m_tabs->setTabText(0, text(kContext, "S&ystem"));
  m_tabs->setTabText(1, text(kContext, "&Operating System"));
  m_tabs->setTabText(2, text(kContext, "C&PU"));
  m_usageGroup->setTitle(text(kContext, " Usage "));
  m_cpuUsage.caption->setText(text(kContext, " CPU: "));
  m_memoryUsage.caption->setText(text(kContext, " Memory: "));
  m_physicalGroup->setTitle(text(kContext, " Physical Memory (KB) "));
  m_virtualGroup->setTitle(text(kContext, " Virtual Memory (KB) "));
  for (const Row* r : {&m_physTotal, &m_virtTotal}) r->caption->setText(text(kContext, " Total "));
  for (const Row* r : {&m_physAvail, &m_virtAvail}) r->caption->setText(text(kContext, " Available "));
  m_osGroup->setTitle(text(kContext, " Information "));
  m_osName.caption->setText(QStringLiteral(" Name: "));
  m_osOwner.caption->setText(text(kContext, " Registered for: "));
  m_osId.caption->setText(QStringLiteral(" ID: "));
  m_osVersion.caption->setText(QStringLiteral(" Version: "));
  m_osServicePack.caption->setText(QStringLiteral(" Service Pack Nr.: "));
  m_osBuild.caption->setText(QStringLiteral(" Build Nr.: "));
  m_cpuGroup->setTitle(text(kContext, " CPU Data "));
  m_speed.caption->setText(text(kContext, " Speed:"));
  m_mmxRow.caption->setText(text(kContext, " Supports MMX:"));
  // The fallback name depends on the language.
  m_cpuName->setText(withBlank(m_cpu.name.isEmpty() ? text(kContext, "Unknown Prozessor") : m_cpu.name));
  if (m_mmx) m_mmxRow.value->setText(*m_mmx ? text(kContext, "Yes ") : text(kContext, "No "));
  // Figures are written again in the number format of the language now chosen.
  if (m_mmx) showProcessor(m_megahertz, *m_mmx);
  if (m_lastUsage) {
    const double usage = *m_lastUsage;
    // The cache is cleared first because showUsage returns early on a value equal to the cached
    // one and would otherwise not write the new format.
    m_lastUsage.reset();
    showUsage(usage);
  }
  if (m_lastMemory) {
    const platform::MemoryStatus memory = *m_lastMemory;
    m_lastMemory.reset();
    showMemory(memory);
  }
}

// Keeps both values for applyLanguage. A speed of 0 or less leaves the speed text empty.
void TSystemInfos::showProcessor(double megahertz, bool mmx) {
  m_megahertz = megahertz;
  m_mmx = mmx;
  m_speed.value->setText(megahertz > 0 ? computer::gigahertzText(megahertz) : QString());
  m_mmxRow.value->setText(mmx ? text(kContext, "Yes ") : text(kContext, "No "));
}

// An equal usage is skipped. The first call always writes, because m_lastUsage starts empty.
void TSystemInfos::showUsage(double usage) {
  if (m_lastUsage && *m_lastUsage == usage) return;
  m_lastUsage = usage;
  m_cpuBar->setPosition(computer::usageBarPosition(usage));
  m_cpuUsage.value->setText(computer::percentText(usage));
}

// The whole status is compared, so a change in any field rewrites all six texts and the bar. Sizes
// are shown in KB as the group titles state.
void TSystemInfos::showMemory(const platform::MemoryStatus& memory) {
  if (m_lastMemory && *m_lastMemory == memory) return;
  m_lastMemory = memory;
  const computer::MemoryFigures f = computer::memoryFigures(memory);
  m_memoryBar->setPosition(f.barPosition);
  m_memoryUsage.value->setText(computer::percentText(f.usedShare));
  m_physTotal.value->setText(withBlank(QString::number(f.totalPhysicalKb)));
  m_physAvail.value->setText(withBlank(QString::number(f.availablePhysicalKb)));
  m_virtTotal.value->setText(withBlank(QString::number(f.totalVirtualKb)));
  m_virtAvail.value->setText(withBlank(QString::number(f.availableVirtualKb)));
}

// These return the label text as shown, for reading the panel's state.
QString TSystemInfos::usageText() const { return m_cpuUsage.value->text(); }
QString TSystemInfos::memoryText() const { return m_memoryUsage.value->text(); }
QString TSystemInfos::physicalTotalText() const { return m_physTotal.value->text(); }
QString TSystemInfos::processorNameText() const { return m_cpuName->text(); }
QString TSystemInfos::speedText() const { return m_speed.value->text(); }
QString TSystemInfos::mmxText() const { return m_mmxRow.value->text(); }
QString TSystemInfos::operatingSystemNameText() const { return m_osName.value->text(); }

}  // namespace vantorim::computer_gui
