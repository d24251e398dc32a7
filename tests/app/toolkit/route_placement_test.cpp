// Placement of route content inside the window: centred dialogs and anchored menus that stay on
// screen.

#include "app/toolkit/route_placement.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

const Rect kWindow{0, 0, 1000, 800};

TEST(RoutePlacementTest, CentresContentThatFits) {
  // The spare room is halved on each axis: (1000 - 400) / 2 = 300 and (800 - 300) / 2 = 250.
  EXPECT_EQ(centredPlacement(kWindow, {400, 300}), (Rect{300, 250, 400, 300}));
}

TEST(RoutePlacementTest, LargeDialogsKeepTheirSizeInLargeWindowsAndFillSmallOnes) {
  // The dialog stays 760 by 680, centred at (1200 - 760) / 2 = 220 and (900 - 680) / 2 = 110.
  EXPECT_EQ(largeDialogPlacement({0, 0, 1200, 900}), (Rect{220, 110, 760, 680}));
  // At 800 by 600 the insets take what the window lacks.
  EXPECT_EQ(largeDialogPlacement({0, 0, 800, 600}), (Rect{40, 24, 720, 552}));
  // One pixel lower than the case above, the window is filled edge to edge with no insets. In the
  // next case it is the width that causes this, since a height of 700 is enough.
  EXPECT_EQ(largeDialogPlacement({0, 0, 800, 599}), (Rect{0, 0, 800, 599}));
  EXPECT_EQ(largeDialogPlacement({0, 0, 420, 700}), (Rect{0, 0, 420, 700}));
}

TEST(RoutePlacementTest, ShrinksCentredContentToTheMargins) {
  // A margin of 24 on both sides leaves 1000 - 48 = 952 by 800 - 48 = 752.
  EXPECT_EQ(centredPlacement(kWindow, {2000, 900}, 24), (Rect{24, 24, 952, 752}));
}

struct AnchoredCase {
  const char* name;
  Rect anchor;
  Size natural;
  bool rightToLeft;
  Rect expected;
};

class AnchoredPlacementTest : public testing::TestWithParam<AnchoredCase> {};

TEST_P(AnchoredPlacementTest, Places) {
  const AnchoredCase& c = GetParam();
  // The gap to the anchor is 4 and the margin to the window's edge is 8. Below the anchor, y is 50
  // + 40 + 4 = 94; above it, 700 - 4 - 300 = 396. The right edge limits x to 1000 - 8 - 200 = 792,
  // and the shortened menu gets 800 - 8 - 344 = 448.
  EXPECT_EQ(anchoredPlacement(kWindow, c.anchor, c.natural, 4, 8, c.rightToLeft), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredPlacementTest,
    testing::Values(
        AnchoredCase{"BelowAtTheStartEdge", {100, 50, 40, 40}, {200, 300}, false, {100, 94, 200, 300}},
        AnchoredCase{"EndEdgesInRightToLeft", {500, 50, 40, 40}, {200, 100}, true, {340, 94, 200, 100}},
        AnchoredCase{"ShiftedInsideTheRightEdge", {950, 50, 40, 40}, {200, 100}, false, {792, 94, 200, 100}},
        AnchoredCase{"AboveWhenOnlyThereIsRoom", {100, 700, 40, 40}, {200, 300}, false, {100, 396, 200, 300}},
        AnchoredCase{"BelowAndShortenedWhenBelowHasMoreRoom", {100, 300, 40, 40}, {200, 600}, false, {100, 344, 200, 448}}),
    [](const testing::TestParamInfo<AnchoredCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vv
