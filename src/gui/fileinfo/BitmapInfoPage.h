#pragma once
// TBitmapInfo: the ".bmp" page of the file information panel: header values of
// a Windows bitmap and its colour palette, whose cell under the pointer is named.

#include "core/formats/BitmapInfo.h"
#include "gui/common/LangText.h"

#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;

namespace vantorim::fileinfo {

// The 150 x 150 drawing of the palette.
class PaletteView : public QWidget {
  Q_OBJECT
public:
  explicit PaletteView(QWidget* parent = nullptr);
  void setPalette(std::vector<formats::BitmapPaletteEntry> entries);
  const std::vector<formats::BitmapPaletteEntry>& entries() const { return m_entries; }
  // "R: r  G: g  B: b" of the cell at a point of the drawing; empty over no cell.
  QString colourTextAt(QPoint at) const;

signals:
  void hovered(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  std::vector<formats::BitmapPaletteEntry> m_entries;
};

class TBitmapInfo : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  // What the page shows of one file; read off the UI thread.
  struct Loaded {
    QString path;
    std::optional<formats::BitmapInfoResult> info;
  };
  static Loaded load(const QString& path);

  explicit TBitmapInfo(QWidget* parent = nullptr);

  QString filename() const { return m_filename; }
  void setFilename(const QString& path) {
    if (path != m_filename) show(load(path));
  }
  void show(const Loaded& loaded);

  enum Value { Width, Height, BitsPerPixel, MaxColors, ImageSize, HeaderVersion, ResX, ResY, kValues };
  QString valueText(Value v) const;
  PaletteView* paletteView() const { return m_palette; }
  QLabel* colourLine() const { return m_colour; }

protected:
  void applyLanguage() override;

private:
  QString m_filename;
  QLabel* m_header;
  QGroupBox *m_sizeGroup, *m_resGroup;
  QLabel* m_paletteCaption;
  QLabel* m_colour;
  PaletteView* m_palette;
  QLabel* m_captions[kValues]{};
  QLabel* m_values[kValues]{};
};

}  // namespace vantorim::fileinfo
