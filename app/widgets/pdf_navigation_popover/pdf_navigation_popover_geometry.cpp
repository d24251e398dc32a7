/*
 * Works out where the bubble goes and what it looks like, as plain arithmetic without stored
 * state. Values flow from the screen limits to the content's limits, then from the content's size
 * to the bubble's size, the side it opens on, its offset and finally its arrow and outline. The
 * requested side fixes the axis and thus the bubble's size, while the effective side, which may be
 * the opposite one, decides where things lie. Anchor and offset are in screen coordinates, arrow
 * and outline in the bubble's own.
 */
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover_geometry.h"

#include <algorithm>

namespace vv {
namespace {

using Direction = PdfNavigationPopoverDirection;
using G = PdfNavigationPopoverGeometry;

bool isVertical(Direction d) { return d == Direction::top || d == Direction::bottom; }

}  // namespace

// Unbounded values become finite here: an infinite maxWidth inside 0 to 1000 turns into 1000. The
// incoming minimums must not exceed their maximums, as std::clamp requires.
PdfNavigationPopoverLimits PdfNavigationPopoverLimits::within(
    const PdfNavigationPopoverLimits& incoming) const {
  auto width = [&](double v) { return std::clamp(v, incoming.minWidth, incoming.maxWidth); };
  auto height = [&](double v) { return std::clamp(v, incoming.minHeight, incoming.maxHeight); };
  return {width(minWidth), width(maxWidth), height(minHeight), height(maxHeight)};
}

// For a 1000 by 700 screen and a bubble above or below, the limits are 1000 by 712.
PdfNavigationPopoverLimits _configureConstraints(Size screen, Direction requested) {
  PdfNavigationPopoverLimits limits{0, screen.width, 0, screen.height + G::kArrowHeight};
  if (!isVertical(requested)) limits.maxWidth = screen.width + G::kArrowWidth;
  return limits;
}

// The opposite side is taken without testing its room, and so is bottom when nothing is requested.
// Top and left accept an exact fit, bottom and right need more than that. With a screen 700 high
// and a bubble of 200, an anchor ending at 487 keeps bottom (699 is below 700), but one ending at
// 488 flips to top.
Direction _popoverDirection(Rect anchor, Size bubbleSize, std::optional<Direction> requested,
                            Size screen) {
  if (!requested) return Direction::bottom;
  switch (*requested) {
    case Direction::top:
      return anchor.top() >= bubbleSize.height + G::kScreenMargin ? Direction::top
                                                                   : Direction::bottom;
    case Direction::bottom:
      return screen.height > anchor.bottom() + bubbleSize.height + G::kScreenMargin
                 ? Direction::bottom
                 : Direction::top;
    case Direction::left:
      return anchor.left() >= bubbleSize.width + G::kScreenMargin ? Direction::left
                                                                  : Direction::right;
    case Direction::right:
      return screen.width > anchor.right() + bubbleSize.width + G::kScreenMargin
                 ? Direction::right
                 : Direction::left;
  }
  return Direction::bottom;
}

// Limits of 1000 by 712 for a vertical side leave the content 1000 by 700: the height loses the
// strip and the infinite width is clamped. If the strip is larger than the bubble's maximum, the
// negative result is raised to the bubble's minimum.
PdfNavigationPopoverLimits popoverContentLimits(const PdfNavigationPopoverLimits& bubbleLimits,
                                                Direction requested) {
  PdfNavigationPopoverLimits content;
  if (isVertical(requested)) {
    content.maxHeight = bubbleLimits.maxHeight - G::kArrowHeight;
  } else {
    content.maxWidth = bubbleLimits.maxWidth - G::kArrowHeight;
  }
  return content.within(bubbleLimits);
}

// The size ignores the effective side, so it can be computed before the side is chosen, and a flip
// never changes it. Content of 300 by 200 requested at the bottom gives 300 by 212.
PdfNavigationPopoverLayout popoverBubbleLayout(Size contentSize, Direction requested,
                                               Direction effective) {
  PdfNavigationPopoverLayout layout;
  layout.bubbleSize = isVertical(requested)
                          ? Size{contentSize.width, contentSize.height + G::kArrowHeight}
                          : Size{contentSize.width + G::kArrowHeight, contentSize.height};
  // Only bottom and right move the content, because for top and left the strip lies past the
  // content's end.
  if (effective == Direction::bottom) layout.contentOffset = {0, G::kArrowHeight};
  if (effective == Direction::right) layout.contentOffset = {G::kArrowHeight, 0};
  return layout;
}

// Room is measured from the anchor's edges, not its centre. For a bubble of 300 on a screen of
// 1000 and an anchor 40 wide, a left edge of 400 centres the bubble at 270, 20 pins it at 12, and
// 900 pins it at 688. The left test comes first when both sides are short of room.
double _horizontalOffset(Rect anchor, double bubbleWidth, double screenWidth) {
  const double half = bubbleWidth / 2;
  if (anchor.left() > half && screenWidth - anchor.right() > half) {
    return anchor.left() + anchor.width / 2 - half;
  }
  // An anchor exactly half a bubble from the left edge has no room on that side either: it pins
  // left, like one nearer the edge, rather than jumping to the far margin.
  return anchor.left() <= half ? G::kScreenMargin : screenWidth - G::kScreenMargin - bubbleWidth;
}

// A bubble of 200 on a screen 700 high, with an anchor from 650 to 680, has only 20 below it and
// is pinned at 488.
double _verticalOffset(Rect anchor, double bubbleHeight, double screenHeight) {
  const double half = bubbleHeight / 2;
  if (anchor.top() > half && screenHeight - anchor.bottom() > half) {
    return anchor.top() + anchor.height / 2 - half;
  }
  return anchor.top() <= half ? G::kScreenMargin : screenHeight - G::kScreenMargin - bubbleHeight;
}

// The bubble touches the anchor's edge with no gap, since its arrow strip fills the space between
// anchor and content. Top and left subtract the bubble's size so that its far edge meets the
// anchor: an anchor top of 500 and a height of 212 give 288.
Point _calculateOffset(Rect anchor, Size bubbleSize, Direction effective, Size screen) {
  switch (effective) {
    case Direction::bottom:
      return {_horizontalOffset(anchor, bubbleSize.width, screen.width), anchor.bottom()};
    case Direction::top:
      return {_horizontalOffset(anchor, bubbleSize.width, screen.width),
              anchor.top() - bubbleSize.height};
    case Direction::right:
      return {anchor.right(), _verticalOffset(anchor, bubbleSize.height, screen.height)};
    case Direction::left:
      return {anchor.left() - bubbleSize.width,
              _verticalOffset(anchor, bubbleSize.height, screen.height)};
  }
  return {};
}

// Subtracting the bubble's origin keeps the tip on the anchor after the bubble has slid. An anchor
// at 20, 40 wide, with the bubble pinned at 12 gives a base start of 16 and a tip at 28, which is
// 40 on screen, the anchor's centre.
PdfNavigationPopoverArrow popoverArrow(Direction effective, Rect anchor, Point paintOrigin,
                                       Size contentSize, Size bubbleSize) {
  const double halfBase = G::kArrowWidth / 2;
  // The arrow's base starts half its width before the anchor's centre, in the bubble's coordinates.
  const double a = anchor.left() + anchor.width / 2 - halfBase - paintOrigin.x;
  const double b = anchor.top() + anchor.height / 2 - halfBase - paintOrigin.y;
  switch (effective) {
    case Direction::bottom:
      return {Rect::fromLTRB(a, 0, a + G::kArrowWidth, G::kArrowHeight), {a + halfBase, 0}};
    case Direction::top:
      // The strip follows the content, so the base sits on the content's far edge and the tip on
      // the bubble's.
      return {Rect::fromLTRB(a, contentSize.height, a + G::kArrowWidth,
                             contentSize.height + G::kArrowHeight),
              {a + halfBase, bubbleSize.height}};
    case Direction::right:
      return {Rect::fromLTRB(0, b, G::kArrowHeight, b + G::kArrowWidth), {0, b + halfBase}};
    case Direction::left:
      return {Rect::fromLTRB(contentSize.width, b, contentSize.width + G::kArrowHeight,
                             b + G::kArrowWidth),
              {bubbleSize.width, b + halfBase}};
  }
  return {};
}

// Starts at the arrow's base corner nearer the top or left, goes over the tip to the other base
// corner, and then around the content. Bottom and left therefore run clockwise on screen, top and
// right counter-clockwise. The arrow's base must lie on the content's edge for the outline to join
// up.
std::vector<PdfNavigationPopoverPath::Command> PdfNavigationPopoverPath::draw() const {
  using Kind = Command::Kind;
  const Rect& A = arrow;
  const Rect& C = content;
  const double r = radius;
  std::vector<Command> path;
  auto moveTo = [&](double x, double y) { path.push_back({Kind::moveTo, {x, y}, {}}); };
  auto lineTo = [&](double x, double y) { path.push_back({Kind::lineTo, {x, y}, {}}); };
  // A rounded corner: a quadratic curve through the corner point to the next edge's start.
  auto cornerTo = [&](double cx, double cy, double x, double y) {
    // The end point is stored before the control point, the reverse of this lambda's argument
    // order.
    path.push_back({Kind::cornerTo, {x, y}, {cx, cy}});
  };

  switch (direction) {
    case PdfNavigationPopoverDirection::bottom:
      moveTo(A.left(), A.bottom());
      lineTo(A.center().x, A.top());
      lineTo(A.right(), A.bottom());
      lineTo(C.right() - r, C.top());
      cornerTo(C.right(), C.top(), C.right(), C.top() + r);
      lineTo(C.right(), C.bottom() - r);
      cornerTo(C.right(), C.bottom(), C.right() - r, C.bottom());
      lineTo(C.left() + r, C.bottom());
      cornerTo(C.left(), C.bottom(), C.left(), C.bottom() - r);
      lineTo(C.left(), C.top() + r);
      cornerTo(C.left(), C.top(), C.left() + r, C.top());
      break;
    case PdfNavigationPopoverDirection::top:
      moveTo(A.left(), A.top());
      lineTo(A.center().x, A.bottom());
      lineTo(A.right(), A.top());
      lineTo(C.right() - r, C.bottom());
      cornerTo(C.right(), C.bottom(), C.right(), C.bottom() - r);
      lineTo(C.right(), C.top() + r);
      cornerTo(C.right(), C.top(), C.right() - r, C.top());
      lineTo(C.left() + r, C.top());
      cornerTo(C.left(), C.top(), C.left(), C.top() + r);
      lineTo(C.left(), C.bottom() - r);
      cornerTo(C.left(), C.bottom(), C.left() + r, C.bottom());
      break;
    case PdfNavigationPopoverDirection::left:
      moveTo(A.left(), A.top());
      lineTo(A.right(), A.center().y);
      lineTo(A.left(), A.bottom());
      lineTo(C.right(), C.bottom() - r);
      cornerTo(C.right(), C.bottom(), C.right() - r, C.bottom());
      lineTo(C.left() + r, C.bottom());
      cornerTo(C.left(), C.bottom(), C.left(), C.bottom() - r);
      lineTo(C.left(), C.top() + r);
      cornerTo(C.left(), C.top(), C.left() + r, C.top());
      lineTo(C.right() - r, C.top());
      cornerTo(C.right(), C.top(), C.right(), C.top() + r);
      break;
    case PdfNavigationPopoverDirection::right:
      moveTo(A.right(), A.top());
      lineTo(A.left(), A.center().y);
      lineTo(A.right(), A.bottom());
      lineTo(C.left(), C.bottom() - r);
      cornerTo(C.left(), C.bottom(), C.left() + r, C.bottom());
      lineTo(C.right() - r, C.bottom());
      cornerTo(C.right(), C.bottom(), C.right(), C.bottom() - r);
      lineTo(C.right(), C.top() + r);
      cornerTo(C.right(), C.top(), C.right() - r, C.top());
      lineTo(C.left() + r, C.top());
      cornerTo(C.left(), C.top(), C.left(), C.top() + r);
      break;
  }
  // Closing also draws the remaining piece of the arrow's edge, from the last corner back to the
  // base.
  path.push_back({Kind::close, {}, {}});
  return path;
}

// From 2, two still frames give 1 and then 0, which ends the following; a move at 1 puts it back
// to 2.
int nextFollowFrameCount(int counter, bool anchorMoved) {
  return anchorMoved ? G::kFollowFrames : counter - 1;
}

}  // namespace vv
