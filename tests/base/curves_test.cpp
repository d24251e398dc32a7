// The ease-in-out curve: its ends, its symmetric middle, and its rise.

#include "base/curves.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(EaseInOut, RunsFromZeroToOneSymmetricallyAndOnlyUp) {
  EXPECT_DOUBLE_EQ(easeInOut(0), 0);
  EXPECT_DOUBLE_EQ(easeInOut(1), 1);
  EXPECT_DOUBLE_EQ(easeInOut(-2), 0);
  EXPECT_DOUBLE_EQ(easeInOut(3), 1);
  EXPECT_DOUBLE_EQ(easeInOut(0.5), 0.5);
  double previous = 0;
  for (int i = 1; i < 100; ++i) {
    const double t = i / 100.0;
    const double eased = easeInOut(t);
    EXPECT_GE(eased, previous) << t;
    EXPECT_NEAR(eased + easeInOut(1 - t), 1, 0.005) << t;
    previous = eased;
  }
  // Slow at the ends.
  EXPECT_LT(easeInOut(0.1), 0.05);
  EXPECT_GT(easeInOut(0.9), 0.95);
}

}  // namespace
}  // namespace vv
