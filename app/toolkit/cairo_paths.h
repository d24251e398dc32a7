#pragma once
// Paths that several custom-drawn views share.

#include <cairomm/context.h>

#include "base/geometry.h"

namespace vv {

// A rectangle with round corners of `radius` (at most half its shorter side), as a new sub-path.
void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& r, double radius);

}  // namespace vv
