#pragma once
// Recorded pages of one document, most recently used first, up to a fixed count. A render holds
// its own reference, so an eviction never pulls a list from under a running render.

#include <mupdf/fitz.h>

#include <list>
#include <memory>
#include <mutex>
#include <utility>

namespace vv::mupdf {

class DisplayListCache {
 public:
  explicit DisplayListCache(int capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  std::shared_ptr<fz_display_list> find(int page);
  void insert(int page, std::shared_ptr<fz_display_list> list);
  // Drops every list (on the calling thread).
  void clear();

 private:
  std::mutex mutex_;
  int capacity_;
  std::list<std::pair<int, std::shared_ptr<fz_display_list>>> entries_;
};

}  // namespace vv::mupdf
