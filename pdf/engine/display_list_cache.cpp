/*
 * Keeps the lists in recency order: find moves a hit to the front, insert adds there and evicts
 * from the back, all under one mutex. Lookup is a linear walk.
 */
#include "pdf/engine/display_list_cache.h"

#include <vector>

namespace vv::mupdf {

std::shared_ptr<fz_display_list> DisplayListCache::find(int page) {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first != page) continue;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().second;
  }
  return nullptr;
}

void DisplayListCache::insert(int page, std::shared_ptr<fz_display_list> list) {
  // Declared before the lock, so it is destroyed after it, and freeing a list does not hold up
  // other threads.
  std::vector<std::shared_ptr<fz_display_list>> evicted;  // dropped after the lock is released
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == page) {
      evicted.push_back(std::move(it->second));
      entries_.erase(it);
      break;
    }
  }
  entries_.emplace_front(page, std::move(list));
  while (static_cast<int>(entries_.size()) > capacity_) {
    evicted.push_back(std::move(entries_.back().second));
    entries_.pop_back();
  }
}

void DisplayListCache::clear() {
  std::list<std::pair<int, std::shared_ptr<fz_display_list>>> old;
  {
    std::lock_guard lock(mutex_);
    // Swapped out under the lock, then freed outside it.
    old.swap(entries_);
  }
}

}  // namespace vv::mupdf
