/*
 * Checks how findPageMatches turns one page's text and character boxes into matches: their
 * offsets, the surrounding context and the rectangles to highlight. Pages are laid out on the test
 * grid, so expected boxes can be worked out from line and column.
 */
#include "pdf/engine/search/page_matches.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf/search/search_test_support.h"

namespace vv {
namespace {

using testing::GridTextSource;

std::vector<PdfTextMatch> find(const std::u16string& text, const std::u16string& word) {
  return findPageMatches(4, GridTextSource::layout(text),
                         CompiledTextPattern(TextSearchPattern{word, false, true}));
}

// The second match starts at 105 and its context at 105 - 81 = 24. The first has no text before
// it, so its context is cut at the page's start.
TEST(PageMatches, OffsetsAndContextOfEveryOccurrence) {
  const std::u16string before(100, u'a'), after(100, u'b');
  const auto matches = find(u"Note " + before + u"note" + after, u"note");
  ASSERT_EQ(matches.size(), 2u);

  EXPECT_EQ(matches[0].pageNumber, 4);
  EXPECT_EQ(matches[0].start, 0);
  EXPECT_EQ(matches[0].end, 4);
  EXPECT_EQ(matches[0].contextStart, 0);
  EXPECT_EQ(matches[0].context.size(), 4u + PdfTextSearcher::kContextLength);

  const int start = 5 + 100;
  EXPECT_EQ(matches[1].start, start);
  EXPECT_EQ(matches[1].contextStart, start - PdfTextSearcher::kContextLength);
  EXPECT_EQ(matches[1].context, std::u16string(81, u'a') + u"note" + std::u16string(81, u'b'));
}

// The match starts at 82, so 81 units back is 1, the middle of the clef; the context starts at 2
// instead. The clef after the match is dropped whole as well.
TEST(PageMatches, ContextNeverSplitsASurrogatePair) {
  // U+1D11E takes two code units; the 81st unit before the match is its second half.
  const std::u16string clef = u"\U0001D11E";
  const std::u16string text =
      clef + std::u16string(80, u'a') + u"note" + std::u16string(80, u'b') + clef;
  const auto matches = find(text, u"note");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].contextStart, 2);
  EXPECT_EQ(matches[0].context, std::u16string(80, u'a') + u"note" + std::u16string(80, u'b'));
}

// The marker's box has no width and must not widen the first rectangle, which covers the six
// letters of "hyphen".
TEST(PageMatches, OneRectanglePerLineSkippingMarkerBoxes) {
  // "hyphen" ends line 0 with a line-end marker; "ation" starts line 1.
  const auto matches = find(u"a hyphen\u0002ation here", u"hyphen\u0002ation");
  ASSERT_EQ(matches.size(), 1u);
  const Rect first = GridTextSource::boxAt(0, 2), second = GridTextSource::boxAt(1, 0);
  EXPECT_EQ(matches[0].rects,
            (std::vector<Rect>{{first.x, first.y, 6 * first.width, first.height},
                               {second.x, second.y, 5 * second.width, second.height}}));
}

TEST(PageMatches, NothingFoundInAnEmptyPage) {
  EXPECT_TRUE(find(u"", u"note").empty());
  EXPECT_TRUE(find(u"no match", u"note").empty());
}

}  // namespace
}  // namespace vv
