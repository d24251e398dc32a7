// The page-number field and the paging and zoom buttons of the navigation popover's bottom bar.

#include "app/widgets/pdf_navigation_popover/page_number_field_rules.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

// Fields in order: ready, current page, page count, move in flight.
constexpr PdfPagingState kNotReady{false, std::nullopt, 0, false};

// A ready viewer. Pages count from 1, and an empty page means that the viewer reports no current
// one.
PdfPagingState onPage(std::optional<int> page, int count = 10, bool inFlight = false) {
  return {true, page, count, inFlight};
}

// Labels a failing row. A missing page prints as -1, which no real page number can be, and the
// flags print as 0 or 1.
std::string describe(const PdfPagingState& s) {
  return "ready=" + std::to_string(s.ready) + " page=" + std::to_string(s.viewerPage.value_or(-1)) +
         " count=" + std::to_string(s.pageCount) +
         " inFlight=" + std::to_string(s.navigationInFlight);
}

TEST(PageNumberFieldRulesTest, ButtonEnabling) {
  struct Case {
    PdfPagingState state;
    // One backward and one forward flag are enough, since first and previous share a rule, as do
    // next and last.
    bool zoom, backward, forward, field;
  } cases[] = {
      {onPage(1), true, false, true, true},  // first page
      {onPage(5), true, true, true, true},
      {onPage(10), true, true, false, true},  // last page
      {onPage(1, 1), true, false, false, true},
      {onPage(std::nullopt), true, true, true, true},    // no current page: nothing to rule out
      {onPage(5, 10, true), true, false, false, false},  // a page move is running
      {kNotReady, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.state));
    EXPECT_EQ(canZoom(c.state), c.zoom);
    EXPECT_EQ(canGoBackward(c.state), c.backward);
    EXPECT_EQ(canGoForward(c.state), c.forward);
    // The field stays enabled before the viewer is ready; of these rows, only the one with a
    // running move disables it.
    EXPECT_EQ(pageFieldEnabled(c.state), c.field);
    EXPECT_EQ(pagingButtonEnabled(PdfPagingButton::firstPage, c.state), c.backward);
    EXPECT_EQ(pagingButtonEnabled(PdfPagingButton::previousPage, c.state), c.backward);
    EXPECT_EQ(pagingButtonEnabled(PdfPagingButton::nextPage, c.state), c.forward);
    EXPECT_EQ(pagingButtonEnabled(PdfPagingButton::lastPage, c.state), c.forward);
  }
}

TEST(PageNumberFieldRulesTest, PageReadings) {
  EXPECT_EQ(currentPageNumber(onPage(4)), 4);
  EXPECT_EQ(totalPageCount(onPage(4)), 10);
  EXPECT_TRUE(isFirstPage(onPage(1)));
  EXPECT_TRUE(isLastPage(onPage(10)));
  // With neither a current page nor a count there is no last page to be on, so two absent values
  // must not compare as a match.
  EXPECT_FALSE(isLastPage(onPage(std::nullopt, 0)));
  // A viewer that is not ready has no pages to speak of, whatever it last reported.
  const PdfPagingState stale{false, 3, 10, false};
  // The stale state still holds page 3 of 10, so this passes only if readiness is checked before
  // the stored values.
  EXPECT_EQ(currentPageNumber(stale), std::nullopt);
  EXPECT_EQ(totalPageCount(stale), std::nullopt);
}

TEST(PageNumberFieldRulesTest, PagingTargets) {
  struct Case {
    PdfPagingState state;
    // Targets are separate from enabling: on page 1 the first-page button is disabled above, yet
    // its target is still 1. Without a current page, previous and next have nothing to count from,
    // while first and last need only the page count.
    std::optional<int> first, previous, next, last;
  } cases[] = {
      {onPage(5), 1, 4, 6, 10},
      {onPage(1), 1, std::nullopt, 2, 10},
      {onPage(10), 1, 9, std::nullopt, 10},
      {onPage(std::nullopt), 1, std::nullopt, std::nullopt, 10},
      {onPage(std::nullopt, 0), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {kNotReady, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.state));
    EXPECT_EQ(pagingButtonTarget(PdfPagingButton::firstPage, c.state), c.first);
    EXPECT_EQ(pagingButtonTarget(PdfPagingButton::previousPage, c.state), c.previous);
    EXPECT_EQ(pagingButtonTarget(PdfPagingButton::nextPage, c.state), c.next);
    EXPECT_EQ(pagingButtonTarget(PdfPagingButton::lastPage, c.state), c.last);
  }
}

TEST(PageNumberFieldRulesTest, FieldFollowsTheViewer) {
  EXPECT_EQ(pageFieldText(onPage(7)), "7");
  EXPECT_EQ(pageFieldText(onPage(std::nullopt)), "1");
  EXPECT_EQ(pageFieldText(kNotReady), "1");

  // The arguments are the state, whether the user is typing, and the text now shown. An empty
  // result means that the field is to be left alone, so a sync cannot overwrite half-typed input.
  EXPECT_EQ(pageFieldSyncText(onPage(7), false, "3"), "7");
  EXPECT_EQ(pageFieldSyncText(onPage(7), false, "7"), std::nullopt);  // already shown
  EXPECT_EQ(pageFieldSyncText(onPage(7), true, "3"), std::nullopt);   // the user is typing
}

TEST(PageNumberFieldRulesTest, Submission) {
  struct Case {
    const char* typed;
    PdfPagingState state;
    std::optional<int> target;
    // Filled just when there is no target: a submission either moves to a page or puts the
    // viewer's page back in the field. Numbers out of range are clamped, while "4a" is refused
    // whole rather than read as 4.
    std::string restored;
  } cases[] = {
      {"4", onPage(7), 4, ""},
      {"0", onPage(7), 1, ""},     // below the first page
      {"250", onPage(7), 10, ""},  // past the last page
      {"", onPage(7), std::nullopt, "7"},
      {"", onPage(std::nullopt), std::nullopt, "1"},
      {"4a", onPage(7), std::nullopt, "7"},
      {"4", kNotReady, std::nullopt, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed=") + c.typed + " " + describe(c.state));
    const PageFieldSubmission submission = submitPageField(c.typed, c.state);
    EXPECT_EQ(submission.targetPage, c.target);
    EXPECT_EQ(submission.restoredText, c.restored);
  }
}

TEST(PageNumberFieldRulesTest, TextAfterTheMove) {
  EXPECT_EQ(pageFieldTextAfterNavigation(onPage(9), 4), "9");  // where the viewer settled
  // The requested page is the fallback when the viewer reports none.
  EXPECT_EQ(pageFieldTextAfterNavigation(onPage(std::nullopt), 4), "4");
}

}  // namespace
}  // namespace vv
