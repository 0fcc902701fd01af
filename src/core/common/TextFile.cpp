/*
 * Decodes text files that may be UTF-8 or code page 1252 and splits them into lines on any line
 * ending. Lines are written back with CRLF endings, and file access goes through the platform
 * layer.
 */
#include "core/common/TextFile.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/FileAccess.h"

#include <QFile>
#include <QStringDecoder>

namespace vantorim::common {

QString decodeWindows1252(const QByteArray& bytes) {
  // Code page 1252 differs from Latin-1 only in 0x80..0x9F; five codes are unused
  // there and are kept as the C1 control of the same number.
  static const char16_t high[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Each input byte gives exactly one output character, so the string is sized once and filled in
  // place.
  QString out;
  out.resize(bytes.size());
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Bytes below 0x80 and from 0xA0 up map to the code point of the same value.
    d[i] = (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
  }
  return out;
}

QString decodeText(const QByteArray& bytes) {
  const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(body);
  // Any invalid UTF-8 sequence makes the whole input fall back to code page 1252, decoded from the
  // bytes as passed in.
  if (!utf8.hasError()) return text;
  return decodeWindows1252(bytes);
}

QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.mid(start, i - start));
      // CR, LF and CRLF each end one line; the LF of a CRLF is skipped, so "a\r\nb" gives two
      // lines, not three.
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // A final line without an ending is kept. A trailing ending adds no empty line, and empty text
  // gives an empty list.
  if (start < n) lines.push_back(text.mid(start));
  return lines;
}

QByteArray joinLinesCrLf(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += line.toUtf8();
    // Every line, the last included, gets CRLF and is encoded as UTF-8 without a byte order mark.
    out += "\r\n";
  }
  return out;
}

bool readTextFile(const QString& path, QString& text, QString* error) {
  QFile f;
  // On failure `text` is left as it was and the reason comes from openForReading.
  if (!platform::openForReading(f, path, error)) return false;
  text = decodeText(f.readAll());
  return true;
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error) {
  const platform::OpResult r = platform::writeFileSafely(path, bytes);
  // The error text is written only when the caller passed somewhere to put it.
  if (!r && error) *error = r.error;
  return r.ok;
}

}  // namespace vantorim::common
