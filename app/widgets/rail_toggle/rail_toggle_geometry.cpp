/*
 * Turns an extension value and the label's size into the rectangles of the row. It computes the
 * size first, then places everything left to right, and mirrors last, so the earlier steps can
 * ignore text direction.
 */
#include "app/widgets/rail_toggle/rail_toggle_geometry.h"

#include <algorithm>

namespace vv {

RailToggleLayout railToggleLayout(double extension, double labelWidth, double labelHeight,
                                  bool rightToLeft, const RailToggleMetrics& m) {
  const double v = std::clamp(extension, 0.0, 1.0);
  RailToggleLayout layout;
  const double columnHeight = m.iconBoxPadding * 2 + m.iconBoxHeight;
  const double visibleLabel = v > 0 ? labelWidth * v : 0;
  const double rowWidth = m.minWidth + visibleLabel + m.gap * v;
  // The row is at least as wide as the rail at this moment. With the default metrics, extension
  // 0.5 and a label 60 wide, the row needs 80 + 30 + 4 = 114, but the rail's 80 + 176 * 0.5 = 168
  // wins.
  const double extendedMinimum = m.minWidth + (m.minExtendedWidth - m.minWidth) * v;
  layout.width = v > 0 ? std::max(rowWidth, extendedMinimum) : m.minWidth;
  layout.height = std::max(columnHeight, v > 0 ? labelHeight : 0.0);

  const double columnTop = (layout.height - columnHeight) / 2;
  layout.iconColumn = {0, columnTop, m.minWidth, columnHeight};
  layout.icon = {(m.minWidth - m.iconSize) / 2,
                 columnTop + m.iconBoxPadding + (m.iconBoxHeight - m.iconSize) / 2, m.iconSize,
                 m.iconSize};
  layout.highlight = {(m.minWidth - m.highlightWidth) / 2, columnTop + m.iconBoxPadding,
                      m.highlightWidth, m.highlightHeight};
  layout.label = {m.minWidth, (layout.height - labelHeight) / 2, visibleLabel, labelHeight};
  // The label fades in over the first quarter of the extension.
  layout.labelOpacity = std::min(1.0, v / 0.25);
  layout.showsTooltip = v == 0;

  if (rightToLeft) {
    for (Rect* r : {&layout.iconColumn, &layout.icon, &layout.highlight, &layout.label}) {
      // Needs the final width. In a row 256 wide, a label at 80 that is 60 wide moves to 256 - 80
      // - 60 = 116.
      r->x = layout.width - r->x - r->width;
    }
  }
  return layout;
}

}  // namespace vv
