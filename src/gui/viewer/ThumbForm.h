#pragma once
// TThumbForm: the pop-up thumbnail beside the cursor while it rests on a
// picture in an explorer list. Hidden again by a move onto nothing or a
// non-picture, by a move over the pop-up itself, by a picture that cannot be
// read, and by a watch that looks every 250 ms whether the cursor is still over
// the lists. The watch is a timer on the UI thread: it reads the window
// geometry and hides the window where both live, so no lock is needed.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace vantorim::viewer {

class TThumbForm : public QWidget {
  Q_OBJECT
public:
  explicit TThumbForm(QWidget* parent = nullptr);

  // The longer side of the shown image at most; "ThumbHintSize".
  void setHintSize(int size) { m_hintSize = size > 0 ? size : 1; }
  // 0..255; "ThumbTransparenz".
  void setTransparency(int alpha);

  // Shows the file's thumbnail or hides the window. The same path as last time
  // does nothing, so a move over the same file costs one comparison.
  void ShowThumb(const QString& path);
  // Places the window beside the cursor (screen coordinates) within `mainWindow`.
  void placeBeside(QPoint cursor, QRect mainWindow);

  // Whether the cursor at a screen position is over a list that shows thumbnails.
  using InsideLists = std::function<bool(QPoint)>;
  void setInsideLists(InsideLists inside) { m_inside = std::move(inside); }
  // Where the watch reads the cursor (tests put their own here).
  void setCursorSource(std::function<QPoint()> source) { m_cursor = std::move(source); }

  QSize imageSize() const;
  QString lastPath() const { return m_lastPath; }
  QTimer* watchTimer() { return &m_watch; }

  static constexpr int kWatchIntervalMs = 250;

protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void watch();
  void hideThumb();

  QLabel* m_image = nullptr;
  QString m_lastPath;
  int m_hintSize = 350;
  QTimer m_watch;
  InsideLists m_inside;
  std::function<QPoint()> m_cursor;
};

}  // namespace vantorim::viewer
