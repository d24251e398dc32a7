// Virtual time: timers run in due order, including ones a timer adds, and cancelled ones never.

#include <gtest/gtest.h>

#include <vector>

#include "base/manual_scheduler.h"

namespace vv {
namespace {

TEST(ManualScheduler, TimersRunInDueOrderAndCancelledOnesNever) {
  ManualScheduler s;
  std::vector<int> order;
  s.postDelayed(Millis(300), [&] { order.push_back(3); });
  auto cancelled = s.postDelayed(Millis(100), [&] { order.push_back(99); });
  s.postDelayed(Millis(100), [&] { order.push_back(1); });
  s.postDelayed(Millis(200), [&] {
    order.push_back(2);
    s.postDelayed(Millis(50), [&] { order.push_back(25); });  // due at 250
  });
  cancelled.cancel();
  EXPECT_FALSE(cancelled.isActive());
  s.advance(Millis(299));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 25}));
  EXPECT_EQ(s.now(), Millis(299));
  s.advance(Millis(1));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 25, 3}));
  EXPECT_EQ(s.pendingTimers(), 0u);
}

}  // namespace
}  // namespace vv
