#pragma once
// Time and the UI thread's queue. Application state is touched only on the UI thread; workers hand
// results back through `post`, which is safe from any thread. The program uses the GLib main loop;
// tests use `ManualScheduler`, whose clock moves only when told to.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vv {

using Millis = std::chrono::milliseconds;

// A cancellable delayed task. Copies share the same task; destroying a handle does not cancel.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
  void cancel() {
    if (cancelled_) *cancelled_ = true;
  }
  // True while the task is scheduled and neither cancelled nor run.
  bool isActive() const { return cancelled_ && !*cancelled_; }

 private:
  std::shared_ptr<bool> cancelled_;  // set when cancelled or run
};

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Runs `task` soon on the UI thread. Safe to call from any thread.
  virtual void post(std::function<void()> task) = 0;
  // Runs `task` on the UI thread after `delay`. UI thread only.
  virtual TimerHandle postDelayed(Millis delay, std::function<void()> task) = 0;
  // Monotonic time since an arbitrary origin.
  virtual Millis now() const = 0;

  // The scheduler of the running program (set once at start-up, or by a test).
  static Scheduler& instance();
  static void setInstance(Scheduler* scheduler);
};

// Runs on the GLib main context that is the thread-default one at construction.
class GlibScheduler final : public Scheduler {
 public:
  GlibScheduler();
  void post(std::function<void()> task) override;
  TimerHandle postDelayed(Millis delay, std::function<void()> task) override;
  Millis now() const override;
};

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
