#pragma once
// Tile renders in flight on the engine's workers. Each update names the tiles wanted now, in
// priority order; what is missing is requested, what is no longer wanted is cancelled, and
// results that arrive for tiles nobody waits for any more are dropped. Results reach the UI
// thread through the dispatcher. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdf/api/pdf_document.h"
#include "pdf/viewer/render/tile_grid.h"
#include "pdf/viewer/render/ui_dispatcher.h"

namespace vv {

struct TileRequest {
  TileSpec spec;
  PdfPriority priority = PdfPriority::visible;
};

class RenderScheduler {
 public:
  using TileArrived = std::function<void(const TileSpec& spec, std::shared_ptr<PdfImage> image)>;

  RenderScheduler(UiDispatcher::Post post, TileArrived arrived);
  // Cancels everything in flight.
  ~RenderScheduler();
  RenderScheduler(const RenderScheduler&) = delete;
  RenderScheduler& operator=(const RenderScheduler&) = delete;

  // Cancels everything in flight and forgets failed tiles.
  void setDocument(std::shared_ptr<PdfDocument> document);
  // `wanted` must not hold tiles that are already kept.
  void update(const std::vector<TileRequest>& wanted);
  void cancelAll();

  size_t inFlight() const { return jobs_.size(); }
  bool isInFlight(const TileKey& key) const { return jobs_.count(key) != 0; }
  // Renders requested since construction (for tests and measurements).
  uint64_t requestCount() const { return requests_; }

 private:
  struct Job {
    uint64_t id;
    TileSpec spec;
    PdfPriority priority;
    PdfJobHandle handle;
  };
  void start(const TileRequest& request);
  void finished(const TileKey& key, uint64_t id, PdfRenderResult result);

  UiDispatcher::Post post_;
  TileArrived arrived_;
  std::shared_ptr<PdfDocument> document_;
  std::unordered_map<TileKey, Job, TileKeyHash> jobs_;
  std::unordered_set<TileKey, TileKeyHash> failed_;
  uint64_t nextId_ = 1;
  uint64_t requests_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
