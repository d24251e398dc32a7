#include "pdf/engine/job_pool.h"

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

JobPool::JobPool(int threadCount) {
  if (threadCount < 1) threadCount = 1;
  threads_.reserve(threadCount);
  for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this] { workerLoop(); });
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
  }
  wake_.notify_all();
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
  {
    std::lock_guard lock(mutex_);
    job = std::make_shared<PooledJob>(this, priority, nextSequence_++, std::move(run),
                                      std::move(drop));
    if (stopping_) {
      job->state_ = PooledJob::State::finished;
      rejected = true;
    } else {
      queue_.insert(job);
    }
  }
  if (rejected) {
    if (job->drop_) job->drop_();
    job->drop_ = nullptr;
    job->run_ = nullptr;
    return PdfJobHandle(job);
  }
  wake_.notify_one();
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
      dropped_.push_back(std::move(self));
      lock.unlock();
      wake_.notify_one();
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

void JobPool::workerLoop() {
  for (;;) {
    std::shared_ptr<PooledJob> job;
    bool dropped = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !dropped_.empty() || !queue_.empty(); });
      if (stopping_) return;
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
