/*
 * Keeps the running render jobs in step with the latest list of wanted tiles. update() cancels
 * jobs no longer listed, starts new ones and adjusts priorities; each result is posted to the UI
 * thread, where finished() matches it to its job before passing the image on. Failed tiles are not
 * tried again until the document is set anew.
 */
#include "pdf/viewer/render/render_scheduler.h"

#include <glib.h>

namespace vv {

RenderScheduler::RenderScheduler(UiDispatcher::Post post, TileArrived arrived)
    : post_(std::move(post)), arrived_(std::move(arrived)) {}

// Answers already posted may run after this object is gone; they check the cleared flag before
// touching it.
RenderScheduler::~RenderScheduler() {
  *alive_ = false;
  cancelAll();
}

void RenderScheduler::setDocument(std::shared_ptr<PdfDocument> document) {
  cancelAll();
  failed_.clear();
  document_ = std::move(document);
}

void RenderScheduler::update(const std::vector<TileRequest>& wanted) {
  std::unordered_set<TileKey, TileKeyHash> keys;
  keys.reserve(wanted.size());
  for (const TileRequest& request : wanted) keys.insert(request.spec.key);
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (keys.count(it->first) == 0) {
      it->second.handle.cancel();
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  if (!document_) return;
  for (const TileRequest& request : wanted) {
    if (failed_.count(request.spec.key)) continue;
    auto job = jobs_.find(request.spec.key);
    if (job == jobs_.end()) {
      start(request);
    } else if (job->second.priority != request.priority) {
      job->second.priority = request.priority;
      job->second.handle.setPriority(request.priority);
    }
  }
}

void RenderScheduler::cancelAll() {
  for (auto& [key, job] : jobs_) job.handle.cancel();
  jobs_.clear();
}

void RenderScheduler::start(const TileRequest& request) {
  // Tells apart two jobs for one key: if job 7 is cancelled and the tile restarted as job 12, the
  // late answer of 7 no longer matches.
  const uint64_t id = nextId_++;
  ++requests_;
  const TileKey key = request.spec.key;
  // The job is registered before the engine can answer (answers come through the UI thread).
  auto& job = jobs_[key];
  job = Job{id, request.spec, request.priority, {}};
  job.handle = document_->renderRegion(
      request.spec.request, request.priority,
      [post = post_, alive = std::weak_ptr<bool>(alive_), this, key, id](PdfRenderResult result) {
        post([alive, this, key, id, result = std::move(result)]() mutable {
          auto live = alive.lock();
          if (live && *live) finished(key, id, std::move(result));
        });
      });
}

void RenderScheduler::finished(const TileKey& key, uint64_t id, PdfRenderResult result) {
  auto job = jobs_.find(key);
  if (job == jobs_.end() || job->second.id != id) return;  // cancelled or replaced
  // Copied because erasing the job destroys the original.
  const TileSpec spec = job->second.spec;
  jobs_.erase(job);
  if (result.status == PdfJobStatus::failed) {
    failed_.insert(key);
    // Pages count from 0 inside and from 1 in the message.
    g_warning("PdfViewer: page %d could not be rendered: %s", key.page + 1, result.error.c_str());
    return;
  }
  // Any other result without an image is dropped unmarked, so a later update() may request the
  // tile again.
  if (result.ok() && result.value && arrived_) arrived_(spec, std::move(result.value));
}

}  // namespace vv
