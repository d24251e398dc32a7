/*
 * Checks the geometry of a stadium-shaped outline and the strokes that show progress along it. The
 * outline is a closed path of lines and arcs, measured by distance clockwise from the top centre,
 * and its segments, points and sections are compared with coordinates worked out by hand. The
 * stroke test needs no outline: it checks how progress or a phase becomes distance ranges on a
 * path of a given length.
 */
#include "app/widgets/download_status/stadium_outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vv {
namespace {

constexpr double kLength = 48 + 30 * M_PI;  // two straight edges of 24 and two half circles

void expectPoint(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(StadiumOutline, IsCentredAndRunsClockwiseFromTheTopCentre) {
  const StadiumOutline outline = stadiumOutlineFor({60, 40});
  ASSERT_EQ(outline.segments.size(), 5u);
  EXPECT_NEAR(outline.length, kLength, 1e-9);
  using K = StadiumSegment::Kind;
  const K kinds[] = {K::line, K::arc, K::line, K::arc, K::line};
  // The shape is 54 by 30, so a 60 by 40 box leaves 3 at each side and 5 above and below. The
  // straight part runs from x = 3 + 15 = 18 to 42. The top edge counts as two lines because the
  // path starts in its middle.
  const Point ends[] = {{42, 5}, {42, 35}, {18, 35}, {18, 5}, {30, 5}};
  expectPoint(outline.start(), {30, 5});
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outline.segments[i].kind, kinds[i]);
    expectPoint(outline.segments[i].end, ends[i]);
    if (i > 0) expectPoint(outline.segments[i].start, outline.segments[i - 1].end);
  }
  // Both ends are half circles of radius 15 about the ends of the straight part.
  expectPoint(outline.segments[1].center, {42, 20});
  expectPoint(outline.segments[3].center, {18, 20});
  EXPECT_DOUBLE_EQ(outline.segments[1].radius, 15);
}

TEST(StadiumOutline, PointsAlongThePath) {
  const StadiumOutline outline = stadiumOutlineFor({54, 30});
  const double arc = 15 * M_PI;
  struct Case {
    double distance;
    Point expected;
  } cases[] = {
      {0, {27, 0}},
      {12, {39, 0}},
      {12 + arc / 2, {54, 15}},  // the rightmost point, halfway round the right arc
      {12 + arc, {39, 30}},
      {24 + arc, {27, 30}},  // bottom centre: half the outline
      {36 + arc + arc / 2, {0, 15}},
      {kLength, {27, 0}},
      {-5, {27, 0}},           // clamped
      {kLength + 5, {27, 0}},  // clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    expectPoint(outline.pointAt(c.distance), c.expected);
  }
}

TEST(StadiumOutline, SectionsFollowThePath) {
  const StadiumOutline outline = stadiumOutlineFor({54, 30});
  // The range starts at x = 27 + 6 = 33 and crosses one joint, so it yields the last 6 of the line
  // and a quarter turn of the arc.
  const auto part = outline.section(6, 12 + 15 * M_PI / 2);
  ASSERT_EQ(part.size(), 2u);
  expectPoint(part[0].start, {33, 0});
  expectPoint(part[1].end, {54, 15});
  double total = 0;
  for (const auto& s : part) total += s.length;
  EXPECT_NEAR(total, 6 + 15 * M_PI / 2, 1e-9);
  EXPECT_TRUE(outline.section(10, 10).empty());
  EXPECT_TRUE(outline.section(20, 10).empty());
}

TEST(StadiumProgressStrokes, DeterminateAndIndeterminate) {
  const double L = 100;
  struct Case {
    const char* name;
    std::optional<double> progress;
    double phase;
    std::vector<StadiumStroke> expected;
  } cases[] = {
      {"nothing at zero progress: only the track", 0.0, 0.6, {}},
      {"from the start to the progress", 0.4, 0.6, {{0, 40}}},
      {"complete", 1.0, 0, {{0, 100}}},
      {"over one is clamped", 1.5, 0, {{0, 100}}},
      {"a quarter from the phase", std::nullopt, 0.5, {{50, 75}}},
      {"a quarter ending exactly at the end", std::nullopt, 0.75, {{75, 100}}},
      {"wrapping past the end to the start", std::nullopt, 0.9, {{90, 100}, {0, 15}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without progress, a quarter of the length is drawn from the phase: 0.9 gives 90 to 115,
    // split into 90 to 100 and 0 to 15. At 0.75 the end falls on 100 and no empty second stroke
    // may follow.
    const auto strokes = stadiumProgressStrokes(c.progress, c.phase, L);
    ASSERT_EQ(strokes.size(), c.expected.size());
    for (size_t i = 0; i < strokes.size(); ++i) {
      EXPECT_NEAR(strokes[i].from, c.expected[i].from, 1e-9);
      EXPECT_NEAR(strokes[i].to, c.expected[i].to, 1e-9);
    }
  }
}

}  // namespace
}  // namespace vv
