/*
 * Reads and writes the ID3 version 1 tag kept in the last 128 bytes of a file, and decides whether
 * a file holds MPEG audio. checkMpegAudio skips a leading ID3v2 tag and a trailing ID3v1 tag, then
 * follows frame headers, each frame's length leading to the next one. TID3Tag holds the fields as
 * text: read() takes the last 128 bytes, parse() splits them, and read() records where the tag
 * sits, or where one would be appended. Setters mark the tag modified, and write() rebuilds the
 * bytes with build() and patches them in at the recorded position. read(), directly or through
 * setFileName(), must come before write() for that position to match the file.
 */
#include "core/formats/ID3Tag.h"

#include "core/common/LogCategories.h"
#include "core/common/TextFile.h"
#include "core/formats/TextCodecs.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FileOps.h"
#include "core/platform/SafeWrite.h"

#include <QFile>
#include <QFileInfo>

namespace vantorim::formats {

namespace {

// The genre names in index order; the tag's genre byte is an index into this list.
const char* const kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave",
    "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk",
    "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "Acapella",
    "Euro-House", "Dance Hall"};
// Holds the list at the 126 names that genreName and genreIndex treat as indices 0 to 125.
static_assert(sizeof(kGenres) / sizeof(kGenres[0]) == 126);

// Only a-z and A-Z fold; every other character compares exactly.
QString foldAsciiCase(const QString& s) {
  QString r = s;
  // Adding 32 turns A-Z into a-z: 'Q' (81) becomes 'q' (113).
  for (QChar& c : r)
    if (c >= u'A' && c <= u'Z') c = QChar(char16_t(c.unicode() + 32));
  return r;
}

QString textField(const QByteArray& tag, int offset, int length) {
  QByteArray b = tag.mid(offset, length);
  // The field ends at its first NUL byte, so "Abc\0xyz" reads as "Abc". Trailing bytes of value 32
  // or less (spaces and control bytes) are then removed, so the space padding that build() writes
  // reads back as nothing.
  const qsizetype zero = b.indexOf('\0');
  if (zero >= 0) b.truncate(zero);
  while (!b.isEmpty() && static_cast<unsigned char>(b.back()) <= 32) b.chop(1);
  return common::decodeWindows1252(b);
}

void putField(QByteArray& tag, int offset, int length, const QString& value) {
  // Text longer than the field is cut to its length, and shorter text is padded with spaces, so no
  // NUL terminator is written.
  const QByteArray bytes = encodeCp1252(value).left(length);
  for (int i = 0; i < length; ++i) tag[offset + i] = i < bytes.size() ? bytes[i] : ' ';
}

}  // namespace

namespace {

// One MPEG audio frame header: its length in bytes, 0 when the four bytes are
// no valid header (free-format bit rate included: its length cannot be known).
struct FrameHeader {
  int version = 0;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
  int layer = 0;    // 3: layer I, 2: layer II, 1: layer III (the header's codes)
  int rateIndex = 0;
  qint64 length = 0;
};

FrameHeader frameHeader(const QByteArray& head) {
  FrameHeader h;
  if (head.size() < 4) return h;
  const auto b = [&](int i) { return uchar(head[i]); };
  // A header starts with eleven set bits: all of the first byte and the top three bits of the
  // second.
  if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) return h;
  const int version = (b(1) >> 3) & 3, layer = (b(1) >> 1) & 3;
  const int bitrateIndex = b(2) >> 4, rateIndex = (b(2) >> 2) & 3, padding = (b(2) >> 1) & 1;
  const int emphasis = b(3) & 3;
  // Refuses the reserved version, layer, sample-rate and emphasis codes, bit-rate index 0 (free
  // format, whose length cannot be known) and index 15.
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 || emphasis == 2)
    return h;
  // kbit/s by [MPEG 1 ? 0 : 1][layer I, II, III][index 1..14]
  static constexpr int kBitrates[2][3][14] = {
      {{32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static constexpr int kRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const int layerNumber = 4 - layer;  // 1, 2 or 3
  const qint64 bitrate = qint64(kBitrates[mpeg1 ? 0 : 1][layerNumber - 1][bitrateIndex - 1]) * 1000;
  // MPEG 2 halves and MPEG 2.5 quarters the MPEG 1 sample rate, so rate index 0 gives 44100, 22050
  // or 11025 Hz.
  const qint64 rate = kRates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
  if (layerNumber == 1) h.length = (12 * bitrate / rate + padding) * 4;
  else if (layerNumber == 3 && !mpeg1) h.length = 72 * bitrate / rate + padding;
  else h.length = 144 * bitrate / rate + padding;
  h.version = version;
  h.layer = layer;
  h.rateIndex = rateIndex;
  return h;
}

// Frames in a row that make a file MPEG audio: one valid header is four bytes
// that text (a UTF-16 byte-order mark) can hold by chance; three headers, each
// where the one before ends and all of one kind, are not.
constexpr int kFramesNeeded = 3;

}  // namespace

MpegAudioCheck checkMpegAudio(const QString& path) {
  MpegAudioCheck r;
  QFile f;
  QString why;
  if (!platform::openForReading(f, path, &why)) {
    r.why = QStringLiteral("cannot be read: %1").arg(why);
    return r;
  }
  const qint64 size = f.size();
  qint64 audioEnd = size;
  // A trailing ID3v1 tag is not audio; the frames must end where it begins.
  if (size >= TID3Tag::kTagSize && f.seek(size - TID3Tag::kTagSize) && f.read(3) == "TAG")
    audioEnd = size - TID3Tag::kTagSize;
  qint64 pos = 0;
  if (!f.seek(0)) {
    r.why = QStringLiteral("cannot be read: %1").arg(f.errorString());
    return r;
  }
  const QByteArray head = f.read(10);
  if (head.startsWith("ID3")) {
    // ID3v2: version 2 to 4, four size bytes of seven bits each, a footer of
    // ten bytes when flag 0x10 is set.
    const auto b = [&](int i) { return uchar(head[i]); };
    // Each of the four size bytes must stay below 0x80; OR-ing them tests all four at once.
    const bool valid = head.size() == 10 && b(3) >= 2 && b(3) <= 4 && b(4) != 0xFF && (b(6) | b(7) | b(8) | b(9)) < 0x80;
    if (!valid) {
      r.why = QStringLiteral("begins with \"ID3\" but holds no valid ID3v2 tag");
      return r;
    }
    // Takes seven bits from each size byte: bytes 00 00 02 01 give 2 * 128 + 1 = 257, so the audio
    // begins at 10 + 257 = 267, or at 277 with a footer.
    const qint64 tagSize = (qint64(b(6)) << 21) | (qint64(b(7)) << 14) | (qint64(b(8)) << 7) | qint64(b(9));
    pos = 10 + tagSize + ((b(5) & 0x10) ? 10 : 0);
  }
  int frames = 0;
  FrameHeader first;
  while (frames < kFramesNeeded) {
    if (pos == audioEnd && frames > 0) break;  // a short file whose frames fill it exactly
    // A header cut off by the end of the audio, or lying past it, ends the walk.
    if (pos + 4 > audioEnd || !f.seek(pos)) break;
    const FrameHeader h = frameHeader(f.read(4));
    if (h.length == 0) break;
    // Later frames must share the first frame's version, layer and sample rate; a mismatch ends
    // the walk.
    if (frames == 0) first = h;
    else if (h.version != first.version || h.layer != first.layer || h.rateIndex != first.rateIndex) break;
    ++frames;
    pos += h.length;
  }
  // Three frames are enough. Fewer count only when there are at least two and they end exactly at
  // audioEnd, so one frame filling the whole file is not enough.
  if (frames >= kFramesNeeded || (frames > 1 && pos == audioEnd)) {
    r.audio = true;
    return r;
  }
  r.why = frames == 0 ? QStringLiteral("is not MPEG audio: no MPEG audio frame where the audio should begin")
                      : QStringLiteral("is not MPEG audio: its first MPEG frame is not followed by further frames");
  return r;
}

bool looksLikeMpegAudio(const QString& path) { return checkMpegAudio(path).audio; }

const QStringList& TID3Tag::genres() {
  // Built once, on the first call, since a function-local static is initialized only once.
  static const QStringList list = [] {
    QStringList l;
    for (const char* g : kGenres) l << QString::fromLatin1(g);
    return l;
  }();
  return list;
}

int TID3Tag::genreIndex(const QString& name) {
  // Both sides fold only a-z, so "rock" finds "Rock" at index 17; the search is linear and returns
  // the first match.
  const QString key = foldAsciiCase(name);
  const QStringList& list = genres();
  for (int i = 0; i < list.size(); ++i)
    if (foldAsciiCase(list[i]) == key) return i;
  return kNoGenre;
}

QString TID3Tag::genreName(int index) {
  if (index >= 0 && index < genres().size()) return genres()[index];
  return QStringLiteral("Unknown");
}

void TID3Tag::setGenre(const QString& v) {
  const int i = genreIndex(v);
  // A known name is stored as the caller wrote it, in any case, and build() looks up its index
  // again. An unknown name becomes "Unknown", which has no index and is written as 255.
  assign(m_genre, i == kNoGenre ? QStringLiteral("Unknown") : v);
}

bool TID3Tag::setFileName(const QString& path) {
  // For the same path nothing is read again. A path that does not exist is stored with the fields
  // left as they were, and the result is true.
  if (path == m_fileName) return true;
  m_fileName = path;
  if (QFileInfo::exists(path)) return read();
  return true;
}

void TID3Tag::clearFields() {
  // Resets to the state of a file without a tag (no track, genre "Unknown"); m_modified is left as
  // it was.
  m_title.clear();
  m_artist.clear();
  m_album.clear();
  m_year.clear();
  m_comment.clear();
  m_track = QStringLiteral("0");
  m_noTrack = true;
  m_genre = genreName(kNoGenre);
}

void TID3Tag::parse(const QByteArray& tag) {
  // Anything other than 128 bytes beginning with "TAG" means no tag, including the empty array
  // read() passes for a short file.
  if (tag.size() != kTagSize || !tag.startsWith("TAG")) {
    m_tagPresent = false;
    clearFields();
    return;
  }
  m_tagPresent = true;
  m_title = textField(tag, 3, 30);
  m_artist = textField(tag, 33, 30);
  m_album = textField(tag, 63, 30);
  m_year = textField(tag, 93, 4);
  const auto marker = static_cast<unsigned char>(tag[125]);
  const auto trackByte = static_cast<unsigned char>(tag[126]);
  // Version 1.1 keeps a track number in byte 126 behind a zero byte 125, which shortens the
  // comment to 28 bytes. Otherwise both bytes belong to a 30-byte comment and there is no track.
  if (marker != 0 || trackByte == 0) {
    m_noTrack = true;
    m_track = QStringLiteral("0");
    m_comment = textField(tag, 97, 30);
  } else {
    m_noTrack = false;
    m_track = QString::number(trackByte);
    m_comment = textField(tag, 97, 28);
  }
  // A genre byte above 125 reads as "Unknown".
  m_genre = genreName(static_cast<unsigned char>(tag[127]));
}

bool TID3Tag::read() {
  m_error.clear();
  QFile f;
  QString why;
  if (!platform::openForReading(f, m_fileName, &why)) {
    m_error = QStringLiteral("cannot open %1: %2").arg(m_fileName, why);
    qCInfo(lcFormats) << "ID3 tag not read:" << m_error;
    return false;
  }
  const qint64 size = f.size();
  QByteArray tag;
  // A file shorter than 128 bytes leaves `tag` empty, so parse() finds no tag.
  if (size >= kTagSize) {
    if (!f.seek(size - kTagSize) || (tag = f.read(kTagSize)).size() != kTagSize) {
      m_error = QStringLiteral("cannot read %1: %2").arg(m_fileName, f.errorString());
      qCInfo(lcFormats) << "ID3 tag not read:" << m_error;
      return false;
    }
  }
  parse(tag);
  // With no tag, the position is the end of the file, so write() appends the tag there.
  m_tagPosition = m_tagPresent ? size - kTagSize : size;
  m_storedTag = m_tagPresent ? tag : QByteArray();
  m_modified = false;
  return true;
}

QByteArray TID3Tag::build() {
  // Bytes left unwritten are spaces. The comment field is first written at its full 30 bytes; with
  // a track, bytes 125 and 126 are then overwritten, cutting the comment to 28 bytes.
  QByteArray tag(kTagSize, ' ');
  tag[0] = 'T';
  tag[1] = 'A';
  tag[2] = 'G';
  putField(tag, 3, 30, m_title);
  putField(tag, 33, 30, m_artist);
  putField(tag, 63, 30, m_album);
  putField(tag, 93, 4, m_year);
  putField(tag, 97, 30, m_comment);
  if (!m_noTrack) {
    bool ok = false;
    const int track = m_track.trimmed().toInt(&ok);
    if (!ok) {
      m_error = QStringLiteral("'%1' is not a valid track number").arg(m_track);
      return {};
    }
    tag[125] = '\0';
    // Only the low byte is kept: track 300 is written as 44. Track 0 writes a zero byte that
    // parse() reads back as no track.
    tag[126] = char(track & 0xFF);
  }
  // genreIndex gives 255 for "Unknown" and for any name outside the list.
  tag[127] = char(genreIndex(m_genre));
  return tag;
}

bool TID3Tag::write() {
  m_error.clear();
  // An unmodified tag writes nothing and succeeds.
  if (!m_modified) return true;
  const QByteArray tag = build();
  // build() has already set the error.
  if (tag.isEmpty()) return false;
  if (!platform::entryExists(m_fileName)) {
    m_error = QStringLiteral("%1 does not exist").arg(m_fileName);
    return false;
  }
  QFile f;
  QString why;
  // The file is opened only to learn its size, and it is closed again before the patch.
  if (!platform::openForReading(f, m_fileName, &why)) {
    m_error = QStringLiteral("cannot open %1 for writing: %2").arg(m_fileName, why);
    return false;
  }
  const qint64 size = f.size();
  f.close();
  // The tag position was taken when the tag was read; a file that has shrunk
  // below it since must not get a hole.
  if (size < kTagSize) {
    m_error = QStringLiteral("%1 is shorter than 128 bytes, too short for an MP3 file; no tag written")
                  .arg(m_fileName);
    return false;
  }
  if (m_tagPosition > size) {
    m_error = QStringLiteral("%1 has changed on disk; read its tag again").arg(m_fileName);
    return false;
  }
  // Only the tag's own bytes change; on failure they are put back, so the
  // audio data are never at risk.
  const platform::OpResult written = platform::patchFileInPlace(m_fileName, m_tagPosition, tag);
  if (!written) {
    m_error = QStringLiteral("cannot write the tag of %1: %2").arg(m_fileName, written.error);
    return false;
  }
  // The patched position now holds a tag, so a tag appended at the end of the file is found at
  // m_tagPosition.
  m_tagPresent = true;
  m_modified = false;
  return true;
}

}  // namespace vantorim::formats
