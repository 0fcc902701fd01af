#pragma once
// TFileInfos: the file information page: icon, name, size, preview, attribute
// box and date editor of the focused item, and a page per file kind (bitmap,
// JPEG, TrueType). Pictures and headers are read off the UI thread; a newer
// item cancels the reading of an older one.

#include "gui/common/LangText.h"
#include "gui/common/ShellImages.h"
#include "gui/common/ToolPanel.h"
#include "gui/fileinfo/BitmapInfoPage.h"
#include "gui/fileinfo/FileDates.h"
#include "gui/fileinfo/FontInfoPage.h"
#include "gui/fileinfo/JpegInfo.h"

#include <QImage>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QStackedWidget;

namespace vantorim::fileinfo {

class TFileAttributeBox;

class TFileInfos : public QWidget,
                   public common::LanguageAware,
                   public gui::ToolPanel,
                   public gui::FollowsFocusedItem,
                   public gui::RunsInBackground {
  Q_OBJECT
public:
  enum Page { Other = 0, Bitmap = 1, Jpeg = 2, Font = 3 };
  static constexpr int kPreviewSize = 80;

  explicit TFileInfos(QWidget* parent = nullptr);
  ~TFileInfos() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override;
  void showItem(const QString& path) override { setFilename(path); }
  void stopWork() override;

  QString filename() const { return m_filename; }
  void setFilename(const QString& path);
  void setDateFormat(TDateFormat format) { m_dates->setDateFormat(format); }

  // The size a picture of w x h is previewed at.
  static QSize previewSize(int w, int h);
  // The name shortened with "..." to fit `width` pixels of `metrics`.
  static QString shortenedName(const QString& name, const QFontMetrics& metrics, int width);

  Page page() const;
  QLabel* nameCaption() const { return m_nameCaption; }
  QLabel* nameLabel() const { return m_name; }
  QLabel* sizeCaption() const { return m_sizeCaption; }
  QLabel* sizeLabel() const { return m_size; }
  QLabel* preview() const { return m_preview; }
  TFileDates* dates() const { return m_dates; }
  TFileAttributeBox* attributes() const { return m_attributes; }
  TJPEGInfo* jpegPage() const { return m_jpeg; }
  TBitmapInfo* bitmapPage() const { return m_bitmap; }
  TFontTTFInfo* fontPage() const { return m_font; }
  // Readings shown since construction; stale ones are dropped before showing.
  int readingsShown() const { return m_shown; }
  // True while a reading is on its way.
  bool busy() const { return m_pending; }

signals:
  void readingShown(const QString& path);

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  struct Reading;
  void refresh(const QString& path);
  void showReading(const std::shared_ptr<Reading>& reading);
  void showName();

  QString m_filename;
  QString m_fullName;
  bool m_isFile = false;
  common::TShellImages m_icons;
  QLabel *m_icon, *m_nameCaption, *m_name, *m_sizeCaption, *m_size, *m_preview;
  TFileAttributeBox* m_attributes;
  TFileDates* m_dates;
  QStackedWidget* m_pages;
  TBitmapInfo* m_bitmap;
  TJPEGInfo* m_jpeg;
  TFontTTFInfo* m_font;
  QThreadPool m_pool;
  std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
  int m_shown = 0;
  bool m_pending = false;
};

}  // namespace vantorim::fileinfo
