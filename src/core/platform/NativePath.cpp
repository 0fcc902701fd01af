/*
 * Maps file names between raw bytes and QString without loss. Valid UTF-8 decodes normally, and
 * each byte of an invalid sequence becomes a lone low surrogate U+DC80..U+DCFF, which nativePath
 * turns back into that byte. holdsRawBytes detects such escapes, and displayPath replaces them
 * with U+FFFD for showing.
 */
#include "core/platform/NativePath.h"

namespace vantorim::platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for bytes 0x80..0xFF

bool isEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Length of the valid UTF-8 sequence at p (1..4), or 0 when it is not valid.
int validSequence(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  int len;
  char32_t cp;
  // Lead bytes 0xC0, 0xC1 and those above 0xF4 are refused outright; they can only start overlong
  // or out-of-range sequences.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the buffer is invalid, so its lead byte gets escaped.
  if (end - p < len) return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Overlong forms are refused: E0 80 80 decodes to 0, which is below 0x800.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;  // encoded surrogates are not UTF-8
  return len;
}

}  // namespace

QString pathFromNative(const char* bytes, qsizetype size) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const auto* end = p + size;
  // Fast path: the usual all-valid name.
  const auto* q = p;
  while (q < end) {
    const int n = validSequence(q, end);
    if (n == 0) break;
    q += n;
  }
  // When every sequence is valid, the name is decoded in one step without building escapes.
  if (q == end) return QString::fromUtf8(bytes, size);

  QString out;
  out.reserve(size);
  const auto* runStart = p;
  while (p < end) {
    const int n = validSequence(p, end);
    if (n > 0) {
      p += n;
      continue;
    }
    out += QString::fromUtf8(reinterpret_cast<const char*>(runStart), p - runStart);
    // Bytes below 0x80 are always valid, so the escaped byte is 0x80..0xFF; 0xFF becomes U+DCFF.
    out += QChar(char16_t(kEscapeBase + *p));
    ++p;
    runStart = p;
  }
  out += QString::fromUtf8(reinterpret_cast<const char*>(runStart), p - runStart);
  return out;
}

QByteArray nativePath(const QString& path) {
  if (!holdsRawBytes(path)) return path.toUtf8();
  QByteArray out;
  out.reserve(path.size() * 2);
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t c = path.at(i).unicode();
    // A lone low surrogate (not the second half of a pair) carries one byte.
    if (isEscape(c) && !(i > 0 && QChar::isHighSurrogate(path.at(i - 1).unicode()))) {
      out += QStringView(path).mid(runStart, i - runStart).toUtf8();
      // The escape's offset from U+DC00 is the byte itself: U+DC80 gives 0x80.
      out += char(c - kEscapeBase);
      runStart = i + 1;
    }
  }
  out += QStringView(path).mid(runStart).toUtf8();
  return out;
}

bool holdsRawBytes(const QString& path) {
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t c = path.at(i).unicode();
    if (isEscape(c) && !(i > 0 && QChar::isHighSurrogate(path.at(i - 1).unicode()))) return true;
  }
  return false;
}

QString displayPath(const QString& path) {
  if (!holdsRawBytes(path)) return path;
  QString out = path;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const char16_t c = out.at(i).unicode();
    if (isEscape(c) && !(i > 0 && QChar::isHighSurrogate(out.at(i - 1).unicode()))) out[i] = QChar(0xFFFD);
  }
  return out;
}

}  // namespace vantorim::platform
