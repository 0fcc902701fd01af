/*
 * Text and path helpers shared by the rename layers, all working on QString without locale rules.
 * toCodePoints and fromCodePoints convert between UTF-16 and code points, so per-character rules
 * can treat a surrogate pair as one character, and a lone surrogate survives the round trip
 * unchanged. The path helpers split at the last '/' and the last '.', and the rest do ASCII-only
 * case mapping, literal replacement and reading of the first digit run.
 */
#include "core/rename/NameText.h"

#include <limits>

#include <QChar>

namespace vantorim::rename {

CodePoints toCodePoints(const QString& text) {
  CodePoints out;
  out.reserve(static_cast<size_t>(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = text.at(i).unicode();
    // A pair is joined only when a high surrogate is directly followed by a low one; a low
    // surrogate alone, or a high one at the end, stays a single value.
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      out.push_back(QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
      ++i;
    } else {
      out.push_back(u);  // a lone surrogate stays one character of its own
    }
  }
  return out;
}

// A lone surrogate value is below 0x10000 and is written back as one unit, so toCodePoints
// followed by fromCodePoints returns the same text.
QString fromCodePoints(const CodePoints& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char32_t c : text) {
    if (QChar::requiresSurrogates(c)) {
      out.append(QChar(QChar::highSurrogate(c)));
      out.append(QChar(QChar::lowSurrogate(c)));
    } else {
      out.append(QChar(static_cast<char16_t>(c)));
    }
  }
  return out;
}

// Counts the same way toCodePoints splits: "a" plus one surrogate pair gives 2, while size() is 3.
qsizetype characterCount(const QString& text) {
  qsizetype count = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

NameParts splitPath(const QString& path) {
  NameParts p;
  // Split once, straight from the path: no copy of the file name on the way.
  const qsizetype slash = path.lastIndexOf(u'/');
  // With no '/', slash is -1, so the file is the whole path and the folder is empty.
  const QStringView file = QStringView(path).mid(slash + 1);
  // The search runs on the file part only, so dots in folder names are ignored. "a.tar.gz" gives
  // name "a.tar" and extension ".gz"; ".profile" gives an empty name and extension ".profile".
  const qsizetype dot = file.lastIndexOf(u'.');
  p.folder = path.left(slash + 1);
  if (dot < 0) {
    p.name = file.toString();
  } else {
    p.name = file.left(dot).toString();
    p.extension = file.mid(dot).toString();
  }
  return p;
}

QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }
QString folderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

// Only a-z and A-Z are mapped; all other letters stay as they are.
QString upperAscii(const QString& text) {
  QString out = text;
  for (QChar& ch : out)
    if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - 32);
  return out;
}

QString lowerAscii(const QString& text) {
  QString out = text;
  for (QChar& ch : out)
    if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + 32);
  return out;
}

// Matches are found left to right without overlap, and inserted replacement text is not searched
// again: "aaa" with "aa" replaced by "b" gives "ba".
QString replaceAll(const QString& text, const QString& search, const QString& replacement) {
  // Works on UTF-16 units: a match of whole code points is the same match in
  // UTF-16, and a well-formed search text can never match half a pair.
  if (search.isEmpty() || text.size() < search.size()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype p = 0;
  const qsizetype n = text.size();
  const qsizetype m = search.size();
  while (p < n) {
    if (p + m <= n && QStringView(text).mid(p, m) == search) {
      out += replacement;
      p += m;
    } else {
      out += text.at(p);
      ++p;
    }
  }
  return out;
}

// The value of the first run of ASCII digits, or 0 when there is none: "CD2 Track 10" gives 2. A
// run too large for 64 bits saturates at the maximum, so it sorts last.
std::uint64_t logicalKey(const QString& name) {
  qsizetype i = 0;
  const qsizetype n = name.size();
  while (i < n && !(name.at(i) >= u'0' && name.at(i) <= u'9')) ++i;
  std::uint64_t value = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (; i < n && name.at(i) >= u'0' && name.at(i) <= u'9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(name.at(i).unicode() - u'0');
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

// Leading zeros are kept ("x007y" gives "007"); the result is empty when the name has no digit.
QString firstDigitRun(const QString& name) {
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  qsizetype i = 0;
  while (i < name.size() && !isDigit(name.at(i))) ++i;
  qsizetype j = i;
  while (j < name.size() && isDigit(name.at(j))) ++j;
  return name.mid(i, j - i);
}

}  // namespace vantorim::rename
