/*
 * Maps points on a page to characters, carets and ranges of its text, and ranges back to strings
 * and highlight boxes. The functions keep no state; they read the text and its boxes as parallel
 * arrays joined by index, where an index counts UTF-16 units. Caret lookup and highlighting share
 * linesOf, which splits the page at its line feeds again on each call.
 */
#include "pdf/viewer/page/text_selection.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vv {
namespace {

struct Line {
  int first;  // index of the first character
  int last;   // one past the last character (the line feed or the end)
  Rect bounds;
};

// An empty box adds nothing, so a character without a box can't stretch the bounds towards its own
// origin.
Rect unite(const Rect& a, const Rect& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return Rect::fromLTRB(std::min(a.left(), b.left()), std::min(a.top(), b.top()),
                        std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}

// A line with no visible box is dropped, so it is never a caret target or a highlight. "ab\ncd"
// gives [0, 2) and [3, 5); the line feed belongs to neither.
std::vector<Line> linesOf(const PdfPageText& text) {
  std::vector<Line> lines;
  const int n = static_cast<int>(std::min(text.text.size(), text.boxes.size()));
  Line line{0, 0, {}};
  for (int i = 0; i < n; ++i) {
    if (text.text[i] == u'\n') {
      line.last = i;
      if (!line.bounds.isEmpty()) lines.push_back(line);
      line = {i + 1, i + 1, {}};
      continue;
    }
    line.bounds = unite(line.bounds, text.boxes[i]);
  }
  line.last = n;
  if (!line.bounds.isEmpty()) lines.push_back(line);
  return lines;
}

double verticalDistance(const Rect& r, double y) {
  if (y < r.top()) return r.top() - y;
  if (y > r.bottom()) return y - r.bottom();
  return 0;
}

// Surrogates count as word units so that a word never ends inside a pair.
bool isWordUnit(char16_t c) {
  return U16_IS_SURROGATE(c) || u_isalnum(c) || c == u'\'' || c == u'\u2019' || c == u'_' ||
         c == kPdfHyphenJoin;
}

}  // namespace

bool pdfTextHitsCharacter(const PdfPageText& text, Point p, double slack) {
  const size_t n = std::min(text.text.size(), text.boxes.size());
  for (size_t i = 0; i < n; ++i) {
    const Rect& b = text.boxes[i];
    if (b.isEmpty()) continue;
    if (p.x >= b.left() - slack && p.x <= b.right() + slack && p.y >= b.top() - slack &&
        p.y <= b.bottom() + slack) {
      return true;
    }
  }
  return false;
}

// On a tie in distance the earlier line wins. With a box from x 10 to 20, x = 14 puts the caret
// before that character and x = 16 moves on to the next one.
int pdfTextCaretAt(const PdfPageText& text, Point p) {
  const auto lines = linesOf(text);
  if (lines.empty()) return 0;
  const Line* best = &lines.front();
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const Line& line : lines) {
    const double distance = verticalDistance(line.bounds, p.y);
    if (distance < bestDistance) bestDistance = distance, best = &line;
  }
  for (int i = best->first; i < best->last; ++i) {
    const Rect& b = text.boxes[i];
    if (!b.isEmpty() && p.x < b.center().x) return i;
  }
  // Right of the last middle the caret stays before the line feed, not at the start of the next
  // line.
  return best->last;
}

int pdfTextCharacterAt(const PdfPageText& text, Point p, double slack) {
  const int n = static_cast<int>(std::min(text.text.size(), text.boxes.size()));
  // Where grown boxes overlap, the first character in text order wins.
  for (int i = 0; i < n; ++i) {
    const Rect& b = text.boxes[i];
    if (b.isEmpty() || text.text[i] == u'\n') continue;
    if (p.x >= b.left() - slack && p.x <= b.right() + slack && p.y >= b.top() - slack &&
        p.y <= b.bottom() + slack) {
      return i;
    }
  }
  return -1;
}

std::pair<int, int> pdfTextWordAround(const PdfPageText& text, int index) {
  const int n = static_cast<int>(text.text.size());
  if (index < 0 || index >= n) return {0, 0};
  if (!isWordUnit(text.text[index])) return {index, index + 1};
  int first = index, last = index + 1;
  while (first > 0 && isWordUnit(text.text[first - 1])) --first;
  while (last < n && isWordUnit(text.text[last])) ++last;
  return {first, last};
}

// An index on a line feed belongs to the line it ends: index 2 in "ab\ncd" gives {0, 2}.
std::pair<int, int> pdfTextLineAround(const PdfPageText& text, int index) {
  const int n = static_cast<int>(text.text.size());
  if (index < 0 || index >= n) return {0, 0};
  int first = index, last = index;
  while (first > 0 && text.text[first - 1] != u'\n') --first;
  while (last < n && text.text[last] != u'\n') ++last;
  return {first, last};
}

std::u16string pdfTextSlice(const PdfPageText& text, int start, int end) {
  const int n = static_cast<int>(text.text.size());
  start = std::clamp(start, 0, n);
  // Clamping the end to the already clamped start turns a reversed range into an empty slice and
  // keeps the reserve size from going negative.
  end = std::clamp(end, start, n);
  std::u16string slice;
  slice.reserve(end - start);
  for (int i = start; i < end; ++i) {
    if (text.text[i] != kPdfHyphenJoin) slice.push_back(text.text[i]);
  }
  return slice;
}

std::vector<Rect> pdfTextSelectionRects(const PdfPageText& text, int start, int end) {
  std::vector<Rect> rects;
  for (const Line& line : linesOf(text)) {
    Rect box;
    // Only the part of the range inside this line counts: [1, 4) of "ab\ncd" gives one box for "b"
    // and one for "c".
    for (int i = std::max(start, line.first); i < std::min(end, line.last); ++i) {
      box = unite(box, text.boxes[i]);
    }
    if (!box.isEmpty()) rects.push_back(box);
  }
  return rects;
}

}  // namespace vv
