/*
 * Runs the processing function on one worker fed by a byte-bounded queue. Producer and worker
 * share the queue, its byte count, the closing flag and the failure under one mutex, and one
 * condition variable wakes both sides.
 */
#include "app/services/pdf_download/chunk_pipeline.h"

namespace vv {

ChunkPipeline::ChunkPipeline(std::function<void(const std::string&)> process, size_t maxQueuedBytes)
    : process_(std::move(process)), maxQueuedBytes_(maxQueuedBytes), thread_([this] { run(); }) {}

ChunkPipeline::~ChunkPipeline() {
  cancel();
}

void ChunkPipeline::push(Chunk chunk) {
  std::unique_lock lock(mutex_);
  // The test ignores the new chunk's size, so a chunk larger than the whole limit still enters
  // instead of blocking forever.
  changed_.wait(lock, [&] { return failure_ || queuedBytes_ < maxQueuedBytes_; });
  if (failure_) std::rethrow_exception(failure_);
  queuedBytes_ += chunk->size();
  queue_.push_back(std::move(chunk));
  changed_.notify_all();
}

void ChunkPipeline::finish() {
  stop(/*dropQueued=*/false);
  rethrowFailure();
}

void ChunkPipeline::cancel() noexcept {
  stop(/*dropQueued=*/true);
}

void ChunkPipeline::stop(bool dropQueued) noexcept {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    if (dropQueued) {
      queue_.clear();
      queuedBytes_ = 0;
    }
  }
  changed_.notify_all();
  // The destructor stops again after `finish`; the joinable test makes that second call harmless.
  if (thread_.joinable()) thread_.join();
}

void ChunkPipeline::rethrowFailure() {
  std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

void ChunkPipeline::run() {
  for (;;) {
    Chunk chunk;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;  // closing and drained
      // The chunk stays queued while processed, so its bytes still count against the limit.
      chunk = queue_.front();
    }
    bool failed = false;
    try {
      process_(*chunk);
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      failed = true;
    }
    {
      std::lock_guard lock(mutex_);
      // `cancel` may have emptied the queue and zeroed the count during processing.
      if (!queue_.empty()) {
        queuedBytes_ -= queue_.front()->size();
        queue_.pop_front();
      }
      if (failed) {
        queue_.clear();
        queuedBytes_ = 0;
      }
    }
    changed_.notify_all();
  }
}

}  // namespace vv
