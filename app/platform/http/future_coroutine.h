#pragma once
// Lets the network services write their multi-step operations as coroutines over `vv::Future`:
// a function returning `Future<T>` may `co_await` other futures and `co_return` its value. The
// coroutine resumes wherever the awaited future completes, which is always the UI thread, so the
// code between two awaits runs there too. An exception escaping the body rejects the future.
//
// Coroutine parameters are taken by value: a reference would dangle across the first suspension.
// `co_await` is not allowed inside a catch handler; keep the error and act on it after the block.
//
// Only named futures can be awaited (`auto f = work(); auto v = co_await f;`). GCC 12 destroys
// temporaries of a co_await full-expression twice when the coroutine suspends in it (a lambda
// capturing a string is enough to corrupt the heap), so the awaiter holds no owning object and
// awaiting a temporary future does not compile.

#include <coroutine>
#include <exception>
#include <utility>

#include "base/future.h"

namespace vv {

template <class T>
struct FutureAwaiter {
  Future<T>* future;  // the awaited local, alive in the coroutine frame

  bool await_ready() const noexcept { return future->isDone(); }
  void await_suspend(std::coroutine_handle<> handle) const {
    future->whenDone([handle](const Future<T>&) { handle.resume(); });
  }
  T await_resume() const { return future->get(); }
};

template <class T>
FutureAwaiter<T> operator co_await(Future<T>& future) {
  return FutureAwaiter<T>{&future};
}

namespace detail {
template <class T>
struct FuturePromiseType {
  Promise<T> promise;

  Future<T> get_return_object() const { return promise.future(); }
  std::suspend_never initial_suspend() const noexcept { return {}; }
  std::suspend_never final_suspend() const noexcept { return {}; }
  void return_value(T value) const { promise.resolve(std::move(value)); }
  void unhandled_exception() const { promise.reject(std::current_exception()); }
};
}  // namespace detail

}  // namespace vv

template <class T, class... Args>
struct std::coroutine_traits<vv::Future<T>, Args...> {
  using promise_type = vv::detail::FuturePromiseType<T>;
};
