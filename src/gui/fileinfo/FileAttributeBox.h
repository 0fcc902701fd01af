#pragma once
// TFileAttributeBox: four check boxes showing an item's read-only, archive,
// hidden and system attributes; a click sets a file's attributes at once.

#include "gui/common/LangText.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

namespace vantorim::fileinfo {

class TFileAttributeBox : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  enum Box { ReadOnly, Archive, Hidden, System, kBoxes };
  static constexpr std::uint32_t kFlags[kBoxes] = {0x01, 0x20, 0x02, 0x04};

  explicit TFileAttributeBox(QWidget* parent = nullptr);

  QString fileName() const { return m_fileName; }
  void setFileName(const QString& name);
  QCheckBox* box(Box b) const { return m_boxes[b]; }

signals:
  void notice(const QString& text);

protected:
  void applyLanguage() override;

private:
  void showAttributes();
  void write();

  QString m_fileName;
  QLabel* m_caption;
  std::array<QCheckBox*, kBoxes> m_boxes{};
};

}  // namespace vantorim::fileinfo
