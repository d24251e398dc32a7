#pragma once
// Layout of the home page (GTK-free): a column 736 wide — the application icon 144 x 144 with
// 32 around it, the name, the version, and a row of two labels 320 x 160, 32 apart with 32 around
// the row — centred in the page and scaled down, never up, to fit.

#include "base/geometry.h"

namespace vv {

struct HomePageLayout {
  static constexpr double kWidth = 736;
  static constexpr double kIconSize = 144;
  static constexpr double kPadding = 32;
  static constexpr double kLabelWidth = 320;
  static constexpr double kLabelHeight = 160;
  static constexpr double kLabelGap = 32;
  static constexpr double kImageHeight = 86.4;
  static constexpr double kImageTextGap = 8;

  double scale = 1;
  Point origin;  // top left of the column in page coordinates; the rest is in column coordinates
  double height = 0;
  Rect icon;
  double titleTop = 0;
  double versionTop = 0;
  Rect firstLabel;
  Rect secondLabel;

  // A column point in page coordinates.
  Point toPage(Point column) const {
    return {origin.x + column.x * scale, origin.y + column.y * scale};
  }
};

// `titleHeight` and `versionHeight` are the heights of the two text lines at scale 1.
HomePageLayout homePageLayout(Size page, double titleHeight, double versionHeight);

}  // namespace vv
