/*
 * Builds the stadium path as five measured segments and cuts pieces out of it by distance.
 * stadiumOutlineFor lays the segments end to end and adds up their lengths; pointAt and section
 * walk them in that order, turning a distance along the path into a fraction of one segment.
 * stadiumProgressStrokes works on lengths alone, and its ranges are meant to be passed to section.
 */
#include "app/widgets/download_status/stadium_outline.h"

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

StadiumSegment line(Point a, Point b) {
  StadiumSegment s;
  s.kind = StadiumSegment::Kind::line;
  s.start = a;
  s.end = b;
  s.length = std::hypot(b.x - a.x, b.y - a.y);
  return s;
}

Point onCircle(Point center, double radius, double angle) {
  return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

StadiumSegment arc(Point center, double radius, double from, double to) {
  StadiumSegment s;
  s.kind = StadiumSegment::Kind::arc;
  s.center = center;
  s.radius = radius;
  s.startAngle = from;
  s.endAngle = to;
  s.start = onCircle(center, radius, from);
  s.end = onCircle(center, radius, to);
  // Arc length is radius times angle in radians. It is positive only when the end angle is the
  // larger, which is why the left arc runs from π/2 to 3π/2 and not to -π/2.
  s.length = radius * (to - from);
  return s;
}

// The first `fraction` (0..1) of `s`, or the rest after it.
StadiumSegment cut(const StadiumSegment& s, double fromFraction, double toFraction) {
  if (s.kind == StadiumSegment::Kind::line) {
    auto lerp = [&](double t) {
      return Point{s.start.x + (s.end.x - s.start.x) * t, s.start.y + (s.end.y - s.start.y) * t};
    };
    return line(lerp(fromFraction), lerp(toFraction));
  }
  // Equal steps in angle are equal steps in length on a circle, so a length fraction can be
  // applied to the angles. The first half of the right arc runs from -π/2 to 0.
  const double span = s.endAngle - s.startAngle;
  return arc(s.center, s.radius, s.startAngle + span * fromFraction,
             s.startAngle + span * toFraction);
}

}  // namespace

StadiumOutline stadiumOutlineFor(Size size) {
  constexpr double r = StadiumOutline::kRadius;
  // (54 - 30) / 2 = 12, so the segments measure 12, 15π, 24, 15π and 12, about 142.2 in all. The
  // top edge is split in two because the path starts at its middle.
  constexpr double halfStraight = (StadiumOutline::kWidth - StadiumOutline::kHeight) / 2;
  const Point c{size.width / 2, size.height / 2};
  const double top = c.y - r, bottom = c.y + r;
  const Point rightCenter{c.x + halfStraight, c.y}, leftCenter{c.x - halfStraight, c.y};

  StadiumOutline outline;
  outline.segments = {
      line({c.x, top}, {rightCenter.x, top}),
      arc(rightCenter, r, -M_PI / 2, M_PI / 2),
      line({rightCenter.x, bottom}, {leftCenter.x, bottom}),
      arc(leftCenter, r, M_PI / 2, 3 * M_PI / 2),
      line({leftCenter.x, top}, {c.x, top}),
  };
  for (const auto& s : outline.segments) outline.length += s.length;
  return outline;
}

Point StadiumOutline::pointAt(double distance) const {
  distance = std::clamp(distance, 0.0, length);
  for (const auto& s : segments) {
    // Distance 20 passes the first 12, leaving 8 of the right arc's 47.1, a fraction of about
    // 0.17. The length test avoids dividing by zero.
    if (distance <= s.length) return cut(s, 0, s.length > 0 ? distance / s.length : 0).end;
    distance -= s.length;
  }
  // Reached when rounding in the subtractions leaves a small remainder after the last segment.
  return segments.back().end;
}

std::vector<StadiumSegment> StadiumOutline::section(double from, double to) const {
  from = std::clamp(from, 0.0, length);
  to = std::clamp(to, 0.0, length);
  std::vector<StadiumSegment> result;
  double offset = 0;
  for (const auto& s : segments) {
    // Overlap of the wanted range with this segment, both measured from the start of the outline.
    // A segment outside the range gives b <= a and is skipped.
    const double a = std::max(from, offset), b = std::min(to, offset + s.length);
    if (b > a && s.length > 0) result.push_back(cut(s, (a - offset) / s.length, (b - offset) / s.length));
    offset += s.length;
  }
  return result;
}

std::vector<StadiumStroke> stadiumProgressStrokes(std::optional<double> progress, double phase,
                                                  double length) {
  if (progress) {
    const double p = std::clamp(*progress, 0.0, 1.0);
    if (p <= 0) return {};
    return {{0, length * p}};
  }
  const double start = phase * length;
  const double end = (phase + 0.25) * length;
  std::vector<StadiumStroke> strokes{{start, std::min(length, end)}};
  // The part past the end becomes a second stroke from the start. At phase 0.9 and length 100 the
  // range 90 to 115 becomes 90 to 100 and 0 to 15.
  if (end > length) strokes.push_back({0, end - length});
  return strokes;
}

}  // namespace vv
