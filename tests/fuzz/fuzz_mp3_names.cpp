// Fuzzes taking tags from file names: the first line is a command-line
// pattern, the rest a file name. Whatever the input, the track is a number
// from 0 to 255 and the text fields carry no leading or trailing spaces.

#include "core/rename/Mp3TagWrite.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype cut = bytes.indexOf('\n');
  const QString pattern = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
  const QString name = QString::fromUtf8(cut < 0 ? QByteArray() : bytes.mid(cut + 1));
  using namespace vantorim::rename;
  const std::optional<NamePattern> p = parseNamePattern(pattern);
  if (!p) return 0;
  if (p->codes.isEmpty() || p->codes.size() > 5 || (p->codes.size() > 1 && p->cutOff.isNull())) std::abort();
  const NameFields f = fieldsFromName(name, p->codes, p->cutOff);
  bool ok = false;
  const int track = f.track.toInt(&ok);
  if (!ok || track < 0 || track > 255 || QString::number(track) != f.track) std::abort();
  for (const QString* s : {&f.album, &f.artist, &f.title, &f.year})
    if (*s != s->trimmed()) std::abort();
  return 0;
}
