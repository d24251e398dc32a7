#pragma once
// Blocking work off the UI thread: run a function on a worker thread and complete a Future with
// its result on the UI thread (through the scheduler).

#include <exception>
#include <functional>
#include <type_traits>

#include "app/platform/async.h"
#include "app/platform/scheduler.h"

namespace vv {

// Runs `job` on a detached pool thread. Safe to call from any thread.
void runOnWorker(std::function<void()> job);

// Runs `work` on a worker and resolves the returned future with its result on the UI thread.
// An exception thrown by `work` rejects the future.
template <class Fn>
auto runInBackground(Fn work, Scheduler& scheduler = Scheduler::instance()) {
  using R = std::invoke_result_t<Fn>;
  using V = std::conditional_t<std::is_void_v<R>, Unit, R>;
  Promise<V> promise;
  auto future = promise.future();
  runOnWorker([promise, work = std::move(work), &scheduler]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        scheduler.post([promise] { promise.resolve(Unit{}); });
      } else {
        auto value = std::make_shared<V>(work());
        scheduler.post([promise, value] { promise.resolve(std::move(*value)); });
      }
    } catch (...) {
      auto error = std::current_exception();
      scheduler.post([promise, error] { promise.reject(error); });
    }
  });
  return future;
}

}  // namespace vv
