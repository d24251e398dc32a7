#pragma once
// What the viewer draws of each page and what it renders next. Each frame plans the tiles for the
// view: previews and sharp tiles of the visible pages first, then the tiles of the cache extent
// around the view, nearest first and only as many as the memory limits leave room for (so the
// planned tiles never evict one another). Planned tiles are protected from eviction. While
// rendering is inactive nothing is requested and only the previews of the last view are kept.
// UI thread only.

#include <cairomm/surface.h>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "pdf/api/pdf_document.h"
#include "pdf/api/pdf_image_cache_budget.h"
#include "pdf/viewer/layout/viewport.h"
#include "pdf/viewer/render/render_scheduler.h"
#include "pdf/viewer/render/tile_cache.h"

namespace vv {

class PageRenderer {
 public:
  // One image to draw over a page, back to front.
  struct Layer {
    Cairo::RefPtr<Cairo::ImageSurface> surface;
    PdfRenderRequest request;
    bool sharp = false;  // at the current scale: drawn pixel for pixel
  };

  // `tileArrived` runs on the UI thread after a new image was kept.
  PageRenderer(UiDispatcher::Post post, int64_t maxBytes, PdfImageCacheBudget* shared,
               std::function<void()> tileArrived);

  void setDocument(std::shared_ptr<PdfDocument> document);
  void setLimits(int64_t maxBytes, PdfImageCacheBudget* shared);
  void setActive(bool active);
  bool isActive() const { return active_; }

  // Plans the frame for `viewport` at `deviceScale`; `extentX`/`extentY` are the cache extents
  // in view widths and heights.
  void plan(const PdfViewport& viewport, double deviceScale, double extentX, double extentY);
  ScaleKey scale() const { return scale_; }
  // The images to draw for a visible page, marking them used; `complete` tells whether every
  // sharp tile of the page's visible part is among them.
  std::vector<Layer> layers(int page, const Rect& pageRect, const Rect& visible, bool& complete);

  // Whether every sharp tile of the visible pages planned last is in the cache.
  bool visibleTilesReady() const;

  const TileCache& cache() const { return cache_; }
  TileCache& cache() { return cache_; }
  const RenderScheduler& scheduler() const { return scheduler_; }

 private:
  void arrived(const TileSpec& spec, std::shared_ptr<PdfImage> image);
  bool isPlanned(const TileKey& key) const { return planned_.count(key) != 0; }

  std::shared_ptr<PdfDocument> document_;
  TileCache cache_;
  RenderScheduler scheduler_;
  std::function<void()> tileArrived_;
  bool active_ = true;
  ScaleKey scale_ = 0;
  std::unordered_set<TileKey, TileKeyHash> planned_;
  std::unordered_set<TileKey, TileKeyHash> visibleKeys_;
  // Tiles that found no room since the view last changed; not asked for again until it does.
  std::unordered_set<TileKey, TileKeyHash> rejected_;
  Rect lastVisible_;
};

}  // namespace vv
