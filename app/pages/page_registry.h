#pragma once
// The page of every root destination that has one (0-9): Home, the placeholder pages of the seven
// tools, the resources hub and Settings. The shell asks the registry for each page once and feeds
// the resources hub its changing inputs afterwards.

#include <gtkmm/widget.h>

#include <functional>
#include <map>
#include <optional>

#include "app/navigation/web_view_destination_navigation_state.h"
#include "app/pages/resources_hub/default_resources_panels.h"
#include "app/pages/resources_hub/resources_hub_page_inputs.h"
#include "app/pages/settings/settings_controls.h"

namespace vv {

// What the shell hands the registry for each page.
struct PageInputs {
  int activeDestinationIndex = 0;
  std::map<int, int> webViewPageGenerations;
  std::function<void(const WebViewDestinationNavigationState&)> onWebViewNavigationStateChanged;
  // The first inputs of the resources hub.
  ResourcesHubPageInputs resourcesHub;
};

// What the pages are built with, bound by the application root.
struct PageRegistryDependencies {
  // The settings the Settings page shows; the page cannot be built without them.
  std::optional<SettingsPageDependencies> settings;
  ResourcesHubPageDependencies resourcesHub;
  ResourcesPanelServices resourcesPanels;
};

// A new managed page for destination `index`.
using PageBuilder = std::function<Gtk::Widget*(int index, const PageInputs& inputs)>;

class PageRegistry {
 public:
  explicit PageRegistry(PageRegistryDependencies dependencies);

  // A new managed page. Throws ArgumentError "Unknown destination index: <index>" outside 0-9,
  // and std::logic_error for Settings when the registry has no settings.
  Gtk::Widget* build(int index, const PageInputs& inputs) const;

  // `build` as the shell's page builder; the registry must outlive it.
  PageBuilder builder() const;

 private:
  PageRegistryDependencies deps_;
};

}  // namespace vv
