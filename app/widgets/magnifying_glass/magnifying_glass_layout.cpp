/*
 * Turns a tip, a screen size and a diameter into the lens's place, and answers questions about the
 * result. compute picks an angle from how near the screen edges are and sets the centre along it;
 * the layout's other methods read only the stored tip, centre and radius. The free functions
 * choose magnifications, work back from a pointer to a radius during a resize, and blend angles.
 * Nothing here keeps state between calls.
 */
#include "app/widgets/magnifying_glass/magnifying_glass_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "base/curves.h"

namespace vv {
namespace {

using namespace magnifying_glass;

constexpr double kPi = M_PI;
// Centre to tip beyond the radius: the rim and the arrow.
constexpr double kTipReach = kRim + kArrowGap;

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// Cosine of a rounded pi / 2 is about 6e-17, not 0; zeroing it keeps an upright lens exactly on
// tip.x.
double flushed(double x) { return std::abs(x) < 1e-9 ? 0.0 : x; }

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

MagnifyingGlassLayout MagnifyingGlassLayout::compute(Point tip, Size screen, double diameter,
                                                     double topInset,
                                                     std::optional<double> fixedAngle) {
  const double r = diameter / 2;
  const double d = r + kRim;  // the frame's outer radius
  // For diameter 180, d is 95.5 and e is 191: the left ramp begins at tip.x 286.5 and is full at
  // 191.
  const double e = 2 * d;
  // Nearness to the left and right edges swings the lens away from them.
  const double left = easeInOut(clamp01((e - (tip.x - d)) / (e / 2)));
  const double right = easeInOut(clamp01((e - (screen.width - tip.x - d)) / (e / 2)));
  // left = 1 alone gives 0 (lens to the right of the tip), right = 1 alone gives -pi; equal values
  // cancel and leave it upright.
  double theta = (left - right) * kPi / 2 - kPi / 2;
  // Near the top the lens swings below the tip, by way of the side away from the nearer edge.
  const double top =
      easeInOut(clamp01((e - (tip.y + std::sin(theta) * (kArrowGap + d) - d - topInset)) / (e / 2)));
  if (top > 0) {
    const bool clockwise = theta > -kPi / 2 || (theta == -kPi / 2 && tip.x <= screen.width / 2);
    // Both targets point straight down but lie a full turn apart, so the blend passes the right
    // side or the left.
    const double target = clockwise ? kPi / 2 : -3 * kPi / 2;
    theta += top * (target - theta);
  }
  // A fixed angle skips the edge avoidance above.
  if (fixedAngle) theta = *fixedAngle;
  const double c = flushed(std::cos(theta));
  const double s = flushed(std::sin(theta));
  return {tip, {tip.x + c * (kArrowGap + d), tip.y + s * (kArrowGap + d)}, r};
}

double MagnifyingGlassLayout::angle() const {
  return std::atan2(center.y - tip.y, center.x - tip.x);
}

double MagnifyingGlassLayout::arrowAngle() const {
  return std::atan2(tip.y - center.y, tip.x - center.x);
}

Rect MagnifyingGlassLayout::lensRect() const {
  return {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
}

Rect MagnifyingGlassLayout::sourceRect(double magnification) const {
  // Radius 90 at 2 gives half = 45, a 90 by 90 square about the tip; the magnification must not be
  // zero.
  const double half = radius / magnification;
  return {tip.x - half, tip.y - half, 2 * half, 2 * half};
}

bool MagnifyingGlassLayout::isOnEdge(Point point, bool touch) const {
  const double tolerance = touch ? kTouchEdgeTolerance : kMouseEdgeTolerance;
  const double delta = distance(point, center);
  return radius - tolerance <= delta && delta <= radius + kRim + tolerance;
}

ResizeCursor MagnifyingGlassLayout::resizeCursorAt(Point point) const {
  const long octant = std::lround(std::atan2(point.y - center.y, point.x - center.x) / (kPi / 4));
  // Opposite directions share a cursor: up-left is octant -3, down-right is 1, and both give 1.
  switch (octant & 3) {  // the low bits, also of a negative octant
    case 0:
      return ResizeCursor::leftRight;
    case 1:
      return ResizeCursor::upLeftDownRight;
    case 2:
      return ResizeCursor::upDown;
    default:
      return ResizeCursor::upRightDownLeft;
  }
}

double nearestMagnification(double x) {
  double best = kMagnificationSteps[0];
  for (double step : kMagnificationSteps) {
    // Strictly closer only: a tie keeps the smaller step met first.
    if (std::abs(step - x) < std::abs(best - x)) best = step;
  }
  return best;
}

std::optional<double> steppedMagnification(bool up, double x) {
  constexpr int count = static_cast<int>(std::size(kMagnificationSteps));
  int index = count - 1;
  for (int i = 0; i < count; ++i) {
    // The slack absorbs rounding. From 2.5 (index 2), up gives 3.0 and down 2.0; up from 4.0 gives
    // none.
    if (kMagnificationSteps[i] >= x - 0.001) {
      index = i;
      break;
    }
  }
  index += up ? 1 : -1;
  if (index < 0 || index >= count) return std::nullopt;
  return kMagnificationSteps[index];
}

std::string magnificationLabel(double magnification) {
  char text[32];
  if (magnification == std::floor(magnification)) {
    std::snprintf(text, sizeof text, "%.0f\u00d7", magnification);
  } else {
    std::snprintf(text, sizeof text, "%g\u00d7", magnification);
  }
  return text;
}

double resizedLensRadius(Point focal, Point tip, std::optional<double> heldAngle,
                         double grabOffset) {
  const double held = heldAngle.value_or(-kPi / 2);
  const double ux = std::cos(held), uy = std::sin(held);
  const double vx = focal.x - tip.x, vy = focal.y - tip.y;
  const double c = ux * vx + uy * vy;
  const double g = grabOffset;
  // Solves |v - u (23.5 + R)| = R + g for R.
  const double q = 2 * (c + g - kTipReach);
  // The pointer's projection on the axis has fallen back to about the arrow's length, where the
  // division would blow up or turn negative.
  if (q < 1) return 60;
  // R squared cancels, leaving a linear equation. Pointer 203.5 straight above the tip, no offset:
  // 32400 / 360 = 90. The result is not limited here.
  return (vx * vx + vy * vy - 2 * kTipReach * c + kTipReach * kTipReach - g * g) / q;
}

double clampedLensDiameter(double diameter) {
  return std::clamp(diameter, kMinDiameter, kMaxDiameter);
}

double settlingLensAngle(double natural, double held, double progress) {
  // The shorter way round: a difference within [-pi, pi).
  double delta = std::fmod(natural - held + kPi, 2 * kPi);
  // fmod keeps the dividend's sign, so a negative remainder is lifted first.
  if (delta < 0) delta += 2 * kPi;
  delta -= kPi;
  return held + delta * easeInOut(progress);
}

Point clampIntoArea(Point point, const Rect& area) {
  // std::clamp needs low <= high; the max makes an inverted area yield its left or top edge.
  return {std::clamp(point.x, area.left(), std::max(area.left(), area.right())),
          std::clamp(point.y, area.top(), std::max(area.top(), area.bottom()))};
}

Point magnificationPillOrigin(const MagnifyingGlassLayout& layout, Size pill) {
  const double phi = layout.arrowAngle() - 3 * kPi / 4;
  const double wx = std::cos(phi), wy = std::sin(phi);
  const double reach = layout.radius + kRim;
  // With the lens above the tip, the rim point lies 12 in from the pill's left edge and 8 up from
  // its bottom.
  return {layout.center.x + wx * reach - (pill.width / 2 - wx * (pill.width / 2 - 12) * M_SQRT2),
          layout.center.y + wy * reach - (pill.height / 2 - wy * (pill.height / 2 - 8) * M_SQRT2)};
}

}  // namespace vv
