/*
 * Renders whole pages to small images and shares each render between all the tickets that wait for
 * the same key. A request joins or starts a job, a worker posts the result through the dispatcher,
 * and finished stores the image before it calls the waiters. Tickets map to keys and jobs hold the
 * callbacks, so the two maps must change together. Kept images form a list ordered by last use,
 * with an index beside it, and their bytes count against both limits.
 */
#include "pdf/viewer/thumbnail/thumbnail_renderer.h"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace vv {
namespace {

// Only the address matters: cairo uses it to identify the user data.
const cairo_user_data_key_t kImageKey{};

// A surface over the image's pixels that keeps the image alive as long as cairo holds it.
Cairo::RefPtr<Cairo::ImageSurface> surfaceOwning(const std::shared_ptr<PdfImage>& image) {
  auto surface = Cairo::ImageSurface::create(image->data(), Cairo::FORMAT_ARGB32, image->width(),
                                             image->height(), image->stride());
  // The surface does not own the pixels it was created over. This heap-held reference does, and
  // cairo deletes it when the surface is destroyed.
  cairo_surface_set_user_data(surface->cobj(), &kImageKey, new std::shared_ptr<PdfImage>(image),
                              [](void* data) { delete static_cast<std::shared_ptr<PdfImage>*>(data); });
  return surface;
}

}  // namespace

PdfThumbnailRenderer::PdfThumbnailRenderer(std::shared_ptr<PdfDocument> document,
                                           int64_t maxBytes, PdfImageCacheBudget* shared)
    : document_(std::move(document)), maxBytes_(std::max<int64_t>(0, maxBytes)), shared_(shared) {}

PdfThumbnailRenderer::~PdfThumbnailRenderer() {
  *alive_ = false;
  // The flag is already false, so a result posted before its job was cancelled finds the renderer
  // closed and is dropped.
  for (auto& [key, job] : jobs_) job.handle.cancel();
  jobs_.clear();
  if (shared_) shared_->release(bytes_);
}

Cairo::RefPtr<Cairo::ImageSurface> PdfThumbnailRenderer::image(const ThumbnailKey& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return {};
  // Splicing moves the node without invalidating its iterator, so the index needs no update.
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->surface;
}

PdfThumbnailRenderer::Ticket PdfThumbnailRenderer::request(const ThumbnailKey& key, Ready ready) {
  // Checked before a ticket is issued, so a refusal leaves no state behind. Tickets count from 1,
  // which leaves 0 free to mean none.
  if (held_ || !document_ || key.width <= 0 || key.height <= 0 || key.page < 0 ||
      key.page >= document_->pageCount() || index_.count(key) || isUnavailable(key)) {
    return 0;
  }
  const Ticket ticket = nextTicket_++;
  tickets_[ticket] = key;
  auto job = jobs_.find(key);
  if (job != jobs_.end()) {
    job->second.waiters.emplace(ticket, std::move(ready));
    return ticket;
  }
  Job& started = jobs_[key];
  // The id tells this render from an earlier one for the same key that was cancelled but whose
  // result is still on its way.
  started.id = nextJobId_++;
  started.waiters.emplace(ticket, std::move(ready));
  ++rendersRequested_;
  const PdfRenderRequest whole{key.page, 0, 0, key.width, key.height,
                               static_cast<double>(key.width), static_cast<double>(key.height)};
  started.handle = document_->renderRegion(
      whole, PdfPriority::thumbnail,
      [post = dispatcher_.poster(), alive = std::weak_ptr<bool>(alive_), this, key,
       id = started.id](PdfRenderResult result) {
        // The outer function only posts and touches no member. Whether the renderer still lives is
        // tested inside the posted task, on the UI thread, where the renderer is also destroyed.
        post([alive, this, key, id, result = std::move(result)]() mutable {
          auto live = alive.lock();
          if (live && *live) finished(key, id, std::move(result));
        });
      });
  return ticket;
}

void PdfThumbnailRenderer::cancel(Ticket ticket) {
  auto found = tickets_.find(ticket);
  if (found == tickets_.end()) return;
  const ThumbnailKey key = found->second;
  tickets_.erase(found);
  auto job = jobs_.find(key);
  if (job == jobs_.end()) return;
  job->second.waiters.erase(ticket);
  // Other views may still wait for this render, so it is cancelled only with its last waiter.
  if (job->second.waiters.empty()) {
    job->second.handle.cancel();
    jobs_.erase(job);
  }
}

void PdfThumbnailRenderer::cancelAll() {
  for (auto& [key, job] : jobs_) job.handle.cancel();
  jobs_.clear();
  tickets_.clear();
}

void PdfThumbnailRenderer::finished(const ThumbnailKey& key, uint64_t id,
                                    PdfRenderResult result) {
  auto job = jobs_.find(key);
  if (job == jobs_.end() || job->second.id != id) return;  // cancelled, or asked for again
  // The job and its tickets are removed before any callback runs, so a callback may request the
  // same key again or cancel its old ticket without effect.
  auto waiters = std::move(job->second.waiters);
  jobs_.erase(job);
  for (const auto& [ticket, ready] : waiters) tickets_.erase(ticket);
  if (result.status == PdfJobStatus::cancelled) return;
  if (!result.ok() || !result.value) {
    failed_.insert(key);
    g_warning("PdfThumbnails: page %d could not be rendered: %s", key.page + 1,
              result.error.c_str());
  } else {
    ++imagesRendered_;
    if (!keep(key, std::move(result.value))) rejected_.insert(key);
  }
  // Called last, so that image and isUnavailable already give the final answer. Failed and
  // rejected renders are reported too.
  for (const auto& [ticket, ready] : waiters) {
    if (ready) ready();
  }
}

// Makes room under the own limit first, then in the shared budget. With a limit of 100, 90 held
// and a new image of 30, the oldest go until at most 70 remain. Images evicted before a refusal
// are not restored.
bool PdfThumbnailRenderer::keep(const ThumbnailKey& key, std::shared_ptr<PdfImage> image) {
  const int64_t bytes = static_cast<int64_t>(image->byteSize());
  if (bytes <= 0 || bytes > maxBytes_) return false;
  while (bytes_ + bytes > maxBytes_) {
    if (!evictOldest()) return false;
  }
  if (shared_) {
    // The viewers' images come first: give up our own oldest before refusing.
    while (!shared_->tryReserve(bytes)) {
      if (!evictOldest()) return false;
    }
  }
  entries_.push_front(Entry{key, image, surfaceOwning(image), bytes});
  index_[key] = entries_.begin();
  bytes_ += bytes;
  peakBytes_ = std::max(peakBytes_, bytes_);
  return true;
}

bool PdfThumbnailRenderer::evictOldest() {
  if (entries_.empty()) return false;
  const Entry& oldest = entries_.back();
  bytes_ -= oldest.bytes;
  if (shared_) shared_->release(oldest.bytes);
  // The key is read from the entry itself, so the index is cleared before the entry is popped.
  index_.erase(oldest.key);
  entries_.pop_back();
  return true;
}

}  // namespace vv
