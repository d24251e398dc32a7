/*
 * Checks that visibleArea takes a display's visible position and visible size independently, each
 * with its own fallback when it is absent.
 */
#include "app/services/window_state/window_manager_adapter.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(WindowManagerDisplayBoundsProvider, UsesTheVisibleAreaOrFallsBackToTheWholeDisplay) {
  struct Case {
    std::optional<Point> visiblePosition;
    std::optional<Size> visibleSize;
    Rect expected;
  };
  // A missing position becomes the origin and a missing size the full 2560 x 1440, so {1920, 0}
  // without a size gives {1920, 0, 2560, 1440}.
  for (const Case& c : {Case{Point{0, 32}, Size{1920, 1048}, {0, 32, 1920, 1048}},
                        Case{std::nullopt, Size{1920, 1048}, {0, 0, 1920, 1048}},
                        Case{Point{1920, 0}, std::nullopt, {1920, 0, 2560, 1440}},
                        Case{std::nullopt, std::nullopt, {0, 0, 2560, 1440}}}) {
    ScreenDisplay display;
    display.size = {2560, 1440};
    display.visiblePosition = c.visiblePosition;
    display.visibleSize = c.visibleSize;
    EXPECT_EQ(WindowManagerDisplayBoundsProvider::visibleArea(display), c.expected);
  }
}

}  // namespace
}  // namespace vv
