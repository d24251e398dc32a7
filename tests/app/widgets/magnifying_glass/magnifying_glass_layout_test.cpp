// The magnifying glass's geometry: where the lens hangs from its tip near every edge of the
// screen, the rim's resize band and cursors, the magnification steps, resizing on the held axis,
// the swing back after a resize, the tip kept in the content area, the pill on the rim, and the
// run-wide memory.

#include "app/widgets/magnifying_glass/magnifying_glass_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/widgets/magnifying_glass/magnifying_glass_session.h"

namespace vv {
namespace {

constexpr double kPi = M_PI;
constexpr Size kScreen{1280, 800};

// The centre stays at a fixed distance from the tip, a gap of 23.5 plus the radius, and the edges
// change only its direction. At {10, 400} the lens turns to the right: 10 + 113.5 = 123.5, with y
// unchanged.
TEST(MagnifyingGlassLayout, HangsAboveTheTipAndSwingsAwayFromEdges) {
  struct Case {
    const char* name;
    Point tip;
    // Taken off the room above the tip: 500 under an inset of 200 leaves 300, less than the 352.25
    // at which the lens is half turned, so it hangs fully below, at 500 + 113.5 = 613.5.
    double topInset;
    Point center;
  } cases[] = {
      // 23.5 + 90 straight above.
      {"middle", {640, 400}, 0, {640, 286.5}},
      {"left edge: to the right", {10, 400}, 0, {123.5, 400}},
      {"right edge: to the left", {1270, 400}, 0, {1156.5, 400}},
      {"top, left half: below", {640, 10}, 0, {640, 123.5}},
      {"top, right half: below", {700, 10}, 0, {700, 123.5}},
      // Half way to the top the lens turns by the side away from the nearer vertical edge.
      {"half way to the top, left half", {400, 352.25}, 0, {513.5, 352.25}},
      {"half way to the top, right half", {900, 352.25}, 0, {786.5, 352.25}},
      // The safe area's top inset counts as the top.
      {"below the inset", {640, 500}, 0, {640, 386.5}},
      {"under a deep inset", {640, 500}, 200, {640, 613.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = MagnifyingGlassLayout::compute(c.tip, kScreen, 180, c.topInset);
    EXPECT_EQ(layout.tip, c.tip);
    EXPECT_NEAR(layout.center.x, c.center.x, 1e-6);
    EXPECT_NEAR(layout.center.y, c.center.y, 1e-6);
    EXPECT_DOUBLE_EQ(layout.radius, 90);
  }
  // The last argument fixes the direction instead of deriving it from the edges: angle 0 puts the
  // centre at 640 + 113.5 = 753.5. The arrow points the opposite way, from the lens back to the
  // tip.
  const auto fixed = MagnifyingGlassLayout::compute({640, 400}, kScreen, 180, 0, 0.0);
  EXPECT_EQ(fixed.center, (Point{753.5, 400}));
  EXPECT_DOUBLE_EQ(fixed.angle(), 0);
  EXPECT_DOUBLE_EQ(fixed.arrowAngle(), kPi);
}

// The source square has the lens's side divided by the magnification and is centred on the tip,
// not on the lens: 180 / 4 = 45, starting at 100 - 22.5 = 77.5.
TEST(MagnifyingGlassLayout, LensAndSourceSquares) {
  const MagnifyingGlassLayout layout{{100, 300}, {100, 186.5}, 90};
  EXPECT_EQ(layout.lensRect(), (Rect{10, 96.5, 180, 180}));
  EXPECT_EQ(layout.sourceRect(2), (Rect{55, 255, 90, 90}));
  EXPECT_EQ(layout.sourceRect(4), (Rect{77.5, 277.5, 45, 45}));
}

// With the centre at the origin, coordinates are distances from it. About the radius of 90 a mouse
// grabs from 88 to 97.5 and a finger from 78 to 107.5, ten more on each side, limits included.
TEST(MagnifyingGlassLayout, TheRimResizesWithCursorsByDirection) {
  const MagnifyingGlassLayout layout{{0, 113.5}, {0, 0}, 90};
  struct Edge {
    double distance;
    bool mouse;
    bool touch;
  } edges[] = {{77.9, false, false}, {78, false, true},   {87.9, false, true},
               {88, true, true},     {97.5, true, true},  {97.6, false, true},
               {107.5, false, true}, {107.6, false, false}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.distance);
    EXPECT_EQ(layout.isOnEdge({e.distance, 0}, false), e.mouse);
    EXPECT_EQ(layout.isOnEdge({0, -e.distance}, true), e.touch);
  }
  struct Direction {
    Point point;
    ResizeCursor cursor;
  } directions[] = {
      {{1, 0}, ResizeCursor::leftRight},        {{1, 1}, ResizeCursor::upLeftDownRight},
      {{0, 1}, ResizeCursor::upDown},           {{-1, 1}, ResizeCursor::upRightDownLeft},
      {{-1, 0}, ResizeCursor::leftRight},       {{-1, -1}, ResizeCursor::upLeftDownRight},
      {{0, -1}, ResizeCursor::upDown},          {{1, -1}, ResizeCursor::upRightDownLeft},
      {{1, 0.3}, ResizeCursor::leftRight},  // under 22.5 degrees off the axis
  };
  for (const Direction& d : directions) {
    SCOPED_TRACE(testing::Message() << d.point.x << "," << d.point.y);
    // The scaled diagonals lie about 127 from the centre, well past the rim, so the cursor depends
    // on direction alone. With y growing downwards, {1, 1} is the lower right.
    EXPECT_EQ(layout.resizeCursorAt({d.point.x * 90, d.point.y * 90}), d.cursor);
  }
}

TEST(MagnifyingGlassMagnification, NearestSteppedAndLabelled) {
  // A value half way between two steps goes to the lower one, as 1.75 to 1.5, and one outside the
  // range goes to the nearest end.
  struct Nearest {
    double x, step;
  } nearest[] = {{2.6, 2.5}, {1.75, 1.5}, {3.5, 3.0}, {2.25, 2.0}, {0.5, 1.5}, {9, 4.0}, {3.2, 3.0}};
  for (const Nearest& n : nearest) EXPECT_DOUBLE_EQ(nearestMagnification(n.x), n.step) << n.x;

  // A value between steps counts as the step above it: 2.2 stands as 2.5, so up gives 3 and down
  // gives 2. Beyond the top, 5 counts as 4, with nothing above and 3 below.
  struct Stepped {
    bool up;
    double x;
    std::optional<double> step;
  } stepped[] = {{true, 4.0, std::nullopt}, {false, 1.5, std::nullopt}, {true, 2.0, 2.5},
                 {false, 2.0, 1.5},         {true, 2.2, 3.0},           {false, 2.2, 2.0},
                 {true, 5.0, std::nullopt}, {false, 5.0, 3.0},          {true, 1.9995, 2.5}};
  for (const Stepped& s : stepped) {
    EXPECT_EQ(steppedMagnification(s.up, s.x), s.step) << s.up << " " << s.x;
  }
  EXPECT_EQ(magnificationLabel(2), "2\u00d7");
  EXPECT_EQ(magnificationLabel(2.5), "2.5\u00d7");
  EXPECT_EQ(magnificationLabel(1.5), "1.5\u00d7");
  EXPECT_EQ(magnificationLabel(4), "4\u00d7");
}

// A larger lens also moves its own centre away from the tip, so the radius counts twice along the
// axis. With the pointer 200 above the tip and a grab of 2: 200 = 23.5 + 2r + 2, so r = 87.25.
// With no held angle the axis points straight up.
TEST(MagnifyingGlassResize, KeepsThePointerAtItsGrabOffsetOnTheHeldAxis) {
  const Point tip{400, 400};
  struct Case {
    Point focal;
    std::optional<double> held;
    double grab;
  } cases[] = {{{400, 200}, std::nullopt, 2}, {{470, 260}, std::nullopt, -1},
               {{600, 380}, 0.0, 3},          {{380, 620}, kPi / 2, 0}};
  for (const Case& c : cases) {
    const double radius = resizedLensRadius(c.focal, tip, c.held, c.grab);
    const double held = c.held.value_or(-kPi / 2);
    const Point center{tip.x + std::cos(held) * (23.5 + radius),
                       tip.y + std::sin(held) * (23.5 + radius)};
    EXPECT_NEAR(std::hypot(c.focal.x - center.x, c.focal.y - center.y), radius + c.grab, 1e-9)
        << c.focal.x << "," << c.focal.y;
  }
  // A pointer behind the tip has no such radius.
  EXPECT_DOUBLE_EQ(resizedLensRadius({400, 420}, tip, std::nullopt, 0), 60);
  EXPECT_DOUBLE_EQ(clampedLensDiameter(100), 120);
  EXPECT_DOUBLE_EQ(clampedLensDiameter(400), 320);
  EXPECT_DOUBLE_EQ(clampedLensDiameter(200), 200);
}

// The arguments are the target angle, the starting angle and the progress, where 0 gives the start
// and 1 the target.
TEST(MagnifyingGlassResize, SwingsBackTheShorterWay) {
  EXPECT_DOUBLE_EQ(settlingLensAngle(-kPi / 2, 0, 0), 0);
  EXPECT_NEAR(settlingLensAngle(-kPi / 2, 0, 1), -kPi / 2, 1e-12);
  EXPECT_NEAR(settlingLensAngle(-kPi / 2, 0, 0.5), -kPi / 4, 1e-12);
  // From 135 to -135 degrees: through 180, not through 0.
  EXPECT_NEAR(settlingLensAngle(-3 * kPi / 4, 3 * kPi / 4, 0.5), kPi, 1e-12);
  // The angle is not wrapped: 5/4 pi is the same direction as -3/4 pi, reached without a jump on
  // the way.
  EXPECT_NEAR(settlingLensAngle(-3 * kPi / 4, 3 * kPi / 4, 1), 5 * kPi / 4, 1e-12);
}

// The far edges belong to the area: x may run from 100 to 500 and y from 50 to 350, each clamped
// by itself.
TEST(MagnifyingGlassArea, TheTipStaysInTheArea) {
  const Rect area{100, 50, 400, 300};
  EXPECT_EQ(clampIntoArea({200, 100}, area), (Point{200, 100}));
  EXPECT_EQ(clampIntoArea({20, 900}, area), (Point{100, 350}));
  EXPECT_EQ(clampIntoArea({900, -5}, area), (Point{500, 50}));
  // A window shrunk to nothing keeps the tip at the area's corner.
  EXPECT_EQ(clampIntoArea({300, 300}, Rect{100, 50, 0, 0}), (Point{100, 50}));
}

TEST(MagnifyingGlassPill, SitsOnTheRimUpperRightAboveTheTip) {
  const Size pill{120, 40};
  // The origin is the pill's top left corner, so half its size is added to compare centres.
  auto pillCenter = [&](const MagnifyingGlassLayout& layout) {
    const Point origin = magnificationPillOrigin(layout, pill);
    return Point{origin.x + pill.width / 2, origin.y + pill.height / 2};
  };
  const auto above = MagnifyingGlassLayout::compute({640, 400}, kScreen, 180, 0);
  const Point a = pillCenter(above);
  EXPECT_GT(a.x, above.center.x + 40);
  EXPECT_LT(a.y, above.center.y - 40);
  // With the lens right of the tip the pill turns with it, to the lower right.
  const auto right = MagnifyingGlassLayout::compute({10, 400}, kScreen, 180, 0);
  const Point b = pillCenter(right);
  EXPECT_GT(b.x, right.center.x + 40);
  EXPECT_GT(b.y, right.center.y + 40);
}

TEST(MagnifyingGlassSession, RemembersTipsMagnificationAndDiameterForTheRun) {
  // The whole process shares this one instance. The first reset drops what an earlier test may
  // have left, and the last keeps the values set here from reaching later tests.
  MagnifyingGlassSession& session = MagnifyingGlassSession::instance();
  session.reset();
  EXPECT_DOUBLE_EQ(session.magnification(), 2.0);
  EXPECT_EQ(session.diameter(), std::nullopt);
  EXPECT_DOUBLE_EQ(session.effectiveDiameter(), 180);
  EXPECT_EQ(session.tip(3), std::nullopt);
  session.setTip(3, {12, 34});
  session.setDiameter(1000);
  session.setMagnification(2.5);
  EXPECT_EQ(session.tip(3), (Point{12, 34}));
  EXPECT_EQ(session.tip(4), std::nullopt);
  // The diameter of 1000 set above takes effect as 320, the same upper limit as in
  // clampedLensDiameter.
  EXPECT_DOUBLE_EQ(session.effectiveDiameter(), 320);
  EXPECT_DOUBLE_EQ(MagnifyingGlassSession::instance().magnification(), 2.5);
  session.reset();
}

}  // namespace
}  // namespace vv
