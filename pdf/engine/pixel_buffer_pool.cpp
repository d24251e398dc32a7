#include "pdf/engine/pixel_buffer_pool.h"

namespace vv {

std::shared_ptr<std::uint8_t[]> PixelBufferPool::acquire(std::size_t bytes) {
  std::uint8_t* buffer = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto it = free_.find(bytes);
    if (it != free_.end()) {
      buffer = it->second;
      free_.erase(it);
      kept_ -= bytes;
    }
  }
  if (!buffer) buffer = new std::uint8_t[bytes];
  std::weak_ptr<PixelBufferPool> pool = weak_from_this();
  return std::shared_ptr<std::uint8_t[]>(buffer, [pool, bytes](std::uint8_t* released) {
    if (auto alive = pool.lock()) {
      alive->release(released, bytes);
    } else {
      delete[] released;
    }
  });
}

PixelBufferPool::~PixelBufferPool() {
  for (auto& entry : free_) delete[] entry.second;
}

void PixelBufferPool::release(std::uint8_t* buffer, std::size_t bytes) {
  std::vector<std::uint8_t*> evicted;
  {
    std::lock_guard lock(mutex_);
    if (bytes > limit_) {
      evicted.push_back(buffer);
    } else {
      // Room is made by dropping kept buffers: the one just released is the likeliest to be asked
      // for again, since tile sizes follow the current zoom.
      while (kept_ + bytes > limit_) {
        auto oldest = free_.begin();
        kept_ -= oldest->first;
        evicted.push_back(oldest->second);
        free_.erase(oldest);
      }
      free_.emplace(bytes, buffer);
      kept_ += bytes;
    }
  }
  for (std::uint8_t* old : evicted) delete[] old;
}

std::size_t PixelBufferPool::keptBytes() const {
  std::lock_guard lock(mutex_);
  return kept_;
}

}  // namespace vv
