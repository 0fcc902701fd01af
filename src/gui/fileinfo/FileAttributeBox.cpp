/*
 * TFileAttributeBox shows the attribute bits of one item in four check boxes, one per kFlags
 * entry. setFileName reads the bits and shows them. A click gathers all four boxes into one value,
 * writes it, and reads the item again so the boxes match it.
 */
#include "gui/fileinfo/FileAttributeBox.h"

#include "core/fileinfo/ItemStamps.h"
#include "core/platform/Attributes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vantorim::fileinfo {

namespace {
constexpr const char* kContext = "TFileInfos";
// Kept in the order of the Box enum, which kFlags follows too.
constexpr const char* kNames[] = {"Read Only", "Archive", "Hidden", "System"};
}  // namespace

TFileAttributeBox::TFileAttributeBox(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgGerman) {
  setObjectName("FileAttributeBox");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 2, 5, 2);
  layout->setSpacing(0);
  m_caption = new QLabel(this);
  QFont bold = m_caption->font();
  bold.setBold(true);
  m_caption->setFont(bold);
  m_caption->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_caption);
  for (int b = 0; b < kBoxes; ++b) {
    m_boxes[b] = new QCheckBox(this);
    // The boxes stay disabled until a file name is set.
    m_boxes[b]->setEnabled(false);
    layout->addWidget(m_boxes[b]);
    // clicked comes only from the user, never from setChecked, so showing the attributes never
    // writes them.
    connect(m_boxes[b], &QCheckBox::clicked, this, [this] { write(); });
  }
  layout->addStretch(1);
  applyLanguage();
}

void TFileAttributeBox::applyLanguage() {
  m_caption->setText(text(kContext, "Attributes"));
  for (int b = 0; b < kBoxes; ++b) m_boxes[b]->setText(text(kContext, kNames[b]));
}

void TFileAttributeBox::setFileName(const QString& name) {
  m_fileName = name;
  showAttributes();
}

void TFileAttributeBox::showAttributes() {
  // With an empty name the bits are 0, so every box is unchecked and disabled.
  const std::uint32_t bits = m_fileName.isEmpty() ? 0 : platform::readAttributes(m_fileName);
  for (int b = 0; b < kBoxes; ++b) {
    const QSignalBlocker block(m_boxes[b]);
    m_boxes[b]->setEnabled(!m_fileName.isEmpty());
    m_boxes[b]->setChecked(bits & kFlags[b]);
  }
}

void TFileAttributeBox::write() {
  if (m_fileName.isEmpty()) return;
  std::uint32_t bits = 0;
  for (int b = 0; b < kBoxes; ++b)
    if (m_boxes[b]->isChecked()) bits |= kFlags[b];
  const platform::OpResult result = setEditableAttributes(m_fileName, bits);
  // A folder is shown but never changed; a failed change is said, and the boxes
  // show what the item really carries.
  if (!result && QFileInfo(m_fileName).isFile()) emit notice(result.error);
  // The item is read again after success and failure alike.
  showAttributes();
}

}  // namespace vantorim::fileinfo
