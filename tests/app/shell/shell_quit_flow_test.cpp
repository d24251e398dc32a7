// Quitting runs its steps in order, each awaited; a failure prints "Quit flow error: " and skips
// the rest, so the window stays open. Closing the window starts the clean-up without waiting.

#include "app/shell/shell_quit_flow.h"

#include <gtest/gtest.h>

#include "app/services/log/debug_print.h"

namespace vv {
namespace {

// Each step stays pending until the test settles its promise, so the order of steps can be checked
// one at a time. The promises continue the flow inside resolve and reject, which is why no event
// loop is run.
class ShellQuitFlowTest : public ::testing::Test {
 protected:
  ShellQuitFlowTest() {
    // The hook is process-wide and captures this fixture, so the destructor has to remove it
    // before the members are gone.
    setDebugPrint(
        [this](const std::string& message, std::optional<int>) { printed.push_back(message); });
  }
  ~ShellQuitFlowTest() override { setDebugPrint({}); }

  // A step that records its name and completes when the test says so.
  std::function<Future<Unit>()> step(const std::string& name) {
    // The name is copied because the returned function outlives the parameter.
    return [this, name] {
      ran.push_back(name);
      // A new promise replaces any earlier one under that name, so a test may settle a step only
      // after it has started; settling it earlier would be lost.
      promises[name] = Promise<Unit>();
      return promises[name].future();
    };
  }

  // The order here is that of the struct's members, not the running order: the wait for preference
  // writes is listed last but runs second.
  ShellQuitSteps steps() {
    return {step("flush window state"), step("delete archive"), step("close log"),
            step("close window"), step("wait for preference writes")};
  }

  std::vector<std::string> ran;
  std::map<std::string, Promise<Unit>> promises;
  std::vector<std::string> printed;
};

TEST_F(ShellQuitFlowTest, EachStepWaitsForThePreviousOne) {
  auto done = runQuitFlow(steps());
  EXPECT_EQ(ran, std::vector<std::string>{"flush window state"});
  promises["flush window state"].resolve({});
  EXPECT_EQ(ran.back(), "wait for preference writes") << "the flush queued a write of its own";
  promises["wait for preference writes"].resolve({});
  promises["delete archive"].resolve({});
  // Flush, wait, delete and close log have started; the window step still waits for the log.
  EXPECT_EQ(ran.size(), 4u);
  promises["close log"].resolve({});
  EXPECT_EQ(ran.back(), "close window");
  promises["close window"].resolve({});
  EXPECT_TRUE(done.isDone());
  EXPECT_FALSE(done.hasError());
  EXPECT_TRUE(printed.empty());
}

TEST_F(ShellQuitFlowTest, AFailingLogCloseLeavesTheWindowOpen) {
  auto done = runQuitFlow(steps());
  promises["flush window state"].resolve({});
  promises["wait for preference writes"].resolve({});
  promises["delete archive"].resolve({});
  promises["close log"].reject(std::make_exception_ptr(std::runtime_error("disk gone")));
  EXPECT_TRUE(done.isDone());
  // The error is printed and swallowed, so the caller sees a flow that completed normally.
  EXPECT_FALSE(done.hasError());
  EXPECT_EQ(ran, (std::vector<std::string>{"flush window state", "wait for preference writes",
                                           "delete archive", "close log"}));
  EXPECT_EQ(printed, std::vector<std::string>{"Quit flow error: disk gone"});
}

TEST_F(ShellQuitFlowTest, AStepThatThrowsCountsAsAFailure) {
  ShellQuitSteps s = steps();
  // Throws before there is a future at all, unlike the rejected promise in the test above.
  s.deleteLogsArchive = []() -> Future<Unit> { throw std::runtime_error("no temp"); };
  auto done = runQuitFlow(s);
  promises["flush window state"].resolve({});
  promises["wait for preference writes"].resolve({});
  EXPECT_TRUE(done.isDone());
  EXPECT_EQ(printed, std::vector<std::string>{"Quit flow error: no temp"});
  // Only the flush and the wait are recorded: the replaced step does not log its name and nothing
  // after it runs.
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ShellQuitFlowTest, WithoutAWindowStateServiceTheFlushIsSkipped) {
  ShellQuitSteps s = steps();
  s.flushPendingWindowStateSave = nullptr;
  runQuitFlow(s);
  EXPECT_EQ(ran, std::vector<std::string>{"wait for preference writes"});
}

// Two independent chains start at once: flush then preference writes, and delete then close log.
// Settling one does not move the other.
TEST_F(ShellQuitFlowTest, ClosingTheWindowStartsTheCleanUpWithoutClosingAnything) {
  startWindowCloseCleanup(steps());
  EXPECT_EQ(ran, (std::vector<std::string>{"flush window state", "delete archive"}));
  promises["flush window state"].resolve({});
  EXPECT_EQ(ran.back(), "wait for preference writes");
  promises["delete archive"].resolve({});
  EXPECT_EQ(ran.back(), "close log");
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "close window"), 0);
}

}  // namespace
}  // namespace vv
