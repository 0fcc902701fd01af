/*
 * PaletteView draws a palette of 2, 16 or 256 entries as cells inside a fixed 150x150 square.
 * Through hovered() it reports the RGB text of the cell under the pointer, or empty text off the
 * cells. TBitmapInfo builds the caption and value labels and the palette block. load reads a
 * file's bitmap header and palette without touching any widget, and show puts a Loaded result into
 * the labels and the view, so callers can read off the UI thread and show later. setFilename does
 * both at once.
 */
#include "gui/fileinfo/BitmapInfoPage.h"

#include "gui/fileinfo/ValuePairs.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vantorim::fileinfo {

namespace {
constexpr const char* kContext = "TFileInfos";
const QColor kBackground(0xFF, 0xFB, 0xF0);  // 0xF0FBFF as BGR

// Only the three colour channels of an entry are used, so every cell is drawn opaque.
QColor colourOf(const formats::BitmapPaletteEntry& e) { return QColor(e.red, e.green, e.blue); }

}  // namespace

PaletteView::PaletteView(QWidget* parent) : QWidget(parent) {
  setFixedSize(150, 150);
  // Tracking delivers mouse moves without a button held, so the colour line follows the pointer.
  setMouseTracking(true);
}

void PaletteView::setPalette(std::vector<formats::BitmapPaletteEntry> entries) {
  m_entries = std::move(entries);
  update();
}

QString PaletteView::colourTextAt(QPoint at) const {
  // paletteCellAt maps the point to a cell index for this entry count; a negative index or one
  // past the entries gives empty text.
  const int cell = formats::paletteCellAt(int(m_entries.size()), at.x(), at.y());
  if (cell < 0 || cell >= int(m_entries.size())) return {};
  const auto& e = m_entries[size_t(cell)];
  return QStringLiteral("R: %1  G: %2  B: %3").arg(e.red).arg(e.green).arg(e.blue);
}

void PaletteView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The widget's window colour fills the whole area, then the light background fills the square
  // from (3,3) to (148,148).
  p.fillRect(rect(), palette().window());
  p.fillRect(QRect(QPoint(3, 3), QPoint(148, 148)), kBackground);
  const int n = int(m_entries.size());
  auto fill = [&](int entry, QRect r) { p.fillRect(r, colourOf(m_entries[size_t(entry)])); };
  // Only 2, 16 or 256 entries get cells. Any other count, including an empty palette, leaves the
  // light square with just its frame.
  if (n == 2) {
    // Two halves, split by the line at x = 76.
    fill(0, QRect(QPoint(4, 4), QPoint(75, 147)));
    fill(1, QRect(QPoint(77, 4), QPoint(147, 147)));
    p.setPen(Qt::black);
    p.drawLine(76, 3, 76, 148);
  } else if (n == 16 || n == 256) {
    // 16 entries give a 4x4 grid with a step of 36, and 256 give 16x16 with a step of 9. For 16,
    // the first cell starts at 36 − 32 = 4 and is 35 wide (4..38), the line falls at 3 + 36 = 39,
    // and the next cell starts at 40.
    const int cells = n == 16 ? 4 : 16, step = n == 16 ? 36 : 9, first = n == 16 ? 32 : 5;
    for (int r = 1; r <= cells; ++r)
      for (int c = 1; c <= cells; ++c) {
        const int x = step * c - first, y = step * r - first;
        // Entries fill the grid row by row: row 2, column 1 of a 16-entry palette is entry 4.
        fill(cells * (r - 1) + (c - 1), QRect(x, y, step - 1, step - 1));
      }
    p.setPen(Qt::black);
    for (int i = 1; i < cells; ++i) {
      const int at = 3 + step * i;
      p.drawLine(at, 3, at, 148);
      p.drawLine(3, at, 148, at);
    }
  }
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  // drawRect's outline reaches one pixel right and down past the rectangle, so shrinking it by one
  // puts the frame on 3 and 148, where the grid lines end.
  p.drawRect(QRect(QPoint(3, 3), QPoint(148, 148)).adjusted(0, 0, -1, -1));
}

void PaletteView::mouseMoveEvent(QMouseEvent* event) { emit hovered(colourTextAt(event->position().toPoint())); }

// Leaving the view clears the colour line.
void PaletteView::leaveEvent(QEvent*) { emit hovered(QString()); }

// An empty path, or a file that cannot be read, gives a Loaded with no info; the error text is
// dropped.
TBitmapInfo::Loaded TBitmapInfo::load(const QString& path) {
  Loaded out{path, std::nullopt};
  if (path.isEmpty()) return out;
  formats::BitmapInfoResult info;
  QString error;
  if (formats::readBitmapInfoFile(path, info, error)) out.info = std::move(info);
  return out;
}

TBitmapInfo::TBitmapInfo(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgGerman) {
  setObjectName("BitmapInfo");
  auto* outer = new QHBoxLayout(this);
  auto* info = new QVBoxLayout;
  outer->addLayout(info, 1);
  m_header = new QLabel(this);
  QFont bold = m_header->font();
  bold.setBold(true);
  m_header->setFont(bold);
  info->addWidget(m_header);
  // Each Value gets a caption label and a value label; kValues is their count.
  for (int v = 0; v < kValues; ++v) {
    m_captions[v] = new QLabel(this);
    m_values[v] = valueLabel(this);
  }
  // Width/height and the two resolutions sit in titled group boxes; the four other values go in a
  // grid whose value column stretches.
  auto pairs = [&](Value a, Value b) { return pairGroup(this, m_captions[a], m_values[a], m_captions[b], m_values[b]); };
  m_sizeGroup = pairs(Width, Height);
  info->addWidget(m_sizeGroup);
  auto* rows = new QGridLayout;
  int r = 0;
  for (Value v : {BitsPerPixel, MaxColors, ImageSize, HeaderVersion}) {
    rows->addWidget(m_captions[v], r, 0);
    rows->addWidget(m_values[v], r++, 1);
  }
  rows->setColumnStretch(1, 1);
  info->addLayout(rows);
  m_resGroup = pairs(ResX, ResY);
  info->addWidget(m_resGroup);
  info->addStretch(1);

  auto* paletteBlock = new QVBoxLayout;
  outer->addLayout(paletteBlock);
  m_paletteCaption = new QLabel(this);
  m_paletteCaption->setFont(bold);
  paletteBlock->addWidget(m_paletteCaption);
  m_palette = new PaletteView(this);
  paletteBlock->addWidget(m_palette);
  m_colour = new QLabel(this);
  m_colour->setAlignment(Qt::AlignCenter);
  m_colour->setMinimumHeight(24);
  paletteBlock->addWidget(m_colour);
  paletteBlock->addStretch(1);
  connect(m_palette, &PaletteView::hovered, m_colour, &QLabel::setText);
  // Sets every caption once; LanguageAware calls it again when the language changes.
  applyLanguage();
}

void TBitmapInfo::applyLanguage() {
  auto t = [this](const char* s) { return text(kContext, s); };
  m_header->setText(t("Bitmap File Information"));
  m_sizeGroup->setTitle(t("Size [Pixel]"));
  m_resGroup->setTitle(t("Resolution"));
  m_captions[Width]->setText(t(" Width: "));
  m_captions[Height]->setText(t(" Height: "));
  m_captions[BitsPerPixel]->setText(t(" Bits Per Pixel: "));
  m_captions[MaxColors]->setText(t(" Max. Number Of Colors: "));
  m_captions[ImageSize]->setText(t(" Bitmap Size [Byte]: "));
  // This caption does not go through text(), so it reads the same in every language.
  m_captions[HeaderVersion]->setText(QStringLiteral(" Bitmap Header Version: "));
  m_captions[ResX]->setText(t(" Horizontal: "));
  m_captions[ResY]->setText(t(" Vertical: "));
  m_paletteCaption->setText(t("Color Palette"));
  const QString tip = t("Here you can see the color palette of the choosen bitmap file.\nIf the number of colors is "
                        "greater than 256 then only the\nfirst 256 colors are displayed.");
  // The tip is escaped before its newlines become <br>, so the line breaks survive and its text is
  // never read as markup.
  m_palette->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(t("Bitmap Color-Palette"), tip.toHtmlEscaped().replace('\n', "<br>")));
}

QString TBitmapInfo::valueText(Value v) const { return m_values[v]->text(); }

void TBitmapInfo::show(const Loaded& loaded) {
  m_filename = loaded.path;
  if (!loaded.info) {
    // With no info, each value shows a single space and the palette is emptied.
    for (QLabel* l : m_values) l->setText(QStringLiteral(" "));
    m_palette->setPalette({});
    m_colour->clear();
    return;
  }
  const formats::BitmapHeader& h = loaded.info->header;
  // Numbers end in a space, as the captions are padded with spaces.
  auto num = [](qint64 n) { return QString::number(n) + ' '; };
  m_values[Width]->setText(num(h.width));
  m_values[Height]->setText(num(h.height));
  m_values[BitsPerPixel]->setText(num(h.bitsPerPixel));
  m_values[MaxColors]->setText(h.maxColorsText() + ' ');
  m_values[ImageSize]->setText(num(h.imageSize));
  const QString version = h.headerVersionText();
  if (!version.isEmpty()) m_values[HeaderVersion]->setText(version);
  m_values[ResX]->setText(num(h.xPixelsPerMeter));
  m_values[ResY]->setText(num(h.yPixelsPerMeter));
  m_palette->setPalette(loaded.info->palette);
  // The hover text named a cell of the previous palette, so it is cleared.
  m_colour->clear();
}

}  // namespace vantorim::fileinfo
