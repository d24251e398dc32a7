// The "TO DO" ribbon across the top end corner: where its edges cross the entry's edges, left to
// right and mirrored right to left.

#include "app/widgets/todo_drawer_destination/todo_banner_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vv {
namespace {

constexpr double kEps = 1e-9;

TEST(ToDoBannerGeometryTest, CutsTheTopRightCornerLeftToRight) {
  const ToDoBannerGeometry g = todoBannerGeometry({300, 56}, false);
  // The ribbon's centre lies on the corner's diagonal, (40 - 6) / sqrt(2) in from both edges.
  const Point centre = g.toBox({0, 34});
  const double in = 34 / std::sqrt(2.0);
  EXPECT_NEAR(centre.x, 300 - in, kEps);
  EXPECT_NEAR(centre.y, in, kEps);
  // Its lower edge meets the top edge 40 * sqrt(2) from the corner.
  const Point lowerEdgeOnTop = g.toBox({-40, 40});
  EXPECT_NEAR(lowerEdgeOnTop.y, 0, kEps);
  EXPECT_NEAR(lowerEdgeOnTop.x, 300 - 40 * std::sqrt(2.0), kEps);
}

TEST(ToDoBannerGeometryTest, MirrorsRightToLeft) {
  const ToDoBannerGeometry ltr = todoBannerGeometry({300, 56}, false);
  const ToDoBannerGeometry rtl = todoBannerGeometry({300, 56}, true);
  for (Point p : {Point{0, 34}, Point{-40, 28}, Point{40, 40}}) {
    const Point a = ltr.toBox(p);
    const Point b = rtl.toBox({-p.x, p.y});
    EXPECT_NEAR(b.x, 300 - a.x, kEps);
    EXPECT_NEAR(b.y, a.y, kEps);
  }
}

TEST(ToDoBannerGeometryTest, TheRibbonIsTwelveHighAndTheTextSitsOnIt) {
  const ToDoBannerGeometry g = todoBannerGeometry({300, 56}, false);
  EXPECT_EQ(g.ribbon, (Rect{-40, 28, 80, 12}));
  EXPECT_EQ(g.text, g.ribbon);
}

}  // namespace
}  // namespace vv
