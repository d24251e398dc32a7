#include "app/platform/serial_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "app/platform/uncaught_errors.h"

namespace vv {

struct SerialQueue::State {
  std::mutex mutex;
  std::condition_variable idle;
  std::deque<std::function<void()>> jobs;
  bool draining = false;  // a worker is working through `jobs`

  // Runs on one worker at a time; shares ownership so that it may outlive the queue object.
  static void drain(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    while (!state->jobs.empty()) {
      auto job = std::move(state->jobs.front());
      state->jobs.pop_front();
      lock.unlock();
      try {
        job();
      } catch (...) {
        reportUncaughtError(std::current_exception());
      }
      job = nullptr;  // release captures before reporting idle
      lock.lock();
    }
    state->draining = false;
    state->idle.notify_all();
  }
};

SerialQueue::SerialQueue() : state_(std::make_shared<State>()) {}

SerialQueue::~SerialQueue() {
  waitIdle();
}

void SerialQueue::submit(std::function<void()> job) {
  std::lock_guard lock(state_->mutex);
  state_->jobs.push_back(std::move(job));
  if (state_->draining) return;
  state_->draining = true;
  runOnWorker([state = state_] { State::drain(state); });
}

void SerialQueue::waitIdle() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [this] { return !state_->draining && state_->jobs.empty(); });
}

}  // namespace vv
