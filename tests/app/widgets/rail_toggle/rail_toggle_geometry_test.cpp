// The rail toggle's layout while the rail extends.

#include "app/widgets/rail_toggle/rail_toggle_geometry.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(RailToggleGeometryTest, CollapsedIsOneRailColumnWithATooltip) {
  const auto layout = railToggleLayout(0, 120, 16);
  EXPECT_EQ(layout.width, 80);
  EXPECT_EQ(layout.height, 44);  // 6 + 32 + 6
  EXPECT_TRUE(layout.showsTooltip);
  EXPECT_EQ(layout.labelOpacity, 0);
  EXPECT_EQ(layout.label.width, 0);
  EXPECT_EQ(layout.icon, (Rect{28, 10, 24, 24}));
  // The stadium: 56 by 32, centred on the column, 6 from the top.
  EXPECT_EQ(layout.highlight, (Rect{12, 6, 56, 32}));
}

struct ExtensionCase {
  double extension;
  double labelWidth;
  double width;
  double labelOpacity;
  double visibleLabel;
};

TEST(RailToggleGeometryTest, ExtendingWidensAndFadesTheLabelIn) {
  const ExtensionCase cases[] = {
      // At least the interpolation between 80 and 256.
      {0.5, 40, 168, 1.0, 20},
      {0.125, 40, 102, 0.5, 5},
      {1.0, 40, 256, 1.0, 40},
      // A long label makes the row wider than the rail's extended width.
      {1.0, 200, 288, 1.0, 200},  // 80 + 200 + 8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    const auto layout = railToggleLayout(c.extension, c.labelWidth, 16);
    EXPECT_DOUBLE_EQ(layout.width, c.width);
    EXPECT_DOUBLE_EQ(layout.labelOpacity, c.labelOpacity);
    EXPECT_DOUBLE_EQ(layout.label.width, c.visibleLabel);
    EXPECT_EQ(layout.label.x, 80);
    EXPECT_FALSE(layout.showsTooltip);
  }
}

TEST(RailToggleGeometryTest, RightToLeftMirrorsTheRow) {
  const auto layout = railToggleLayout(1, 200, 16, true);
  EXPECT_EQ(layout.iconColumn.x, 288 - 80);
  EXPECT_EQ(layout.label.x, 288 - 80 - 200);
}

}  // namespace
}  // namespace vv
