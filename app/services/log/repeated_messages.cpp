/*
 * Decides for each message text whether to log it whole, count it silently or sum it up, using a
 * mutex-guarded table of recent texts.
 */
#include "app/services/log/repeated_messages.h"

namespace vv {

RepeatedMessages::Verdict RepeatedMessages::admit(const std::string& message,
                                                  Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto found = seen_.find(message);
  if (found == seen_.end()) {
    // Repeats do not refresh a text's place; once forgotten, it is logged whole again.
    if (order_.size() == remembered_) {
      seen_.erase(order_.front());
      order_.pop_front();
    }
    seen_.emplace(message, Seen{now, 0});
    order_.push_back(message);
    return {Verdict::logWhole, 0};
  }
  Seen& entry = found->second;
  ++entry.unreported;
  // With 60 seconds, repeats at 10, 20 and 61 seconds give quiet, quiet, then a summary of 3.
  if (now - entry.lastLine < period_) return {Verdict::stayQuiet, 0};
  const int64_t repeats = entry.unreported;
  entry.unreported = 0;
  entry.lastLine = now;
  return {Verdict::logSummary, repeats};
}

std::string RepeatedMessages::summary(const std::string& message, int64_t repeats) {
  return message + " (repeated " + std::to_string(repeats) + (repeats == 1 ? " time)" : " times)");
}

}  // namespace vv
