#include "app/toolkit/route_layer.h"

#include <algorithm>

#include "app/theme/css/css_classes.h"
#include "app/toolkit/focus_trap.h"

namespace vv {

RouteLayer::RouteLayer(Route& route, Gtk::Widget& content, const RouteOptions& options)
    : route_(&route), content_(content), placement_(options.placement) {
  set_name(options.name.empty() ? "route" : options.name);
  if (options.barrier == RouteBarrier::scrim) {
    barrier_.get_style_context()->add_class(css::kScrim);
  } else {
    barrier_.set_visible_window(false);  // takes clicks, draws nothing
  }
  barrier_.add_events(Gdk::BUTTON_PRESS_MASK);
  barrier_.signal_button_press_event().connect(sigc::mem_fun(*this, &RouteLayer::onBarrierPress));
  add(barrier_);
  add_overlay(content);
  signal_get_child_position().connect(sigc::mem_fun(*this, &RouteLayer::onGetChildPosition), false);
  // With nothing focusable inside, the layer itself holds the focus so that keys reach it; screen
  // readers then announce it as the dialog it holds, by the content's name.
  set_can_focus(true);
  get_accessible()->set_role(Atk::ROLE_DIALOG);
  get_accessible()->set_name(content.get_accessible()->get_name());
  barrier_.show();
  content.show();
}

RouteLayer::~RouteLayer() = default;

bool RouteLayer::onGetChildPosition(Gtk::Widget* widget, Gdk::Rectangle& allocation) {
  const Gtk::Allocation own = get_allocation();
  const Rect area{0, 0, static_cast<double>(own.get_width()),
                  static_cast<double>(own.get_height())};
  Gtk::Requisition minimum, natural;
  widget->get_preferred_size(minimum, natural);
  const Size size{static_cast<double>(natural.width), static_cast<double>(natural.height)};
  Rect placed = placement_ ? placement_(area, size) : centredPlacement(area, size);
  // Never below the content's minimum, which GTK would refuse.
  placed.width = std::max<double>(placed.width, minimum.width);
  placed.height = std::max<double>(placed.height, minimum.height);
  // Content that fills the window drops the frame a floating surface has.
  const bool fills = placed.width >= area.width && placed.height >= area.height;
  auto style = widget->get_style_context();
  if (fills != style->has_class(css::kFullScreen)) {
    if (fills) {
      style->add_class(css::kFullScreen);
    } else {
      style->remove_class(css::kFullScreen);
    }
  }
  allocation.set_x(static_cast<int>(placed.x));
  allocation.set_y(static_cast<int>(placed.y));
  allocation.set_width(static_cast<int>(placed.width));
  allocation.set_height(static_cast<int>(placed.height));
  return true;
}

bool RouteLayer::on_focus(Gtk::DirectionType direction) {
  if (moveFocusWithin(content_, direction)) return true;
  if (!has_focus()) grab_focus();
  return true;
}

bool RouteLayer::onBarrierPress(GdkEventButton* event) {
  if (event->type == GDK_BUTTON_PRESS && route_ != nullptr &&
      route_->options().dismissOnBarrierClick) {
    route_->close();
  }
  return true;  // the page below never sees it
}

}  // namespace vv
