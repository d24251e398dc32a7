/*
 * Builds one rail slot from nested boxes and turns pointer, key and screen-reader presses into the
 * single activated_ signal. The icon sits in indicator_, that in column_, and column_ stands
 * before label_ in row_, so the icon keeps its place when the slot widens. configure() gives the
 * slot its size, label visibility and tooltip, so it has to run before the slot is complete;
 * setIcon and setSelected work independently of it. The signal carries true for a key and false
 * for the pointer and for accessibility presses.
 */
#include "app/widgets/overflow_rail/rail_entry.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/window.h>

#include <cmath>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/accessible_traits.h"

namespace vv {
namespace {

constexpr int kIndicatorWidth = 56;
constexpr int kIndicatorHeight = 32;

}  // namespace

bool isActivationKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
    case GDK_KEY_Select:
      return true;
    default:
      return false;
  }
}

RailEntry::RailEntry(std::string label, TooltipTheme tooltipTheme, Scheduler& scheduler)
    : Glib::ObjectBase("VvRailEntry"),
      tooltipTheme_(tooltipTheme),
      scheduler_(scheduler),
      row_(Gtk::ORIENTATION_HORIZONTAL),
      column_(Gtk::ORIENTATION_VERTICAL),
      indicator_(Gtk::ORIENTATION_VERTICAL),
      label_(label) {
  set_can_focus(true);
  // Events still arrive through an input-only window, while the drawing goes to the parent's
  // window.
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK |
             Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::FOCUS_CHANGE_MASK);
  get_style_context()->add_class(css::kRailItem);

  indicator_.get_style_context()->add_class(css::kIndicator);
  indicator_.set_size_request(kIndicatorWidth, kIndicatorHeight);
  indicator_.set_halign(Gtk::ALIGN_CENTER);
  indicator_.set_valign(Gtk::ALIGN_CENTER);
  column_.pack_start(indicator_, Gtk::PACK_EXPAND_PADDING);
  label_.get_style_context()->add_class(std::string(textRoleCssClass(TextRole::labelMedium)));
  label_.set_halign(Gtk::ALIGN_START);
  label_.set_xalign(0);
  label_.set_single_line_mode(true);
  // Keeps show_all, here or from a parent, from revealing the label; its visibility is decided in
  // configure.
  label_.set_no_show_all(true);
  row_.pack_start(column_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  add(row_);
  row_.show_all();
  // A button to screen readers, named by its label also while the label is hidden (collapsed).
  installAccessibleTraits(*this);
  setAccessibleRole(*this, ATK_ROLE_PUSH_BUTTON);
  setAccessibleState(*this, ATK_STATE_SELECTABLE, true);
  setAccessibleState(*this, ATK_STATE_SELECTED, false);
  setAccessiblePress(*this, [this] { activated_.emit(false); });
  get_accessible()->set_name(label_.get_text());
}

void RailEntry::setLabel(const std::string& text) {
  label_.set_text(text);
  get_accessible()->set_name(text);
}

RailEntry::~RailEntry() = default;

void RailEntry::setIcon(Gtk::Widget* icon, std::string key) {
  // A null icon leaves the old icon together with its key. The same widget is turned away too,
  // since removing a managed widget could destroy it before it is packed again.
  if (icon == nullptr || icon == icon_) return;
  iconKey_ = std::move(key);
  // The old icon is managed, so taking it out gives up the box's hold on it; icon_ must be
  // replaced right after.
  if (icon_ != nullptr) indicator_.remove(*icon_);
  icon_ = icon;
  icon_->set_halign(Gtk::ALIGN_CENTER);
  icon_->set_valign(Gtk::ALIGN_CENTER);
  indicator_.pack_start(*icon_, Gtk::PACK_EXPAND_PADDING);
  icon_->show();
}

void RailEntry::setSelected(bool selected) {
  // The accessible state and the CSS class change together below, so an equal value means that
  // both are already right.
  if (selected == selected_) return;
  selected_ = selected;
  setAccessibleState(*this, ATK_STATE_SELECTED, selected);
  auto style = get_style_context();
  if (selected) {
    style->add_class(css::kSelected);
  } else {
    style->remove_class(css::kSelected);
  }
}

void RailEntry::configure(const RailMetrics& metrics, bool extended, double topPadding,
                          const std::string& tooltip) {
  // Sizes are rounded up so that a fractional metric does not make the slot too small: a height of
  // 44.2 becomes 45.
  const int collapsed = static_cast<int>(std::ceil(metrics.collapsedWidth));
  const int height = static_cast<int>(std::ceil(metrics.destinationHeight));
  column_.set_size_request(collapsed, height);
  set_size_request(extended ? static_cast<int>(std::ceil(metrics.extendedWidth)) : collapsed,
                   height);
  set_margin_top(static_cast<int>(topPadding));
  label_.set_visible(extended);
  if (extended) {
    // The visible label makes the tooltip needless; collapsing again creates a new one with the
    // message of that call.
    tooltip_.reset();
  } else if (!tooltip_) {
    tooltip_ = std::make_unique<AutoDismissTooltip>(*this, tooltip, tooltipTheme_, scheduler_);
    tooltip_->setSide(AutoDismissTooltip::Side::end);
  } else {
    tooltip_->setMessage(tooltip);
  }
}

bool RailEntry::on_button_press_event(GdkEventButton* event) {
  // A double click also sends a GDK_2BUTTON_PRESS event besides its plain presses; it is not
  // counted as a further press.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
  pressed_ = true;
  return true;
}

bool RailEntry::on_button_release_event(GdkEventButton* event) {
  // A release counts only when the press began on this entry.
  if (event->button != 1 || !pressed_) return false;
  pressed_ = false;
  // Letting go outside cancels the click. In a slot 80 wide, x = 79.5 still activates and x = 80
  // does not.
  const bool inside = event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() &&
                      event->y < get_allocated_height();
  if (inside) activated_.emit(false);
  return true;
}

bool RailEntry::on_key_press_event(GdkEventKey* event) {
  // Other keys go on to the base class, so they can still reach focus movement and shortcuts.
  if (!isActivationKey(event->keyval)) return Gtk::EventBox::on_key_press_event(event);
  activated_.emit(true);
  return true;
}

// Keyboard focus shows the hover highlight of the indicator.
bool RailEntry::on_focus_in_event(GdkEventFocus* event) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window != nullptr && window->get_focus_visible()) {
    // The false adds the flag to the ones already set instead of replacing them.
    set_state_flags(Gtk::STATE_FLAG_PRELIGHT, false);
  }
  return Gtk::EventBox::on_focus_in_event(event);
}

bool RailEntry::on_focus_out_event(GdkEventFocus* event) {
  unset_state_flags(Gtk::STATE_FLAG_PRELIGHT);
  return Gtk::EventBox::on_focus_out_event(event);
}

}  // namespace vv
