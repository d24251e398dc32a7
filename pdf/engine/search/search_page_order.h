#pragma once
// The order in which a search visits pages: from the start page to the last, then from the first
// up to the start page. Moving the start page reorders only the pages not taken yet.

#include <optional>
#include <vector>

namespace vv {

class SearchPageOrder {
 public:
  // Pages from 1 to `pageCount`; a start outside them is the first page.
  void begin(int pageCount, int startPage);
  void moveStart(int startPage);
  // The next page not taken yet, now taken; none when every page was taken.
  std::optional<int> takeNext();
  int startPage() const { return start_; }

 private:
  int start_ = 1;
  std::vector<bool> taken_;
};

}  // namespace vv
