#pragma once
// OverflowNavigationRail: a vertical navigation rail that shows as many destinations as fit into
// its height and gathers the rest behind a final "More" entry, which opens a menu beside the rail
// (a route of the root overlay). Extended it shows labels; collapsed, icons with tooltips. A
// toggle at the bottom switches between the two. Below its minimum height the rail keeps that
// height with its bottom (the toggle) visible and the top cut off.
//
// The rail keeps no selection or extension of its own: the caller passes them in the
// configuration and calls `update` whenever they change. Choices come back only through
// `onDestinationSelected` and `onToggleExtended`. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/web_view/web_view_cover.h"
#include "app/theme/app_theme.h"
#include "app/widgets/overflow_rail/overflow_navigation_rail_destination.h"
#include "app/widgets/overflow_rail/rail_entry.h"
#include "app/widgets/overflow_rail/rail_layout.h"
#include "base/scheduler.h"

namespace vv {

class NavigationRailToggleButton;
class OverflowRailMenu;
class Route;

struct OverflowNavigationRailConfig {
  std::vector<OverflowNavigationRailDestination> destinations;
  std::optional<int> selectedIndex;
  std::function<void(int)> onDestinationSelected;
  bool extended = false;
  std::function<void()> onToggleExtended;
  std::string moreLabel = "More";
  std::string expandLabel = "Expand Menu";
  std::string collapseLabel = "Collapse Menu";
  std::string toggleTooltip;
  std::string toggleKey;  // the toggle's widget name
  TooltipTheme tooltipTheme;
  // Covers embedded web views while the menu is open.
  WebViewCover* webViewCover = nullptr;  // none: the process-wide one
  Scheduler* scheduler = nullptr;               // none: Scheduler::instance()
};

class OverflowNavigationRail : public Gtk::Box {
 public:
  static constexpr char32_t kMoreIcon = 0xE5D3;
  static constexpr char32_t kCollapseIcon = 0xF717;  // shown while extended
  static constexpr char32_t kExpandIcon = 0xF716;    // shown while collapsed
  static constexpr const char* kMoreKey = "overflow-navigation-rail-more";
  static constexpr const char* kMenuItemKeyPrefix = "overflow-navigation-rail-menu-";

  explicit OverflowNavigationRail(OverflowNavigationRailConfig config);
  ~OverflowNavigationRail() override;

  // The caller's rebuild: new destinations, selection or extension.
  void update(OverflowNavigationRailConfig config);
  const OverflowNavigationRailConfig& config() const { return config_; }

  const RailMetrics& metrics() const { return metrics_; }
  const RailLayout& layout() const { return layout_; }
  // The rail entry of destination `index` (hidden while in the menu).
  RailEntry& entry(int index) { return *entries_.at(index); }
  RailEntry& moreEntry() { return more_; }
  NavigationRailToggleButton& toggle() { return *toggle_; }
  // The highlighted rail entry: a destination index, visibleCount for "More", or none.
  std::optional<int> railSelectedIndex() const;

  bool isMenuOpen() const { return menuRoute_ != nullptr; }
  OverflowRailMenu* menu() const { return menu_; }
  void closeMenu();

 protected:
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_style_updated() override;

 private:
  void measure();
  void rebuild();
  void applyLayout();
  std::vector<bool> groupStarts() const;
  void reconfigureEntries();
  void rebuildToggle();
  void onEntryActivated(int index, bool byKeyboard);
  void onMoreActivated(bool byKeyboard);
  void openMenu();
  void onMenuClosed();
  double railWidth() const;
  void scheduleFocusNodeResolution();
  void resolveFocusNodes();

  OverflowNavigationRailConfig config_;
  Scheduler& scheduler_;
  RailMetrics metrics_;
  RailLayout layout_;
  bool layoutKnown_ = false;
  double lastHeight_ = -1;

  Gtk::Box content_;  // the rail at its own height, bottom-aligned in the allocation
  Gtk::Box entriesBox_;
  std::vector<std::unique_ptr<RailEntry>> entries_;
  RailEntry more_;
  std::unique_ptr<NavigationRailToggleButton> toggle_;
  bool toggleExtended_ = false;
  std::string toggleLabels_;  // what the toggle was built with
  Gtk::Label measure_;  // never shown: measures labels in the rail's label style

  std::shared_ptr<Route> menuRoute_;
  sigc::connection menuClosed_;
  OverflowRailMenu* menu_ = nullptr;  // owned by the route
  bool openedByKeyboard_ = false;
  std::function<void()> releaseCover_;
  std::map<int, Gtk::Widget*> reportedFocusNodes_;
  bool focusResolutionPending_ = false;
  bool layoutPending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
