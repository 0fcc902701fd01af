// Fuzzes the TrueType name reader on arbitrary bytes and checks the limits
// of the full name.

#include "core/formats/TTFInfo.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  vantorim::formats::TTTFInfo info;
  info.readFrom(buffer);
  // At most 80 characters: a surrogate pair is one character.
  const QString name = info.fullName();
  if (name.toUcs4().size() > 80) std::abort();
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    if (c == u'/' || c == u':' || c.unicode() < 32) std::abort();
    // No lone surrogates: they would stand for raw bytes in a path.
    if (c.isHighSurrogate() && (i + 1 >= name.size() || !name[i + 1].isLowSurrogate())) std::abort();
    if (c.isLowSurrogate() && (i == 0 || !name[i - 1].isHighSurrogate())) std::abort();
  }
  return 0;
}
