// The page-image cache: least recently used out first, on-screen tiles protected, the viewer's
// own limit and the budget shared between viewers.

#include "pdf/viewer/render/tile_cache.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

// A 16 × 16 image: 1024 bytes.
constexpr int64_t kTile = 16 * 16 * 4;

// Page and column both go into the key, so different pages never collide. The column also moves
// the tile right by its 16-pixel width: column 2 starts at x 32.
TileSpec specOf(int page, int column = 0) {
  return {{page, 1024, column, 0}, {page, column * 16, 0, 16, 16, 100, 100}};
}

std::shared_ptr<PdfImage> image() { return std::make_shared<PdfImage>(16, 16); }

TEST(TileCache, EvictsTheLeastRecentlyUsedFirst) {
  TileCache cache(3 * kTile);
  for (int page = 0; page < 3; ++page) ASSERT_TRUE(cache.insert(specOf(page), image(), {}));
  ASSERT_NE(cache.get(specOf(0).key), nullptr);  // page 1 is now the oldest
  ASSERT_TRUE(cache.insert(specOf(3), image(), {}));
  EXPECT_TRUE(cache.contains(specOf(0).key));
  EXPECT_FALSE(cache.contains(specOf(1).key));
  EXPECT_TRUE(cache.contains(specOf(2).key));
  EXPECT_EQ(cache.bytes(), 3 * kTile);
  // The peak stays at three tiles because room is made before the new image is counted; adding
  // first would show four.
  EXPECT_EQ(cache.peakBytes(), 3 * kTile);
}

TEST(TileCache, KeepsProtectedTilesAndRefusesWhatDoesNotFitBesideThem) {
  TileCache cache(2 * kTile);
  ASSERT_TRUE(cache.insert(specOf(0), image(), {}));
  ASSERT_TRUE(cache.insert(specOf(1), image(), {}));
  auto everything = [](const TileKey&) { return true; };
  // With both kept tiles protected nothing can go, and the refused insert must leave them in
  // place.
  EXPECT_FALSE(cache.insert(specOf(2), image(), everything));
  EXPECT_EQ(cache.size(), 2u);
  auto onlyPage1 = [](const TileKey& key) { return key.page == 1; };
  EXPECT_TRUE(cache.insert(specOf(2), image(), onlyPage1));
  EXPECT_FALSE(cache.contains(specOf(0).key));
  EXPECT_TRUE(cache.contains(specOf(1).key));
}

TEST(TileCache, AnImageLargerThanTheLimitIsNotKept) {
  TileCache cache(kTile / 2);
  // The limit is 512 bytes and the image 1024, so even an empty cache cannot take it.
  EXPECT_FALSE(cache.insert(specOf(0), image(), {}));
  EXPECT_EQ(cache.bytes(), 0);
}

TEST(TileCache, ViewersShareOneBudgetAndGiveItBack) {
  // Each cache may hold three tiles of its own, six together, so the shared budget is what binds
  // here. It is declared outside the block to outlive the caches that point to it.
  PdfImageCacheBudget shared(3 * kTile);
  {
    TileCache first(3 * kTile, &shared);
    TileCache second(3 * kTile, &shared);
    ASSERT_TRUE(first.insert(specOf(0), image(), {}));
    ASSERT_TRUE(first.insert(specOf(1), image(), {}));
    ASSERT_TRUE(second.insert(specOf(0), image(), {}));
    EXPECT_EQ(shared.usedBytes(), 3 * kTile);
    // The second viewer finds the budget full and makes room from its own images only.
    ASSERT_TRUE(second.insert(specOf(1), image(), {}));
    // Its page 0 went to let page 1 in: 2 + 1 tiles still fill the budget of three.
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(shared.usedBytes(), 3 * kTile);
    first.removeIf([](const TileCache::Entry& e) { return e.key.page == 0; });
    EXPECT_EQ(shared.usedBytes(), 2 * kTile);
  }
  // The destroyed caches returned the last two tiles, one each.
  EXPECT_EQ(shared.usedBytes(), 0);
}

TEST(TileCache, NewLimitsDropEverything) {
  PdfImageCacheBudget shared(10 * kTile);
  TileCache cache(4 * kTile, &shared);
  ASSERT_TRUE(cache.insert(specOf(0), image(), {}));
  // The one kept tile would fit the new limit too, yet it is dropped and its bytes go back to the
  // budget.
  cache.setLimits(2 * kTile, &shared);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(shared.usedBytes(), 0);
  EXPECT_EQ(cache.capacity(), 2 * kTile);
}

}  // namespace
}  // namespace vv
