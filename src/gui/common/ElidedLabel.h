#pragma once
// A label of one line that shortens its text with an ellipsis when the layout
// gives it less room than the text needs, instead of cutting it or pushing its
// neighbours.

#include <QLabel>

namespace vantorim::common {

class ElidedLabel : public QLabel {
public:
  explicit ElidedLabel(QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);
  QSize minimumSizeHint() const override;
  // The text as drawn at the current width.
  QString shownText() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Qt::TextElideMode m_mode;
};

}  // namespace vantorim::common
