#pragma once
// MP3 files made in the test: MPEG frames of filler audio with an
// ID3 version 1 tag written byte by byte, and, when the lame encoder is
// installed, a real encoded MP3.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace vantorim::test {

// `count` MPEG frames with the four header bytes `header` and filler of
// `length` - 4 bytes each (the length the header gives).
inline QByteArray mpegFrames(int count, const QByteArray& header = QByteArray("\xFF\xFB\x90\x00", 4),
                             int length = 417) {
  QByteArray file;
  for (int f = 0; f < count; ++f) {
    file += header;
    for (int i = 0; i < length - 4; ++i) file += char((i * 37 + f) & 0xFF);
  }
  return file;
}

// Four frames of MPEG 1 layer III, 128 kbit/s, 44.1 kHz (417 bytes each).
inline QByteArray mp3Audio() { return mpegFrames(4); }

inline QByteArray padTo(QByteArray b, int n) {
  b = b.left(n);
  b.append(QByteArray(n - b.size(), '\0'));
  return b;
}

// Audio, then a version 1.1 tag (track > 0) or 1.0 tag; no tag with withTag false.
inline QByteArray mp3With(const QByteArray& artist, const QByteArray& title, int track = 0, bool withTag = true) {
  QByteArray file = mp3Audio();
  if (!withTag) return file;
  QByteArray tag("TAG");
  tag += padTo(title, 30) + padTo(artist, 30) + padTo("Album", 30) + "1999";
  if (track > 0) tag += padTo("comment", 28) + '\0' + char(track);
  else tag += padTo("comment", 30);
  tag += char(17);
  return file + tag;
}

// A second of silence encoded by lame into `path`; false when lame is not installed.
inline bool encodeWithLame(const QString& path) {
  const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
  if (lame.isEmpty()) return false;
  QByteArray wav("RIFF");
  const quint32 samples = 8000, dataSize = samples * 2;
  auto le32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xFF); };
  auto le16 = [&](quint16 v) { wav += char(v & 0xFF); wav += char(v >> 8); };
  le32(36 + dataSize);
  wav += "WAVEfmt ";
  le32(16); le16(1); le16(1); le32(8000); le32(16000); le16(2); le16(16);
  wav += "data";
  le32(dataSize);
  wav += QByteArray(int(dataSize), '\0');
  QProcess p;
  p.start(lame, {QStringLiteral("--quiet"), QStringLiteral("-"), path});
  if (!p.waitForStarted()) return false;
  p.write(wav);
  p.closeWriteChannel();
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace vantorim::test
