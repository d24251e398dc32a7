#pragma once
// Recycles the pixel buffers of rendered images. A render on a worker thread would otherwise take
// fresh memory for every tile, and the allocator hands large blocks back to the system when the
// viewer drops them, so the next tile pays page faults to get them again. Tiles come in a few
// sizes, so a released buffer is kept (up to a byte limit) for the next request of its size.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace vv {

class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
 public:
  static std::shared_ptr<PixelBufferPool> create(std::size_t keptBytes) {
    return std::shared_ptr<PixelBufferPool>(new PixelBufferPool(keptBytes));
  }

  // A buffer of exactly `bytes` bytes (contents undefined). When its last owner lets go, it
  // returns to the pool, or is freed if the pool is full or gone.
  std::shared_ptr<std::uint8_t[]> acquire(std::size_t bytes);

  std::size_t keptBytes() const;

  ~PixelBufferPool();

 private:
  explicit PixelBufferPool(std::size_t limit) : limit_(limit) {}
  void release(std::uint8_t* buffer, std::size_t bytes);

  mutable std::mutex mutex_;
  const std::size_t limit_;
  std::size_t kept_ = 0;
  std::multimap<std::size_t, std::uint8_t*> free_;  // by size
};

}  // namespace vv
