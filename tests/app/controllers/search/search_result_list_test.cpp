/*
 * Exercises the flat list of page headers and matches that SearchResultList builds from a list of
 * matches. In items() a header is the negated page number and a match is its index in the
 * snapshot. Extents are measured from the top down and may cover only the first entries; offsets
 * are their running sums. An update compares the new matches with the old ones and reports whether
 * the entries were extended, inserted or rebuilt, which decides what measurements can survive.
 * SearchItemLayout is tested separately for when two layouts give the same sizes.
 */
#include "app/controllers/search/search_result_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vv {
namespace {

// A match on `page` at `start`; the context holds only the matched word.
PdfTextMatch match(int page, int start, std::u16string word = u"mode") {
  PdfTextMatch m;
  m.pageNumber = page;
  m.start = start;
  // The end is exclusive: "mode" at 9 ends at 13.
  m.end = start + static_cast<int>(word.size());
  m.contextStart = start;
  m.context = word;
  return m;
}

// Keeps the order given and does not sort, so callers list the pairs by page and then by start.
std::vector<PdfTextMatch> matchesOn(std::initializer_list<std::pair<int, int>> pageAndStart) {
  std::vector<PdfTextMatch> result;
  for (auto [page, start] : pageAndStart) result.push_back(match(page, start));
  return result;
}

// Headers measure 20, matches 10 plus a tenth of their page number, so moved entries show.
double measured(const SearchResultList& list, int entry) {
  // A negative item is a header; any other is an index into the snapshot, so a match on page 52
  // measures 10 + 5.2 = 15.2.
  const int item = list.items()[entry];
  return item < 0 ? 20.0 : 10.0 + list.snapshot()->at(item).pageNumber / 10.0;
}

// A clock that stands still, so the time budget never ends a pass and only the entry limit or the
// end of the list does.
int64_t neverLate() { return 0; }

TEST(SearchResultList, GroupsMatchesUnderPageHeaders) {
  SearchResultList list;
  list.update(matchesOn({{3, 0}, {3, 9}, {7, 4}}), {}, false, std::nullopt);
  EXPECT_EQ(list.items(), (std::vector<int>{-3, 0, 1, -7, 2}));
  // Match 2 is at entry 4, behind two headers and two matches.
  EXPECT_EQ(list.itemOfMatch(), (std::vector<int>{1, 2, 4}));
}

// newIndicesOf gives the new index of each old match, or nothing when the old entries cannot be
// carried over. With a match on page 2 put in front, old matches 0 and 1 move to 1 and 2.
TEST(SearchResultList, NewIndicesTellAppendsInsertsAndRebuilds) {
  const auto old = matchesOn({{50, 0}, {52, 1}});
  struct Case {
    const char* name;
    std::vector<PdfTextMatch> next;
    std::optional<std::vector<int>> indices;
    SearchResultList::Change change;
  };
  // A new match on page 50 forces a rebuild although both old matches are still there, since an
  // insert adds whole pages only. Matches are also compared by their context, so "MODE" in place
  // of "mode" at the same offsets counts as another match.
  const Case cases[] = {
      {"appended on later pages", matchesOn({{50, 0}, {52, 1}, {60, 2}}), std::vector<int>{0, 1},
       SearchResultList::Change::extended},
      {"wrapped round to earlier pages", matchesOn({{2, 5}, {50, 0}, {52, 1}}),
       std::vector<int>{1, 2}, SearchResultList::Change::inserted},
      {"between old pages", matchesOn({{50, 0}, {51, 3}, {52, 1}}), std::vector<int>{0, 2},
       SearchResultList::Change::inserted},
      {"a new match on an old page", matchesOn({{50, 0}, {50, 7}, {52, 1}}), std::nullopt,
       SearchResultList::Change::rebuilt},
      {"an old match is gone", matchesOn({{50, 0}}), std::nullopt,
       SearchResultList::Change::rebuilt},
      {"cleared", {}, std::nullopt, SearchResultList::Change::rebuilt},
      {"another word at the same place", {match(50, 0, u"MODE"), match(52, 1)}, std::nullopt,
       SearchResultList::Change::rebuilt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SearchResultList::newIndicesOf(old, c.next), c.indices);
    SearchResultList list;
    list.update(old, {}, false, std::nullopt);
    EXPECT_EQ(list.update(c.next, {}, false, std::nullopt), c.change);
    // Whatever the change, the entries are those of a list built afresh.
    SearchResultList fresh;
    fresh.update(c.next, {}, false, std::nullopt);
    EXPECT_EQ(list.items(), fresh.items());
    EXPECT_EQ(list.itemOfMatch(), fresh.itemOfMatch());
  }
  // With no old matches the result is an empty list, not nullopt: nothing was lost.
  EXPECT_EQ(SearchResultList::newIndicesOf({}, old), std::vector<int>{});
}

TEST(SearchResultList, MeasuresWithinTheBudgetOrUpToAnEntry) {
  SearchResultList list;
  list.update(matchesOn({{1, 0}, {1, 5}, {2, 0}, {3, 0}}), {}, false, std::nullopt);
  auto measure = [&](int entry) { return measured(list, entry); };
  // The limit is an entry index and is included, so 2 measures the three entries 0 to 2.
  list.measure(measure, 2, neverLate);
  // The list adds 2 to each measured size: 20 becomes 22 for a header, and 10.1 becomes 12.1 for a
  // match on page 1.
  EXPECT_EQ(list.extents(), (std::vector<double>{22, 12.1, 12.1}));
  EXPECT_EQ(list.offsets(), (std::vector<double>{0, 22, 34.1}));

  // A clock that moves 3 ms per reading: the pass ends once 4 ms have gone by.
  int64_t now = 0;
  list.measure(measure, std::nullopt, [&] { return now += 3000; });
  // After one entry 3 ms have gone by and after the second 6 ms, so a pass adds two entries: 3
  // become 5, and the next pass reaches all 7.
  EXPECT_EQ(list.measuredCount(), 5);
  list.measure(measure, std::nullopt, [&] { return now += 3000; });
  EXPECT_TRUE(list.fullyMeasured());
  EXPECT_EQ(list.measuredCount(), 7);
  EXPECT_DOUBLE_EQ(list.measuredExtent(), 22 + 12.1 + 12.1 + 22 + 12.2 + 22 + 12.3);
  EXPECT_EQ(list.entryAtOffset(0), 0);
  // Entry 1 covers 22 up to 34.1. An offset past the end gives the last entry.
  EXPECT_EQ(list.entryAtOffset(34.0), 1);
  EXPECT_EQ(list.entryAtOffset(1e9), 6);
}

TEST(SearchResultList, WrappedResultsKeepMeasurementsAndTheTopEntryInPlace) {
  // Started on page 50; the view is scrolled to the match on page 52.
  SearchResultList list;
  list.update(matchesOn({{50, 0}, {50, 9}, {52, 1}, {53, 2}}), {}, false, std::nullopt);
  int measuredCalls = 0;
  // Reads the list while update is still running, so update must have put the new items and
  // snapshot in place before it calls this.
  auto measure = [&](int entry) {
    ++measuredCalls;
    return measured(list, entry);
  };
  list.measure(measure, 4, neverLate);  // headers of 50 and 52 and three matches
  ASSERT_EQ(list.measuredCount(), 5);
  const double topOld = list.offsets()[4];  // match on page 52
  // Reset so that only the calls made by update are counted.
  measuredCalls = 0;

  std::optional<double> corrected;
  const auto change = list.update(matchesOn({{2, 3}, {2, 8}, {50, 0}, {50, 9}, {52, 1}, {53, 2}}),
                                  measure, true, topOld + 5, &corrected);
  EXPECT_EQ(change, SearchResultList::Change::inserted);
  EXPECT_EQ(list.items(), (std::vector<int>{-2, 0, 1, -50, 2, 3, -52, 4, -53, 5}));
  // Only the three new entries were measured; the old ones kept their extents.
  EXPECT_EQ(measuredCalls, 3);
  // Three new entries plus the five old ones; the header of page 53 and its match stay unmeasured.
  ASSERT_EQ(list.measuredCount(), 8);
  EXPECT_EQ(list.extents(), (std::vector<double>{22, 12.2, 12.2, 22, 17, 17, 22, 17.2}));
  const double shift = 22 + 12.2 + 12.2;
  EXPECT_DOUBLE_EQ(list.offsets()[7], topOld + shift);
  ASSERT_TRUE(corrected.has_value());
  // The view was 5 into the match on page 52 and stays 5 into it. The old top of 78 moves by 46.4,
  // so the scroll offset goes from 83 to 129.4.
  EXPECT_DOUBLE_EQ(*corrected, topOld + 5 + shift);

  // Without a measured entry the insert starts measuring from the top.
  SearchResultList unmeasured;
  unmeasured.update(matchesOn({{50, 0}}), {}, false, std::nullopt);
  EXPECT_EQ(unmeasured.update(matchesOn({{2, 3}, {50, 0}}), measure, true, 0.0, &corrected),
            SearchResultList::Change::inserted);
  EXPECT_EQ(unmeasured.measuredCount(), 0);
}

// The index refers to the list passed in, which may be newer than the list's own snapshot. The
// match itself is looked up, so index 3 in the grown list is 2 in the snapshot.
TEST(SearchResultList, ShownCurrentIndexFindsTheSameMatchInTheSnapshot) {
  SearchResultList list;
  const auto shown = matchesOn({{3, 0}, {3, 9}, {7, 4}});
  list.update(shown, {}, false, std::nullopt);
  const auto grown = matchesOn({{1, 1}, {3, 0}, {3, 9}, {7, 4}});
  EXPECT_EQ(list.shownCurrentIndex(1, shown), 1);
  EXPECT_EQ(list.shownCurrentIndex(3, grown), 2);  // not yet indexed at its new place
  EXPECT_EQ(list.shownCurrentIndex(0, grown), std::nullopt);  // not in the snapshot yet
  EXPECT_EQ(list.shownCurrentIndex(std::nullopt, shown), std::nullopt);
  // Index 3 is past the end of three matches and gives nothing instead of reading out of range.
  EXPECT_EQ(list.shownCurrentIndex(3, shown), std::nullopt);
}

TEST(SearchItemLayout, MeasuresAlikeOnlyWhenSizesCannotDiffer) {
  SearchItemLayout base;
  base.maxWidth = 300;
  base.locale = "en";
  base.base.family = "Cantarell";
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(SearchItemLayout&);
    bool alike;
  };
  const Case cases[] = {
      {"same", [](SearchItemLayout&) {}, true},
      {"width", [](SearchItemLayout& l) { l.maxWidth = 301; }, false},
      {"text scale", [](SearchItemLayout& l) { l.textScale = 1.25; }, false},
      {"locale", [](SearchItemLayout& l) { l.locale = "de"; }, false},
      {"base weight", [](SearchItemLayout& l) { l.base.fontWeight = 700; }, false},
      {"highlight family", [](SearchItemLayout& l) { l.highlight.family = "Serif"; }, false},
      {"header size", [](SearchItemLayout& l) { l.header.fontSize = 15; }, false},
      {"letter spacing", [](SearchItemLayout& l) { l.base.letterSpacing = 0.5; }, false},
      {"line height", [](SearchItemLayout& l) { l.base.lineHeight = 1.4; }, false},
      {"font features", [](SearchItemLayout& l) { l.base.fontFeatures = {"tnum"}; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case, so the two layouts differ in one field at most and a failure
    // points at that field.
    SearchItemLayout other = base;
    c.change(other);
    EXPECT_EQ(base.measuresLike(other), c.alike);
  }
}

}  // namespace
}  // namespace vv
