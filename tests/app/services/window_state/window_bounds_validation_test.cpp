/*
 * Checks where a saved window ends up when the displays may have changed since. A table feeds
 * validateWindowBounds with a saved rectangle and the current displays and compares the result
 * exactly. Together the cases fix the rules: unusable numbers are refused, the window is assigned
 * to one display, its size is raised to 512 × 512 but not above that display, and its position is
 * moved until it fits inside.
 */
#include "app/services/window_state/window_bounds_validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vv {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const Rect fullHd{0, 0, 1920, 1080};
const Rect second{1920, 0, 1280, 1024};
const Rect leftOfOrigin{-1600, 100, 1600, 900};
// Smaller than the 512 × 512 minimum in both directions, so here the display's own size has to
// win.
const Rect tiny{0, 0, 400, 300};

struct Case {
  const char* name;
  Rect saved;
  std::vector<Rect> displays;
  std::optional<Rect> expected;
};

// The suite below takes the test names from the parameter, and gtest needs those to be unique and
// alphanumeric.
class WindowBoundsValidation : public ::testing::TestWithParam<Case> {};

TEST_P(WindowBoundsValidation, PlacesTheSavedWindowOnTheCurrentDisplays) {
  const Case& c = GetParam();
  EXPECT_EQ(validateWindowBounds(c.saved, c.displays), c.expected);
}

// The default placement on 1920 × 1080: 1024 × 768 centred.
const Rect centredOnFullHd{448, 156, 1024, 768};

// Near a corner the position is limited by display size minus window size: x is at most 1920 - 512
// = 1408 and y at most 1080 - 512 = 568. In LargestOverlapOnTheSecond the centre (2100, 1100) is
// below both displays, and 480 × 24 = 11520 on the second beats 120 × 80 = 9600 on the first.
// Values that are not finite, sizes that are not positive and windows overlapping no display get
// the default placement on the first display.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBoundsValidation,
    ::testing::Values(
        Case{"FitsAsSaved", {100, 80, 800, 600}, {fullHd}, Rect{100, 80, 800, 600}},
        Case{"TooSmallGrowsToTheMinimum", {100, 100, 300, 200}, {fullHd}, Rect{100, 100, 512, 512}},
        Case{"TooSmallNearTheEdgeStaysOnTheDisplay",
             {1800, 1000, 300, 200},
             {fullHd},
             Rect{1408, 568, 512, 512}},
        Case{"LargerThanTheDisplayShrinksToIt", {-50, -50, 4000, 3000}, {fullHd}, fullHd},
        Case{"HangingOverTheRightEdgeIsPulledBack",
             {1500, 100, 800, 600},
             {fullHd},
             Rect{1120, 100, 800, 600}},
        Case{"CentreOnTheSecondDisplay",
             {2000, 100, 1000, 800},
             {fullHd, second},
             Rect{2000, 100, 1000, 800}},
        Case{"CentreOnTheSecondDisplayClampedIntoIt",
             {1700, 500, 1000, 800},
             {fullHd, second},
             Rect{1920, 224, 1000, 800}},
        Case{"CentreOnTheLeftEdgeBelongsToTheDisplayItStarts",
             // centre x = 1920 exactly: right edges are exclusive, left edges inclusive
             {1520, 100, 800, 600},
             {fullHd, second},
             Rect{1920, 100, 800, 600}},
        Case{"CentreOffEveryDisplayTakesTheLargestOverlap",
             // centre (1900, 1100) is below both; 920 × 60 with the first beats 880 × 4
             {1000, 1020, 1800, 160},
             {fullHd, second},
             Rect{120, 568, 1800, 512}},
        Case{"LargestOverlapOnTheSecond",
             {1800, 1000, 600, 200},
             {fullHd, second},
             Rect{1920, 512, 600, 512}},
        Case{"NegativeCoordinatesOfADisplayLeftOfTheOrigin",
             {-1500, 200, 700, 500},
             {fullHd, leftOfOrigin},
             Rect{-1500, 200, 700, 512}},
        Case{"FarAwayFromEveryDisplay", {5000, 100, 800, 600}, {fullHd, second}, centredOnFullHd},
        Case{"TouchingADisplayOnlyAlongAnEdge", {0, 1080, 800, 600}, {fullHd}, centredOnFullHd},
        Case{"WidthNotANumber", {100, 100, nan, 600}, {fullHd}, centredOnFullHd},
        Case{"PositionInfinite", {inf, 100, 800, 600}, {fullHd}, centredOnFullHd},
        Case{"ZeroWidth", {100, 100, 0, 600}, {fullHd}, centredOnFullHd},
        Case{"NegativeHeight", {100, 100, 800, -5}, {fullHd}, centredOnFullHd},
        Case{"DisplaySmallerThanTheMinimumUsesItsOwnSize",
             {10, 10, 300, 200},
             {tiny},
             Rect{0, 0, 400, 300}},
        Case{"DefaultPlacementOnASmallDisplay", {nan, 0, 0, 0}, {tiny}, tiny},
        Case{"DefaultPlacementUsesTheFirstDisplay",
             {9000, 9000, 800, 600},
             {second, fullHd},
             Rect{2048, 128, 1024, 768}},
        Case{"NoDisplaysKeepsThePositionAndRaisesTheSize",
             {5000, -20, 300, 900},
             {},
             Rect{5000, -20, 512, 900}},
        Case{"NoDisplaysAndNothingUsableLeavesTheWindowAlone", {0, 0, nan, 600}, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultWindowPlacement, CentresThePreferredSize) {
  // x is 100 + (2560 - 1024) / 2 = 868 and y is 50 + (1440 - 768) / 2 = 386, so the display's own
  // offset is included. In the second case the display is smaller than the preferred size, and the
  // window fills it.
  EXPECT_EQ(defaultWindowPlacement({100, 50, 2560, 1440}), (Rect{868, 386, 1024, 768}));
  EXPECT_EQ(defaultWindowPlacement({0, 0, 800, 600}), (Rect{0, 0, 800, 600}));
}

}  // namespace
}  // namespace vv
