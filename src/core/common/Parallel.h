#pragma once
// Work over ranges of indexes, spread over the cores.

#include "core/platform/OptionalThread.h"

#include <algorithm>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

namespace vantorim::common {

// Calls fn(from, to) for consecutive slices of [0, count), one slice per core
// (at most four), the first on the calling thread, and returns when all are
// done. A count below `minSlice` per slice is one call; a slice whose thread
// cannot be started is done on the calling thread. fn must not throw.
template <class Fn>
void forEachSlice(std::size_t count, const Fn& fn, std::size_t minSlice = 4096) {
  const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  const std::size_t slices = std::clamp<std::size_t>(count / std::max<std::size_t>(minSlice, 1), 1, cores);
  std::vector<std::thread> helpers;
  std::vector<std::pair<std::size_t, std::size_t>> leftOver;
  helpers.reserve(slices);
  leftOver.reserve(slices);
  for (std::size_t k = 1; k < slices; ++k) {
    const std::size_t from = count * k / slices, to = count * (k + 1) / slices;
    if (!platform::startOptionalThread(helpers, [&fn, from, to] { fn(from, to); })) leftOver.emplace_back(from, to);
  }
  fn(0, count / slices);
  for (const auto& [from, to] : leftOver) fn(from, to);
  for (std::thread& t : helpers) t.join();
}

}  // namespace vantorim::common
