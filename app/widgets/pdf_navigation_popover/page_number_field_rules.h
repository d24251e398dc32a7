#pragma once
// The paging half of the PDF navigation popover's bottom bar (GTK-free): what the page-number
// field shows, what a typed page leads to, and when the zoom and paging buttons (and their
// shortcuts) act. Pages are 1-based.

#include <optional>
#include <string>
#include <string_view>

namespace vv {

// What the bottom bar sees of the viewer and its holder.
struct PdfPagingState {
  bool ready = false;
  std::optional<int> viewerPage;  // the viewer's current page; none without one
  int pageCount = 0;
  bool navigationInFlight = false;
};

enum class PdfPagingButton { firstPage, previousPage, nextPage, lastPage };

// None while the viewer is not ready.
std::optional<int> currentPageNumber(const PdfPagingState& state);
std::optional<int> totalPageCount(const PdfPagingState& state);
bool isFirstPage(const PdfPagingState& state);
bool isLastPage(const PdfPagingState& state);

// The zoom buttons and their shortcuts.
bool canZoom(const PdfPagingState& state);
// First and Previous Page: ready, not on page 1, no navigation in flight.
bool canGoBackward(const PdfPagingState& state);
// Next and Last Page: ready, not on the last page, no navigation in flight.
bool canGoForward(const PdfPagingState& state);
bool pagingButtonEnabled(PdfPagingButton button, const PdfPagingState& state);
// The page a button goes to; none when it stays (not ready, no pages, or no page before or
// after the current one).
std::optional<int> pagingButtonTarget(PdfPagingButton button, const PdfPagingState& state);

// Typing is blocked while a page move runs.
bool pageFieldEnabled(const PdfPagingState& state);
// The current page, "1" without one.
std::string pageFieldText(const PdfPagingState& state);
// The text to set when the field follows the viewer: none while the user has the field focused
// or when it already shows the page.
std::optional<std::string> pageFieldSyncText(const PdfPagingState& state, bool fieldHasFocus,
                                             std::string_view fieldText);

// Enter in the field: a page to go to, or the text that restores the field.
struct PageFieldSubmission {
  std::optional<int> targetPage;  // within [1, page count]
  std::string restoredText;       // when there is no target
};
PageFieldSubmission submitPageField(std::string_view text, const PdfPagingState& state);
// After the move: the page reached, or the one asked for when the viewer has none.
std::string pageFieldTextAfterNavigation(const PdfPagingState& state, int requestedPage);

}  // namespace vv
