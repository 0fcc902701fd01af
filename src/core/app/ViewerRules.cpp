/*
 * Sorts files into viewer pages by their lower-cased extension, and computes the sizes,
 * rectangles, time text and pop-up positions the viewer uses, all from plain values. The three
 * extension lists are built and sorted once, on first use. viewerPageFor and isViewerPicture share
 * a binary-search lookup that needs that sorted order. The geometry helpers use no window state.
 */
#include "core/app/ViewerRules.h"

#include <QFileInfo>

#include <algorithm>

namespace vantorim::app {

namespace {

QStringList sorted(QStringList list) {
  std::sort(list.begin(), list.end());
  return list;
}

// binary_search is only correct on a sorted list, which every list here gets from sorted(). An
// empty extension is rejected without a search.
bool contains(const QStringList& sortedList, const QString& ext) {
  return !ext.isEmpty() && std::binary_search(sortedList.begin(), sortedList.end(), ext);
}

}  // namespace

const QStringList& viewerPictureExtensions() {
  static const QStringList list = sorted(
      {".bmp", ".ico", ".wmf", ".emf", ".jfif", ".jpg", ".jpe", ".jpeg", ".rle", ".dib", ".win", ".vst", ".vda",
       ".tga", ".icb", ".tiff", ".tif", ".fax", ".eps", ".pcx", ".pcc", ".scr", ".rpf", ".rla", ".sgi", ".rgba",
       ".rgb", ".bw", ".psd", ".pdd", ".ppm", ".pgm", ".pbm", ".cel", ".pic", ".pcd", ".cut", ".psp", ".png"});
  return list;
}

const QStringList& viewerMovieExtensions() {
  static const QStringList list = sorted({".avi", ".mov", ".mpg", ".mpeg", ".wmv", ".wav", ".mp3", ".mp+"});
  return list;
}

const QStringList& viewerWebExtensions() {
  static const QStringList list =
      sorted({".doc", ".htm", ".html", ".mht", ".pdf", ".pps", ".swf", ".xls", ".txt"});
  return list;
}

QString lowerExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // "archive.tar.gz" gives ".gz". For ".bashrc" the dot is at 0, so a name that only starts with a
  // dot counts as having no extension.
  if (dot <= 0) return {};  // no dot, or a hidden file's leading dot
  return name.mid(dot).toLower();
}

bool isViewerPicture(const QString& path) { return contains(viewerPictureExtensions(), lowerExtension(path)); }

ViewerPage viewerPageFor(const QString& path, bool canPlayMedia) {
  const QString ext = lowerExtension(path);
  if (contains(viewerPictureExtensions(), ext)) return ViewerPage::Pictures;
  if (contains(viewerMovieExtensions(), ext)) return canPlayMedia ? ViewerPage::Movies : ViewerPage::Unsupported;
  if (ext == QLatin1String(".pdf")) return ViewerPage::Document;
  if (ext == QLatin1String(".htm") || ext == QLatin1String(".html") || ext == QLatin1String(".txt"))
    return ViewerPage::Text;
  return ViewerPage::Unsupported;
}

QSize fitLongerSide(QSize picture, QSize box) {
  const qint64 w = picture.width(), h = picture.height();
  // Non-positive sizes come back unchanged. The products are taken in 64 bits so that box side
  // times picture side cannot overflow an int. Example: 1000 x 2000 in 391 x 257 has h >= w, so
  // the height is fitted: 257 * 1000 / 2000 = 128, giving 128 x 257.
  if (w <= 0 || h <= 0 || box.width() <= 0 || box.height() <= 0) return picture;
  if (h <= box.height() && w <= box.width()) return picture;
  if (h >= w) return QSize(int(qint64(box.height()) * w / h), box.height());
  return QSize(box.width(), int(qint64(box.width()) * h / w));
}

QRect movieDisplayRect(QSize panel) {
  // Clamped at 0, so a negative panel size gives an empty square. A 400 x 300 panel gives side 300
  // at (50, 0).
  const int side = std::max(0, std::min(panel.width(), panel.height()));
  return QRect((panel.width() - side) / 2, (panel.height() - side) / 2, side, side);
}

QString playTimeText(qint64 milliseconds) {
  // Negative times show as 0:00. Minutes are not wrapped into hours, so 125 000 ms gives "2:05".
  const qint64 ms = std::max<qint64>(0, milliseconds);
  return QString::number(ms / 60000) + QLatin1Char(':') +
         QStringLiteral("%1").arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
}

QPoint thumbPopupPosition(QPoint cursor, QSize popup, QRect mainWindow) {
  // A cursor at x 100 with a 200-wide pop-up gives 100 - 200 - 30 < 0, so x becomes 130. With the
  // window top at 0 and height 800, a 300-high pop-up at cursor y 600 would pass 770, so y becomes
  // 470.
  const int x = cursor.x() - popup.width() - 30 < 0 ? cursor.x() + 30 : cursor.x() - popup.width() - 30;
  int y = cursor.y();
  if (cursor.y() + popup.height() - mainWindow.top() > mainWindow.height() - 30)
    y = mainWindow.top() + mainWindow.height() - popup.height() - 30;
  return QPoint(x, y);
}

}  // namespace vantorim::app
