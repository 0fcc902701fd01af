#include "core/search/ContentMatcher.h"
#include "core/platform/NativePath.h"

#include "core/platform/FileAccess.h"

#include <QFile>

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

namespace vantorim::search {

namespace {

inline bool isWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Branch-free so the compiler vectorises it.
inline void foldAscii(char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    p[i] = char(c + (((unsigned char)(c - 'A') < 26u) << 5));
  }
}

constexpr std::array<unsigned char, 256> makeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[std::size_t(c)] = (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : (unsigned char)c;
  return t;
}
constexpr std::array<unsigned char, 256> kFold = makeFoldTable();

inline unsigned char otherCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return (unsigned char)(c - 32);
  return c;
}

}  // namespace

ContentMatcher::ContentMatcher(const QString& phrase, bool ignoreCase, bool wholeWord, std::size_t blockSize)
    : m_phrase(phrase.toUtf8()), m_ignoreCase(ignoreCase), m_wholeWord(wholeWord),
      m_blockSize(blockSize < 1 ? 1 : blockSize) {
  if (m_ignoreCase) foldAscii(m_phrase.data(), std::size_t(m_phrase.size()));
}

template <typename Read>
bool ContentMatcher::scan(Read&& read) const {
  const std::size_t len = std::size_t(m_phrase.size());
  if (len == 0) return true;
  const std::size_t block = std::max(m_blockSize, len + 1);
  // The window holds the carried tail of the previous block (the phrase length plus the
  // byte before it) followed by the new block.
  thread_local std::vector<char> storage;
  storage.resize(block + len + 1);
  char* buf = storage.data();
  std::size_t have = 0;       // bytes in the window
  bool contextByte = false;   // buf[0] is only the byte before a possible match
  for (;;) {
    const long n = read(buf + have, block);
    if (n < 0) return false;
    const bool eof = n == 0;
    have += std::size_t(n);
    if (eof && !m_wholeWord) return false;  // the carried tail was searched already
    std::size_t from = contextByte ? 1 : 0;
    while (have >= len && from + len <= have) {
      const char* hit = find(buf + from, buf + have);
      if (!hit) break;
      const std::size_t pos = std::size_t(static_cast<const char*>(hit) - buf);
      if (!m_wholeWord) return true;
      const bool beforeOk = pos == 0 ? !contextByte || !isWordByte(static_cast<unsigned char>(buf[0]))
                                     : !isWordByte(static_cast<unsigned char>(buf[pos - 1]));
      if (pos + len == have && !eof) break;  // the byte after it comes with the next block
      const bool afterOk = pos + len == have || !isWordByte(static_cast<unsigned char>(buf[pos + len]));
      if (beforeOk && afterOk) return true;
      from = pos + 1;
    }
    if (eof) return false;
    // Keep the last len bytes (a match may still be completed) and the byte before them.
    const std::size_t keep = std::min(have, len + 1);
    if (keep < have) {
      std::memmove(buf, buf + have - keep, keep);
      contextByte = keep == len + 1;
    }
    // When everything was kept the first byte's role is unchanged.
    have = keep;
  }
}

const char* ContentMatcher::find(const char* begin, const char* end) const {
  const std::size_t len = std::size_t(m_phrase.size());
  const auto* needle = reinterpret_cast<const unsigned char*>(m_phrase.constData());
  if (std::size_t(end - begin) < len) return nullptr;
  if (!m_ignoreCase) {
    if (len > 1) return static_cast<const char*>(memmem(begin, std::size_t(end - begin), needle, len));
  }
  const unsigned char first = needle[0], last = needle[len - 1];
  const unsigned char firstOther = m_ignoreCase ? otherCase(first) : first;
  const unsigned char lastOther = m_ignoreCase ? otherCase(last) : last;
  auto rest = [&](const unsigned char* at) {  // the bytes between first and last
    if (!m_ignoreCase) return std::memcmp(at + 1, needle + 1, len - 2) == 0;
    for (std::size_t k = 1; k + 1 < len; ++k)
      if (kFold[at[k]] != needle[k]) return false;
    return true;
  };
  const auto* p = reinterpret_cast<const unsigned char*>(begin);
  const auto* stop = reinterpret_cast<const unsigned char*>(end) - len;  // last start position
#if defined(__SSE2__)
  const __m128i f0 = _mm_set1_epi8(char(first)), f1 = _mm_set1_epi8(char(firstOther));
  const __m128i l0 = _mm_set1_epi8(char(last)), l1 = _mm_set1_epi8(char(lastOther));
  for (; p + 16 <= stop + 1; p += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + len - 1));
    const __m128i hits = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1)),
                                       _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1)));
    for (unsigned mask = unsigned(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
      const unsigned char* at = p + __builtin_ctz(mask);
      if (len < 3 || rest(at)) return reinterpret_cast<const char*>(at);
    }
  }
#endif
  for (; p <= stop; ++p) {
    if ((*p != first && *p != firstOther) || (p[len - 1] != last && p[len - 1] != lastOther)) continue;
    if (len < 3 || rest(p)) return reinterpret_cast<const char*>(p);
  }
  return nullptr;
}

bool ContentMatcher::matchesStream(const std::function<long(char*, std::size_t)>& read) const {
  return scan(read);
}

bool ContentMatcher::matchesFileAt(int dirFd, const char* name) const {
  if (m_phrase.isEmpty()) return true;
  platform::ReadOnlyFile file;
  if (!file.openAt(dirFd, name)) return false;
  // A regular file reads short only at its end: the read that would return 0
  // is not made (one system call less per small file).
  bool atEnd = false;
  return scan([&file, &atEnd](char* b, std::size_t n) -> long {
    if (atEnd) return 0;
    const long got = file.readSome(b, n);
    atEnd = got >= 0 && std::size_t(got) < n;
    return got;
  });
}

bool ContentMatcher::matchesFile(const QString& path) const {
  return matchesFileAt(platform::workingFolderFd(), platform::nativePath(path).constData());
}

}  // namespace vantorim::search
