#pragma once
// File names are bytes on Linux and need not be valid UTF-8. Paths travel
// through the program as QString; bytes that are not part of a valid UTF-8
// sequence are carried as lone low surrogates U+DC80..U+DCFF (one per byte),
// so that every path read from the file system reaches every operation with
// its real bytes. Every system call takes its path from nativePath().

#include <QByteArray>
#include <QString>

namespace vantorim::platform {

// The bytes of a path for a system call; reverses pathFromNative() exactly.
QByteArray nativePath(const QString& path);

// A path or name as the file system gives it; valid UTF-8 decodes as usual.
QString pathFromNative(const char* bytes, qsizetype size);
inline QString pathFromNative(const QByteArray& bytes) { return pathFromNative(bytes.constData(), bytes.size()); }

// Whether the text carries bytes that are not valid UTF-8.
bool holdsRawBytes(const QString& path);

// The text for display: every carried raw byte shown as U+FFFD.
QString displayPath(const QString& path);

}  // namespace vantorim::platform
