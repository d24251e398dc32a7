#pragma once
// Where the content of a route goes inside the window (GTK-free). Every placement keeps the
// content inside the window area, shrinking it when it does not fit.

#include <functional>

#include "base/geometry.h"

namespace vv {

// Given the window area and the content's natural size, the content's rectangle.
using RoutePlacement = std::function<Rect(const Rect& area, Size natural)>;

// Centred in the area, at most `margin` from its edges (dialogs).
Rect centredPlacement(const Rect& area, Size natural, double margin = 24);

// A large dialog (760 by 680, less the dialog insets of 40 and 24 where the window lacks room)
// centred when the area is at least 600 by 600; below that the whole area.
Rect largeDialogPlacement(const Rect& area);

// Below the anchor, its start edge on the anchor's start edge, `gap` apart; above the anchor when
// there is more room there than below and the content does not fit below. Shifted sideways to stay
// `margin` inside the area (menus, popovers). `rightToLeft` aligns the end edges instead.
Rect anchoredPlacement(const Rect& area, const Rect& anchor, Size natural, double gap = 4,
                       double margin = 8, bool rightToLeft = false);

}  // namespace vv
