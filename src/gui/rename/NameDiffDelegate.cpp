/*
 * Paints the old-name and new-name columns with the changed characters marked, and hands other
 * cells, and rows whose names are empty or equal, to the stock delegate. For a marked cell, paint
 * reads both names of the row and gets their diff from diffFor. It lets the style draw the
 * background, selection and focus with the text cleared. It then walks the diff's spans and draws
 * each piece itself, in colours the static helpers derive from the palette group in use.
 */
#include "gui/rename/NameDiffDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace vantorim::rename {

namespace {

// Blends channel by channel, so a share of 1 gives a and 0 gives b. With a share of 0.6, channels
// of 1.0 and 0.0 give 0.6. Alpha is not blended, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double share) {  // `share` of a, the rest of b
  return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                          float(a.greenF() * share + b.greenF() * (1 - share)),
                          float(a.blueF() * share + b.blueF() * (1 - share)));
}

// A palette is dark when its text is lighter than its base.
bool isDark(const QPalette& palette, QPalette::ColorGroup group) {
  return palette.color(group, QPalette::Text).lightnessF() >
         palette.color(group, QPalette::Base).lightnessF();
}

}  // namespace

TNameDiffDelegate::TNameDiffDelegate(int oldColumn, int newColumn, QObject* parent)
    : QStyledItemDelegate(parent), m_oldColumn(oldColumn), m_newColumn(newColumn) {}

// On a dark palette 55% highlight and 45% text are taken; on a light one, 60% and 40%.
QColor TNameDiffDelegate::insertedColor(const QPalette& palette, QPalette::ColorGroup group) {
  // The highlight, pulled towards the text colour so it stands off the base
  // as text does: darker on a light theme, lighter on a dark one.
  return mix(palette.color(group, QPalette::Highlight), palette.color(group, QPalette::Text),
             isDark(palette, group) ? 0.55 : 0.6);
}

QColor TNameDiffDelegate::removedColor(const QPalette& palette, QPalette::ColorGroup group) {
  // A red of the same weight as the text.
  const QColor red = isDark(palette, group) ? QColor(0xFF, 0x60, 0x60) : QColor(0xC0, 0x10, 0x10);
  return mix(red, palette.color(group, QPalette::Text), 0.75);
}

QColor TNameDiffDelegate::insertedTint(const QPalette& palette, QPalette::ColorGroup group) {
  return mix(palette.color(group, QPalette::Highlight), palette.color(group, QPalette::Base), 0.18);
}

// The row's entry is reused only when both cached names equal the ones passed; otherwise a freshly
// computed diff replaces it. The returned reference points into the hash, so it holds only until
// the cache next changes.
const NameDiff& TNameDiffDelegate::diffFor(int row, const QString& oldName, const QString& newName) const {
  auto it = m_cache.find(row);
  if (it == m_cache.end() || it->oldName != oldName || it->newName != newName)
    it = m_cache.insert(row, Entry{oldName, newName, diffNames(oldName, newName)});
  return it->diff;
}

void TNameDiffDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const int column = index.column();
  if (column != m_oldColumn && column != m_newColumn) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // Both names are read whichever column is painted, because one diff serves both cells of the
  // row.
  const QString oldName = index.siblingAtColumn(m_oldColumn).data(Qt::DisplayRole).toString();
  const QString newName = index.siblingAtColumn(m_newColumn).data(Qt::DisplayRole).toString();
  if (oldName.isEmpty() || newName.isEmpty() || oldName == newName) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const NameDiff& diff = diffFor(index.row(), oldName, newName);
  const bool isNew = column == m_newColumn;

  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  opt.text.clear();  // background, selection and focus as usual; the text comes below
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  // The same margin the style gives the text of an unmarked cell.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect textRect =
      style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
  const QPalette::ColorGroup group = !opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                     : opt.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
  const bool selected = opt.state.testFlag(QStyle::State_Selected);
  const QColor plain = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  // On a selected row every piece takes the highlighted text colour and the tint is skipped, so
  // only underline, strike-out and gap bars mark the change.
  const QColor cameColor = selected ? plain : insertedColor(opt.palette, group);
  const QColor wentColor = selected ? plain : removedColor(opt.palette, group);

  QFont plainFont = opt.font;
  QFont cameFont = plainFont;
  cameFont.setUnderline(true);
  QFont wentFont = plainFont;
  wentFont.setStrikeOut(true);
  const QFontMetrics metrics(plainFont);
  // Centres one text line in the rect. With top 0, a rect 20 px high, a font 16 px high and ascent
  // 12, the baseline is at 2 + 12 = 14 and lineTop is at 2.
  const int baseline = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
  const int lineTop = baseline - metrics.ascent();

  // A name wider than its cell ends in an ellipsis, as an unmarked one does;
  // the marks are drawn up to it.
  const QString& shown = isNew ? newName : oldName;
  const QString ellipsis(QChar(0x2026));
  QRect clip = textRect;
  // The new name adds 4 px per span, the advance of one gap bar. With three spans that is 12 px
  // more.
  const bool tooWide =
      metrics.horizontalAdvance(shown) + (isNew ? 4 * int(diff.spans.size()) : 0) > textRect.width();
  if (tooWide) clip.setRight(textRect.right() - metrics.horizontalAdvance(ellipsis));
  painter->save();
  if (tooWide) {
    painter->setFont(plainFont);
    painter->setPen(plain);
    painter->drawText(QPoint(clip.right() + 1, baseline), ellipsis);
  }
  painter->setClipRect(clip);
  int x = textRect.left();
  // Measures the piece in its own font and fills the tint over the full line height when asked. It
  // then draws at the shared baseline and advances x by the width.
  const auto draw = [&](QStringView piece, const QFont& font, const QColor& color, bool tint) {
    const int w = QFontMetrics(font).horizontalAdvance(piece.toString());
    if (tint && !selected)
      painter->fillRect(QRect(x, lineTop, w, metrics.height()), insertedTint(opt.palette, group));
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(QPoint(x, baseline), piece.toString());
    x += w;
  };
  // Where characters went out of the new name: a bar across the line, struck through.
  const auto gap = [&] {
    const int h = metrics.height();
    // A vertical bar 2 px wide, one pixel short of the line at each end, with a 6 px stroke
    // through its middle starting at x - 2.
    painter->fillRect(QRect(x, lineTop + 1, 2, h - 2), wentColor);
    painter->fillRect(QRect(x - 2, lineTop + h / 2, 6, 1), wentColor);
    x += 4;
  };
  for (const DiffSpan& span : diff.spans) {
    if (x > clip.right()) break;
    // New name: kept text is plain, removed text becomes a gap, and any other kind is drawn as
    // come in. Old name: inserted spans draw nothing.
    if (isNew) {
      const QStringView piece = QStringView(newName).mid(span.newStart, span.newLength);
      if (span.kind == DiffKind::Kept)
        draw(piece, plainFont, plain, false);
      else if (span.kind == DiffKind::Removed)
        gap();
      else
        draw(piece, cameFont, cameColor, true);
    } else {
      const QStringView piece = QStringView(oldName).mid(span.oldStart, span.oldLength);
      if (span.kind == DiffKind::Kept)
        draw(piece, plainFont, plain, false);
      else if (span.kind != DiffKind::Inserted)
        draw(piece, wentFont, wentColor, false);
    }
  }
  painter->restore();
}

}  // namespace vantorim::rename
