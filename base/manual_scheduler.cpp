/*
 * Runs posted tasks and timers on the calling thread against a clock that only `advance` moves.
 * The mutex guards the posted queue alone; timers and the clock are used without it, so they
 * belong to one thread.
 */
#include "base/manual_scheduler.h"

#include <algorithm>

namespace vv {

void ManualScheduler::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  posted_.notify_all();
}

TimerHandle ManualScheduler::postDelayed(Millis delay, std::function<void()> task) {
  auto cancelled = std::make_shared<bool>(false);
  timers_.push_back(Timer{now_ + std::max(delay, Millis(0)), order_++, std::move(task), cancelled});
  return TimerHandle(cancelled);
}

int ManualScheduler::runPending() {
  int ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) break;
      // Taken out under the lock but run after its release, because a task that posts locks the
      // same mutex.
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
    ++ran;
  }
  return ran;
}

void ManualScheduler::advance(Millis by) {
  const Millis target = now_ + by;
  runPending();
  for (;;) {
    // Searched afresh each round, since a task may add or cancel timers. In `advance(100)`, a
    // timer due at 30 that schedules another 50 later sees that one run at 80 in the same call.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (*it->cancelled) continue;
      if (it->due > target) continue;
      if (next == timers_.end() || it->due < next->due ||
          (it->due == next->due && it->order < next->order))
        next = it;
    }
    if (next == timers_.end()) break;
    // Moved out before running, as a task calling `postDelayed` may reallocate `timers_`.
    Timer timer = std::move(*next);
    timers_.erase(next);
    now_ = std::max(now_, timer.due);
    *timer.cancelled = true;
    timer.task();
    runPending();
  }
  std::erase_if(timers_, [](const Timer& t) { return *t.cancelled; });
  now_ = target;
  runPending();
}

bool ManualScheduler::runUntil(const std::function<bool()>& done, Millis timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    runPending();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    if (!posted_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
      lock.unlock();
      runPending();
      return done();
    }
  }
}

size_t ManualScheduler::pendingTimers() const {
  return std::count_if(timers_.begin(), timers_.end(),
                       [](const Timer& t) { return !*t.cancelled; });
}

}  // namespace vv
