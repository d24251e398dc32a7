/*
 * Caps the width a child may ask for and receive. The size-request methods report the visible
 * child's wishes cut to the limit, and on_size_allocate then places the child centred at that same
 * limit. Measuring and placing have to use the same cap, or wrapped text gets a height meant for
 * another width.
 */
#include "app/widgets/download_status/max_width_bin.h"

#include <algorithm>

namespace vv {

MaxWidthBin::MaxWidthBin(int maxWidth) : maxWidth_(maxWidth) { set_has_window(false); }

Gtk::SizeRequestMode MaxWidthBin::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void MaxWidthBin::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_width(minimum, natural);
  }
  minimum = std::min(minimum, maxWidth_);
  // The minimum is capped first because clamp needs its lower bound no higher than its upper. With
  // a limit of 420, a child asking 500/900 becomes 420/420, while 100/300 stays as it is.
  natural = std::clamp(natural, minimum, maxWidth_);
}

void MaxWidthBin::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_height_for_width(std::min(width, maxWidth_), minimum, natural);
  }
}

void MaxWidthBin::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int ignored = 0, width = 0;
  get_preferred_width_vfunc(ignored, width);
  get_preferred_height_for_width_vfunc(width, minimum, natural);
}

void MaxWidthBin::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void MaxWidthBin::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (child == nullptr || !child->get_visible()) return;
  Gtk::Allocation inner = allocation;
  const int width = std::min(allocation.get_width(), maxWidth_);
  // Half of the spare width goes to the left: 600 given with a limit of 420 shifts the child by
  // 90.
  inner.set_x(allocation.get_x() + (allocation.get_width() - width) / 2);
  inner.set_width(width);
  child->size_allocate(inner);
}

}  // namespace vv
