/*
 * Builds the computer page: a scrollable strip of drive gauges next to a four-page tab widget
 * holding the drive cards, the capacity chart, the system information and the file-type statistics
 * of the fixed drives. rebuildDrives creates one gauge and one card per volume, and one statistic
 * per fixed drive, which it keeps by root across rebuilds. A five-second timer reads the volumes
 * again on a pool thread, and a mount change starts a one-second single-shot rebuild. Opening the
 * Files tab queues the statistics and runs them one at a time; while the first one runs, the outer
 * tab bar is locked and the cursor is busy. The chosen media types are read from the settings
 * store on construction and written back on destruction.
 */
#include "gui/computer/ComputerInfo.h"

#include "core/app/Settings.h"
#include "core/computer/DriveFigures.h"
#include "core/platform/NativePath.h"
#include "core/platform/Volumes.h"
#include "gui/common/DialogService.h"
#include "gui/common/GuiLogCategories.h"
#include "gui/common/ShellImages.h"
#include "gui/common/WorkerRun.h"
#include "gui/computer/DriveDetail.h"
#include "gui/computer/DriveInfo.h"
#include "gui/computer/FileStatisticJob.h"
#include "gui/computer/SystemInfos.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vantorim::computer_gui {

namespace {

// Translation context passed with every text() call on this page.
const char* kContext = "TComputerInfo";
// Pixel width of one gauge; the strip's scroll step and its fixed width are both counted in this
// unit.
constexpr int kGaugeWidth = 48;

// Indexed by media-type bit 0..6, in the same order as m_mediaTypes and the context-menu actions.
const char* const kMediaCaptions[7] = {"Unknown Drives", "Not Exists",    "Removables", "Local Drives",
                                       "Remote Drives",  "CD-ROM Drives", "RAM Drives"};

// Slice colours of the occupation chart, in order; the rest slice is fuchsia.
const QColor kSliceColours[7] = {QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0), QColor(0xFF, 0xFF, 0x00),
                                 QColor(0x00, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x00, 0xFF),
                                 QColor(0xFF, 0x00, 0xFF)};

// ObjectBoundingMode makes the 0..1 gradient coordinates span the whole chart at any size, so the
// background runs from white at the top to grey at the bottom.
void styleChart(QChart* chart) {
  QLinearGradient background(0, 0, 0, 1);
  background.setCoordinateMode(QGradient::ObjectBoundingMode);
  background.setColorAt(0, Qt::white);
  background.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
  chart->setBackgroundBrush(background);
  chart->setTitleBrush(Qt::black);
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignRight);
  chart->setMargins(QMargins(2, 2, 2, 2));
}

// Returns a sunken, antialiased view; `parent` may be null when a tab widget takes the view over
// later.
QChartView* chartView(QChart* chart, QWidget* parent) {
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setFrameShape(QFrame::StyledPanel);
  view->setFrameShadow(QFrame::Sunken);
  return view;
}

// Legend text of a slice: label, then the share.
void labelSlices(QPieSeries* pie) {
  // The label is rebuilt from the slice's "name" property each time, so a language change or new
  // values only need another call; percentage() is a share in 0..1, so 0.25 is shown as 25 with
  // one decimal.
  for (QPieSlice* s : pie->slices())
    s->setLabel(s->property("name").toString() + QStringLiteral("  ") + computer::fixedText(s->percentage() * 100, 1) +
                QStringLiteral(" %"));
}

}  // namespace

// The pages are added in a fixed order (0 drives, 1 capacity, 2 system, 3 files); applyLanguage
// and outerTabChanged address them by these indices.
TComputerInfo::TComputerInfo(QWidget* parent, const QString& systemRoot)
    : QWidget(parent), m_systemRoot(systemRoot) {
  app::SettingsStore store(app::SettingsStore::defaultFilePath());
  const app::MediaTypeFlags flags = store.readMediaTypes();
  // Copies the stored flags element by element into the media-type set the menu and
  // applyMediaTypes use.
  std::copy(flags.begin(), flags.end(), m_mediaTypes.begin());

  m_images = new common::TShellImages(this);
  m_main = new QHBoxLayout(this);
  m_main->setContentsMargins(0, 0, 0, 0);
  m_main->setSpacing(2);

  m_strip = new QScrollArea(this);
  m_strip->setWidgetResizable(true);
  m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_strip->horizontalScrollBar()->setSingleStep(kGaugeWidth);
  // The inner widget gets no parent here; setWidget below hands it to the scroll area.
  m_stripInner = new QWidget;
  m_stripLayout = new QHBoxLayout(m_stripInner);
  m_stripLayout->setContentsMargins(1, 1, 1, 1);
  m_stripLayout->setSpacing(0);
  // The stretch stays last: gauges are inserted at count() - 1 so they pack to the left.
  m_stripLayout->addStretch(1);
  m_strip->setWidget(m_stripInner);

  m_tabs = new QTabWidget(this);
  m_main->addWidget(m_strip);
  m_main->addWidget(m_tabs, 1);

  buildDriveTab();
  buildCapacityTab();
  // Created without a parent; addTab reparents it into the tab widget.
  m_system = new TSystemInfos(nullptr, m_systemRoot);
  m_tabs->addTab(m_system, QString());
  buildFilesTab();
  buildMenu();
  connect(m_tabs, &QTabWidget::currentChanged, this, &TComputerInfo::outerTabChanged);

  // Must follow the build calls, since it fills the strip, the card layout and the drive tab bar
  // they create.
  rebuildDrives();

  // Volumes mounted or unmounted: the list is read again, at most once a second.
  m_mountDelay = new QTimer(this);
  // A burst of mount changes starts the timer only once (see the isActive check below), so a
  // single rebuild runs one second after the first change.
  m_mountDelay->setSingleShot(true);
  m_mountDelay->setInterval(1000);
  connect(m_mountDelay, &QTimer::timeout, this, &TComputerInfo::rebuildDrives);
  m_mounts = new platform::MountTableWatch(this);
  connect(m_mounts, &platform::MountTableWatch::changed, this, [this] {
    if (!m_mountDelay->isActive()) m_mountDelay->start();
  });
  // Free space changes as files come and go; the figures are read again every few seconds while shown.
  m_refresh = new QTimer(this);
  m_refresh->setInterval(5000);
  connect(m_refresh, &QTimer::timeout, this, [this] {
    // A hidden page reads nothing, so no volume is touched while the user looks elsewhere.
    if (isVisible()) refreshCapacityInBackground();
  });
  m_refresh->start();

  // Comes after every build step because it sets texts on all of those widgets and also draws the
  // capacity chart.
  applyLanguage();
  setMinimumSize(450, 205);
  // From here on driveTabClicked may show its "not ready" message box; during construction it
  // stays silent.
  m_constructing = false;
}

TComputerInfo::~TComputerInfo() {
  // Stops the statistics and clears the queue before the widgets they report to go away.
  StopStatistics();
  // Gone before the first statistic was ready: give the cursor back.
  if (!m_tabs->tabBar()->isEnabled()) QApplication::restoreOverrideCursor();
  app::SettingsStore store(app::SettingsStore::defaultFilePath());
  app::MediaTypeFlags flags{};
  std::copy(m_mediaTypes.begin(), m_mediaTypes.end(), flags.begin());
  // A failed write is only logged; destruction goes on.
  if (!store.writeMediaTypes(flags))
    qCWarning(gui::lcGuiComputer) << "the chosen media types are not saved (the store said why)";
}

void TComputerInfo::buildDriveTab() {
  m_detailBox = new QScrollArea;
  m_detailBox->setWidgetResizable(true);
  m_detailBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget;
  m_detailLayout = new QVBoxLayout(inner);
  m_detailLayout->setContentsMargins(0, 0, 0, 0);
  m_detailLayout->setSpacing(2);
  // As in the strip, cards are inserted before this trailing stretch so they stack at the top.
  m_detailLayout->addStretch(1);
  m_detailBox->setWidget(inner);
  m_tabs->addTab(m_detailBox, QString());
}

void TComputerInfo::buildCapacityTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  m_capacityChart = new QChart;
  styleChart(m_capacityChart);
  m_capacityView = chartView(m_capacityChart, page);
  layout->addWidget(m_capacityView, 1);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(0);
  m_capacityButtons = new QButtonGroup(this);
  m_capacityButtons->setExclusive(true);
  // Button ids 0, 1 and 2 match the CapacityView values, so idClicked's id can be cast straight to
  // the enum.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(page);
    b->setCheckable(true);
    b->setAutoRaise(true);
    // The first button starts checked to match the default m_capacityMode of System.
    b->setChecked(i == 0);
    m_capacityButtons->addButton(b, i);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  layout->addLayout(bar);
  connect(m_capacityButtons, &QButtonGroup::idClicked, this, [this](int id) {
    m_capacityMode = static_cast<CapacityView>(id);
    showCapacity();
  });
  m_tabs->addTab(page, QString());
}

void TComputerInfo::buildFilesTab() {
  m_filesPage = new QWidget;
  auto* layout = new QVBoxLayout(m_filesPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_filesTabs = new QTabWidget(m_filesPage);
  // One empty row from the start; emptyView and fillFrom never let the row count drop below one.
  m_table = new QTableWidget(1, 4);
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setDefaultSectionSize(18);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #E0E0FF; }"));
  m_table->setColumnWidth(0, 68);
  m_table->setColumnWidth(1, 68);
  m_table->setColumnWidth(2, 90);
  m_filesTabs->addTab(m_table, QString());
  m_occupationChart = new QChart;
  styleChart(m_occupationChart);
  m_occupationPie = new QPieSeries;
  m_occupationChart->addSeries(m_occupationPie);
  // Null parent; addTab below reparents the view.
  m_occupationView = chartView(m_occupationChart, nullptr);
  m_filesTabs->addTab(m_occupationView, QString());
  m_update = new QPushButton(m_filesTabs);
  m_update->setEnabled(false);
  m_filesTabs->setCornerWidget(m_update, Qt::TopRightCorner);
  connect(m_update, &QPushButton::clicked, this, &TComputerInfo::updateClicked);
  m_driveTabs = new QTabBar(m_filesPage);
  m_driveTabs->setShape(QTabBar::RoundedSouth);
  m_driveTabs->setExpanding(false);
  QFont bold = m_driveTabs->font();
  bold.setBold(true);
  m_driveTabs->setFont(bold);
  connect(m_driveTabs, &QTabBar::tabBarClicked, this, &TComputerInfo::driveTabClicked);
  // What changed since the last statistic of the drive, and the filter for what grew.
  m_sinceLabel = new QLabel(m_filesPage);
  m_sinceLabel->setWordWrap(true);
  m_sinceLabel->setContentsMargins(3, 1, 3, 1);
  m_sinceLabel->hide();
  m_grownOnly = new QCheckBox(m_filesPage);
  m_grownOnly->setEnabled(false);
  // Toggling refilters the statistic already shown; with nothing shown there is nothing to
  // refilter.
  connect(m_grownOnly, &QCheckBox::toggled, this, [this] {
    if (m_shown) fillFrom(m_shown);
  });
  layout->addWidget(m_filesTabs, 1);
  layout->addWidget(m_sinceLabel);
  layout->addWidget(m_grownOnly);
  layout->addWidget(m_driveTabs);
  m_tabs->addTab(m_filesPage, QString());
  // Starts with no statistic shown, the since line hidden and the filter box disabled.
  emptyView();
}

void TComputerInfo::buildMenu() {
  m_menu = new QMenu(this);
  m_menu->setObjectName(QStringLiteral("CIPopupMenu"));
  // Each action captures its bit, copies the current set, flips that one bit and goes through
  // setMediaTypes, which ignores a set that is unchanged.
  for (int bit = 0; bit < 7; ++bit) {
    QAction* a = m_menu->addAction(QString());
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, bit](bool on) {
      computer::MediaTypeSet set = m_mediaTypes;
      set[bit] = on;
      setMediaTypes(set);
    });
    m_mediaActions.push_back(a);
  }
  connect(m_menu, &QMenu::aboutToShow, this, [this] {
    // Check marks are synced just before each popup, so a change made by setMediaTypes from
    // elsewhere shows correctly.
    for (int bit = 0; bit < 7; ++bit) m_mediaActions[bit]->setChecked(m_mediaTypes[bit]);
  });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_menu->popup(mapToGlobal(at)); });
}

void TComputerInfo::applyLanguage() {
  m_tabs->setTabText(0, text(kContext, "&Drives"));
  m_tabs->setTabText(1, text(kContext, "&Harddrives"));
  m_tabs->setTabText(2, text(kContext, "&System"));
  m_tabs->setTabText(3, text(kContext, "&Files"));
  m_filesTabs->setTabText(0, text(kContext, "&Table"));
  m_filesTabs->setTabText(1, text(kContext, "&Grafic"));
  m_update->setText(text(kContext, "Update"));
  m_capacityButtons->button(0)->setText(text(kContext, "System"));
  m_capacityButtons->button(1)->setText(text(kContext, "Free Capacity"));
  m_capacityButtons->button(2)->setText(text(kContext, "Used Capacity"));
  m_table->setHorizontalHeaderLabels(
      {text(kContext, "Filetype"), text(kContext, "Number"), text(kContext, "MByte"), text(kContext, "Change")});
  m_grownOnly->setText(text(kContext, "Only what grew or is new"));
  // Refills the table so the "(new)" and "(removed)" suffixes and tooltips follow the new
  // language.
  if (m_shown) fillFrom(m_shown);
  m_occupationChart->setTitle(text(kContext, "Fixed Disk Occupation"));
  for (int bit = 0; bit < 7; ++bit) m_mediaActions[bit]->setText(text(kContext, kMediaCaptions[bit]));
  m_tabs->setTabToolTip(3, text(kContext, "First Call Of Files Tab") + QLatin1Char('\n') +
                               text(kContext, "After the first call of the tab ´Files´ after the program start\nit could "
                                              "take some time until the necessary information is arranged."));
  m_filesTabs->setToolTip(text(kContext, "Covering Of The Fixed Disks") + QLatin1Char('\n') +
                          text(kContext, "Here you receive an overview of the\nfile types which occupy your fixed disks."));
  for (TDriveInfo* g : m_gauges) g->setLanguage(language());
  m_system->setLanguage(language());
  // The rest slice carries its caption in the chart's language.
  for (QPieSlice* s : m_occupationPie->slices())
    if (s->property("rest").toBool()) s->setProperty("name", text(kContext, "Other"));
  // Relabels the pie after the rest slice got its new name, since legend texts are built from the
  // "name" property.
  labelSlices(m_occupationPie);
  // Rebuilds the capacity chart, whose slice names and titles are fetched at build time.
  showCapacity();
}

void TComputerInfo::setGraphicAlignment(TGraphicAlignment value) {
  if (value == m_alignment) return;
  m_alignment = value;
  // Index 0 puts the strip left of the tabs; index 1 puts it after them, on the right.
  m_main->removeWidget(m_strip);
  m_main->insertWidget(value == gaLeft ? 0 : 1, m_strip);
}

bool TComputerInfo::setTresholdMin(double value) {
  // If Thresholds rejects the value, this returns false and every gauge keeps its old threshold.
  if (!m_thresholds.setMinimum(value, language())) return false;
  for (TDriveInfo* g : m_gauges) g->setSchwellenwertMin(m_thresholds.minimum());
  return true;
}

bool TComputerInfo::setTresholdMax(double value) {
  if (!m_thresholds.setMaximum(value, language())) return false;
  for (TDriveInfo* g : m_gauges) g->setSchwellenwertMax(m_thresholds.maximum());
  return true;
}

// Gauges and cards are always recreated, but each fixed drive's statistic object is kept by its
// root, so a finished scan survives a mount change elsewhere.
void TComputerInfo::rebuildDrives() {
  const QList<platform::VolumeInfo> volumes = platform::listVolumes();
  QHash<QString, TFileStatistic*> oldStatistics;
  for (TFileStatistic* s : m_statistics) oldStatistics.insert(s->drive(), s);
  // Deleting the widgets also takes them out of their layouts, so the trailing stretches stay as
  // the only items.
  qDeleteAll(m_gauges);
  qDeleteAll(m_details);
  m_gauges.clear();
  m_details.clear();
  m_statistics.clear();
  while (m_driveTabs->count() > 0) m_driveTabs->removeTab(0);

  for (const platform::VolumeInfo& v : volumes) {
    auto* card = new TDriveDetail;
    card->setLanguage(language());
    auto* gauge = new TDriveInfo;
    gauge->setLanguage(language());
    gauge->setSchwellenwertMax(m_thresholds.maximum());
    gauge->setSchwellenwertMin(m_thresholds.minimum());
    gauge->setDriveDetail(card);
    gauge->setShellImages(m_images);
    gauge->showDisk(computer::diskInfoFrom(v));
    connect(gauge, &TDriveInfo::clicked, this, &TComputerInfo::gaugeClicked);
    // Inserted before the trailing stretch, as in the constructor.
    m_stripLayout->insertWidget(m_stripLayout->count() - 1, gauge);
    m_detailLayout->insertWidget(m_detailLayout->count() - 1, card);
    m_gauges.push_back(gauge);
    m_details.push_back(card);
    // Only fixed drives get a drive tab and a statistic; the tab text is the root, which
    // statisticOfTab matches later.
    if (v.mediaType == platform::dtFixed) {
      m_driveTabs->addTab(v.root);
      // take() removes the entry, so what is left in the hash after the loop belongs to volumes
      // that are gone.
      TFileStatistic* s = oldStatistics.take(v.root);
      if (!s) {
        s = new TFileStatistic(this);
        s->setDrive(v.root);
        connect(s, &TFileStatistic::OnStatisticReady, this, &TComputerInfo::statisticReady);
      }
      m_statistics.push_back(s);
    }
  }
  // Statistics of volumes that went away stop and go.
  for (TFileStatistic* s : std::as_const(oldStatistics)) {
    s->stop();
    // Deletion is deferred to the event loop; the QPointer entries in m_queue become null, and
    // runNextQueued skips them.
    s->deleteLater();
  }
  applyMediaTypes();
  // A synchronous read so the new gauges show figures at once and the chart matches them.
  refreshCapacity();
  if (m_driveTabs->count() > 0) m_driveTabs->setCurrentIndex(0);
}

void TComputerInfo::setMediaTypes(const computer::MediaTypeSet& set) {
  if (set == m_mediaTypes) return;
  m_mediaTypes = set;
  applyMediaTypes();
}

void TComputerInfo::applyMediaTypes() {
  // m_gauges and m_details are parallel lists: index i in one belongs to index i in the other.
  for (qsizetype i = 0; i < m_gauges.size(); ++i) {
    const bool shown = computer::shows(m_mediaTypes, m_gauges[i]->diskInfo().mediaType);
    m_gauges[i]->setVisible(shown);
    m_details[i]->setVisible(shown);
  }
  updateStripWidth();
}

QList<TDriveInfo*> TComputerInfo::visibleGauges() const {
  QList<TDriveInfo*> out;
  for (TDriveInfo* g : m_gauges)
    if (!g->isHidden()) out.push_back(g);
  return out;
}

void TComputerInfo::updateStripWidth() {
  const int visible = static_cast<int>(visibleGauges().size());
  int shown = visible;
  // Up to five visible gauges are all shown; beyond that, each full 48 px of width past 450 adds
  // one. Example: 8 visible at width 546 gives 5 + 96/48 = 7, so the strip is 7*48+4 = 340 px.
  if (visible > 5) shown = std::min(visible, 5 + std::max(0, width() - 450) / kGaugeWidth);
  m_strip->setFixedWidth(shown * kGaugeWidth + 4);
}

void TComputerInfo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateStripWidth();
}

void TComputerInfo::refreshCapacity() { showVolumes(platform::listVolumes()); }

void TComputerInfo::refreshCapacityInBackground() {
  // A network mount that stops answering blocks statvfs: the read never runs on the UI
  // thread, and a read still hanging is not joined by another one.
  if (m_capacityReading) return;
  // Cleared only in the delivery on the UI thread, so a read that never returns keeps later timer
  // ticks from starting more reads.
  m_capacityReading = true;
  // listVolumes runs on a pool thread; the delivery runs on the UI thread and is dropped if this
  // widget was destroyed meanwhile.
  common::readInBackground(this, [] { return platform::listVolumes(); },
                           [](TComputerInfo* self, const QList<platform::VolumeInfo>& volumes) {
                             self->m_capacityReading = false;
                             self->showVolumes(volumes);
                           });
}

void TComputerInfo::showVolumes(const QList<platform::VolumeInfo>& volumes) {
  // Matches by root: a volume with no gauge is ignored here and only appears after rebuildDrives.
  for (TDriveInfo* g : m_gauges) {
    for (const platform::VolumeInfo& v : volumes)
      if (v.root == g->driveName()) g->showDisk(computer::diskInfoFrom(v));
  }
  showCapacity();
}

void TComputerInfo::showCapacity() {
  QList<computer::DiskInfo> disks;
  for (TDriveInfo* g : m_gauges) disks.push_back(g->diskInfo());
  const computer::Capacity cap = computer::capacityOf(disks);
  // The chart is rebuilt on every call: old series go, and the axes are removed and deleted by
  // hand below.
  m_capacityChart->removeAllSeries();
  for (QAbstractAxis* axis : m_capacityChart->axes()) {
    m_capacityChart->removeAxis(axis);
    delete axis;
  }
  const QString gb = QStringLiteral(" GByte");
  // System mode draws a used/free pie in megabytes and returns early, so no axes are added.
  if (m_capacityMode == CapacityView::System) {
    auto* pie = new QPieSeries;
    QPieSlice* used = pie->append(QString(), computer::toMegabytes(cap.totalBytes - cap.freeBytes));
    used->setProperty("name", text(kContext, "Used"));
    used->setColor(QColor(0x00, 0x00, 0xDD));
    QPieSlice* free = pie->append(QString(), computer::toMegabytes(cap.freeBytes));
    free->setProperty("name", text(kContext, "Free"));
    free->setColor(QColor(0xDD, 0x00, 0xDD));
    m_capacityChart->addSeries(pie);
    labelSlices(pie);
    m_capacityChart->legend()->setVisible(true);
    m_capacityChart->setTitle(text(kContext, "System Capacity") + QStringLiteral("<br>") +
                              computer::fixedText(cap.totalGb(), 1) + gb);
    return;
  }
  // The bar modes draw one bar per capacity bar, in GB, with either its free or its used figure.
  const bool freeView = m_capacityMode == CapacityView::Free;
  auto* set = new QBarSet(QString());
  set->setColor(freeView ? QColor(0x00, 0xDD, 0x00) : QColor(0xDD, 0x00, 0x00));
  set->setBorderColor(Qt::black);
  QStringList labels;
  for (const computer::CapacityBar& b : cap.bars) {
    *set << (freeView ? b.freeGb : b.usedGb);
    labels << b.label;
  }
  auto* series = new QBarSeries;
  series->append(set);
  m_capacityChart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  auto* y = new QValueAxis;
  // The y axis starts at zero and shows whole numbers.
  y->setLabelFormat(QStringLiteral("%.0f"));
  y->setMin(0);
  m_capacityChart->addAxis(x, Qt::AlignBottom);
  m_capacityChart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  m_capacityChart->legend()->setVisible(false);
  m_capacityChart->setTitle(freeView ? text(kContext, "Free Harddisk Capacity: ") + computer::fixedText(cap.freeGb(), 1) + gb
                                     : text(kContext, "Used Harddisk Capacity: ") + computer::fixedText(cap.usedGb(), 1) + gb);
}

QAbstractButton* TComputerInfo::capacityButton(int index) const { return m_capacityButtons->button(index); }

void TComputerInfo::outerTabChanged(int index) {
  // Only the Files page (index 3) starts the statistics; startStatistics itself returns at once
  // after the first time.
  if (index == 3) startStatistics();
}

void TComputerInfo::startStatistics() {
  if (m_statistics.isEmpty()) return;
  TFileStatistic* first = m_statistics.front();
  // Starts only once: it returns if the first drive's statistic is done or running, or if anything
  // is still queued.
  if (first->completed() || first->running() || !m_queue.isEmpty()) return;
  // The statistics run one after the other, the first drive first.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // The outer tabs stay locked until the first drive's statistic is ready; statisticReady unlocks
  // them.
  m_tabs->tabBar()->setEnabled(false);
  for (TFileStatistic* s : m_statistics)
    if (!s->completed() && !s->running()) m_queue.push_back(s);
  runNextQueued();
}

// Skips entries that were deleted (null QPointer) or already done or running, starts the first fit
// one and returns; statisticReady calls this again to start the next.
void TComputerInfo::runNextQueued() {
  while (!m_queue.isEmpty()) {
    QPointer<TFileStatistic> next = m_queue.takeFirst();
    if (next && !next->completed() && !next->running()) {
      next->run();
      return;
    }
  }
}

void TComputerInfo::statisticReady(TFileStatistic* statistic) {
  // The first drive's result while the tabs are still locked ends the initial wait; any later
  // result is shown only if its drive's tab is current.
  if (!m_statistics.isEmpty() && statistic == m_statistics.front() && !m_tabs->tabBar()->isEnabled()) {
    m_driveTabs->setCurrentIndex(0);
    fillFrom(statistic);
    m_tabs->tabBar()->setEnabled(true);
    m_update->setEnabled(true);
    QApplication::restoreOverrideCursor();
  } else if (statisticOfTab(m_driveTabs->currentIndex()) == statistic) {
    fillFrom(statistic);
    m_table->scrollToTop();
    m_update->setEnabled(true);
  }
  // Always continues the chain; with an empty queue, as after an Update run, this does nothing.
  runNextQueued();
}

TFileStatistic* TComputerInfo::statisticOfTab(int index) const {
  if (index < 0) return nullptr;
  // Tab texts are drive roots, so the lookup compares them with each statistic's drive; a negative
  // index gives null.
  const QString root = m_driveTabs->tabText(index);
  for (TFileStatistic* s : m_statistics)
    if (s->drive() == root) return s;
  return nullptr;
}

void TComputerInfo::driveTabClicked(int index) {
  TFileStatistic* s = statisticOfTab(index);
  if (!s) return;
  // A statistic not yet done empties the view and disables Update; the message box is skipped
  // while constructing.
  if (!s->completed()) {
    m_update->setEnabled(false);
    emptyView();
    if (!m_constructing)
      common::LangMessageDlg(text(kContext, "No information available yet!\nPlease be patient."), common::mtInformation,
                             {common::mbOK}, language());
    return;
  }
  fillFrom(s);
  m_update->setEnabled(true);
}

void TComputerInfo::updateClicked() {
  TFileStatistic* s = statisticOfTab(m_driveTabs->currentIndex());
  if (!s || s->running()) return;
  m_update->setEnabled(false);
  emptyView();
  // Marked not completed so switching back to this drive's tab shows "not ready" until the run
  // ends and statisticReady fills it.
  s->setCompleted(false);
  s->run();
}

void TComputerInfo::emptyView() {
  // With nothing shown, language changes and the filter box do not refill the table.
  m_shown = nullptr;
  m_table->clearContents();
  m_table->setRowCount(1);
  m_occupationPie->clear();
  showSince(nullptr);
}

QString TComputerInfo::deltaTip(const TFileStatistic* statistic, const std::optional<common::ScanDelta>& delta) const {
  // No tip when the type has no change record or the drive has no earlier scan to compare with.
  if (!delta || !statistic->since().earlierFound) return {};
  const QString when = statistic->since().earlier.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
  const QString size = common::signedSizeText(delta->bytes, QLocale());
  return delta->isNew ? text(kContext, "%1 since %2 (new)").arg(size, when) : text(kContext, "%1 since %2").arg(size, when);
}

void TComputerInfo::showSince(const TFileStatistic* statistic) {
  QString line;
  bool trouble = false;
  if (statistic && statistic->compared()) {
    const computer::TypesSince& since = statistic->since();
    if (since.earlierFound)
      line = text(kContext, "Changes since the last scan on %1").arg(since.earlier.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    else if (!since.readFailed)
      line = text(kContext, "First scan of this drive: the next one shows what changed.");
    // A read failure replaces the line with its error; a failure to store the new scan adds a
    // second line. Either one colours the label red.
    trouble = since.readFailed || !since.stored;
    if (since.readFailed) line = text(kContext, "The last scan of this drive cannot be read: %1").arg(since.error);
    else if (!since.stored)
      line += QLatin1Char('\n') + text(kContext, "This scan cannot be kept for the next comparison: %1").arg(since.error);
  }
  m_sinceLabel->setText(line);
  m_sinceLabel->setVisible(!line.isEmpty());
  m_sinceLabel->setStyleSheet(trouble ? QStringLiteral("color: #B00000;") : QString());
  // The filter is offered only when an earlier scan exists, because only then can a type have
  // grown.
  m_grownOnly->setEnabled(statistic && statistic->compared() && statistic->since().earlierFound);
}

void TComputerInfo::fillFrom(const TFileStatistic* statistic) {
  m_shown = statistic;
  showSince(statistic);
  const QList<computer::FileType>& types = statistic->result().types;
  // A box left checked has no effect while it is disabled, so a drive without an earlier scan
  // always shows every type.
  const bool filter = m_grownOnly->isEnabled() && m_grownOnly->isChecked();
  QList<const computer::FileType*> rows;
  for (const computer::FileType& t : types)
    if (!filter || computer::grewSince(t)) rows.append(&t);
  // Types gone since the last scan are listed after the current ones, but not while filtering.
  const qsizetype gone = filter ? 0 : statistic->since().gone.size();
  m_table->clearContents();
  // Example: 3 current rows and 2 gone types give 5 rows; with none at all, one empty row stays.
  m_table->setRowCount(std::max<int>(1, static_cast<int>(rows.size() + gone)));
  const auto fillRow = [&](int i, const computer::FileType& t, bool removed) {
    const QString extension = platform::displayPath(t.extension);
    auto* ext = new QTableWidgetItem(removed ? text(kContext, "%1 (removed)").arg(extension)
                                     : t.delta && t.delta->isNew ? text(kContext, "%1 (new)").arg(extension)
                                                                 : extension);
    auto* count = new QTableWidgetItem(removed ? QString() : QString::number(t.count));
    auto* size = new QTableWidgetItem(removed ? QString() : computer::fixedText(computer::toMegabytes(t.totalBytes), 3));
    // A first statistic shows no change at all (not zero).
    auto* change = new QTableWidgetItem(t.delta ? common::signedSizeText(t.delta->bytes, QLocale()) : QString());
    // Growth is green and shrinkage red; a zero change keeps the default colour.
    if (t.delta && t.delta->bytes != 0)
      change->setForeground(t.delta->bytes > 0 ? QColor(0x00, 0x70, 0x00) : QColor(0xB0, 0x00, 0x00));
    const QString tip = deltaTip(statistic, t.delta);
    for (QTableWidgetItem* item : {ext, count, size, change}) {
      if (item != ext) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!tip.isEmpty()) item->setToolTip(tip);
      if (removed) {
        QFont italic = item->font();
        italic.setItalic(true);
        item->setFont(italic);
      }
    }
    m_table->setItem(i, 0, ext);
    m_table->setItem(i, 1, count);
    m_table->setItem(i, 2, size);
    m_table->setItem(i, 3, change);
  };
  for (int i = 0; i < rows.size(); ++i) fillRow(i, *rows[i], false);
  // Gone rows start right after the current rows and are drawn in italics, with empty count and
  // size cells.
  for (qsizetype i = 0; i < gone; ++i) fillRow(int(rows.size() + i), statistic->since().gone[i], true);
  m_occupationPie->clear();
  // The pie is built from all types and ignores the grown-only filter.
  const QList<computer::TypeSlice> slices = computer::occupationSlices(types);
  for (int i = 0; i < slices.size(); ++i) {
    const computer::TypeSlice& t = slices[i];
    QPieSlice* s = m_occupationPie->append(QString(), t.megabytes);
    s->setProperty("name", t.isRest ? text(kContext, "Other") : platform::displayPath(t.label));
    s->setProperty("rest", t.isRest);
    // Colours cycle through the seven entries by slice index; the rest slice always takes the last
    // one, fuchsia.
    s->setColor(t.isRest ? kSliceColours[6] : kSliceColours[i % 7]);
    // The change since the last statistic: the type's, or the sum of the rest.
    std::optional<common::ScanDelta> delta;
    if (!t.isRest) {
      // A named slice takes the change record of the type at the same index; the rest slice sums
      // the records of every type from index i on.
      delta = types[i].delta;
    } else {
      for (qsizetype k = i; k < types.size(); ++k)
        if (types[k].delta) {
          // The sum exists only if at least one of those types has a record; otherwise the rest
          // slice gets no tip.
          if (!delta) delta = common::ScanDelta{};
          delta->bytes += types[k].delta->bytes;
          delta->count += types[k].delta->count;
        }
    }
    s->setProperty("tip", deltaTip(statistic, delta));
    // The tooltip shows only while hovering a slice whose tip is not empty, and names the slice
    // first.
    connect(s, &QPieSlice::hovered, this, [this, s](bool on) {
      const QString tip = s->property("tip").toString();
      if (on && !tip.isEmpty())
        QToolTip::showText(QCursor::pos(), s->property("name").toString() + QLatin1Char('\n') + tip, m_occupationView);
      else
        QToolTip::hideText();
    });
  }
  labelSlices(m_occupationPie);
}

void TComputerInfo::gaugeClicked(TDriveInfo* gauge) {
  // A gauge that is not in the list is ignored; otherwise the drives page opens and the matching
  // card is scrolled into view.
  const qsizetype n = m_gauges.indexOf(gauge);
  if (n < 0) return;
  m_tabs->setCurrentIndex(0);
  m_detailBox->ensureWidgetVisible(m_details[n], 0, 0);
}

void TComputerInfo::StopStatistics() {
  // The queue is cleared first, so runNextQueued has nothing to start after the running statistics
  // stop.
  m_queue.clear();
  for (TFileStatistic* s : m_statistics) s->stop();
}

}  // namespace vantorim::computer_gui
