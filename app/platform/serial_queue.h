#pragma once
// A strictly ordered queue of blocking jobs on the worker pool: each job starts only after the one
// before it has finished, so file writes through one queue never interleave.

#include <functional>
#include <memory>

#include "app/platform/background.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class SerialQueue {
 public:
  SerialQueue();
  // Waits until every job queued so far has run (jobs do not need the UI thread to finish).
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  // Queues `job` behind all earlier ones. Any thread. An exception escaping `job` goes to the
  // uncaught-error hook; later jobs still run.
  void submit(std::function<void()> job);

  // Queues `work` and completes the returned future with its result on the UI thread.
  template <class Fn>
  auto run(Fn work, Scheduler& scheduler = Scheduler::instance()) {
    return runSubmitted([this](std::function<void()> job) { submit(std::move(job)); },
                        std::move(work), scheduler);
  }

  // Blocks until the queue is empty and no job runs.
  void waitIdle();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vv
