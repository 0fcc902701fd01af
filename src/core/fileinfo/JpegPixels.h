#pragma once
// The decoded picture of JPEG files, compared line by line (libjpeg): what a
// viewer shows of two files is the same when their decoded samples are.

#include <QByteArray>
#include <QString>

namespace vantorim::fileinfo {

// Whether the JPEG data `a` and `b` decode to the same size, colour
// components and samples. False, with the reason in `why`, when they differ
// or either cannot be decoded.
bool sameDecodedPixels(const QByteArray& a, const QByteArray& b, QString* why = nullptr);
// The same for two files.
bool sameDecodedPixelsOfFiles(const QString& a, const QString& b, QString* why = nullptr);
// Whether the JPEG data decode without an error (warnings such as a short
// scan are not errors); the reason in `why` when not.
bool decodesAsJpeg(const QByteArray& data, QString* why = nullptr);

}  // namespace vantorim::fileinfo
