#include "app/toolkit/auto_dismiss_tooltip.h"

#include <algorithm>
#include <set>

#include "app/theme/css/css_classes.h"
#include "app/toolkit/route_overlay.h"

namespace vv {
namespace {

// Below the widget's centre by this much, like the toolkit's tooltip; above when there is no room.
constexpr int kVerticalOffset = 24;
constexpr int kEdgeMargin = 8;

std::set<AutoDismissTooltip*>& openTooltips() {
  static std::set<AutoDismissTooltip*> open;
  return open;
}

}  // namespace

AutoDismissTooltip::AutoDismissTooltip(Gtk::Widget& child, std::string message,
                                       TooltipTheme theme, Scheduler& scheduler)
    : child_(child), message_(std::move(message)), theme_(theme), scheduler_(scheduler) {
  bubble_.get_style_context()->add_class(css::kTooltipBubble);
  bubble_.set_name("tooltip");
  label_.set_text(message_);
  label_.set_max_width_chars(48);
  label_.set_line_wrap(true);
  bubble_.add(label_);
  label_.show();

  child_.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK);
  connections_.push_back(child_.signal_enter_notify_event().connect(
      [this](GdkEventCrossing*) {
        onEnter();
        return false;
      },
      false));
  connections_.push_back(child_.signal_leave_notify_event().connect(
      [this](GdkEventCrossing*) {
        onLeave();
        return false;
      },
      false));
  // Before the widget's own handler, which may stop the event.
  connections_.push_back(child_.signal_button_press_event().connect(
      [this](GdkEventButton*) {
        onLeave();
        return false;
      },
      false));
  connections_.push_back(child_.signal_unmap().connect([this] { onLeave(); }));
}

AutoDismissTooltip::~AutoDismissTooltip() {
  for (auto& connection : connections_) connection.disconnect();
  cancelTimers();
  hideBubble();
}

void AutoDismissTooltip::setMessage(std::string message) {
  message_ = std::move(message);
  label_.set_text(message_);
}

void AutoDismissTooltip::dismissAll() {
  const auto open = openTooltips();
  for (AutoDismissTooltip* tooltip : open) tooltip->hideBubble();
}

void AutoDismissTooltip::onEnter() {
  cancelTimers();
  waitTimer_ = scheduler_.postDelayed(theme_.waitDuration, [this] { showBubble(); });
  if (theme_.showDuration.count() > 0) {
    dismissTimer_ = scheduler_.postDelayed(theme_.waitDuration + theme_.showDuration,
                                           [] { dismissAll(); });
  }
}

void AutoDismissTooltip::onLeave() {
  cancelTimers();
  hideBubble();
}

void AutoDismissTooltip::cancelTimers() {
  waitTimer_.cancel();
  dismissTimer_.cancel();
}

void AutoDismissTooltip::showBubble() {
  if (showing_ || message_.empty() || !child_.get_mapped()) return;
  RouteOverlay* overlay = RouteOverlay::maybeOf(child_);
  if (overlay == nullptr) return;
  Gtk::Fixed& layer = overlay->floatingLayer();
  int childX = 0, childY = 0;
  if (!child_.translate_coordinates(*overlay, 0, 0, childX, childY)) return;

  layer.put(bubble_, 0, 0);
  bubble_.show();
  Gtk::Requisition minimum, natural;
  bubble_.get_preferred_size(minimum, natural);
  const int areaWidth = overlay->get_allocated_width();
  const int areaHeight = overlay->get_allocated_height();
  const int centreX = childX + child_.get_allocated_width() / 2;
  const int centreY = childY + child_.get_allocated_height() / 2;
  int x = centreX - natural.width / 2;
  x = std::max(kEdgeMargin, std::min(x, areaWidth - kEdgeMargin - natural.width));
  int y = centreY + kVerticalOffset;
  if (y + natural.height > areaHeight - kEdgeMargin) {
    y = std::max(kEdgeMargin, centreY - kVerticalOffset - natural.height);
  }
  layer.move(bubble_, x, y);
  showing_ = true;
  openTooltips().insert(this);
}

void AutoDismissTooltip::hideBubble() {
  openTooltips().erase(this);
  if (!showing_) return;
  showing_ = false;
  if (auto* parent = bubble_.get_parent()) parent->remove(bubble_);
}

}  // namespace vv
