#pragma once
// What the file viewer shows for a file and how pictures are fitted into it,
// and where the thumbnail pop-up goes beside the cursor. Plain values only, so
// the rules are tested without windows.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vantorim::app {

// The viewer's pages, in the order of its notebook.
enum class ViewerPage {
  Blank,        // nothing selected yet, or after a reset
  Pictures,
  Movies,       // movies and sound
  Document,     // PDF
  Text,         // HTML and plain text
  Unsupported,  // a type nothing here can show: the page says so
};

// Lower-cased extensions with a leading ".", sorted.
const QStringList& viewerPictureExtensions();
const QStringList& viewerMovieExtensions();
const QStringList& viewerWebExtensions();

// ".JPG" -> ".jpg"; "" when the name has none.
QString lowerExtension(const QString& path);

bool isViewerPicture(const QString& path);

// The page for a file, chosen by its extension without regard to case.
// `canPlayMedia`: whether a player is built in; without one movies and sound
// get the Unsupported page.
ViewerPage viewerPageFor(const QString& path, bool canPlayMedia);

// A picture larger than the box in either direction is scaled so that its
// longer side equals the box's side in that direction (the aspect ratio kept,
// truncated); a picture that fits keeps its size. With height >= width the
// height is fitted, otherwise the width, so 3000 x 2000 in 391 x 257 gives
// 391 x 260: only the longer side is fitted and the rest is cut when centred.
QSize fitLongerSide(QSize picture, QSize box);

// The movie display inside a panel: a square with the side min(width, height),
// centred in the panel (the black rest of the panel stays around it).
QRect movieDisplayRect(QSize panel);

// Playing time for the time panel: minutes ":" seconds with two digits, so
// 0 ms -> "0:00", 61 500 ms -> "1:01", 3 600 000 ms -> "60:00".
QString playTimeText(qint64 milliseconds);

// Pictures are fitted into at least this size, however small the viewer.
inline constexpr QSize kViewerMinimumSize{391, 257};

// The top-left corner of the thumbnail pop-up of size `popup` for the cursor at
// `cursor` (screen coordinates): left of the cursor with 30 pixels between,
// right of it when there is no room on the left; at the cursor's height, or
// raised so that it ends 30 pixels above the bottom of `mainWindow`.
QPoint thumbPopupPosition(QPoint cursor, QSize popup, QRect mainWindow);

}  // namespace vantorim::app
