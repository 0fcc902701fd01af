#include "core/common/NaturalOrder.h"
#include "core/platform/NativePath.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vantorim::common;

TEST(NaturalOrder, NumbersByValueCaseIgnoredPunctuationFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"Bild9", "Bild10", -1},   {"Bild10", "Bild100", -1}, {"bild1", "Bild9", -1},
      {"a2b", "a10a", -1},       {"x007", "x8", -1},        {"x08", "x8", -1},  // equal value: bytes decide
      {"abc", "ABD", -1},        {"abc", "ABC", -1},        {"ABC", "abc", 1},  // small letters first on a tie
      {"Bild_2", "Bild1", -1},   {"Bild 4", "Bild_2", -1},  {"Bild-3", "Bild.5", -1},
      {"a", "a1", -1},           {"", "a", -1},             {"same", "same", 0},
      {"z", "\xc3\xa9", -1},  // characters beyond ASCII after the letters
      {"99999999999999999999999", "100000000000000000000000", -1},  // longer than any integer type
  };
  for (const Case& c : cases) {
    const int r = naturalCompare(c.a, std::strlen(c.a), c.b, std::strlen(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    const int back = naturalCompare(c.b, std::strlen(c.b), c.a, std::strlen(c.a));
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
  QStringList names{"Bild100.jpg", "Bild10.jpg", "Bild9.jpg", "Bild1.jpg"};
  naturalSort(names);
  EXPECT_EQ(names, (QStringList{"Bild1.jpg", "Bild9.jpg", "Bild10.jpg", "Bild100.jpg"}));
}

// The explorer list sorts with the locale's collation in numeric mode without
// regard to case; for names of ASCII characters both orders agree.
TEST(NaturalOrder, AgreesWithTheListsCollationForAsciiNames) {
  QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  if (collator.compare("a9", "a10") >= 0) GTEST_SKIP() << "this Qt has no numeric collation";
  const QString alphabet = "aAbZz0129_-. ,;!()[]@+~$#&'";
  QRandomGenerator random(17);
  int disagreements = 0;
  for (int t = 0; t < 20000; ++t) {
    QString a, b;
    for (int i = 0, n = 1 + random.bounded(5); i < n; ++i) a += alphabet[random.bounded(alphabet.size())];
    for (int i = 0, n = 1 + random.bounded(5); i < n; ++i) b += alphabet[random.bounded(alphabet.size())];
    const int expected = collator.compare(a, b);
    if (expected != 0 && (expected < 0) != (naturalCompare(a, b) < 0)) {
      ++disagreements;
      ADD_FAILURE() << a.toStdString() << " vs " << b.toStdString();
      if (disagreements > 5) break;
    }
  }
  EXPECT_EQ(disagreements, 0);
}

// Keys made once order names as the comparison does: random names of digits
// (leading zeros, long runs), letters of both cases, punctuation and bytes
// beyond ASCII, compared pairwise both ways.
TEST(NaturalOrder, KeysOrderAsTheComparison) {
  QRandomGenerator random(4711);
  const std::string alphabet = std::string("0001239aAbBzZ _-.~") + "\xc3\xa9\xff";
  std::vector<std::string> names;
  for (int n = 0; n < 400; ++n) {
    std::string name;
    const int length = random.bounded(0, 12);
    for (int k = 0; k < length; ++k) name += alphabet[std::size_t(random.bounded(int(alphabet.size())))];
    if (n % 50 == 0) name += std::string(300, '7');  // a run longer than one length byte holds
    names.push_back(name);
  }
  names.push_back("Bild9.jpg");
  names.push_back("Bild10.jpg");
  names.push_back("Bild010.jpg");
  names.push_back("bild10.jpg");
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const std::string& a : names) {
    std::string ka;
    appendNaturalKey(ka, a.data(), a.size());
    for (const std::string& b : names) {
      std::string kb;
      appendNaturalKey(kb, b.data(), b.size());
      const int expected = sign(naturalCompare(a.data(), a.size(), b.data(), b.size()));
      if (ka == kb) continue;  // left to the comparison
      EXPECT_EQ(sign(ka.compare(kb)), expected) << a << " vs " << b;
    }
  }
}

TEST(NaturalOrder, OrderOfSpansIsTheComparisonsOrder) {
  // Names that share long beginnings (keys alike in their first 16 bytes),
  // differ only in case or leading zeros, end where another goes on with a
  // low byte, or hold runs too long for one length byte.
  QRandomGenerator random(815);
  const std::string alphabet = std::string("0019aAbZ _.") + "\x01\xc3\xa9\xff";
  std::vector<std::string> names;
  for (int n = 0; n < 600; ++n) {
    std::string name = n % 3 == 0 ? "Photo_2024-05-17_" : n % 3 == 1 ? "photo_2024-05-17_" : "";
    const int length = random.bounded(0, 8);
    for (int k = 0; k < length; ++k) name += alphabet[std::size_t(random.bounded(int(alphabet.size())))];
    if (n % 97 == 0) name += std::string(260, '4');
    names.push_back(name);
  }
  for (const char* extra : {"Bild9.jpg", "Bild10.jpg", "Bild010.jpg", "bild10.jpg", "a", "a\x01", "A", ""})
    names.emplace_back(extra);
  std::string buffer;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  for (const std::string& n : names) {
    spans.emplace_back(std::uint32_t(buffer.size()), std::uint32_t(n.size()));
    buffer += n;
  }
  std::vector<std::uint32_t> expected(names.size());
  for (std::uint32_t k = 0; k < expected.size(); ++k) expected[k] = k;
  std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t x, std::uint32_t y) {
    return naturalCompare(names[x].data(), names[x].size(), names[y].data(), names[y].size()) < 0;
  });
  const std::vector<std::uint32_t> order = naturalOrder(buffer.data(), spans);
  ASSERT_EQ(order.size(), expected.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    EXPECT_EQ(names[order[k]], names[expected[k]]) << "at " << k;  // equal names may swap places
}
