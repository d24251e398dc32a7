/*
 * Places the banner's ribbon in a frame that starts at a box corner and is turned by 45 degrees.
 */
#include "app/widgets/todo_drawer_destination/todo_banner_geometry.h"

#include <cmath>
#include <numbers>

namespace vv {

Point ToDoBannerGeometry::toBox(Point local) const {
  const double c = std::cos(rotation);
  const double s = std::sin(rotation);
  return {translation.x + local.x * c - local.y * s, translation.y + local.x * s + local.y * c};
}

ToDoBannerGeometry todoBannerGeometry(Size box, bool rightToLeft) {
  using G = ToDoBannerGeometry;
  // Spans x -40 to 40 and y 28 to 40; in a box 200 wide, left to right, (0, 40) maps to about
  // (171.7, 28.3).
  const Rect ribbon{-G::kOffset, G::kOffset - G::kHeight, 2 * G::kOffset, G::kHeight};
  const double quarter = std::numbers::pi / 4;
  G geometry;
  geometry.translation = {rightToLeft ? 0.0 : box.width, 0.0};
  geometry.rotation = rightToLeft ? -quarter : quarter;
  geometry.ribbon = ribbon;
  geometry.text = ribbon;
  return geometry;
}

}  // namespace vv
