/*
 * Checks how assemblePageText joins lines of glyphs into one UTF-16 string with a box for each
 * code unit. The grid helper gives each character a predictable rectangle, so the expected boxes
 * can be worked out by hand. The table tests the text of the joins, and the two tests after it
 * check which box a join mark, a line feed and a surrogate pair receive.
 */
#include "pdf/engine/page_text_assembler.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

// Lines of text on a grid: character i of line n sits at x = 10 i, y = 20 n, 8 × 12 points.
std::vector<TextLineGlyphs> grid(const std::vector<std::u32string>& lines) {
  std::vector<TextLineGlyphs> out;
  for (size_t n = 0; n < lines.size(); ++n) {
    TextLineGlyphs line;
    for (size_t i = 0; i < lines[n].size(); ++i) {
      line.push_back({lines[n][i], Rect{10.0 * i, 20.0 * n, 8, 12}});
    }
    out.push_back(line);
  }
  return out;
}

struct JoinCase {
  const char* name;
  std::vector<std::u32string> lines;
  std::u16string text;
};

class PageTextJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(PageTextJoinTest, JoinsLines) {
  PdfPageText text = assemblePageText(grid(GetParam().lines));
  EXPECT_EQ(text.text, GetParam().text);
  EXPECT_EQ(text.boxes.size(), text.text.size());
}

// A hyphen at a line end becomes U+0002, with no line feed, only when a letter stands before it
// and a letter starts the next line that has text. In the other cases the hyphen stays and a line
// feed follows, or nothing on the last line. U+2010 and U+00AD act like the plain hyphen.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextJoinTest,
    ::testing::Values(JoinCase{"LineFeedBetweenLines", {U"one two", U"three"}, u"one two\nthree"},
                      JoinCase{"HyphenatedWord", {U"the har-", U"mony"}, u"the har\u0002mony"},
                      JoinCase{"UnicodeHyphen", {U"con\u2010", U"sonance"}, u"con\u0002sonance"},
                      JoinCase{"SoftHyphen", {U"dis\u00AD", U"sonance"}, u"dis\u0002sonance"},
                      JoinCase{
                          "HyphenAfterNonLetter", {U"bars 3-", U"5 repeat"}, u"bars 3-\n5 repeat"},
                      JoinCase{"NextLineStartsWithDigit", {U"page-", U"12"}, u"page-\n12"},
                      JoinCase{"DashAlone", {U"a -", U"b"}, u"a -\nb"},
                      JoinCase{"HyphenOnLastLine", {U"end-"}, u"end-"},
                      JoinCase{"EmptyLinesSkipped", {U"", U"fi-", U"", U"nal"}, u"fi\u0002nal"},
                      JoinCase{"LigatureKept", {U"\uFB01fth"}, u"\uFB01fth"},
                      JoinCase{"NoLines", {}, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageTextAssemblerTest, JoinMarkTakesTheHyphenBoxAndLineFeedSitsAtTheLineEnd) {
  PdfPageText text = assemblePageText(grid({U"ab-", U"cd", U"e"}));
  ASSERT_EQ(text.text, u"ab\u0002cd\ne");
  EXPECT_EQ(text.boxes[2], (Rect{20, 0, 8, 12}));   // the hyphen's box
  EXPECT_EQ(text.boxes[3], (Rect{0, 20, 8, 12}));   // "c" on the next line
  EXPECT_EQ(text.boxes[5], (Rect{18, 20, 0, 12}));  // empty, right of "d"
}

TEST(PageTextAssemblerTest, CharacterOutsideTheBasicPlaneTakesTwoUnitsWithOneBox) {
  PdfPageText text = assemblePageText(grid({U"a\U0001D11Eb"}));
  ASSERT_EQ(text.text, u"a\U0001D11Eb");
  // The grid counts whole characters but the result counts UTF-16 units: three characters give 1 +
  // 2 + 1 = 4 boxes. "b" is character 2, so it sits at x = 20 although its unit index is 3.
  ASSERT_EQ(text.boxes.size(), 4u);
  EXPECT_EQ(text.boxes[1], text.boxes[2]);
  EXPECT_EQ(text.boxes[3], (Rect{20, 0, 8, 12}));
}

}  // namespace
}  // namespace vv
