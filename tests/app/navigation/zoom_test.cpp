/*
 * Checks the free functions that step, snap and round a zoom and map it to a slider and back. They
 * take their bounds as arguments and keep no state, so each test runs a table of inputs and names
 * the failing row through the streamed message. Results that come from floating-point arithmetic
 * are compared within 1e-9.
 */
#include "app/navigation/zoom.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(Zoom, SteppedZoomMovesToTheNextStepInItsDirection) {
  struct Case {
    double step;
    bool up;
    double zoom, expected;
  } cases[] = {
      {5, true, 1.00, 1.05},  {5, true, 1.03, 1.05},  {5, false, 1.03, 1.00},
      {5, false, 1.05, 1.00}, {1, true, 1.03, 1.04},  {5, true, 0.10, 0.25},  // below min
      {5, true, 7.98, 8.00},  {5, false, 0.26, 0.25}, {5, false, 9.00, 8.00},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(steppedZoom(c.step, c.up, c.zoom, 0.25, 8.0), c.expected, 1e-9)
        << c.step << (c.up ? " up from " : " down from ") << c.zoom;
  }
}

// The step is in percent: 1.07 is 21.4 steps of 5 and rounds to 21, giving 1.05, while 1.08 is
// 21.6 steps and gives 1.10.
TEST(Zoom, SnapZoomRoundsToTheNearestStepWithinBounds) {
  struct Case {
    double zoom, expected;
  } cases[] = {{1.07, 1.05}, {1.08, 1.10}, {1.00, 1.00}, {9.0, 8.0}, {0.1, 0.25}};
  for (const auto& c : cases) {
    EXPECT_NEAR(snapZoom(5, c.zoom, 0.25, 8.0), c.expected, 1e-9) << c.zoom;
  }
}

TEST(Zoom, PercentRoundsToTheNearestInteger) {
  EXPECT_EQ(zoomPercent(1.0), 100);
  EXPECT_EQ(zoomPercent(0.7353), 74);
  EXPECT_EQ(zoomPercent(1.234), 123);
}

// Equal slider distances multiply the zoom equally: from 0.5 to 8 is a factor of 16, so 0.25 gives
// 0.5 * 16^0.25 = 1.0.
TEST(Zoom, SliderIsLogarithmicBetweenMinAndMax) {
  struct Case {
    double value, zoom;
  } cases[] = {{0, 0.5}, {0.25, 1.0}, {0.5, 2.0}, {1, 8.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(sliderValueToZoom(c.value, 0.5, 8), c.zoom, 1e-9) << c.value;
    EXPECT_NEAR(zoomToSliderValue(c.zoom, 0.5, 8), c.value, 1e-9) << c.zoom;
  }
  // Inputs outside the range end at the nearest bound in both directions.
  EXPECT_NEAR(sliderValueToZoom(-1, 0.5, 8), 0.5, 1e-9);
  EXPECT_NEAR(sliderValueToZoom(2, 0.5, 8), 8, 1e-9);
  EXPECT_EQ(zoomToSliderValue(0.1, 0.5, 8), 0);
  EXPECT_EQ(zoomToSliderValue(20, 0.5, 8), 1);
}

TEST(Zoom, SliderWithoutRangeMapsToTheMinimum) {
  for (double value : {0.0, 0.5, 1.0}) EXPECT_EQ(sliderValueToZoom(value, 2, 2), 2);
  for (double zoom : {1.0, 2.0, 3.0}) EXPECT_EQ(zoomToSliderValue(zoom, 2, 2), 0);
  // With the bounds reversed the first one, the minimum, still wins.
  EXPECT_EQ(sliderValueToZoom(0.5, 3, 2), 3);
}

}  // namespace
}  // namespace vv
