// Coroutines over vv::Future: values, errors and suspension until a pending future completes.

#include "app/platform/http/future_coroutine.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vv {
namespace {

// Has no handler of its own, so an error in `input` leaves through co_await and ends up in the
// returned future.
Future<int> addOne(Future<int> input) {
  const int value = co_await input;
  co_return value + 1;
}

// Notes the error inside the handler and returns after it, because co_await is not allowed in a
// catch block and the result is shared by both paths: -1 after an error, 0 otherwise.
Future<int> catchAndRecover(Future<int> input) {
  bool failed = false;
  try {
    co_await input;
  } catch (const std::runtime_error&) {
    failed = true;
  }
  co_return failed ? -1 : 0;
}

TEST(FutureCoroutineTest, ReadyFuturesRunThrough) {
  // Nothing is pending, so the coroutine runs to its end within the call and the result is there
  // on return.
  auto result = addOne(Future<int>::ready(41));
  ASSERT_TRUE(result.isDone());
  EXPECT_EQ(result.get(), 42);
}

TEST(FutureCoroutineTest, APendingFutureSuspendsUntilItCompletes) {
  Promise<int> promise;
  auto result = addOne(promise.future());
  EXPECT_FALSE(result.isDone());
  // Resolving resumes the waiting coroutine within this call; no scheduler is pumped before the
  // result is checked.
  promise.resolve(1);
  ASSERT_TRUE(result.isDone());
  EXPECT_EQ(result.get(), 2);
}

TEST(FutureCoroutineTest, ErrorsPropagateAndCanBeCaught) {
  Promise<int> promise;
  auto passed = addOne(promise.future());
  // A second coroutine waits on the same promise, so a single rejection has to reach both.
  auto caught = catchAndRecover(promise.future());
  promise.reject(std::make_exception_ptr(std::runtime_error("offline")));
  ASSERT_TRUE(passed.hasError());
  EXPECT_THROW(passed.get(), std::runtime_error);
  EXPECT_EQ(caught.get(), -1);
}

}  // namespace
}  // namespace vv
