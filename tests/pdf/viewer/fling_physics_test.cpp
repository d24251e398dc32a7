// The fling's physics: the friction simulation against a step-by-step integration of the same
// motion, its end, its resting time and its odd inputs; and the pointer's velocity at a release.

#include <gtest/gtest.h>

#include <cmath>

#include "pdf/viewer/input/friction_simulation.h"
#include "pdf/viewer/input/velocity_tracker.h"

namespace vv {
namespace {

// Integrates dv/dt = ln(drag)·v, dx/dt = v in small steps: an independent account of the motion.
struct Integrated {
  Point position;
  Point velocity;
};
Integrated integrate(double drag, Point start, Point velocity, double seconds) {
  const int steps = 200000;
  const double dt = seconds / steps;
  const double k = std::log(drag);
  Point x = start, v = velocity;
  // Taylor steps of the velocity's decay and of its integral over each step.
  const double decay = 1 + k * dt + (k * dt) * (k * dt) / 2;
  const double mean = 1 + k * dt / 2 + (k * dt) * (k * dt) / 6;
  for (int i = 0; i < steps; ++i) {
    x = {x.x + v.x * mean * dt, x.y + v.y * mean * dt};
    v = {v.x * decay, v.y * decay};
  }
  return {x, v};
}

TEST(FrictionSimulation, FollowsTheMotionUnderFriction) {
  struct Case {
    double drag;
    Point start;
    Point velocity;
    double seconds;
  } cases[] = {
      {0.0000135, {0, 0}, {0, 2000}, 0.05},        // the viewer's pan fling, early
      {0.0000135, {0, 0}, {0, 2000}, 0.5},         // and late
      {0.0000135, {100, -40}, {-1200, 900}, 0.2},  // diagonal, from elsewhere
      {0.135, {0, 0}, {300, 0}, 1.5},              // a gentler friction
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag << " t " << c.seconds);
    const FrictionSimulation simulation(c.drag, c.start, c.velocity);
    const Integrated expected = integrate(c.drag, c.start, c.velocity, c.seconds);
    EXPECT_NEAR(simulation.position(c.seconds).x, expected.position.x, 1e-3);
    EXPECT_NEAR(simulation.position(c.seconds).y, expected.position.y, 1e-3);
    EXPECT_NEAR(simulation.velocity(c.seconds).x, expected.velocity.x, 1e-3);
    EXPECT_NEAR(simulation.velocity(c.seconds).y, expected.velocity.y, 1e-3);
    EXPECT_EQ(simulation.position(0), c.start);
    EXPECT_EQ(simulation.velocity(0), c.velocity);
  }
}

TEST(FrictionSimulation, ComesToRestAtTheRestingSpeedShortOfItsEnd) {
  const double drag = 0.0000135;
  for (const Point velocity : {Point{0, 2000}, Point{-600, 800}, Point{8000, 0}}) {
    const FrictionSimulation simulation(drag, {0, 0}, velocity);
    const double end = simulation.duration();
    ASSERT_GT(end, 0);
    const Point v = simulation.velocity(end);
    EXPECT_NEAR(std::hypot(v.x, v.y), FrictionSimulation::kRestingSpeed, 1e-9);
    EXPECT_FALSE(simulation.isDone(end * 0.99));
    EXPECT_TRUE(simulation.isDone(end));
    // What is left to travel once at rest is less than a pixel.
    const Point at = simulation.position(end), final = simulation.finalPosition();
    EXPECT_LT(std::hypot(final.x - at.x, final.y - at.y), 1.0);
    // The end lies along the fling, as far as integrating for a long time takes it.
    const Integrated far = integrate(drag, {0, 0}, velocity, 5.0);
    EXPECT_NEAR(final.x, far.position.x, 1e-3);
    EXPECT_NEAR(final.y, far.position.y, 1e-3);
  }
}

TEST(FrictionSimulation, DoesNotMoveForAStillStartOrAnImpossibleDrag) {
  struct Case {
    double drag;
    Point velocity;
  } cases[] = {
      {0.0000135, {0, 0}}, {0.0000135, {0.5, 0.5}},  // already below the resting speed
      {0, {0, 500}},       {1, {0, 500}},           {1.5, {0, 500}}, {0.0000135, {NAN, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "drag " << c.drag << " v " << c.velocity.x << "," << c.velocity.y);
    const FrictionSimulation simulation(c.drag, {3, 4}, c.velocity);
    EXPECT_EQ(simulation.duration(), 0);
    EXPECT_TRUE(simulation.isDone(0));
    if (c.drag > 0 && c.drag < 1 && std::isfinite(c.velocity.x)) continue;
    EXPECT_EQ(simulation.position(0.3), (Point{3, 4}));
    EXPECT_EQ(simulation.finalPosition(), (Point{3, 4}));
  }
}

TEST(VelocityTracker, MeasuresTheLastTenthOfASecondUnlessThePointerRested) {
  struct Sample {
    uint32_t time;
    Point at;
  };
  struct Case {
    const char* name;
    std::vector<Sample> samples;
    uint32_t release;
    Point velocity;
  } cases[] = {
      {"steady", {{0, {0, 0}}, {10, {0, 10}}, {20, {0, 20}}, {30, {0, 30}}}, 35, {0, 1000}},
      {"only the last 100 ms count",
       {{0, {0, 0}}, {100, {0, 0}}, {150, {50, 0}}, {200, {100, 0}}},
       200,
       {1000, 0}},
      {"rested before the release", {{0, {0, 0}}, {10, {20, 20}}}, 60, {0, 0}},
      {"moves merged by a busy program: the last two samples",
       {{0, {0, 0}}, {400, {0, 0}}, {550, {0, -300}}},
       560,
       {0, -2000}},
      {"a single sample", {{0, {0, 0}}}, 0, {0, 0}},
      {"the server clock wrapped",
       {{0xFFFFFFF6u, {0, 0}}, {0, {-20, 0}}, {10, {-40, 0}}},
       12,
       {-2000, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VelocityTracker tracker;
    for (const auto& s : c.samples) tracker.add(s.time, s.at);
    const Point v = tracker.velocity(c.release);
    EXPECT_NEAR(v.x, c.velocity.x, 1e-6);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-6);
  }
}

}  // namespace
}  // namespace vv
