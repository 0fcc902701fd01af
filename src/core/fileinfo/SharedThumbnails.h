#pragma once
// The desktop's shared thumbnail cache ($XDG_CACHE_HOME/thumbnails, by
// default ~/.cache/thumbnails), which file managers and file dialogs fill and
// read: one PNG per file and size, named by the MD5 of the file's URI, with
// the URI and the file's modification time in text chunks of the PNG. A
// thumbnail counts only while both still match the file; a file that could
// not be made into a picture is noted in fail/<program>/ so it is not tried
// again until it changes.

#include "core/platform/FileOps.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace vantorim::fileinfo {

// The sizes the cache keeps: "normal" fits 128×128 pixels, "large" 256×256.
enum class ThumbnailSize { Normal, Large };
int thumbnailPixels(ThumbnailSize size);
// The smallest size that holds `pixels` (the larger side), else Large.
ThumbnailSize thumbnailSizeFor(int pixels);

// The cache folder with a trailing '/'.
QString thumbnailCacheFolder();
// The URI of a file as the cache keys it: "file://" and the absolute path's
// bytes, each byte other than letters, digits and -_.!~*'()/&=:@+$, written
// as %XX (so names that are not UTF-8 keep their bytes).
QByteArray thumbnailUri(const QString& path);
// Where the thumbnail of `path` is kept in `size`, and where a failure of
// `program` to make one is noted.
QString thumbnailFile(const QString& path, ThumbnailSize size);
QString failedThumbnailFile(const QString& path, const QString& program);
// The program's name in the fail folder.
QString thumbnailProgram();
// Whether `path` lies in the cache itself (never made into a thumbnail).
bool isInThumbnailCache(const QString& path);

// The text chunks of a PNG (tEXt, zTXt, iTXt) by keyword; empty for bytes
// that are not a PNG.
QMap<QByteArray, QByteArray> pngTextChunks(const QByteArray& png);
// The PNG with the text chunks added after its header; empty for bytes that
// are not a PNG.
QByteArray withPngText(const QByteArray& png, const QList<QPair<QByteArray, QByteArray>>& texts);

// The PNG bytes of the thumbnail of `path` in `size` when the cache holds
// one whose URI and modification time (and size, when it names one) match
// the file as it is now; empty otherwise.
QByteArray readThumbnail(const QString& path, ThumbnailSize size);
// Whether the program noted that it could not make a thumbnail of the file
// as it is now.
bool thumbnailFailed(const QString& path, const QString& program = thumbnailProgram());

// Keeps `png` (a picture of at most the size's pixels) as the thumbnail of
// `path`, with the keys of the file as it is now: written to a temporary file
// in the cache folder (mode 0600) and renamed into place, never through a
// link. Fails when the file cannot be read or the bytes are not a PNG.
platform::OpResult writeThumbnail(const QString& path, ThumbnailSize size, const QByteArray& png);
// Notes that no thumbnail of `path` could be made (a 1×1 PNG with the keys).
platform::OpResult noteThumbnailFailure(const QString& path, const QString& program = thumbnailProgram());

}  // namespace vantorim::fileinfo
