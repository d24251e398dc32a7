#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/platform/background.h"
#include "base/future.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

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
