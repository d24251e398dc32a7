/*
 * Builds a rounded rectangle from four quarter arcs, which Cairo joins with straight edges.
 */
#include "app/toolkit/cairo_paths.h"

#include <algorithm>
#include <cmath>

namespace vv {

void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& r, double radius) {
  // A 100 by 20 rectangle asked for radius 16 gets 10, so the corners still fit.
  radius = std::min({radius, r.width / 2, r.height / 2});
  cr->begin_new_sub_path();
  cr->arc(r.right() - radius, r.top() + radius, radius, -M_PI / 2, 0);
  cr->arc(r.right() - radius, r.bottom() - radius, radius, 0, M_PI / 2);
  cr->arc(r.left() + radius, r.bottom() - radius, radius, M_PI / 2, M_PI);
  cr->arc(r.left() + radius, r.top() + radius, radius, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace vv
