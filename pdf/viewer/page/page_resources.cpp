/*
 * Loads links and texts of pages on demand and caches them. A lookup returns the cached value, or
 * starts one load and returns null; the result is posted back, stored and announced through the
 * changed callback. A generation counter, raised by every reset, tells results of an earlier
 * document from current ones.
 */
#include "pdf/viewer/page/page_resources.h"

namespace vv {

PageResources::PageResources(UiDispatcher::Post post, std::function<void()> changed)
    : post_(std::move(post)), changed_(std::move(changed)) {}

PageResources::~PageResources() { reset(); }

void PageResources::setDocument(std::shared_ptr<PdfDocument> document) {
  reset();
  document_ = std::move(document);
}

void PageResources::reset() {
  // Cancelling may come too late for results already posted; the new number makes those drop out.
  ++*generation_;
  for (auto& job : jobs_) job.cancel();
  jobs_.clear();
  links_.clear();
  loadingLinks_.clear();
  texts_.clear();
  loadingTexts_.clear();
}

void PageResources::forgetOldJobs() {
  // Handles only serve to cancel; the oldest ones have long finished.
  if (jobs_.size() > 64) jobs_.erase(jobs_.begin(), jobs_.begin() + 32);
}

const std::vector<PdfLink>* PageResources::links(int page) {
  if (auto found = links_.find(page); found != links_.end()) return &found->second;
  if (!document_ || page < 0 || page >= document_->pageCount() || loadingLinks_.count(page)) {
    return nullptr;
  }
  loadingLinks_.insert(page);
  forgetOldJobs();
  // The weak pointer lets a posted result notice that this object is gone before it touches any
  // member.
  std::weak_ptr<uint64_t> generation = generation_;
  const uint64_t expected = *generation_;
  jobs_.push_back(document_->loadLinks(
      page, PdfPriority::visible,
      [this, post = post_, generation, expected, page](PdfResult<std::vector<PdfLink>> result) {
        post([this, generation, expected, page, result = std::move(result)]() mutable {
          auto live = generation.lock();
          if (!live || *live != expected) return;
          loadingLinks_.erase(page);
          // A failed load is stored as an empty list, so the page is not requested over and over.
          links_[page] = result.ok() ? std::move(result.value) : std::vector<PdfLink>{};
          if (changed_) changed_();
        });
      }));
  return nullptr;
}

const PdfPageText* PageResources::loadedText(int page) const {
  for (const auto& [index, text] : texts_) {
    // Unlike text(), this neither starts a load nor counts as a use of the page.
    if (index == page) return &text;
  }
  return nullptr;
}

const PdfPageText* PageResources::text(int page) {
  for (auto it = texts_.begin(); it != texts_.end(); ++it) {
    if (it->first == page) {
      // Moves the entry to the front, so the list runs from most to least recently used; splicing
      // keeps the text at its address.
      texts_.splice(texts_.begin(), texts_, it);
      return &texts_.front().second;
    }
  }
  if (!document_ || page < 0 || page >= document_->pageCount() || loadingTexts_.count(page)) {
    return nullptr;
  }
  loadingTexts_.insert(page);
  forgetOldJobs();
  std::weak_ptr<uint64_t> generation = generation_;
  const uint64_t expected = *generation_;
  jobs_.push_back(document_->loadPageText(
      page, PdfPriority::visible,
      [this, post = post_, generation, expected, page](PdfResult<PdfPageText> result) {
        post([this, generation, expected, page, result = std::move(result)]() mutable {
          auto live = generation.lock();
          if (!live || *live != expected) return;
          loadingTexts_.erase(page);
          texts_.emplace_front(page, result.ok() ? std::move(result.value) : PdfPageText{});
          // Drops the text unused for longest, so a pointer from text() must not be held beyond
          // later loads.
          if (texts_.size() > kKeptTexts) texts_.pop_back();
          if (changed_) changed_();
        });
      }));
  return nullptr;
}

}  // namespace vv
