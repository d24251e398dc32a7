/*
 * Lays out a popover body as a tab bar over a stack of pages over a bottom bar, and supplies the
 * icon buttons that fill that bar. The scaffold builds one tab button and one page per tab, tied
 * together by their index. Taps, animateTo() and the initial choice all go through select(), which
 * keeps the buttons' looks, their accessible state and the visible page in step; a tap then also
 * notifies the owner. The action buttons turn clicks, long presses and right clicks into two
 * callbacks, and rewrite their tooltip whenever they are enabled or disabled.
 */
#include "app/widgets/navigation_popover/navigation_popover_scaffold.h"

#include <gtkmm/label.h>

#include <algorithm>
#include <utility>

#include "app/theme/css/css_classes.h"
#include "app/toolkit/accessible_traits.h"

namespace vv {
namespace {

constexpr const char* kTabBarClass = "popover-tab-bar";
constexpr const char* kTabClass = "popover-tab";
constexpr const char* kBottomBarClass = "popover-bottom-bar";

// A tab of the bar: a page tab to screen readers, selected while its page shows.
class NavigationPopoverTabButton : public Gtk::Button {
 public:
  // Passing a type name to Glib::ObjectBase makes glibmm register a GType for this class instead
  // of sharing the stock button's. The tab starts unselected; select() sets the state once all the
  // tabs exist.
  NavigationPopoverTabButton() : Glib::ObjectBase("VvNavigationPopoverTabButton") {
    installAccessibleTraits(*this);
    setAccessibleRole(*this, ATK_ROLE_PAGE_TAB);
    setAccessibleState(*this, ATK_STATE_SELECTABLE, true);
    setAccessibleState(*this, ATK_STATE_SELECTED, false);
  }
};

}  // namespace

// Standard density returns the struct's defaults, 12 at the bottom; compact gives 12 - 4 = 8. The
// other three sides stay at 16 in both.
NavigationPopoverTabPadding navigationPopoverTabPadding(VisualDensity density) {
  NavigationPopoverTabPadding padding;
  // Half the density's vertical base-size adjustment (-8 for compact).
  if (density == VisualDensity::compact) padding.bottom = 12 - 4;
  return padding;
}

// Without a shortcuts controller the tooltip is the bare label.
std::string NavigationPopoverAction::tooltip(const KeyboardShortcutsController* shortcuts) const {
  return shortcuts != nullptr ? shortcuts->hintFor(action, label) : label;
}

// ---- NavigationPopoverActionButton -----------------------------------------------------------

NavigationPopoverActionButton::NavigationPopoverActionButton(
    NavigationPopoverAction action, const KeyboardShortcutsController* shortcuts,
    std::function<void()> primary, std::function<void(Gtk::Widget&)> secondary,
    std::string secondaryHint)
    : action_(std::move(action)),
      shortcuts_(shortcuts),
      primary_(std::move(primary)),
      secondary_(std::move(secondary)),
      secondaryHint_(std::move(secondaryHint)),
      icon_(action_.icon) {
  get_style_context()->add_class(css::kIcon);
  set_name(action_.label);
  set_relief(Gtk::RELIEF_NONE);
  add(icon_);
  icon_.show();
  // The button shows an icon and no text, so screen readers get the label from here.
  get_accessible()->set_name(action_.label);
  tooltip_ = std::make_unique<AutoDismissTooltip>(*this, tooltipText());
  signal_clicked().connect([this] {
    // The release that ends a long press is not also a press.
    if (std::exchange(longPressed_, false)) return;
    if (enabled_ && primary_) primary_();
  });
  // The false connects ahead of the default handler, so returning true from onButtonPress ends the
  // event before the button's own handler gets it.
  signal_button_press_event().connect(
      sigc::mem_fun(*this, &NavigationPopoverActionButton::onButtonPress), false);
  longPress_ = Gtk::GestureLongPress::create(*this);
  longPress_->set_propagation_phase(Gtk::PHASE_TARGET);
  longPress_->signal_pressed().connect([this](double, double) {
    // The flag is set only when the secondary callback is going to run. On a button without one, a
    // long hold therefore still counts as a normal press when released.
    if (!enabled_ || !secondary_) return;
    longPressed_ = true;
    runSecondary();
  });
}

NavigationPopoverActionButton::~NavigationPopoverActionButton() = default;

void NavigationPopoverActionButton::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  set_sensitive(enabled);
  // tooltipText() reads enabled_, so the message has to be rebuilt after the field has changed.
  tooltip_->setMessage(tooltipText());
}

std::string NavigationPopoverActionButton::tooltipText() const {
  std::string text = action_.tooltip(shortcuts_);
  // A hint passed without a secondary callback is left out, since it would announce a gesture that
  // does nothing.
  if (enabled_ && secondary_ && !secondaryHint_.empty()) text += "\n" + secondaryHint_;
  return text;
}

// Callers check secondary_ first, because calling an empty std::function throws. Tooltips go away
// before the callback runs, so none is left over whatever it opens.
void NavigationPopoverActionButton::runSecondary() {
  AutoDismissTooltip::dismissAll();
  secondary_(*this);
}

bool NavigationPopoverActionButton::onButtonPress(GdkEventButton* event) {
  // GDK adds a GDK_2BUTTON_PRESS to the two plain presses of a double click. Taking just the plain
  // type makes a right double click run the callback twice, not three times.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return false;
  if (enabled_ && secondary_) runSecondary();
  // A right press is consumed even when the button has no secondary callback, so it does not
  // travel on to a parent.
  return true;
}

// ---- Groups and the bottom bar ---------------------------------------------------------------

NavigationPopoverButtonGroup::NavigationPopoverButtonGroup()
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

NavigationPopoverBottomBar::NavigationPopoverBottomBar()
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      row_(Gtk::ORIENTATION_HORIZONTAL),
      handlers_(*this) {
  get_style_context()->add_class(kBottomBarClass);
  // The row's margins of 8 above and below leave 48 of the 64 for its children.
  set_size_request(-1, kNavigationPopoverBottomBarHeight);
  row_.set_halign(Gtk::ALIGN_CENTER);
  row_.set_valign(Gtk::ALIGN_CENTER);
  row_.set_margin_start(16);
  row_.set_margin_end(16);
  row_.set_margin_top(8);
  row_.set_margin_bottom(8);
  pack_start(row_, Gtk::PACK_EXPAND_WIDGET);
  row_.show();
}

NavigationPopoverBottomBar::~NavigationPopoverBottomBar() = default;

// ---- NavigationPopoverScaffold ---------------------------------------------------------------

NavigationPopoverScaffold::NavigationPopoverScaffold(std::vector<NavigationPopoverTab> tabs,
                                                     Gtk::Widget& bottomBar, int initialIndex,
                                                     std::function<void(int)> onTabTapped)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      tabBar_(Gtk::ORIENTATION_HORIZONTAL),
      onTabTapped_(std::move(onTabTapped)) {
  set_name("navigation-popover-scaffold");
  get_style_context()->add_class(css::kSurfaceContainerHigh);
  set_size_request(kNavigationPopoverWidth, kNavigationPopoverHeight);
  set_hexpand(false);
  // GTK passes a child's expand flag up to its parents unless they set their own. This explicit
  // false stops the vexpand of pages_ from stretching the whole popover.
  set_vexpand(false);

  tabBar_.get_style_context()->add_class(kTabBarClass);
  tabBar_.set_homogeneous(true);
  pages_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT);
  pages_.set_transition_duration(200);
  pages_.set_vexpand(true);
  // Homogeneous in both directions, the stack is sized for its largest page, so switching tabs
  // does not change its size.
  pages_.set_hhomogeneous(true);
  pages_.set_vhomogeneous(true);

  const auto padding = navigationPopoverTabPadding(VisualDensity::compact);
  for (size_t i = 0; i < tabs.size(); ++i) {
    auto* button = Gtk::make_managed<NavigationPopoverTabButton>();
    button->get_style_context()->add_class(kTabClass);
    button->set_relief(Gtk::RELIEF_NONE);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    content->set_halign(Gtk::ALIGN_CENTER);
    content->set_valign(Gtk::ALIGN_CENTER);
    if (tabs[i].icon != nullptr) {
      tabs[i].icon->set_halign(Gtk::ALIGN_CENTER);
      content->pack_start(*tabs[i].icon, Gtk::PACK_SHRINK);
    }
    auto* label = Gtk::make_managed<Gtk::Label>(tabs[i].label);
    content->pack_start(*label, Gtk::PACK_SHRINK);
    button->add(*content);
    button->get_accessible()->set_name(tabs[i].label);
    if (tabs[i].icon != nullptr) {
      // The icon's semantic label names the tab when it says more (the search badge's
      // "Search, 3 results"), and follows it.
      // Both live as long as the tab's button.
      Atk::Object* icon = tabs[i].icon->get_accessible().get();
      // The label is copied because `tabs` is a constructor parameter and is gone when later name
      // changes arrive. An icon whose name becomes empty gives the tab its plain label back.
      auto follow = [button, icon, label = std::string(tabs[i].label)] {
        const std::string name = icon->get_name();
        button->get_accessible()->set_name(name.empty() ? label : name);
      };
      // The signal reports later changes only, so the name the icon already has is applied by
      // hand.
      follow();
      icon->property_accessible_name().signal_changed().connect(follow);
    }
    // The selection changes before the callback runs, so selectedIndex() already returns the new
    // tab there. Tapping the tab that is already selected notifies as well.
    button->signal_clicked().connect([this, i] {
      select(static_cast<int>(i), true);
      if (onTabTapped_) onTabTapped_(static_cast<int>(i));
    });
    tabBar_.pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    tabButtons_.push_back(button);

    Gtk::Widget* body = tabs[i].body;
    // A tab without a body gets an empty page, so that every index has a "tab-N" child for
    // select() to name.
    if (body == nullptr) body = Gtk::make_managed<Gtk::Box>();
    body->set_margin_start(padding.left);
    body->set_margin_top(padding.top);
    body->set_margin_end(padding.right);
    body->set_margin_bottom(padding.bottom);
    pages_.add(*body, "tab-" + std::to_string(i));
  }
  pack_start(tabBar_, Gtk::PACK_SHRINK);
  pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
  pack_end(bottomBar, Gtk::PACK_SHRINK);
  // Has to come before select(): a Gtk::Stack switches only to a child that is itself visible.
  show_all();

  const int count = static_cast<int>(tabButtons_.size());
  // With three tabs, an index of 7 becomes 2 and -1 becomes 0. Without tabs nothing is selected,
  // as std::clamp must not get an upper bound of -1 below its lower bound of 0.
  if (count > 0) select(std::clamp(initialIndex, 0, count - 1), false);
}

NavigationPopoverScaffold::~NavigationPopoverScaffold() = default;

// Unlike a tap, this does not call onTabTapped_, so an owner can move the tabs without hearing its
// own change back.
void NavigationPopoverScaffold::animateTo(int index) {
  if (index < 0 || index >= tabCount()) return;
  select(index, true);
}

// Expects a valid index; its callers have checked or clamped it.
void NavigationPopoverScaffold::select(int index, bool animate) {
  selected_ = index;
  for (int i = 0; i < tabCount(); ++i) {
    auto style = tabButtons_[i]->get_style_context();
    setAccessibleState(*tabButtons_[i], ATK_STATE_SELECTED, i == index);
    if (i == index) {
      style->add_class(css::kSelected);
      // The false keeps the button's other state flags, such as hover and focus, instead of
      // replacing them.
      tabButtons_[i]->set_state_flags(Gtk::STATE_FLAG_CHECKED, false);
    } else {
      style->remove_class(css::kSelected);
      tabButtons_[i]->unset_state_flags(Gtk::STATE_FLAG_CHECKED);
    }
  }
  // The transition given here overrides the stack's own for this one switch, so the first page
  // appears without sliding.
  pages_.set_visible_child("tab-" + std::to_string(index),
                           animate ? Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT
                                   : Gtk::STACK_TRANSITION_TYPE_NONE);
}

}  // namespace vv
