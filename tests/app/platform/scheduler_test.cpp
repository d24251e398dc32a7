#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/platform/background.h"
#include "base/future.h"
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

TEST(ManualScheduler, RunUntilDeliversWorkerResultsOnTheCallingThread) {
  ManualScheduler s;
  const auto testThread = std::this_thread::get_id();
  std::thread::id resolvedOn;
  auto future = runInBackground([] { return 42; }, s);
  future.then([&](const int&) { resolvedOn = std::this_thread::get_id(); });
  ASSERT_TRUE(s.runUntil([&] { return future.isDone(); }));
  EXPECT_EQ(future.get(), 42);
  EXPECT_EQ(resolvedOn, testThread);
}

TEST(Future, ErrorsPassThroughChainsAndWhenAll) {
  ManualScheduler s;
  auto failing = runInBackground([]() -> int { throw std::runtime_error("boom"); }, s);
  auto chained = failing.chain([](const int& v) { return Future<int>::ready(v + 1); });
  ASSERT_TRUE(s.runUntil([&] { return chained.isDone(); }));
  EXPECT_THROW(chained.get(), std::runtime_error);

  Promise<int> a, b;
  auto all = whenAll(std::vector<Future<int>>{a.future(), b.future()});
  a.resolve(1);
  EXPECT_FALSE(all.isDone());
  b.reject(std::make_exception_ptr(std::runtime_error("b")));
  ASSERT_TRUE(all.isDone());
  EXPECT_TRUE(all.hasError());
}

TEST(Background, ManyBlockingJobsDoNotStarveEachOther) {
  ManualScheduler s;
  std::atomic<int> waiting{0};
  std::atomic<bool> release{false};
  std::vector<Future<Unit>> jobs;
  for (int i = 0; i < 4; ++i) {
    jobs.push_back(runInBackground(
        [&] {
          ++waiting;
          while (!release) std::this_thread::yield();
        },
        s));
  }
  // All four must be running at once: none waits behind another blocked job.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (waiting < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(waiting, 4);
  release = true;
  auto all = whenAll(jobs);
  EXPECT_TRUE(s.runUntil([&] { return all.isDone(); }));
}

}  // namespace
}  // namespace vv
