#pragma once
// Toolkit warnings come in bursts: a layout fault warns at every frame, each with a long stack
// trace, and a minute of that pushes the entries a support request needs out of the capped log.
// The first of a kind is logged whole; its repeats are counted and summed up in one short line at
// most once a period.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vv {

class RepeatedMessages {
 public:
  using Clock = std::chrono::steady_clock;

  struct Verdict {
    enum Kind { logWhole, logSummary, stayQuiet } kind = logWhole;
    int64_t repeats = 0;  // for logSummary: how many came since the last line of this message
  };

  explicit RepeatedMessages(std::chrono::seconds period = std::chrono::seconds(60),
                            size_t remembered = 64)
      : period_(period), remembered_(remembered) {}

  // What to do with `message`, seen at `now`. Any thread.
  Verdict admit(const std::string& message, Clock::time_point now);

  // "<message> (repeated <n> times)".
  static std::string summary(const std::string& message, int64_t repeats);

 private:
  struct Seen {
    Clock::time_point lastLine;
    int64_t unreported = 0;
  };
  const std::chrono::seconds period_;
  const size_t remembered_;
  std::mutex mutex_;
  std::map<std::string, Seen> seen_;
  std::deque<std::string> order_;  // oldest first, for forgetting
};

}  // namespace vv
