#pragma once
// The factories of the tool panels that exist. A panel adds one line to
// ToolPanelList.cpp; the main window creates every registered panel on its
// page, wires its capabilities and shows a short notice on the other pages.

#include "gui/common/ToolPanel.h"

#include <functional>

namespace vantorim::gui {

// Creates a panel with the given parent; the parent owns its widget.
using ToolPanelFactory = std::function<ToolPanel*(QWidget* parent)>;

class ToolPanelRegistry {
public:
  static ToolPanelRegistry& instance();
  void add(PanelId id, ToolPanelFactory factory);
  // Empty when no panel of that id was registered.
  ToolPanelFactory factory(PanelId id) const;

private:
  ToolPanelRegistry();
  ToolPanelFactory m_factories[kPanelCount];
};

// Adds every built panel to the registry; called once by the main window.
void registerToolPanels(ToolPanelRegistry& registry);

}  // namespace vantorim::gui
