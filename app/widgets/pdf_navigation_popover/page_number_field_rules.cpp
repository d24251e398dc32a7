/*
 * Pure functions over a PdfPagingState snapshot: they keep nothing between calls and leave it to
 * the caller to apply the answer. The current page and page count are masked by ready, and the
 * first-page and last-page tests, the paging gates and the field text build on those masked
 * values. pagingButtonTarget and submitPageField turn a button or typed text into a page number.
 */
#include "app/widgets/pdf_navigation_popover/page_number_field_rules.h"

#include <algorithm>
#include <charconv>

namespace vv {
namespace {

// The whole text must be one int: "12" gives 12 and "-3" gives -3, while "", "12a", "+5" and a
// number too large for int give none.
std::optional<int> parseInteger(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> currentPageNumber(const PdfPagingState& state) {
  return state.ready ? state.viewerPage : std::nullopt;
}

std::optional<int> totalPageCount(const PdfPagingState& state) {
  return state.ready ? std::optional<int>(state.pageCount) : std::nullopt;
}

bool isFirstPage(const PdfPagingState& state) {
  return currentPageNumber(state) == 1;
}

bool isLastPage(const PdfPagingState& state) {
  const auto page = currentPageNumber(state);
  // The check on page matters: when the viewer is not ready both sides are none, and two empty
  // optionals compare equal.
  return page && page == totalPageCount(state);
}

bool canZoom(const PdfPagingState& state) {
  return state.ready;
}

// A ready viewer without a current page is neither on the first nor on the last page, so it passes
// this test and the next one.
bool canGoBackward(const PdfPagingState& state) {
  return state.ready && !isFirstPage(state) && !state.navigationInFlight;
}

bool canGoForward(const PdfPagingState& state) {
  return state.ready && !isLastPage(state) && !state.navigationInFlight;
}

bool pagingButtonEnabled(PdfPagingButton button, const PdfPagingState& state) {
  switch (button) {
    case PdfPagingButton::firstPage:
    case PdfPagingButton::previousPage:
      return canGoBackward(state);
    case PdfPagingButton::nextPage:
    case PdfPagingButton::lastPage:
      return canGoForward(state);
  }
  return false;
}

std::optional<int> pagingButtonTarget(PdfPagingButton button, const PdfPagingState& state) {
  if (!state.ready || state.pageCount < 1) return std::nullopt;
  const std::optional<int> page = state.viewerPage;
  switch (button) {
    case PdfPagingButton::firstPage:
      return 1;
    case PdfPagingButton::lastPage:
      return state.pageCount;
    case PdfPagingButton::previousPage:
      if (!page || *page <= 1) return std::nullopt;
      return *page - 1;
    case PdfPagingButton::nextPage:
      if (!page || *page >= state.pageCount) return std::nullopt;
      return *page + 1;
  }
  return std::nullopt;
}

bool pageFieldEnabled(const PdfPagingState& state) {
  return !state.navigationInFlight;
}

std::string pageFieldText(const PdfPagingState& state) {
  return std::to_string(currentPageNumber(state).value_or(1));
}

std::optional<std::string> pageFieldSyncText(const PdfPagingState& state, bool fieldHasFocus,
                                             std::string_view fieldText) {
  if (fieldHasFocus) return std::nullopt;
  std::string text = pageFieldText(state);
  if (text == fieldText) return std::nullopt;
  return text;
}

// With 240 pages "999" leads to 240 and "12" to 12. Text that does not parse gives no target, only
// the text to put back.
PageFieldSubmission submitPageField(std::string_view text, const PdfPagingState& state) {
  const std::optional<int> typed = parseInteger(text);
  if (!state.ready || !typed) return {std::nullopt, pageFieldText(state)};
  // 0 and anything below lead to page 1, anything past the end to the last page.
  return {std::max(1, std::min(*typed, state.pageCount)), {}};
}

std::string pageFieldTextAfterNavigation(const PdfPagingState& state, int requestedPage) {
  return std::to_string(currentPageNumber(state).value_or(requestedPage));
}

}  // namespace vv
