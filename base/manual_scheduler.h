#pragma once
// Virtual time for tests and benchmarks.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "base/scheduler.h"

namespace vv {

// Virtual time for tests. Tasks posted from worker threads are queued under a lock and run by
// `runPending`, `advance` or `runUntil` on the test's thread.
class ManualScheduler final : public Scheduler {
 public:
  void post(std::function<void()> task) override;
  TimerHandle postDelayed(Millis delay, std::function<void()> task) override;
  Millis now() const override { return now_; }

  // Runs every posted task, including ones posted while running. Returns how many ran.
  int runPending();
  // Moves the clock forward, running timers in due order (and posted tasks in between).
  void advance(Millis by);
  // Waits in real time (for worker threads) until `done()` holds, running posted tasks as they
  // arrive. Virtual time does not move. Returns false when `timeout` passes first.
  bool runUntil(const std::function<bool()>& done, Millis timeout = Millis(10000));
  size_t pendingTimers() const;

 private:
  struct Timer {
    Millis due;
    uint64_t order;
    std::function<void()> task;
    std::shared_ptr<bool> cancelled;
  };
  Millis now_{0};
  uint64_t order_ = 0;
  std::vector<Timer> timers_;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace vv
