#pragma once
// The pages visited in one PDF document, from 1. Returning to the page just before or after the
// current one moves within the history instead of adding to it.

#include <optional>
#include <vector>

namespace vv {

class PdfNavigationHistory {
 public:
  const std::vector<int>& pages() const { return pages_; }
  int index() const { return index_; }  // -1 while nothing is recorded

  std::optional<int> currentPage() const;
  std::optional<int> previousPage() const;
  std::optional<int> nextPage() const;

  // Returns whether the history changed. Throws ArgumentError (name "pageNumber",
  // "Page numbers start at 1.") for a page below 1.
  bool recordPage(int page);

 private:
  std::vector<int> pages_;
  int index_ = -1;
};

}  // namespace vv
