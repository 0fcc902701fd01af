#include "core/common/NaturalOrder.h"

#include "core/platform/NativePath.h"

#include <algorithm>
#include <string_view>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace vantorim::common {

namespace {

// Rank of a byte at the first level: control characters, blanks, punctuation and
// symbols (in collation-table order), then digits, then letters folded; bytes of
// non-ASCII characters last, by value.
constexpr std::array<unsigned short, 256> makeRanks() {
  std::array<unsigned short, 256> r{};
  unsigned short next = 1;
  for (int c = 1; c < 0x20; ++c)
    if (c < '\t' || c > '\r') r[std::size_t(c)] = next++;
  for (const char c : {'\t', '\n', '\v', '\f', '\r', ' '}) r[std::size_t(c)] = next++;
  constexpr char punctuation[] = "_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
  for (std::size_t i = 0; punctuation[i] != 0; ++i) r[std::size_t(punctuation[i])] = next++;
  r[0x7F] = next++;
  for (int c = '0'; c <= '9'; ++c) r[std::size_t(c)] = next++;
  for (int c = 'a'; c <= 'z'; ++c) {
    r[std::size_t(c)] = next;
    r[std::size_t(c - 'a' + 'A')] = next++;
  }
  for (int c = 0x80; c < 0x100; ++c) r[std::size_t(c)] = next++;
  return r;
}

constexpr std::array<unsigned short, 256> kRank = makeRanks();

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Third level among names equal at the first: small letters before capitals.
inline int caseRank(unsigned char c) {
  if (c >= 'a' && c <= 'z') return 2 * (c - 'a');
  if (c >= 'A' && c <= 'Z') return 2 * (c - 'A') + 1;
  return -1;
}

}  // namespace

int naturalCompare(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
  const auto* pa = reinterpret_cast<const unsigned char*>(a);
  const auto* pb = reinterpret_cast<const unsigned char*>(b);
  std::size_t i = 0, j = 0;
  int caseOrder = 0;  // first difference in case, kept for a tie
  while (i < aLength && j < bLength) {
    const unsigned char ca = pa[i], cb = pb[j];
    if (isDigit(ca) && isDigit(cb)) {
      // Numbers by value: leading zeros do not count, then the longer run is
      // larger, then the first differing digit decides.
      std::size_t si = i, sj = j;
      while (si < aLength && pa[si] == '0') ++si;
      while (sj < bLength && pb[sj] == '0') ++sj;
      std::size_t ei = si, ej = sj;
      while (ei < aLength && isDigit(pa[ei])) ++ei;
      while (ej < bLength && isDigit(pb[ej])) ++ej;
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      for (std::size_t k = 0; k < ei - si; ++k)
        if (pa[si + k] != pb[sj + k]) return pa[si + k] < pb[sj + k] ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    if (ca != cb) {
      const unsigned short ra = kRank[ca], rb = kRank[cb];
      if (ra != rb) return ra < rb ? -1 : 1;
      if (caseOrder == 0) caseOrder = caseRank(ca) < caseRank(cb) ? -1 : 1;
    }
    ++i;
    ++j;
  }
  if (i < aLength || j < bLength) return i < aLength ? 1 : -1;
  if (caseOrder != 0) return caseOrder;
  // Equal but for leading zeros: the bytes decide.
  const std::size_t n = std::min(aLength, bLength);
  for (std::size_t k = 0; k < n; ++k)
    if (pa[k] != pb[k]) return pa[k] < pb[k] ? -1 : 1;
  return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

void appendNaturalKey(std::string& key, const char* name, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  // Ranks fit in one byte; a run of digits becomes the rank of a digit (all
  // digits rank alike against other characters), its length without leading
  // zeros (one byte, or 0xFF and four bytes) and its digits.
  static_assert(kRank[0xFF] < 0xFF);
  std::size_t i = 0;
  while (i < length) {
    if (!isDigit(p[i])) {
      key += char(kRank[p[i]]);
      ++i;
      continue;
    }
    while (i < length && p[i] == '0') ++i;
    std::size_t end = i;
    while (end < length && isDigit(p[end])) ++end;
    const std::size_t digits = end - i;
    key += char(kRank['0']);
    if (digits < 0xFF) {
      key += char(digits);
    } else {
      const auto n = std::uint32_t(std::min<std::size_t>(digits, UINT32_MAX));
      key += char(0xFF);
      for (int shift = 24; shift >= 0; shift -= 8) key += char((n >> shift) & 0xFF);
    }
    key.append(name + i, digits);
    i = end;
  }
}

int naturalCompare(const QString& a, const QString& b) {
  const QByteArray ba = platform::nativePath(a), bb = platform::nativePath(b);
  return naturalCompare(ba.constData(), std::size_t(ba.size()), bb.constData(), std::size_t(bb.size()));
}

std::vector<std::uint32_t> naturalOrder(const char* base,
                                        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans) {
  std::string keys;
  std::vector<std::size_t> keyAt;
  keyAt.reserve(spans.size() + 1);
  for (const auto& [offset, length] : spans) {
    keyAt.push_back(keys.size());
    appendNaturalKey(keys, base + offset, length);
  }
  keyAt.push_back(keys.size());
  struct Item {
    std::uint64_t high, low;  // the key's first 16 bytes, big-endian, zeros after its end
    std::uint32_t at;
  };
  std::vector<Item> items(spans.size());
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const auto* key = reinterpret_cast<const unsigned char*>(keys.data() + keyAt[k]);
    const std::size_t length = keyAt[k + 1] - keyAt[k];
    std::uint64_t word[2] = {0, 0};
    for (std::size_t b = 0; b < 16; ++b) word[b / 8] = (word[b / 8] << 8) | (b < length ? key[b] : 0);
    items[k] = {word[0], word[1], std::uint32_t(k)};
  }
  // Zeros after a key's end never order two keys wrongly: where one key ends
  // and the other goes on with a zero byte, the beginnings tie and the whole
  // keys decide.
  std::sort(items.begin(), items.end(), [&](const Item& x, const Item& y) {
    if (x.high != y.high) return x.high < y.high;
    if (x.low != y.low) return x.low < y.low;
    const std::string_view kx(keys.data() + keyAt[x.at], keyAt[x.at + 1] - keyAt[x.at]);
    const std::string_view ky(keys.data() + keyAt[y.at], keyAt[y.at + 1] - keyAt[y.at]);
    if (const int c = kx.compare(ky); c != 0) return c < 0;
    return naturalCompare(base + spans[x.at].first, spans[x.at].second, base + spans[y.at].first,
                          spans[y.at].second) < 0;
  });
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (const Item& i : items) order.push_back(i.at);
  return order;
}

void naturalSort(QStringList& names) {
  // Each name turned into bytes once, not once per comparison.
  std::vector<QByteArray> bytes;
  bytes.reserve(std::size_t(names.size()));
  for (const QString& n : names) bytes.push_back(platform::nativePath(n));
  std::vector<std::size_t> order(bytes.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return naturalCompare(bytes[x].constData(), std::size_t(bytes[x].size()), bytes[y].constData(),
                          std::size_t(bytes[y].size())) < 0;
  });
  QStringList sorted;
  sorted.reserve(names.size());
  for (std::size_t k : order) sorted << std::move(names[qsizetype(k)]);
  names = std::move(sorted);
}

}  // namespace vantorim::common
