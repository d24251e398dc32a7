#pragma once
// The page of each root destination with a page (0-9): Home, the placeholder pages of the seven
// tools, the resources hub (the shell builds its own, see app/shell/resources_hub_page_seam.h)
// and Settings.

#include <gtkmm/widget.h>

#include <functional>
#include <map>

#include "app/navigation/web_view_destination_navigation_state.h"

namespace vv {

// The named inputs the shell gives every page builder; none of the pages built here uses them.
struct PageBuildInputs {
  int activeDestinationIndex = 0;
  std::map<int, int> webViewPageGenerations;
  std::function<void(const WebViewDestinationNavigationState&)> onWebViewNavigationStateChanged;
};

// A new managed page. Throws ArgumentError "Unknown destination index: <index>" outside 0-9.
Gtk::Widget* buildPageForDestination(int index, const PageBuildInputs& inputs = {});

using PageBuilder = std::function<Gtk::Widget*(int index, const PageBuildInputs& inputs)>;

}  // namespace vv
