/*
 * Decodes JPEG data held in memory with libjpeg, either to compare two pictures sample by sample
 * or to check that one decodes. Each Decoder holds one decompressor. Its error handler copies the
 * message and jumps back to the setjmp in compare or decodeAll, which then return false. The
 * public functions read the difference or the message and call finish on every decoder. The order
 * is always start, then readRow per line, then finish.
 */
#include "core/fileinfo/JpegPixels.h"

#include "core/platform/FileAccess.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace vantorim::fileinfo {

namespace {

// libjpeg reports an error by calling error_exit, which must not return: it
// jumps back to the decode below. Everything the jump crosses lives in this
// struct, never in locals changed after setjmp.
struct Decoder {
  // `created` is set only once jpeg_create_decompress has run, so finish never destroys a
  // decompressor that was never set up; onError fills `message`.
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf* jump = nullptr;
  char message[JMSG_LENGTH_MAX] = {};
  bool created = false;
  std::vector<JSAMPLE> row;
};

// format_message writes at most JMSG_LENGTH_MAX bytes into the decoder's buffer before the jump.
void onError(j_common_ptr common) {
  auto* d = static_cast<Decoder*>(common->client_data);
  (*common->err->format_message)(common, d->message);
  std::longjmp(*d->jump, 1);
}

void onMessage(j_common_ptr, int) {}  // warnings (a short scan, extra bytes) are not shown

void start(Decoder& d, const QByteArray& data) {
  // The error manager is in place before the decompressor is created, so errors from creation also
  // jump back.
  d.info.err = jpeg_std_error(&d.errors);
  d.errors.error_exit = onError;
  d.errors.emit_message = onMessage;
  d.info.client_data = &d;
  jpeg_create_decompress(&d.info);
  d.created = true;
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&d.info, TRUE);
  // Both pictures are decoded with the same integer DCT method, so differing samples come from the
  // data and not from the method chosen.
  d.info.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&d.info);
  // One scanline of samples: width times components, for example 640 × 3 = 1920.
  d.row.resize(std::size_t(d.info.output_width) * std::size_t(d.info.output_components));
}

bool readRow(Decoder& d) {
  JSAMPROW rows[1] = {d.row.data()};
  // One line per call; false when libjpeg delivers none.
  return jpeg_read_scanlines(&d.info, rows, 1) == 1;
}

struct Comparison {
  Decoder a, b;
  // A plain text when the pictures decode but differ; it stays null when libjpeg reported an
  // error.
  const char* difference = nullptr;
};

// Decodes both pictures line by line; longjmp lands here on an error.
bool compare(Comparison& c, const QByteArray& a, const QByteArray& b) {
  std::jmp_buf jump;
  c.a.jump = c.b.jump = &jump;
  // Both decoders share this jump buffer. After a jump only one of the two messages is filled,
  // which tells which picture failed.
  if (setjmp(jump) != 0) return false;
  start(c.a, a);
  start(c.b, b);
  if (c.a.info.output_width != c.b.info.output_width || c.a.info.output_height != c.b.info.output_height) {
    c.difference = "The pictures differ in size.";
    return false;
  }
  if (c.a.info.output_components != c.b.info.output_components) {
    c.difference = "The pictures differ in their colour components.";
    return false;
  }
  // The loop follows picture a only; b has the same height, so both advance together.
  while (c.a.info.output_scanline < c.a.info.output_height) {
    if (!readRow(c.a) || !readRow(c.b)) {
      c.difference = "A picture ends early.";
      return false;
    }
    // The rows are the same length, because width and components were found equal.
    if (std::memcmp(c.a.row.data(), c.b.row.data(), c.a.row.size()) != 0) {
      c.difference = "The decoded pixels differ.";
      return false;
    }
  }
  return true;
}

bool decodeAll(Decoder& d, const QByteArray& data) {
  std::jmp_buf jump;
  d.jump = &jump;
  // A jump lands here and gives false, with the reason in d.message.
  if (setjmp(jump) != 0) return false;
  start(d, data);
  while (d.info.output_scanline < d.info.output_height)
    if (!readRow(d)) return false;
  return true;
}

void finish(Decoder& d) {
  if (d.created) jpeg_destroy_decompress(&d.info);
}

}  // namespace

bool sameDecodedPixels(const QByteArray& a, const QByteArray& b, QString* why) {
  Comparison c;
  const bool same = compare(c, a, b);
  // The reason is chosen in order: a difference text, else a's libjpeg message, else b's.
  if (!same && why) {
    if (c.difference) *why = QString::fromLatin1(c.difference);
    else if (c.a.message[0]) *why = QStringLiteral("The picture cannot be decoded: %1").arg(QString::fromLocal8Bit(c.a.message));
    else *why = QStringLiteral("The picture cannot be decoded: %1").arg(QString::fromLocal8Bit(c.b.message));
  }
  // Reached after a jump as well, because compare returns normally from setjmp.
  finish(c.a);
  finish(c.b);
  return same;
}

bool decodesAsJpeg(const QByteArray& data, QString* why) {
  Decoder d;
  const bool ok = decodeAll(d, data);
  if (!ok && why) *why = QStringLiteral("The picture cannot be decoded: %1").arg(QString::fromLocal8Bit(d.message));
  finish(d);
  return ok;
}

bool sameDecodedPixelsOfFiles(const QString& a, const QString& b, QString* why) {
  QByteArray bytes[2];
  const QString paths[2] = {a, b};
  // Both files are read whole into memory; an open or read failure ends with its own reason before
  // any decoding.
  for (int i = 0; i < 2; ++i) {
    QFile f;
    if (!platform::openForReading(f, paths[i], why)) return false;
    bytes[i] = f.readAll();
    if (f.error() != QFileDevice::NoError) {
      if (why) *why = f.errorString();
      return false;
    }
  }
  return sameDecodedPixels(bytes[0], bytes[1], why);
}

}  // namespace vantorim::fileinfo
