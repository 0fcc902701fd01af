/*
 * Checks ContentMatcher, which looks for a phrase in data read in blocks, with optional ASCII case
 * folding and whole-word matching. scan feeds data through matchesStream in reads of a chosen
 * size. The table cases therefore run with block sizes 1, 2, 3, 7 and 4096 and read steps 1, 5 and
 * 1 MiB, putting boundaries everywhere. The file tests place a phrase across a block boundary,
 * check that a FIFO is not read, and that a missing file matches only the empty phrase. A seeded
 * random test compares the matcher with QByteArray::contains over folded bytes.
 */
#include "core/search/ContentMatcher.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

using namespace vantorim::search;
using vantorim::test::TempDir;

namespace {
// Feeds `data` in reads of at most `step` bytes.
bool scan(const ContentMatcher& m, const QByteArray& data, std::size_t step) {
  std::size_t pos = 0;
  return m.matchesStream([&](char* buf, std::size_t size) -> long {
    // Gives the smallest of the buffer size, the step and the bytes left, so once the data is used
    // up each read returns 0.
    const std::size_t n = std::min({size, step, std::size_t(data.size()) - pos});
    std::memcpy(buf, data.constData() + pos, n);
    pos += n;
    return long(n);
  });
}
}  // namespace

// One row: phrase, case folding, whole word, data, and the expected answer.
struct ContentCase {
  const char* phrase;
  bool ignoreCase;
  bool wholeWord;
  const char* data;
  bool matches;
};

class ContentCases : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentCases, MatchesWithEveryBlockSize) {
  const ContentCase& c = GetParam();
  // Tiny blocks put every possible boundary inside the phrase and around it.
  for (std::size_t block : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7), std::size_t(4096)}) {
    const ContentMatcher m(QString::fromUtf8(c.phrase), c.ignoreCase, c.wholeWord, block);
    for (std::size_t step : {std::size_t(1), std::size_t(5), std::size_t(1 << 20)})
      EXPECT_EQ(scan(m, QByteArray(c.data), step), c.matches)
          << c.phrase << " in \"" << c.data << "\" block " << block << " step " << step;
  }
}

// "swordfish word" matches through its second, free-standing word; "x_word-y" shows '_' and '-'
// count as word edges here; "aab" in "aaab" and "abab" in "abaabab" need a failed partial match to
// restart at the right byte.
INSTANTIATE_TEST_SUITE_P(
    Phrases, ContentCases,
    ::testing::Values(ContentCase{"abc", true, false, "xxABCxx", true}, ContentCase{"abc", false, false, "xxABCxx", false},
                      ContentCase{"ABC", true, false, "xxabcxx", true}, ContentCase{"abc", true, false, "ab", false},
                      ContentCase{"word", true, true, "a word here", true},
                      ContentCase{"word", true, true, "swordfish word", true},
                      ContentCase{"word", true, true, "swordfish", false}, ContentCase{"word", true, true, "word", true},
                      ContentCase{"word", true, true, "words", false}, ContentCase{"word", true, true, "wordword", false},
                      ContentCase{"word", true, true, "x_word-y", true},
                      ContentCase{"grün", true, false, "GRüN ist", true},  // ASCII letters fold, others exact
                      ContentCase{"aab", false, false, "aaab", true}, ContentCase{"abab", false, false, "abaabab", true}));

TEST(ContentMatcher, FindsPhraseStraddlingTheBlockBoundaryInAFile) {
  TempDir dir;
  for (std::size_t boundary : {std::size_t(61440), ContentMatcher::kDefaultBlockSize}) {
    QByteArray data(qsizetype(boundary + 100), 'x');
    // Puts " NEEDL " at boundary-3 to boundary+3, so " NE" ends one block and "EDL " starts the
    // next.
    data.replace(qsizetype(boundary - 3), 7, " NEEDL ");
    const QString path = dir.write(QString("big%1.bin").arg(boundary), data);
    EXPECT_TRUE(ContentMatcher("needl", true, true, boundary).matchesFile(path));
    // Without folding, lowercase "needl" does not match the uppercase text.
    EXPECT_FALSE(ContentMatcher("needl", false, false, boundary).matchesFile(path));
    EXPECT_TRUE(ContentMatcher("x NEEDL x", false, false, boundary).matchesFile(path));
    // "x NEEDLx" fails because a space, not 'x', follows NEEDL.
    EXPECT_FALSE(ContentMatcher("x NEEDLx", false, false, boundary).matchesFile(path));
  }
}

TEST(ContentMatcher, NeverReadsFifosAndMissingFilesDoNotMatch) {
  TempDir dir;
  const QString fifo = dir.path("pipe");
  ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
  const ContentMatcher m("x", true, false);
  EXPECT_FALSE(m.matchesFile(fifo));  // returns at once instead of waiting for a writer
  EXPECT_FALSE(m.matchesFile(dir.path("missing")));
  // The empty phrase matches even a missing file.
  EXPECT_TRUE(ContentMatcher("", true, false).matchesFile(dir.path("missing")));
}

// The scan that looks at 16 bytes at a time agrees with a plain search over
// folded bytes, for phrases of 1 to 20 bytes at every place in the data.
TEST(ContentMatcher, AgreesWithAPlainSearchEverywhere) {
  const QByteArray alphabet("abAB xyZ.9\xc3\xa4");
  std::uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed, so every run uses the same rounds; the
  // upper 24 bits are returned.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  auto fold = [](QByteArray b) {
    for (char& c : b)
      if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return b;
  };
  for (int round = 0; round < 3000; ++round) {
    QByteArray data, phrase;
    for (int i = 0, n = int(next() % 70); i < n; ++i) data += alphabet[int(next() % alphabet.size())];
    for (int i = 0, n = 1 + int(next() % 20); i < n; ++i) phrase += alphabet[int(next() % alphabet.size())];
    // Every third round inserts the phrase in uppercase, so folded searches surely have some
    // matches.
    if (round % 3 == 0 && data.size() > 0) data.insert(int(next() % data.size()), phrase.toUpper());
    for (const bool ignoreCase : {true, false}) {
      const ContentMatcher m(QString::fromLatin1(phrase), ignoreCase, false);
      // The expectation uses the bytes the matcher made of the Latin-1 phrase, not the raw phrase
      // bytes.
      const QByteArray needle = m.phrase();
      const bool expected = ignoreCase ? fold(data).contains(fold(needle)) : data.contains(needle);
      EXPECT_EQ(scan(m, data, 1 << 20), expected)
          << data.toStdString() << " / " << phrase.toStdString() << " ignoreCase " << ignoreCase;
    }
  }
}
