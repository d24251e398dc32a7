// The home page column: 736 wide, centred, scaled down to fit and never up.

#include "app/pages/home/home_page_layout.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

// The page is larger than the column, so nothing shrinks and the figures are plain column units.
// The icon is centred at (736 - 144) / 2 = 296. The title starts at 32 + 144 + 32 = 208, the
// version 36 lower at 244, and the labels at 244 + 24 + 32 = 300. The height is 300 + 160 + 32 =
// 492.
TEST(HomePageLayoutTest, StacksTheIconTheTextsAndTheLabelRow) {
  const HomePageLayout layout = homePageLayout({2000, 2000}, 36, 24);
  EXPECT_EQ(layout.icon, (Rect{296, 32, 144, 144}));
  EXPECT_EQ(layout.titleTop, 208);
  EXPECT_EQ(layout.versionTop, 244);
  EXPECT_EQ(layout.firstLabel, (Rect{32, 300, 320, 160}));
  EXPECT_EQ(layout.secondLabel, (Rect{384, 300, 320, 160}));
  EXPECT_EQ(layout.height, 492);
}

struct ScaleCase {
  const char* name;
  Size page;
  double scale;
  Point origin;
};

class HomePageScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(HomePageScaleTest, FitsThePage) {
  const HomePageLayout layout = homePageLayout(GetParam().page, 36, 24);
  EXPECT_DOUBLE_EQ(layout.scale, GetParam().scale);
  EXPECT_DOUBLE_EQ(layout.origin.x, GetParam().origin.x);
  EXPECT_DOUBLE_EQ(layout.origin.y, GetParam().origin.y);
}

// The scale is the smallest of 1, width / 736 and height / 492, and the spare room is split
// evenly. For 368 by 1000 it is 0.5, so the column is 246 high and starts at (1000 - 246) / 2 =
// 377.
INSTANTIATE_TEST_SUITE_P(
    Pages, HomePageScaleTest,
    testing::Values(ScaleCase{"RoomyPageKeepsScaleOne", {1000, 692}, 1, {132, 100}},
                    ScaleCase{"NarrowPageScalesByWidth", {368, 1000}, 0.5, {0, 377}},
                    ScaleCase{"LowPageScalesByHeight", {1000, 246}, 0.5, {316, 0}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST(HomePageLayoutTest, MapsColumnPointsToThePage) {
  const HomePageLayout layout = homePageLayout({368, 246}, 36, 24);
  EXPECT_EQ(layout.toPage({736, 492}), (Point{368, 246}));
}

}  // namespace
}  // namespace vv
