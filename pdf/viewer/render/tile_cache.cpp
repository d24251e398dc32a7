/*
 * Keeps rendered images in a list ordered by last use, with an index from tile key to list node. A
 * lookup moves its entry to the front, and an insert makes room from the back, passing over
 * protected tiles. Every removal goes through erase, so the list, the index, the byte count and
 * the shared budget stay in step.
 */
#include "pdf/viewer/render/tile_cache.h"

#include <algorithm>

namespace vv {

TileCache::TileCache(int64_t maxBytes, PdfImageCacheBudget* shared)
    : maxBytes_(std::max<int64_t>(0, maxBytes)), shared_(shared) {}

TileCache::~TileCache() { clear(); }

void TileCache::setLimits(int64_t maxBytes, PdfImageCacheBudget* shared) {
  maxBytes = std::max<int64_t>(0, maxBytes);
  if (maxBytes == maxBytes_ && shared == shared_) return;
  // The held bytes were reserved in the old budget, so they must be released there before shared_
  // is replaced.
  clear();
  maxBytes_ = maxBytes;
  shared_ = shared;
}

int64_t TileCache::capacity() const {
  if (!shared_) return maxBytes_;
  // The budget's used bytes include this cache's own, so these are added back: with a maximum of
  // 100, 80 used and 30 of them ours, we could hold 50.
  return std::min(maxBytes_, shared_->maximumBytes() - shared_->usedBytes() + bytes_);
}

const TileCache::Entry* TileCache::get(const TileKey& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, found->second);
  return &*found->second;
}

std::vector<const TileCache::Entry*> TileCache::tilesOfPage(int page) const {
  std::vector<const Entry*> tiles;
  for (const Entry& entry : entries_) {
    if (entry.key.page == page) tiles.push_back(&entry);
  }
  return tiles;
}

bool TileCache::insert(const TileSpec& spec, std::shared_ptr<PdfImage> image,
                       const Protection& protect) {
  if (!image || image->width() <= 0 || image->height() <= 0) return false;
  // An image already kept under this key goes first, so that its bytes are not counted twice. It
  // stays gone even when the new one is refused below.
  if (auto existing = index_.find(spec.key); existing != index_.end()) erase(existing->second);
  const int64_t bytes = static_cast<int64_t>(image->byteSize());
  if (bytes > maxBytes_) return false;
  while (bytes_ + bytes > maxBytes_) {
    if (!evictOne(protect)) return false;
  }
  if (shared_) {
    while (!shared_->tryReserve(bytes)) {
      if (!evictOne(protect)) return false;
    }
  }
  Entry entry{spec.key, spec.request, image,
              Cairo::ImageSurface::create(image->data(), Cairo::FORMAT_ARGB32, image->width(),
                                          image->height(), image->stride()),
              bytes};
  entries_.push_front(std::move(entry));
  index_[spec.key] = entries_.begin();
  bytes_ += bytes;
  peakBytes_ = std::max(peakBytes_, bytes_);
  return true;
}

void TileCache::removeIf(const std::function<bool(const Entry&)>& predicate) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (predicate(*it)) erase(it);
    it = next;
  }
}

void TileCache::clear() {
  while (!entries_.empty()) erase(entries_.begin());
}

bool TileCache::evictOne(const Protection& protect) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (protect && protect(it->key)) continue;
    // A reverse iterator's base is one element further on, so the step is needed to reach the
    // entry that was tested.
    erase(std::next(it).base());
    return true;
  }
  return false;
}

void TileCache::erase(List::iterator it) {
  bytes_ -= it->bytes;
  if (shared_) shared_->release(it->bytes);
  index_.erase(it->key);
  entries_.erase(it);
}

}  // namespace vv
