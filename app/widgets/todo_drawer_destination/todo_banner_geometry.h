#pragma once
// Geometry of the "TO DO" corner banner (GTK-free): a ribbon 12 high whose lower edge crosses
// the corner 40 px in along the diagonal, turned 45 degrees, at the top end corner of a box
// (top right left to right, top left right to left).

#include "base/geometry.h"

namespace vv {

struct ToDoBannerGeometry {
  static constexpr double kOffset = 40;  // corner to the ribbon's lower edge, along the diagonal
  static constexpr double kHeight = 12;  // ribbon height
  static constexpr double kFontSize = 10.2;
  static constexpr double kOpacity = 0.45;

  Point translation;  // where the banner's own coordinates start, in the box's
  double rotation = 0;  // radians, clockwise on screen
  Rect ribbon;        // in the banner's own coordinates
  Rect text;          // the text's box (centred inside it), in the banner's own coordinates

  // A point of the banner's own coordinates in the box's coordinates.
  Point toBox(Point local) const;
};

ToDoBannerGeometry todoBannerGeometry(Size box, bool rightToLeft);

}  // namespace vv
