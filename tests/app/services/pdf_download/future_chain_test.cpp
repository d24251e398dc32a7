// The chaining the download and update services are written in: a chain over ready futures
// completes at once, one over a pending future waits for it, and errors pass through the steps
// until an error branch turns them into a value.

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/future.h"

namespace vv {
namespace {

Future<int> addOne(const Future<int>& input) {
  return input.chain([](const int& value) { return Future<int>::ready(value + 1); });
}

Future<int> recovered(const Future<int>& input) {
  return input.chain([](const int&) { return Future<int>::ready(0); },
                     [](std::exception_ptr error) {
                       try {
                         std::rethrow_exception(error);
                       } catch (const std::runtime_error&) {
                         return Future<int>::ready(-1);
                       }
                     });
}

TEST(FutureChainTest, ReadyFuturesRunThrough) {
  auto result = addOne(addOne(Future<int>::ready(40)));
  ASSERT_TRUE(result.isDone());
  EXPECT_EQ(result.get(), 42);
}

TEST(FutureChainTest, APendingFutureHoldsTheChainUntilItCompletes) {
  Promise<int> promise;
  int stepsRun = 0;
  auto result = promise.future().chain([&](const int& value) {
    ++stepsRun;
    return addOne(Future<int>::ready(value));
  });
  EXPECT_FALSE(result.isDone());
  EXPECT_EQ(stepsRun, 0);
  promise.resolve(1);
  ASSERT_TRUE(result.isDone());
  EXPECT_EQ(stepsRun, 1);
  EXPECT_EQ(result.get(), 2);
}

TEST(FutureChainTest, ErrorsPassThroughStepsAndCanBeRecovered) {
  Promise<int> promise;
  int stepsRun = 0;
  auto passed = promise.future().chain([&](const int& value) {
    ++stepsRun;
    return Future<int>::ready(value);
  });
  auto caught = recovered(promise.future());
  auto thrown = attempt<int>([]() -> Future<int> { throw std::runtime_error("no disk"); });
  promise.reject(std::make_exception_ptr(std::runtime_error("offline")));
  ASSERT_TRUE(passed.hasError());
  EXPECT_EQ(stepsRun, 0);
  EXPECT_THROW(passed.get(), std::runtime_error);
  EXPECT_EQ(caught.get(), -1);
  EXPECT_EQ(recovered(thrown).get(), -1);
}

}  // namespace
}  // namespace vv
