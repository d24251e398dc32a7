#pragma once
// Text selection within one page: a range between two caret positions of the page text, hit
// tests that turn a point into a caret, the selected text and the boxes to highlight. Points and
// boxes are in page space (points from the page's top-left corner, y downwards). GTK-free.

#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "pdf/api/pdf_page_text.h"

namespace vv {

struct PdfTextSelection {
  int page = -1;  // from 0; -1 for none
  int anchor = 0;
  int focus = 0;

  bool isEmpty() const { return page < 0 || anchor == focus; }
  int start() const { return anchor < focus ? anchor : focus; }
  int end() const { return anchor < focus ? focus : anchor; }
  bool operator==(const PdfTextSelection&) const = default;
};

// Whether the point lies on a character (boxes grown by `slack` points).
bool pdfTextHitsCharacter(const PdfPageText& text, Point point, double slack = 1.0);
// The caret position (0 … text length) nearest to the point: on the line under it (else the
// nearest line), before the first character whose middle lies right of the point.
int pdfTextCaretAt(const PdfPageText& text, Point point);
// The character under the point (boxes grown by `slack` points), or -1.
int pdfTextCharacterAt(const PdfPageText& text, Point point, double slack = 1.0);
// The word around character `index` as [first, second): letters, digits, apostrophes and a
// hyphenation join run together; any other character is a word of its own.
std::pair<int, int> pdfTextWordAround(const PdfPageText& text, int index);
// The line holding character `index`, without its line feed.
std::pair<int, int> pdfTextLineAround(const PdfPageText& text, int index);
// The text of [start, end): words hyphenated across lines are joined again.
std::u16string pdfTextSlice(const PdfPageText& text, int start, int end);
// The highlight of [start, end): one box per line.
std::vector<Rect> pdfTextSelectionRects(const PdfPageText& text, int start, int end);

}  // namespace vv
