#pragma once
// The outline of the download progress stadium around a book's icon (GTK-free): a rounded bar
// 54 wide and 30 high, centred in the painted area, whose ends are half-round arcs of radius 15.
// The path starts at the top centre and runs clockwise: right along the top edge, the right arc
// down to the bottom, left along the bottom edge, the left arc back up, and the top edge to the
// start. Progress is drawn as sections of this path measured by length from its start.

#include <optional>
#include <vector>

#include "base/geometry.h"

namespace vv {

struct StadiumSegment {
  enum class Kind { line, arc };
  Kind kind = Kind::line;
  Point start;
  Point end;
  // Arcs only: centre, radius and angles in radians (screen coordinates, y down, so a growing
  // angle turns clockwise).
  Point center;
  double radius = 0;
  double startAngle = 0;
  double endAngle = 0;
  double length = 0;
};

struct StadiumOutline {
  static constexpr double kWidth = 54;
  static constexpr double kHeight = 30;
  static constexpr double kRadius = 15;

  std::vector<StadiumSegment> segments;  // in drawing order, each starting where the last ended
  double length = 0;                     // the whole outline

  Point start() const { return segments.front().start; }
  // The point at `distance` along the outline (clamped to 0..length).
  Point pointAt(double distance) const;
  // The part of the outline from `from` to `to` (clamped, empty when to <= from), as segments.
  std::vector<StadiumSegment> section(double from, double to) const;
};

// `StadiumProgressPainter.outlineFor`: the outline centred in an area of `size`.
StadiumOutline stadiumOutlineFor(Size size);

// A stretch of the outline to draw in the progress colour, by length from its start.
struct StadiumStroke {
  double from = 0;
  double to = 0;
  bool operator==(const StadiumStroke&) const = default;
};

// What the painter draws over the track for an outline of `length`: with a `progress` (0..1) the
// outline from its start to length × progress (nothing at 0); without one (indeterminate) a quarter
// of the outline starting at `phase` × length, wrapping past the end to the start.
std::vector<StadiumStroke> stadiumProgressStrokes(std::optional<double> progress, double phase,
                                                  double length);

}  // namespace vv
