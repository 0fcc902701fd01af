// The character diff of old and new names shown in the rename preview.

#include "core/rename/NameDiff.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace vantorim::rename;

namespace {

// Spans cover both names in order, on character boundaries, and neighbours differ in kind.
void expectWellFormed(const QString& oldName, const QString& newName, const NameDiff& diff) {
  qsizetype o = 0, n = 0;
  for (std::size_t k = 0; k < diff.spans.size(); ++k) {
    const DiffSpan& s = diff.spans[k];
    EXPECT_EQ(s.oldStart, o);
    EXPECT_EQ(s.newStart, n);
    switch (s.kind) {
      case DiffKind::Kept:
        EXPECT_EQ(oldName.mid(s.oldStart, s.oldLength), newName.mid(s.newStart, s.newLength));
        break;
      case DiffKind::Inserted:
        EXPECT_EQ(s.oldLength, 0);
        EXPECT_GT(s.newLength, 0);
        break;
      case DiffKind::Removed:
        EXPECT_GT(s.oldLength, 0);
        EXPECT_EQ(s.newLength, 0);
        break;
      case DiffKind::Replaced:
        EXPECT_GT(s.oldLength, 0);
        EXPECT_GT(s.newLength, 0);
        break;
    }
    if (k > 0) {
      EXPECT_NE(diff.spans[k - 1].kind, s.kind);
    }
    // Never between the halves of a surrogate pair or before a combining mark.
    for (const auto& [text, at] : {std::pair{&oldName, s.oldStart}, std::pair{&newName, s.newStart}})
      if (at > 0 && at < text->size()) {
        EXPECT_FALSE(text->at(at).isLowSurrogate() && text->at(at - 1).isHighSurrogate());
        EXPECT_NE(text->at(at).category(), QChar::Mark_NonSpacing);
      }
    o += s.oldLength;
    n += s.newLength;
  }
  EXPECT_EQ(o, oldName.size());
  EXPECT_EQ(n, newName.size());
}

struct DiffCase {
  const char* what;
  const char* oldName;  // UTF-8
  const char* newName;
  const char* marked;  // expected in the "[-old-]{+new+}" form
};

class NameDiffTable : public ::testing::TestWithParam<DiffCase> {};

TEST_P(NameDiffTable, MarksWhatChanged) {
  const DiffCase& c = GetParam();
  const QString oldName = QString::fromUtf8(c.oldName), newName = QString::fromUtf8(c.newName);
  const NameDiff diff = diffNames(oldName, newName);
  expectWellFormed(oldName, newName, diff);
  EXPECT_EQ(markedDiffText(oldName, newName, diff).toStdString(), std::string(c.marked)) << c.what;
  EXPECT_EQ(diff.unchanged(), oldName == newName) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameDiffTable,
    ::testing::Values(
        DiffCase{"identical", "Bild001.jpg", "Bild001.jpg", "Bild001.jpg"},
        DiffCase{"both empty", "", "", ""}, DiffCase{"from empty", "", "a.txt", "{+a.txt+}"},
        DiffCase{"to empty", "a.txt", "", "[-a.txt-]"},
        DiffCase{"insert in front", "foto.jpg", "2026_foto.jpg", "{+2026_+}foto.jpg"},
        DiffCase{"insert in the middle", "Bild1.jpg", "Bild001.jpg", "Bild{+00+}1.jpg"},
        DiffCase{"insert at the end", "a", "a_1", "a{+_1+}"},
        DiffCase{"delete", "IMG_0815.JPG", "0815.JPG", "[-IMG_-]0815.JPG"},
        DiffCase{"delete in two places", "a-b-c", "abc", "a[---]b[---]c"},
        DiffCase{"replace", "Foto7.jpg", "Bild7.jpg", "[-Foto-]{+Bild+}7.jpg"},
        DiffCase{"replace of other length", "x.jpeg", "x.jpg", "x.jp[-e-]g"},
        DiffCase{"kept character between replacements", "a_b", "x_y", "[-a-]{+x+}_[-b-]{+y+}"},
        DiffCase{"spaces and capitals", "IMG_0815", "I M G 0815", "I{+ +}M{+ +}G[-_-]{+ +}0815"},
        DiffCase{"umlauts and padding", "Größe 5.png", "Groesse 005.png", "Gr[-öß-]{+oess+}e {+00+}5.png"},
        DiffCase{"counter", "Bild009.jpg", "Bild010.jpg", "Bild0[-09-]{+10+}.jpg"},
        DiffCase{"case change is replaced", "readme.TXT", "Readme.txt", "[-r-]{+R+}eadme.[-TXT-]{+txt+}"},
        DiffCase{"umlaut", "Aerger.txt", "Ärger.txt", "[-Ae-]{+Ä+}rger.txt"},
        DiffCase{"umlaut to ascii", "Größe.txt", "Groesse.txt", "Gr[-öß-]{+oess+}e.txt"},
        // "e" + COMBINING ACUTE against a plain "e": the mark stays with its letter.
        DiffCase{"combining mark", "cafe\xCC\x81.txt", "cafe.txt", "caf[-e\xCC\x81-]{+e+}.txt"},
        DiffCase{"combining mark added", "Kase", "Ka\xCC\x88se", "K[-a-]{+a\xCC\x88+}se"},
        DiffCase{"emoji kept", "\xF0\x9F\x98\x80 a.txt", "\xF0\x9F\x98\x80 b.txt",
                 "\xF0\x9F\x98\x80 [-a-]{+b+}.txt"},
        // Two emoji that share their high surrogate must not be cut in half.
        DiffCase{"emoji replaced", "\xF0\x9F\x98\x80.png", "\xF0\x9F\x98\x81.png",
                 "[-\xF0\x9F\x98\x80-]{+\xF0\x9F\x98\x81+}.png"},
        DiffCase{"emoji sequence", "x\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "x\xF0\x9F\x91\x8D",
                 "x[-\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD-]{+\xF0\x9F\x91\x8D+}"}),
    [](const ::testing::TestParamInfo<DiffCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(NameDiff, SpansOfEachSideAndPositions) {
  const QString oldName = QStringLiteral("IMG_7.jpeg"), newName = QStringLiteral("Bild 7.jpg");
  const NameDiff diff = diffNames(oldName, newName);
  expectWellFormed(oldName, newName, diff);
  // The new name's spans cover it without a gap; what went is taken from the old name.
  QString rebuilt, gone;
  for (const DiffSpan& s : diff.newNameSpans()) rebuilt += newName.mid(s.newStart, s.newLength);
  for (const DiffSpan& s : diff.goneFromOld()) gone += oldName.mid(s.oldStart, s.oldLength);
  EXPECT_EQ(rebuilt, newName);
  EXPECT_EQ(gone, QStringLiteral("IMG_e"));
  const std::vector<DiffSpan> expected{
      {DiffKind::Replaced, 0, 4, 0, 5},  // IMG_ -> "Bild "
      {DiffKind::Kept, 4, 4, 5, 4},      // 7.jp
      {DiffKind::Removed, 8, 1, 9, 0},   // e
      {DiffKind::Kept, 9, 1, 9, 1},      // g
  };
  EXPECT_EQ(diff.spans, expected);
}

TEST(NameDiff, BytesThatAreNotUtf8AreCharacters) {
  // A name byte that is not UTF-8 travels as a lone surrogate; it is a character of its own.
  const QString oldName = QStringLiteral("a") + QChar(0xDCE4) + QStringLiteral("b");
  const QString newName = QStringLiteral("ab");
  const NameDiff diff = diffNames(oldName, newName);
  expectWellFormed(oldName, newName, diff);
  const std::vector<DiffSpan> expected{
      {DiffKind::Kept, 0, 1, 0, 1}, {DiffKind::Removed, 1, 1, 1, 0}, {DiffKind::Kept, 2, 1, 1, 1}};
  EXPECT_EQ(diff.spans, expected);
}

TEST(NameDiff, LongNamesStayWholeAndQuick) {
  // Far beyond any file name: the middle becomes one replacement instead of a huge table.
  const QString oldName = QString(5000, u'a') + QStringLiteral("x") + QString(5000, u'b');
  const QString newName = QString(5000, u'b') + QStringLiteral("y") + QString(5000, u'a');
  const NameDiff diff = diffNames(oldName, newName);
  expectWellFormed(oldName, newName, diff);
  ASSERT_EQ(diff.spans.size(), 1u);
  EXPECT_EQ(diff.spans[0].kind, DiffKind::Replaced);
}

}  // namespace
