#pragma once
// The viewer's rendered page images (tiles and previews), least recently used first out. Every
// image counts against the viewer's own limit and, when one is given, the budget the viewers
// share; an image that cannot fit without evicting protected tiles is not kept. No GTK.

#include <cairomm/surface.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pdf/api/pdf_image.h"
#include "pdf/api/pdf_image_cache_budget.h"
#include "pdf/viewer/render/tile_grid.h"

namespace vv {

class TileCache {
 public:
  struct Entry {
    TileKey key;
    PdfRenderRequest request;
    std::shared_ptr<PdfImage> image;
    // Wraps the image's pixels (no copy).
    Cairo::RefPtr<Cairo::ImageSurface> surface;
    int64_t bytes = 0;
  };
  // Whether a tile must stay (it is on screen).
  using Protection = std::function<bool(const TileKey&)>;

  // `shared` is not owned and must outlive the cache.
  explicit TileCache(int64_t maxBytes, PdfImageCacheBudget* shared = nullptr);
  ~TileCache();
  TileCache(const TileCache&) = delete;
  TileCache& operator=(const TileCache&) = delete;

  // Drops every image first when the limits change.
  void setLimits(int64_t maxBytes, PdfImageCacheBudget* shared);
  int64_t maxBytes() const { return maxBytes_; }
  // The most this cache could hold now: its own limit, or less when the shared budget is taken
  // by others.
  int64_t capacity() const;

  // Marks the tile as just used.
  const Entry* get(const TileKey& key);
  bool contains(const TileKey& key) const { return index_.count(key) != 0; }
  // Every kept tile of a page, in no particular order.
  std::vector<const Entry*> tilesOfPage(int page) const;

  // Keeps `image` for `spec`, evicting unprotected tiles as needed. False when it does not fit.
  bool insert(const TileSpec& spec, std::shared_ptr<PdfImage> image, const Protection& protect);
  void removeIf(const std::function<bool(const Entry&)>& predicate);
  void clear();

  int64_t bytes() const { return bytes_; }
  // The most bytes held at once since construction or `resetPeak`.
  int64_t peakBytes() const { return peakBytes_; }
  void resetPeak() { peakBytes_ = bytes_; }
  size_t size() const { return entries_.size(); }

 private:
  using List = std::list<Entry>;
  // Evicts the least recently used unprotected tile; false when there is none.
  bool evictOne(const Protection& protect);
  void erase(List::iterator it);

  int64_t maxBytes_;
  PdfImageCacheBudget* shared_;
  List entries_;  // most recently used first
  std::unordered_map<TileKey, List::iterator, TileKeyHash> index_;
  int64_t bytes_ = 0;
  int64_t peakBytes_ = 0;
};

}  // namespace vv
