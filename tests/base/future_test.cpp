// The one way futures are chained: a chain over ready futures completes at once, one over a
// pending future waits for it, errors pass through the steps until an error branch turns them
// into a value, `finally` runs whatever the outcome, and `inSequence` runs steps one at a time.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/future.h"

namespace vv {
namespace {

// The step returns a future rather than a plain value, and the chain unwraps it: 40 sent through
// two calls comes out as 42.
Future<int> addOne(const Future<int>& input) {
  return input.chain([](const int& value) { return Future<int>::ready(value + 1); });
}

Future<int> recovered(const Future<int>& input) {
  // Each branch gives a fixed value, 0 for a value and -1 for a std::runtime_error, so the result
  // alone tells which branch ran.
  return input.chain([](const int&) { return Future<int>::ready(0); },
                     [](std::exception_ptr error) {
                       try {
                         // An exception_ptr can't be inspected directly, so it is rethrown to be
                         // caught by type. An error of another type leaves this handler as an
                         // exception.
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
  // No event loop turns between this call and the checks, so the step has to run inside resolve: 1
  // goes through addOne and comes out as 2.
  promise.resolve(1);
  ASSERT_TRUE(result.isDone());
  EXPECT_EQ(stepsRun, 1);
  EXPECT_EQ(result.get(), 2);
}

TEST(FutureChainTest, ErrorsPassThroughStepsAndCanBeRecovered) {
  Promise<int> promise;
  int stepsRun = 0;
  // This chain and the recovering one hang on the same pending future, so one rejection reaches
  // both: the chain without an error branch keeps the error, the other turns it into -1.
  auto passed = promise.future().chain([&](const int& value) {
    ++stepsRun;
    return Future<int>::ready(value);
  });
  auto caught = recovered(promise.future());
  // attempt turns the throw into a failed future, which is why the exception does not end the test
  // here.
  auto thrown = attempt<int>([]() -> Future<int> { throw std::runtime_error("no disk"); });
  promise.reject(std::make_exception_ptr(std::runtime_error("offline")));
  ASSERT_TRUE(passed.hasError());
  EXPECT_EQ(stepsRun, 0);
  EXPECT_THROW(passed.get(), std::runtime_error);
  EXPECT_EQ(caught.get(), -1);
  EXPECT_EQ(recovered(thrown).get(), -1);
}

TEST(FutureChainTest, AStepThatThrowsFailsTheChain) {
  // The return type has to be written out, because a body that only throws would be deduced as
  // returning void.
  auto result = Future<int>::ready(1).chain([](const int&) -> Future<int> {
    throw std::runtime_error("disk full");
  });
  ASSERT_TRUE(result.hasError());
  EXPECT_THROW(result.get(), std::runtime_error);
}

TEST(FutureChainTest, FinallyRunsForBothOutcomesAndKeepsThem) {
  for (const bool fails : {false, true}) {
    Promise<int> promise;
    int ran = 0;
    auto result = promise.future().finally([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    if (fails)
      promise.reject(std::make_exception_ptr(std::runtime_error("offline")));
    else
      promise.resolve(7);
    EXPECT_EQ(ran, 1) << fails;
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.hasError(), fails);
    if (!fails) {
      EXPECT_EQ(result.get(), 7);
    }
  }
}

TEST(FutureChainTest, InSequenceRunsEachStepAfterThePreviousAndReportsTheFirstFailure) {
  std::vector<std::string> log;
  Promise<Unit> first;
  auto step = [&](std::string name, Future<Unit> outcome) {
    // The name and outcome are copied because the step runs after the parameters of this helper
    // are gone; the log is shared by reference.
    return [&log, name, outcome] {
      log.push_back(name);
      return outcome;
    };
  };
  // The second step fails with a runtime_error and the third throws a logic_error. The different
  // types let the last check on the result tell which failure was kept.
  auto done = inSequence({
      step("first", first.future()),
      step("second", Future<Unit>::failed(std::make_exception_ptr(std::runtime_error("one")))),
      [&]() -> Future<Unit> {
        log.push_back("third");
        throw std::logic_error("two");
      },
      step("fourth", readyUnit()),
  });
  // The first step's future is still pending, so no later step may have started.
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  first.resolve(Unit{});
  // A failed or throwing step does not stop the ones after it; the error is only reported once the
  // fourth has run.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  ASSERT_TRUE(done.hasError());
  EXPECT_THROW(done.get(), std::runtime_error);
  EXPECT_FALSE(inSequence({}).hasError());
}

}  // namespace
}  // namespace vv
