/*
 * Two delegates that paint the cells of the explorer's icon views. ThumbnailDelegate reads every
 * size, border and caption choice through a ThumbnailLook it points to and does not copy, so a
 * change to that look shows at the next repaint. Its sizeHint and paint work out the caption
 * height the same way, which keeps the painted box inside the cell the view reserves.
 * LargeIconDelegate lets the style draw the background, the selection and the icon, then draws the
 * name itself in the one or two lines that nameLines returns. Both take the picture or icon from
 * the model's DecorationRole.
 */
#pragma once
// The delegates of the thumbnail and large-icon views.

#include "core/app/ExplorerRules.h"
#include "gui/explorer/ExplorerPane.h"
#include "gui/explorer/ThumbnailCache.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace vantorim::gui {

// Draws thumbnails with the frame, spacing and caption settings.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
  // The look must outlive the delegate; it is read again on every sizeHint and paint.
  ThumbnailDelegate(QObject* parent, const ThumbnailLook* look) : QStyledItemDelegate(parent), m_look(look) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Example: a 128x96 look with borderWidth 2, captions shown and details on gives caption = 18
    // + 16 = 34, so the hint is 128 + 4 + 4 = 136 wide and 96 + 4 + 4 + 34 = 138 high; the extra 4
    // is the 2-pixel margin that paint takes off each side.
    const int caption = m_look->hideCaptions ? 0 : 18 + (m_look->details ? 16 : 0);
    return {m_look->size.width() + 2 * m_look->borderWidth + 4,
            m_look->size.height() + 2 * m_look->borderWidth + 4 + caption};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->save();
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const int caption = m_look->hideCaptions ? 0 : 18 + (m_look->details ? 16 : 0);
    // With the 136x138 cell above, the box is 132x100: the 128x96 picture plus 2 px of border on
    // each side, with the caption strip left below it.
    QRect box(cell.left() + 2, cell.top() + 2, cell.width() - 4, cell.height() - 4 - caption);
    const QString name = index.data(Qt::DisplayRole).toString();
    // Whether the name looks like a picture decides only the border and the highlight; whether a
    // thumbnail is drawn depends on the decoration the model gives.
    const bool picture = ThumbnailCache::isPicture(name);
    p->fillRect(box, selected ? option.palette.highlight().color().lighter(170) : QColor(Qt::white));
    const QVariant deco = index.data(Qt::DecorationRole);
    QPixmap pix;
    // The model gives a QImage once a thumbnail is ready and an icon otherwise; a null image
    // counts as no thumbnail, so the icon is drawn.
    const bool thumbnail = deco.canConvert<QImage>() && !deco.value<QImage>().isNull();
    const int iconSize = m_look->extraLargeIcons ? 96 : 48;
    if (thumbnail) pix = QPixmap::fromImage(deco.value<QImage>());
    else if (deco.canConvert<QIcon>()) pix = deco.value<QIcon>().pixmap(iconSize, iconSize);
    if (!pix.isNull()) {
      // The image is fitted inside the border with its aspect kept, but boundedTo never enlarges
      // it: a 64x48 thumbnail in the 128x96 inner area stays 64x48 and is centred.
      const QSize s = pix.size().scaled(box.size() - QSize(2 * m_look->borderWidth, 2 * m_look->borderWidth),
                                        Qt::KeepAspectRatio).boundedTo(pix.size());
      const QRect target(box.center().x() - s.width() / 2 + 1, box.center().y() - s.height() / 2 + 1, s.width(), s.height());
      p->drawPixmap(target, pix);
      // The type icon goes only over real thumbnails, never over plain icons, and sits just inside
      // the picture's lower-right corner.
      if (thumbnail && m_look->smallIcon) {
        // The file-type icon of the picture in the lower right corner.
        const QVariant type = index.data(ExplorerListModel::TypeIconRole);
        if (type.canConvert<QIcon>())
          p->drawPixmap(QRect(target.right() - 17, target.bottom() - 17, 16, 16),
                        type.value<QIcon>().pixmap(16, 16));
      }
    }
    // borderType 5 draws no border; otherwise every item gets one unless borderJustForPictures
    // limits it to picture names.
    if (m_look->borderType != 5 && (picture || !m_look->borderJustForPictures)) {
      const QColor light(255, 255, 255), dark(128, 128, 128), mid(200, 200, 200);
      const bool sunken = m_look->borderType == 2 || m_look->borderType == 7;
      // One ring per pixel of border width, each 1 px further in; a width of 0 still draws one
      // ring.
      for (int i = 0; i < qMax(1, m_look->borderWidth); ++i) {
        const QRect r = box.adjusted(i, i, -i - 1, -i - 1);
        if (m_look->borderType == 4) {  // framed
          p->setPen(dark);
          p->drawRect(r);
        } else {
          // Every type but 4 is drawn as a bevel, with the top and left edges in one pen and the
          // bottom and right in the other; types 2 and 7 put the dark pen on top and left, and
          // type 3 uses mid grey instead of white there.
          p->setPen(sunken ? dark : (m_look->borderType == 3 ? mid : light));
          p->drawLine(r.topLeft(), r.topRight());
          p->drawLine(r.topLeft(), r.bottomLeft());
          p->setPen(sunken ? light : dark);
          p->drawLine(r.bottomLeft(), r.bottomRight());
          p->drawLine(r.topRight(), r.bottomRight());
        }
      }
    }
    // Highlight 1 frames every picture in one fixed blue; any higher value uses the colour of its
    // extension from colorFor.
    if (m_look->highlight > 0 && picture) {
      p->setPen(QPen(m_look->highlight == 1 ? QColor(0, 120, 215) : colorFor(name), 2));
      p->drawRect(box.adjusted(1, 1, -2, -2));
    }
    if (caption > 0) {
      // The name row starts 2 px below the box and is elided in the middle, so both the start of
      // the name and its extension stay visible.
      const QRect text(cell.left(), box.bottom() + 2, cell.width(), 16);
      p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
      if (selected) p->fillRect(text, option.palette.highlight());
      p->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
                  option.fontMetrics.elidedText(name, Qt::ElideMiddle, text.width() - 4));
      if (m_look->details) {
        // The detail row shows column 1 of the same row, which the list model fills with the size
        // (empty for folders).
        const QRect detail(cell.left(), text.bottom() + 1, cell.width(), 15);
        QFont f = p->font();
        // The smaller font and the grey pen are undone by the restore at the end together with
        // everything else set here.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        p->setFont(f);
        p->setPen(Qt::darkGray);
        p->drawText(detail, Qt::AlignHCenter | Qt::AlignVCenter,
                    index.sibling(index.row(), 1).data().toString());
      }
    }
    p->restore();
  }

private:
  static QColor colorFor(const QString& name) {
    // ".gif" is white, every other extension a colour of its own.
    const QString ext = app::extensionOf(name.toLower());
    if (ext == QLatin1String(".gif")) return Qt::white;
    // The hue comes from the extension's hash, so the same extension is framed in the same colour
    // wherever it is painted.
    return QColor::fromHsv(int(qHash(ext) % 360), 160, 220);
  }
  const ThumbnailLook* m_look;
};

// Large icons with their names on up to two lines: the first line holds the
// start of the name, the second its end; what does not fit is left out between
// them, so the end of a name (a number, the extension) stays readable.
class LargeIconDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // At least 96 px or 13 average characters wide; the height is the icon, two text lines and 10
  // px. Example: averageCharWidth 7, icon 48, lineSpacing 16 gives max(96, 91) = 96 by 48 + 32 +
  // 10 = 90.
  static QSize cellSize(const QFontMetrics& fm, int icon) {
    return {qMax(96, 13 * fm.averageCharWidth()), icon + 2 * fm.lineSpacing() + 10};
  }

  // A name that fits stays one line. Otherwise QTextLayout breaks the first line at the width, at
  // a word boundary where it can and anywhere if not, and the rest is elided from the left: if
  // "summer trip to the" fits first, the second line ends with "014.jpg" of "lake 014.jpg" even
  // when its start is dropped.
  static QStringList nameLines(const QString& name, const QFont& font, int width) {
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(name) <= width) return {name};
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // At least one character goes to the first line, so a width narrower than one glyph does not
    // push the whole name to the elided second line.
    const int cut = qMax(1, first.textLength());
    const QString rest = name.mid(cut);
    // trimmed drops the space that a break at a word boundary leaves at the end of the first line.
    return {name.left(cut).trimmed(), fm.elidedText(rest, Qt::ElideLeft, width)};
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // decorationSize is the icon size set by the view, so the cell follows the current icon size.
    return cellSize(option.fontMetrics, option.decorationSize.height());
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    // initStyleOption fills text, icon, font and palette from the model; the text is then cleared
    // so the style draws no name of its own and only the two-line name below appears.
    initStyleOption(&o, index);
    const QString name = o.text;
    o.text.clear();
    // Background, selection and icon as the style draws them, then the name.
    const QRect cell = option.rect;
    o.decorationPosition = QStyleOptionViewItem::Top;
    o.decorationAlignment = Qt::AlignHCenter | Qt::AlignTop;
    QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    // The name starts 4 px under the icon, and textRect keeps 2 px off each side, so lines are
    // split to the cell width minus 4.
    const int iconBottom = cell.top() + o.decorationSize.height() + 4;
    const QRect textRect(cell.left() + 2, iconBottom, cell.width() - 4, cell.bottom() - iconBottom);
    const QStringList lines = nameLines(name, o.font, textRect.width());
    p->save();
    p->setFont(o.font);
    p->setPen(o.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const int lh = o.fontMetrics.lineSpacing();
    // Each line gets one line spacing of height; two lines fill the 2 * lineSpacing that cellSize
    // reserved.
    for (int i = 0; i < lines.size(); ++i)
      p->drawText(QRect(textRect.left(), textRect.top() + i * lh, textRect.width(), lh), Qt::AlignHCenter | Qt::AlignTop,
                  lines.at(i));
    p->restore();
  }
};

}  // namespace vantorim::gui
