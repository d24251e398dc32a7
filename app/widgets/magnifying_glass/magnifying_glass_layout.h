#pragma once
// The geometry of the magnifying glass (GTK-free): a round lens hanging from a pointer whose tip
// marks the magnified spot. The lens sits straight above the tip and swings round it so that it
// never leaves the screen; its rim can be grabbed to resize it; it magnifies in fixed steps.
// Lengths are logical pixels; angles radians in screen coordinates (y down, -pi/2 points up).

#include <optional>
#include <string>

#include "base/geometry.h"

namespace vv {

namespace magnifying_glass {
inline constexpr double kMagnificationSteps[] = {1.5, 2.0, 2.5, 3.0, 4.0};
inline constexpr double kInitialMagnification = 2.0;
inline constexpr double kDefaultDiameter = 180;
inline constexpr double kMinDiameter = 120;
inline constexpr double kMaxDiameter = 320;
// From the lens edge to the outer edge of the frame, for layout and hit testing.
inline constexpr double kRim = 5.5;
// From the frame's outer edge to the tip along the lens axis.
inline constexpr double kArrowGap = 18;
// The gesture area's extra radius beyond the frame.
inline constexpr double kGrabMargin = 12;
// The margin around the lens square that the frame paints into.
inline constexpr double kFrameInflation = 39.5;
// Half-widths of the resize band on the rim.
inline constexpr double kMouseEdgeTolerance = 2;
inline constexpr double kTouchEdgeTolerance = 12;
// The lens swinging back after a resize, ease-in-out.
inline constexpr int kSettleMilliseconds = 200;
}  // namespace magnifying_glass

enum class ResizeCursor { leftRight, upLeftDownRight, upDown, upRightDownLeft };

struct MagnifyingGlassLayout {
  Point tip;
  Point center;
  double radius = 0;

  // The lens for `tip` on a screen of `screen` with a lens of `diameter` below a safe-area top
  // inset of `topInset`; `fixedAngle` (the direction from tip to centre) replaces the natural one.
  static MagnifyingGlassLayout compute(Point tip, Size screen, double diameter, double topInset,
                                       std::optional<double> fixedAngle = std::nullopt);

  // The direction from the tip to the centre, and back.
  double angle() const;
  double arrowAngle() const;
  // The square the lens fills.
  Rect lensRect() const;
  // The part of the content that, magnified `magnification` times, fills the lens.
  Rect sourceRect(double magnification) const;
  // Whether `point` lies on the rim's resize band (wider for touch).
  bool isOnEdge(Point point, bool touch) const;
  // The resize cursor for a pointer at `point`, by its direction from the centre.
  ResizeCursor resizeCursorAt(Point point) const;

  bool operator==(const MagnifyingGlassLayout&) const = default;
};

// The magnification step closest to `x`; on a tie the smaller one.
double nearestMagnification(double x);
// The step above (or below) `x`, or none past the last (or first) step.
std::optional<double> steppedMagnification(bool up, double x);
// The pill's label: "2×", "2.5×".
std::string magnificationLabel(double magnification);

// The radius that keeps a pointer at `focal` the same `grabOffset` from the rim while the centre
// stays on the axis of `heldAngle` (up when none) through `tip`; 60 where no radius does.
double resizedLensRadius(Point focal, Point tip, std::optional<double> heldAngle,
                         double grabOffset);
// A resized diameter within the limits.
double clampedLensDiameter(double diameter);

// The angle while the lens swings back from `held` to `natural` after a resize, the shorter way
// round, at `progress` (0 to 1) of the settle animation.
double settlingLensAngle(double natural, double held, double progress);

// `point` kept inside `area` (each coordinate into [low, max(low, high)]).
Point clampIntoArea(Point point, const Rect& area);

// The top-left corner of the magnification pill of size `pill` on the lens's rim: on its upper
// right while the lens hangs above the tip.
Point magnificationPillOrigin(const MagnifyingGlassLayout& layout, Size pill);

}  // namespace vv
