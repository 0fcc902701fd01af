/*
 * Builds a 48-pixel-wide gauge column for one drive: a level box coloured by two thresholds, a
 * horizontal bar of the used space, the drive icon and its bracketed name. Figures arrive either
 * through refresh, which reads the volume of the stored root, or directly through showDisk. Both
 * paths end in showDisk, which updates the gauge and then copies every figure into the linked
 * detail card. Left clicks on the three label boxes are caught by an event filter and sent out as
 * clicked. Card and shell images are held in QPointer, so a deleted one reads as null.
 */
#include "gui/computer/DriveInfo.h"

#include "gui/common/ProgressBars.h"
#include "gui/common/ShellImages.h"
#include "gui/computer/DriveDetail.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vantorim::computer_gui {

namespace {
// Translation context for the level tooltip.
const char* kContext = "TDriveInfo";

// Framed, centred label used for the level, icon and name boxes.
QLabel* box(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setFrameShape(QFrame::StyledPanel);
  l->setAlignment(Qt::AlignCenter);
  return l;
}
}  // namespace

// Minimum and maximum width are both 48, which fixes the width, and the bar takes the spare
// height. The closing showDisk({}) fills the level, bar and colour from an empty DiskInfo, so the
// gauge has a defined state before any drive is set.
TDriveInfo::TDriveInfo(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(1);
  m_levelBox = box(this);
  // Without auto-fill the Window colour that showLevelColour sets in the palette would not be
  // painted.
  m_levelBox->setAutoFillBackground(true);
  QFont small = m_levelBox->font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  m_levelBox->setFont(small);
  m_bar = new common::TSimpleProgressBar(this);
  m_bar->setColor(QColor(0x00, 0x00, 0xDD));
  m_bar->setOrientation(common::pbHorizontal);
  m_bar->setMinimumHeight(40);
  m_iconBox = box(this);
  m_iconBox->setFixedHeight(36);
  m_nameBox = box(this);
  QFont bold = m_nameBox->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 0.8);
  m_nameBox->setFont(bold);
  layout->addWidget(m_levelBox);
  layout->addWidget(m_bar, 1);
  layout->addWidget(m_iconBox);
  layout->addWidget(m_nameBox);
  // The filter goes only on the three labels, not on the bar. The casts give the initializer list
  // a single element type.
  for (QWidget* w : {static_cast<QWidget*>(m_levelBox), static_cast<QWidget*>(m_iconBox), static_cast<QWidget*>(m_nameBox)}) {
    w->installEventFilter(this);
    w->setCursor(Qt::PointingHandCursor);
  }
  setMinimumWidth(48);
  setMaximumWidth(48);
  applyLanguage();
  showDisk({});
}

// The linked card is given the same language, so its captions follow the gauge.
void TDriveInfo::applyLanguage() {
  m_levelBox->setToolTip(text(kContext, "Level"));
  if (m_detail) m_detail->setLanguage(language());
}

// Example: root "/media/usb/" is chopped to "/media/usb", whose file name is "usb", shown as
// "[usb/]". A root of one character such as "/" is shown unchanged as "[/]".
void TDriveInfo::showName() {
  // Long mount points do not fit the narrow box: the last part shows, the hint tells all.
  QString shown = m_root;
  if (m_root.size() > 1) shown = QFileInfo(m_root.endsWith('/') ? m_root.chopped(1) : m_root).fileName() + '/';
  m_nameBox->setText(QLatin1Char('[') + shown + QLatin1Char(']'));
  m_nameBox->setToolTip(computer::driveCaption(m_root));
}

// Emits on a left button release but still passes the event on, so the label handles it as usual.
bool TDriveInfo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    Q_EMIT clicked(this);
  return QWidget::eventFilter(watched, event);
}

// An unchanged root does nothing; a new one is renamed at once and read from the volume.
void TDriveInfo::setDriveName(const QString& root) {
  if (root == m_root) return;
  m_root = root;
  showName();
  refresh();
}

// Pushes the current figures into the new card straight away; a null card is accepted, and
// pushToDetail then returns early.
void TDriveInfo::setDriveDetail(TDriveDetail* detail) {
  if (detail == m_detail) return;
  m_detail = detail;
  pushToDetail();
}

// The large icon is set only once a root is known; pushToDetail then gives the card the small one.
void TDriveInfo::setShellImages(common::TShellImages* images) {
  if (images == m_images) return;
  m_images = images;
  if (m_images && !m_root.isEmpty()) m_iconBox->setPixmap(m_images->largePixmap(QFileInfo(m_root)));
  pushToDetail();
}

// The language is passed so the refusal message can be shown in it. On refusal the colour is left
// as it was and false is returned.
bool TDriveInfo::setSchwellenwertMin(double value) {
  if (!m_thresholds.setMinimum(value, language())) return false;
  showLevelColour();
  return true;
}

bool TDriveInfo::setSchwellenwertMax(double value) {
  if (!m_thresholds.setMaximum(value, language())) return false;
  showLevelColour();
  return true;
}

// Without a root nothing is read and the gauge keeps its figures.
void TDriveInfo::refresh() {
  if (m_root.isEmpty()) return;
  // A root that is no longer a mount point belongs to another volume: shown as not ready.
  const auto volume = platform::volumeOf(m_root);
  computer::DiskInfo info;
  // When the mount point check fails, info keeps its default figures, and the root is still set
  // afterwards so showDisk keeps the name.
  if (volume && volume->root == m_root) info = computer::diskInfoFrom(*volume);
  info.root = m_root;
  showDisk(info);
}

// An empty root in info, as from the constructor, keeps the current root; a different one is
// adopted and renamed. The icon is replaced only by a non-null pixmap. m_level must be set before
// levelText and showLevelColour, which both read it.
void TDriveInfo::showDisk(const computer::DiskInfo& info) {
  m_info = info;
  if (!info.root.isEmpty() && m_root != info.root) {
    m_root = info.root;
    showName();
  }
  if (m_images && !m_root.isEmpty()) {
    const QPixmap icon = m_images->largePixmap(QFileInfo(m_root));
    if (!icon.isNull()) m_iconBox->setPixmap(icon);
  }
  m_level = computer::fillLevel(info.totalBytes, info.freeBytes);
  const computer::BarScale scale = computer::gaugeBar(info.totalBytes, info.freeBytes);
  m_bar->setMax(scale.maximum);
  m_bar->setPosition(scale.position);
  m_iconBox->setToolTip(info.volumeName);
  m_levelBox->setText(levelText());
  showLevelColour();
  pushToDetail();
}

// The level with one decimal place followed by " %".
QString TDriveInfo::levelText() const { return computer::fixedText(m_level, 1) + QLatin1String(" %"); }

computer::LevelColor TDriveInfo::levelColor() const { return computer::levelColor(m_level, m_thresholds.minimum(), m_thresholds.maximum()); }

// Maps the colour chosen from the level and both thresholds to pure green, yellow or red; any
// other value gives a default QColor.
QColor TDriveInfo::levelBackground() const {
  switch (levelColor()) {
    case computer::LevelColor::Green: return QColor(0x00, 0xFF, 0x00);
    case computer::LevelColor::Yellow: return QColor(0xFF, 0xFF, 0x00);
    case computer::LevelColor::Red: return QColor(0xFF, 0x00, 0x00);
  }
  return {};
}

// The text stays black on all three backgrounds.
void TDriveInfo::showLevelColour() {
  QPalette pal = m_levelBox->palette();
  pal.setColor(QPalette::Window, levelBackground());
  pal.setColor(QPalette::WindowText, Qt::black);
  m_levelBox->setPalette(pal);
}

// Every field is pushed on each call, but the card's setters skip unchanged values, so only
// changed labels are rewritten. The call ends by passing on the gauge's language.
void TDriveInfo::pushToDetail() {
  if (!m_detail) return;
  if (m_images && !m_root.isEmpty()) m_detail->setSmallIcon(m_images->smallPixmap(QFileInfo(m_root)));
  m_detail->setBytesPerSector(m_info.bytesPerSector);
  m_detail->setTotalBytes(m_info.totalBytes);
  m_detail->setDrive(m_root);
  m_detail->setFileSystem(m_info.fileSystemName);
  m_detail->setFreeClusters(m_info.freeClusters);
  m_detail->setFreeBytes(m_info.freeBytes);
  m_detail->setSectorsPerCluster(m_info.sectorsPerCluster);
  m_detail->setSerialText(m_info.serialText);
  m_detail->setTotalClusters(m_info.totalClusters);
  m_detail->setVolumeName(m_info.volumeName);
  m_detail->setLanguage(language());
}

}  // namespace vantorim::computer_gui
