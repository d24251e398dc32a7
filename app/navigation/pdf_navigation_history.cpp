/*
 * Holds visited pages in a list with a cursor, and recording a page either moves the cursor to a
 * neighbour or cuts the forward entries and appends.
 */
#include "app/navigation/pdf_navigation_history.h"

#include "app/navigation/argument_error.h"

namespace vv {

std::optional<int> PdfNavigationHistory::currentPage() const {
  if (index_ < 0) return std::nullopt;
  return pages_[index_];
}

std::optional<int> PdfNavigationHistory::previousPage() const {
  if (index_ < 1) return std::nullopt;
  return pages_[index_ - 1];
}

std::optional<int> PdfNavigationHistory::nextPage() const {
  if (index_ < 0 || index_ >= static_cast<int>(pages_.size()) - 1) return std::nullopt;
  return pages_[index_ + 1];
}

bool PdfNavigationHistory::recordPage(int page) {
  if (page < 1) throw ArgumentError("Page numbers start at 1.", "pageNumber");
  if (index_ < 0) {
    pages_.push_back(page);
    index_ = 0;
    return true;
  }
  if (page == currentPage()) return false;
  // At either end of the list the neighbour is an empty optional, which equals no number, so no
  // bounds check is needed. Recording 3, 7, 3 leaves 3, 7 with the cursor on 3; recording 5 then
  // gives 3, 5.
  if (page == previousPage()) {
    --index_;
    return true;
  }
  if (page == nextPage()) {
    ++index_;
    return true;
  }
  pages_.resize(index_ + 1);
  pages_.push_back(page);
  index_ = static_cast<int>(pages_.size()) - 1;
  return true;
}

}  // namespace vv
