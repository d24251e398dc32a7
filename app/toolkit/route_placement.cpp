/*
 * Works out where a route's content goes from plain rectangles. The size is settled first, cut to
 * the room the area leaves, and the position follows from it.
 */
#include "app/toolkit/route_placement.h"

#include <algorithm>

namespace vv {
namespace {

// `value` moved into [low, high]; `low` wins when the range is empty.
double clampInto(double value, double low, double high) {
  return std::max(low, std::min(value, high));
}

}  // namespace

Rect centredPlacement(const Rect& area, Size natural, double margin) {
  // In an area 800 wide, a natural width of 1000 with a margin of 24 becomes 752, and the left
  // edge lies at 24.
  const double width = std::max(0.0, std::min(natural.width, area.width - 2 * margin));
  const double height = std::max(0.0, std::min(natural.height, area.height - 2 * margin));
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

Rect anchoredPlacement(const Rect& area, const Rect& anchor, Size natural, double gap,
                       double margin, bool rightToLeft) {
  const double width = std::max(0.0, std::min(natural.width, area.width - 2 * margin));
  const double roomBelow = area.bottom() - margin - (anchor.bottom() + gap);
  const double roomAbove = (anchor.top() - gap) - (area.top() + margin);
  // Area from 0 to 600, anchor from 500 to 530, gap 4, margin 8: 58 remain below and 488 above, so
  // content 200 high goes above, with its top at 296.
  const bool above = natural.height > roomBelow && roomAbove > roomBelow;
  const double room = std::max(0.0, above ? roomAbove : roomBelow);
  const double height = std::min(natural.height, room);
  const double top = above ? anchor.top() - gap - height : anchor.bottom() + gap;
  const double preferredLeft = rightToLeft ? anchor.right() - width : anchor.left();
  const double left =
      clampInto(preferredLeft, area.left() + margin, area.right() - margin - width);
  return {left, top, width, height};
}

Rect largeDialogPlacement(const Rect& area) {
  if (area.width < 600 || area.height < 600) return area;
  // An area of 700 by 600 gives 620 by 552, placed 40 and 24 in from its corner.
  const double width = std::min(760.0, area.width - 2 * 40);
  const double height = std::min(680.0, area.height - 2 * 24);
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

}  // namespace vv
