#pragma once
// A byte budget for page images that several viewers share: each viewer reserves the bytes of an
// image before keeping it and releases them when it drops the image. Thread-safe.

#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace vv {

class PdfImageCacheBudget {
 public:
  // Throws std::invalid_argument naming "maximumBytes" when it is negative.
  explicit PdfImageCacheBudget(int64_t maximumBytes) : maximumBytes_(maximumBytes) {
    if (maximumBytes < 0) {
      throw std::invalid_argument("Invalid argument (maximumBytes): Must not be negative.");
    }
  }
  PdfImageCacheBudget(const PdfImageCacheBudget&) = delete;
  PdfImageCacheBudget& operator=(const PdfImageCacheBudget&) = delete;

  int64_t maximumBytes() const { return maximumBytes_; }
  int64_t usedBytes() const {
    std::lock_guard lock(mutex_);
    return usedBytes_;
  }
  // Accounts `bytes` when they fit within the maximum; false (nothing accounted) otherwise.
  bool tryReserve(int64_t bytes) {
    std::lock_guard lock(mutex_);
    if (bytes < 0 || usedBytes_ + bytes > maximumBytes_) return false;
    usedBytes_ += bytes;
    return true;
  }
  // Gives back bytes reserved earlier.
  void release(int64_t bytes) {
    std::lock_guard lock(mutex_);
    usedBytes_ = bytes >= usedBytes_ ? 0 : usedBytes_ - bytes;
  }

 private:
  const int64_t maximumBytes_;
  mutable std::mutex mutex_;
  int64_t usedBytes_ = 0;
};

}  // namespace vv
