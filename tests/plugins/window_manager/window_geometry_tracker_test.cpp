/*
 * Feeds made-up sequences of configure and state changes to a fresh tracker, without a window or
 * display. After each step the reported events are compared with the table, and after the last one
 * the remembered normal bounds. The first configure sets the starting point and reports no move or
 * resize; later ones are compared with the bounds before them. Bounds that arrive while maximised
 * or full screen still cause move and resize events but leave the normal bounds alone.
 */
#include "plugins/window_manager/window_geometry_tracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vv {
namespace {

using E = WindowEvent;
constexpr WindowStateFlags normal{false, false};
constexpr WindowStateFlags maximized{true, false};
constexpr WindowStateFlags fullScreen{false, true};

// A state step does not use bounds, so the table leaves them empty there; flags are passed on by
// both kinds.
struct Step {
  enum Kind { configure, state } kind;
  Rect bounds;
  WindowStateFlags flags;
  std::vector<E> events;  // reported by this step
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // Empty when no configure has arrived in the normal state.
  std::optional<Rect> normalBounds;  // afterwards
};

class WindowGeometryTrackerTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowGeometryTrackerTest, ReportsEventsAndKeepsTheNormalBounds) {
  WindowGeometryTracker tracker;
  const Case& c = GetParam();
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    auto events = s.kind == Step::configure ? tracker.onConfigure(s.bounds, s.flags)
                                            : tracker.onStateChanged(s.flags);
    // Compares whole vectors, so order counts too: a state event comes before moved, and moved
    // before resized.
    EXPECT_EQ(events, s.events) << "step " << i;
  }
  EXPECT_EQ(tracker.normalBounds(), c.normalBounds);
}

// The first three rectangles isolate one change each: moved differs from a only in position,
// resized only in size. Going from a to screen changes both.
const Rect a{100, 100, 800, 600};
const Rect moved{150, 120, 800, 600};
const Rect resized{100, 100, 900, 650};
const Rect screen{0, 0, 1920, 1080};

// In UnmaximiseReturnsToNormal the last configure has the same 800 by 600 size as a, yet resized
// is expected, because the comparison is with the 1920 by 1080 bounds just before it. The names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WindowGeometryTrackerTest,
    ::testing::Values(
        Case{"NothingYet", {}, std::nullopt},
        Case{"FirstConfigureIsTheStartingPoint", {{Step::configure, a, normal, {}}}, a},
        Case{"Move",
             {{Step::configure, a, normal, {}}, {Step::configure, moved, normal, {E::moved}}},
             moved},
        Case{"Resize",
             {{Step::configure, a, normal, {}}, {Step::configure, resized, normal, {E::resized}}},
             resized},
        Case{"MoveAndResizeAtOnce",
             {{Step::configure, a, normal, {}},
              {Step::configure, Rect{0, 0, 10, 10}, normal, {E::moved, E::resized}}},
             (Rect{0, 0, 10, 10})},
        Case{"SameBoundsAgainReportsNothing",
             {{Step::configure, a, normal, {}}, {Step::configure, a, normal, {}}},
             a},
        Case{"MaximisedGeometryIsNotNormal",
             {{Step::configure, a, normal, {}},
              {Step::state, {}, maximized, {E::maximized}},
              {Step::configure, screen, maximized, {E::moved, E::resized}}},
             a},
        Case{"StateReportedWithTheConfigure",
             {{Step::configure, a, normal, {}},
              {Step::configure, screen, maximized, {E::maximized, E::moved, E::resized}}},
             a},
        Case{"UnmaximiseReturnsToNormal",
             {{Step::configure, a, normal, {}},
              {Step::configure, screen, maximized, {E::maximized, E::moved, E::resized}},
              {Step::state, {}, normal, {E::unmaximized}},
              {Step::configure, moved, normal, {E::moved, E::resized}}},
             moved},
        Case{"FullScreenGeometryIsNotNormal",
             {{Step::configure, a, normal, {}},
              {Step::configure, screen, fullScreen, {E::moved, E::resized}}},
             a},
        Case{"StartedMaximisedHasNoNormalBounds",
             {{Step::configure, screen, maximized, {E::maximized}}},
             std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vv
