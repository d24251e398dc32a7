#include "pdf/engine/job_pool.h"

#include <chrono>
#include <utility>

namespace vv {

void JobToken::bindAbortFlag(int* flag) {
  std::lock_guard lock(mutex_);
  abortFlag_ = flag;
  if (cancelled()) *abortFlag_ = 1;
}

void JobToken::unbindAbortFlag() {
  std::lock_guard lock(mutex_);
  abortFlag_ = nullptr;
}

void JobToken::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_.store(true, std::memory_order_relaxed);
  // MuPDF polls this plain int while it renders; a racy write is how its cookie is meant to be
  // used.
  if (abortFlag_) *static_cast<volatile int*>(abortFlag_) = 1;
}

void PooledJob::cancel() {
  pool_->cancel(*this);
}

void PooledJob::setPriority(PdfPriority priority) {
  pool_->reprioritise(*this, priority);
}

namespace {

// How long a worker that ran out of work keeps looking for more before it sleeps: requests that
// follow one another closely (a view's tiles, a caller waiting for each result) then reach a
// running worker instead of waking a sleeping one, which costs more than the wait.
constexpr auto kSpinBeforeSleeping = std::chrono::microseconds(50);

}  // namespace

JobPool::JobPool(int threadCount) {
  if (threadCount < 1) threadCount = 1;
  threads_.reserve(threadCount);
  for (int i = 0; i < threadCount; ++i) sleepers_.push_back(std::make_unique<Sleeper>());
  for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this, i] { workerLoop(i); });
}

JobPool::Sleeper* JobPool::wakeOneLocked() {
  // Spinning workers take as many jobs as there are of them; a sleeper is woken for the rest.
  const auto spinners = static_cast<std::size_t>(spinning_.load(std::memory_order_acquire));
  if (idle_.empty() || pending_.load(std::memory_order_acquire) <= spinners) return nullptr;
  Sleeper* sleeper = sleepers_[idle_.back()].get();
  idle_.pop_back();
  sleeper->woken = true;
  return sleeper;
}

JobPool::~JobPool() {
  std::vector<std::shared_ptr<PooledJob>> leftovers;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    leftovers.assign(dropped_.begin(), dropped_.end());
    leftovers.insert(leftovers.end(), queue_.begin(), queue_.end());
    dropped_.clear();
    queue_.clear();
    for (auto& job : leftovers) job->state_ = PooledJob::State::finished;
    pending_.store(0);
    for (auto& sleeper : sleepers_) sleeper->woken = true;
    idle_.clear();
  }
  for (auto& sleeper : sleepers_) sleeper->wake.notify_one();
  for (auto& thread : threads_) thread.join();
  for (auto& job : leftovers) {
    auto drop = std::exchange(job->drop_, nullptr);
    job->run_ = nullptr;
    if (drop) drop();
  }
}

PdfJobHandle JobPool::submit(PdfPriority priority, PooledJob::Run run, PooledJob::Drop drop) {
  std::shared_ptr<PooledJob> job;
  bool rejected = false;
  Sleeper* woken = nullptr;
  {
    std::lock_guard lock(mutex_);
    job = std::make_shared<PooledJob>(this, priority, nextSequence_++, std::move(run),
                                      std::move(drop));
    if (stopping_) {
      job->state_ = PooledJob::State::finished;
      rejected = true;
    } else {
      queue_.insert(job);
      pending_.fetch_add(1, std::memory_order_release);
      woken = wakeOneLocked();
    }
  }
  if (rejected) {
    if (job->drop_) job->drop_();
    job->drop_ = nullptr;
    job->run_ = nullptr;
    return PdfJobHandle(job);
  }
  if (woken) woken->wake.notify_one();
  return PdfJobHandle(job);
}

void JobPool::cancel(PooledJob& job) {
  std::unique_lock lock(mutex_);
  switch (job.state_) {
    case PooledJob::State::queued: {
      auto self = job.shared_from_this();
      queue_.erase(self);
      job.state_ = PooledJob::State::finished;
      job.token_.cancel();
      dropped_.push_back(std::move(self));  // was counted in pending_ while queued
      Sleeper* woken = wakeOneLocked();
      lock.unlock();
      if (woken) woken->wake.notify_one();
      break;
    }
    case PooledJob::State::running:
      job.token_.cancel();
      break;
    case PooledJob::State::finished:
      break;
  }
}

void JobPool::reprioritise(PooledJob& job, PdfPriority priority) {
  std::lock_guard lock(mutex_);
  if (job.state_ != PooledJob::State::queued || job.priority_ == priority) return;
  auto self = job.shared_from_this();
  queue_.erase(self);
  job.priority_ = priority;
  queue_.insert(std::move(self));
}

void JobPool::workerLoop(int index) {
  Sleeper& sleeper = *sleepers_[index];
  for (;;) {
    // Out of work: look for more a little while before sleeping.
    if (pending_.load(std::memory_order_acquire) == 0) {
      spinning_.fetch_add(1, std::memory_order_acq_rel);
      const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleeping;
      while (pending_.load(std::memory_order_acquire) == 0 &&
             std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 16; ++i) __builtin_ia32_pause();
      }
      // Before the locked check below: a submit that sees no spinner wakes a sleeper.
      spinning_.fetch_sub(1, std::memory_order_acq_rel);
    }
    std::shared_ptr<PooledJob> job;
    bool dropped = false;
    {
      std::unique_lock lock(mutex_);
      while (!hasWork()) {
        sleeper.woken = false;
        idle_.push_back(index);
        sleeper.wake.wait(lock, [&] { return sleeper.woken; });
      }
      if (stopping_) return;
      pending_.fetch_sub(1, std::memory_order_acq_rel);
      if (!dropped_.empty()) {
        job = std::move(dropped_.front());
        dropped_.erase(dropped_.begin());
        dropped = true;
      } else {
        job = *queue_.begin();
        queue_.erase(queue_.begin());
        job->state_ = PooledJob::State::running;
      }
    }
    // The callbacks are released as soon as they ran so that whatever they captured goes too.
    if (dropped) {
      auto drop = std::exchange(job->drop_, nullptr);
      job->run_ = nullptr;
      if (drop) drop();
      continue;
    }
    auto run = std::exchange(job->run_, nullptr);
    job->drop_ = nullptr;
    run(job->token_);
    std::lock_guard lock(mutex_);
    job->state_ = PooledJob::State::finished;
  }
}

}  // namespace vv
