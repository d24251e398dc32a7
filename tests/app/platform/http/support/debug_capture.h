/*
 * Swaps the current debug print function for one that appends each message to a list under a
 * mutex, and puts the previous function back on destruction. Queries work on a copy taken under
 * the lock, so lines may still arrive while a test searches. Nested captures must end in reverse
 * order of creation, since each restores the function it found.
 */
#pragma once
// Collects the lines written through vv::debugPrint while it is alive.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "app/services/log/debug_print.h"

namespace vv::testing {

class DebugCapture {
 public:
  DebugCapture() : previous_(currentDebugPrint()) {
    // The callback holds `this`, so the object must stay where it is; hence no copying.
    setDebugPrint([this](const std::string& message, std::optional<int>) {
      std::lock_guard lock(mutex_);
      lines_.push_back(message);
    });
  }
  ~DebugCapture() { setDebugPrint(previous_); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Lines that start with `prefix`.
  std::vector<std::string> linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    // lines() takes the lock itself, so this method must not hold the non-recursive mutex.
    for (const auto& line : lines()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  bool contains(const std::string& line) const {
    auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  DebugPrintFunction previous_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace vv::testing
