#pragma once
// Geometry of the speech-bubble popover (GTK-free): a rounded rectangle with a triangular arrow
// pointing at its anchor, placed on the requested side of the anchor or flipped to the opposite
// side when there is no room, slid along the anchor's edge to stay on screen, and grown from the
// arrow's tip. All values are logical pixels; the screen size is the window's logical size.

#include <limits>
#include <optional>
#include <vector>

#include "base/geometry.h"

namespace vv {

// The requested or effective side of the anchor the bubble opens on.
enum class PdfNavigationPopoverDirection { top, bottom, left, right };

struct PdfNavigationPopoverGeometry {
  static constexpr double kArrowWidth = 24;  // the arrow's base
  static constexpr double kArrowHeight = 12;
  static constexpr double kRadius = 8;  // the bubble's corners
  static constexpr double kBorderWidth = 1.75;
  static constexpr double kScreenMargin = 12;  // equal to the arrow height
  static constexpr int kFollowFrames = 2;  // still frames before the bubble stops following
};

// Minimum and maximum size a box may take (unbounded by default).
struct PdfNavigationPopoverLimits {
  double minWidth = 0;
  double maxWidth = std::numeric_limits<double>::infinity();
  double minHeight = 0;
  double maxHeight = std::numeric_limits<double>::infinity();

  bool operator==(const PdfNavigationPopoverLimits&) const = default;

  // These limits applied inside `incoming`: each bound clamped into the incoming range, so the
  // incoming limits always win.
  PdfNavigationPopoverLimits within(const PdfNavigationPopoverLimits& incoming) const;
};

// The bubble's size limits on a screen of `screen`: the screen size, with room for the arrow
// beyond it (12 more height, and for left and right also 24 more width).
PdfNavigationPopoverLimits _configureConstraints(Size screen,
                                                 PdfNavigationPopoverDirection requested);

// The side the bubble opens on: the requested one when the bubble fits there with the screen
// margin, else the opposite one; bottom when none is requested.
PdfNavigationPopoverDirection _popoverDirection(
    Rect anchor, Size bubbleSize, std::optional<PdfNavigationPopoverDirection> requested,
    Size screen);

// The content's limits inside the bubble's: the arrow's strip taken off the height (top, bottom)
// or the width (left, right).
PdfNavigationPopoverLimits popoverContentLimits(const PdfNavigationPopoverLimits& bubbleLimits,
                                                PdfNavigationPopoverDirection requested);

struct PdfNavigationPopoverLayout {
  Size bubbleSize;
  Point contentOffset;  // in the bubble; the arrow takes the remaining 12-pixel strip

  bool operator==(const PdfNavigationPopoverLayout&) const = default;
};

// The bubble around content of `contentSize`: its size follows the requested axis, the content's
// offset the effective side (the arrow's strip is above for bottom, left of it for right).
PdfNavigationPopoverLayout popoverBubbleLayout(Size contentSize,
                                               PdfNavigationPopoverDirection requested,
                                               PdfNavigationPopoverDirection effective);

// The bubble's left edge: centred on the anchor when both halves fit, else 12 from the screen's
// left or right edge.
double _horizontalOffset(Rect anchor, double bubbleWidth, double screenWidth);
// The same along the vertical axis.
double _verticalOffset(Rect anchor, double bubbleHeight, double screenHeight);
// The bubble's top-left corner on screen for the effective side.
Point _calculateOffset(Rect anchor, Size bubbleSize, PdfNavigationPopoverDirection effective,
                       Size screen);

struct PdfNavigationPopoverArrow {
  Rect rect;          // in the bubble's own coordinates
  Point scaleOrigin;  // the arrow's tip on the bubble's edge; the bubble grows from here

  bool operator==(const PdfNavigationPopoverArrow&) const = default;
};

// The arrow centred on the anchor's centre, for a bubble painted at `paintOrigin` on screen.
PdfNavigationPopoverArrow popoverArrow(PdfNavigationPopoverDirection effective, Rect anchor,
                                       Point paintOrigin, Size contentSize, Size bubbleSize);

// The bubble's outline in its own coordinates from the effective side, the arrow and the content
// rectangle: the arrow, then the content's edges with their rounded corners, closed.
struct PdfNavigationPopoverPath {
  struct Command {
    enum class Kind { moveTo, lineTo, cornerTo, close };
    Kind kind = Kind::moveTo;
    Point point;    // where the command ends (unused by close)
    Point control;  // cornerTo only: the corner, the control point of a quadratic curve

    bool operator==(const Command&) const = default;
  };

  PdfNavigationPopoverDirection direction = PdfNavigationPopoverDirection::bottom;
  Rect arrow;
  Rect content;
  double radius = PdfNavigationPopoverGeometry::kRadius;

  std::vector<Command> draw() const;
};

// The follow counter after one follow step: back to kFollowFrames when the anchor moved, else one
// less, so the bubble follows its anchor until it has stood still for two frames.
int nextFollowFrameCount(int counter, bool anchorMoved);
// Whether another follow step is scheduled.
inline bool followsAnotherFrame(int counter) { return counter > 0; }

}  // namespace vv
