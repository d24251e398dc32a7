/*
 * Checks the pure geometry of a popover bubble with an arrow, using an 800 x 600 screen and
 * content of 200 x 100. The functions form a chain: the size limits come first, then the side to
 * open on, the bubble's layout, its position on screen, the arrow inside it and finally the
 * outline. Most tests check one link with fixed numbers, and one runs the chain from the anchor to
 * the arrow's tip. The requested side and the side really used are passed separately, because a
 * bubble may flip. The last test covers the frame counter that decides how long a moving anchor is
 * followed.
 */
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace vv {

// Readable failures for the geometry values compared below.
static void PrintTo(Point p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into the unnamed
// namespace below, so these overloads stand outside it.
static void PrintTo(Size s, std::ostream* os) { *os << s.width << " x " << s.height; }
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
static void PrintTo(const PdfNavigationPopoverLimits& l, std::ostream* os) {
  *os << "width " << l.minWidth << ".." << l.maxWidth << ", height " << l.minHeight << ".."
      << l.maxHeight;
}
static void PrintTo(PdfNavigationPopoverDirection d, std::ostream* os) {
  // Indexed by the enum's value, so the order must match the enum's and a new direction needs a
  // name here.
  const char* names[] = {"top", "bottom", "left", "right"};
  *os << names[static_cast<int>(d)];
}

namespace {

using Direction = PdfNavigationPopoverDirection;
using Limits = PdfNavigationPopoverLimits;
using Kind = PdfNavigationPopoverPath::Command::Kind;

// Chosen so that the edge cases below land on whole pixels.
constexpr Size kScreen{800, 600};
constexpr Size kContent{200, 100};
constexpr Size kTallBubble{200, 112};  // kContent with the arrow's strip above or below
constexpr Size kWideBubble{212, 100};  // kContent with the arrow's strip beside it

TEST(PdfNavigationPopoverGeometry, SizeLimitsLeaveRoomForTheArrow) {
  // Above or below, the 12 px strip is added to the height alone: 600 + 12 = 612. Beside the
  // anchor, the width grows by twice the strip, 800 + 24 = 824, and the height still by 12.
  struct {
    Direction requested;
    Limits expected;
  } screenCases[] = {
      {Direction::top, {0, 800, 0, 612}},
      {Direction::bottom, {0, 800, 0, 612}},
      {Direction::left, {0, 824, 0, 612}},
      {Direction::right, {0, 824, 0, 612}},
  };
  for (const auto& c : screenCases) {
    SCOPED_TRACE(::testing::PrintToString(c.requested));
    EXPECT_EQ(_configureConstraints(kScreen, c.requested), c.expected);
  }

  // The incoming limits always win.
  EXPECT_EQ((Limits{0, 824, 0, 612}.within({0, 800, 0, 600})), (Limits{0, 800, 0, 600}));
  // Each bound is clamped into the incoming range: the width 0..800 becomes 100..800, and the
  // height's maximum of 612 is lifted to 650, the least allowed.
  EXPECT_EQ((Limits{0, 800, 0, 612}.within({100, 900, 650, 700})), (Limits{100, 800, 650, 650}));

  // The reverse step, from the bubble's limits to the content's: 600 - 12 = 588. In the last row
  // 588 would fall below the minimum of 595, so both height bounds end at 595.
  struct {
    const char* name;
    Limits bubble;
    Direction requested;
    Limits expected;
  } contentCases[] = {
      {"top: the strip off the height", {0, 800, 0, 600}, Direction::top, {0, 800, 0, 588}},
      {"bottom: the strip off the height", {0, 800, 0, 600}, Direction::bottom, {0, 800, 0, 588}},
      {"left: the strip off the width", {0, 800, 0, 600}, Direction::left, {0, 788, 0, 600}},
      {"right: the strip off the width", {0, 800, 0, 600}, Direction::right, {0, 788, 0, 600}},
      {"never below the bubble's minimum", {0, 800, 595, 600}, Direction::top, {0, 800, 595, 595}},
  };
  for (const auto& c : contentCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(popoverContentLimits(c.bubble, c.requested), c.expected);
  }
}

TEST(PdfNavigationPopoverGeometry, OpensOnTheRequestedSideOrFlips) {
  // A 200 x 112 bubble needs 112 + 12 above or below; a 212 x 100 one needs 212 + 12 beside.
  struct {
    const char* name;
    Rect anchor;
    Size bubble;
    // Empty when the caller has no wish; the popover then opens below without a check for room.
    std::optional<Direction> requested;
    Direction expected;
  } cases[] = {
      {"top with room", {300, 150, 40, 30}, kTallBubble, Direction::top, Direction::top},
      {"top with just enough room", {300, 124, 40, 30}, kTallBubble, Direction::top,
       Direction::top},
      {"top without room flips below", {300, 123, 40, 30}, kTallBubble, Direction::top,
       Direction::bottom},
      {"bottom with room", {300, 445, 40, 30}, kTallBubble, Direction::bottom, Direction::bottom},
      {"bottom touching the screen edge flips above", {300, 446, 40, 30}, kTallBubble,
       Direction::bottom, Direction::top},
      {"40 px above the bottom edge opens above", {380, 528, 40, 32}, kTallBubble,
       Direction::bottom, Direction::top},
      {"left with just enough room", {224, 250, 30, 40}, kWideBubble, Direction::left,
       Direction::left},
      {"left without room flips right", {223, 250, 30, 40}, kWideBubble, Direction::left,
       Direction::right},
      {"right with room", {500, 250, 45, 40}, kWideBubble, Direction::right, Direction::right},
      {"right touching the screen edge flips left", {500, 250, 76, 40}, kWideBubble,
       Direction::right, Direction::left},
      {"none requested opens below even without room", {300, 560, 40, 30}, kTallBubble,
       std::nullopt, Direction::bottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The two sides treat an exact fit differently. Above, an anchor at y 124 has just the 124
    // needed and stays. Below, an anchor ending at 476 gives 476 + 124 = 600, which touches the
    // screen's edge and flips, while one ending at 475 stays.
    EXPECT_EQ(_popoverDirection(c.anchor, c.bubble, c.requested, kScreen), c.expected);
  }
}

TEST(PdfNavigationPopoverGeometry, BubbleAddsTheArrowStripOnTheEffectiveSide) {
  struct {
    // Settles the axis on which the strip is added, so the size of the bubble is the same before
    // and after a flip.
    Direction requested;
    // Settles where the content starts. A bubble below or to the right of the anchor has its arrow
    // first, so the content moves by 12; on the other two sides it starts at 0.
    Direction effective;
    Size bubble;
    Point contentOffset;
  } cases[] = {
      {Direction::bottom, Direction::bottom, {200, 112}, {0, 12}},
      {Direction::bottom, Direction::top, {200, 112}, {0, 0}},
      {Direction::top, Direction::top, {200, 112}, {0, 0}},
      {Direction::top, Direction::bottom, {200, 112}, {0, 12}},
      {Direction::right, Direction::right, {212, 100}, {12, 0}},
      {Direction::right, Direction::left, {212, 100}, {0, 0}},
      {Direction::left, Direction::left, {212, 100}, {0, 0}},
      {Direction::left, Direction::right, {212, 100}, {12, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.requested) + " opening " +
                 ::testing::PrintToString(c.effective));
    const auto layout = popoverBubbleLayout(kContent, c.requested, c.effective);
    EXPECT_EQ(layout.bubbleSize, c.bubble);
    EXPECT_EQ(layout.contentOffset, c.contentOffset);
  }
}

TEST(PdfNavigationPopoverGeometry, PlacementCentresOnTheAnchorOrKeepsTheScreenMargin) {
  struct {
    const char* name;
    Rect anchor;
    Size bubble;
    Direction effective;
    // Below and centred: the anchor's centre is 300 + 20 = 320, less half the bubble gives x 220,
    // and y is the anchor's bottom, 50 + 30 = 80. Near the right edge x is pinned to 800 - 200 -
    // 12 = 588.
    Point expected;
  } cases[] = {
      {"below, centred", {300, 50, 40, 30}, kTallBubble, Direction::bottom, {220, 80}},
      {"above, centred", {300, 400, 40, 30}, kTallBubble, Direction::top, {220, 288}},
      {"below, near the left edge", {8, 50, 40, 30}, kTallBubble, Direction::bottom, {12, 80}},
      {"below, near the right edge", {740, 50, 40, 30}, kTallBubble, Direction::bottom,
       {588, 80}},
      // Exactly half a bubble from the edge is no room either: pinned to that edge's margin.
      {"below, half a bubble from the left edge", {100, 50, 40, 30}, kTallBubble,
       Direction::bottom, {12, 80}},
      {"right, centred", {50, 250, 30, 40}, kWideBubble, Direction::right, {80, 220}},
      {"left, centred", {600, 250, 30, 40}, kWideBubble, Direction::left, {388, 220}},
      {"right, near the top edge", {50, 10, 30, 40}, kWideBubble, Direction::right, {80, 12}},
      {"right, half a bubble from the top edge", {50, 50, 30, 40}, kWideBubble, Direction::right,
       {80, 12}},
      {"left, near the bottom edge", {600, 560, 30, 30}, kWideBubble, Direction::left,
       {388, 488}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The anchor at x 100 shows that pinning starts early: centring on 120 would put the bubble at
    // 20, inside the screen, yet the result is the margin of 12.
    EXPECT_EQ(_calculateOffset(c.anchor, c.bubble, c.effective, kScreen), c.expected);
  }
}

TEST(PdfNavigationPopoverGeometry, ArrowSitsOnTheAnchorCentreAndScalesFromItsTip) {
  struct {
    Direction effective;
    Rect anchor;
    // Where the bubble is painted on screen. The arrow's results are relative to this point.
    Point paintOrigin;
    Size bubble;
    Rect arrow;
    // The arrow's tip, so that the bubble seems to grow out of the anchor.
    Point scaleOrigin;
  } cases[] = {
      {Direction::bottom, {300, 50, 40, 30}, {220, 80}, kTallBubble, {88, 0, 24, 12}, {100, 0}},
      {Direction::top, {300, 400, 40, 30}, {220, 288}, kTallBubble, {88, 100, 24, 12}, {100, 112}},
      {Direction::right, {50, 250, 30, 40}, {80, 220}, kWideBubble, {0, 38, 12, 24}, {0, 50}},
      {Direction::left, {600, 250, 30, 40}, {388, 220}, kWideBubble, {200, 38, 12, 24}, {212, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.effective));
    // For the bubble below, the anchor's centre is 320 - 220 = 100 inside the bubble. The arrow is
    // 24 wide, so it starts at 100 - 12 = 88 and its tip is at (100, 0).
    const auto arrow = popoverArrow(c.effective, c.anchor, c.paintOrigin, kContent, c.bubble);
    EXPECT_EQ(arrow.rect, c.arrow);
    EXPECT_EQ(arrow.scaleOrigin, c.scaleOrigin);
  }
}

// From the anchor to the arrow's tip on screen, as the bubble is laid out and painted.
TEST(PdfNavigationPopoverGeometry, ArrowTipReachesTheAnchorAtTheScreenEdges) {
  struct {
    const char* name;
    Rect anchor;
    Direction effective;
    Point bubbleOrigin;
    Point tipOnScreen;  // the anchor's centre on the edge facing the bubble
  } cases[] = {
      // 40 px above the bottom edge: opens above, the arrow pointing down at the anchor's top.
      {"near the bottom edge", {380, 528, 40, 32}, Direction::top, {300, 416}, {400, 528}},
      // Pushed to the screen margin while the arrow stays on the anchor's centre.
      {"near the left edge", {8, 50, 40, 30}, Direction::bottom, {12, 80}, {28, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every step takes the result of the one before, in the order a real popover needs: the side
    // decides the layout, the layout's size decides the position, and the position decides where
    // the arrow lies.
    const Direction effective =
        _popoverDirection(c.anchor, kTallBubble, Direction::bottom, kScreen);
    ASSERT_EQ(effective, c.effective);
    const auto layout = popoverBubbleLayout(kContent, Direction::bottom, effective);
    // Near the left edge the bubble is pushed to x 12, while the anchor's centre stays at 8 + 20 =
    // 28.
    const Point o = _calculateOffset(c.anchor, layout.bubbleSize, effective, kScreen);
    EXPECT_EQ(o, c.bubbleOrigin);
    const auto arrow = popoverArrow(effective, c.anchor, o, kContent, layout.bubbleSize);
    const Rect content{layout.contentOffset.x, layout.contentOffset.y, kContent.width,
                       kContent.height};
    const auto path = PdfNavigationPopoverPath{effective, arrow.rect, content}.draw();
    // Fatal, because the tip is read from the second command below.
    ASSERT_GE(path.size(), 2u);
    // The path is relative to the bubble, so its origin is added back. For the pushed bubble the
    // tip lies at 28 - 12 = 16 inside it, and 12 + 16 is the anchor's centre again.
    EXPECT_EQ((Point{o.x + path[1].point.x, o.y + path[1].point.y}), c.tipOnScreen);
  }
}

TEST(PdfNavigationPopoverGeometry, OutlineRunsFromTheArrowRoundTheCornersAndCloses) {
  using Command = PdfNavigationPopoverPath::Command;
  struct {
    Direction effective;
    Rect arrow;
    Rect content;
    // The edge stops 8 px short of the corner at 192, and the curve ends 8 px past it at 20, with
    // the corner itself as control point.
    Command start[5];  // the arrow's base and tip, then the first edge and its corner
  } cases[] = {
      {Direction::bottom,
       {88, 0, 24, 12},
       {0, 12, 200, 100},
       {{Kind::moveTo, {88, 12}, {}},
        {Kind::lineTo, {100, 0}, {}},
        {Kind::lineTo, {112, 12}, {}},
        {Kind::lineTo, {192, 12}, {}},
        {Kind::cornerTo, {200, 20}, {200, 12}}}},
      {Direction::top,
       {88, 100, 24, 12},
       {0, 0, 200, 100},
       {{Kind::moveTo, {88, 100}, {}},
        {Kind::lineTo, {100, 112}, {}},
        {Kind::lineTo, {112, 100}, {}},
        {Kind::lineTo, {192, 100}, {}},
        {Kind::cornerTo, {200, 92}, {200, 100}}}},
      {Direction::left,
       {200, 38, 12, 24},
       {0, 0, 200, 100},
       {{Kind::moveTo, {200, 38}, {}},
        {Kind::lineTo, {212, 50}, {}},
        {Kind::lineTo, {200, 62}, {}},
        {Kind::lineTo, {200, 92}, {}},
        {Kind::cornerTo, {192, 100}, {200, 100}}}},
      {Direction::right,
       {0, 38, 12, 24},
       {12, 0, 200, 100},
       {{Kind::moveTo, {12, 38}, {}},
        {Kind::lineTo, {0, 50}, {}},
        {Kind::lineTo, {12, 62}, {}},
        {Kind::lineTo, {12, 92}, {}},
        {Kind::cornerTo, {20, 100}, {12, 100}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.effective));
    const auto path = PdfNavigationPopoverPath{c.effective, c.arrow, c.content}.draw();
    // Three commands for the arrow, an edge and a curve for each of the four corners, and the
    // closing one: 3 + 8 + 1 = 12.
    ASSERT_EQ(path.size(), 12u);
    for (size_t i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(path[i].kind, c.start[i].kind);
      EXPECT_EQ(path[i].point, c.start[i].point);
      // Just the curves have a control point that means something; the other rows leave it empty.
      if (path[i].kind == Kind::cornerTo) {
        EXPECT_EQ(path[i].control, c.start[i].control);
      }
    }
    EXPECT_EQ(path.back().kind, Kind::close);

    // Every corner of the content is rounded exactly once.
    std::vector<Point> corners{{c.content.left(), c.content.top()},
                               {c.content.right(), c.content.top()},
                               {c.content.right(), c.content.bottom()},
                               {c.content.left(), c.content.bottom()}};
    // The corners are matched in any order, because the outline turns clockwise for some sides and
    // the other way for others. After the arrow it reaches the top right corner when the bubble is
    // below, but the bottom right one when it is above.
    for (const auto& command : path) {
      if (command.kind != Kind::cornerTo) continue;
      const auto found = std::find(corners.begin(), corners.end(), command.control);
      // Fatal, because erasing the end iterator is undefined. It also catches a corner rounded
      // twice, since the first match has already been taken out.
      ASSERT_NE(found, corners.end()) << ::testing::PrintToString(command.control);
      corners.erase(found);
    }
    // Anything left here is a corner that the outline never rounded.
    EXPECT_TRUE(corners.empty());
  }
}

TEST(PdfNavigationPopoverGeometry, FollowsTheAnchorUntilItStandsStillForTwoFrames) {
  struct {
    const char* name;
    // The number of still frames yet to be seen, 2 when fresh.
    int counter;
    bool moved;
    int expected;
    bool followsAnother;
  } cases[] = {
      {"first still frame", 2, false, 1, true},
      {"second still frame stops", 1, false, 0, false},
      {"a move resets the count", 1, true, 2, true},
      {"a move while fresh keeps the full count", 2, true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two still frames in a row take the count from 2 to 1 to 0. A move in between sets it back to
    // 2, so a short pause does not end the following.
    const int next = nextFollowFrameCount(c.counter, c.moved);
    EXPECT_EQ(next, c.expected);
    // Asked about the new count, not the old one: at 1 another frame is still needed, at 0 none
    // is.
    EXPECT_EQ(followsAnotherFrame(next), c.followsAnother);
  }
}

}  // namespace
}  // namespace vv
