// A burst of one toolkit warning becomes its first report plus a count at most once a period.

#include "app/services/log/repeated_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace vv {
namespace {

using Verdict = RepeatedMessages::Verdict;
using std::chrono::seconds;

// Times are passed in, so minutes of repeats are checked without waiting.
TEST(RepeatedMessagesTest, FirstWholeThenQuietThenOneSummaryPerPeriod) {
  RepeatedMessages gate(seconds(60), 8);
  const auto t0 = RepeatedMessages::Clock::time_point{};
  struct Step {
    const char* message;
    int at;  // seconds
    Verdict::Kind kind;
    int64_t repeats;
  };
  // A summary counts the repeats since the last written report, including the one that triggers
  // it: A at 1, 59 and 60 gives 3, then 61 and 200 gives 2. Each message has its own period, so B
  // at 200 counts only itself.
  const Step steps[] = {
      {"A", 0, Verdict::logWhole, 0},     {"A", 1, Verdict::stayQuiet, 0},
      {"B", 2, Verdict::logWhole, 0},     {"A", 59, Verdict::stayQuiet, 0},
      {"A", 60, Verdict::logSummary, 3},  {"A", 61, Verdict::stayQuiet, 0},
      {"A", 200, Verdict::logSummary, 2}, {"B", 200, Verdict::logSummary, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.message) + " at " + std::to_string(step.at));
    const Verdict verdict = gate.admit(step.message, t0 + seconds(step.at));
    EXPECT_EQ(verdict.kind, step.kind);
    EXPECT_EQ(verdict.repeats, step.repeats);
  }
  EXPECT_EQ(RepeatedMessages::summary("Gtk-WARNING **: x", 3),
            "Gtk-WARNING **: x (repeated 3 times)");
  EXPECT_EQ(RepeatedMessages::summary("m", 1), "m (repeated 1 time)");
}

TEST(RepeatedMessagesTest, OnlyTheNewestKindsAreRemembered) {
  // Room for two kinds, and all calls share one instant, so only forgetting can make A whole
  // again.
  RepeatedMessages gate(seconds(60), 2);
  const auto t0 = RepeatedMessages::Clock::time_point{};
  EXPECT_EQ(gate.admit("A", t0).kind, Verdict::logWhole);
  EXPECT_EQ(gate.admit("B", t0).kind, Verdict::logWhole);
  EXPECT_EQ(gate.admit("C", t0).kind, Verdict::logWhole);  // A is forgotten
  EXPECT_EQ(gate.admit("A", t0).kind, Verdict::logWhole);
  // A's return pushed out B, the oldest by then, so C is still known.
  EXPECT_EQ(gate.admit("C", t0).kind, Verdict::stayQuiet);
}

}  // namespace
}  // namespace vv
