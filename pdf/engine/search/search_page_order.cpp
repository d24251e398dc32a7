/*
 * Hands out each page once, wrapping round from the start page.
 */
#include "pdf/engine/search/search_page_order.h"

namespace vv {

void SearchPageOrder::begin(int pageCount, int startPage) {
  taken_.assign(pageCount > 0 ? pageCount : 0, false);
  moveStart(startPage);
}

void SearchPageOrder::moveStart(int startPage) {
  const int count = static_cast<int>(taken_.size());
  start_ = startPage >= 1 && startPage <= count ? startPage : 1;
}

// With 5 pages and start 3, the order is 3, 4, 5, 1, 2; pages taken before a moveStart are
// skipped.
std::optional<int> SearchPageOrder::takeNext() {
  const int count = static_cast<int>(taken_.size());
  for (int k = 0; k < count; ++k) {
    const int index = (start_ - 1 + k) % count;
    if (!taken_[index]) {
      taken_[index] = true;
      return index + 1;
    }
  }
  return std::nullopt;
}

}  // namespace vv
