#include "app/platform/uncaught_errors.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include "app/platform/background.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/serial_queue.h"
#include "base/error_text.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

// Collects what reaches the uncaught-error hook (from any thread).
class UncaughtErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = setUncaughtErrorHandler([this](std::exception_ptr error) {
      std::lock_guard lock(mutex_);
      seen_.push_back(errorText(error));
      return true;
    });
  }
  void TearDown() override { setUncaughtErrorHandler(previous_); }
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  UncaughtErrorHandler previous_;
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

TEST_F(UncaughtErrorsTest, ThrowingGlibTaskGoesToTheHandlerAndTheLoopGoesOn) {
  GlibScheduler scheduler;
  bool later = false;
  scheduler.post([] { throw std::runtime_error("posted task failed"); });
  scheduler.post([&] { later = true; });
  for (int i = 0; i < 1000 && !later; ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_TRUE(later);
  EXPECT_EQ(seen(), std::vector<std::string>{"posted task failed"});
}

TEST_F(UncaughtErrorsTest, ThrowingContinuationOfBackgroundWorkGoesToTheHandler) {
  ManualScheduler scheduler;
  auto future = runInBackground([] { return 1; }, scheduler);
  future.then([](const int&) { throw std::runtime_error("continuation failed"); });
  ASSERT_TRUE(scheduler.runUntil([&] { return future.isDone(); }));
  EXPECT_EQ(seen(), std::vector<std::string>{"continuation failed"});
}

TEST_F(UncaughtErrorsTest, ThrowingWorkerJobGoesToTheHandlerAndLaterJobsStillRun) {
  ManualScheduler scheduler;
  SerialQueue queue;
  std::atomic<bool> ranAfter{false};
  runOnWorker([] { throw std::runtime_error("worker job failed"); });
  queue.submit([] { throw std::logic_error("queued job failed"); });
  queue.submit([&] { ranAfter = true; });
  queue.waitIdle();
  EXPECT_TRUE(ranAfter);
  ASSERT_TRUE(scheduler.runUntil([&] { return seen().size() == 2; }));
  auto errors = seen();
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors, (std::vector<std::string>{"queued job failed", "worker job failed"}));
}

TEST_F(UncaughtErrorsTest, UnhandledErrorIsReportedOnStandardError) {
  setUncaughtErrorHandler([](std::exception_ptr) { return false; });
  testing::internal::CaptureStderr();
  reportUncaughtError(std::make_exception_ptr(std::runtime_error("nobody took it")));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unhandled error: nobody took it\n");
}

TEST(SerialQueue, RunsJobsStrictlyInOrderAndCompletesOnTheUiThread) {
  ManualScheduler scheduler;
  SerialQueue queue;
  std::vector<int> order;  // touched by one job at a time only
  std::vector<Future<Unit>> done;
  for (int i = 0; i < 50; ++i)
    done.push_back(queue.run([&order, i] { order.push_back(i); }, scheduler));
  auto all = whenAll(done);
  ASSERT_TRUE(scheduler.runUntil([&] { return all.isDone(); }));
  std::vector<int> expected(50);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace vv
