/*
 * Fits a saved window rectangle onto the displays present now. A rectangle with a non-finite
 * number or a non-positive size is turned away first. Otherwise the first display holding its
 * centre is taken, then the one it overlaps most, and clampInto shrinks and moves it to lie
 * inside. With no overlap at all, the first display gets a centred default.
 */
#include "app/services/window_state/window_bounds_validation.h"

#include <algorithm>
#include <cmath>

namespace vv {

namespace {

// `value` limited to lower … upper; upper wins when the range is empty.
double clampTo(double value, double lower, double upper) {
  return std::min(std::max(value, lower), upper);
}

// The smallest extent a window gets on a display of `extent`: the minimum, or the display's own
// extent when that is smaller.
double smallestOn(double extent, double minimum) {
  return std::min(minimum, extent);
}

// NaN would slip through the later comparisons and min/max calls, so finiteness is tested before
// any arithmetic.
bool usable(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height) && r.width > 0 && r.height > 0;
}

// Right and bottom edges are exclusive: with displays spanning 0 to 1920 and 1920 to 3840, a
// centre at x = 1920 belongs to the second only.
bool containsCentre(const Rect& display, const Rect& r) {
  Point c = r.center();
  return c.x >= display.left() && c.x < display.right() && c.y >= display.top() &&
         c.y < display.bottom();
}

double overlapArea(const Rect& a, const Rect& b) {
  double width = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
  double height = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
  if (width <= 0 || height <= 0) return 0;
  return width * height;
}

// Size is settled before position, because the furthest allowed left and top depend on it. A
// window 800 wide saved at x = 1800 on a display from 0 to 1920 keeps its width and moves to x =
// 1120.
Rect clampInto(const Rect& r, const Rect& display) {
  double width =
      clampTo(r.width, smallestOn(display.width, kMinimumWindowSize.width), display.width);
  double height =
      clampTo(r.height, smallestOn(display.height, kMinimumWindowSize.height), display.height);
  double left = clampTo(r.x, display.left(), display.right() - width);
  double top = clampTo(r.y, display.top(), display.bottom() - height);
  return {left, top, width, height};
}

}  // namespace

Rect defaultWindowPlacement(const Rect& display) {
  double width = clampTo(kInitialWindowSize.width,
                         smallestOn(display.width, kMinimumWindowSize.width), display.width);
  double height = clampTo(kInitialWindowSize.height,
                          smallestOn(display.height, kMinimumWindowSize.height), display.height);
  return {display.left() + (display.width - width) / 2,
          display.top() + (display.height - height) / 2, width, height};
}

std::optional<Rect> validateWindowBounds(const Rect& saved, const std::vector<Rect>& displays) {
  if (displays.empty()) {
    // Nothing to check against: keep the position, but never a size that is not a number.
    if (!usable(saved)) return std::nullopt;
    return Rect{saved.x, saved.y, std::max(saved.width, kMinimumWindowSize.width),
                std::max(saved.height, kMinimumWindowSize.height)};
  }
  if (!usable(saved)) return defaultWindowPlacement(displays.front());

  for (const Rect& display : displays) {
    if (containsCentre(display, saved)) return clampInto(saved, display);
  }
  const Rect* best = nullptr;
  double bestArea = 0;
  for (const Rect& display : displays) {
    double area = overlapArea(display, saved);
    // Strictly greater, so the earlier display wins a tie and a zero overlap never sets `best`.
    if (area > bestArea) {
      bestArea = area;
      best = &display;
    }
  }
  if (!best) return defaultWindowPlacement(displays.front());
  return clampInto(saved, *best);
}

}  // namespace vv
