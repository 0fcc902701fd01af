/*
 * Holds one factory slot per panel id, filled on the first use of the singleton.
 */
#include "gui/app/ToolPanelRegistry.h"

namespace vantorim::gui {

ToolPanelRegistry::ToolPanelRegistry() = default;

ToolPanelRegistry& ToolPanelRegistry::instance() {
  static ToolPanelRegistry registry;
  // The static initializer calls registerToolPanels exactly once, on the first instance() call,
  // even when callers race.
  static const bool filled = (registerToolPanels(registry), true);
  (void)filled;
  return registry;
}

void ToolPanelRegistry::add(PanelId id, ToolPanelFactory factory) {
  m_factories[static_cast<int>(id)] = std::move(factory);
}

ToolPanelFactory ToolPanelRegistry::factory(PanelId id) const {
  return m_factories[static_cast<int>(id)];
}

}  // namespace vantorim::gui
