#pragma once
// Time and the UI thread's queue. Application state is touched only on the UI thread; workers hand
// results back through `post`, which is safe from any thread. The program runs on the GLib main
// loop (`GlibScheduler`); tests use `ManualScheduler`, whose clock moves only when told to.

#include <chrono>
#include <functional>
#include <memory>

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

}  // namespace vv
