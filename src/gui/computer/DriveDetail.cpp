/*
 * Builds and fills a card that shows one drive's figures in three stacked parts: a bold drive
 * label with an icon beside the name and serial rows, two equal columns for total and free size,
 * and a framed list of file system and cluster geometry. Each setter keeps the last value it wrote
 * and leaves the label alone when nothing it shows would change, so a caller can push every field
 * on each reading. Captions are written only by applyLanguage, which runs once at the end of
 * construction, and a gradient fills the background behind the labels.
 */
#include "gui/computer/DriveDetail.h"

#include "core/computer/DriveFigures.h"
#include "gui/common/PaintGradient.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vantorim::computer_gui {

namespace {
// Translation context passed to text() for every caption of this card.
const char* kContext = "TDriveDetail";

// Sunken panel label with 3-pixel side margins so text keeps clear of the frame; left and
// vertically centred unless the caller passes another alignment, as the size strip does with
// centred.
QLabel* framed(QWidget* parent, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(parent);
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setAlignment(align);
  l->setContentsMargins(3, 0, 3, 0);
  return l;
}

// Adds one trailing space; the string fields and the four cluster numbers go through it, the two
// size texts do not.
QString withBlank(const QString& s) { return s + QLatin1Char(' '); }
}  // namespace

// Only the list frame gets stretch 1 in the top layout, so extra height goes to it. applyLanguage
// must run last, because the caption labels exist only after addCaptionRow has built each row.
TDriveDetail::TDriveDetail(QWidget* parent) : QWidget(parent) {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(4);

  // Strip 1: drive box and name / serial rows.
  auto* strip1 = new QHBoxLayout;
  auto* driveBox = new QFrame(this);
  driveBox->setFrameShape(QFrame::StyledPanel);
  auto* driveLayout = new QHBoxLayout(driveBox);
  driveLayout->setContentsMargins(4, 2, 4, 2);
  m_icon = new QLabel(driveBox);
  m_icon->setFixedSize(20, 20);
  m_drive = new QLabel(driveBox);
  // The bold font is copied from the drive label and reused for both size headers, so all three
  // share one point size.
  QFont bold = m_drive->font();
  bold.setBold(true);
  m_drive->setFont(bold);
  driveLayout->addWidget(m_icon);
  driveLayout->addWidget(m_drive, 1);
  strip1->addWidget(driveBox);
  auto* idGrid = new QGridLayout;
  idGrid->setSpacing(1);
  // Name and serial share one grid that takes stretch 1 in the strip, so the drive box keeps its
  // natural width.
  m_name = addCaptionRow(idGrid, 0, this);
  m_serial = addCaptionRow(idGrid, 1, this);
  strip1->addLayout(idGrid, 1);
  top->addLayout(strip1);

  // Strip 2: total and free size, each half the width.
  auto* strip2 = new QGridLayout;
  strip2->setSpacing(1);
  m_totalHeader = framed(this, Qt::AlignCenter);
  m_freeHeader = framed(this, Qt::AlignCenter);
  m_total = framed(this, Qt::AlignCenter);
  m_free = framed(this, Qt::AlignCenter);
  for (QLabel* h : {m_totalHeader, m_freeHeader}) h->setFont(bold);
  strip2->addWidget(m_totalHeader, 0, 0);
  strip2->addWidget(m_freeHeader, 0, 1);
  strip2->addWidget(m_total, 1, 0);
  strip2->addWidget(m_free, 1, 1);
  // Equal stretch on both columns gives total and free half the width each, whatever their text
  // length.
  strip2->setColumnStretch(0, 1);
  strip2->setColumnStretch(1, 1);
  top->addLayout(strip2);

  // The list of the file system and its geometry.
  auto* listFrame = new QFrame(this);
  listFrame->setFrameShape(QFrame::StyledPanel);
  auto* list = new QGridLayout(listFrame);
  list->setContentsMargins(3, 3, 3, 3);
  list->setSpacing(1);
  m_fileSystem = addCaptionRow(list, 0, this);
  m_clusters = addCaptionRow(list, 1, this);
  m_freeClusters = addCaptionRow(list, 2, this);
  m_sectors = addCaptionRow(list, 3, this);
  m_bytes = addCaptionRow(list, 4, this);
  // Empty row 5 takes the spare height, so the five rows stay packed at the top of the frame.
  list->setRowStretch(5, 1);
  top->addWidget(listFrame, 1);
  applyLanguage();
}

void TDriveDetail::applyLanguage() {
  m_name.caption->setText(text(kContext, "Name: "));
  m_serial.caption->setText(text(kContext, "Serialnumber: "));
  m_totalHeader->setText(text(kContext, "Total Volume"));
  m_freeHeader->setText(text(kContext, "Free Memory"));
  m_fileSystem.caption->setText(text(kContext, "Filesystem: "));
  m_clusters.caption->setText(text(kContext, "Number Of Clusters: "));
  m_freeClusters.caption->setText(text(kContext, "Free Clusters: "));
  m_sectors.caption->setText(text(kContext, "Sectors Per Cluster: "));
  m_bytes.caption->setText(text(kContext, "Bytes Per Sector:"));
}

// Repaints the whole widget rect with a silver-to-white gradient on every paint event; the child
// labels draw over it.
void TDriveDetail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  common::PaintGradient(p, rect(), false, 1, {QColor(0xC0, 0xC0, 0xC0), QColor(Qt::white)});
}

void TDriveDetail::setSmallIcon(const QPixmap& icon) { m_icon->setPixmap(icon); }

// Skips only when the root is unchanged and the label already holds text. A root equal to the
// stored one is still written while the label is blank; for example, the first call with an empty
// root matches the empty m_root but still passes.
void TDriveDetail::setDrive(const QString& root) {
  if (root == m_root && !m_drive->text().isEmpty()) return;
  m_root = root;
  m_drive->setText(root);
  m_drive->setToolTip(root);
}

// The stored value is compared, not the label, because the label holds the value with a trailing
// blank: "Data" is shown as "Data ".
void TDriveDetail::setVolumeName(const QString& value) {
  if (value == m_volumeName && !m_name.value->text().isEmpty()) return;
  m_volumeName = value;
  m_name.value->setText(withBlank(value));
}

void TDriveDetail::setSerialText(const QString& value) {
  if (value == m_serialText && !m_serial.value->text().isEmpty()) return;
  m_serialText = value;
  m_serial.value->setText(withBlank(value));
}

void TDriveDetail::setFileSystem(const QString& value) {
  if (value == m_fileSystemName && !m_fileSystem.value->text().isEmpty()) return;
  m_fileSystemName = value;
  m_fileSystem.value->setText(withBlank(value));
}

// The text, not only the value, decides: the number format may have changed
// with the language since the last reading (the total of a drive never changes).
void TDriveDetail::setTotalBytes(std::int64_t value) {
  // The tooltip carries the exact count, e.g. 1048576 shows "1048576 Byte". The initial -1 never
  // equals a real size, so the first reading always gets past the check.
  const QString text = computer::sizeText(value);
  if (value == m_totalBytes && text == m_total->text()) return;
  m_totalBytes = value;
  m_total->setText(text);
  m_total->setToolTip(QString::number(value) + QLatin1String(" Byte"));
}

// Same rule as the total; here the value itself changes between readings as the drive fills.
void TDriveDetail::setFreeBytes(std::int64_t value) {
  const QString text = computer::sizeText(value);
  if (value == m_freeBytes && text == m_free->text()) return;
  m_freeBytes = value;
  m_free->setText(text);
  m_free->setToolTip(QString::number(value) + QLatin1String(" Byte"));
}

// Shared by the four geometry setters. The known flag, not the stored value, marks the first
// write, because 0 is both the initial stored value and a possible reading: without the flag a
// first reading of 0 would be skipped and the label left empty.
void TDriveDetail::setNumber(QLabel* label, std::uint64_t& last, std::uint64_t value, bool& known) {
  if (known && value == last) return;
  known = true;
  last = value;
  label->setText(withBlank(QString::number(value)));
}

// Each setter passes its own label, last value and flag, so the four fields are tracked
// independently.
void TDriveDetail::setTotalClusters(std::uint64_t v) { setNumber(m_clusters.value, m_totalClusters, v, m_clustersKnown); }
void TDriveDetail::setFreeClusters(std::uint64_t v) { setNumber(m_freeClusters.value, m_freeClusterCount, v, m_freeKnown); }
void TDriveDetail::setSectorsPerCluster(std::uint64_t v) { setNumber(m_sectors.value, m_sectorsPerCluster, v, m_sectorsKnown); }
void TDriveDetail::setBytesPerSector(std::uint64_t v) { setNumber(m_bytes.value, m_bytesPerSector, v, m_bytesKnown); }

// These return the label text as shown, including the trailing blank for name and file system,
// e.g. "Data ".
QString TDriveDetail::driveText() const { return m_drive->text(); }
QString TDriveDetail::volumeNameText() const { return m_name.value->text(); }
QString TDriveDetail::totalText() const { return m_total->text(); }
QString TDriveDetail::freeText() const { return m_free->text(); }
QString TDriveDetail::fileSystemText() const { return m_fileSystem.value->text(); }

}  // namespace vantorim::computer_gui
