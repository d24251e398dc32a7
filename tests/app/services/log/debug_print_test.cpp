/*
 * Checks that debug prints go to standard error by default, go only to a replacement while one is
 * set, and return to standard error once it is cleared.
 */
#include "app/services/log/debug_print.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(DebugPrint, WritesTheMessageAndALineBreakToStandardErrorUntilReplaced) {
  testing::internal::CaptureStderr();
  // The width of 80 leaves no trace in the output; a replacement does receive it, as 40 below
  // shows.
  debugPrint("[UpdateCheck] no update", 80);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[UpdateCheck] no update\n");

  std::vector<std::pair<std::string, std::optional<int>>> seen;
  setDebugPrint([&](const std::string& m, std::optional<int> w) { seen.emplace_back(m, w); });
  testing::internal::CaptureStderr();
  debugPrint("captured", 40);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "captured");
  EXPECT_EQ(seen[0].second, 40);

  setDebugPrint(nullptr);  // back to the default
  testing::internal::CaptureStderr();
  debugPrint("default again");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "default again\n");
}

}  // namespace
}  // namespace vv
