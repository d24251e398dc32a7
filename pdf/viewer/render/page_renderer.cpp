/*
 * Chooses the images worth having for a view, asks the scheduler for those not cached, and hands
 * the painter what is there. plan() records the scale, the planned keys and the visible keys;
 * layers(), visibleTilesReady() and arrived() work from that record, so plan() has to run first
 * for each view. A finished image enters the cache only while its key is still planned, and the
 * owner is then told so it can paint again.
 */
#include "pdf/viewer/render/page_renderer.h"

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

// Four bytes a pixel, widened before multiplying so that large sizes do not overflow int: 512 by
// 512 gives 1,048,576.
int64_t bytesOf(const PdfRenderRequest& r) { return int64_t(r.width) * r.height * 4; }

Rect expanded(const Rect& r, double dx, double dy) {
  return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

// Left squared because it only serves to order tiles by distance, which needs no root.
double distanceSquared(Point a, Point b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

PageRenderer::PageRenderer(UiDispatcher::Post post, int64_t maxBytes, PdfImageCacheBudget* shared,
                           std::function<void()> tileArrived)
    : cache_(maxBytes, shared),
      scheduler_(std::move(post),
                 [this](const TileSpec& spec, std::shared_ptr<PdfImage> image) {
                   arrived(spec, std::move(image));
                 }),
      tileArrived_(std::move(tileArrived)) {}

// The scheduler drops its jobs before the cache is emptied, so no image of the previous document
// can arrive in the new one's cache.
void PageRenderer::setDocument(std::shared_ptr<PdfDocument> document) {
  scheduler_.setDocument(document);
  cache_.clear();
  planned_.clear();
  visibleKeys_.clear();
  rejected_.clear();
  document_ = std::move(document);
}

void PageRenderer::setLimits(int64_t maxBytes, PdfImageCacheBudget* shared) {
  cache_.setLimits(maxBytes, shared);
  // Tiles that found no room under the former limits may fit now, so they may be asked for again.
  rejected_.clear();
}

// Turning rendering on requests nothing by itself; the next plan() does.
void PageRenderer::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  rejected_.clear();
  if (active) return;
  scheduler_.cancelAll();
  // Give the shared budget back to the viewers on screen; previews of the last view stay.
  cache_.removeIf([this](const TileCache::Entry& entry) {
    // True removes the entry: every sharp tile goes, and so does any preview outside the last
    // planned view.
    return !entry.key.isPreview() || visibleKeys_.count(entry.key) == 0;
  });
  planned_.clear();
}

void PageRenderer::plan(const PdfViewport& viewport, double deviceScale, double extentX,
                        double extentY) {
  const Rect visible = viewport.visibleRect();
  // A device scale below 1 counts as 1. Zoom 1.5 on a display of scale 2 yields the key for 3.0.
  const ScaleKey scale = scaleKeyOf(viewport.zoom() * std::max(1.0, deviceScale));
  if (scale != scale_ || !(visible == lastVisible_)) rejected_.clear();
  scale_ = scale;
  lastVisible_ = visible;
  planned_.clear();
  visibleKeys_.clear();
  if (!document_ || !viewport.hasLayout() || visible.isEmpty()) {
    // An empty list cancels whatever is still running.
    scheduler_.update({});
    return;
  }
  const auto& rects = viewport.layout().pageRects;
  std::vector<TileRequest> wanted;
  int64_t plannedBytes = 0;
  // Cached tiles count towards the planned bytes too, since they occupy memory and must stay
  // protected; only missing ones that were not rejected are requested.
  auto want = [&](const TileSpec& spec, PdfPriority priority) {
    planned_.insert(spec.key);
    plannedBytes += bytesOf(spec.request);
    if (!cache_.contains(spec.key) && !rejected_.count(spec.key)) {
      wanted.push_back({spec, priority});
    }
  };

  std::vector<TileSpec> visibleTiles;
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!rects[i].overlaps(visible)) continue;
    const int page = static_cast<int>(i);
    if (auto preview = pagePreview(page, rects[i], scale)) {
      visibleKeys_.insert(preview->key);
      want(*preview, PdfPriority::visible);
    }
    for (auto& tile : pageTilesIn(page, rects[i], visible, scale)) {
      visibleKeys_.insert(tile.key);
      visibleTiles.push_back(std::move(tile));
    }
  }
  // Added after the loop so that the previews of all visible pages stand ahead of the first sharp
  // tile in the list.
  for (const auto& tile : visibleTiles) want(tile, PdfPriority::visible);

  // The cache extent, nearest tiles first, within the room the limits leave.
  const Rect extent = expanded(visible, visible.width * extentX, visible.height * extentY);
  // Negative when the visible tiles alone exceed the capacity; the loop below then stops at its
  // first tile.
  int64_t room = cache_.capacity() - plannedBytes;
  std::vector<TileSpec> around;
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!rects[i].overlaps(extent)) continue;
    for (auto& tile : pageTilesIn(static_cast<int>(i), rects[i], extent, scale)) {
      if (!visibleKeys_.count(tile.key)) around.push_back(std::move(tile));
    }
  }
  const Point centre = visible.center();
  std::sort(around.begin(), around.end(), [&](const TileSpec& a, const TileSpec& b) {
    return distanceSquared(tileDocumentRect(a.request, rects[a.key.page]).center(), centre) <
           distanceSquared(tileDocumentRect(b.request, rects[b.key.page]).center(), centre);
  });
  // Leave a tenth of the room for previews and rounding.
  room = room * 9 / 10;
  for (const auto& tile : around) {
    const int64_t bytes = bytesOf(tile.request);
    // Stops rather than skipping to a smaller tile, so nothing farther away is taken before a
    // nearer one.
    if (bytes > room) break;
    room -= bytes;
    want(tile, PdfPriority::prefetch);
  }
  // While inactive the plan is still recorded, but the empty list keeps any job from starting.
  scheduler_.update(active_ ? wanted : std::vector<TileRequest>{});
}

// Builds the stack from back to front: the preview, then tiles of other scales, then the sharp
// ones. Only a missing sharp tile makes the result incomplete; a missing preview does not.
std::vector<PageRenderer::Layer> PageRenderer::layers(int page, const Rect& pageRect,
                                                      const Rect& visible, bool& complete) {
  std::vector<Layer> result;
  complete = true;
  if (auto preview = pagePreview(page, pageRect, scale_)) {
    if (auto* entry = cache_.get(preview->key)) {
      result.push_back({entry->surface, entry->request, false});
    }
  }
  // Tiles of other scales stand in while the sharp ones render: coarser first.
  std::vector<const TileCache::Entry*> others;
  for (const auto* entry : cache_.tilesOfPage(page)) {
    if (entry->key.isPreview() || entry->key.scale == scale_) continue;
    if (tileDocumentRect(entry->request, pageRect).overlaps(visible)) others.push_back(entry);
  }
  std::sort(others.begin(), others.end(),
            [](auto* a, auto* b) { return a->key.scale < b->key.scale; });
  for (const auto* entry : others) result.push_back({entry->surface, entry->request, false});
  for (const auto& tile : pageTilesIn(page, pageRect, visible, scale_)) {
    if (auto* entry = cache_.get(tile.key)) {
      result.push_back({entry->surface, entry->request, true});
    } else {
      complete = false;
    }
  }
  return result;
}

// Previews are not waited for, and with no visible keys the answer is true.
bool PageRenderer::visibleTilesReady() const {
  for (const TileKey& key : visibleKeys_) {
    if (!key.isPreview() && !cache_.contains(key)) return false;
  }
  return true;
}

void PageRenderer::arrived(const TileSpec& spec, std::shared_ptr<PdfImage> image) {
  if (!active_ || !isPlanned(spec.key)) return;  // a late result nobody waits for any more
  if (!cache_.insert(spec, std::move(image),
                     [this](const TileKey& key) { return isPlanned(key); })) {
    // Without this mark the next plan() of the same view would request the tile again, render it
    // and fail to store it, over and over.
    rejected_.insert(spec.key);
    return;
  }
  if (tileArrived_) tileArrived_();
}

}  // namespace vv
