#pragma once
// The settings of the computer information: which media types of drives it
// shows. Plain values with their defaults.

#include <array>

namespace vantorim::computer {

// One flag per media type, bit n for `TMediaType` n.
using MediaTypeSet = std::array<bool, 7>;

struct ComputerSettings {
  // dtFixed and dtCDROM: what is shown when nothing was chosen yet.
  MediaTypeSet MediaTypes = {false, false, false, true, false, true, false};

  bool operator==(const ComputerSettings&) const = default;
};

}  // namespace vantorim::computer
