#pragma once
// Layout of the navigation rail's toggle button at an extension value of the rail's animation
// (0 collapsed, 1 extended), Material 3 metrics (GTK-free).

#include "base/geometry.h"

namespace vv {

struct RailToggleMetrics {
  double minWidth = 80;           // the rail collapsed
  double minExtendedWidth = 256;  // the rail extended
  double iconSize = 24;
  double iconBoxHeight = 32;  // the icon's box inside the column
  double iconBoxPadding = 6;  // above and below it
  double highlightWidth = 56;
  double highlightHeight = 32;
  double gap = 8;  // after the label, scaled by the extension
};

struct RailToggleLayout {
  double width = 0;
  double height = 0;
  Rect iconColumn;  // the first minWidth of the row
  Rect icon;        // the glyph's box, centred in the column's icon box
  Rect highlight;   // the stadium of the hover and press reaction
  Rect label;       // where the label starts; its width is the visible part
  double labelOpacity = 0;
  bool showsTooltip = false;  // only when collapsed
};

// `labelWidth`/`labelHeight`: the label's natural size. Right-to-left mirrors the row.
RailToggleLayout railToggleLayout(double extension, double labelWidth, double labelHeight,
                                  bool rightToLeft = false, const RailToggleMetrics& metrics = {});

}  // namespace vv
