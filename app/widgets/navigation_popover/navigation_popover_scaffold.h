#pragma once
// The frame of a navigation popover's body, shared by the PDF and web navigation popovers: a box
// of exactly 660 x 520 with a tab bar (icon over label), the selected tab's page and a bottom bar
// of action buttons whose tooltips carry their shortcuts. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/shortcuts/app_action.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

inline constexpr int kNavigationPopoverWidth = 660;
inline constexpr int kNavigationPopoverHeight = 520;
inline constexpr int kNavigationPopoverBottomBarHeight = 64;

// Padding of a tab's page: 16 left, top and right; at the bottom 12 plus half the density's
// vertical adjustment (0 standard, -8 compact: the desktop's density).
struct NavigationPopoverTabPadding {
  int left = 16, top = 16, right = 16, bottom = 12;
};
enum class VisualDensity { standard, compact };
NavigationPopoverTabPadding navigationPopoverTabPadding(VisualDensity density);

// One tab: its icon (a managed widget), label and page (a managed widget).
struct NavigationPopoverTab {
  Gtk::Widget* icon = nullptr;
  std::string label;
  Gtk::Widget* body = nullptr;
};

// A button's icon, label and the action whose shortcut its tooltip shows.
struct NavigationPopoverAction {
  std::string icon;
  std::string label;
  AppAction action;

  // The label with the action's current shortcut.
  std::string tooltip(const KeyboardShortcutsController* shortcuts) const;
};

// An icon button of the bottom bar. A press runs the primary callback; a long press or a right
// click runs the secondary one with the button (the zoom buttons open the zoom popover so).
class NavigationPopoverActionButton : public Gtk::Button {
 public:
  NavigationPopoverActionButton(NavigationPopoverAction action,
                                const KeyboardShortcutsController* shortcuts,
                                std::function<void()> primary,
                                std::function<void(Gtk::Widget&)> secondary = {},
                                std::string secondaryHint = {});
  ~NavigationPopoverActionButton() override;

  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  // The tooltip now: the action's hint, and the secondary hint on a second line while enabled.
  std::string tooltipText() const;
  AutoDismissTooltip& tooltip() { return *tooltip_; }
  const NavigationPopoverAction& action() const { return action_; }

 private:
  void runSecondary();
  bool onButtonPress(GdkEventButton* event);

  NavigationPopoverAction action_;
  const KeyboardShortcutsController* shortcuts_;
  std::function<void()> primary_;
  std::function<void(Gtk::Widget&)> secondary_;
  std::string secondaryHint_;
  bool enabled_ = true;
  MaterialIcon icon_;
  std::unique_ptr<AutoDismissTooltip> tooltip_;
  Glib::RefPtr<Gtk::GestureLongPress> longPress_;
  bool longPressed_ = false;
};

// A row as narrow as its content, 4 pixels between the children.
class NavigationPopoverButtonGroup : public Gtk::Box {
 public:
  NavigationPopoverButtonGroup();
};

// The bar at the bottom: 64 high, 16 x 8 padding, its children in a centred row. Its action
// handlers answer the dispatcher while the popover is the current route.
class NavigationPopoverBottomBar : public Gtk::Box {
 public:
  NavigationPopoverBottomBar();
  ~NavigationPopoverBottomBar() override;

  Gtk::Box& row() { return row_; }
  void setActions(AppActionHandlerMap actions) { handlers_.setHandlers(std::move(actions)); }
  AppActionHandlers& handlers() { return handlers_; }

 private:
  Gtk::Box row_;
  AppActionHandlers handlers_;
};

class NavigationPopoverScaffold : public Gtk::Box {
 public:
  // `bottomBar` is managed; `initialIndex` is clamped to the tabs.
  NavigationPopoverScaffold(std::vector<NavigationPopoverTab> tabs, Gtk::Widget& bottomBar,
                            int initialIndex, std::function<void(int)> onTabTapped);
  ~NavigationPopoverScaffold() override;

  int tabCount() const { return static_cast<int>(tabButtons_.size()); }
  int selectedIndex() const { return selected_; }
  // Slides to the tab's page (the tab controller's animateTo); out-of-range indexes are ignored.
  void animateTo(int index);
  Gtk::Button& tabButton(int index) { return *tabButtons_.at(index); }
  Gtk::Stack& pages() { return pages_; }

 private:
  void select(int index, bool animate);

  Gtk::Box tabBar_;
  Gtk::Stack pages_;
  std::vector<Gtk::Button*> tabButtons_;
  std::function<void(int)> onTabTapped_;
  int selected_ = 0;
};

}  // namespace vv
