#pragma once
// Sequencing helpers of the settings controllers (internal).

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "app/platform/async.h"

namespace vv::settings_steps {

// Completes like `write`, after running `then` whatever the outcome.
inline Future<Unit> afterWrite(const Future<Unit>& write, std::function<void()> then) {
  Promise<Unit> promise;
  write.whenDone([promise, then = std::move(then)](const Future<Unit>& done) {
    then();
    if (done.hasError())
      promise.reject(done.error());
    else
      promise.resolve(Unit{});
  });
  return promise.future();
}

struct SequenceRun {
  std::vector<std::function<Future<Unit>()>> steps;
  size_t next = 0;
  std::exception_ptr firstError;
  Promise<Unit> promise;
};

inline void runFrom(const std::shared_ptr<SequenceRun>& run) {
  if (run->next == run->steps.size()) {
    if (run->firstError)
      run->promise.reject(run->firstError);
    else
      run->promise.resolve(Unit{});
    return;
  }
  auto step = run->steps[run->next++];
  step().whenDone([run](const Future<Unit>& done) {
    if (done.hasError() && !run->firstError) run->firstError = done.error();
    runFrom(run);
  });
}

// Runs the steps one after another, each when the previous one has completed, whatever its
// outcome; completes with the first failure, else with success.
inline Future<Unit> inSequence(std::vector<std::function<Future<Unit>()>> steps) {
  auto run = std::make_shared<SequenceRun>();
  run->steps = std::move(steps);
  auto result = run->promise.future();
  runFrom(run);
  return result;
}

}  // namespace vv::settings_steps
