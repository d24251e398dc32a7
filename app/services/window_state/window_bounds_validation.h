#pragma once
// Where a saved window may go on the displays there are now: the saved rectangle clamped into the
// display that holds its centre (or overlaps it most), or a default placement (GTK-free).

#include <optional>
#include <vector>

#include "base/geometry.h"

namespace vv {

// The window's size before anything is restored, and the preferred size of the default placement.
inline constexpr Size kInitialWindowSize{1024, 768};
// The smallest window, and the smallest size a restored window gets (unless the display is
// smaller still).
inline constexpr Size kMinimumWindowSize{512, 512};

// `kInitialWindowSize` within the minimum and `display`'s size, centred on `display`.
Rect defaultWindowPlacement(const Rect& display);

// The rectangle to give a window saved as `saved`, on `displays` (visible areas). None when there
// is nowhere sound to put it: no displays and a saved rectangle that is not usable.
std::optional<Rect> validateWindowBounds(const Rect& saved, const std::vector<Rect>& displays);

}  // namespace vv
