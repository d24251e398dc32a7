#include "app/platform/background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vv {

namespace {
// A small pool that grows to a few threads; blocking network or file jobs may each hold one.
class WorkerPool {
 public:
  void submit(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    queue_.push_back(std::move(job));
    if (queue_.size() > static_cast<size_t>(idle_)) {
      std::thread([this] { loop(); }).detach();
    }
    lock.unlock();
    ready_.notify_one();
  }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      ready_.wait(lock, [this] { return !queue_.empty(); });
      --idle_;
      auto job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      try {
        job();
      } catch (...) {
        reportUncaughtError(std::current_exception());
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  int idle_ = 0;
};

WorkerPool& pool() {
  static auto* p = new WorkerPool();  // lives until the process ends; workers are detached
  return *p;
}
}  // namespace

void runOnWorker(std::function<void()> job) {
  pool().submit(std::move(job));
}

}  // namespace vv
