#pragma once
// Blocking work off the UI thread: run a function on a worker thread and complete a Future with
// its result on the UI thread (through the scheduler).

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "app/platform/uncaught_errors.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

// Runs `job` on a detached pool thread. Safe to call from any thread. An exception escaping
// `job` goes to the uncaught-error hook.
void runOnWorker(std::function<void()> job);

namespace detail {
// Runs `work` here (on a worker) and completes `promise` with its outcome on the UI thread. A
// continuation that throws while the promise completes goes to the uncaught-error hook.
template <class Fn, class V>
void runAndComplete(Fn& work, const Promise<V>& promise, Scheduler& scheduler) {
  using R = std::invoke_result_t<Fn>;
  auto settle = [](auto complete) {
    try {
      complete();
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  };
  try {
    if constexpr (std::is_void_v<R>) {
      work();
      scheduler.post([promise, settle] { settle([&] { promise.resolve(Unit{}); }); });
    } else {
      auto value = std::make_shared<V>(work());
      scheduler.post(
          [promise, value, settle] { settle([&] { promise.resolve(std::move(*value)); }); });
    }
  } catch (...) {
    auto error = std::current_exception();
    scheduler.post([promise, error, settle] { settle([&] { promise.reject(error); }); });
  }
}

template <class Fn>
using BackgroundValue =
    std::conditional_t<std::is_void_v<std::invoke_result_t<Fn>>, Unit, std::invoke_result_t<Fn>>;
}  // namespace detail

// Hands `work` to `submit` (which runs it on some worker) and resolves the returned future with
// its result on the UI thread. An exception thrown by `work` rejects the future.
template <class Submit, class Fn>
auto runSubmitted(Submit&& submit, Fn work, Scheduler& scheduler) {
  using V = detail::BackgroundValue<Fn>;
  Promise<V> promise;
  auto future = promise.future();
  submit([promise, work = std::move(work), &scheduler]() mutable {
    detail::runAndComplete(work, promise, scheduler);
  });
  return future;
}

// Runs `work` on a worker and resolves the returned future with its result on the UI thread.
// An exception thrown by `work` rejects the future.
template <class Fn>
auto runInBackground(Fn work, Scheduler& scheduler = Scheduler::instance()) {
  return runSubmitted(runOnWorker, std::move(work), scheduler);
}

}  // namespace vv
