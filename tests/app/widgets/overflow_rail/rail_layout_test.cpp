/*
 * Checks the height arithmetic of a rail that folds destinations that do not fit behind a More
 * entry, along with its slot sizes and selection rules. A table of cases feeds one parameterised
 * test, which compares four results of the computed layout and takes its test names from the
 * table. The other tests call the metrics and selection functions directly with literal numbers.
 * No state is shared, so the tests can run in any order.
 */
#include "app/widgets/overflow_rail/rail_layout.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

struct LayoutCase {
  const char* name;
  std::vector<bool> startsGroup;
  RailInsets insets;
  // Three slots need 60 + 3 * 44 = 192. Just under that, More takes a slot of its own: 104 + 44 =
  // 148 still fits and 192 does not, so one destination stays visible.
  double maxHeight;
  RailLayout expected;
};

// Slot 44: the rail reserves 8 + 8 + 44 = 60 plus the insets.
const LayoutCase kLayoutCases[] = {
    {"all fit", {false, false, false}, {}, 192, {3, false, 140, 60}},
    {"total over by less than the tolerance fits", {false, false, false}, {}, 192 - 5e-11,
     {3, false, 140, 60}},
    {"total over by more than the tolerance overflows", {false, false, false}, {}, 192 - 1e-9,
     {1, true, 52, 104}},
    {"room only for More", {false, false, false}, {}, 104, {0, true, 8, 104}},
    {"below the minimum height", {false, false, false}, {}, 50, {0, true, 8, 104}},
    {"group gaps, none for the first", {true, false, true, false}, {}, 252, {4, false, 200, 60}},
    {"a gap that leaves no room for More stops the walk", {false, false, true, false}, {}, 210,
     {2, true, 96, 104}},
    {"insets count as reserved", {false, false}, {24, 10}, 94 + 88, {2, false, 120, 94}},
    {"insets with overflow", {false, false, false}, {24, 10}, 94 + 131, {1, true, 76, 138}},
    {"no destinations", {}, {}, 100, {0, false, 8, 60}},
};

class RailLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(RailLayoutTest, Computes) {
  const LayoutCase& c = GetParam();
  const RailLayout layout = RailLayout::compute(c.startsGroup, RailMetrics{}, c.insets, c.maxHeight);
  EXPECT_EQ(layout.visibleCount, c.expected.visibleCount);
  EXPECT_EQ(layout.hasOverflow, c.expected.hasOverflow);
  EXPECT_DOUBLE_EQ(layout.menuTop, c.expected.menuTop);
  EXPECT_DOUBLE_EQ(layout.minimumHeight, c.expected.minimumHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, RailLayoutTest, testing::ValuesIn(kLayoutCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must still differ from each other after the replacement.
                           for (char& ch : name) {
                             // The cast matters because std::isalnum is undefined for a negative
                             // char.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(RailMetricsTest, ExtendedWidthGrowsOnlyForLabelsWiderThan256Less89) {
  EXPECT_DOUBLE_EQ(RailMetrics::of(167, 16, true).extendedWidth, 256);
  EXPECT_DOUBLE_EQ(RailMetrics::of(168, 16, true).extendedWidth, 257);
  // The label alone needs 168 + 89 = 257, but the larger width passed as the last argument wins.
  EXPECT_DOUBLE_EQ(RailMetrics::of(168, 16, true, 72.0, 300.0).extendedWidth, 300);
  EXPECT_DOUBLE_EQ(RailMetrics::of(10, 16, false, 72.0).collapsedWidth, 72);
}

TEST(RailMetricsTest, TallLabelRaisesTheSlotOnlyWhileExtended) {
  EXPECT_DOUBLE_EQ(RailMetrics::of(50, 60, true).destinationHeight, 60);
  EXPECT_DOUBLE_EQ(RailMetrics::of(50, 60, false).destinationHeight, 44);
  EXPECT_DOUBLE_EQ(RailMetrics::of(50, 20, true).destinationHeight, 44);
}

TEST(RailSelectionTest, HighlightsMoreForAHiddenSelectionAndNothingOutOfRange) {
  struct Case {
    std::optional<int> selected;
    std::optional<int> expected;
  };
  for (const Case& c : {Case{std::nullopt, std::nullopt}, Case{-1, std::nullopt},
                        Case{10, std::nullopt}, Case{3, 3}, Case{5, 5}, Case{7, 5}}) {
    // With 10 destinations and 5 visible, index 5 is More's own place, so a hidden selection such
    // as 7 maps to 5.
    EXPECT_EQ(railSelectedIndex(c.selected, 10, 5), c.expected)
        << "selected " << c.selected.value_or(-99);
  }
}

TEST(RailSelectionTest, MenuFocusGoesToTheSelectedHiddenEntryElseTheFirstHidden) {
  EXPECT_EQ(menuFocusTarget(std::nullopt, 5), 5);
  EXPECT_EQ(menuFocusTarget(7, 5), 7);
  // Entry 2 is visible in the rail and so is not in the menu; focus falls back to 5, the first
  // hidden one.
  EXPECT_EQ(menuFocusTarget(2, 5), 5);
  EXPECT_EQ(menuFocusTarget(-1, 0), 0);
}

}  // namespace
}  // namespace vv
