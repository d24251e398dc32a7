/*
 * Checks that text spans become markup with special characters escaped and highlighted spans
 * styled.
 */
#include "app/controllers/search/highlighted_markup.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(HighlightedMarkup, EscapesTextAndMarksOnlyHighlightedSpans) {
  // The top byte is left out of the markup: 0xFF112233 becomes #112233.
  const SearchHighlightColors colors{0xFF112233, 0xFFA0B0C0};
  EXPECT_EQ(highlightedMarkup({{"Fish & <Chips>", false}, {"é\"", true}, {"'", false}}, colors),
            "Fish &amp; &lt;Chips&gt;"
            "<span background=\"#112233\" foreground=\"#A0B0C0\" weight=\"bold\">é&quot;</span>"
            "&apos;");
  EXPECT_EQ(highlightedMarkup({}, colors), "");
}

}  // namespace
}  // namespace vv
