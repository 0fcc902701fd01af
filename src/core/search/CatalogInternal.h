#pragma once
// Shared by the catalog's source files only: the bits kept per entry and per
// folder, and small helpers.

#include "core/platform/DirectoryWalker.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

namespace vantorim::search::catalog {

constexpr std::uint8_t kKindMask = 0x03;
constexpr std::uint8_t kReadOnly = 0x04;
constexpr std::uint8_t kHidden = 0x08;
// System and archive as last read, for entries of watched folders (a change
// of them marks the folder, which is then read again without these bits);
// never saved.
constexpr std::uint8_t kDosKnown = 0x10;
constexpr std::uint8_t kSystem = 0x20;
constexpr std::uint8_t kArchive = 0x40;
constexpr std::uint8_t kSavedBits = kKindMask | kReadOnly | kHidden;

constexpr std::uint32_t kDead = 0x1;
constexpr std::uint32_t kDirty = 0x2;
constexpr std::uint32_t kWatched = 0x4;

// A folder changed this close before it was read may change again within the
// same tick of its clock without its change time moving: it is read again at
// the next check.
extern std::atomic<std::int64_t> g_settleNs;
constexpr std::int64_t kMustRead = std::numeric_limits<std::int64_t>::min();

inline std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

inline std::uint8_t kindBits(platform::EntryKind kind, const platform::EntryStat& st) {
  std::uint8_t bits = std::uint8_t(kind);
  if (st.ok && (st.mode & 0222) == 0) bits |= kReadOnly;
  return bits;
}

inline int threadCount(int wanted) {
  if (wanted > 0) return wanted;
  return std::max(1, QThread::idealThreadCount());
}

// Names listed in a folder's ".hidden" file are hidden as well.
void markHiddenList(const QString& path, std::uint32_t first, std::uint32_t count,
                    const std::vector<std::uint32_t>& names, const std::vector<char>& pool,
                    std::vector<std::uint8_t>& kinds);

}  // namespace vantorim::search::catalog
