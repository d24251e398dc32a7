/*
 * Two schedulers share one interface: one hands tasks to the GLib main loop, the other keeps its
 * own task queue and timer list and moves its clock by hand. In both, a delayed task and its
 * handle share one flag that turns true on cancel or just before the task runs. A scheduler must
 * be set with setInstance before instance() is called. In the manual one the mutex guards the
 * posted queue alone, so timers and clock belong to a single thread.
 */
#include "app/platform/scheduler.h"

#include <glib.h>

#include <algorithm>
#include <stdexcept>

#include "app/platform/uncaught_errors.h"

namespace vv {

namespace {
Scheduler* g_instance = nullptr;

struct GlibTask {
  std::function<void()> task;
  // Null for posted tasks, which have no handle and cannot be cancelled.
  std::shared_ptr<bool> cancelled;
};

gboolean runGlibTask(gpointer data) {
  auto* t = static_cast<GlibTask*>(data);
  if (!t->cancelled || !*t->cancelled) {
    // Set before the task runs, so the handle already reads inactive inside it and the task can
    // arm a new timer.
    if (t->cancelled) *t->cancelled = true;
    // An exception from a posted task must not unwind through the GLib main loop.
    try {
      t->task();
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
  // Removing the source makes GLib call destroyGlibTask, the one place the task is freed. A
  // cancelled timer keeps its captures until it comes due.
  return G_SOURCE_REMOVE;
}

void destroyGlibTask(gpointer data) {
  delete static_cast<GlibTask*>(data);
}
}  // namespace

Scheduler& Scheduler::instance() {
  if (!g_instance) throw std::logic_error("Scheduler::instance() used before a scheduler was set");
  return *g_instance;
}

// The pointer is not owned: the scheduler must outlive its use, and null makes instance() throw
// again.
void Scheduler::setInstance(Scheduler* scheduler) {
  g_instance = scheduler;
}

GlibScheduler::GlibScheduler() = default;

void GlibScheduler::post(std::function<void()> task) {
  // g_idle_add attaches to the global default context and is thread-safe.
  g_idle_add_full(G_PRIORITY_DEFAULT, runGlibTask, new GlibTask{std::move(task), nullptr},
                  destroyGlibTask);
}

TimerHandle GlibScheduler::postDelayed(Millis delay, std::function<void()> task) {
  auto cancelled = std::make_shared<bool>(false);
  auto ms = static_cast<guint>(std::max<int64_t>(0, delay.count()));
  g_timeout_add_full(G_PRIORITY_DEFAULT, ms, runGlibTask, new GlibTask{std::move(task), cancelled},
                     destroyGlibTask);
  return TimerHandle(cancelled);
}

Millis GlibScheduler::now() const {
  return std::chrono::duration_cast<Millis>(std::chrono::microseconds(g_get_monotonic_time()));
}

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
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Called with the mutex released, because the task may itself call post.
    task();
    ++ran;
  }
  return ran;
}

void ManualScheduler::advance(Millis by) {
  const Millis target = now_ + by;
  runPending();
  // The scan restarts after each timer, since a task may add or cancel timers. With the clock at
  // 0, a task that re-arms itself every 10 ms runs three times in advance(30): at 10, 20 and 30.
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (*it->cancelled) continue;
      if (it->due > target) continue;
      if (next == timers_.end() || it->due < next->due ||
          (it->due == next->due && it->order < next->order))
        next = it;
    }
    if (next == timers_.end()) break;
    // Moved out and erased first, as the task may grow timers_ and invalidate the iterator.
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
    // Wakes for a posted task or the deadline, so done() is not polled: a change made without a
    // post is noticed at the timeout.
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
