/*
 * Paints the label's text shortened to its current width and reports a small minimum width, so
 * layouts may shrink it.
 */
#include "gui/common/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace vantorim::common {

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode) {
  // The fixed vertical policy keeps the label one line high.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Plain text makes elidedText measure the characters themselves, not rich-text markup.
  setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
  // Room for the ellipsis and a character or two, not for the whole text.
  const QMargins m = contentsMargins();
  const int frame = 2 * frameWidth();
  // The minimum holds "W…" plus margins, frame and margin() on both sides.
  const int w = fontMetrics().horizontalAdvance(QStringLiteral("W…")) + m.left() + m.right() + frame + 2 * margin();
  return {w, QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shownText() const {
  // When the label is narrower than its margins and indents, qMax turns a negative room into 0 and
  // the result is empty.
  const int room = contentsRect().width() - 2 * margin() - 2 * indent();
  return fontMetrics().elidedText(text(), m_mode, qMax(0, room));
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
  // Only the frame is drawn by the base class; skipping QLabel::paintEvent keeps the full text
  // from being painted under the shortened one.
  QFrame::paintEvent(event);
  QPainter p(this);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
}

}  // namespace vantorim::common
