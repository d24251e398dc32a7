#pragma once
// Small helpers for writing a chain of asynchronous steps where both outcomes of a step lead on.

#include <exception>
#include <functional>

#include "app/platform/async.h"

namespace vv::steps {

// Calls `start`, turning an exception it throws into a failed future.
template <class T, class Fn>
Future<T> attempt(Fn start) {
  try {
    return start();
  } catch (...) {
    return Future<T>::failed(std::current_exception());
  }
}

// Continues `future` with `onValue(value)` or `onError(error)`, each answering the next future. An
// exception thrown by either fails the result.
template <class R, class T>
Future<R> either(const Future<T>& future, std::function<Future<R>(const T&)> onValue,
                 std::function<Future<R>(std::exception_ptr)> onError) {
  Promise<R> promise;
  future.whenDone(
      [promise, onValue = std::move(onValue), onError = std::move(onError)](const Future<T>& done) {
        Future<R> next = done.hasError() ? attempt<R>([&] { return onError(done.error()); })
                                         : attempt<R>([&] { return onValue(done.get()); });
        next.whenDone([promise](const Future<R>& result) {
          if (result.hasError())
            promise.reject(result.error());
          else
            promise.resolve(result.get());
        });
      });
  return promise.future();
}

}  // namespace vv::steps
