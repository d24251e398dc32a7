#pragma once
// Processes byte chunks in arrival order on a thread of its own, so that the thread receiving a
// download never waits for the disk or the hash. The queue is bounded: `push` blocks while too
// many bytes wait, which slows the transfer down to what the stage can take.
//
// Owns its thread; the processing function runs only there. A failure of the function is kept and
// rethrown by the next `push` or by `finish`; later chunks are dropped.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vv {

class ChunkPipeline {
 public:
  using Chunk = std::shared_ptr<const std::string>;

  explicit ChunkPipeline(std::function<void(const std::string& chunk)> process,
                         size_t maxQueuedBytes = 8u << 20);
  ~ChunkPipeline();  // cancels
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // Queues `chunk`; blocks while the queue is full. Rethrows an earlier processing failure.
  void push(Chunk chunk);
  // Waits until every queued chunk is processed and ends the thread. Rethrows a failure.
  void finish();
  // Drops what is queued and ends the thread. Never throws.
  void cancel() noexcept;

 private:
  void run();
  void stop(bool dropQueued) noexcept;
  void rethrowFailure();

  std::function<void(const std::string&)> process_;
  const size_t maxQueuedBytes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> queue_;
  size_t queuedBytes_ = 0;
  bool closing_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace vv
