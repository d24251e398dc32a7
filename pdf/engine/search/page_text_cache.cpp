/*
 * Stores page texts under a mutex and hands them out as shared pointers, which stay valid after
 * the lock is released.
 */
#include "pdf/engine/search/page_text_cache.h"

namespace vv {

std::shared_ptr<const PdfPageText> PageTextCache::find(int pageNumber) const {
  std::lock_guard lock(mutex_);
  auto it = pages_.find(pageNumber);
  return it == pages_.end() ? nullptr : it->second;
}

// When two workers extract the same page, both get the first text stored.
std::shared_ptr<const PdfPageText> PageTextCache::insert(int pageNumber, PdfPageText text) {
  std::lock_guard lock(mutex_);
  auto [it, inserted] =
      pages_.try_emplace(pageNumber, std::make_shared<const PdfPageText>(std::move(text)));
  return it->second;
}

}  // namespace vv
