/*
 * Shows a text bubble for a hovered widget and takes it away by timer, by leaving or by a click.
 * Entering starts the timers, the first of which calls showBubble to measure the bubble and place
 * it in the root overlay's floating layer. Bubbles on screen are listed in one shared set, through
 * which dismissAll reaches them. Hiding takes the bubble out of the layer but keeps the widget for
 * the next time.
 */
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
// Between the widget's edge and a bubble placed beside it.
constexpr int kSideGap = 8;

// Holds plain pointers, which is sound because the destructor hides the bubble and so removes its
// entry.
std::set<AutoDismissTooltip*>& openTooltips() {
  static std::set<AutoDismissTooltip*> open;
  return open;
}

}  // namespace

// The child and the scheduler are held by reference and must outlive the tooltip.
AutoDismissTooltip::AutoDismissTooltip(Gtk::Widget& child, std::string message, TooltipTheme theme,
                                       Scheduler& scheduler)
    : child_(child), message_(std::move(message)), theme_(theme), scheduler_(scheduler) {
  bubble_.get_style_context()->add_class(css::kTooltipBubble);
  bubble_.set_name("tooltip");
  label_.set_text(message_);
  tellScreenReaders();
  label_.set_max_width_chars(48);
  label_.set_line_wrap(true);
  bubble_.add(label_);
  label_.show();

  child_.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK);
  // The handlers return false so that the event goes on to the widget, and the last argument
  // connects them ahead of its default handler.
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

// Connections and timers go first, so nothing can show the bubble again during destruction.
AutoDismissTooltip::~AutoDismissTooltip() {
  for (auto& connection : connections_) connection.disconnect();
  cancelTimers();
  hideBubble();
}

void AutoDismissTooltip::setMessage(std::string message) {
  message_ = std::move(message);
  label_.set_text(message_);
  tellScreenReaders();
}

// As with the toolkit's tooltips: the message describes the widget, and names it when nothing
// else does (an icon button).
void AutoDismissTooltip::tellScreenReaders() {
  auto accessible = child_.get_accessible();
  if (!accessible) return;
  accessible->set_description(message_);
  const std::string name = accessible->get_name();
  // A name equal to namedAs_ came from an earlier message and may be replaced; any other name
  // belongs to the widget and stays.
  if (name.empty() || name == namedAs_) {
    accessible->set_name(message_);
    namedAs_ = message_;
  }
}

void AutoDismissTooltip::dismissAll() {
  // Works on a copy, since hideBubble erases from the set during the loop.
  const auto open = openTooltips();
  for (AutoDismissTooltip* tooltip : open) tooltip->hideBubble();
}

void AutoDismissTooltip::onEnter() {
  cancelTimers();
  waitTimer_ = scheduler_.postDelayed(theme_.waitDuration, [this] { showBubble(); });
  // Counted from the entry, not from the bubble's appearance. A show duration of 0 leaves the
  // bubble up until the pointer leaves.
  if (theme_.showDuration.count() > 0) {
    dismissTimer_ =
        scheduler_.postDelayed(theme_.waitDuration + theme_.showDuration, [] { dismissAll(); });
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
  // Fails when the two widgets have no common window ancestor, so there is no position to use.
  if (!child_.translate_coordinates(*overlay, 0, 0, childX, childY)) return;

  // Placed at the corner for now; the real position depends on the size measured below.
  layer.put(bubble_, 0, 0);
  bubble_.show();
  // A fixed layer gives its children their minimum size, which for wrapping text is one word a
  // line: ask for the width the text wants (up to the label's limit) instead.
  bubble_.set_size_request(-1, -1);
  Gtk::Requisition minimum, natural;
  bubble_.get_preferred_size(minimum, natural);
  bubble_.set_size_request(natural.width, -1);
  int width = natural.width, height = 0, ignored = 0;
  bubble_.get_preferred_height_for_width(width, height, ignored);
  const int areaWidth = overlay->get_allocated_width();
  const int areaHeight = overlay->get_allocated_height();
  const int childWidth = child_.get_allocated_width();
  const int centreX = childX + childWidth / 2;
  const int centreY = childY + child_.get_allocated_height() / 2;
  int x = 0, y = 0;
  // In an area 400 wide, a child at 300 with width 40 puts a 120 wide bubble at 348. It would end
  // at 468, past 392, so it flips to 300 - 8 - 120 = 172.
  if (side_ == Side::end) {
    x = childX + childWidth + kSideGap;
    if (x + width > areaWidth - kEdgeMargin) x = childX - kSideGap - width;
    x = std::max(kEdgeMargin, x);
    y = std::max(kEdgeMargin, std::min(centreY - height / 2, areaHeight - kEdgeMargin - height));
  } else {
    // Centred, then pushed inside the margins: with centre 780, width 200 and area 800, 680
    // becomes 592.
    x = centreX - width / 2;
    x = std::max(kEdgeMargin, std::min(x, areaWidth - kEdgeMargin - width));
    y = centreY + kVerticalOffset;
    // With centre 580, height 30 and area 600, 604 + 30 passes 592, so the bubble goes above, to
    // 526.
    if (y + height > areaHeight - kEdgeMargin) {
      y = std::max(kEdgeMargin, centreY - kVerticalOffset - height);
    }
  }
  layer.move(bubble_, x, y);
  showing_ = true;
  openTooltips().insert(this);
}

void AutoDismissTooltip::hideBubble() {
  // Harmless when the bubble is not open, so leaving, unmapping and destruction can all call this.
  openTooltips().erase(this);
  if (!showing_) return;
  showing_ = false;
  if (auto* parent = bubble_.get_parent()) parent->remove(bubble_);
}

}  // namespace vv
