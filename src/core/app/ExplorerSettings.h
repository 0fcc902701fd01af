#pragma once
// The settings of the two explorer panes: start folders, hidden entries and
// the widths of the folder trees. Plain values with their defaults; the
// settings adapter (core/app/SettingsAdapter.h) reads and writes them.

#include <QString>

#include <cstdint>
#include <optional>

namespace vantorim::app {

struct ExplorerSettings {
  // Folders carry a trailing '/' when not empty.
  QString StartverzeichnisLinks;
  QString StartverzeichnisRechts;
  bool ShowHidden = false;
  // Written on close only, never applied at start; empty when never stored.
  std::optional<std::int32_t> PanelExplorerL02;
  std::optional<std::int32_t> PanelExplorerR02;

  bool operator==(const ExplorerSettings&) const = default;
};

}  // namespace vantorim::app
