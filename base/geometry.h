/*
 * Value types for positions, extents and rectangles, with y growing from top to bottom. Rectangles
 * are half-open, which `contains`, `intersect` and `overlaps` all follow, so neighbours sharing an
 * edge do not overlap.
 */
#pragma once
// Plain geometry in logical pixels or PDF points (the unit is the caller's).

#include <algorithm>

namespace vv {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
  bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  Point center() const { return {x + width / 2, y + height / 2}; }
  Size size() const { return {width, height}; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
  Rect intersect(const Rect& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Touching edges count as no overlap: x ranges 0 to 10 and 10 to 15 give l = r = 10. The
    // result is then all zeros, position included.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  bool overlaps(const Rect& o) const { return !intersect(o).isEmpty(); }
  // The edges are not reordered, so r < l gives a negative width, which `isEmpty` reports as
  // empty.
  static Rect fromLTRB(double l, double t, double r, double b) { return {l, t, r - l, b - t}; }
};

}  // namespace vv
