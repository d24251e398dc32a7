#pragma once
// The one completion mechanism of the program: a single-threaded future.
//
// A `Future<T>` is completed exactly once, with a value or an error, on the UI thread (work done on
// a worker reaches the UI thread through `Scheduler::post` first). Continuations registered with
// `then` run synchronously at completion, or at once when the future is already complete.
// `Future<void>` is spelled `Future<Unit>`.
//
// Steps are chained one way: `chain` hands the value to the next step (with an optional error
// branch), `finally` runs a step whatever the outcome, and `inSequence` runs steps one after
// another. A step that throws fails the chain.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace vv {

struct Unit {
  bool operator==(const Unit&) const = default;
};

template <class T>
class Future;

template <class T>
class Promise;

namespace detail {
template <class T>
struct FutureState {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
  std::vector<std::function<void(const FutureState&)>> waiters;

  void complete() {
    done = true;
    auto pending = std::move(waiters);
    waiters.clear();
    for (auto& waiter : pending) waiter(*this);
  }
};
}  // namespace detail

template <class T>
class Future {
 public:
  using ValueType = T;

  Future() : state_(std::make_shared<detail::FutureState<T>>()) {}

  static Future ready(T value) {
    Future f;
    f.state_->value = std::move(value);
    f.state_->done = true;
    return f;
  }
  static Future failed(std::exception_ptr error) {
    Future f;
    f.state_->error = error;
    f.state_->done = true;
    return f;
  }

  bool isDone() const { return state_->done; }
  bool hasError() const { return state_->done && state_->error != nullptr; }
  // Only valid once done; rethrows the error.
  const T& get() const {
    if (!state_->done) throw std::logic_error("Future::get before completion");
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }
  std::exception_ptr error() const { return state_->error; }

  // Called with the value, or `onError` with the error (errors are otherwise dropped).
  void then(std::function<void(const T&)> onValue,
            std::function<void(std::exception_ptr)> onError = {}) const {
    whenDone([onValue = std::move(onValue), onError = std::move(onError)](const Future& f) {
      if (f.state_->error) {
        if (onError) onError(f.state_->error);
      } else if (onValue) {
        onValue(*f.state_->value);
      }
    });
  }

  // Called with the completed future, whatever the outcome.
  void whenDone(std::function<void(const Future&)> callback) const {
    auto self = *this;
    if (state_->done) {
      callback(self);
      return;
    }
    state_->waiters.push_back(
        [self, callback = std::move(callback)](const detail::FutureState<T>&) { callback(self); });
  }

  // Chains a further step: `fn(value)` returns a Future<U>; errors pass through.
  template <class Fn>
  auto chain(Fn fn) const -> decltype(fn(std::declval<const T&>())) {
    using Next = decltype(fn(std::declval<const T&>()));
    return chain(std::move(fn), [](std::exception_ptr error) { return Next::failed(error); });
  }

  // Chains a step for either outcome: `onValue(value)` or `onError(error)`, each answering the
  // next future.
  template <class Fn, class OnError>
  auto chain(Fn onValue, OnError onError) const -> decltype(onValue(std::declval<const T&>())) {
    using Next = decltype(onValue(std::declval<const T&>()));
    Promise<typename Next::ValueType> promise;
    auto result = promise.future();
    whenDone([promise, onValue = std::move(onValue),
              onError = std::move(onError)](const Future& f) mutable {
      Next next;
      try {
        next = f.state_->error ? onError(f.state_->error) : onValue(*f.state_->value);
      } catch (...) {
        promise.reject(std::current_exception());
        return;
      }
      next.whenDone([promise](const Next& n) {
        if (n.hasError())
          promise.reject(n.error());
        else
          promise.resolve(n.get());
      });
    });
    return result;
  }

  // Runs `fn` once this future is done, whatever the outcome, then completes like this future.
  Future finally(std::function<void()> fn) const {
    Promise<T> promise;
    auto result = promise.future();
    whenDone([promise, fn = std::move(fn)](const Future& f) {
      fn();
      if (f.hasError())
        promise.reject(f.error());
      else
        promise.resolve(*f.state_->value);
    });
    return result;
  }

 private:
  friend class Promise<T>;
  std::shared_ptr<detail::FutureState<T>> state_;
};

template <class T>
class Promise {
 public:
  Promise() = default;
  Future<T> future() const { return future_; }
  bool isDone() const { return future_.state_->done; }
  // Completing twice is ignored.
  void resolve(T value) const {
    if (future_.state_->done) return;
    future_.state_->value = std::move(value);
    future_.state_->complete();
  }
  void reject(std::exception_ptr error) const {
    if (future_.state_->done) return;
    future_.state_->error = error;
    future_.state_->complete();
  }

 private:
  Future<T> future_;
};

inline Future<Unit> readyUnit() {
  return Future<Unit>::ready(Unit{});
}

// Calls `start`, turning an exception it throws into a failed future.
template <class T, class Fn>
Future<T> attempt(Fn start) {
  try {
    return start();
  } catch (...) {
    return Future<T>::failed(std::current_exception());
  }
}

namespace detail {
struct SequenceRun {
  std::vector<std::function<Future<Unit>()>> steps;
  size_t next = 0;
  std::exception_ptr firstError;
  Promise<Unit> promise;
};

inline void runSequenceFrom(const std::shared_ptr<SequenceRun>& run) {
  if (run->next == run->steps.size()) {
    if (run->firstError)
      run->promise.reject(run->firstError);
    else
      run->promise.resolve(Unit{});
    return;
  }
  attempt<Unit>(run->steps[run->next++]).whenDone([run](const Future<Unit>& done) {
    if (done.hasError() && !run->firstError) run->firstError = done.error();
    runSequenceFrom(run);
  });
}
}  // namespace detail

// Runs the steps one after another, each when the previous one has completed, whatever its
// outcome; completes with the first failure, else with success.
inline Future<Unit> inSequence(std::vector<std::function<Future<Unit>()>> steps) {
  auto run = std::make_shared<detail::SequenceRun>();
  run->steps = std::move(steps);
  auto result = run->promise.future();
  detail::runSequenceFrom(run);
  return result;
}

// Completes when all futures are done: with the first error (in list order), else with Unit.
template <class T>
Future<Unit> whenAll(std::vector<Future<T>> futures) {
  Promise<Unit> promise;
  auto remaining = std::make_shared<size_t>(futures.size());
  if (futures.empty()) {
    promise.resolve(Unit{});
    return promise.future();
  }
  for (auto& f : futures) {
    f.whenDone([promise, remaining, futures](const Future<T>&) {
      if (--*remaining != 0) return;
      for (const auto& g : futures) {
        if (g.hasError()) {
          promise.reject(g.error());
          return;
        }
      }
      promise.resolve(Unit{});
    });
  }
  return promise.future();
}

}  // namespace vv
