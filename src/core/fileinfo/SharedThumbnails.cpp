/*
 * Implements the shared thumbnail cache. File names are the MD5 of thumbnailUri, and a cached PNG
 * counts only while its Thumb::URI, Thumb::MTime and optional Thumb::Size text chunks match a
 * fresh stat of the file. Writing inserts those chunks just after the PNG header as hand-built
 * tEXt chunks with their CRC-32. It creates the folders with mode 0700 and writes the file with
 * mode 0600 through writeFileSafely. A failure is noted the same way, as a one-pixel PNG in the
 * per-program fail folder. Write errors pass through logged, which warns once per process and
 * afterwards logs only at debug level.
 */
#include "core/fileinfo/SharedThumbnails.h"

#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <array>
#include <atomic>
#include <cstdint>

namespace vantorim::fileinfo {

namespace {

// The eight-byte PNG file signature. sizeof would also count the trailing NUL, so the size is kept
// separately.
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureSize = 8;
// A thumbnail is small; anything far bigger is not one.
constexpr qint64 kMaxThumbnailBytes = 16 * 1024 * 1024;

// The CRC-32 that PNG puts after each chunk, computed over type and data. The table is built once,
// on the first call.
std::uint32_t crc32(const QByteArray& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  // Each byte combines with the low eight bits of the running value to pick a table entry.
  for (const char b : bytes) c = table[(c ^ std::uint8_t(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
  out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// Reads four bytes at `at` without a bounds check; callers make sure they exist first.
std::uint32_t bigEndianAt(const QByteArray& bytes, qsizetype at) {
  const auto b = [&](qsizetype k) { return std::uint32_t(std::uint8_t(bytes[at + k])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Chunk layout: the data length (not counting the type), the type, the data, then the CRC over
// type and data. An empty IEND comes to 12 bytes.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
  QByteArray out;
  appendBigEndian(out, std::uint32_t(data.size()));
  const QByteArray body = type + data;
  out += body;
  appendBigEndian(out, crc32(body));
  return out;
}

// The smallest PNG is the 8-byte signature plus an IHDR chunk of 12 framing bytes and 13 data
// bytes. IHDR must be the first chunk.
bool isPng(const QByteArray& png) {
  return png.size() >= kSignatureSize + 12 + 13 && png.startsWith(QByteArray(kSignature, kSignatureSize)) &&
         png.mid(kSignatureSize + 4, 4) == "IHDR";
}

// A zlib stream inflated (qUncompress wants the size first; it is a hint).
QByteArray inflate(const QByteArray& stream) {
  QByteArray sized;
  // qUncompress expects a four-byte big-endian size ahead of the zlib stream. Eight times the
  // input plus 64, capped at 1 MiB, serves only as a guess: 100 bytes give 864.
  appendBigEndian(sized, std::uint32_t(std::min<qsizetype>(stream.size() * 8 + 64, 1 << 20)));
  return qUncompress(sized + stream);
}

// The file as the keys describe it: modification time in seconds and size.
struct FileKeys {
  bool ok = false;
  qint64 mtime = 0;
  qint64 size = 0;
};

FileKeys keysOf(const QString& path) {
  const platform::EntryStat st = platform::statPathFollowingLinks(path);
  if (!st.ok || st.kind != platform::EntryKind::File) return {};
  // Rounds negative nanoseconds down rather than toward zero: -1 ns becomes -1 s, not 0.
  const qint64 seconds = st.lastWriteNs >= 0 ? st.lastWriteNs / 1000000000 : -((-st.lastWriteNs + 999999999) / 1000000000);
  return {true, seconds, st.size};
}

// Whether a thumbnail's text chunks describe the file as it is now.
bool keysMatch(const QMap<QByteArray, QByteArray>& texts, const QString& path) {
  const FileKeys keys = keysOf(path);
  // A path that is no regular file, cannot be stat'ed, or has a different URI (for example after a
  // rename) fails at once.
  if (!keys.ok || texts.value("Thumb::URI") != thumbnailUri(path)) return false;
  // Seconds; a fraction some writers add is not compared.
  const QByteArray mtime = texts.value("Thumb::MTime").split('.').front().trimmed();
  bool ok = false;
  // A missing or non-numeric MTime fails here through `ok`.
  if (mtime.toLongLong(&ok) != keys.mtime || !ok) return false;
  // Size is checked only when the chunk is present; when it is, it must parse and equal the file's
  // size.
  if (texts.contains("Thumb::Size")) {
    const qint64 size = texts.value("Thumb::Size").trimmed().toLongLong(&ok);
    if (!ok || size != keys.size) return false;
  }
  return true;
}

QByteArray readCacheFile(const QString& file) {
  QFile f;
  // Files over 16 MiB are treated as absent without being read.
  if (!platform::openOwnFileForReading(f, file) || f.size() > kMaxThumbnailBytes) return {};
  return f.readAll();
}

// A PNG of one transparent pixel.
QByteArray onePixelPng() {
  QByteArray header;
  // IHDR data: width 1 and height 1, then bit depth 8, colour type 6 (RGBA) and zero compression,
  // filter and interlace.
  appendBigEndian(header, 1);
  appendBigEndian(header, 1);
  header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
  // qCompress puts a four-byte size in front that PNG does not want. Five zero bytes are filter
  // type 0 and one fully transparent RGBA pixel.
  const QByteArray pixels = qCompress(QByteArray(5, '\0')).mid(4);  // the filter byte and RGBA
  return QByteArray(kSignature, kSignatureSize) + chunk("IHDR", header) + chunk("IDAT", pixels) + chunk("IEND", {});
}

platform::OpResult keep(const QString& file, const QString& path, const QByteArray& png) {
  // The keys are taken when the thumbnail is written, not when the picture was made.
  const FileKeys keys = keysOf(path);
  if (!keys.ok)
    return platform::OpResult::failure(QStringLiteral("%1 cannot be read").arg(platform::displayPath(path)));
  const QByteArray tagged = withPngText(png, {{"Thumb::URI", thumbnailUri(path)},
                                              {"Thumb::MTime", QByteArray::number(keys.mtime)},
                                              {"Thumb::Size", QByteArray::number(keys.size)},
                                              {"Software", "Vantorim Steerhall"}});
  if (tagged.isEmpty()) return platform::OpResult::failure(QStringLiteral("not a PNG picture"));
  // The cache's folders are the user's alone, and so are its files.
  platform::MakePathOptions folders;
  folders.mode = 0700;
  // The folder is everything before the last '/' of the cache file.
  if (const platform::OpResult made = platform::makePath(file.left(file.lastIndexOf(u'/')), folders); !made)
    return made;
  platform::SafeWriteOptions cache;
  // The cache file is written without syncing it to disk.
  cache.sync = false;
  cache.newFileMode = 0600;
  return platform::writeFileSafely(file, tagged, cache);
}

}  // namespace

// 128 for Normal, 256 for Large.
int thumbnailPixels(ThumbnailSize size) { return size == ThumbnailSize::Normal ? 128 : 256; }

ThumbnailSize thumbnailSizeFor(int pixels) {
  // 100 gives Normal; 200, and any larger size, gives Large.
  return pixels <= thumbnailPixels(ThumbnailSize::Normal) ? ThumbnailSize::Normal : ThumbnailSize::Large;
}

QString thumbnailCacheFolder() {
  // $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
  QString base = qEnvironmentVariable("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, just like an empty one.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.cache");
  return QDir::cleanPath(base + QStringLiteral("/thumbnails")) + u'/';
}

QByteArray thumbnailUri(const QString& path) {
  static const QByteArray kept = "-_.!~*'()/&=:@+$,";
  QByteArray uri = "file://";
  for (const char c : platform::nativePath(path)) {
    const auto b = std::uint8_t(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || kept.contains(c)) {
      uri += c;
    } else {
      static const char hex[] = "0123456789ABCDEF";
      uri.append('%').append(hex[b >> 4]).append(hex[b & 15]);
    }
  }
  return uri;
}

QString thumbnailFile(const QString& path, ThumbnailSize size) {
  // toHex gives 32 lowercase hex digits.
  const QString name = QString::fromLatin1(QCryptographicHash::hash(thumbnailUri(path), QCryptographicHash::Md5).toHex());
  return thumbnailCacheFolder() + (size == ThumbnailSize::Normal ? QStringLiteral("normal/") : QStringLiteral("large/")) +
         name + QStringLiteral(".png");
}

QString failedThumbnailFile(const QString& path, const QString& program) {
  const QString name = QString::fromLatin1(QCryptographicHash::hash(thumbnailUri(path), QCryptographicHash::Md5).toHex());
  // Gives <cache>/fail/<program>/<md5>.png, with the same name as the thumbnail itself.
  return thumbnailCacheFolder() + QStringLiteral("fail/") + program + u'/' + name + QStringLiteral(".png");
}

// VANTORIM_VERSION must be a string literal for this concatenation to compile.
QString thumbnailProgram() { return QStringLiteral("vantorim-" VANTORIM_VERSION); }

// A plain prefix test: `path` must be written in the same absolute form as the cache folder to
// match.
bool isInThumbnailCache(const QString& path) { return path.startsWith(thumbnailCacheFolder()); }

QMap<QByteArray, QByteArray> pngTextChunks(const QByteArray& png) {
  QMap<QByteArray, QByteArray> texts;
  if (!isPng(png)) return texts;
  // Walks the chunks, each of which needs 12 framing bytes around its data.
  for (qsizetype at = kSignatureSize; at + 12 <= png.size();) {
    const qint64 length = bigEndianAt(png, at);
    // A length past the end of the bytes stops the walk; the chunks read so far are kept.
    if (length > png.size() - at - 12) break;  // cut short
    const QByteArray type = png.mid(at + 4, 4);
    const QByteArray data = png.mid(at + 8, length);
    at += 12 + length;
    // A keyword seen twice keeps its last value, because insert replaces.
    if (type == "IEND") break;
    const qsizetype zero = data.indexOf('\0');
    // A chunk with no NUL, or an empty keyword, is skipped.
    if (zero <= 0) continue;
    const QByteArray keyword = data.left(zero);
    if (type == "tEXt") {
      texts.insert(keyword, data.mid(zero + 1));
    } else if (type == "zTXt" && zero + 2 <= data.size() && data[zero + 1] == '\0') {
      texts.insert(keyword, inflate(data.mid(zero + 2)));
    } else if (type == "iTXt" && zero + 3 <= data.size()) {
      // keyword, compressed flag, method, language tag, translated keyword, text (UTF-8).
      const bool compressed = data[zero + 1] != '\0';
      // After the keyword's NUL come the flag and the method, so the language tag starts at zero +
      // 3.
      const qsizetype language = data.indexOf('\0', zero + 3);
      const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
      if (translated < 0) continue;
      const QByteArray text = data.mid(translated + 1);
      texts.insert(keyword, compressed ? inflate(text) : text);
    }
  }
  return texts;
}

QByteArray withPngText(const QByteArray& png, const QList<QPair<QByteArray, QByteArray>>& texts) {
  if (!isPng(png)) return {};
  // The end of the IHDR chunk: 8 + 12 + 13 = 33 for a normal header.
  const qsizetype afterHeader = kSignatureSize + 12 + bigEndianAt(png, kSignatureSize);
  if (afterHeader > png.size()) return {};
  QByteArray chunks;
  for (const auto& [keyword, text] : texts) chunks += chunk("tEXt", keyword + '\0' + text);
  QByteArray out = png;
  // Existing text chunks stay where they were, after the new ones.
  out.insert(afterHeader, chunks);
  return out;
}

QByteArray readThumbnail(const QString& path, ThumbnailSize size) {
  const QByteArray png = readCacheFile(thumbnailFile(path, size));
  // A thumbnail whose keys do not match gives the same empty result as no thumbnail at all.
  return !png.isEmpty() && keysMatch(pngTextChunks(png), path) ? png : QByteArray();
}

bool thumbnailFailed(const QString& path, const QString& program) {
  const QByteArray png = readCacheFile(failedThumbnailFile(path, program));
  return !png.isEmpty() && keysMatch(pngTextChunks(png), path);
}

namespace {

// A cache that cannot be written is told once at warning level; the files
// after it only with the details on.
platform::OpResult logged(const platform::OpResult& kept, const QString& file) {
  // One flag for the whole process: exchange returns the old value, so only the first failure is
  // warned about.
  static std::atomic_bool told{false};
  if (kept) return kept;
  if (!told.exchange(true))
    qCWarning(lcFileinfo) << "thumbnail cache:" << platform::displayPath(file)
                          << "not written:" << kept.error;
  else
    qCDebug(lcFileinfo) << "thumbnail cache:" << platform::displayPath(file) << "not written:" << kept.error;
  return kept;
}

}  // namespace

platform::OpResult writeThumbnail(const QString& path, ThumbnailSize size, const QByteArray& png) {
  const QString file = thumbnailFile(path, size);
  return logged(keep(file, path, png), file);
}

platform::OpResult noteThumbnailFailure(const QString& path, const QString& program) {
  const QString file = failedThumbnailFile(path, program);
  // The failure note goes through the same keying and writing as a real thumbnail.
  return logged(keep(file, path, onePixelPng()), file);
}

}  // namespace vantorim::fileinfo
