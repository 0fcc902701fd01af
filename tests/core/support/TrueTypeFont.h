#pragma once
// A complete TrueType font written byte by byte: two glyphs (an empty .notdef
// and a box that every printable ASCII character maps to), the tables a font
// engine needs and a 'name' table with the records the test chooses. Font
// engines load it, so the same file serves name readers and drawing.

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace vantorim::test {

struct FontNameRecord {
  int platform = 3, encoding = 1, language = 0x409, nameId = 0;
  QByteArray text;
};

namespace font_detail {

inline void be16(QByteArray& b, int v) {
  b.append(char((v >> 8) & 0xFF));
  b.append(char(v & 0xFF));
}
inline void be32(QByteArray& b, quint32 v) {
  be16(b, int(v >> 16));
  be16(b, int(v & 0xFFFF));
}
inline quint32 checksum(QByteArray t) {
  while (t.size() % 4) t.append('\0');
  quint32 sum = 0;
  for (qsizetype i = 0; i < t.size(); i += 4)
    sum += quint32(uchar(t[i])) << 24 | quint32(uchar(t[i + 1])) << 16 | quint32(uchar(t[i + 2])) << 8 | uchar(t[i + 3]);
  return sum;
}

}  // namespace font_detail

// Text of a Windows Unicode record (UTF-16, big-endian).
inline QByteArray utf16be(const QString& s) {
  QByteArray b;
  for (QChar c : s) font_detail::be16(b, c.unicode());
  return b;
}

inline QByteArray trueTypeFont(const std::vector<FontNameRecord>& names) {
  using font_detail::be16;
  using font_detail::be32;
  std::map<QByteArray, QByteArray> tables;  // sorted by tag, as the directory wants

  QByteArray& head = tables["head"];
  be32(head, 0x00010000);  // version
  be32(head, 0x00010000);  // font revision
  be32(head, 0);           // checksum adjustment
  be32(head, 0x5F0F3CF5);  // magic
  be16(head, 0x000B);      // flags
  be16(head, 1000);        // units per em
  head += QByteArray(16, '\0');  // created, modified
  for (int v : {0, 0, 600, 700, 0, 8, 2, 0, 0}) be16(head, v);  // box, style, ppem, direction, short loca, format

  QByteArray& hhea = tables["hhea"];
  be32(hhea, 0x00010000);
  for (int v : {800, -200, 0, 600, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, 2}) be16(hhea, v);

  QByteArray& maxp = tables["maxp"];
  be32(maxp, 0x00010000);
  for (int v : {2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}) be16(maxp, v);

  QByteArray& hmtx = tables["hmtx"];
  for (int v : {500, 0, 600, 50}) be16(hmtx, v);

  // Glyph 1: one closed box from (50,0) to (550,700), all points on the curve.
  QByteArray& glyf = tables["glyf"];
  for (int v : {1, 50, 0, 550, 700, 3, 0}) be16(glyf, v);
  glyf += QByteArray(4, '\x01');
  for (int v : {50, 500, 0, -500}) be16(glyf, v);
  for (int v : {0, 0, 700, 0}) be16(glyf, v);
  QByteArray& loca = tables["loca"];
  for (int v : {0, 0, int(glyf.size() / 2)}) be16(loca, v);

  // cmap: one format 4 subtable mapping U+0020..U+007E to glyph 1.
  QByteArray& cmap = tables["cmap"];
  for (int v : {0, 1, 3, 1}) be16(cmap, v);
  be32(cmap, 12);
  const int glyphIds = 0x7E - 0x20 + 1;
  for (int v : {4, 14 + 4 + 2 + 4 + 4 + 4 + 2 * glyphIds, 0, 4, 4, 1, 0}) be16(cmap, v);
  for (int v : {0x7E, 0xFFFF, 0, 0x20, 0xFFFF, 0, 1, 4, 0}) be16(cmap, v);
  for (int i = 0; i < glyphIds; ++i) be16(cmap, 1);

  QByteArray& post = tables["post"];
  be32(post, 0x00030000);
  be32(post, 0);
  be16(post, -100);
  be16(post, 50);
  post += QByteArray(20, '\0');

  QByteArray& name = tables["name"];
  QByteArray storage;
  be16(name, 0);
  be16(name, int(names.size()));
  be16(name, 6 + 12 * int(names.size()));
  for (const FontNameRecord& r : names) {
    for (int v : {r.platform, r.encoding, r.language, r.nameId, int(r.text.size()), int(storage.size())}) be16(name, v);
    storage += r.text;
  }
  name += storage;

  const int n = int(tables.size());
  int power = 1, selector = 0;
  while (power * 2 <= n) power *= 2, ++selector;
  QByteArray font;
  be32(font, 0x00010000);
  for (int v : {n, power * 16, selector, n * 16 - power * 16}) be16(font, v);
  quint32 at = quint32(12 + 16 * n);
  QByteArray body;
  for (const auto& [tag, data] : tables) {
    font += tag;
    be32(font, font_detail::checksum(data));
    be32(font, at + quint32(body.size()));
    be32(font, quint32(data.size()));
    body += data;
    while (body.size() % 4) body.append('\0');
  }
  return font + body;
}

// A font whose Windows English records name it: copyright, family, style, full name.
inline QByteArray trueTypeFont(const QString& copyright, const QString& family, const QString& style,
                               const QString& fullName) {
  std::vector<FontNameRecord> names;
  const QString texts[] = {copyright, family, style, family + ' ' + style, fullName};
  for (int id = 0; id <= 4; ++id)
    if (!texts[id].isEmpty()) names.push_back({3, 1, 0x409, id, utf16be(texts[id])});
  return trueTypeFont(names);
}

}  // namespace vantorim::test
