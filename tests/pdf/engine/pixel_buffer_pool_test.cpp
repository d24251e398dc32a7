/*
 * Checks that PixelBufferPool keeps released buffers for later requests of the same size, within a
 * byte limit, and that a buffer stays usable after the pool is gone. Buffers go back when their
 * handle leaves scope, hence the inner blocks.
 */
#include "pdf/engine/pixel_buffer_pool.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(PixelBufferPoolTest, ReleasedBufferServesTheNextRequestOfItsSize) {
  auto pool = PixelBufferPool::create(1000);
  std::uint8_t* first = nullptr;
  {
    auto buffer = pool->acquire(400);
    first = buffer.get();
  }
  EXPECT_EQ(pool->keptBytes(), 400u);
  auto other = pool->acquire(300);
  EXPECT_NE(other.get(), first);
  auto again = pool->acquire(400);
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(pool->keptBytes(), 0u);
}

TEST(PixelBufferPoolTest, KeepsNoMoreThanItsLimit) {
  auto pool = PixelBufferPool::create(1000);
  {
    auto a = pool->acquire(400);
    auto b = pool->acquire(400);
    auto c = pool->acquire(400);
    auto huge = pool->acquire(5000);
  }
  EXPECT_LE(pool->keptBytes(), 1000u);
  // Two buffers of 400 fit in 1000, a third would make 1200, and the one of 5000 exceeds the limit
  // by itself.
  EXPECT_EQ(pool->keptBytes(), 800u);
}

TEST(PixelBufferPoolTest, BufferMayOutliveThePool) {
  auto pool = PixelBufferPool::create(1000);
  auto buffer = pool->acquire(64);
  buffer[63] = 7;
  pool.reset();
  EXPECT_EQ(buffer[63], 7);
  buffer.reset();  // freed, not returned: nothing left to return to
}

}  // namespace
}  // namespace vv
