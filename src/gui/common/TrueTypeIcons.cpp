/*
 * Paints one of the two TrueType icons into a pixmap and puts it in a fixed-width label. The left
 * icon shows "Tt" in blue and the right one "Aa" in red, on a translucent rounded square.
 */
#include "gui/common/TrueTypeIcons.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace vantorim::common {

QLabel* trueTypeIconLabel(QWidget* parent, TrueTypeIcon which) {
  const bool left = which == TrueTypeIcon::Left;
  const QColor ink = left ? QColor(0x20, 0x40, 0x90) : QColor(0x90, 0x20, 0x20);
  // The pixmap is made at the parent's device pixel ratio, so the 28 by 28 logical icon stays
  // sharp on dense screens; without a parent the ratio is 1.
  const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
  QPixmap pm(QSize(28, 28) * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.5));
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawRoundedRect(QRectF(1, 1, 26, 26), 4, 4);
  QFont f(QStringLiteral("serif"));
  f.setPixelSize(16);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, left ? QStringLiteral("Tt") : QStringLiteral("Aa"));
  p.end();
  auto* l = new QLabel(parent);
  l->setPixmap(pm);
  l->setFixedWidth(40);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace vantorim::common
