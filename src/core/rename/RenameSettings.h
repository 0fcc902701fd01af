#pragma once
// The settings of the rename tools. Plain values with their defaults.

#include <cstdint>

namespace vantorim::rename {

struct RenameSettings {
  // The number the start-value button puts into the counter.
  std::int32_t Startwert = 1;

  bool operator==(const RenameSettings&) const = default;
};

}  // namespace vantorim::rename
