/*
 * Turns closures into one-shot GLib main-loop sources. Each closure travels in a heap-allocated
 * GlibTask that belongs to its source: runGlibTask runs it and asks for removal, and GLib then
 * calls destroyGlibTask to free it. A timer's task also shares a flag with its TimerHandle.
 */
#include "app/platform/glib_scheduler.h"

#include <glib.h>

#include <algorithm>
#include <stdexcept>

#include "app/platform/uncaught_errors.h"

namespace vv {

namespace {
struct GlibTask {
  std::function<void()> task;
  std::shared_ptr<bool> cancelled;
};

gboolean runGlibTask(gpointer data) {
  auto* t = static_cast<GlibTask*>(data);
  // Tasks from post() carry a null flag and cannot be cancelled; a timer's flag is set before its
  // task runs, so it already reads true inside the task.
  if (!t->cancelled || !*t->cancelled) {
    if (t->cancelled) *t->cancelled = true;
    // An exception from a posted task must not unwind through the GLib main loop.
    try {
      t->task();
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
  return G_SOURCE_REMOVE;
}

void destroyGlibTask(gpointer data) {
  delete static_cast<GlibTask*>(data);
}
}  // namespace

GlibScheduler::GlibScheduler() = default;

void GlibScheduler::post(std::function<void()> task) {
  // g_idle_add attaches to the global default context and is thread-safe.
  g_idle_add_full(G_PRIORITY_DEFAULT, runGlibTask, new GlibTask{std::move(task), nullptr},
                  destroyGlibTask);
}

TimerHandle GlibScheduler::postDelayed(Millis delay, std::function<void()> task) {
  auto cancelled = std::make_shared<bool>(false);
  // The clamp precedes the unsigned cast: -5 ms becomes 0 instead of wrapping to some 49 days.
  auto ms = static_cast<guint>(std::max<int64_t>(0, delay.count()));
  g_timeout_add_full(G_PRIORITY_DEFAULT, ms, runGlibTask, new GlibTask{std::move(task), cancelled},
                     destroyGlibTask);
  return TimerHandle(cancelled);
}

Millis GlibScheduler::now() const {
  return std::chrono::duration_cast<Millis>(std::chrono::microseconds(g_get_monotonic_time()));
}

}  // namespace vv
