/*
 * Queues tasks from any thread and runs them on the thread whose main context was taken at
 * construction. A post adds to the queue and attaches a main-loop source unless one is already
 * marked as scheduled; drain then takes the whole queue at once. The queue and both flags are
 * guarded by the mutex, which is not held while a task runs.
 */
#include "pdf/viewer/render/ui_dispatcher.h"

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace vv {

struct UiDispatcher::Core : std::enable_shared_from_this<UiDispatcher::Core> {
  GMainContext* context;
  std::mutex mutex;
  std::condition_variable posted;  // for a frame waiting in runPosted
  std::deque<std::function<void()>> queue;
  bool scheduled = false;
  bool open = true;

  Core() : context(g_main_context_ref_thread_default()) {}
  ~Core() { g_main_context_unref(context); }

  void post(std::function<void()> task) {
    {
      std::lock_guard lock(mutex);
      if (!open) return;
      queue.push_back(std::move(task));
      posted.notify_all();
      if (scheduled) return;
      scheduled = true;
    }
    GSource* source = g_idle_source_new();
    // Results come before redraws so that a frame shows what has arrived.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    // The source owns a strong reference of its own, so the core outlives the dispatcher until
    // GLib destroys the source and runs the deleter.
    auto* self = new std::shared_ptr<Core>(shared_from_this());
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          (*static_cast<std::shared_ptr<Core>*>(data))->drain();
          return G_SOURCE_REMOVE;
        },
        self, [](gpointer data) { delete static_cast<std::shared_ptr<Core>*>(data); });
    g_source_attach(source, context);
    g_source_unref(source);
  }

  void drain() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex);
      // Cleared before the tasks run, so that a task posted from now on schedules a new source.
      scheduled = false;
      if (!open) return;
      tasks.swap(queue);
    }
    for (auto& task : tasks) {
      {
        // An earlier task may have closed the dispatcher, so this is asked again before each one.
        std::lock_guard lock(mutex);
        if (!open) return;
      }
      task();
    }
  }
};

UiDispatcher::UiDispatcher() : core_(std::make_shared<Core>()) {}

UiDispatcher::~UiDispatcher() {
  // Declared outside the lock's scope, so the dropped tasks and whatever they captured are
  // destroyed after the mutex is released.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(core_->mutex);
    core_->open = false;
    dropped.swap(core_->queue);
  }
}

void UiDispatcher::runPosted(std::chrono::microseconds budget, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  for (;;) {
    // An idle source may still be on its way for these tasks; it then finds the queue empty.
    core_->drain();
    if (done()) return;
    std::unique_lock lock(core_->mutex);
    if (!core_->open) return;
    // The queue is checked before sleeping, so a task posted since the drain above is not missed.
    if (!core_->posted.wait_until(lock, deadline, [this] { return !core_->queue.empty(); })) return;
  }
}

UiDispatcher::Post UiDispatcher::poster() const {
  std::weak_ptr<Core> weak = core_;
  return [weak](std::function<void()> task) {
    if (auto core = weak.lock()) core->post(std::move(task));
  };
}

}  // namespace vv
