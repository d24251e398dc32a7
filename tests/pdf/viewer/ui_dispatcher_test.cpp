// Results handed from workers to the UI thread: in order, from the main loop, and within a frame
// that waits a moment for them.

#include "pdf/viewer/render/ui_dispatcher.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vv {
namespace {

using Clock = std::chrono::steady_clock;

void runMainLoopFor(std::chrono::milliseconds duration) {
  const auto until = Clock::now() + duration;
  while (Clock::now() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
  }
}

TEST(UiDispatcher, RunsTasksFromAnyThreadInOrderOnTheMainLoop) {
  UiDispatcher dispatcher;
  std::vector<int> ran;
  std::thread worker([post = dispatcher.poster(), &ran] {
    for (int i = 0; i < 5; ++i) post([&ran, i] { ran.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // not on the worker
  runMainLoopFor(std::chrono::milliseconds(50));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(UiDispatcher, AFrameWaitingForResultsRunsThemAsTheyComeAndStopsWhenDone) {
  UiDispatcher dispatcher;
  std::vector<int> ran;
  dispatcher.poster()([&ran] { ran.push_back(0); });  // already there: runs at once
  std::thread worker([post = dispatcher.poster(), &ran] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    post([&ran] { ran.push_back(1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    post([&ran] { ran.push_back(2); });
  });
  const auto start = Clock::now();
  dispatcher.runPosted(std::chrono::seconds(20), [&ran] { return ran.size() == 3; });
  const auto waited = Clock::now() - start;
  worker.join();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_LT(waited, std::chrono::seconds(10));  // returned when done, not at the budget's end
  runMainLoopFor(std::chrono::milliseconds(30));
  EXPECT_EQ(ran.size(), 3u);  // the main loop does not run them again
}

TEST(UiDispatcher, WhatComesAfterTheBudgetRunsFromTheMainLoop) {
  UiDispatcher dispatcher;
  std::vector<int> ran;
  dispatcher.runPosted(std::chrono::milliseconds(5), [&ran] { return !ran.empty(); });
  EXPECT_TRUE(ran.empty());
  dispatcher.poster()([&ran] { ran.push_back(7); });
  runMainLoopFor(std::chrono::milliseconds(30));
  EXPECT_EQ(ran, (std::vector<int>{7}));
}

TEST(UiDispatcher, DropsTasksOnceClosed) {
  std::vector<int> ran;
  UiDispatcher::Post post;
  {
    UiDispatcher dispatcher;
    post = dispatcher.poster();
    post([&ran] { ran.push_back(1); });  // on its way when the dispatcher closes
  }
  post([&ran] { ran.push_back(2); });  // after it is gone
  runMainLoopFor(std::chrono::milliseconds(30));
  EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace vv
