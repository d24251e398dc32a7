#pragma once
// Small whole-page renderings of one document for overviews (the thumbnails of the navigation
// popover). Renders run on the engine's workers at thumbnail priority, below every tile the
// viewers want; results are kept, least recently used first out, within a byte limit of their own
// that also counts against the budget the viewers share. A request is made per view and cancelled
// with it, so a page that scrolls away before its turn is never rendered. UI thread only.

#include <cairomm/surface.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "pdf/api/pdf_document.h"
#include "pdf/api/pdf_image_cache_budget.h"
#include "pdf/viewer/render/ui_dispatcher.h"

namespace vv {

// A page (0-based) rendered to exactly width × height pixels.
struct ThumbnailKey {
  int page = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ThumbnailKey&) const = default;
};

struct ThumbnailKeyHash {
  size_t operator()(const ThumbnailKey& key) const {
    return (static_cast<size_t>(key.page) * 1000003u) ^ (static_cast<size_t>(key.width) << 20) ^
           static_cast<size_t>(key.height);
  }
};

class PdfThumbnailRenderer {
 public:
  // Runs on the UI thread when the request has ended: its image is kept, it failed, or it found
  // no room. Look the image up again with `image`.
  using Ready = std::function<void()>;
  using Ticket = uint64_t;

  // `shared` is not owned and must outlive the renderer; it may be null.
  PdfThumbnailRenderer(std::shared_ptr<PdfDocument> document, int64_t maxBytes,
                       PdfImageCacheBudget* shared);
  // Cancels every request and gives its bytes back to the shared budget.
  ~PdfThumbnailRenderer();
  PdfThumbnailRenderer(const PdfThumbnailRenderer&) = delete;
  PdfThumbnailRenderer& operator=(const PdfThumbnailRenderer&) = delete;

  const std::shared_ptr<PdfDocument>& document() const { return document_; }

  // The kept image, marking it used; null when there is none. The surface keeps its pixels alive,
  // but draw it and let go: holding it keeps memory the budget no longer counts.
  Cairo::RefPtr<Cairo::ImageSurface> image(const ThumbnailKey& key);
  // Whether asking for `key` would be pointless: it failed to render, or found no room since the
  // last `retryRejected`.
  bool isUnavailable(const ThumbnailKey& key) const {
    return failed_.count(key) != 0 || rejected_.count(key) != 0;
  }

  // Asks for `key`; `ready` runs once when it ends, unless the ticket is cancelled first. Requests
  // for the same key share one render. Returns 0 (and never calls `ready`) when the image is
  // already kept or unavailable, or while requests are held.
  Ticket request(const ThumbnailKey& key, Ready ready);
  // Forgets the ticket; the render is cancelled when no other ticket waits for it. 0 is ignored.
  void cancel(Ticket ticket);
  void cancelAll();
  // While held, requests are refused (0) and nothing new is rendered: for a list flung faster
  // than anyone can see its pages. Renders already in flight go on.
  void setHeld(bool held) { held_ = held; }
  bool isHeld() const { return held_; }
  // Lets images that found no room be asked for again.
  void retryRejected() { rejected_.clear(); }

  int64_t maxBytes() const { return maxBytes_; }
  int64_t bytes() const { return bytes_; }
  // The most bytes kept at once since construction.
  int64_t peakBytes() const { return peakBytes_; }
  size_t size() const { return entries_.size(); }
  size_t inFlight() const { return jobs_.size(); }
  // Renders asked of the engine, and renders that delivered an image, since construction.
  uint64_t rendersRequested() const { return rendersRequested_; }
  uint64_t imagesRendered() const { return imagesRendered_; }

 private:
  struct Entry {
    ThumbnailKey key;
    std::shared_ptr<PdfImage> image;
    Cairo::RefPtr<Cairo::ImageSurface> surface;
    int64_t bytes = 0;
  };
  struct Job {
    uint64_t id = 0;
    PdfJobHandle handle;
    std::unordered_map<Ticket, Ready> waiters;
  };

  void finished(const ThumbnailKey& key, uint64_t id, PdfRenderResult result);
  bool keep(const ThumbnailKey& key, std::shared_ptr<PdfImage> image);
  bool evictOldest();

  std::shared_ptr<PdfDocument> document_;
  int64_t maxBytes_;
  PdfImageCacheBudget* shared_;
  UiDispatcher dispatcher_;

  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<ThumbnailKey, std::list<Entry>::iterator, ThumbnailKeyHash> index_;
  int64_t bytes_ = 0;
  int64_t peakBytes_ = 0;

  std::unordered_map<ThumbnailKey, Job, ThumbnailKeyHash> jobs_;
  std::unordered_map<Ticket, ThumbnailKey> tickets_;
  std::unordered_set<ThumbnailKey, ThumbnailKeyHash> failed_;
  std::unordered_set<ThumbnailKey, ThumbnailKeyHash> rejected_;
  uint64_t nextJobId_ = 1;
  Ticket nextTicket_ = 1;
  uint64_t rendersRequested_ = 0;
  uint64_t imagesRendered_ = 0;
  bool held_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
