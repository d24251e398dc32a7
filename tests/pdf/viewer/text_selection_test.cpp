// Selecting page text: carets from points, the selected text with hyphenated words joined, and
// one highlight box per line.

#include "pdf/viewer/page/text_selection.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

// Two lines of 10-point-wide characters: "ab" at y 0..10 and "cd" at y 20..30.
PdfPageText twoLines() {
  PdfPageText text;
  text.text = u"ab\ncd";
  text.boxes = {{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 0, 10}, {0, 20, 10, 10}, {10, 20, 10, 10}};
  return text;
}

TEST(PdfTextCaretAt, FindsTheNearestLineAndTheGapBeforeTheNextCharacter) {
  const auto text = twoLines();
  struct Case {
    Point point;
    int caret;
  } cases[] = {
      {{2, 5}, 0},     // left half of "a"
      {{8, 5}, 1},     // right half of "a"
      {{50, 5}, 2},    // past the end of line 1: before its line feed
      {{12, 24}, 4},   // left half of "d"
      {{12, 60}, 4},   // below the text: the last line
      {{-5, -40}, 0},  // above the text: the first line
      {{30, 25}, 5},   // end of the text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pdfTextCaretAt(text, c.point), c.caret) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(pdfTextCaretAt(PdfPageText{}, {1, 1}), 0);
}

TEST(PdfTextHitsCharacter, OnlyOnACharacterBox) {
  const auto text = twoLines();
  EXPECT_TRUE(pdfTextHitsCharacter(text, {5, 5}));
  EXPECT_TRUE(pdfTextHitsCharacter(text, {20.5, 5}));  // within the slack of "b"
  EXPECT_FALSE(pdfTextHitsCharacter(text, {5, 15}));
}

TEST(PdfTextSlice, JoinsHyphenatedWordsAndClampsTheRange) {
  PdfPageText text;
  text.text = std::u16string(u"exam") + kPdfHyphenJoin + u"ple";
  text.boxes.resize(text.text.size());
  EXPECT_EQ(pdfTextSlice(text, 0, 100), u"example");
  EXPECT_EQ(pdfTextSlice(text, 2, 6), u"amp");
  EXPECT_EQ(pdfTextSlice(text, 5, 2), u"");
}

TEST(PdfTextSelectionRects, OneBoxPerLine) {
  const auto rects = pdfTextSelectionRects(twoLines(), 1, 4);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (Rect{10, 0, 10, 10}));
  EXPECT_EQ(rects[1], (Rect{0, 20, 10, 10}));
}

TEST(PdfTextWordsAndLines, ADoubleClickTakesTheWordAndATripleClickTheLine) {
  // "it's a well-" / "known fact." with a hyphenation join: 10-point characters on two lines.
  PdfPageText text;
  text.text = std::u16string(u"it's a well") + kPdfHyphenJoin + u"\nknown fact.";
  int line = 0, column = 0;
  for (char16_t c : text.text) {
    const bool feed = c == u'\n';
    text.boxes.push_back({column * 10.0, line * 20.0, feed ? 0.0 : 10.0, 10});
    column = feed ? 0 : column + 1;
    line += feed ? 1 : 0;
  }
  auto slice = [&](std::pair<int, int> range) {
    return pdfTextSlice(text, range.first, range.second);
  };
  struct Case {
    Point point;
    std::u16string word;
    std::u16string line;
  } cases[] = {
      {{25, 5}, u"it's", u"it's a well"},    // the apostrophe stays in its word
      {{45, 5}, u" ", u"it's a well"},       // a space is a word of its own
      {{75, 5}, u"well", u"it's a well"},    // up to the join
      {{115, 5}, u"well", u"it's a well"},   // on the join itself
      {{15, 25}, u"known", u"known fact."},  // the second part of the word on its own line
      {{105, 25}, u".", u"known fact."},     // punctuation alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    const int index = pdfTextCharacterAt(text, c.point);
    ASSERT_GE(index, 0);
    EXPECT_EQ(slice(pdfTextWordAround(text, index)), c.word);
    EXPECT_EQ(slice(pdfTextLineAround(text, index)), c.line);
  }
  EXPECT_EQ(pdfTextCharacterAt(text, {5, 15}), -1);  // between the lines
  EXPECT_EQ(pdfTextWordAround(text, -1), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(pdfTextLineAround(text, 999), (std::pair<int, int>{0, 0}));
}

TEST(PdfTextSelection, OrdersItsEnds) {
  PdfTextSelection selection{3, 9, 2};
  EXPECT_EQ(selection.start(), 2);
  EXPECT_EQ(selection.end(), 9);
  EXPECT_FALSE(selection.isEmpty());
  EXPECT_TRUE((PdfTextSelection{3, 4, 4}).isEmpty());
  EXPECT_TRUE(PdfTextSelection{}.isEmpty());
}

}  // namespace
}  // namespace vv
