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
