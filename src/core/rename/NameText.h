#pragma once
// Text helpers of the name-building rules. Names are handled as sequences of
// Unicode code points, so positions, lengths and cuts never split a character
// (a QString counts UTF-16 units, which differ for characters beyond U+FFFF).

#include "core/common/FileHelpers.h"
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace vantorim::rename {

using CodePoints = std::u32string;

CodePoints toCodePoints(const QString& text);
QString fromCodePoints(const CodePoints& text);
// Number of code points of `text`.
qsizetype characterCount(const QString& text);

// A full path split into folder F (with trailing '/'), name N and extension E:
// E runs from the last '.' of the file name to its end, so ".htaccess" has an
// empty N and E ".htaccess".
struct NameParts {
  QString folder;
  QString name;
  QString extension;
  QString fileName() const { return name + extension; }
};
NameParts splitPath(const QString& path);
QString fileNameOf(const QString& path);
QString folderOf(const QString& path);  // with trailing '/'

// The Latin-1 case rule of one code point (common/FileHelpers.h).
using common::upperLatin1;
using common::lowerLatin1;
using common::isUpperLatin1;
using common::isLowerLatin1;

// Case change of ASCII letters only (the extension option of the counters).
QString upperAscii(const QString& text);
QString lowerAscii(const QString& text);

// Every occurrence of `search` replaced left to right, exactly (case-sensitive),
// without overlaps and without scanning inserted text again. An empty `search`
// leaves the text unchanged.
QString replaceAll(const QString& text, const QString& search, const QString& replacement);

// The first run of decimal digits in `name` as an unsigned 64-bit integer; 0
// without digits; a run beyond the 64-bit range gives the largest key, so it
// sorts after every other number instead of failing.
std::uint64_t logicalKey(const QString& name);
// That first run of digits as text; empty without digits.
QString firstDigitRun(const QString& name);

}  // namespace vantorim::rename
