#pragma once
// A fixed set of worker threads running prioritised, cancellable jobs. GTK- and MuPDF-free.
//
// A job has two parts: `run`, which does the work and reports its own outcome (including a
// cancellation it notices while running), and `drop`, which reports a cancellation of a job that
// never started. Exactly one of them is called, once, on a worker thread (or, for jobs still
// queued when the pool shuts down, on the thread destroying the pool).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "pdf/api/pdf_job.h"

namespace vv {

class JobPool;

// What a running job sees of its own cancellation.
class JobToken {
 public:
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  // While bound, a cancellation also sets `*flag` to 1 (MuPDF's cookie abort flag), so a long
  // render stops early. Unbind before the flag's storage goes away.
  void bindAbortFlag(int* flag);
  void unbindAbortFlag();

 private:
  friend class JobPool;
  void cancel();

  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  int* abortFlag_ = nullptr;
};

class PooledJob : public PdfJobControl, public std::enable_shared_from_this<PooledJob> {
 public:
  using Run = std::function<void(JobToken&)>;
  using Drop = std::function<void()>;

  PooledJob(JobPool* pool, PdfPriority priority, std::uint64_t sequence, Run run, Drop drop)
      : pool_(pool),
        priority_(priority),
        sequence_(sequence),
        run_(std::move(run)),
        drop_(std::move(drop)) {}

  void cancel() override;
  void setPriority(PdfPriority priority) override;

 private:
  friend class JobPool;
  enum class State { queued, running, finished };

  JobPool* pool_;  // handles must not be used once their pool has ended
  // Guarded by the pool's mutex:
  PdfPriority priority_;
  std::uint64_t sequence_;
  State state_ = State::queued;
  Run run_;
  Drop drop_;
  JobToken token_;
};

class JobPool {
 public:
  explicit JobPool(int threadCount);
  // Drops every queued job (their `drop` runs here) and waits for running jobs to finish.
  ~JobPool();

  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  PdfJobHandle submit(PdfPriority priority, PooledJob::Run run, PooledJob::Drop drop);
  int threadCount() const { return static_cast<int>(threads_.size()); }

 private:
  friend class PooledJob;
  struct Order {
    bool operator()(const std::shared_ptr<PooledJob>& a,
                    const std::shared_ptr<PooledJob>& b) const {
      if (a->priority_ != b->priority_) return a->priority_ < b->priority_;
      return a->sequence_ < b->sequence_;
    }
  };

  // A worker's place to sleep: each has its own, so that new work goes to the worker that went
  // idle last, whose caches (and MuPDF glyph cache) are the warmest.
  struct Sleeper {
    std::condition_variable wake;
    bool woken = false;
  };

  void cancel(PooledJob& job);
  void reprioritise(PooledJob& job, PdfPriority priority);
  void workerLoop(int index);
  bool hasWork() const { return stopping_ || !dropped_.empty() || !queue_.empty(); }
  // Under the mutex: the most recently idle worker, marked woken, when the spinning workers are
  // fewer than the jobs waiting; the caller notifies it after unlocking.
  Sleeper* wakeOneLocked();

  std::mutex mutex_;
  std::vector<std::unique_ptr<Sleeper>> sleepers_;
  std::vector<int> idle_;                // sleeping workers, the most recent last
  std::atomic<int> spinning_{0};         // workers polling for work before they sleep
  std::atomic<std::size_t> pending_{0};  // queued and dropped jobs, for the spinners
  std::set<std::shared_ptr<PooledJob>, Order> queue_;
  std::vector<std::shared_ptr<PooledJob>> dropped_;  // cancelled before they ran; reported first
  std::uint64_t nextSequence_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vv
